// Processor, Memory Controller, Memory Module and Cache Information against
// the oracle: every Length boundary, every code of every code table, every
// bit of every list, the signature forms and the size encodings.

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "listed.h"
#include "smbios/describe/describe.h"
#include "smbios/describe/walk.h"
#include "oracle.h"
#include "support/builder.h"

namespace nimra_test {
namespace {

const std::vector<std::string> Strings = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};

// Families the current SMBIOS standard adds (through the family-2 field); the
// oracle prints its undefined-value text. The Intel ones read their ID as x86.
const struct {
    uint16_t Code;
    const char* Text;
    bool Intel;
} NewFamilies[] = {
    {0x102, "ARMv9", false},
    {0x258, "LoongArch", false},
    {0x259, "Loongson 1", false},
    {0x25A, "Loongson 2", false},
    {0x25B, "Loongson 3", false},
    {0x25C, "Loongson 2K", false},
    {0x25D, "Loongson 3A", false},
    {0x25E, "Loongson 3B", false},
    {0x25F, "Loongson 3C", false},
    {0x260, "Loongson 3D", false},
    {0x261, "Loongson 3E", false},
    {0x262, "Dual-Core Loongson 2K 2xxx", false},
    {0x26C, "Quad-Core Loongson 3A 5xxx", false},
    {0x26D, "Multi-Core Loongson 3A 5xxx", false},
    {0x26E, "Quad-Core Loongson 3B 5xxx", false},
    {0x26F, "Multi-Core Loongson 3B 5xxx", false},
    {0x270, "Multi-Core Loongson 3C 5xxx", false},
    {0x271, "Multi-Core Loongson 3D 5xxx", false},
    {0x300, "Core 3", true},
    {0x301, "Core 5", true},
    {0x302, "Core 7", true},
    {0x303, "Core 9", true},
    {0x304, "Core Ultra 3", true},
    {0x305, "Core Ultra 5", true},
    {0x306, "Core Ultra 7", true},
    {0x307, "Core Ultra 9", true},
};

// Sockets the current SMBIOS standard adds after the oracle's last (3Fh).
const char* const NewSockets[] = {
    "LGA1700", "BGA1744", "BGA1781", "BGA1211", "BGA2422", "LGA1211", "LGA2422", "LGA5773",
    "BGA5773", "AM5",     "SP5",     "SP6",     "BGA883",  "BGA1190", "BGA4129", "LGA4710",
    "LGA7529", "BGA1964", "BGA1792", "BGA2049", "BGA2551", "LGA1851", "BGA2114", "BGA2833",
};

// Every listed newer-standard difference of these types, by code.
std::vector<TListedDifference> ListedCodes() {
    std::vector<TListedDifference> listed;
    for (const auto& f : NewFamilies) {
        listed.push_back({4, "Family", f.Code, std::string(usmbios::kUndefinedText), f.Text});
        if (!f.Intel) continue;
        // With an all-zero ID, as the family sweep builds it.
        listed.push_back({4, "Family", f.Code, "", "Signature: Type 0, Family 0, Model 0, Stepping 0"});
        listed.push_back({4, "Family", f.Code, "", "Flags: None"});
    }
    for (size_t i = 0; i < std::size(NewSockets); ++i)
        listed.push_back({4, "Upgrade", static_cast<uint32_t>(0x40 + i), std::string(usmbios::kUndefinedText), std::string("Socket ") + NewSockets[i]});
    return listed;
}

// By Length: the 3.6 enabled-thread count and the 3.8 socket type string.
const std::vector<TListedDifference> LengthListed = {
    {4, "Thread Enabled", 0x32, "", "600"},
    {4, "Thread Enabled", 0x33, "", "600"},
    {4, "Socket Type", 0x33, "", "Zeta"},
};

const TOracleSweeps Sweeps{Strings, ListedCodes(), LengthListed};

// --- Processor ----------------------------------------------------------------

// Cut at Length; the code sweeps use 30h, before the fields the oracle lacks.
Bytes ProcessorBody(size_t Length = 0x30) {
    Bytes b = Body(0x33);
    b[0x04 - 4] = 1;
    b[0x05 - 4] = 3;
    b[0x06 - 4] = 0xFE;
    b[0x07 - 4] = 2;
    PutU32(b, 0x08 - 4, 0x000906EA);
    PutU32(b, 0x0C - 4, 0xBFEBFBFF);
    b[0x10 - 4] = 3;
    b[0x11 - 4] = 0x8C;
    PutU16(b, 0x12 - 4, 100);
    PutU16(b, 0x14 - 4, 4800);
    PutU16(b, 0x16 - 4, 3600);
    b[0x18 - 4] = 0x41;
    b[0x19 - 4] = 0x3E;
    PutU16(b, 0x1A - 4, 0x0010);
    PutU16(b, 0x1C - 4, 0xFFFF);
    PutU16(b, 0x1E - 4, 0x0012);
    b[0x20 - 4] = 4;
    b[0x21 - 4] = 5;
    b[0x22 - 4] = 6;
    b[0x23 - 4] = 0xFF;
    b[0x24 - 4] = 8;
    b[0x25 - 4] = 0xFF;
    PutU16(b, 0x26 - 4, 0x00FC);
    PutU16(b, 0x28 - 4, 0x00C6);
    PutU16(b, 0x2A - 4, 300);
    PutU16(b, 0x2C - 4, 8);
    PutU16(b, 0x2E - 4, 600);
    PutU16(b, 0x30 - 4, 600);
    b[0x32 - 4] = 6;
    b.resize(Length - 4);
    return b;
}

// A processor of family Family (through the family-2 field) with this ID.
Structure Processor(uint16_t Family, uint32_t Eax, uint32_t Edx, std::vector<std::string> Texts = Strings) {
    Bytes b = ProcessorBody();
    PutU16(b, 0x28 - 4, Family);
    PutU32(b, 0x08 - 4, Eax);
    PutU32(b, 0x0C - 4, Edx);
    return {4, 0, b, std::move(Texts)};
}

TEST(DescribeProcessor, ProcessorAtEveryLengthBeforeAndFrom23) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Lengths(4, ProcessorBody(0x33), 2, 2);
    Sweeps.Lengths(4, ProcessorBody(0x33), 3, 0);
}

