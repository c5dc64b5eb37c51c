// System structures (types 21 and up) against the oracle: every Length the
// structures are defined at, every code of every code table, the sentinels and
// signed readings, the multi-item forms, and a seeded sweep of random bodies.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "listed.h"
#include "oracle.h"
#include "smbios/describe/walk.h"
#include "support/builder.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

namespace d = usmbios::describe;

// Codes the current SMBIOS standard defines that the oracle does not know: none in
// these types' code tables at present. (The oracle's "HIP-HIL" is kept as it is.)
const std::vector<TListedDifference> Listed = {};

const std::vector<std::string> Strings = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta"};

// One structure per code, Make(code), compared with the oracle.
void ExpectCodes(const std::string& Field, const std::vector<uint32_t>& Codes,
                 const std::function<Structure(uint32_t)>& Make, uint8_t Major = 3, uint8_t Minor = 8) {
    std::vector<Structure> structures;
    for (const uint32_t code : Codes) structures.push_back(Make(code));
    ExpectOnlyListed(SweepStructures(structures, Codes, Field, Listed, Major, Minor), Field);
}

// The structures (handles set in order) decoded alike, notices included.
void ExpectSameAsOracle(std::vector<Structure> Structures, uint8_t Major = 3, uint8_t Minor = 8) {
    for (size_t i = 0; i < Structures.size(); ++i) Structures[i].Handle = static_cast<uint16_t>(i);
    const Bytes table = Table(Structures);
    const uint8_t type = Structures.front().Type;
    const TOracleOutput oracle = OracleBody(DumpBinImage(table, Major, Minor), {"-t", std::to_string(type)});
    const TOracleOutput ours = DescribedRun(table, Major, AnnouncedCount(table, Major), {type}, Minor);
    EXPECT_EQ(oracle.Out, ours.Out);
    EXPECT_EQ(oracle.Err, ours.Err);
}

// Full cut at every Length from 4 up to its own.
std::vector<Structure> Truncations(const Structure& Full) {
    std::vector<Structure> out;
    for (size_t length = 4; length <= Full.Body.size() + 4; ++length) {
        Structure s = Full;
        s.Body.resize(length - 4);
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<uint32_t> AllBytes() { return CodesUpTo(0xFF); }

// Bytes of a body written at structure offsets (header included).
Bytes At(size_t Length, std::initializer_list<std::pair<size_t, uint64_t>> Words, int Width = 1) {
    Bytes b = Body(Length);
    for (const auto& [offset, value] : Words)
        for (int i = 0; i < Width; ++i) b.at(offset - 4 + i) = static_cast<uint8_t>(value >> (8 * i));
    return b;
}

void Put8(Bytes& b, size_t Offset, uint8_t v) { b.at(Offset - 4) = v; }
void Put16(Bytes& b, size_t Offset, uint16_t v) { PutU16(b, Offset - 4, v); }
void Put32(Bytes& b, size_t Offset, uint32_t v) { PutU32(b, Offset - 4, v); }
void Put64(Bytes& b, size_t Offset, uint64_t v) { PutU64(b, Offset - 4, v); }

class DescribeSystem : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    }
};

// --- 21-25 --------------------------------------------------------------------

TEST_F(DescribeSystem, PointingDevice) {
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return Structure{21, 0, {static_cast<uint8_t>(c), 4, 2}}; });
    ExpectCodes("Interface", AllBytes(), [](uint32_t c) { return Structure{21, 0, {7, static_cast<uint8_t>(c), 3}}; });
    ExpectSameAsOracle(Truncations({21, 0, {7, 0xA2, 5, 0xEE}}));
}

Bytes Battery(bool Sbds) {
    Bytes b = Body(0x1A);
    const uint8_t head[] = {1, 2, 3, 4, 5, 6};  // location .. chemistry
    std::copy(std::begin(head), std::end(head), b.begin());
    Put16(b, 0x0A, 4700);
    Put16(b, 0x0C, 11100);
    Put8(b, 0x0E, 6);
    Put8(b, 0x0F, 2);
    Put16(b, 0x10, 0x0694);
    Put16(b, 0x12, (25 << 9) | (7 << 5) | 19);
    Put8(b, 0x14, 7);
    Put8(b, 0x15, 10);
    Put32(b, 0x16, 1);
    if (Sbds) {  // classic date, serial and chemistry left to the SBDS fields
        Put8(b, 0x06, 0);
        Put8(b, 0x07, 0);
        Put8(b, 0x09, 2);
    }
    return b;
}

TEST_F(DescribeSystem, PortableBattery) {
    for (const bool sbds : {false, true}) {
        SCOPED_TRACE(sbds);
        ExpectSameAsOracle(Truncations({22, 0, Battery(sbds), Strings}));
    }
    ExpectCodes("Chemistry", AllBytes(), [](uint32_t c) {
        Bytes b = Battery(false);
        Put8(b, 0x09, static_cast<uint8_t>(c));
        return Structure{22, 0, b, Strings};
    });
    // Unknown capacity, voltage and error; a multiplier of 0.
    Bytes unknown = Battery(true);
    Put16(unknown, 0x0A, 0);
    Put16(unknown, 0x0C, 0);
    Put8(unknown, 0x0F, 0xFF);
    Bytes zero = Battery(false);
    Put8(zero, 0x15, 0);
    ExpectSameAsOracle({{22, 0, unknown, Strings}, {22, 0, zero, Strings}, {22, 0, unknown, {"A"}}});
}

