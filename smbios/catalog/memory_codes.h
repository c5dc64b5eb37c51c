#pragma once

// Code tables of the memory family: memory controller (type 5), physical
// memory array (type 16) and memory device (type 17).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Memory controller error detecting method (offset 04h).
inline constexpr TCode kMemoryErrorDetectingMethodsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "None"},
    {0x04, "8-bit Parity"},
    {0x05, "32-bit ECC"},
    {0x06, "64-bit ECC"},
    {0x07, "128-bit ECC"},
    {0x08, "CRC"},
};
inline constexpr TCodeTable kMemoryErrorDetectingMethods{.Codes = kMemoryErrorDetectingMethodsRows};
static_assert(IsWellFormed(kMemoryErrorDetectingMethods));

// Memory controller supported and current interleave (offsets 06h, 07h).
inline constexpr TCode kMemoryInterleavesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "One-way Interleave", "One-Way Interleave"},
    {0x04, "Two-way Interleave", "Two-Way Interleave"},
    {0x05, "Four-way Interleave", "Four-Way Interleave"},
    {0x06, "Eight-way Interleave", "Eight-Way Interleave"},
    {0x07, "Sixteen-way Interleave", "Sixteen-Way Interleave"},
};
inline constexpr TCodeTable kMemoryInterleaves{.Codes = kMemoryInterleavesRows};
static_assert(IsWellFormed(kMemoryInterleaves));

// Physical memory array location (offset 04h).
inline constexpr TCode kMemoryArrayLocationsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "System Board Or Motherboard", "System board or motherboard"},
    {0x04, "ISA Add-on Card", "ISA add-on card"},
    {0x05, "EISA Add-on Card", "EISA add-on card"},
    {0x06, "PCI Add-on Card"},
    {0x07, "MCA Add-on Card"},
    {0x08, "PCMCIA Add-on Card"},
    {0x09, "Proprietary Add-on Card"},
    {0x0A, "NuBus"},
    {0xA0, "PC-98/C20 Add-on Card"},
    {0xA1, "PC-98/C24 Add-on Card"},
    {0xA2, "PC-98/E Add-on Card"},
    {0xA3, "PC-98/Local Bus Add-on Card"},
    {0xA4, "CXL Flexbus 1.0"},
};
inline constexpr TCodeTable kMemoryArrayLocations{.Codes = kMemoryArrayLocationsRows, .ClassLast = 0x05};
static_assert(IsWellFormed(kMemoryArrayLocations));

// Physical memory array use (offset 05h).
inline constexpr TCode kMemoryArrayUsesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "System Memory", "System memory"},
    {0x04, "Video Memory", "Video memory"},
    {0x05, "Flash Memory", "Flash memory"},
    {0x06, "Non-volatile RAM"},
    {0x07, "Cache Memory", "Cache memory"},
};
inline constexpr TCodeTable kMemoryArrayUses{.Codes = kMemoryArrayUsesRows};
static_assert(IsWellFormed(kMemoryArrayUses));

// Physical memory array error correction (offset 06h).
inline constexpr TCode kMemoryArrayErrorCorrectionsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "None"},
    {0x04, "Parity"},
    {0x05, "Single-bit ECC"},
    {0x06, "Multi-bit ECC"},
    {0x07, "CRC"},
};
inline constexpr TCodeTable kMemoryArrayErrorCorrections{.Codes = kMemoryArrayErrorCorrectionsRows};
static_assert(IsWellFormed(kMemoryArrayErrorCorrections));

// Memory device form factor (offset 0Eh).
inline constexpr TCode kMemoryFormFactorsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "SIMM"},
    {0x04, "SIP"},
    {0x05, "Chip"},
    {0x06, "DIP"},
    {0x07, "ZIP"},
    {0x08, "Proprietary Card"},
    {0x09, "DIMM"},
    {0x0A, "TSOP"},
    {0x0B, "Row Of Chips", "Row of chips"},
    {0x0C, "RIMM"},
    {0x0D, "SODIMM"},
    {0x0E, "SRIMM"},
    {0x0F, "FB-DIMM"},
    {0x10, "Die"},
    {0x11, "CAMM"},
};
inline constexpr TCodeTable kMemoryFormFactors{.Codes = kMemoryFormFactorsRows, .ClassLast = 0x0F};
static_assert(IsWellFormed(kMemoryFormFactors));