TEST(DescribeProcessor, EveryFamilyCode) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Bytes byteOnly = ProcessorBody();
    byteOnly.resize(0x28 - 4);
    std::fill(byteOnly.begin() + 4, byteOnly.begin() + 12, 0);  // zero ID
    Sweeps.Codes(4, byteOnly, 0x06, "Family");
    Bytes word = ProcessorBody();
    std::fill(word.begin() + 4, word.begin() + 12, 0);
    std::vector<uint32_t> codes = CodesUpTo(0x3FF);
    codes.insert(codes.end(), {0xFFFE, 0xFFFF});
    Sweeps.Codes(4, word, 0x28, "Family", codes, 2);
}

TEST(DescribeProcessor, SignatureFormsByFamily) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::vector<Structure> structures;
    const uint32_t ids[] = {0x00000000, 0x000006F2, 0x00000F29, 0x000106A5, 0x00A20F10, 0x00FF3FFF,
                            0x00F00500, 0x410FD083, 0x0000F7FF, 0x00000475, 0x00010475, 0x03030400, 0x00000443, 0x00000442, 0x00000453, 0x00000472,
                            0x000004F3};
    for (uint16_t family : {0x05, 0x06, 0xB3, 0x6B, 0x100, 0x118, 0x30})
        for (uint32_t eax : ids) structures.push_back(Processor(family, eax, 0x178BFBFF));
    // Families "Other" and "Unknown" read as x86 by their version string.
    for (uint16_t family : {0x01, 0x02})
        for (const char* version :
             {"Pentium III MMX", "Intel(R) Core(TM)2 Duo CPU", "Intel(R) Pentium(R) 4", "Genuine Intel(R) CPU U1400",
              "Genuine Intel(R) CPU U1400 ", "AMD Athlon(TM) XP", "AMD Athlon(tm) XP", "AMD Opteron(tm) 250",
              "Dual-Core AMD Opteron(tm)", "Intel(R) Xeon(R)", "intel(r) core(tm)2"})
            structures.push_back(Processor(family, 0x000006F2, 0x178BFBFF, {"S", "M", version}));
    // BEh names the maker's family.
    for (const char* maker : {"Intel", "GenuineIntel", "intel corp", "AMD", "AuthenticAMD", "amd", "Cyrix"})
        structures.push_back(Processor(0xBE, 0x000006F2, 0x178BFBFF, {"S", maker, "V"}));
    ExpectEqualToOracle(structures);
}

