// Connector and device structures (types 8-15) against the oracle: every code
// of every code table, every capability bit, every Length the structures are
// defined at, and the multi-item forms (devices, group items, log descriptors).

#include <gtest/gtest.h>

#include <functional>

#include "listed.h"
#include "oracle.h"
#include "support/builder.h"

namespace nimra_test {
namespace {

// Codes and bits the current SMBIOS standard defines that the oracle does not know.
const std::vector<TListedDifference> Listed = {
    {8, "Port Type", 0x22, std::string(usmbios::kUndefinedText), "MFDP (Multi-Function Display Port)"},
    {8, "Port Type", 0x23, std::string(usmbios::kUndefinedText), "Thunderbolt"},
    // Slot characteristics 2, bits 3-7 alone: the oracle reads them as "None".
    {9, "Characteristics", 0x0800, "None", "PCIe slot bifurcation is supported"},
    {9, "Characteristics", 0x0800, "", "Characteristics:"},
    {9, "Characteristics", 0x1000, "None", "Async/surprise removal is supported"},
    {9, "Characteristics", 0x1000, "", "Characteristics:"},
    {9, "Characteristics", 0x2000, "None", "Flexbus slot, CXL 1.0 capable"},
    {9, "Characteristics", 0x2000, "", "Characteristics:"},
    {9, "Characteristics", 0x4000, "None", "Flexbus slot, CXL 2.0 capable"},
    {9, "Characteristics", 0x4000, "", "Characteristics:"},
    {9, "Characteristics", 0x8000, "None", "Flexbus slot, CXL 3.0 capable"},
    {9, "Characteristics", 0x8000, "", "Characteristics:"},
    {9, "Characteristics", 0x8004, "", "Flexbus slot, CXL 3.0 capable"},
    {9, "Characteristics", 0xFFFE, "", "Flexbus slot, CXL 3.0 capable"},
    {14, "Items", 126, "0x0001 (" + std::string(usmbios::kUndefinedText) + ")", "0x0001 (Inactive)"},
    {14, "Items", 127, "0x0001 (" + std::string(usmbios::kUndefinedText) + ")", "0x0001 (End Of Table)"},
};

void ExpectCodes(const std::string& Field, const std::vector<uint32_t>& Codes,
                 const std::function<Structure(uint32_t)>& Make) {
    ExpectCodesMatch(Listed, Field, Codes, Make);
}

// Full cut at every Length from 4 up to its own (no Length shows a listed difference).
void ExpectEveryLength(const Structure& Full, uint8_t Major = 3, uint8_t Minor = 8) {
    ExpectOnlyListed(SweepLengths(Full.Type, Full.Body, Full.Strings, Major, Minor, {}), "Length");
}

std::vector<uint32_t> AllBytes() { return CodesUpTo(0xFF); }

// Sets the byte at structure offset Offset (header included).
void Put(Bytes& b, size_t Offset, uint8_t v) { b.at(Offset - 4) = v; }

class DescribeDevices : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    }
};

// --- 8 ------------------------------------------------------------------------

Structure Port(uint8_t Internal, uint8_t External, uint8_t PortType) {
    return {8, 0, {1, Internal, 2, External, PortType}, {"J1", "Rear USB"}};
}

TEST_F(DescribeDevices, PortConnectorCodes) {
    ExpectCodes("Internal Connector Type", AllBytes(),
                [](uint32_t c) { return Port(static_cast<uint8_t>(c), static_cast<uint8_t>(c), 0x10); });
    ExpectCodes("Port Type", AllBytes(), [](uint32_t c) { return Port(0x12, 0, static_cast<uint8_t>(c)); });
}

TEST_F(DescribeDevices, PortConnectorAtEveryLength) {
    Structure full = Port(0x0B, 0x0B, 0x1F);
    full.Body.push_back(0xEE);
    ExpectEveryLength(full);
}

// --- 9 ------------------------------------------------------------------------

