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

// clang-format off
constexpr TAnsiRow kDeviceChemistry[] = {
    {0x01, "Other"},          {0x03, "Lead Acid"},   {0x04, "Nickel Cadmium"},
    {0x05, "Nickel metal hydride"}, {0x06, "Lithium-ion"}, {0x07, "Zinc air"},
    {0x08, "Lithium Polymer"},
};
// clang-format on

// clang-format off
constexpr TWideRow kPointingDeviceType[] = {
    {0x01, u"Other"},       {0x03, u"Mouse"},      {0x04, u"Track Ball"},
    {0x05, u"Track Point"}, {0x06, u"Glide Point"}, {0x07, u"Touch Pad"},
    {0x08, u"Touch Screen"}, {0x09, u"Optical Sensor"},
};
// clang-format on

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

// Location and device type are bits 4 to 0 of their combined byte, status bits
// 7 to 5. The voltage and current probes use the first kProbeLocationRows rows
// of the locations, the temperature probe all of them.
constexpr TAnsiRow kProbeLocation[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Processor"},
    {0x04, "Disk"},
    {0x05, "Peripheral Bay"},
    {0x06, "System Management Module"},
    {0x07, "Motherboard"},
    {0x08, "Memory Module"},
    {0x09, "Processor Module"},
    {0x0A, "Power Unit"},
    {0x0B, "Add-in Card"},
    {0x0C, "Front Panel Board"},
    {0x0D, "Back Panel Board"},
    {0x0F, "Drive Back Plane"},
};
constexpr size_t kProbeLocationRows = 11;

constexpr TAnsiRow kCoolingDeviceType[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Fan"},
    {0x04, "Centrifugal Blower"},
    {0x05, "Chip Fan"},
    {0x06, "Cabinet Fan"},
    {0x07, "Power Supply Fan"},
    {0x08, "Heat Pipe"},
    {0x09, "Integrated Refrigeration"},
    {0x10, "Active Cooling"},
    {0x11, "Passive Cooling"},
};

constexpr TAnsiRow kStatus[] = {
    {0x01, "Other"},        {0x02, "Unknown"},  {0x03, "OK"},
    {0x04, "Non-critical"}, {0x05, "Critical"}, {0x06, "Non-recoverable"},
};

using decoders::IsSortedTable;
static_assert(IsSortedTable(kDeviceChemistry) && IsSortedTable(kPointingDeviceType) &&
              IsSortedTable(kPointingDeviceInterface) && IsSortedTable(kProbeLocation) &&
              IsSortedTable(kCoolingDeviceType) && IsSortedTable(kStatus));

std::string LocationOrType(std::span<const TAnsiRow> Rows, uint8_t Value) { return LookupAnsi(Rows, Value & 0x1Fu); }

std::string StatusOf(uint8_t Value) { return LookupAnsi(kStatus, Value >> 5); }

constexpr std::span<const TAnsiRow> kVoltageCurrentLocation =
    std::span<const TAnsiRow>(kProbeLocation).first(kProbeLocationRows);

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
