// Memory structures (types 16-20) against the oracle: every code of every
// code table, every bit of the bit lists, every Length the structures are
// defined at, and the size, speed, voltage and address encodings with their
// "Unknown"/"None"/"No Module Installed" values.

#include <gtest/gtest.h>

#include <functional>

#include "listed.h"
#include "smbios/describe/walk.h"
#include "oracle.h"
#include "support/builder.h"

namespace nimra_test {
namespace {

// Codes and fields the current SMBIOS standard defines that the oracle does not
// know: by code, and by the Length that first shows them.
const std::vector<TListedDifference> Listed = {
    {17, "Form Factor", 0x11, std::string(usmbios::kUndefinedText), "CAMM"},
    {17, "Type", 0x24, std::string(usmbios::kUndefinedText), "HBM3"},
};
const std::vector<TListedDifference> LengthListed = {
    {17, "PMIC0 Manufacturer ID", 0x64, "", "Bank 2, Hex 0x8A"},
    {17, "PMIC0 Revision Number", 0x64, "", "0x12"},
    {17, "RCD Manufacturer ID", 0x64, "", "Bank 2, Hex 0x32"},
    {17, "RCD Revision Number", 0x64, "", "0xB1"},
};

std::vector<uint32_t> AllBytes() { return CodesUpTo(0xFF); }

class DescribeMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    }
};

void ExpectCodes(const std::string& Field, const std::vector<uint32_t>& Codes,
                 const std::function<Structure(uint32_t)>& Make) {
    ExpectCodesMatch(Listed, Field, Codes, Make);
}

// Full cut at every Length from 4 up to its own. An empty slot shows none of
// the newest fields, so it has nothing listed.
void ExpectEveryLength(const Structure& Full, bool WithListed = true) {
    ExpectOnlyListed(SweepLengths(Full.Type, Full.Body, Full.Strings, 3, 8,
                                  WithListed ? LengthListed : std::vector<TListedDifference>{}),
                     "Length");
}

// --- 16 -----------------------------------------------------------------------

Structure Array(uint32_t CapacityKb = 0x2000000, uint64_t Extended = 0, uint16_t ErrorHandle = 0xFFFE) {
    Bytes b = Body(0x17);
    b[0] = 3;
    b[1] = 3;
    b[2] = 5;
    PutU32(b, 0x07 - 4, CapacityKb);
    PutU16(b, 0x0B - 4, ErrorHandle);
    PutU16(b, 0x0D - 4, 4);
    PutU64(b, 0x0F - 4, Extended);
    return {16, 0, b, {}};
}

TEST_F(DescribeMemory, ArrayCodes) {
    for (const auto& [field, offset] : {std::pair{"Location", 4}, std::pair{"Use", 5},
                                        std::pair{"Error Correction Type", 6}}) {
        ExpectCodes(field, AllBytes(), [offset = offset](uint32_t c) {
            Structure s = Array();
            s.Body.at(static_cast<size_t>(offset - 4)) = static_cast<uint8_t>(c);
            return s;
        });
    }
}

TEST_F(DescribeMemory, ArrayCapacitiesAndLengths) {
    ExpectEqualToOracle({
        Array(0x80000000, 3ull << 40, 0xFFFF),  // extended, in bytes
        Array(0x80000000, 0, 0x1234),
        Array(0x80000001, 5),
        Array(0x7FFFFFFF),
        Array(0),
        Array(1536 * 1024),
    });
    ExpectEveryLength(Array(0x80000000, 12ull << 30));
}

// --- 17 -----------------------------------------------------------------------