struct TSlot {
    uint8_t Type = 0xA6, Width = 0x0A, Usage = 3, Length = 4;
    uint16_t Characteristics = 0x0104;
    uint8_t Segment[4] = {1, 0, 2, 0x1A};
    uint8_t Peers = 0;
    uint8_t Tail[5] = {4, 0x0D, 0x2C, 0x01, 4};  // generation, physical width, pitch, height
};

Structure Slot(const TSlot& s) {
    Bytes b = Body(0x18 + 5u * s.Peers);
    const uint8_t head[] = {1, s.Type, s.Width, s.Usage, s.Length, 7, 9, static_cast<uint8_t>(s.Characteristics),
                            static_cast<uint8_t>(s.Characteristics >> 8), s.Segment[0], s.Segment[1], s.Segment[2],
                            s.Segment[3], 8, s.Peers};
    std::copy(std::begin(head), std::end(head), b.begin());
    for (unsigned i = 0; i < s.Peers; ++i) {
        const size_t at = 0x13 + 5 * i;
        Put(b, at, static_cast<uint8_t>(i));
        Put(b, at + 2, static_cast<uint8_t>(0x10 + i));
        Put(b, at + 3, static_cast<uint8_t>(0x08 * i + 1));
        Put(b, at + 4, 8);
    }
    for (size_t i = 0; i < 5; ++i) Put(b, 0x13 + 5u * s.Peers + i, s.Tail[i]);
    return {9, 0, b, {"PCIE1"}};
}

TEST_F(DescribeDevices, SlotCodes) {
    // Each slot type with its slot number and generation, where the type has them.
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return Slot({.Type = static_cast<uint8_t>(c)}); });
    ExpectCodes("Type", AllBytes(), [](uint32_t c) { return Slot({.Width = static_cast<uint8_t>(c)}); });
    ExpectCodes("Slot Physical Width", AllBytes(), [](uint32_t c) {
        TSlot s;
        s.Tail[1] = static_cast<uint8_t>(c);
        return Slot(s);
    });
    ExpectCodes("Current Usage", AllBytes(), [](uint32_t c) { return Slot({.Usage = static_cast<uint8_t>(c)}); });
    ExpectCodes("Length", AllBytes(), [](uint32_t c) { return Slot({.Length = static_cast<uint8_t>(c)}); });
    ExpectCodes("Height", AllBytes(), [](uint32_t c) {
        TSlot s;
        s.Tail[4] = static_cast<uint8_t>(c);
        return Slot(s);
    });
    ExpectCodes("PCI Express Generation", AllBytes(), [](uint32_t c) {
        TSlot s;
        s.Tail[0] = static_cast<uint8_t>(c);
        return Slot(s);
    });
}

TEST_F(DescribeDevices, SlotCharacteristicBits) {
    // Each bit alone and beside 3.3 V, then none, all, all but "Unknown".
    std::vector<uint32_t> codes;
    for (uint32_t bit = 0; bit < 16; ++bit) codes.push_back(1u << bit);
    for (uint32_t bit = 0; bit < 16; ++bit) codes.push_back(0x0004 | 1u << bit);
    for (const uint32_t word : {0x0000u, 0xFFFFu, 0xFFFEu, 0x0700u}) codes.push_back(word);
    ExpectCodes("Characteristics", codes,
                [](uint32_t c) { return Slot({.Characteristics = static_cast<uint16_t>(c)}); });
}

TEST_F(DescribeDevices, SlotAddressesPeersAndPhysicalDetails) {
    ExpectEqualToOracle({
        Slot({.Segment = {0xFF, 0xFF, 0xFF, 0xFF}}),  // no bus address
        Slot({.Segment = {0xFF, 0xFF, 0xFF, 0xFE}}),
        Slot({.Segment = {0x00, 0x00, 0xFF, 0xFF}}),
        Slot({.Segment = {0x34, 0x12, 0x00, 0x00}}),
        Slot({.Tail = {0, 0, 0, 0, 0}}),  // no generation, width or pitch
        Slot({.Tail = {1, 0x08, 0xFF, 0xFF, 2}}),
        Slot({.Type = 0x06, .Tail = {3, 0x08, 0x01, 0x00, 3}}),
        Slot({.Peers = 1}),
        Slot({.Peers = 3}),
        Slot({.Type = 0x07}),  // adapter and socket
    });
}