TEST(DescribeProcessor, FlagsTypesStatusVoltageUpgrade) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Bytes intel = ProcessorBody();
    PutU16(intel, 0x28 - 4, 0xB3);
    Sweeps.Bits(4, intel, 0x0C, 4, "Flags");
    Sweeps.Codes(4, intel, 0x05, "Type");
    Sweeps.Codes(4, intel, 0x18, "Status");
    Sweeps.Codes(4, intel, 0x11, "Voltage");
    Sweeps.Codes(4, intel, 0x19, "Upgrade");
}

TEST(DescribeProcessor, CharacteristicsAndCounts) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::vector<uint32_t> bits = BitCodes(2);
    bits.insert(bits.end(), {0x0104, 0x0204, 0x0302, 0x0006});
    Sweeps.Codes(4, ProcessorBody(), 0x26, "Characteristics", bits, 2);
    std::vector<Structure> structures;
    for (int length : {0x28, 0x30})
        for (uint8_t count : {0x00, 0x01, 0xFE, 0xFF})
            for (uint16_t wide : {0x0000, 0x00FF, 0x0100, 0xFFFF}) {
                Bytes b = ProcessorBody();
                b[0x23 - 4] = b[0x24 - 4] = b[0x25 - 4] = count;
                PutU16(b, 0x2A - 4, wide);
                PutU16(b, 0x2C - 4, static_cast<uint16_t>(wide + 1));
                PutU16(b, 0x2E - 4, static_cast<uint16_t>(wide + 2));
                b.resize(static_cast<size_t>(length - 4));
                structures.push_back({4, static_cast<uint16_t>(structures.size()), b, Strings});
            }
    ExpectEqualToOracle(structures);
}

// --- Memory Controller and Memory Module --------------------------------------

Bytes ControllerBody() {
    Bytes b = Body(0x16);
    b[0x04 - 4] = 6;
    b[0x05 - 4] = 0x04;
    b[0x06 - 4] = 4;
    b[0x07 - 4] = 4;
    b[0x08 - 4] = 10;
    PutU16(b, 0x09 - 4, 0x0001);
    PutU16(b, 0x0B - 4, 0x0540);
    b[0x0D - 4] = 0x02;
    b[0x0E - 4] = 3;
    PutU16(b, 0x0F - 4, 0x0020);
    PutU16(b, 0x11 - 4, 0x0021);
    PutU16(b, 0x13 - 4, 0x0022);
    b[0x15 - 4] = 0x08;
    return b;
}

