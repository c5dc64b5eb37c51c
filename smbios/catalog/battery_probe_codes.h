#pragma once

// Code tables of the pointing device (type 21), portable battery (type 22),
// probe (types 26, 28, 29) and cooling device (type 27) family.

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

}  // namespace usmbios::catalog
