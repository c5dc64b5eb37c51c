// Structure walk, list lookups, string sets and the small helpers.

#include <gtest/gtest.h>

#include "smbios/detail/test_seam.h"
#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;
using T = TSMBiosTablesTypes;

namespace {

int32_t Count(const TSMBios& r) { return detail::TReaderTestSeam::GetSMBiosTablesCount(r); }

std::vector<int32_t> Offsets(const TSMBios& r) {
    std::vector<int32_t> out;
    for (const auto& e : r.SMBiosTablesList()) out.push_back(e.index);
    return out;
}

}  // namespace

TEST(Walk, WellFormedTableEndsWithEndOfTable) {
    // 0: type 0 len 4 "A" -> 4+2+1 = 7 bytes; 7: type 4 no strings -> 6 bytes; 13: type 127.
    const Bytes table = Table({{0, 0x10, {}, {"A"}}, {4, 0x11, {}, {}}});
    auto r = Reader(table);
    EXPECT_EQ(Count(*r), 3);
    EXPECT_EQ(Offsets(*r), (std::vector<int32_t>{0, 7, 13}));
    const auto& last = r->SMBiosTablesList().back();
    EXPECT_EQ(last.Header.TableType, 127);
    EXPECT_EQ(last.Header.Handle, 0xFEFF);
    EXPECT_EQ(r->SearchSMBiosTable(T::EndofTable), 13);
    EXPECT_EQ(r->GetSMBiosTableNextIndex(T::EndofTable, -1), 13);
    EXPECT_EQ(r->GetSMBiosTableEntries(T::EndofTable), 0);
    EXPECT_EQ(r->GetSMBiosTableEntries(T::ProcessorInformation), 1);
    EXPECT_EQ(r->GetSMBiosTableNextIndex(T::ProcessorInformation, 7), -1);
    EXPECT_EQ(r->GetSMBiosTableNextIndex(T::ProcessorInformation, 6), 7);
    EXPECT_EQ(r->GetSMBiosTableNextIndex(T::CacheInformation, -1), -1);
}

TEST(Walk, StructureBehindEndOfTableIsSearchedButNotListed) {
    Bytes table = Table({{0, 1, {}, {}}});
    const Bytes behind = Encode({7, 2, Body(19), {}});
    table.insert(table.end(), behind.begin(), behind.end());
    auto r = Reader(table);
    EXPECT_EQ(Count(*r), 2);
    EXPECT_EQ(r->SearchSMBiosTable(T::CacheInformation), 12);
    EXPECT_EQ(r->GetSMBiosTableNextIndex(T::CacheInformation, -1), -1);
    EXPECT_FALSE(r->HasCacheInfo());
}

TEST(Walk, WithoutEndOfTableTrailingBytesAreWalked) {
    Bytes table = Table({{1, 1, {}, {}}}, false);
    table.insert(table.end(), {2, 4, 0, 0, 0, 0});  // a further "structure" of type 2
    table.insert(table.end(), {9, 9, 9});            // fewer than 4 bytes: not visited
    auto r = Reader(table);
    EXPECT_EQ(Offsets(*r), (std::vector<int32_t>{0, 6}));
    EXPECT_TRUE(r->HasBaseBoardInfo());
}

TEST(Walk, StructuresCutByTheEndAreVisitedAndEndTheWalk) {
    struct Case {
        const char* name;
        Bytes table;
        std::vector<int32_t> offsets;
    };
    const Bytes one = Encode({0, 1, {}, {}});  // 6 bytes
    auto with = [&](Bytes tail) { Bytes t = one; t.insert(t.end(), tail.begin(), tail.end()); return t; };
    const std::vector<Case> cases = {
        {"formatted area cut", with({4, 42, 0, 0, 1, 2, 3}), {0, 6}},
        {"string set without double NUL", with({4, 4, 0, 0, 'a', 0, 'b'}), {0, 6}},
        {"single NUL at the end", with({4, 4, 0, 0, 'a', 0}), {0, 6}},
        {"header only", with({4, 4, 0, 0}), {0, 6}},
        {"Length 0 headers", Bytes{5, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 1}, {0, 3, 5}},
        {"Length 1 header scans from inside", Bytes{3, 1, 0, 0, 0, 7, 2, 0, 0, 0}, {0, 4}},
        {"all zero bytes", Bytes(10, 0), {0, 2, 4, 6}},
    };
    for (const auto& c : cases) {
        auto r = Reader(c.table);
        EXPECT_EQ(Offsets(*r), c.offsets) << c.name;
        EXPECT_EQ(Count(*r), static_cast<int32_t>(c.offsets.size())) << c.name;
    }
}

TEST(Walk, TinyAndEmptyBlocksHoldNothing) {
    for (size_t n = 0; n < 4; ++n) {
        auto r = Reader(Bytes(n, 0));
        EXPECT_EQ(Count(*r), 0) << n;
        EXPECT_TRUE(r->SMBiosTablesList().empty());
        EXPECT_EQ(r->SearchSMBiosTable(T::BIOSInformation), -1);
        EXPECT_EQ(r->GetSMBiosString(0, 1), "");
    }
    TSMBios empty(false);
    EXPECT_EQ(empty.SearchSMBiosTable(T::BIOSInformation), -1);
    EXPECT_EQ(Count(empty), 0);
}