// A DDR4 module with every field set; Set(offset, width, value) changes one.
// Make(Length) cuts it at Length.
struct TDevice {
    Bytes B = Body(0x64);
    TDevice() {
        PutU16(B, 0x04 - 4, 0x1000);
        PutU16(B, 0x06 - 4, 0xFFFE);
        PutU16(B, 0x08 - 4, 72);
        PutU16(B, 0x0A - 4, 64);
        PutU16(B, 0x0C - 4, 0x2000);
        const std::pair<int, uint8_t> bytes[] = {{0x0E, 0x09}, {0x10, 1}, {0x11, 2}, {0x12, 0x1A}, {0x17, 3},
                                                 {0x18, 4},    {0x19, 5}, {0x1A, 6}, {0x1B, 2},    {0x28, 3},
                                                 {0x2B, 7}};
        for (const auto& [at, v] : bytes) B[static_cast<size_t>(at - 4)] = v;
        const std::pair<int, uint16_t> words[] = {{0x13, 0x4080}, {0x15, 2400}, {0x20, 2133}, {0x22, 1200},
                                                  {0x24, 1350},   {0x26, 1200}, {0x29, 0x0008}, {0x2C, 0xCE80},
                                                  {0x2E, 0x1234}, {0x30, 0x9D01}, {0x32, 0x5678}, {0x5C, 0x8A01},
                                                  {0x5E, 0x0012}, {0x60, 0x3201}, {0x62, 0x00B1}};
        for (const auto& [at, v] : words) PutU16(B, static_cast<size_t>(at - 4), v);
        PutU64(B, 0x3C - 4, 8ull << 30);
    }
    TDevice& Set(int Offset, int Width, uint64_t Value) {
        for (int i = 0; i < Width; ++i) B.at(static_cast<size_t>(Offset - 4 + i)) = static_cast<uint8_t>(Value >> (8 * i));
        return *this;
    }
    // Length 5Ch by default: the fields the oracle knows.
    Structure Make(size_t Length = 0x5C) const {
        return {17, 0, Bytes(B.begin(), B.begin() + static_cast<long>(Length - 4)),
                {"DIMM A", "BANK 0", "Samsung", "SN1", "AT1", "PN1", "FW1"}};
    }
};

Structure Device(int Offset, int Width, uint64_t Value) { return TDevice().Set(Offset, Width, Value).Make(); }

TEST_F(DescribeMemory, DeviceCodes) {
    ExpectCodes("Form Factor", AllBytes(), [](uint32_t c) { return Device(0x0E, 1, c); });
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return Device(0x12, 1, c); });
    ExpectCodes("Memory Technology", AllBytes(), [](uint32_t c) { return Device(0x28, 1, c); });
    ExpectCodes("Set", AllBytes(), [](uint32_t c) { return Device(0x0F, 1, c); });
    ExpectCodes("Rank", AllBytes(), [](uint32_t c) { return Device(0x1B, 1, c); });
}

TEST_F(DescribeMemory, DeviceBitLists) {
    std::vector<uint32_t> words = {0x0000, 0xFFFF, 0xFFFE};
    for (uint32_t bit = 0; bit < 16; ++bit) words.push_back(1u << bit);
    ExpectCodes("Type Detail", words, [](uint32_t c) { return Device(0x13, 2, c); });
    // Operating modes: the defined bits, alone and with reserved ones.
    std::vector<uint32_t> modes = {0x0000, 0xFFFF, 0xFFFE, 0x8008};
    for (uint32_t bit = 0; bit < 6; ++bit) modes.push_back(1u << bit);
    ExpectCodes("Memory Operating Mode Capability", modes, [](uint32_t c) { return Device(0x29, 2, c); });
}

TEST_F(DescribeMemory, DeviceOnlyReservedOperatingModes) {
    // Only reserved bits: the oracle's line ends in a blank after the colon, and so does ours.
    const std::string ours = DescribedText(Table({Device(0x29, 2, 0x0040)}), 3, 8, {17});
    EXPECT_NE(ours.find("\tMemory Operating Mode Capability: \n"), std::string::npos) << ours;
    EXPECT_EQ(ours, OracleText(Table({Device(0x29, 2, 0x0040)}), 3, 8, {"-t", "17"}));
}

