// Battery, pointing device, probe and cooling decoders: built-in pointing device
// (type 21), portable battery (type 22), voltage probe (26), cooling device (27),
// temperature probe (28) and electrical current probe (29).

#include <span>

#include "smbios/decoders/code_table.h"
#include "base/errors.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using decoders::Fields;
using decoders::LookupAnsi;
using decoders::LookupWide;
using decoders::StructString;
using decoders::TAnsiRow;
using decoders::TWideRow;

constexpr TAnsiRow kDeviceChemistry[] = {
    {0x01, "Other"},          {0x03, "Lead Acid"},   {0x04, "Nickel Cadmium"},
    {0x05, "Nickel metal hydride"}, {0x06, "Lithium-ion"}, {0x07, "Zinc air"},
    {0x08, "Lithium Polymer"},
};

constexpr TWideRow kPointingDeviceType[] = {
    {0x01, u"Other"},       {0x03, u"Mouse"},      {0x04, u"Track Ball"},
    {0x05, u"Track Point"}, {0x06, u"Glide Point"}, {0x07, u"Touch Pad"},
    {0x08, u"Touch Screen"}, {0x09, u"Optical Sensor"},
};

constexpr TWideRow kPointingDeviceInterface[] = {
    {0x01, u"Other"},
    {0x03, u"Serial"},
    {0x04, u"PS/2"},
    {0x05, u"Infrared"},
    {0x06, u"HP-HIL"},
    {0x07, u"Bus mouse"},
    {0x08, u"ADB (Apple Desktop Bus)"},
    {0xA0, u"Bus mouse DB-9"},
    {0xA1, u"Bus mouse micro-DIN"},
    {0xA2, u"USB"},
};

// Location, device type and status are looked up by the bits of their combined
// byte written as text (ByteToBitString), compared with the keys in table order.
struct TKeyRow {
    std::string_view Key;
    std::string_view Text;
};

// The voltage and current probes use the first kProbeLocationRows rows, the
// temperature probe all of them.
constexpr TKeyRow kProbeLocation[] = {
    {"00001", "Other"},
    {"00010", "Unknown"},
    {"00011", "Processor"},
    {"00100", "Disk"},
    {"00101", "Peripheral Bay"},
    {"00110", "System Management Module"},
    {"00111", "Motherboard"},
    {"01000", "Memory Module"},
    {"01001", "Processor Module"},
    {"01010", "Power Unit"},
    {"01011", "Add-in Card"},
    {"01100", "Front Panel Board"},
    {"01101", "Back Panel Board"},
    {"01111", "Drive Back Plane"},
};
constexpr size_t kProbeLocationRows = 11;

constexpr TKeyRow kCoolingDeviceType[] = {
    {"00001", "Other"},
    {"00010", "Unknown"},
    {"00011", "Fan"},
    {"00100", "Centrifugal Blower"},
    {"00101", "Chip Fan"},
    {"00110", "Cabinet Fan"},
    {"00111", "Power Supply Fan"},
    {"01000", "Heat Pipe"},
    {"01001", "Integrated Refrigeration"},
    {"10000", "Active Cooling"},
    {"10001", "Passive Cooling"},
};

constexpr TKeyRow kStatus[] = {
    {"001", "Other"},
    {"010", "Unknown"},
    {"011", "OK"},
    {"100", "Non-critical"},
    {"101", "Critical"},
    {"110", "Non-recoverable"},
};

std::string LookupKey(std::span<const TKeyRow> Rows, std::string_view Key) {
    for (const TKeyRow& row : Rows)
        if (row.Key == Key) return std::string(row.Text);
    return std::string(decoders::kUnknown);
}

// Bits 4 to 0 of the byte: characters 4 to 8 of its bit text.
std::string LocationOrType(std::span<const TKeyRow> Rows, uint8_t Value) {
    const std::string bits = ByteToBitString(Value);
    return LookupKey(Rows, std::string_view(bits).substr(3, 5));
}

// Bits 7 to 5 of the byte: characters 1 to 3 of its bit text.
std::string StatusOf(uint8_t Value) {
    const std::string bits = ByteToBitString(Value);
    return LookupKey(kStatus, std::string_view(bits).substr(0, 3));
}

constexpr std::span<const TKeyRow> kVoltageCurrentLocation =
    std::span<const TKeyRow>(kProbeLocation).first(kProbeLocationRows);

// --- Dates ---

bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : kDays[Month - 1];
}

// Days from 1 March of year 0 (proleptic Gregorian) to the date.
int64_t DayNumber(int Year, int Month, int Day) {
    const int64_t y = Month <= 2 ? Year - 1 : Year;
    const int64_t m = Month <= 2 ? Month + 9 : Month - 3;  // March = 0
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + (Day - 1);
}