TEST_F(DescribeDevices, SlotAtEveryLength) {
    for (const uint8_t peers : {0, 2}) {
        SCOPED_TRACE(peers);
        ExpectEveryLength(Slot({.Peers = peers}));
    }
    // A peer count the structure cannot hold.
    Structure s = Slot({.Peers = 2});
    s.Body.resize(0x1A - 4);
    ExpectEqualToOracle({s});
}

// --- 10 -----------------------------------------------------------------------

TEST_F(DescribeDevices, OnBoardDeviceCodes) {
    // Bit 7 is the status, so every byte covers both states of every type.
    ExpectCodes("Type", AllBytes(),
                [](uint32_t c) { return Structure{10, 0, {static_cast<uint8_t>(c), 1}, {"Onboard LAN"}}; });
}

TEST_F(DescribeDevices, OnBoardDevicesEachInItsSection) {
    const Structure three{10, 0, {0x83, 1, 0x05, 2, 0x8A, 3}, {"Video", "LAN", "SAS"}};
    ExpectEveryLength(three);
    ExpectEqualToOracle({
        {10, 0, {0x83, 1, 0x05, 2, 0x8A, 3}, {"Video"}},  // descriptions beyond the set
        {10, 0, {0x83, 1, 0x85, 0}, {"Video"}},
    });
}

// --- 11, 12 -------------------------------------------------------------------

TEST_F(DescribeDevices, StringLists) {
    for (const uint8_t type : {11, 12}) {
        SCOPED_TRACE(type);
        ExpectEqualToOracle({
            {type, 0, {}, {"A"}},
            {type, 0, {2}, {"First", "Second"}},
            {type, 0, {3}, {"Only", "Two"}},  // counted string beyond the set
            {type, 0, {0}, {"Unused"}},
            {type, 0, {1, 0}, {"Tab\there"}},
        });
    }
}

// --- 13 -----------------------------------------------------------------------

Structure Languages(uint8_t Count, uint8_t Flags, uint8_t Current, std::vector<std::string> Strings) {
    Bytes b = Body(0x16);
    b[0] = Count;
    b[1] = Flags;
    Put(b, 0x15, Current);
    return {13, 0, b, std::move(Strings)};
}

TEST_F(DescribeDevices, BiosLanguageFormatsVersionsAndLengths) {
    for (const auto& [major, minor] : {std::pair{2, 0}, std::pair{2, 1}, std::pair{3, 8}}) {
        SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
        const auto v = [](int n) { return static_cast<uint8_t>(n); };
        ExpectEveryLength(Languages(2, 1, 2, {"enUS", "frFR"}), v(major), v(minor));
        ExpectEqualToOracle({Languages(2, 0, 2, {"en|US|iso8859-1", "fr|FR|iso8859-1"}),
                             Languages(3, 0xFE, 4, {"a", "b"}), Languages(0, 0, 0, {})},
                            v(major), v(minor));
    }
}

// --- 14 -----------------------------------------------------------------------

TEST_F(DescribeDevices, GroupItemTypes) {
    ExpectCodes("Items", AllBytes(),
                [](uint32_t c) { return Structure{14, 0, {1, static_cast<uint8_t>(c), 0x01, 0x00}, {"Group"}}; });
}

TEST_F(DescribeDevices, GroupItemsAndLengths) {
    Bytes many = {1};
    for (uint8_t t = 0; t < 40; ++t) many.insert(many.end(), {t, static_cast<uint8_t>(0x10 + t), 0x01});
    ExpectEqualToOracle({{14, 0, many, {"Cpu group"}}, {14, 0, {2, 17, 0x34, 0x12}, {"x"}}});
    ExpectEveryLength(Structure{14, 0, {1, 4, 0x00, 0x04, 7, 0x01, 0x00}, {"Two items"}});
}

// --- 15 -----------------------------------------------------------------------