// Memory device type (offset 12h).
inline constexpr TCode kMemoryDeviceTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "DRAM"},
    {0x04, "EDRAM"},
    {0x05, "VRAM"},
    {0x06, "SRAM"},
    {0x07, "RAM"},
    {0x08, "ROM"},
    {0x09, "Flash", "FLASH"},
    {0x0A, "EEPROM"},
    {0x0B, "FEPROM"},
    {0x0C, "EPROM"},
    {0x0D, "CDRAM"},
    {0x0E, "3DRAM"},
    {0x0F, "SDRAM"},
    {0x10, "SGRAM"},
    {0x11, "RDRAM"},
    {0x12, "DDR"},
    {0x13, "DDR2"},
    {0x14, "DDR2 FB-DIMM"},
    {0x15, "Reserved"},
    {0x16, "Reserved"},
    {0x17, "Reserved"},
    {0x18, "DDR3"},
    {0x19, "FBD2"},
    {0x1A, "DDR4"},
    {0x1B, "LPDDR"},
    {0x1C, "LPDDR2"},
    {0x1D, "LPDDR3"},
    {0x1E, "LPDDR4"},
    {0x1F, "Logical non-volatile device"},
    {0x20, "HBM"},
    {0x21, "HBM2"},
    {0x22, "DDR5"},
    {0x23, "LPDDR5"},
    {0x24, "HBM3"},
};
inline constexpr TCodeTable kMemoryDeviceTypes{.Codes = kMemoryDeviceTypesRows, .ClassLast = 0x19};
static_assert(IsWellFormed(kMemoryDeviceTypes));

// Memory device technology (offset 28h).
inline constexpr TCode kMemoryDeviceTechnologiesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "DRAM"},
    {0x04, "NVDIMM-N"},
    {0x05, "NVDIMM-F"},
    {0x06, "NVDIMM-P"},
    {0x07, "Intel Optane DC persistent memory"},
};
inline constexpr TCodeTable kMemoryDeviceTechnologies{.Codes = kMemoryDeviceTechnologiesRows};
static_assert(IsWellFormed(kMemoryDeviceTechnologies));

// Memory module error status, bits 1..0 of offset 0Bh (type 6; bit 2 refers
// to the event log instead).
inline constexpr TCode kMemoryModuleErrorStatusesRows[] = {
    {0x00, "OK"},
    {0x01, "Uncorrectable Errors"},
    {0x02, "Correctable Errors"},
    {0x03, "Correctable and Uncorrectable Errors"},
};
inline constexpr TCodeTable kMemoryModuleErrorStatuses{.Codes = kMemoryModuleErrorStatusesRows};
static_assert(IsWellFormed(kMemoryModuleErrorStatuses));

// Memory error type (types 18 and 33).
inline constexpr TCode kMemoryErrorTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "OK"},
    {0x04, "Bad Read"},
    {0x05, "Parity Error"},
    {0x06, "Single-bit Error"},
    {0x07, "Double-bit Error"},
    {0x08, "Multi-bit Error"},
    {0x09, "Nibble Error"},
    {0x0A, "Checksum Error"},
    {0x0B, "CRC Error"},
    {0x0C, "Corrected Single-bit Error"},
    {0x0D, "Corrected Error"},
    {0x0E, "Uncorrectable Error"},
};
inline constexpr TCodeTable kMemoryErrorTypes{.Codes = kMemoryErrorTypesRows};
static_assert(IsWellFormed(kMemoryErrorTypes));

// Memory error granularity (types 18 and 33).
inline constexpr TCode kMemoryErrorGranularitiesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Device Level"},
    {0x04, "Memory Partition Level"},
};
inline constexpr TCodeTable kMemoryErrorGranularities{.Codes = kMemoryErrorGranularitiesRows};
static_assert(IsWellFormed(kMemoryErrorGranularities));

// Memory error operation (types 18 and 33).
inline constexpr TCode kMemoryErrorOperationsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Read"},
    {0x04, "Write"},
    {0x05, "Partial Write"},
};
inline constexpr TCodeTable kMemoryErrorOperations{.Codes = kMemoryErrorOperationsRows};
static_assert(IsWellFormed(kMemoryErrorOperations));

// Memory channel type (type 37, offset 04h).
inline constexpr TCode kMemoryChannelTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "RamBus"},
    {0x04, "SyncLink"},
};
inline constexpr TCodeTable kMemoryChannelTypes{.Codes = kMemoryChannelTypesRows};
static_assert(IsWellFormed(kMemoryChannelTypes));

// Maximum memory module size (type 5, offset 0Eh): 2^n MB. The shift takes the
// low six bits of n, so that every byte gives a defined value.
constexpr uint64_t ModuleSizeMegabytes(unsigned N) { return uint64_t{1} << (N & 63u); }

}  // namespace usmbios::catalog