// OLE Automation date of a calendar date: days since 30 December 1899.
// Whole days only, so the result is exact on every floating-point unit.
double EncodeDate(int Year, int Month, int Day) {
    if (Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
        throw EConversionError("Invalid argument to date encode");
    return static_cast<double>(DayNumber(Year, Month, Day) - DayNumber(1899, 12, 30));
}

}  // namespace

// --- TBuiltInPointingDeviceInformation ---

std::u16string TBuiltInPointingDeviceInformation::GetType() const {
    return LookupWide(kPointingDeviceType, Fields(RAWBuiltInPointingDeviceInfo)._Type);
}

std::u16string TBuiltInPointingDeviceInformation::GetInterface() const {
    return LookupWide(kPointingDeviceInterface, Fields(RAWBuiltInPointingDeviceInfo)._Interface);
}

// --- TBatteryInformation ---

std::string TBatteryInformation::GetLocationStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).Location);
}

std::string TBatteryInformation::GetManufacturerStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).Manufacturer);
}

std::string TBatteryInformation::GetManufacturerDateStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).ManufacturerDate);
}

std::string TBatteryInformation::GetSerialNumberStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).SerialNumber);
}

std::string TBatteryInformation::GetDeviceNameStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).DeviceName);
}

std::string TBatteryInformation::GetDeviceChemistry() const {
    return LookupAnsi(kDeviceChemistry, Fields(RAWBatteryInfo).DeviceChemistry);
}

std::string TBatteryInformation::GetSBDSVersionNumberStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).SBDSVersionNumber);
}

// Packed as bits 15-9 year - 1980, bits 8-5 month, bits 4-0 day; the string
// field ManufacturerDate is not consulted.
double TBatteryInformation::GetSBDSManufacturerDate() const {
    const uint16_t packed = Fields(RAWBatteryInfo).SBDSManufacturerDate;
    const int year = 1980 + (packed >> 9);
    const int month = (packed >> 5) & 0x0F;
    const int day = packed & 0x1F;
    return EncodeDate(year, month, day);
}

std::string TBatteryInformation::GetSBDSDeviceChemistryStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).SBDSDeviceChemistry);
}

// --- Probes and cooling device ---

std::string TVoltageProbeInformation::GetDescriptionStr() const {
    return StructString(RAWVoltageProbeInfo, Fields(RAWVoltageProbeInfo).Description);
}

std::string TVoltageProbeInformation::GetLocation() const {
    return LocationOrType(kVoltageCurrentLocation, Fields(RAWVoltageProbeInfo).LocationandStatus);
}

std::string TVoltageProbeInformation::GetStatus() const {
    return StatusOf(Fields(RAWVoltageProbeInfo).LocationandStatus);
}

std::string TCoolingDeviceInformation::GetDescriptionStr() const {
    return StructString(RAWCoolingDeviceInfo, Fields(RAWCoolingDeviceInfo).Description);
}

std::string TCoolingDeviceInformation::GetDeviceType() const {
    return LocationOrType(kCoolingDeviceType, Fields(RAWCoolingDeviceInfo).DeviceTypeandStatus);
}

std::string TCoolingDeviceInformation::GetStatus() const {
    return StatusOf(Fields(RAWCoolingDeviceInfo).DeviceTypeandStatus);
}

std::string TTemperatureProbeInformation::GetDescriptionStr() const {
    return StructString(RAWTemperatureProbeInfo, Fields(RAWTemperatureProbeInfo).Description);
}

std::string TTemperatureProbeInformation::GetLocation() const {
    return LocationOrType(kProbeLocation, Fields(RAWTemperatureProbeInfo).LocationandStatus);
}

std::string TTemperatureProbeInformation::GetStatus() const {
    return StatusOf(Fields(RAWTemperatureProbeInfo).LocationandStatus);
}

std::string TElectricalCurrentProbeInformation::GetDescriptionStr() const {
    return StructString(RAWElectricalCurrentProbeInfo, Fields(RAWElectricalCurrentProbeInfo).Description);
}

std::string TElectricalCurrentProbeInformation::GetLocation() const {
    return LocationOrType(kVoltageCurrentLocation, Fields(RAWElectricalCurrentProbeInfo).LocationandStatus);
}

std::string TElectricalCurrentProbeInformation::GetStatus() const {
    return StatusOf(Fields(RAWElectricalCurrentProbeInfo).LocationandStatus);
}

}  // namespace usmbios