TEST_F(DescribeMemory, DeviceSizesSpeedsVoltagesAndIds) {
    std::vector<Structure> all;
    auto add = [&](std::initializer_list<std::tuple<int, int, uint64_t>> Changes) {
        TDevice d;
        for (const auto& [at, width, value] : Changes) d.Set(at, width, value);
        all.push_back(d.Make());
    };
    for (const uint64_t size : {0x0000ull, 0xFFFFull, 0x8200ull, 0x8000ull, 0x7FFEull, 0x0400ull, 0x0401ull})
        add({{0x0C, 2, size}});
    for (const uint64_t extended : {0ull, 0x10000ull, 0x80000123ull, 0x100001ull, 0x100400ull, 0x180000ull})
        add({{0x0C, 2, 0x7FFF}, {0x1C, 4, extended}});
    for (const uint64_t width : {0ull, 0xFFFFull, 1ull}) add({{0x08, 2, width}, {0x0A, 2, width}});
    add({{0x15, 2, 0}, {0x20, 2, 0}});
    add({{0x15, 2, 0xFFFF}, {0x54, 4, 6400}, {0x20, 2, 0xFFFF}, {0x58, 4, 4800}});
    add({{0x15, 2, 0xFFFF}, {0x54, 4, 0}, {0x20, 2, 0xFFFF}, {0x58, 4, 0x80000001}});
    add({{0x15, 2, 0x8000}});
    add({{0x22, 2, 0}, {0x24, 2, 1000}, {0x26, 2, 1234}});
    add({{0x22, 2, 1250}, {0x24, 2, 1205}, {0x26, 2, 12000}});
    add({{0x2C, 2, 0}, {0x2E, 2, 0}, {0x30, 2, 0}, {0x32, 2, 0}});
    add({{0x2C, 2, 0x007F}, {0x30, 2, 0xFFFF}});
    add({{0x34, 8, ~0ull}, {0x3C, 8, 512}, {0x44, 8, 1ull << 40}, {0x4C, 8, 3ull << 20}});
    add({{0x4C, 8, 0x7FFFFFFFFFFFFFFFull}});
    add({{0x04, 2, 0xFFFE}, {0x06, 2, 0xFFFF}});
    add({{0x06, 2, 0x0033}});
    // Fields carry on as strings beyond the set.
    add({{0x10, 1, 9}, {0x17, 1, 0}, {0x2B, 1, 0}});
    ExpectEqualToOracle(all);
}

TEST_F(DescribeMemory, DeviceAtEveryLength) {
    ExpectEveryLength(TDevice().Make(0x64));
    ExpectEveryLength(TDevice().Set(0x0C, 2, 0).Make(0x64), false);  // no module installed
    // Extended size and speeds.
    ExpectEveryLength(
        TDevice().Set(0x0C, 2, 0x7FFF).Set(0x1C, 4, 0x4000).Set(0x15, 2, 0xFFFF).Set(0x54, 4, 5600).Make(0x64));
}

// --- 18 -----------------------------------------------------------------------

Structure MemoryError(uint8_t Type, uint8_t Granularity, uint8_t Operation, uint32_t Syndrome = 0,
                      uint32_t ArrayAddress = 0x80000000, uint32_t DeviceAddress = 0x80000000,
                      uint32_t Resolution = 0x80000000) {
    Bytes b = Body(0x17);
    b[0] = Type;
    b[1] = Granularity;
    b[2] = Operation;
    PutU32(b, 0x07 - 4, Syndrome);
    PutU32(b, 0x0B - 4, ArrayAddress);
    PutU32(b, 0x0F - 4, DeviceAddress);
    PutU32(b, 0x13 - 4, Resolution);
    return {18, 0, b, {}};
}

TEST_F(DescribeMemory, ErrorCodes) {
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return MemoryError(static_cast<uint8_t>(c), 3, 3); });
    ExpectCodes("Granularity", AllBytes(), [](uint32_t c) { return MemoryError(3, static_cast<uint8_t>(c), 3); });
    ExpectCodes("Operation", AllBytes(), [](uint32_t c) { return MemoryError(3, 3, static_cast<uint8_t>(c)); });
}

TEST_F(DescribeMemory, ErrorValuesAndLengths) {
    ExpectEqualToOracle({
        MemoryError(6, 3, 3, 0x12345678, 0x9ABCDEF0, 0x11, 0x22),
        MemoryError(6, 3, 3, 0x80000000, 0xFFFFFFFF, 0x7FFFFFFF, 1),
        MemoryError(6, 3, 3, 0, 0, 0, 0),
    });
    ExpectEveryLength(MemoryError(6, 4, 5, 0xAB, 0x1000, 0x2000, 0x40));
}