TEST_F(DescribeSystem, SystemResetHardwareSecurityPowerControls) {
    // Every capability byte: status, watchdog and both boot options.
    ExpectCodes("Boot Option", AllBytes(), [](uint32_t c) {
        return Structure{23, 0, At(0x0D, {{4, c}, {5, 3}, {7, 0xFFFF}, {9, 0x10}, {11, 0xFFFF}})};
    });
    ExpectSameAsOracle(Truncations({23, 0, At(0x0D, {{4, 0x3F}, {5, 0xFFFF}, {7, 5}, {9, 0xFFFF}, {11, 2}})}));
    ExpectCodes("Power-On Password Status", AllBytes(), [](uint32_t c) { return Structure{24, 0, {static_cast<uint8_t>(c)}}; });
    ExpectSameAsOracle(Truncations({24, 0, {0x5A}}));
    // Each BCD part over all its values, the others in range.
    for (size_t part = 0; part < 5; ++part) {
        ExpectCodes("Next Scheduled Power-on", AllBytes(), [part](uint32_t c) {
            Bytes b = {0x12, 0x31, 0x23, 0x59, 0x59};
            b[part] = static_cast<uint8_t>(c);
            return Structure{25, 0, b};
        });
    }
    ExpectSameAsOracle(Truncations({25, 0, {0x01, 0x01, 0x00, 0x00, 0x00}}));
}

// --- 26-29 --------------------------------------------------------------------

Bytes Probe(uint16_t Reading) {
    Bytes b = Body(0x16);
    Put8(b, 0x04, 1);
    Put8(b, 0x05, 0x67);
    for (const size_t at : {0x06, 0x08, 0x0A, 0x0C, 0x0E, 0x14}) Put16(b, at, Reading);
    Put32(b, 0x10, 0xDEADBEEF);
    return b;
}

TEST_F(DescribeSystem, ProbesAndCoolingDevice) {
    // 8000h is unknown; readings are signed, resolutions and accuracies not.
    const uint16_t readings[] = {0x8000, 0x0000, 0x0001, 0x7FFF, 0x8001, 0xFFFF, 0xFF81, 0x1234};
    for (const uint8_t type : {26, 28, 29}) {
        SCOPED_TRACE(type);
        ExpectCodes("Location", AllBytes(), [type](uint32_t c) {
            Bytes b = Probe(100);
            Put8(b, 0x05, static_cast<uint8_t>(c));
            return Structure{type, 0, b, Strings};
        });
        std::vector<Structure> values;
        for (const uint16_t r : readings) values.push_back({type, 0, Probe(r), Strings});
        ExpectSameAsOracle(values);
        ExpectSameAsOracle(Truncations({type, 0, Probe(0x0BB8), Strings}));
    }
    ExpectCodes("Type", AllBytes(), [](uint32_t c) {
        return Structure{27, 0, At(0x0F, {{4, 0x12}, {6, c}, {7, 1}, {12, 0x10}, {14, 1}}), Strings};
    });
    ExpectSameAsOracle({
        {27, 0, At(0x0F, {{4, 0xFF}, {5, 0xFF}, {6, 0x67}, {13, 0x80}, {14, 2}}), Strings},  // no probe, group, speed
        {27, 0, At(0x0F, {{6, 0x63}, {12, 0xFF}, {13, 0xFF}, {14, 9}}), Strings},
    });
    ExpectSameAsOracle(Truncations({27, 0, At(0x0F, {{4, 0x12}, {6, 0x63}, {7, 2}, {12, 0xB8}, {13, 0x0B}, {14, 1}}),
                                    Strings}));
}

// --- 30-36 --------------------------------------------------------------------

TEST_F(DescribeSystem, RemoteAccessBootIntegrityBootStatus) {
    ExpectCodes("Inbound Connection", AllBytes(), [](uint32_t c) { return Structure{30, 0, {1, static_cast<uint8_t>(c)}, Strings}; });
    ExpectSameAsOracle(Truncations({30, 0, {1, 3}, Strings}));
    Bytes bis = At(0x1C, {{8, 0x12345678}, {12, 0x000F0000}}, 4);
    Bytes sum = bis;
    uint8_t total = 31 + 0x1C;
    for (uint8_t v : sum) total = static_cast<uint8_t>(total + v);
    Put8(sum, 0x05, static_cast<uint8_t>(0x100 - total));
    ExpectSameAsOracle({{31, 0, bis}, {31, 0, sum}});
    ExpectSameAsOracle(Truncations({31, 0, bis}));
    ExpectCodes("Status", AllBytes(), [](uint32_t c) { return Structure{32, 0, At(0x14, {{10, c}})}; });
    ExpectSameAsOracle(Truncations({32, 0, At(0x14, {{10, 5}, {11, 0x80}})}));
}

Bytes MemoryError64(uint32_t Syndrome, uint64_t Address, uint32_t Resolution) {
    Bytes b = At(0x1F, {{4, 6}, {5, 3}, {6, 4}});
    Put32(b, 0x07, Syndrome);
    Put64(b, 0x0B, Address);
    Put64(b, 0x13, Address ^ 0x10);
    Put32(b, 0x1B, Resolution);
    return b;
}

