#pragma once

// Code tables of the system event log (type 15).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Event log access method (offset 0Ah).
inline constexpr TCode kEventLogAccessMethodsRows[] = {
    {0x00, "Indexed I/O, one 8-bit index port, one 8-bit data port"},
    {0x01, "Indexed I/O, two 8-bit index ports, one 8-bit data port"},
    {0x02, "Indexed I/O, one 16-bit index port, one 8-bit data port"},
    {0x03, "Memory-mapped physical 32-bit address"},
    {0x04, "General-purpose non-volatile data functions"},
};
inline constexpr TCodeRange kEventLogAccessMethodsRanges[] = {
    {0x80, 0xFF, "OEM-specific"},
};
inline constexpr TCodeTable kEventLogAccessMethods{.Codes = kEventLogAccessMethodsRows, .Ranges = kEventLogAccessMethodsRanges};
static_assert(IsWellFormed(kEventLogAccessMethods));

// Event log header format (offset 14h).
inline constexpr TCode kEventLogHeaderFormatsRows[] = {
    {0x00, "No Header"},
    {0x01, "Type 1"},
};
inline constexpr TCodeRange kEventLogHeaderFormatsRanges[] = {
    {0x80, 0xFF, "OEM-specific"},
};
inline constexpr TCodeTable kEventLogHeaderFormats{.Codes = kEventLogHeaderFormatsRows, .Ranges = kEventLogHeaderFormatsRanges};
static_assert(IsWellFormed(kEventLogHeaderFormats));

// Event log types, in the list of supported log type descriptors.
inline constexpr TCode kEventLogTypesRows[] = {
    {0x01, "Single-bit ECC memory error"},
    {0x02, "Multi-bit ECC memory error"},
    {0x03, "Parity memory error"},
    {0x04, "Bus timeout"},
    {0x05, "I/O channel block"},
    {0x06, "Software NMI"},
    {0x07, "POST memory resize"},
    {0x08, "POST error"},
    {0x09, "PCI parity error"},
    {0x0A, "PCI system error"},
    {0x0B, "CPU failure"},
    {0x0C, "EISA failsafe timer timeout"},
    {0x0D, "Correctable memory log disabled"},
    {0x0E, "Logging disabled"},
    {0x10, "System limit exceeded"},
    {0x11, "Asynchronous hardware timer expired"},
    {0x12, "System configuration information"},
    {0x13, "Hard disk information"},
    {0x14, "System reconfigured"},
    {0x15, "Uncorrectable CPU-complex error"},
    {0x16, "Log area reset/cleared"},
    {0x17, "System boot"},
    {0xFF, "End of log"},
};
inline constexpr TCodeRange kEventLogTypesRanges[] = {
    {0x80, 0xFF, "OEM-specific"},
};
inline constexpr TCodeTable kEventLogTypes{.Codes = kEventLogTypesRows, .Ranges = kEventLogTypesRanges};
static_assert(IsWellFormed(kEventLogTypes));

// Event log variable data formats, in the same list.
inline constexpr TCode kEventLogDataFormatsRows[] = {
    {0x00, "None"},
    {0x01, "Handle"},
    {0x02, "Multiple-event"},
    {0x03, "Multiple-event handle"},
    {0x04, "POST results bitmap"},
    {0x05, "System management"},
    {0x06, "Multiple-event system management"},
};
inline constexpr TCodeRange kEventLogDataFormatsRanges[] = {
    {0x80, 0xFF, "OEM-specific"},
};
inline constexpr TCodeTable kEventLogDataFormats{.Codes = kEventLogDataFormatsRows, .Ranges = kEventLogDataFormatsRanges};
static_assert(IsWellFormed(kEventLogDataFormats));

}  // namespace usmbios::catalog
