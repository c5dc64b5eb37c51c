#pragma once

// Code tables of the system family: system reset (type 23), hardware security
// (24), system boot (32), management device (34), IPMI device (38) and system
// power supply (39).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// System reset boot option and boot option on limit (type 23).
inline constexpr TCode kResetBootOptionsRows[] = {
    {0x01, "Operating System"},
    {0x02, "System Utilities"},
    {0x03, "Do Not Reboot"},
};
inline constexpr TCodeTable kResetBootOptions{.Codes = kResetBootOptionsRows};
static_assert(IsWellFormed(kResetBootOptions));

// System reset watchdog timer (type 23).
inline constexpr TCode kResetWatchdogPresenceRows[] = {
    {0x00, "Not Present"},
    {0x01, "Present"},
};
inline constexpr TCodeTable kResetWatchdogPresence{.Codes = kResetWatchdogPresenceRows};
static_assert(IsWellFormed(kResetWatchdogPresence));

// Hardware security password and reset statuses (type 24), two bits each.
inline constexpr TCode kHardwareSecurityStatusesRows[] = {
    {0x00, "Disabled"},
    {0x01, "Enabled"},
    {0x02, "Not Implemented"},
    {0x03, "Unknown"},
};
inline constexpr TCodeTable kHardwareSecurityStatuses{.Codes = kHardwareSecurityStatusesRows};
static_assert(IsWellFormed(kHardwareSecurityStatuses));

// System boot status (type 32, offset 0Ah).
inline constexpr TCode kBootStatusesRows[] = {
    {0x00, "No errors detected"},
    {0x01, "No bootable media"},
    {0x02, "Operating system failed to load"},
    {0x03, "Firmware-detected hardware failure"},
    {0x04, "Operating system-detected hardware failure"},
    {0x05, "User-requested boot"},
    {0x06, "System security violation"},
    {0x07, "Previously-requested image"},
    {0x08, "System watchdog timer expired"},
};
inline constexpr TCodeRange kBootStatusesRanges[] = {
    {0x80, 0xBF, "OEM-specific"},
    {0xC0, 0xFF, "Product-specific"},
};
inline constexpr TCodeTable kBootStatuses{.Codes = kBootStatusesRows, .Ranges = kBootStatusesRanges};
static_assert(IsWellFormed(kBootStatuses));

// Management device type (type 34, offset 05h).
inline constexpr TCode kManagementDeviceTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "LM75"},
    {0x04, "LM78"},
    {0x05, "LM79"},
    {0x06, "LM80"},
    {0x07, "LM81"},
    {0x08, "ADM9240"},
    {0x09, "DS1780"},
    {0x0A, "MAX1617"},
    {0x0B, "GL518SM"},
    {0x0C, "W83781D"},
    {0x0D, "HT82H791"},
};
inline constexpr TCodeTable kManagementDeviceTypes{.Codes = kManagementDeviceTypesRows};
static_assert(IsWellFormed(kManagementDeviceTypes));

// Management device address type (type 34, offset 0Ah).
inline constexpr TCode kManagementDeviceAddressTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "I/O Port"},
    {0x04, "Memory"},
    {0x05, "SMBus"},
};
inline constexpr TCodeTable kManagementDeviceAddressTypes{.Codes = kManagementDeviceAddressTypesRows};
static_assert(IsWellFormed(kManagementDeviceAddressTypes));

// IPMI device interface type (type 38, offset 04h).
inline constexpr TCode kIpmiInterfaceTypesRows[] = {
    {0x00, "Unknown"},
    {0x01, "KCS (Keyboard Control Style)"},
    {0x02, "SMIC (Server Management Interface Chip)"},
    {0x03, "BT (Block Transfer)"},
    {0x04, "SSIF (SMBus System Interface)"},
};
inline constexpr TCodeTable kIpmiInterfaceTypes{.Codes = kIpmiInterfaceTypesRows};
static_assert(IsWellFormed(kIpmiInterfaceTypes));

// IPMI register spacing, bits 7..6 of offset 10h.
inline constexpr TCode kIpmiRegisterSpacingsRows[] = {
    {0x00, "Successive Byte Boundaries"},
    {0x01, "32-bit Boundaries"},
    {0x02, "16-byte Boundaries"},
};
inline constexpr TCodeTable kIpmiRegisterSpacings{.Codes = kIpmiRegisterSpacingsRows};
static_assert(IsWellFormed(kIpmiRegisterSpacings));

// System power supply status, bits 9..7 of the characteristics (type 39).
inline constexpr TCode kPowerSupplyStatusesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "OK"},
    {0x04, "Non-critical"},
    {0x05, "Critical"},
};
inline constexpr TCodeTable kPowerSupplyStatuses{.Codes = kPowerSupplyStatusesRows};
static_assert(IsWellFormed(kPowerSupplyStatuses));

// System power supply type, bits 13..10 of the characteristics.
inline constexpr TCode kPowerSupplyTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Linear"},
    {0x04, "Switching"},
    {0x05, "Battery"},
    {0x06, "UPS"},
    {0x07, "Converter"},
    {0x08, "Regulator"},
};
inline constexpr TCodeTable kPowerSupplyTypes{.Codes = kPowerSupplyTypesRows};
static_assert(IsWellFormed(kPowerSupplyTypes));

// System power supply input voltage range switching, bits 6..3.
inline constexpr TCode kPowerSupplyInputRangesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Manual"},
    {0x04, "Auto-switch"},
    {0x05, "Wide Range"},
    {0x06, "N/A"},
};
inline constexpr TCodeTable kPowerSupplyInputRanges{.Codes = kPowerSupplyInputRangesRows};
static_assert(IsWellFormed(kPowerSupplyInputRanges));

// System power supply unplugged bit, shown as whether it is plugged.
inline constexpr TCode kPowerSupplyUnpluggedRows[] = {
    {0x00, "Yes"},
    {0x01, "No"},
};
inline constexpr TCodeTable kPowerSupplyUnplugged{.Codes = kPowerSupplyUnpluggedRows};
static_assert(IsWellFormed(kPowerSupplyUnplugged));

}  // namespace usmbios::catalog