TEST_F(DescribeSystem, MemoryError64) {
    for (const size_t at : {0x04, 0x05, 0x06}) {
        ExpectCodes("Type", AllBytes(), [at](uint32_t c) {
            Bytes b = MemoryError64(1, 2, 3);
            Put8(b, at, static_cast<uint8_t>(c));
            return Structure{33, 0, b};
        });
    }
    ExpectSameAsOracle({
        {33, 0, MemoryError64(0, 0x8000000000000000ull, 0x80000000)},
        {33, 0, MemoryError64(0xFFFFFFFF, 0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFF)},
        {33, 0, MemoryError64(0x12, 0x8000000000000010ull, 64)},
    });
    ExpectSameAsOracle(Truncations({33, 0, MemoryError64(0x1234, 0x1000, 0x40)}));
}

TEST_F(DescribeSystem, ManagementDevices) {
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return Structure{34, 0, At(0x0B, {{4, 1}, {5, c}, {10, 3}}), Strings}; });
    ExpectCodes("Address Type", AllBytes(), [](uint32_t c) { return Structure{34, 0, At(0x0B, {{4, 1}, {5, 4}, {10, c}}), Strings}; });
    ExpectSameAsOracle(Truncations({34, 0, At(0x0B, {{4, 1}, {5, 4}, {6, 0x2E}, {10, 5}}), Strings}));
    // Length 10h with printable bytes 0Bh-0Fh: the strings start at 0Bh.
    Bytes fixed = At(0x10, {{4, 1}, {5, 4}, {10, 3}});
    std::copy_n("LM78-", 5, fixed.begin() + 7);
    Bytes kept = fixed;
    Put8(kept, 0x0F, 0x7F);
    ExpectSameAsOracle({{34, 0, fixed, {"2"}}, {34, 0, kept, {"2"}}});
    ExpectSameAsOracle({{35, 0, At(0x0B, {{4, 1}, {5, 0x25}, {7, 0x26}, {9, 0xFFFF}}, 1), Strings}});
    Bytes component = At(0x0B, {{4, 1}, {5, 0x1025}, {7, 0x1026}, {9, 0xFFFF}}, 2);
    Put8(component, 0x04, 1);
    Bytes threshold = component;
    Put16(threshold, 0x09, 0x0027);
    ExpectSameAsOracle({{35, 0, component, Strings}, {35, 0, threshold, Strings}});
    ExpectSameAsOracle(Truncations({35, 0, threshold, Strings}));
    ExpectSameAsOracle({
        {36, 0, At(0x10, {{4, 1}, {6, 0x8000}, {8, 0xFFFF}, {10, 0x7FFF}, {12, 0x8001}, {14, 0}}, 2)},
        {36, 0, At(0x10, {{4, 0x8000}, {6, 0x8000}, {8, 0x8000}, {10, 0x8000}, {12, 0x8000}, {14, 0x8000}}, 2)},
    });
    ExpectSameAsOracle(Truncations({36, 0, At(0x10, {{4, 1}, {6, 2}, {8, 3}, {10, 4}, {12, 5}, {14, 6}}, 2)}));
}

// The oracle reads memory channel device N at 07h + 3N (one device late, the
// last one past the structure); we read the standard's 07h + 3(N-1). Without
// devices both agree.
TEST_F(DescribeSystem, MemoryChannel) {
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return Structure{37, 0, {static_cast<uint8_t>(c), 9, 0}}; });
    ExpectSameAsOracle(Truncations({37, 0, {3, 9, 0}}));
    const Bytes table = Table({{37, 5, {3, 9, 2, 4, 0x10, 0x00, 5, 0x11, 0x00}}});
    EXPECT_EQ(DescribedText(table, 3, 8),
              "Handle 0x0005, DMI type 37, 13 bytes\nMemory Channel\n\tType: RamBus\n\tMaximal Load: 9\n"
              "\tDevices: 2\n\tDevice 1 Load: 4\n\tDevice 1 Handle: 0x0010\n\tDevice 2 Load: 5\n"
              "\tDevice 2 Handle: 0x0011\n\nHandle 0xFEFF, DMI type 127, 4 bytes\nEnd Of Table\n\n");
    // Devices the structure cannot hold are not shown.
    EXPECT_EQ(DescribedText(Table({{37, 5, {3, 9, 2, 4, 0x10, 0x00}}}), 3, 8, {37}),
              "Handle 0x0005, DMI type 37, 10 bytes\nMemory Channel\n\tType: RamBus\n\tMaximal Load: 9\n"
              "\tDevices: 2\n\n");
}

// --- 38-41 --------------------------------------------------------------------

Bytes Ipmi(uint8_t Interface, uint64_t Base, uint8_t Modifier, uint8_t Interrupt) {
    Bytes b = At(0x12, {{4, Interface}, {5, 0x20}, {6, 0x20}, {7, 0xFF}, {16, Modifier}, {17, Interrupt}});
    Put64(b, 0x08, Base);
    return b;
}

