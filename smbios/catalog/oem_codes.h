#pragma once

// Code tables of the OEM structures described for HP and Lenovo systems.

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// HP: PCI device types.
inline constexpr TCode kHpDeviceTypesRows[] = {
    {0x00, "Unknown"},
    {0x03, "Flexible LOM"},
    {0x04, "Embedded LOM"},
    {0x05, "NIC in a Slot"},
    {0x06, "Storage Controller"},
    {0x07, "Smart Array Storage Controller"},
    {0x08, "USB Hard Disk"},
    {0x09, "Other PCI Device"},
    {0x0A, "RAM Disk"},
    {0x0B, "Firmware Volume"},
    {0x0C, "UEFI Shell"},
    {0x0D, "Generic UEFI USB Boot Entry"},
    {0x0E, "Dynamic Smart Array Controller"},
    {0x0F, "File"},
    {0x10, "NVME Hard Drive"},
    {0x11, "NVDIMM"},
};
inline constexpr TCodeTable kHpDeviceTypes{.Codes = kHpDeviceTypesRows, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kHpDeviceTypes));

// HP: PCI device locations.
inline constexpr TCode kHpDeviceLocationsRows[] = {
    {0x00, "Unknown"},
    {0x01, "Embedded"},
    {0x02, "iLO Virtual Media"},
    {0x03, "Front USB Port"},
    {0x04, "Rear USB Port"},
    {0x05, "Internal USB"},
    {0x06, "Internal SD Card"},
    {0x07, "Internal Virutal USB (Embedded NAND)"},
    {0x08, "Embedded SATA Port"},
    {0x09, "Embedded Smart Array"},
    {0x0A, "PCI Slot"},
    {0x0B, "RAM Memory"},
    {0x0C, "USB"},
    {0x0D, "Dynamic Smart Array Controller"},
    {0x0E, "URL"},
    {0x0F, "NVMe Drive Bay"},
};
inline constexpr TCodeTable kHpDeviceLocations{.Codes = kHpDeviceLocationsRows, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kHpDeviceLocations));

// HP: USB port locations.
inline constexpr TCode kHpUsbLocationsRows[] = {
    {0x00, "Internal"},
    {0x01, "Front of Server"},
    {0x02, "Rear of Server"},
    {0x03, "Embedded internal SD Card"},
    {0x04, "iLO USB"},
    {0x05, "HP NAND Controller (USX 2065 or other)"},
    {0x07, "Debug Port"},
};
inline constexpr TCodeTable kHpUsbLocations{.Codes = kHpUsbLocationsRows, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kHpUsbLocations));

// HP: management port types.
inline constexpr TCode kHpManagementPortsRows[] = {
    {0x00, "Not Shared"},
    {0x01, "Shared with physical switch"},
    {0x02, "Shared with automatic control"},
};
inline constexpr TCodeTable kHpManagementPorts{.Codes = kHpManagementPortsRows, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kHpManagementPorts));

// HP: management port speeds.
inline constexpr TCode kHpPortSpeedsRows[] = {
    {0x01, "USB 1.1 Full Speed"},
    {0x02, "USB 2.0 High Speed"},
    {0x03, "USB 3.0 Super Speed"},
};
inline constexpr TCodeTable kHpPortSpeeds{.Codes = kHpPortSpeedsRows, .Unlisted = "Reserved"};
static_assert(IsWellFormed(kHpPortSpeeds));

// Lenovo: diagnostics availability.
inline constexpr TCode kLenovoDiagnosticsRows[] = {
    {0x00, "No"},
    {0x01, "Available"},
};
inline constexpr TCodeTable kLenovoDiagnostics{.Codes = kLenovoDiagnosticsRows};
static_assert(IsWellFormed(kLenovoDiagnostics));

// Lenovo: presence of a device.
inline constexpr TCode kLenovoPresenceRows[] = {
    {0x00, "No"},
    {0x01, "Present"},
};
inline constexpr TCodeTable kLenovoPresence{.Codes = kLenovoPresenceRows};
static_assert(IsWellFormed(kLenovoPresence));

}  // namespace usmbios::catalog