// --- 19, 20 -------------------------------------------------------------------

Structure ArrayRange(uint32_t Start, uint32_t End, uint64_t ExtendedStart = 0, uint64_t ExtendedEnd = 0) {
    Bytes b = Body(0x1F);
    PutU32(b, 0, Start);
    PutU32(b, 4, End);
    PutU16(b, 8, 0x1000);
    b[10] = 2;
    PutU64(b, 0x0F - 4, ExtendedStart);
    PutU64(b, 0x17 - 4, ExtendedEnd);
    return {19, 0, b, {}};
}

Structure DeviceRange(uint32_t Start, uint32_t End, uint64_t ExtendedStart = 0, uint64_t ExtendedEnd = 0,
                      uint8_t Row = 1, uint8_t Interleave = 0xFF, uint8_t Depth = 0xFF) {
    Bytes b = Body(0x23);
    PutU32(b, 0, Start);
    PutU32(b, 4, End);
    PutU16(b, 8, 0x1100);
    PutU16(b, 10, 0x1200);
    b[12] = Row;
    b[13] = Interleave;
    b[14] = Depth;
    PutU64(b, 0x13 - 4, ExtendedStart);
    PutU64(b, 0x1B - 4, ExtendedEnd);
    return {20, 0, b, {}};
}

// Address pairs: 32-bit in kB, then extended in bytes (start FFFFFFFFh).
const std::tuple<uint32_t, uint32_t, uint64_t, uint64_t> Ranges[] = {
    {0, 0x3FFFFF, 0, 0},
    {0x400, 0x3FF, 0, 0},                   // empty: invalid
    {0x500, 0x3FF, 0, 0},                   // reversed
    {0, 0, 0, 0},
    {0, 0xFFFFFFFF, 0, 0},                  // 4 TB wraps to 0
    {0xFFFFFFFE, 0xFFFFFFFF, 0, 0},
    {0xFFFFFFFF, 0xFFFFFFFF, 0x100000000, 0x2FFFFFFFF},
    {0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
    {0xFFFFFFFF, 0, 5, 4},
    {0xFFFFFFFF, 0, 0x10, 0x5},
    {0xFFFFFFFF, 0, 0, ~0ull},
    {0xFFFFFFFF, 0x10, 0x1000, 0x17FF},
};

TEST_F(DescribeMemory, MappedAddressRanges) {
    std::vector<Structure> arrays, devices;
    for (const auto& [start, end, xstart, xend] : Ranges) {
        arrays.push_back(ArrayRange(start, end, xstart, xend));
        devices.push_back(DeviceRange(start, end, xstart, xend));
    }
    ExpectEqualToOracle(arrays);
    ExpectEqualToOracle(devices);
}

TEST_F(DescribeMemory, MappedAddressPositions) {
    ExpectCodes("Partition Row Position", AllBytes(),
                [](uint32_t c) { return DeviceRange(0, 0x3FF, 0, 0, static_cast<uint8_t>(c)); });
    ExpectCodes("Interleave Position", AllBytes(),
                [](uint32_t c) { return DeviceRange(0, 0x3FF, 0, 0, 1, static_cast<uint8_t>(c), 2); });
    ExpectCodes("Interleaved Data Depth", AllBytes(),
                [](uint32_t c) { return DeviceRange(0, 0x3FF, 0, 0, 1, 2, static_cast<uint8_t>(c)); });
}

TEST_F(DescribeMemory, MappedAddressesAtEveryLength) {
    ExpectEveryLength(ArrayRange(0xFFFFFFFF, 0, 1ull << 32, (3ull << 32) - 1));
    ExpectEveryLength(DeviceRange(0xFFFFFFFF, 0, 1ull << 32, (3ull << 32) - 1, 2, 1, 2));
}

// --- Random bodies ------------------------------------------------------------

// Random structures of every type, at every Length up to beyond the longest
// the oracle knows, decoded alike; the bytes that would show a listed
// difference are changed first (those are swept above).
TEST_F(DescribeMemory, RandomBodiesMatchOracle) {
    for (const auto& [type, longest] : {std::pair<uint8_t, size_t>{16, 0x20}, {17, 0x63}, {18, 0x20}, {19, 0x24},
                                        {20, 0x28}}) {
        SCOPED_TRACE(+type);
        std::vector<Structure> all = RandomStructures(type, longest, type == 17 ? 2 : 4, 20261224u + type);
        for (Structure& s : all) {
            Bytes& b = s.Body;
            if (type != 17) continue;
            if (b.size() > 0x0E - 4 && b[0x0E - 4] == 0x11) b[0x0E - 4] = 0x09;
            if (b.size() > 0x12 - 4 && b[0x12 - 4] == 0x24) b[0x12 - 4] = 0x1A;
            // Reserved operating modes alone leave a trailing blank in the oracle's line.
            if (b.size() > 0x2A - 4) {
                b[0x29 - 4] &= 0x3F;
                b[0x2A - 4] = 0;
            }
        }
        ExpectEqualToOracle(all, 3, 8);
    }
}

// --- Structured values ---------------------------------------------------------

// The described structure of the table's first structure.
usmbios::describe::TStructure DescribeFirst(const Structure& s) {
    const Bytes table = Table({s});
    usmbios::describe::TTableWalk walk(table);
    usmbios::describe::TContext context;
    const auto raw = walk.Next();
    return raw ? usmbios::describe::Describe(*raw, context) : usmbios::describe::TStructure{};
}

// Sizes in bytes, speeds in MT/s, voltages in mV, as a host or the JSON view
// reads them by type and field name (no oracle needed).
TEST(DescribeMemoryValues, QuantitiesInTheirUnits) {
    struct TCase {
        Structure S;
        const char* Field;
        std::optional<uint64_t> Raw;
        std::optional<int64_t> Value;
        const char* Unit;
    };
    const TCase cases[] = {
        {TDevice().Make(), "Size", 0x2000, 8ll << 30, "bytes"},
        {Device(0x0C, 2, 0x8200), "Size", 0x8200, 512ll << 10, "bytes"},
        {TDevice().Set(0x0C, 2, 0x7FFF).Set(0x1C, 4, 0x00300000).Make(), "Size", 0x7FFF, 3ll << 40, "bytes"},
        {Device(0x0C, 2, 0), "Size", 0, std::nullopt, ""},
        {TDevice().Make(), "Speed", 2400, 2400, "MT/s"},
        {TDevice().Set(0x15, 2, 0xFFFF).Set(0x54, 4, 8800).Make(), "Speed", 8800, 8800, "MT/s"},
        {TDevice().Make(), "Maximum Voltage", 1350, 1350, "mV"},
        {TDevice().Make(), "Total Width", 72, 72, "bits"},
        {TDevice().Make(), "Volatile Size", 8ull << 30, 8ll << 30, "bytes"},
        {Array(0x80000000, 3ull << 40), "Maximum Capacity", 0x80000000, 3ll << 40, "bytes"},
        {Array(16 << 20), "Maximum Capacity", 16 << 20, 16ll << 30, "bytes"},
        {ArrayRange(0, 0x3FFFFF), "Range Size", std::nullopt, 4ll << 30, "bytes"},
        {ArrayRange(0x100, 0x3FF), "Starting Address", 0x100, 0x40000, "bytes"},
        {DeviceRange(0xFFFFFFFF, 0, 1ull << 32, (3ull << 32) - 1), "Range Size", std::nullopt, 8ll << 30, "bytes"},
        {DeviceRange(0xFFFFFFFF, 0, 1ull << 32, (3ull << 32) - 1), "Ending Address", (3ull << 32) - 1,
         (3ll << 32) - 1, "bytes"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " of type " + std::to_string(c.S.Type));
        const auto described = DescribeFirst(c.S);
        const usmbios::describe::TField* field = described.Find(c.Field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Raw, c.Raw);
        EXPECT_EQ(field->Value, c.Value);
        EXPECT_EQ(field->Unit, c.Unit);
    }
}

}  // namespace
}  // namespace nimra_test
