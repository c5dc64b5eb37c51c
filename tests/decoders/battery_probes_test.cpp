// Battery, pointing device, probe and cooling decoders: strings, the packed
// manufacture date, and the location, device type and status keys.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

// 16-bit packed date: bits 15-9 year - 1980, bits 8-5 month, bits 4-0 day.
constexpr uint16_t Packed(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

double DateOf(uint16_t packed) {
    TBatteryInfo record{};
    record.SBDSManufacturerDate = packed;
    TBatteryInformation battery;
    battery.RAWBatteryInfo = &record;
    return battery.GetSBDSManufacturerDate();
}

void ExpectInvalid(uint16_t packed) {
    try {
        DateOf(packed);
        ADD_FAILURE() << "no error for " << std::hex << packed;
    } catch (const EConversionError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode") << std::hex << packed;
    }
}

}  // namespace

TEST(BatteryDate, KnownDates) {
    struct Case {
        uint16_t Packed;
        double Date;  // days since 30 December 1899
    };
    const Case cases[] = {
        {0x4671, 42080},  // 17 March 2015
        {0x0021, 29221},  // 1 January 1980, the first encodable day
        {0xFF9F, 75971},  // 31 December 2107, the last
        {0x285D, 36585},  // 29 February 2000: divisible by 400, a leap year
        {Packed(2100, 2, 28), 73109},
        {Packed(2100, 3, 1), 73110},  // 2100 is not a leap year: no day between
        {Packed(2005, 7, 19), 38552},
    };
    for (const Case& c : cases) EXPECT_EQ(DateOf(c.Packed), c.Date) << std::hex << c.Packed;
}

TEST(BatteryDate, InvalidDatesRaise) {
    ExpectInvalid(0x2A5D);              // 29 February 2001
    ExpectInvalid(0x0000);              // month 0, day 0
    ExpectInvalid(Packed(2100, 2, 29));  // 2100 is not a leap year
    ExpectInvalid(Packed(2104, 2, 30));
    for (int month = 13; month <= 15; ++month) ExpectInvalid(Packed(2015, month, 1));
    ExpectInvalid(Packed(2015, 0, 1));
    // Day 0, and the first day past the end, of every month of a common and a leap year.
    const int common[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        ExpectInvalid(Packed(2015, month, 0));
        ExpectInvalid(Packed(2016, month, 0));
        if (common[month - 1] < 31) ExpectInvalid(Packed(2015, month, common[month - 1] + 1));
        if (month != 2 && common[month - 1] < 31) ExpectInvalid(Packed(2016, month, common[month - 1] + 1));
        EXPECT_NO_THROW(DateOf(Packed(2015, month, common[month - 1])));
    }
    ExpectInvalid(Packed(2016, 2, 30));
    EXPECT_NO_THROW(DateOf(Packed(2016, 2, 29)));
}

// Every packed value against the standard library's calendar.
TEST(BatteryDate, EveryPackedValueAgreesWithTheCalendar) {
    using namespace std::chrono;
    const sys_days epoch = year{1899} / December / 30;
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
        const auto packed = static_cast<uint16_t>(v);
        const year_month_day ymd{year{1980 + (packed >> 9)}, month{unsigned((packed >> 5) & 0x0F)},
                                 day{unsigned(packed & 0x1F)}};
        if (ymd.ok()) {
            const double expected = static_cast<double>((sys_days{ymd} - epoch).count());
            ASSERT_EQ(DateOf(packed), expected) << std::hex << v;
        } else {
            ASSERT_THROW(DateOf(packed), EConversionError) << std::hex << v;
        }
    }
}

// The date comes from the packed field, whatever the date string holds.
TEST(Battery, StringsAndDate) {
    Bytes b = Body(26);
    b[0x04 - 4] = 1;
    b[0x05 - 4] = 2;
    b[0x06 - 4] = 3;
    b[0x07 - 4] = 4;
    b[0x08 - 4] = 5;
    b[0x09 - 4] = 0x06;
    b[0x0E - 4] = 6;
    PutU16(b, 0x12 - 4, 0x4671);
    b[0x14 - 4] = 7;
    const auto r = Reader(Table({Structure{22, 0x1600, b,
                                           {"Sys. Battery Bay", "Panasonic       ", "01/01/1999", "0694",
                                            "DELL 4M01057    ", "1.0", "LION"}}}));
    const auto* bat = r->BatteryInformation()[0];
    EXPECT_EQ(bat->GetLocationStr(), "Sys. Battery Bay");
    EXPECT_EQ(bat->GetManufacturerStr(), "Panasonic       ");
    EXPECT_EQ(bat->GetManufacturerDateStr(), "01/01/1999");
    EXPECT_EQ(bat->GetSerialNumberStr(), "0694");
    EXPECT_EQ(bat->GetDeviceNameStr(), "DELL 4M01057    ");
    EXPECT_EQ(bat->GetDeviceChemistry(), "Lithium-ion");
    EXPECT_EQ(bat->GetSBDSVersionNumberStr(), "1.0");
    EXPECT_EQ(bat->GetSBDSManufacturerDate(), 42080.0);
    EXPECT_EQ(bat->GetSBDSDeviceChemistryStr(), "LION");
}