TEST_F(DescribeSystem, IpmiDevice) {
    ExpectCodes("Interface Type", AllBytes(), [](uint32_t c) {
        return Structure{38, 0, Ipmi(static_cast<uint8_t>(c), 0xCA3, 0x10, 0)};
    });
    // Every base address modifier byte, for a KCS and an SSIF interface.
    for (const uint8_t interface : {1, 4}) {
        ExpectCodes("Register Spacing", AllBytes(), [interface](uint32_t c) {
            return Structure{38, 0, Ipmi(interface, 0xFED40CA3, static_cast<uint8_t>(c), 7)};
        });
    }
    Bytes nv = Ipmi(2, 0xFFFFFFFF00000000ull, 0, 0);
    Put8(nv, 0x07, 0x2C);
    ExpectSameAsOracle({{38, 0, nv}, {38, 0, Ipmi(3, 0xA8, 0x18, 0xFF)}, {38, 0, Ipmi(4, 0x21, 0x18, 1)}});
    for (const uint8_t interface : {1, 4}) ExpectSameAsOracle(Truncations({38, 0, Ipmi(interface, 0xCA3, 0x1B, 9)}));
}

Bytes PowerSupply(uint16_t Characteristics) {
    Bytes b = At(0x16, {{4, 1}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}, {10, 6}, {11, 7}});
    Put16(b, 0x0C, 460);
    Put16(b, 0x0E, Characteristics);
    Put16(b, 0x10, 0x0012);
    Put16(b, 0x12, 0xFFFF);
    Put16(b, 0x14, 0x001F);
    return b;
}

TEST_F(DescribeSystem, SystemPowerSupply) {
    // Each characteristic field over all its values, the others set.
    struct TPart {
        const char* Field;
        int Shift, Bits;
    };
    for (const TPart part : {TPart{"Type", 10, 4}, {"Status", 7, 3}, {"Input Voltage Range Switching", 3, 4},
                             {"Plugged", 0, 3}}) {
        std::vector<uint32_t> codes = CodesUpTo((1u << part.Bits) - 1);
        ExpectCodes(part.Field, codes, [part](uint32_t c) {
            const uint16_t base = 0x1000 | 0x0180 | 0x0020 | 0x0002;
            const uint16_t mask = static_cast<uint16_t>(((1u << part.Bits) - 1) << part.Shift);
            return Structure{39, 0, PowerSupply(static_cast<uint16_t>((base & ~mask) | (c << part.Shift))), Strings};
        });
    }
    Bytes unknown = PowerSupply(0x0000);
    Put8(unknown, 0x04, 0);
    Put16(unknown, 0x0C, 0x8000);
    Put16(unknown, 0x10, 0xFFFF);
    ExpectSameAsOracle({{39, 0, unknown, Strings}});
    ExpectSameAsOracle(Truncations({39, 0, PowerSupply(0x11A2), Strings}));
}

// Additional information entries: (length, handle, offset, string, value bytes).
Bytes Entry(uint8_t Length, uint16_t Handle, uint8_t Offset, uint8_t String, std::initializer_list<uint8_t> Value) {
    Bytes e = {Length, static_cast<uint8_t>(Handle), static_cast<uint8_t>(Handle >> 8), Offset, String};
    for (const uint8_t v : Value) e.push_back(v);
    return e;
}

Structure AdditionalInformation(std::initializer_list<Bytes> Entries, int Count = -1) {
    Bytes b = {static_cast<uint8_t>(Count >= 0 ? Count : static_cast<int>(Entries.size()))};
    for (const Bytes& e : Entries) b.insert(b.end(), e.begin(), e.end());
    return {40, 0, b, Strings};
}

TEST_F(DescribeSystem, AdditionalInformation) {
    const Bytes one = Entry(6, 0x1E, 5, 1, {0xAA});
    const Bytes two = Entry(7, 0x00, 5, 2, {0xDC, 0x05});
    const Bytes four = Entry(9, 0x1234, 0x10, 9, {1, 2, 3, 4});
    const Bytes odd = Entry(8, 0x0002, 4, 0, {1, 2, 3});
    ExpectSameAsOracle({
        AdditionalInformation({one, two, four}),
        AdditionalInformation({odd, Entry(5, 3, 4, 1, {})}),
        AdditionalInformation({one, Entry(4, 3, 4, 1, {})}),  // an entry too short stops the list
        AdditionalInformation({one, two}, 3),                 // more entries announced than held
        AdditionalInformation({one, two}, 0),
    });
    ExpectSameAsOracle(Truncations(AdditionalInformation({one, two})));
}

TEST_F(DescribeSystem, OnboardDevicesExtended) {
    ExpectCodes("Type", AllBytes(), [](uint32_t c) {
        return Structure{41, 0, At(0x0B, {{4, 1}, {5, c}, {6, 2}, {8, 0x12}, {9, 0x1A}}), Strings};
    });
    ExpectSameAsOracle({
        {41, 0, At(0x0B, {{4, 1}, {5, 0x85}, {6, 1}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}}), Strings},
        {41, 0, At(0x0B, {{4, 1}, {5, 0x85}, {6, 1}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFE}}), Strings},
    });
    ExpectSameAsOracle(Truncations({41, 0, At(0x0B, {{4, 1}, {5, 0x83}, {6, 1}, {7, 1}, {9, 2}, {10, 0x10}}), Strings}));
}

// --- 42 -----------------------------------------------------------------------

