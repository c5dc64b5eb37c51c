#include "common/fingerprint_model.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nimra_dll_test {

namespace {

uint16_t U16(const Bytes& t, size_t at) {
    return at + 2 <= t.size() ? static_cast<uint16_t>(t[at] | t[at + 1] << 8) : 0;
}

std::optional<TFound> First(const std::vector<TFound>& List, uint8_t Type) {
    for (const auto& f : List)
        if (f.Type == Type) return f;
    return std::nullopt;
}

std::optional<TFound> Cache(const std::vector<TFound>& List, uint16_t Handle) {
    for (const auto& f : List)
        if (f.Type == 7 && f.Handle == Handle) return f;
    return std::nullopt;
}

// Count bytes from Offset; past the table's end the reader's guard zeros.
void Piece(Bytes& Out, const Bytes& Table, size_t Offset, size_t Count) {
    for (size_t i = 0; i < Count; ++i)
        Out.push_back(Offset + i < Table.size() ? Table[Offset + i] : 0);
}

}  // namespace

std::vector<TFound> Walk(const Bytes& Table) {
    std::vector<TFound> list;
    size_t at = 0;
    while (at + 4 <= Table.size()) {
        const uint8_t type = Table[at];
        const uint8_t length = Table[at + 1];
        list.push_back({at, type, U16(Table, at + 2)});
        if (type == 127) break;
        size_t end = at + length;
        while (end + 1 < Table.size() && !(Table[end] == 0 && Table[end + 1] == 0)) ++end;
        at = end + 2;
    }
    return list;
}

TExpected ExpectedFingerprint(const Bytes& Table) {
    TExpected e;
    const auto list = Walk(Table);
    const auto processor = First(list, 4);
    const auto onBoard = First(list, 10);
    const auto memory = First(list, 17);
    const auto oem = First(list, 11);
    if (processor) {
        e.CpuId = 0;
        for (size_t i = 8; i-- > 0;)
            *e.CpuId = *e.CpuId << 8 |
                       (processor->Offset + 8 + i < Table.size() ? Table[processor->Offset + 8 + i] : 0);
    }
    if (!processor) { e.Missing = "processor"; return e; }
    if (!onBoard) { e.Missing = "on-board"; return e; }
    if (!memory) { e.Missing = "memory"; return e; }
    // The links are read through the record whatever the structure's length;
    // handle 0 links nothing, any other the first cache carrying it.
    const uint16_t h1 = U16(Table, processor->Offset + 0x1A);
    const uint16_t h2 = U16(Table, processor->Offset + 0x1C);
    const auto l1 = h1 ? Cache(list, h1) : std::nullopt;
    if (!l1) { e.Missing = "L1"; return e; }
    const auto l2 = h2 ? Cache(list, h2) : std::nullopt;
    if (!l2) { e.Missing = "L2"; return e; }
    if (!oem) { e.Missing = "oem"; return e; }
    Piece(e.Fingerprint, Table, processor->Offset, 42);
    Piece(e.Fingerprint, Table, l1->Offset, 19);
    Piece(e.Fingerprint, Table, l2->Offset, 19);
    Piece(e.Fingerprint, Table, onBoard->Offset, 6);
    Piece(e.Fingerprint, Table, oem->Offset, 5);
    Piece(e.Fingerprint, Table, memory->Offset, 42);
    return e;
}

TFixtureTable ReadFixtureTable(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Path);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 8) throw std::runtime_error("short fixture " + Path);
    TFixtureTable f;
    f.Major = bytes[1];
    f.Minor = bytes[2];
    f.Table.assign(bytes.begin() + 8, bytes.end());
    return f;
}

std::string MissingPieceMessage(const std::string& Missing) {
    const std::pair<const char*, const char*> kNamed[] = {
        {"processor", "no processor structure (type 4): the fingerprint needs one"},
        {"on-board", "no on-board devices structure (type 10): the fingerprint needs one (newer firmware lists "
                     "on-board devices in type 41 structures instead)"},
        {"memory", "no memory device structure (type 17): the fingerprint needs one"},
        {"L1", "processor structure 0 links no level-1 cache structure (type 7): the fingerprint needs one"},
        {"L2", "processor structure 0 links no level-2 cache structure (type 7): the fingerprint needs one"},
        {"oem", "no OEM strings structure (type 11): the fingerprint needs one"},
    };
    for (const auto& [key, text] : kNamed)
        if (Missing == key) return std::string(text) + "; the machine ID identifies a machine without it";
    return "<nothing missing>";
}

}  // namespace nimra_dll_test
