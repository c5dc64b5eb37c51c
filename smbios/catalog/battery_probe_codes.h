#pragma once

// Code tables of the pointing device (type 21), portable battery (type 22),
// probe (types 26, 28, 29) and cooling device (type 27) family.

#include <cstdio>

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Pointing device type (offset 04h).
inline constexpr TCode kPointingDeviceTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Mouse"},
    {0x04, "Track Ball"},
    {0x05, "Track Point"},
    {0x06, "Glide Point"},
    {0x07, "Touch Pad"},
    {0x08, "Touch Screen"},
    {0x09, "Optical Sensor"},
};
inline constexpr TCodeTable kPointingDeviceTypes{.Codes = kPointingDeviceTypesRows};
static_assert(IsWellFormed(kPointingDeviceTypes));

// Pointing device interface (offset 05h).
inline constexpr TCode kPointingDeviceInterfacesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Serial"},
    {0x04, "PS/2"},
    {0x05, "Infrared"},
    {0x06, "HIP-HIL", "HP-HIL"},
    {0x07, "Bus Mouse", "Bus mouse"},
    {0x08, "ADB (Apple Desktop Bus)"},
    {0xA0, "Bus Mouse DB-9", "Bus mouse DB-9"},
    {0xA1, "Bus Mouse Micro DIN", "Bus mouse micro-DIN"},
    {0xA2, "USB"},
    {0xA3, "I2C"},
    {0xA4, "SPI"},
};
inline constexpr TCodeTable kPointingDeviceInterfaces{.Codes = kPointingDeviceInterfacesRows, .ClassLast = 0xA2};
static_assert(IsWellFormed(kPointingDeviceInterfaces));

// Battery device chemistry (offset 09h).
inline constexpr TCode kBatteryChemistriesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Lead Acid"},
    {0x04, "Nickel Cadmium"},
    {0x05, "Nickel Metal Hydride", "Nickel metal hydride"},
    {0x06, "Lithium Ion", "Lithium-ion"},
    {0x07, "Zinc Air", "Zinc air"},
    {0x08, "Lithium Polymer"},
};
inline constexpr TCodeTable kBatteryChemistries{.Codes = kBatteryChemistriesRows};
static_assert(IsWellFormed(kBatteryChemistries));

// Probe location, bits 4..0 of the location-and-status byte: every location
// for the temperature probe; the voltage and current probes know the first 11
// (kVoltageProbeLocations).
inline constexpr TCode kProbeLocationsRows[] = {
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
    {0x0E, "Power System Board", kUnknown},
    {0x0F, "Drive Back Plane"},
};
inline constexpr TCodeTable kProbeLocations{.Codes = kProbeLocationsRows};
static_assert(IsWellFormed(kProbeLocations));
inline constexpr TCodeTable kVoltageProbeLocations{.Codes = std::span(kProbeLocationsRows).first(11)};
static_assert(IsWellFormed(kVoltageProbeLocations) && kVoltageProbeLocations.Codes.back().Code == 0x0B);

// Probe and cooling device status, bits 7..5 of the same byte.
inline constexpr TCode kProbeStatusesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "OK"},
    {0x04, "Non-critical"},
    {0x05, "Critical"},
    {0x06, "Non-recoverable"},
};
inline constexpr TCodeTable kProbeStatuses{.Codes = kProbeStatusesRows};
static_assert(IsWellFormed(kProbeStatuses));

// Cooling device type, bits 4..0 of offset 06h.
inline constexpr TCode kCoolingDeviceTypesRows[] = {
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
inline constexpr TCodeTable kCoolingDeviceTypes{.Codes = kCoolingDeviceTypesRows};
static_assert(IsWellFormed(kCoolingDeviceTypes));

// Design capacity (type 22, offset 0Ch) in mWh: the stored value times the
// multiplier (offset 15h; callers pass 1 where the structure lacks it).
constexpr uint32_t DesignCapacityMilliwattHours(uint16_t Stored, uint8_t Multiplier) {
    return uint32_t{Stored} * Multiplier;
}

// The SBDS manufacture date (offset 12h): bits 15..9 the year - 1980, bits
// 8..5 the month, bits 4..0 the day, as stored (not checked).
struct TCalendarDate {
    int64_t Year;
    unsigned Month;
    unsigned Day;
};
constexpr TCalendarDate SbdsDate(uint16_t Packed) {
    return {1980 + (Packed >> 9), (Packed >> 5) & 0x0Fu, Packed & 0x1Fu};
}

// Days from 1 March of year 0 (proleptic Gregorian) to a date, and back.
constexpr int64_t DayNumber(const TCalendarDate& Date) {
    const int64_t y = Date.Month <= 2 ? Date.Year - 1 : Date.Year;
    const int64_t m = Date.Month <= 2 ? int64_t{Date.Month} + 9 : int64_t{Date.Month} - 3;  // March = 0
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + (int64_t{Date.Day} - 1);
}
constexpr TCalendarDate DateOfDayNumber(int64_t Days) {
    const int64_t era = (Days >= 0 ? Days : Days - 146096) / 146097;
    const int64_t doe = Days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// OLE Automation dates count days from 30 December 1899.
inline constexpr int64_t kOleEpoch = DayNumber({1899, 12, 30});

// The whole days of an OLE Automation date as YYYY-MM-DD.
inline std::string OleDateText(double Days) {
    const TCalendarDate date = DateOfDayNumber(static_cast<int64_t>(Days) + kOleEpoch);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(date.Year), date.Month, date.Day);
    return text;
}

}  // namespace usmbios::catalog