Bytes Redfish(uint8_t Assignment, uint8_t Format, uint8_t Discovery, uint8_t ServiceFormat,
              const std::string& Host = "bmc.example") {
    Bytes d;
    for (uint8_t i = 1; i <= 16; ++i) d.push_back(i);
    const Bytes v6 = {0x20, 0x01, 0x0D, 0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const Bytes v4 = {192, 168, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes mapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1};
    const Bytes mask = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    d.push_back(Assignment);
    d.push_back(Format);
    d.insert(d.end(), v4.begin(), v4.end());
    d.insert(d.end(), mask.begin(), mask.end());
    d.push_back(Discovery);
    d.push_back(ServiceFormat);
    d.insert(d.end(), (ServiceFormat == 2 ? mapped : v6).begin(), (ServiceFormat == 2 ? mapped : v6).end());
    d.insert(d.end(), v6.begin(), v6.end());
    d.push_back(0xBB);
    d.push_back(0x01);
    for (const uint8_t b : {7, 0, 0, 0}) d.push_back(b);
    d.push_back(static_cast<uint8_t>(Host.size()));
    d.insert(d.end(), Host.begin(), Host.end());
    Bytes record = {4, static_cast<uint8_t>(d.size())};
    record.insert(record.end(), d.begin(), d.end());
    return record;
}

Structure HostInterface(uint8_t Interface, const Bytes& Device, const std::vector<Bytes>& Records,
                        int Count = -1) {
    Bytes b = {Interface, static_cast<uint8_t>(Device.size())};
    b.insert(b.end(), Device.begin(), Device.end());
    b.push_back(static_cast<uint8_t>(Count >= 0 ? Count : static_cast<int>(Records.size())));
    for (const Bytes& r : Records) b.insert(b.end(), r.begin(), r.end());
    return {42, 0, b, {"SN0001"}};
}

const Bytes Usb = {2, 0x34, 0x12, 0x78, 0x56};
const Bytes Pci = {3, 0x86, 0x80, 0x3B, 0x15, 0x28, 0x10, 0x01, 0x00};

TEST_F(DescribeSystem, HostInterfaceTypesAndDevices) {
    for (const uint8_t minor : {0, 2}) {
        ExpectCodes("Host Interface Type", AllBytes(), [](uint32_t c) {
            return HostInterface(static_cast<uint8_t>(c), {1, 2, 3, 4}, {{2, 0}});
        }, 3, minor);
    }
    // Device types 04h and 05h (v2 descriptors) are newer than the oracle.
    std::vector<uint32_t> codes;
    for (uint32_t c = 0; c <= 0xFF; ++c)
        if (c != 4 && c != 5) codes.push_back(c);
    ExpectCodes("Device Type", codes, [](uint32_t c) {
        return HostInterface(0x40, {static_cast<uint8_t>(c), 1, 2, 3, 4, 5, 6, 7, 8}, {});
    });
    ExpectSameAsOracle({
        HostInterface(0x40, Usb, {}), HostInterface(0x40, Pci, {}), HostInterface(0x40, {}, {{2, 0}}),
        HostInterface(0x40, {2, 1, 2, 3}, {}), HostInterface(0x40, {3, 1, 2, 3, 4, 5, 6, 7}, {}),
        HostInterface(0xF0, {1, 2, 3, 4}, {}), HostInterface(0x02, {1}, {{4, 0}}),
    });
    // The older layout: an OEM interface's vendor ID.
    ExpectSameAsOracle({HostInterface(0xF0, {1, 2, 3, 4}, {}), HostInterface(0x40, Usb, {})}, 3, 1);
    for (const uint8_t minor : {1, 2}) ExpectSameAsOracle(Truncations(HostInterface(0x40, Pci, {{2, 1, 9}})), 3, minor);
}

TEST_F(DescribeSystem, HostInterfaceProtocolRecords) {
    std::vector<Structure> structures;
    for (uint8_t assignment = 0; assignment <= 5; ++assignment)
        for (uint8_t format = 0; format <= 3; ++format)
            structures.push_back(HostInterface(0x40, Usb, {Redfish(assignment, format, assignment, format)}));
    structures.push_back(HostInterface(0x40, Pci, {Redfish(1, 2, 3, 2, "")}));
    structures.push_back(HostInterface(0x40, Usb, {{2, 1, 9}, {3, 0}, {0xF0, 2, 1, 2}, {0, 0}, {5, 0}, Redfish(3, 1, 1, 1)}));
    Bytes shortRedfish = Redfish(1, 1, 1, 1);
    shortRedfish.resize(2 + 90);
    shortRedfish[1] = 90;
    Bytes longName = Redfish(1, 1, 1, 1, "x");
    longName[1] = 92;
    longName.push_back(0);
    longName[2 + 90] = 40;  // a hostname longer than the record
    structures.push_back(HostInterface(0x40, Usb, {shortRedfish, longName}));
    ExpectSameAsOracle(structures);
}

// The oracle's stderr for records running past the structure, beside its text.
TEST_F(DescribeSystem, HostInterfaceRecordsPastTheEnd) {
    const std::vector<Structure> broken = {
        HostInterface(0x40, Usb, {{2, 1, 9}}, 2), HostInterface(0x40, Usb, {{2, 3, 9}}),
        HostInterface(0x40, Usb, {{2}}),
    };
    Structure noCount{42, 0, {0x40, 5, 2, 0x34, 0x12, 0x78, 0x56}, {}};
    for (Structure s : broken) {
        s.Body.pop_back();  // the last record's missing byte
        if (s.Body.size() > 8) ExpectSameAsOracle({s});
    }
    ExpectSameAsOracle({noCount});
    const Bytes table = Table({noCount, HostInterface(0x40, Usb, {{2, 3}})});
    d::TContext context;
    context.Minor = 8;
    d::TTableWalk walk(table);
    std::vector<std::string> notices;
    while (auto s = walk.Next())
        for (const auto& n : d::Describe(*s, context).Notices) notices.push_back(n.Text);
    EXPECT_EQ(notices, (std::vector<std::string>{"Total read length 12 exceeds total structure length 11 (handle 0x0000)",
                                                  "Total read length 17 exceeds total structure length 14 (handle 0x0000, record 1)"}));
}

// --- 43-46 --------------------------------------------------------------------

Bytes Tpm(const char* Vendor, uint8_t Major, uint64_t Characteristics) {
    Bytes b = Body(0x1F);
    std::copy_n(Vendor, 4, b.begin());
    Put8(b, 0x08, Major);
    Put8(b, 0x09, 2);
    Put32(b, 0x0A, 0x02580012);
    Put32(b, 0x0E, 0x00000001);
    Put8(b, 0x12, 1);
    Put64(b, 0x13, Characteristics);
    Put32(b, 0x1B, 0xCAFE);
    return b;
}

TEST_F(DescribeSystem, TpmDevice) {
    std::vector<uint32_t> codes;
    std::vector<Structure> bits;
    for (int bit = -1; bit < 64; ++bit) {
        codes.push_back(static_cast<uint32_t>(bit + 1));
        bits.push_back({43, 0, Tpm("INTC", 2, bit < 0 ? 0 : uint64_t{1} << bit), Strings});
    }
    bits.push_back({43, 0, Tpm("INTC", 2, ~uint64_t{0}), Strings});
    codes.push_back(65);
    ExpectOnlyListed(SweepStructures(bits, codes, "Characteristics", Listed, 3, 8), "Characteristics");
    ExpectSameAsOracle({
        {43, 0, Tpm("INTC", 1, 0x38), Strings},      {43, 0, Tpm("INTC", 3, 0x10), Strings},
        {43, 0, Tpm("\0NTC", 2, 0x08), Strings},     {43, 0, Tpm("I\1\x7F\x80", 2, 0), Strings},
        {43, 0, Tpm("AB\0D", 0, 0x04), {}},
    });
    ExpectSameAsOracle(Truncations({43, 0, Tpm("NTC\0", 2, 0x10), Strings}));
}

Bytes Firmware(uint64_t Size, uint16_t Characteristics, uint8_t State, std::initializer_list<uint16_t> Components) {
    Bytes b = At(0x18, {{4, 1}, {5, 2}, {6, 1}, {7, 3}, {8, 1}, {9, 4}, {10, 5}, {11, 6}});
    Put64(b, 0x0C, Size);
    Put16(b, 0x14, Characteristics);
    Put8(b, 0x16, State);
    Put8(b, 0x17, static_cast<uint8_t>(Components.size()));
    for (const uint16_t h : Components) {
        b.push_back(static_cast<uint8_t>(h));
        b.push_back(static_cast<uint8_t>(h >> 8));
    }
    return b;
}

// The version and ID formats are newer than the oracle: the listed lines,
// taken from our text before it is compared.
const char* const FirmwareFormatLines[] = {"\tFirmware Version Format: ", "\tFirmware ID Format: "};

std::string WithoutFormatLines(const std::string& Text) {
    std::istringstream in(Text);
    std::string line, out;
    while (std::getline(in, line)) {
        bool listed = false;
        for (const char* prefix : FirmwareFormatLines) listed |= line.rfind(prefix, 0) == 0;
        if (!listed) out += line + "\n";
    }
    return out;
}

void ExpectFirmwareAsOracle(std::vector<Structure> Structures) {
    for (size_t i = 0; i < Structures.size(); ++i) Structures[i].Handle = static_cast<uint16_t>(i);
    const Bytes table = Table(Structures);
    EXPECT_EQ(OracleText(table, 3, 8, {"-t", "45"}), WithoutFormatLines(DescribedText(table, 3, 8, {45})));
}

TEST_F(DescribeSystem, FirmwareInventory) {
    std::vector<Structure> states;
    for (uint32_t c = 0; c <= 0xFF; ++c) states.push_back({45, 0, Firmware(0, 1, static_cast<uint8_t>(c), {}), Strings});
    ExpectFirmwareAsOracle(states);
    std::vector<Structure> formats;
    for (const uint8_t c : {0x00, 0x01, 0x02, 0x03, 0x04, 0x7F, 0x80, 0xFF}) {
        Bytes b = Firmware(0, 1, 4, {});
        Put8(b, 0x06, c);
        Put8(b, 0x08, c);
        formats.push_back({45, 0, b, Strings});
    }
    ExpectFirmwareAsOracle(formats);
    const std::string ours = DescribedText(Table(formats), 3, 8, {45});
    for (const char* line : {"Firmware Version Format: Free-form", "Firmware ID Format: UEFI GUID",
                             "Firmware Version Format: 64-bit hexadecimal", "Firmware ID Format: Reserved",
                             "Firmware Version Format: Reserved", "Firmware ID Format: OEM-specific"})
        EXPECT_NE(ours.find(std::string("\t") + line + "\n"), std::string::npos) << line;
    std::vector<Structure> sizes;
    for (const uint64_t size : {0ull, 1ull, 1023ull, 1024ull, 1536ull << 10, 16ull << 20, 3ull << 40, 1ull << 63,
                                ~0ull, ~0ull - 1})
        sizes.push_back({45, 0, Firmware(size, 2, 4, {0x10, 0x11}), Strings});
    Structure cut{45, 0, Firmware(0, 3, 4, {0x10, 0x11}), Strings};
    cut.Body.pop_back();  // the second handle does not fit
    sizes.push_back(cut);
    ExpectFirmwareAsOracle(sizes);
    ExpectFirmwareAsOracle(Truncations({45, 0, Firmware(0x100000, 3, 4, {7}), Strings}));
}

// Types the oracle does not describe: their text as we give it.
TEST(DescribeSystemNewer, ProcessorAdditionalInformationAndStringProperty) {
    const Bytes table = Table({
        {44, 1, {0x04, 0x00, 3, 0x07, 0xAA, 0xBB, 0xCC}},
        {44, 2, {0x04, 0x00, 0, 0x0B}},
        {46, 3, {0x01, 0x00, 1, 0x04, 0x00}, {"PciRoot(0x0)/Pci(0x1F,0x3)"}},
        {46, 4, {0x00, 0x80, 0, 0x04, 0x00}},
        {46, 5, {0x01, 0x00, 1}},
    });
    EXPECT_EQ(DescribedText(table, 3, 8, {44, 46}),
              "Handle 0x0001, DMI type 44, 11 bytes\nProcessor Additional Information\n"
              "\tReferenced Handle: 0x0004\n\tBlock Length: 3\n\tProcessor Type: 64-bit RISC-V (RV64)\n"
              "\tProcessor-specific Data:\n\t\tAA BB CC\n\n"
              "Handle 0x0002, DMI type 44, 8 bytes\nProcessor Additional Information\n"
              "\tReferenced Handle: 0x0004\n\tBlock Length: 0\n\tProcessor Type: " + std::string(usmbios::kUndefinedText) + "\n\n"
              "Handle 0x0003, DMI type 46, 9 bytes\nString Property\n\tString Property ID: UEFI device path\n"
              "\tString Property Value: PciRoot(0x0)/Pci(0x1F,0x3)\n\tParent Handle: 0x0004\n\n"
              "Handle 0x0004, DMI type 46, 9 bytes\nString Property\n"
              "\tString Property ID: Vendor-specific (0x8000)\n\tString Property Value: Not Specified\n"
              "\tParent Handle: 0x0004\n\n"
              "Handle 0x0005, DMI type 46, 7 bytes\nString Property\n\n");
}

TEST(DescribeSystemNewer, HostInterfaceVersion2Devices) {
    const Bytes usb2 = {4, 0x0F, 0x34, 0x12, 0x78, 0x56, 1, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x01, 0x00, 0x2A, 0x00};
    const Bytes pci2 = {5, 0x16, 0x86, 0x80, 0x3B, 0x15, 0x28, 0x10, 0x01, 0x00, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4,
                        0xF5, 0x00, 0x00, 0x3A, 0x19, 0x00, 0x00, 0xFF, 0xFF};
    const Bytes table = Table({HostInterface(0x40, usb2, {}), HostInterface(0x40, pci2, {})});
    EXPECT_EQ(DescribedText(table, 3, 8, {42}),
              "Handle 0x0000, DMI type 42, 24 bytes\nManagement Controller Host Interface\n"
              "\tHost Interface Type: Network\n\tDevice Type: USB v2\n\tidVendor: 0x1234\n\tidProduct: 0x5678\n"
              "\tSerial Number: SN0001\n\tMAC Address: 00:11:22:33:44:55\n\tDevice Characteristics:\n"
              "\t\tCredential bootstrapping via IPMI is supported\n\tCredential Bootstrapping Handle: 0x002a\n\n"
              "Handle 0x0000, DMI type 42, 31 bytes\nManagement Controller Host Interface\n"
              "\tHost Interface Type: Network\n\tDevice Type: PCI/PCIe v2\n\tVendorID: 0x8086\n\tDeviceID: 0x153b\n"
              "\tSubVendorID: 0x1028\n\tSubDeviceID: 0x0001\n\tMAC Address: a0:b1:c2:d3:e4:f5\n"
              "\tBus Address: 0000:3a:03.1\n\tDevice Characteristics:\n\tCredential Bootstrapping Handle: 0xffff\n\n");
}

// The structured result carries readings as signed numbers in their unit, and
// sentinels as text with the stored value but no quantity.
TEST(DescribeSystemValues, ProbeAndBatteryQuantities) {
    Bytes probe = Probe(0xFF81);
    Put16(probe, 0x08, 0x8000);
    d::TContext context;
    context.Minor = 8;
    const Bytes table = Table({{26, 1, probe, Strings}, {22, 2, Battery(true), Strings}});
    d::TTableWalk walk(table);
    const d::TStructure voltage = d::Describe(*walk.Next(), context);
    const d::TField* max = voltage.Find("Maximum Value");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->Text, "-0.127 V");
    EXPECT_EQ(max->Value, -127);
    EXPECT_EQ(max->Unit, "mV");
    const d::TField* min = voltage.Find("Minimum Value");
    ASSERT_TRUE(min);
    EXPECT_EQ(min->Text, "Unknown");
    EXPECT_EQ(min->Raw, 0x8000u);
    EXPECT_FALSE(min->Value);
    const d::TField* resolution = voltage.Find("Resolution");
    ASSERT_TRUE(resolution);
    EXPECT_EQ(resolution->Value, 0xFF81);  // resolutions are unsigned
    const d::TStructure battery = d::Describe(*walk.Next(), context);
    const d::TField* capacity = battery.Find("Design Capacity");
    ASSERT_TRUE(capacity);
    EXPECT_EQ(capacity->Value, 47000);
    EXPECT_EQ(capacity->Unit, "mWh");
    EXPECT_EQ(battery.Find("SBDS Manufacture Date")->Text, "2005-07-19");
}