TEST(Battery, StringNumberZeroIsEmpty) {
    const auto r = Reader(Table({Structure{22, 0x1600, Body(26), {"unused"}}}));
    const auto* bat = r->BatteryInformation()[0];
    for (const std::string& s : {bat->GetLocationStr(), bat->GetManufacturerStr(), bat->GetManufacturerDateStr(),
                                 bat->GetSerialNumberStr(), bat->GetDeviceNameStr(),
                                 bat->GetSBDSVersionNumberStr(), bat->GetSBDSDeviceChemistryStr()})
        EXPECT_EQ(s, "");
    EXPECT_EQ(bat->GetDeviceChemistry(), "Unknown");
    EXPECT_THROW(bat->GetSBDSManufacturerDate(), EConversionError);  // packed date 0
}

TEST(PointingDevice, TextsAreUtf16) {
    Bytes b = Body(7);
    b[0] = 0x07;
    b[1] = 0xA2;
    const auto r = Reader(Table({Structure{21, 0x0033, b, {}}}));
    const std::u16string type = r->BuiltInPointingDeviceInformation()[0]->GetType();
    const std::u16string interface = r->BuiltInPointingDeviceInformation()[0]->GetInterface();
    EXPECT_EQ(type, u"Touch Pad");
    EXPECT_EQ(interface, u"USB");
}

namespace {

const std::map<int, std::string> kLocation = {
    {0x01, "Other"},         {0x02, "Unknown"},        {0x03, "Processor"},
    {0x04, "Disk"},          {0x05, "Peripheral Bay"}, {0x06, "System Management Module"},
    {0x07, "Motherboard"},   {0x08, "Memory Module"},  {0x09, "Processor Module"},
    {0x0A, "Power Unit"},    {0x0B, "Add-in Card"},
};
const std::map<int, std::string> kTemperatureLocation = [] {
    auto rows = kLocation;
    rows[0x0C] = "Front Panel Board";
    rows[0x0D] = "Back Panel Board";
    rows[0x0F] = "Drive Back Plane";
    return rows;
}();
const std::map<int, std::string> kCoolingType = {
    {0x01, "Other"},       {0x02, "Unknown"},          {0x03, "Fan"},
    {0x04, "Centrifugal Blower"}, {0x05, "Chip Fan"},  {0x06, "Cabinet Fan"},
    {0x07, "Power Supply Fan"},   {0x08, "Heat Pipe"}, {0x09, "Integrated Refrigeration"},
    {0x10, "Active Cooling"},     {0x11, "Passive Cooling"},
};
const std::map<int, std::string> kStatus = {
    {1, "Other"}, {2, "Unknown"}, {3, "OK"}, {4, "Non-critical"}, {5, "Critical"}, {6, "Non-recoverable"},
};

std::string Row(const std::map<int, std::string>& rows, int key) {
    const auto it = rows.find(key);
    return it != rows.end() ? it->second : "Unknown";
}

struct KeyedDecoder {
    const char* Name;
    uint8_t Type;
    size_t Length;
    size_t Offset;  // of the combined byte
    const std::map<int, std::string>* Low;  // rows by bits 4 to 0
    // Location or device type, and status, of the single object.
    std::function<std::pair<std::string, std::string>(const TSMBios&)> Decode;
};

}  // namespace

// Every value of the combined byte: bits 4-0 choose the location or device
// type, bits 7-5 the status, neither affecting the other.
TEST(ProbesAndCooling, EveryCombinedByte) {
    const KeyedDecoder decoders[] = {
        {"VoltageProbe", 26, 22, 0x05, &kLocation,
         [](const TSMBios& r) {
             const auto* o = r.VoltageProbeInformation()[0];
             return std::pair{o->GetLocation(), o->GetStatus()};
         }},
        {"TemperatureProbe", 28, 22, 0x05, &kTemperatureLocation,
         [](const TSMBios& r) {
             const auto* o = r.TemperatureProbeInformation()[0];
             return std::pair{o->GetLocation(), o->GetStatus()};
         }},
        {"ElectricalCurrentProbe", 29, 22, 0x05, &kLocation,
         [](const TSMBios& r) {
             const auto* o = r.ElectricalCurrentProbeInformation()[0];
             return std::pair{o->GetLocation(), o->GetStatus()};
         }},
        {"CoolingDevice", 27, 15, 0x06, &kCoolingType,
         [](const TSMBios& r) {
             const auto* o = r.CoolingDeviceInformation()[0];
             return std::pair{o->GetDeviceType(), o->GetStatus()};
         }},
    };
    for (const KeyedDecoder& d : decoders) {
        SCOPED_TRACE(d.Name);
        for (int v = 0; v <= 0xFF; ++v) {
            Bytes b = Body(d.Length);
            b[d.Offset - 4] = static_cast<uint8_t>(v);
            const auto r = Reader(Table({Structure{d.Type, 0x0012, b, {}}}));
            const auto [low, status] = d.Decode(*r);
            EXPECT_EQ(low, Row(*d.Low, v & 0x1F)) << "byte " << v;
            EXPECT_EQ(status, Row(kStatus, v >> 5)) << "byte " << v;
        }
    }
}