TEST(Strings, StringSetNumbering) {
    const uint8_t set[] = {'A', 0, 'B', 0, 0};
    const uint8_t empty[] = {0, 0};
    const struct {
        const uint8_t* data;
        size_t size;
        int32_t number;
        const char* want;
    } cases[] = {
        {set, 5, 1, "A"}, {set, 5, 2, "B"}, {set, 5, 0, ""}, {set, 5, 3, ""}, {set, 5, 4, ""},
        {set, 5, -1, ""}, {empty, 2, 1, ""}, {empty, 2, 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetStringFromSet(c.data, 0, c.number), c.want) << c.number;
        EXPECT_EQ(GetStringFromSet(c.data, 0, c.number, c.data + c.size), c.want)
            << c.number;
    }
}

TEST(Strings, BoundedFormStopsAtTheEnd) {
    const uint8_t set[] = {'A', 'B', 0, 'C', 'D'};  // no terminating NULs
    EXPECT_EQ(GetStringFromSet(set, 0, 1, set + 5), "AB");
    EXPECT_EQ(GetStringFromSet(set, 0, 2, set + 5), "CD");
    EXPECT_EQ(GetStringFromSet(set, 0, 3, set + 5), "");
    EXPECT_EQ(GetStringFromSet(set, 5, 1, set + 5), "");
    EXPECT_EQ(GetStringFromSet(set, 9, 1, set + 5), "");
}

TEST(Strings, GetSMBiosStringOnTheBlock) {
    const Bytes table = Table({{0, 1, Bytes{1, 2}, {"Vendor", "1.0"}}});
    auto r = Reader(table);
    EXPECT_EQ(r->GetSMBiosString(6, 1), "Vendor");
    EXPECT_EQ(r->GetSMBiosString(6, 2), "1.0");
    EXPECT_EQ(r->GetSMBiosString(6, 3), "");
    EXPECT_EQ(r->GetSMBiosString(-1, 1), "");
    EXPECT_EQ(r->GetSMBiosString(static_cast<int32_t>(table.size()), 1), "");
    // The last string of a block cut inside it ends at the block's end.
    auto cut = Reader(Bytes{0, 4, 0, 0, 'x', 'y'});
    EXPECT_EQ(cut->GetSMBiosString(4, 1), "xy");
}

TEST(Version, FormatsMajorDotMinor) {
    const struct { uint8_t major, minor; const char16_t* text; } cases[] = {
        {0, 0, u"0.0"}, {2, 7, u"2.7"}, {3, 10, u"3.10"}, {255, 255, u"255.255"}};
    for (const auto& c : cases) EXPECT_EQ(Reader({}, c.major, c.minor)->SmbiosVersion(), c.text);
    EXPECT_EQ(TSMBios(false).SmbiosVersion(), u"0.0");
}

TEST(Bits, Helpers) {
    EXPECT_TRUE(IsBitSet(0x80, 7));
    EXPECT_FALSE(IsBitSet(0x80, 6));
    EXPECT_TRUE(IsBitSet(INT32_MIN, 31));
    EXPECT_FALSE(IsBitSet(-1, 32));
    EXPECT_EQ(SetBitValue(0x85, 7, false), 0x05);
    EXPECT_EQ(SetBitValue(0x05, 7, true), 0x85);
    EXPECT_EQ(SetBitValue(0, 31, true), INT32_MIN);
    const struct { int32_t value; uint8_t high, low; int32_t want; } ranges[] = {
        {0x1B6, 8, 5, 13}, {0x1B6, 4, 0, 22}, {0xF0, 7, 4, 15}, {0x1B6, 4, 9, 0},
        {-1, 31, 0, -1}, {-1, 31, 31, 1}, {0x12345678, 15, 8, 0x56}};
    for (const auto& c : ranges) EXPECT_EQ(GetBitRange(c.value, c.high, c.low), c.want);
    EXPECT_EQ(ByteToBitString(0x00), "00000000");
    EXPECT_EQ(ByteToBitString(0x81), "10000001");
    EXPECT_EQ(ByteToBitString(0x5A), "01011010");
}

TEST(Names, StructureTypeDescriptions) {
    EXPECT_EQ(SMBiosTablesDescr[0], "BIOS Information");
    EXPECT_EQ(SMBiosTablesDescr[10], "OnBoard Devices Information");
    EXPECT_EQ(SMBiosTablesDescr[31], "Boot Integrity Services (BIS) Entry Point");
    EXPECT_EQ(SMBiosTablesDescr[33], "64-Bit Memory Error Information");
    EXPECT_EQ(SMBiosTablesDescr[42], "Management Controller Host Interface");
    EXPECT_EQ(SMBiosTablesDescr[43], "Not Supported");
    EXPECT_EQ(SMBiosTablesDescr[125], "Not Supported");
    EXPECT_EQ(SMBiosTablesDescr[126], "Inactive");
    EXPECT_EQ(SMBiosTablesDescr[127], "End of Table");
    EXPECT_EQ(SMBiosTablesDescr[128], "Not Supported");
    EXPECT_EQ(SMBiosTablesDescr[255], "Not Supported");
    EXPECT_EQ(static_cast<int>(T::SMBIOSTable43), 43);
    EXPECT_EQ(static_cast<int>(T::SMBIOSTable125), 125);
    EXPECT_EQ(static_cast<int>(T::x64BitMemoryErrorInformation), 33);
}