// --- Real tables ----------------------------------------------------------------

// Every fixture's system structures equal the oracle's, line for line. Types 44
// and 46 are newer than the oracle, which shows them raw as "Unknown Type":
// the one listed difference of whole structures (beelink-eq12's type 44).
TEST_F(DescribeSystem, EveryFixture) {
    std::vector<std::string> args;
    std::set<int> types;
    for (int t = 21; t <= 127; ++t) {
        if ((t > 46 && t < 126) || t == 44 || t == 46) continue;
        args.insert(args.end(), {"-t", std::to_string(t)});
        types.insert(t);
    }
    int newer = 0;
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        const uint8_t major = f.Header.SMBIOSMajorVersion, minor = f.Header.SMBIOSMinorVersion;
        const TOracleOutput expected = OracleBody(DumpBinImage(f.Table, major, minor), args);
        const TOracleOutput got = DescribedRun(f.Table, major, AnnouncedCount(f.Table, major), types, minor);
        EXPECT_EQ(expected.Out, got.Out);
        EXPECT_EQ(expected.Err, got.Err);
        const std::string oracle = OracleText(f.Table, major, minor, {"-t", "44", "-t", "46"});
        const std::string ours = DescribedText(f.Table, major, minor, {44, 46});
        if (oracle.empty()) continue;
        EXPECT_NE(oracle.find("\nUnknown Type\n"), std::string::npos);
        EXPECT_EQ(ours.find("Unknown Type"), std::string::npos);
        ++newer;
    }
    EXPECT_EQ(newer, 1);
}