TEST(ProbesAndCooling, NamedCases) {
    auto probe = [](uint8_t type, uint8_t value) {
        Bytes b = Body(22);
        b[0x05 - 4] = value;
        b[0x04 - 4] = 1;
        return Reader(Table({Structure{type, 0x0012, b, {"Voltage Probe #1"}}}));
    };
    for (uint8_t type : {26, 28, 29}) {
        const auto r = probe(type, 0x6B);
        std::string location, status, description;
        if (type == 26) {
            const auto* o = r->VoltageProbeInformation()[0];
            location = o->GetLocation(), status = o->GetStatus(), description = o->GetDescriptionStr();
        } else if (type == 28) {
            const auto* o = r->TemperatureProbeInformation()[0];
            location = o->GetLocation(), status = o->GetStatus(), description = o->GetDescriptionStr();
        } else {
            const auto* o = r->ElectricalCurrentProbeInformation()[0];
            location = o->GetLocation(), status = o->GetStatus(), description = o->GetDescriptionStr();
        }
        EXPECT_EQ(location, "Add-in Card") << int(type);
        EXPECT_EQ(status, "OK") << int(type);
        EXPECT_EQ(description, "Voltage Probe #1") << int(type);
    }
    EXPECT_EQ(probe(26, 0xE1)->VoltageProbeInformation()[0]->GetLocation(), "Other");
    EXPECT_EQ(probe(26, 0xE1)->VoltageProbeInformation()[0]->GetStatus(), "Unknown");
    EXPECT_EQ(probe(26, 0x0C)->VoltageProbeInformation()[0]->GetLocation(), "Unknown");
    EXPECT_EQ(probe(28, 0x0E)->TemperatureProbeInformation()[0]->GetLocation(), "Unknown");

    Bytes b = Body(15);
    b[0x06 - 4] = 0x70;
    b[0x0E - 4] = 1;
    const auto r = Reader(Table({Structure{27, 0x0014, b, {"Cooling device #1"}}}));
    const auto* fan = r->CoolingDeviceInformation()[0];
    EXPECT_EQ(fan->GetDeviceType(), "Active Cooling");
    EXPECT_EQ(fan->GetStatus(), "OK");
    EXPECT_EQ(fan->GetDescriptionStr(), "Cooling device #1");
}

TEST(ProbesAndCooling, DescriptionNumberZeroIsEmpty) {
    const auto r = Reader(Table({Structure{26, 1, Body(22), {"x"}}, Structure{27, 2, Body(15), {"x"}},
                                 Structure{28, 3, Body(22), {"x"}}, Structure{29, 4, Body(22), {"x"}}}));
    EXPECT_EQ(r->VoltageProbeInformation()[0]->GetDescriptionStr(), "");
    EXPECT_EQ(r->CoolingDeviceInformation()[0]->GetDescriptionStr(), "");
    EXPECT_EQ(r->TemperatureProbeInformation()[0]->GetDescriptionStr(), "");
    EXPECT_EQ(r->ElectricalCurrentProbeInformation()[0]->GetDescriptionStr(), "");
}

TEST(BatteryProbeDecoders, NullRecordReadsAsZero) {
    const TBatteryInformation battery;
    EXPECT_EQ(battery.GetLocationStr(), "");
    EXPECT_EQ(battery.GetDeviceChemistry(), "Unknown");
    EXPECT_THROW(battery.GetSBDSManufacturerDate(), EConversionError);
    const TBuiltInPointingDeviceInformation pointer;
    EXPECT_EQ(pointer.GetType(), u"Unknown");
    const TVoltageProbeInformation voltage;
    EXPECT_EQ(voltage.GetLocation(), "Unknown");
    EXPECT_EQ(voltage.GetStatus(), "Unknown");
    const TCoolingDeviceInformation cooling;
    EXPECT_EQ(cooling.GetDeviceType(), "Unknown");
    const TTemperatureProbeInformation temperature;
    EXPECT_EQ(temperature.GetDescriptionStr(), "");
    const TElectricalCurrentProbeInformation current;
    EXPECT_EQ(current.GetStatus(), "Unknown");
}
