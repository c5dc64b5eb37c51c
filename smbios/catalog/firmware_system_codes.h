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

}  // namespace usmbios::catalog