struct TEventLog {
    uint8_t Method = 3, Status = 1, Format = 1, Count = 2, Size = 2;
    uint16_t HeaderStart = 0, DataStart = 0x10;
    std::vector<uint8_t> Descriptors = {0x01, 0x01, 0x08, 0x04};
};

Structure EventLog(const TEventLog& e) {
    Bytes b = Body(0x17);
    PutU16(b, 0x04 - 4, 0x400);
    PutU16(b, 0x06 - 4, e.HeaderStart);
    PutU16(b, 0x08 - 4, e.DataStart);
    Put(b, 0x0A, e.Method);
    Put(b, 0x0B, e.Status);
    PutU32(b, 0x0C - 4, 0x0000ABCD);
    PutU32(b, 0x10 - 4, 0x12345678);
    Put(b, 0x14, e.Format);
    Put(b, 0x15, e.Count);
    Put(b, 0x16, e.Size);
    b.insert(b.end(), e.Descriptors.begin(), e.Descriptors.end());
    return {15, 0, b, {}};
}

TEST_F(DescribeDevices, EventLogCodes) {
    ExpectCodes("Access Method", AllBytes(), [](uint32_t c) { return EventLog({.Method = static_cast<uint8_t>(c)}); });
    ExpectCodes("Header Format", AllBytes(), [](uint32_t c) { return EventLog({.Format = static_cast<uint8_t>(c)}); });
    ExpectCodes("Status", AllBytes(), [](uint32_t c) { return EventLog({.Status = static_cast<uint8_t>(c)}); });
    ExpectCodes("Descriptor 1", AllBytes(),
                [](uint32_t c) { return EventLog({.Count = 1, .Descriptors = {static_cast<uint8_t>(c), 0}}); });
    ExpectCodes("Data Format 1", AllBytes(),
                [](uint32_t c) { return EventLog({.Count = 1, .Descriptors = {1, static_cast<uint8_t>(c)}}); });
}

TEST_F(DescribeDevices, EventLogDescriptorsAndLengths) {
    ExpectEveryLength(EventLog({}));
    ExpectEqualToOracle({
        EventLog({.Count = 4, .Descriptors = {0x08, 0x04, 0x0A, 0x00, 0x14, 0x00, 0x16, 0x00}}),
        EventLog({.Count = 2, .Size = 3, .Descriptors = {1, 2, 3, 4, 5, 6}}),  // wider descriptors
        EventLog({.Count = 1, .Size = 1, .Descriptors = {1, 1}}),
        EventLog({.Count = 1, .Size = 0, .Descriptors = {1, 1}}),
        EventLog({.Count = 0, .Descriptors = {}}),
        EventLog({.Count = 3, .Descriptors = {1, 1, 2, 2}}),  // more than the structure holds
        EventLog({.HeaderStart = 0x10, .DataStart = 0x10}),   // no header
        EventLog({.HeaderStart = 0x10, .DataStart = 0x11}),
        EventLog({.HeaderStart = 0x20, .DataStart = 0x10}),   // data before the header
    });
}

// --- Random bodies ------------------------------------------------------------

// Random structures of every type, at every Length up to beyond the longest
// defined, decoded alike; the bytes that would show a listed difference are
// changed first (those are swept above).
TEST_F(DescribeDevices, RandomBodiesMatchOracle) {
    for (const uint8_t type : {8, 9, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(+type);
        std::vector<Structure> all = RandomStructures(type, 0x30, 4, 20261224u + type);
        for (Structure& s : all) {
            Bytes& b = s.Body;
            if (type == 8 && b.size() > 4 && (b[4] == 0x22 || b[4] == 0x23)) b[4] = 0x10;
            if (type == 9 && b.size() > 8) b[8] &= 0x07;
            if (type == 14)
                for (size_t at = 1; at + 2 < b.size(); at += 3)
                    if (b[at] == 126 || b[at] == 127) b[at] = 1;
        }
        ExpectEqualToOracle(all, 3, 8);
    }
}

}  // namespace
}  // namespace nimra_test
