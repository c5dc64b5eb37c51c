// The difference report between two tables: constructed edits of a real table,
// each naming exactly what was edited and the fingerprint pieces it touched.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "base/digits.h"
#include "smbios/describe/walk.h"
#include "smbios/identity/difference.h"
#include "smbios/identity/fingerprint.h"
#include "support/builder.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

using nimra_hardware::Compare;
using nimra_hardware::TDifference;

// A table as editable structures.
struct TPart {
    Bytes Formatted;
    std::vector<std::string> Strings;
};

std::vector<TPart> Split(const Bytes& Table) {
    std::vector<TPart> parts;
    usmbios::describe::TTableWalk walk(Table);
    while (auto s = walk.Next()) {
        TPart p{Bytes(s->Formatted.begin(), s->Formatted.end()), {}};
        std::string current;
        for (size_t i = 0; i + 1 < s->Strings.size(); ++i) {
            if (s->Strings[i]) current += static_cast<char>(s->Strings[i]);
            else if (!current.empty()) p.Strings.push_back(std::exchange(current, {}));
        }
        if (!current.empty()) p.Strings.push_back(current);
        parts.push_back(std::move(p));
    }
    return parts;
}

Bytes Join(const std::vector<TPart>& Parts) {
    Bytes out;
    for (const TPart& p : Parts) {
        out.insert(out.end(), p.Formatted.begin(), p.Formatted.end());
        for (const std::string& s : p.Strings) {
            out.insert(out.end(), s.begin(), s.end());
            out.push_back(0);
        }
        if (p.Strings.empty()) out.push_back(0);
        out.push_back(0);
    }
    return out;
}

TPart& First(std::vector<TPart>& Parts, uint8_t Type) {
    for (TPart& p : Parts)
        if (p.Formatted[0] == Type) return p;
    throw std::runtime_error("no structure of type " + std::to_string(Type));
}