TEST(DescribeProcessor, MemoryControllerAtEveryLengthAndCode) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Lengths(5, ControllerBody());
    Bytes none = ControllerBody();
    none[0x0E - 4] = 0;
    Sweeps.Lengths(5, Bytes(none.begin(), none.begin() + 0x0C));
    Sweeps.Codes(5, ControllerBody(), 0x04, "Error Detecting Method");
    Sweeps.Bits(5, ControllerBody(), 0x05, 1, "Error Correcting Capabilities");
    Sweeps.Codes(5, ControllerBody(), 0x06, "Supported Interleave");
    Sweeps.Codes(5, ControllerBody(), 0x07, "Current Interleave");
    Sweeps.Codes(5, ControllerBody(), 0x08, "Maximum Memory Module Size");
    Sweeps.Bits(5, ControllerBody(), 0x09, 2, "Supported Speeds");
    Sweeps.Bits(5, ControllerBody(), 0x0B, 2, "Supported Memory Types");
    Sweeps.Codes(5, ControllerBody(), 0x0D, "Memory Module Voltage");
    Sweeps.Bits(5, ControllerBody(), 0x15, 1, "Enabled Error Correcting Capabilities");
}

Bytes ModuleBody() {
    Bytes b = Body(0x0C);
    b[0x04 - 4] = 1;
    b[0x05 - 4] = 0x01;
    b[0x06 - 4] = 60;
    PutU16(b, 0x07 - 4, 0x0500);
    b[0x09 - 4] = 0x0A;
    b[0x0A - 4] = 0x8A;
    return b;
}

TEST(DescribeProcessor, MemoryModuleAtEveryLengthAndCode) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Lengths(6, ModuleBody());
    Sweeps.Codes(6, ModuleBody(), 0x05, "Bank Connections");
    Sweeps.Codes(6, ModuleBody(), 0x06, "Current Speed");
    Sweeps.Bits(6, ModuleBody(), 0x07, 2, "Type");
    Sweeps.Codes(6, ModuleBody(), 0x09, "Installed Size");
    Sweeps.Codes(6, ModuleBody(), 0x0A, "Enabled Size");
    Sweeps.Codes(6, ModuleBody(), 0x0B, "Error Status");
}

// --- Cache --------------------------------------------------------------------

Bytes CacheBody(size_t Length = 0x1B) {
    Bytes b = Body(0x1B);
    b[0x04 - 4] = 1;
    PutU16(b, 0x05 - 4, 0x0181);
    PutU16(b, 0x07 - 4, 0x0100);
    PutU16(b, 0x09 - 4, 0x0080);
    PutU16(b, 0x0B - 4, 0x0020);
    PutU16(b, 0x0D - 4, 0x0020);
    b[0x10 - 4] = 5;
    b[0x11 - 4] = 5;
    b[0x12 - 4] = 8;
    PutU32(b, 0x13 - 4, 0x00000200);  // sizes differ from the 16-bit ones
    PutU32(b, 0x17 - 4, 0x80000080);
    b.resize(Length - 4);
    return b;
}

TEST(DescribeProcessor, CacheAtEveryLengthAndCode) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Lengths(7, CacheBody());
    Sweeps.Codes(7, CacheBody(), 0x05, "Configuration", CodesUpTo(0x3FF), 2);
    Sweeps.Bits(7, CacheBody(), 0x0B, 2, "Supported SRAM Types");
    Sweeps.Codes(7, CacheBody(), 0x0D, "Installed SRAM Type", {0x0000, 0x0001, 0x0030, 0x0023, 0x007F, 0xFF80}, 2);
    Sweeps.Codes(7, CacheBody(), 0x0F, "Speed");
    Sweeps.Codes(7, CacheBody(), 0x10, "Error Correction Type");
    Sweeps.Codes(7, CacheBody(), 0x11, "System Type");
    Sweeps.Codes(7, CacheBody(), 0x12, "Associativity");
}

