#pragma once

// Code tables of the management controller host interface (type 42).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Management controller host interface type (type 42, offset 04h).
inline constexpr TCode kHostInterfaceTypesRows[] = {
    {0x02, "KCS: Keyboard Controller Style"},
    {0x03, "8250 UART Register Compatible"},
    {0x04, "16450 UART Register Compatible"},
    {0x05, "16550/16550A UART Register Compatible"},
    {0x06, "16650/16650A UART Register Compatible"},
    {0x07, "16750/16750A UART Register Compatible"},
    {0x08, "16850/16850A UART Register Compatible"},
    {0x40, "Network"},
    {0xF0, "OEM"},
};
inline constexpr TCodeTable kHostInterfaceTypes{.Codes = kHostInterfaceTypesRows};
static_assert(IsWellFormed(kHostInterfaceTypes));

// Network host interface device type.
inline constexpr TCode kHostInterfaceDeviceTypesRows[] = {
    {0x02, "USB"},
    {0x03, "PCI/PCIe"},
    {0x04, "USB v2"},
    {0x05, "PCI/PCIe v2"},
};
inline constexpr TCodeRange kHostInterfaceDeviceTypesRanges[] = {
    {0x80, 0xFF, "OEM"},
};
inline constexpr TCodeTable kHostInterfaceDeviceTypes{.Codes = kHostInterfaceDeviceTypesRows, .Ranges = kHostInterfaceDeviceTypesRanges};
static_assert(IsWellFormed(kHostInterfaceDeviceTypes));

// Host interface protocol type.
inline constexpr TCode kHostInterfaceProtocolsRows[] = {
    {0x00, "Reserved"},
    {0x01, "Reserved"},
    {0x02, "IPMI"},
    {0x03, "MCTP"},
    {0x04, "Redfish over IP"},
    {0xF0, "OEM"},
};
inline constexpr TCodeTable kHostInterfaceProtocols{.Codes = kHostInterfaceProtocolsRows};
static_assert(IsWellFormed(kHostInterfaceProtocols));

// Redfish over IP host and service IP assignment type.
inline constexpr TCode kHostInterfaceIpAssignmentsRows[] = {
    {0x00, "Unknown"},
    {0x01, "Static"},
    {0x02, "DHCP"},
    {0x03, "AutoConf"},
    {0x04, "Host Selected"},
};
inline constexpr TCodeTable kHostInterfaceIpAssignments{.Codes = kHostInterfaceIpAssignmentsRows};
static_assert(IsWellFormed(kHostInterfaceIpAssignments));

// Redfish over IP address format.
inline constexpr TCode kHostInterfaceIpFormatsRows[] = {
    {0x00, "Unknown"},
    {0x01, "IPv4"},
    {0x02, "IPv6"},
};
inline constexpr TCodeTable kHostInterfaceIpFormats{.Codes = kHostInterfaceIpFormatsRows};
static_assert(IsWellFormed(kHostInterfaceIpFormats));

}  // namespace usmbios::catalog