// The fixture's table, edited, compared with the original.
TDifference Edited(const std::string& Name, const std::function<void(std::vector<TPart>&)>& Edit) {
    const Fixture f = LoadFixture(Name);
    std::vector<TPart> parts = Split(f.Table);
    Edit(parts);
    const auto before = Reader(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const auto after = Reader(Join(parts), f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    return Compare(*before, *after);
}

std::set<std::string> PieceNames(const TDifference& D) {
    std::set<std::string> names;
    for (const auto& p : D.Pieces) names.insert(p.Piece);
    return names;
}

constexpr const char* kTable = "asus-ux305la";  // every piece of the fingerprint present

TEST(Difference, SameTableHasNone) {
    const TDifference d = Edited(kTable, [](auto&) {});
    EXPECT_FALSE(d.Any());
    EXPECT_EQ(d.FingerprintChanged, false);
}

// One string edited: that field of that structure changed, nothing else. The
// memory module's serial lies past the memory device piece's 42 bytes and the
// BIOS version is in no piece, so the fingerprint stays.
TEST(Difference, StringEdits) {
    struct TCase {
        uint8_t Type;
        size_t StringAt;  // offset of the string's number in the structure
        const char* Field;
        const char* Text;
    };
    const TCase cases[] = {
        {17, 0x18, "Serial Number", "NEW-SERIAL-42"},
        {0, 0x05, "Version", "NEXT.9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        const TDifference d = Edited(kTable, [&](std::vector<TPart>& p) {
            TPart& part = First(p, c.Type);
            part.Strings.at(part.Formatted[c.StringAt] - 1u) = c.Text;
        });
        ASSERT_EQ(d.Changed.size(), 1u);
        EXPECT_EQ(d.Changed[0].Type, c.Type);
        EXPECT_EQ(d.Changed[0].Field, c.Field);
        EXPECT_EQ(d.Changed[0].New, c.Text);
        EXPECT_TRUE(d.Added.empty() && d.Removed.empty());
        EXPECT_EQ(d.FingerprintChanged, false);
        EXPECT_FALSE(d.MachineIdChanged);
    }
}

// Bytes that no shown field or string explains: one entry naming the offsets,
// runs merged, and the bytes of both tables ("--" past a structure's end).
TEST(Difference, ByteEdits) {
    struct TCase {
        const char* What;
        uint8_t Type;
        std::vector<size_t> Flipped;  // offsets whose lowest bit is flipped
        const char* Field;
        std::vector<std::string> Offsets;
        const char* Old;
        const char* New;
    };
    const TCase cases[] = {
        {"a reserved characteristics bit", 0, {0x0A}, "Bytes 0x0A", {"0x0A"}, "80", "81"},
        {"reserved bytes in two runs", 32, {0x04, 0x05, 0x06, 0x08}, "Bytes 0x04-0x06, 0x08", {"0x04-0x06", "0x08"},
         "00 00 00, 00", "01 01 01, 01"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const TDifference d = Edited(kTable, [&](std::vector<TPart>& p) {
            for (const size_t at : c.Flipped) First(p, c.Type).Formatted.at(at) ^= 0x01;
        });
        ASSERT_EQ(d.Changed.size(), 1u);
        EXPECT_EQ(d.Changed[0].Type, c.Type);
        EXPECT_EQ(d.Changed[0].Field, c.Field);
        EXPECT_EQ(d.Changed[0].Offsets, c.Offsets);
        EXPECT_EQ(d.Changed[0].Old, c.Old);
        EXPECT_EQ(d.Changed[0].New, c.New);
        EXPECT_TRUE(d.Added.empty() && d.Removed.empty());
        EXPECT_TRUE(d.Any());
    }
    // A shorter structure: its length byte and the bytes it no longer holds.
    const TDifference d = Edited(kTable, [](std::vector<TPart>& p) {
        TPart& boot = First(p, 32);
        boot.Formatted.pop_back();
        boot.Formatted[1] = static_cast<uint8_t>(boot.Formatted.size());
    });
    ASSERT_EQ(d.Changed.size(), 1u);
    EXPECT_EQ(d.Changed[0].Field, "Bytes 0x01, 0x13");
    EXPECT_EQ(d.Changed[0].Old, "14, 00");
    EXPECT_EQ(d.Changed[0].New, "13, --");
}

// Bytes after the last structure count too: this table's walk stops at a
// broken header with most of its bytes after it.
TEST(Difference, BytesAfterTheLastStructure) {
    const Fixture f = LoadFixture("hyperv-vm");
    const uint8_t major = f.Header.SMBIOSMajorVersion, minor = f.Header.SMBIOSMinorVersion;
    usmbios::describe::TTableWalk walk(f.Table);
    size_t end = 0;
    while (auto s = walk.Next()) end = s->Offset + s->Formatted.size() + s->Strings.size();
    ASSERT_GT(f.Table.size(), end + 0x120);
    Bytes copy = f.Table;
    copy[end + 0x100] ^= 0x01;
    const auto before = Reader(f.Table, major, minor);
    const auto after = Reader(copy, major, minor);
    const TDifference d = Compare(*before, *after);
    ASSERT_EQ(d.Changed.size(), 1u);
    EXPECT_EQ(d.Changed[0].Field, "Bytes after the last structure, from +0x0100");
    EXPECT_EQ(d.Changed[0].Old.substr(0, 2), usmbios::digits::HexText(f.Table[end + 0x100], 2).substr(2));
    EXPECT_EQ(d.Changed[0].New.substr(0, 2), usmbios::digits::HexText(copy[end + 0x100], 2).substr(2));
    EXPECT_NE(d.Changed[0].Old.find(" bytes)"), std::string::npos);
    EXPECT_TRUE(d.Any());
}

// The end-of-table structure made one byte longer runs past the table's end:
// cut off, it has no description, and its type names it.
TEST(Difference, CutStructureIsNamedByItsType) {
    const Fixture f = LoadFixture(kTable);
    Bytes copy = f.Table;
    size_t last = 0;
    usmbios::describe::TTableWalk walk(f.Table);
    while (auto s = walk.Next()) last = s->Offset;
    ASSERT_EQ(copy.at(last), 127);
    copy.at(last + 1) = 5;
    const auto before = Reader(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const auto after = Reader(copy, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const TDifference d = Compare(*before, *after);
    ASSERT_EQ(d.Changed.size(), 1u);
    EXPECT_EQ(d.Changed[0].Name, "End Of Table 0");
    EXPECT_EQ(d.Changed[0].Field, "Bytes 0x01, 0x04");
}

TEST(Difference, RemovedStructure) {
    const TDifference d = Edited(kTable, [](std::vector<TPart>& p) {
        p.erase(std::find_if(p.begin(), p.end(), [](const TPart& x) { return x.Formatted[0] == 13; }));
    });
    ASSERT_EQ(d.Removed.size(), 1u);
    EXPECT_EQ(d.Removed[0].Type, 13);
    EXPECT_TRUE(d.Added.empty() && d.Changed.empty());
    EXPECT_EQ(d.FingerprintChanged, false);
}

TEST(Difference, ProcessorVoltageTouchesTheProcessorPiece) {
    const TDifference d = Edited(kTable, [](std::vector<TPart>& p) { First(p, 4).Formatted[0x11] ^= 0x83; });
    ASSERT_EQ(d.Changed.size(), 1u);
    EXPECT_EQ(d.Changed[0].Field, "Voltage");
    EXPECT_EQ(d.FingerprintChanged, true);
    EXPECT_EQ(PieceNames(d), std::set<std::string>{"processor"});
    ASSERT_EQ(d.Pieces[0].Fields.size(), 1u);
    EXPECT_EQ(d.Pieces[0].Fields[0].Structure, "processor 0");
    EXPECT_EQ(d.Pieces[0].Fields[0].Field, "Voltage");
}

// Moves every handle of the table, and every reference to one, up by 1000h.
void RenumberHandles(std::vector<TPart>& p) {
    std::set<uint16_t> handles;
    for (const TPart& x : p) handles.insert(static_cast<uint16_t>(x.Formatted[2] | x.Formatted[3] << 8));
    auto renumber = [&](Bytes& b, size_t at) {
        if (at + 2 > b.size()) return;
        const uint16_t h = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
        if (!handles.count(h)) return;
        PutU16(b, at, static_cast<uint16_t>(h + 0x1000));
    };
    for (TPart& x : p) {
        Bytes& b = x.Formatted;
        renumber(b, 2);
        switch (b[0]) {
            case 2: renumber(b, 0x0B); for (size_t i = 0; 0x0E < b.size() && i < b[0x0E]; ++i) renumber(b, 0x0F + 2 * i); break;
            case 4: renumber(b, 0x1A); renumber(b, 0x1C); renumber(b, 0x1E); break;
            case 14: for (size_t at = 6; at + 2 <= b.size(); at += 3) renumber(b, at); break;
            case 16: renumber(b, 0x0B); break;
            case 17: renumber(b, 0x04); renumber(b, 0x06); break;
            case 19: renumber(b, 0x0C); break;
            case 20: renumber(b, 0x0C); renumber(b, 0x0E); break;
            default: break;
        }
    }
}

TEST(Difference, RenumberedHandlesAreNoStructureDifference) {
    const TDifference d = Edited(kTable, RenumberHandles);
    EXPECT_TRUE(d.Added.empty());
    EXPECT_TRUE(d.Removed.empty());
    for (const auto& c : d.Changed) ADD_FAILURE() << c.Name << ": " << c.Field << " " << c.Old << " -> " << c.New;
    EXPECT_EQ(d.FingerprintChanged, true);
    EXPECT_EQ(d.Pieces.size(), 6u);
    for (const auto& piece : d.Pieces) EXPECT_EQ(piece.Fields.at(0).Field, "Handle") << piece.Piece;
    EXPECT_FALSE(d.MachineIdChanged);
}

// Only fields that name structures follow the handles: a string that reads
// like a handle is a string.
TEST(Difference, StringsThatLookLikeHandlesAreNotMapped) {
    const Fixture f = LoadFixture(kTable);
    std::vector<TPart> before = Split(f.Table);
    const uint16_t bios = static_cast<uint16_t>(First(before, 0).Formatted[2] | First(before, 0).Formatted[3] << 8);
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", bios);
    First(before, 13).Strings.at(0) = text;  // an installable language
    std::vector<TPart> after = before;
    RenumberHandles(after);
    const auto a = Reader(Join(before), f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const auto b = Reader(Join(after), f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const TDifference d = Compare(*a, *b);
    for (const auto& c : d.Changed) ADD_FAILURE() << c.Name << ": " << c.Field << " " << c.Old << " -> " << c.New;
}

// A reference that no longer follows its structure is compared through the
// handle map and shown as each table holds it.
TEST(Difference, RepointedReferenceShowsTheOldTablesHandle) {
    const Fixture f = LoadFixture(kTable);
    std::vector<TPart> before = Split(f.Table);
    const Bytes& processor = First(before, 4).Formatted;
    const uint16_t l1 = static_cast<uint16_t>(processor[0x1A] | processor[0x1B] << 8);
    const uint16_t l2 = static_cast<uint16_t>(processor[0x1C] | processor[0x1D] << 8);
    std::vector<TPart> after = before;
    RenumberHandles(after);
    PutU16(First(after, 4).Formatted, 0x1A, static_cast<uint16_t>(l2 + 0x1000));  // L1 now names the L2 cache
    const auto a = Reader(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const auto b = Reader(Join(after), f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
    const TDifference d = Compare(*a, *b);
    ASSERT_EQ(d.Changed.size(), 1u);
    EXPECT_EQ(d.Changed[0].Field, "L1 Cache Handle");
    char old[8], now[8];
    std::snprintf(old, sizeof old, "0x%04X", l1);
    std::snprintf(now, sizeof now, "0x%04X", l2 + 0x1000);
    EXPECT_EQ(d.Changed[0].Old, old);
    EXPECT_EQ(d.Changed[0].New, now);
}

}  // namespace
}  // namespace nimra_test

namespace nimra_test {
namespace {

// Every string of every structure of a real table, changed in a copy (its
// first character replaced): the difference names that structure, so the
// tool exits 3, shown in the dmidecode view or not (an empty slot's serial).
class EveryStringChanged : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryStringChanged, NamesTheStructure) {
    const Fixture f = LoadFixture(GetParam());
    const uint8_t major = f.Header.SMBIOSMajorVersion, minor = f.Header.SMBIOSMinorVersion;
    const auto before = Reader(f.Table, major, minor);
    usmbios::describe::TTableWalk walk(f.Table);
    int changed = 0;
    while (auto s = walk.Next()) {
        if (s->Type() == 127) break;
        const uint16_t handle = static_cast<uint16_t>(s->Formatted.size() >= 4 ? s->Formatted[2] | s->Formatted[3] << 8 : 0);
        const size_t strings = s->Offset + s->Formatted.size();
        for (size_t at = 0; at < s->Strings.size(); ++at) {
            if (s->Strings[at] == 0 || (at > 0 && s->Strings[at - 1] != 0)) continue;  // not a string's start
            Bytes copy = f.Table;
            uint8_t& first = copy[strings + at];
            first = first == 'Q' ? 'R' : 'Q';
            const auto after = Reader(copy, major, minor);
            const nimra_hardware::TDifference d = nimra_hardware::Compare(*before, *after);
            const auto names = [&](const std::vector<nimra_hardware::TDifferenceEntry>& List) {
                return std::any_of(List.begin(), List.end(),
                                   [&](const nimra_hardware::TDifferenceEntry& e) { return e.Handle == handle; });
            };
            EXPECT_TRUE(d.Any() && (names(d.Changed) || names(d.Added) || names(d.Removed)))
                << "structure at " << s->Offset << " (type " << int(s->Type()) << "), string at " << at;
            ++changed;
        }
    }
    EXPECT_GT(changed, 0);
}

// Formatted bytes of every structure and the end-of-table structure, each changed in a copy (its lowest bit
// flipped): the difference names that structure, through a field, a string or
// the bytes. The handle is left alone (paired structures' handles are mapped,
// never compared). Each comparison walks the whole table, so small tables get
// every byte and larger ones an even stride through all their bytes.
class EveryByteChanged : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryByteChanged, NamesTheStructure) {
    const Fixture f = LoadFixture(GetParam());
    const uint8_t major = f.Header.SMBIOSMajorVersion, minor = f.Header.SMBIOSMinorVersion;
    const auto before = Reader(f.Table, major, minor);
    struct TByte {
        uint32_t Structure;  // its header's offset
        uint8_t Type;
        uint16_t Handle;
        size_t At;
    };
    std::vector<TByte> bytes;
    size_t structures = 0;
    usmbios::describe::TTableWalk walk(f.Table);  // up to and with end-of-table
    while (auto s = walk.Next()) {
        ++structures;
        for (size_t at = 0; at < s->Formatted.size(); ++at)
            if (at != 2 && at != 3) bytes.push_back({s->Offset, s->Type(), s->Handle(), at});
    }
    ASSERT_FALSE(bytes.empty());
    constexpr double kStructureWalks = 30000;  // about 50 ms a table natively
    const double stride = std::max(1.0, static_cast<double>(bytes.size()) * static_cast<double>(structures) / kStructureWalks);
    for (double k = 0; k < static_cast<double>(bytes.size()); k += stride) {
        const TByte& b = bytes[static_cast<size_t>(k)];
        Bytes copy = f.Table;
        copy[b.Structure + b.At] ^= 0x01;
        const auto after = Reader(copy, major, minor);
        const nimra_hardware::TDifference d = nimra_hardware::Compare(*before, *after);
        const auto names = [&](const std::vector<nimra_hardware::TDifferenceEntry>& List) {
            return std::any_of(List.begin(), List.end(),
                               [&](const nimra_hardware::TDifferenceEntry& e) { return e.Handle == b.Handle; });
        };
        EXPECT_TRUE(d.Any() && (names(d.Changed) || names(d.Added) || names(d.Removed)))
            << "structure at " << b.Structure << " (type " << int(b.Type) << "), byte " << b.At;
    }
}

const auto kFixtureName = [](const auto& Info) {
    std::string name = Info.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
};
INSTANTIATE_TEST_SUITE_P(Fixtures, EveryStringChanged, ::testing::ValuesIn(FixtureNames()), kFixtureName);
INSTANTIATE_TEST_SUITE_P(Fixtures, EveryByteChanged, ::testing::ValuesIn(FixtureNames()), kFixtureName);

}  // namespace
}  // namespace nimra_test