TEST(DescribeProcessor, CacheSizesBothEncodings) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    const std::vector<uint32_t> narrow = {0x0000, 0x0001, 0x0040, 0x03FF, 0x0400, 0x7FFF,
                                          0x8000, 0x8001, 0x8010, 0x8400, 0xFFFE, 0xFFFF};
    const std::vector<uint32_t> wide = {0x00000000, 0x00000001, 0x00000400, 0x00100000, 0x7FFFFFFF,
                                        0x80000000, 0x80000001, 0x80000400, 0xFFFFFFFF};
    for (size_t offset : {0x07, 0x09}) {
        Sweeps.Codes(7, CacheBody(0x13), offset, "Size", narrow, 2);
        Sweeps.Codes(7, CacheBody(), offset, "Size (ignored beside the 32-bit one)", narrow, 2);
    }
    for (size_t offset : {0x13, 0x17}) Sweeps.Codes(7, CacheBody(), offset, "Size", wide, 4);
    // The 32-bit maximum size stands alone in a structure cut before the 32-bit installed size.
    Sweeps.Codes(7, CacheBody(0x17), 0x13, "Size", wide, 4);
}

// The structured values the JSON view gives: quantities in their unit, sizes
// in bytes, none where the text is not one quantity.
TEST(DescribeProcessor, FieldValuesAndUnits) {
    namespace d = usmbios::describe;
    auto describe = [](const Structure& s) {
        const Bytes table = Table({s});
        d::TTableWalk walk(table);
        d::TContext context;
        return d::Describe(*walk.Next(), context);
    };
    Bytes legacy = ProcessorBody();
    legacy[0x11 - 4] = 0x06;  // 3.3 V and 2.9 V
    const d::TStructure processor = describe({4, 0, ProcessorBody(), Strings});
    const d::TStructure twoVoltages = describe({4, 0, legacy, Strings});
    const d::TStructure cache = describe({7, 0, CacheBody(), Strings});
    const d::TStructure module = describe({6, 0, ModuleBody(), Strings});
    const struct {
        const d::TStructure& In;
        const char* Field;
        std::optional<int64_t> Value;
        const char* Unit;
    } cases[] = {
        {processor, "Voltage", 1200, "mV"},
        {twoVoltages, "Voltage", std::nullopt, ""},
        {processor, "Max Speed", 4800, "MHz"},
        {processor, "Core Count", 300, ""},
        {cache, "Installed Size", int64_t{128} * 64 * 1024, "bytes"},
        {cache, "Maximum Size", 512 * 1024, "bytes"},
        {module, "Installed Size", int64_t{1024} << 20, "bytes"},
    };
    for (const auto& c : cases) {
        const d::TField* field = c.In.Find(c.Field);
        ASSERT_NE(field, nullptr) << c.Field;
        EXPECT_EQ(field->Value, c.Value) << c.Field;
        EXPECT_EQ(field->Unit, c.Unit) << c.Field;
    }
}

// Seeded random bodies at random Lengths, kept clear of the listed codes and
// fields (processors end before 32h, sockets below 40h, no added families).
TEST(DescribeProcessor, RandomBodiesMatchOracle) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::mt19937 random(0x4C7);
    for (auto [type, longest] : {std::pair<uint8_t, size_t>{4, 0x31}, {5, 0x18}, {6, 0x0C}, {7, 0x1B}}) {
        for (auto [major, minor] : {std::pair<uint8_t, uint8_t>{2, 2}, {3, 0}}) {
            std::vector<Structure> structures;
            for (int i = 0; i < 150; ++i) {
                const size_t length = 4 + random() % (longest + (type == 4 ? -3 : 8));
                Bytes body = RandomBody(random, length);
                if (type == 4 && body.size() > 0x15) body[0x15] %= 0x40;
                if (type == 4 && body.size() > 0x25 && body[0x02] == 0xFE) {
                    body[0x25] %= 3;
                    if (body[0x25] == 1 && body[0x24] == 0x02) body[0x24] = 0x01;  // not ARMv9
                }
                if (type == 5 && body.size() > 0x0A) body[0x0A] %= 8;  // a few slots
                structures.push_back({type, 0, body, Strings});
            }
            SCOPED_TRACE("type " + std::to_string(type) + ", version " + std::to_string(major));
            ExpectEqualToOracle(structures, major, minor);
        }
    }
}

}  // namespace
}  // namespace nimra_test