// --- Random bodies ------------------------------------------------------------

// Oracle and our text equal line by line, except where a listed entry of the
// type explains the pair of lines.
void ExpectSameLinesOrListed(const std::string& Oracle, const std::string& Ours, int Type) {
    std::istringstream a(Oracle), b(Ours);
    std::string x, y;
    int line = 0;
    while (true) {
        const bool more = static_cast<bool>(std::getline(a, x));
        if (more != static_cast<bool>(std::getline(b, y))) {
            ADD_FAILURE() << "type " << Type << ": line counts differ at line " << line;
            return;
        }
        if (!more) return;
        ++line;
        if (x == y) continue;
        bool listed = false;
        for (const TListedDifference& d : Listed)
            listed |= d.Type == Type && x == "\t" + d.Field + ": " + d.Oracle && y == "\t" + d.Field + ": " + d.Ours;
        if (!listed) ADD_FAILURE() << "type " << Type << " line " << line << ":\n  oracle: " << x << "\n  ours:   " << y;
    }
}

// Bodies of random bytes leaning to 0, FFh, 80h and small codes, at every
// Length up to beyond the longest defined, with up to three strings.
TEST_F(DescribeSystem, RandomBodiesMatchOracle) {
    std::mt19937 random(20261224);
    for (const uint8_t type : {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42,
                               43, 45}) {
        std::vector<Structure> structures;
        for (size_t length = 4; length <= 0x30; ++length) {
            for (int n = 0; n < 4; ++n) {
                Bytes body(length - 4);
                for (uint8_t& v : body) {
                    const unsigned r = random() % 100;
                    v = r < 15 ? 0 : r < 25 ? 0xFF : r < 30 ? 0x80 : r < 50 ? random() % 12 : random() % 256;
                }
                std::vector<std::string> strings(random() % 4);
                for (size_t i = 0; i < strings.size(); ++i) strings[i] = "S" + std::to_string(i + 1);
                structures.push_back({type, static_cast<uint16_t>(structures.size()), body, strings});
            }
        }
        const Bytes table = Table(structures);
        const TOracleOutput oracle = OracleBody(DumpBinImage(table, 3, 4), {"-t", std::to_string(type)});
        const TOracleOutput ours = DescribedRun(table, 3, std::nullopt, {type}, 4);
        ExpectSameLinesOrListed(oracle.Out, type == 45 ? WithoutFormatLines(ours.Out) : ours.Out, type);
        EXPECT_EQ(oracle.Err, ours.Err) << "type " << +type;
    }
}

}  // namespace
}  // namespace nimra_test
