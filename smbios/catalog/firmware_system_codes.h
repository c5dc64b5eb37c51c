#pragma once

// Code tables of the firmware and system family: base board (type 2) and
// chassis (type 3).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Base board types (offset 0Dh).
inline constexpr TCode kBoardTypesRows[] = {
    {0x01, "Unknown"},
    {0x02, "Other"},
    {0x03, "Server Blade"},
    {0x04, "Connectivity Switch"},
    {0x05, "System Management Module"},
    {0x06, "Processor Module"},
    {0x07, "I/O Module"},
    {0x08, "Memory Module"},
    {0x09, "Daughter Board", "Daughter board"},
    {0x0A, "Motherboard", "Motherboard (includes processor, memory, and I/O)"},
    {0x0B, "Processor+Memory Module", "Processor/Memory Module"},
    {0x0C, "Processor+I/O Module", "Processor/IO Module"},
    {0x0D, "Interconnect Board"},
};
inline constexpr TCodeTable kBoardTypes{.Codes = kBoardTypesRows};
static_assert(IsWellFormed(kBoardTypes));

// Chassis types, bits 6..0 of offset 05h (bit 7 is the lock flag).
inline constexpr TCode kChassisTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Desktop"},
    {0x04, "Low Profile Desktop"},
    {0x05, "Pizza Box"},
    {0x06, "Mini Tower"},
    {0x07, "Tower"},
    {0x08, "Portable"},
    {0x09, "Laptop", "LapTop"},
    {0x0A, "Notebook"},
    {0x0B, "Hand Held"},
    {0x0C, "Docking Station"},
    {0x0D, "All In One", "All in One"},
    {0x0E, "Sub Notebook"},
    {0x0F, "Space-saving"},
    {0x10, "Lunch Box", "Lunc Box"},
    {0x11, "Main Server Chassis"},
    {0x12, "Expansion Chassis"},
    {0x13, "Sub Chassis", "SubChassis"},
    {0x14, "Bus Expansion Chassis"},
    {0x15, "Peripheral Chassis"},
    {0x16, "RAID Chassis"},
    {0x17, "Rack Mount Chassis"},
    {0x18, "Sealed-case PC"},
    {0x19, "Multi-system", "Multi-system chassis"},
    {0x1A, "CompactPCI", "Compact PCI"},
    {0x1B, "AdvancedTCA", "Advanced TCA"},
    {0x1C, "Blade"},
    {0x1D, "Blade Enclosing", "Blade Enclosure"},
    {0x1E, "Tablet"},
    {0x1F, "Convertible"},
    {0x20, "Detachable"},
    {0x21, "IoT Gateway"},
    {0x22, "Embedded PC"},
    {0x23, "Mini PC"},
    {0x24, "Stick PC"},
};
inline constexpr TCodeTable kChassisTypes{.Codes = kChassisTypesRows, .ClassLast = 0x1D};
static_assert(IsWellFormed(kChassisTypes));

// Chassis boot-up, power supply and thermal states.
inline constexpr TCode kChassisStatesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Safe"},
    {0x04, "Warning"},
    {0x05, "Critical"},
    {0x06, "Non-recoverable"},
};
inline constexpr TCodeTable kChassisStates{.Codes = kChassisStatesRows};
static_assert(IsWellFormed(kChassisStates));

// System wake-up type (type 1, offset 18h).
inline constexpr TCode kWakeUpTypesRows[] = {
    {0x00, "Reserved"},
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "APM Timer"},
    {0x04, "Modem Ring"},
    {0x05, "LAN Remote"},
    {0x06, "Power Switch"},
    {0x07, "PCI PME#"},
    {0x08, "AC Power Restored"},
};
inline constexpr TCodeTable kWakeUpTypes{.Codes = kWakeUpTypesRows};
static_assert(IsWellFormed(kWakeUpTypes));

// Chassis security status (type 3, offset 0Ch).
inline constexpr TCode kChassisSecurityStatusesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "None"},
    {0x04, "External Interface Locked Out"},
    {0x05, "External Interface Enabled"},
};
inline constexpr TCodeTable kChassisSecurityStatuses{.Codes = kChassisSecurityStatusesRows};
static_assert(IsWellFormed(kChassisSecurityStatuses));

// BIOS language description format (type 13, bit 0 of offset 05h).
inline constexpr TCode kLanguageFormatsRows[] = {
    {0x00, "Long"},
    {0x01, "Abbreviated"},
};
inline constexpr TCodeTable kLanguageFormats{.Codes = kLanguageFormatsRows};
static_assert(IsWellFormed(kLanguageFormats));

// Firmware inventory state (type 45, offset 16h).
inline constexpr TCode kFirmwareStatesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Disabled"},
    {0x04, "Enabled"},
    {0x05, "Absent"},
    {0x06, "Stand-by Offline"},
    {0x07, "Stand-by Spare"},
    {0x08, "Unavailable Offline"},
};
inline constexpr TCodeTable kFirmwareStates{.Codes = kFirmwareStatesRows};
static_assert(IsWellFormed(kFirmwareStates));

// Firmware inventory version format (type 45, offset 06h).
inline constexpr TCode kFirmwareVersionFormatsRows[] = {
    {0x00, "Free-form"},
    {0x01, "MAJOR.MINOR"},
    {0x02, "32-bit hexadecimal"},
    {0x03, "64-bit hexadecimal"},
};
inline constexpr TCodeRange kFirmwareVersionFormatsRanges[] = {
    {0x80, 0xFF, "OEM-specific"},
};
inline constexpr TCodeTable kFirmwareVersionFormats{.Codes = kFirmwareVersionFormatsRows, .Ranges = kFirmwareVersionFormatsRanges, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kFirmwareVersionFormats));

// Firmware inventory ID format (type 45, offset 08h).
inline constexpr TCode kFirmwareIdFormatsRows[] = {
    {0x00, "Free-form"},
    {0x01, "UEFI GUID"},
};
inline constexpr TCodeRange kFirmwareIdFormatsRanges[] = {
    {0x80, 0xFF, "OEM-specific"},
};
inline constexpr TCodeTable kFirmwareIdFormats{.Codes = kFirmwareIdFormatsRows, .Ranges = kFirmwareIdFormatsRanges, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kFirmwareIdFormats));

// BIOS ROM size (type 0, offset 09h) in kilobytes: 64 kB * (n + 1). The
// descriptions read FFh as "see the extended size" where the structure has one.
constexpr uint32_t BiosRomKilobytes(uint8_t Code) { return (Code + 1u) * 64u; }

// Extended BIOS ROM size (offset 18h): bits 13..0 the size, bits 15..14 the
// unit (0 MB, 1 GB; 2 and 3 undefined).
struct TExtendedRomSize {
    uint16_t Size;
    uint8_t Unit;
};
constexpr TExtendedRomSize ExtendedRomSize(uint16_t Field) {
    return {static_cast<uint16_t>(Field & 0x3FFFu), static_cast<uint8_t>(Field >> 14)};
}

}  // namespace usmbios::catalog
