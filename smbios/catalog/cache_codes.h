#pragma once

// Code tables of the cache family (type 7).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Associativity (offset 12h).
inline constexpr TCode kCacheAssociativitiesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Direct Mapped"},
    {0x04, "2-way Set-associative", "2-way Set-Associative"},
    {0x05, "4-way Set-associative", "4-way Set-Associative"},
    {0x06, "Fully Associative"},
    {0x07, "8-way Set-associative", "8-way Set-Associative"},
    {0x08, "16-way Set-associative", "16-way Set-Associative"},
    {0x09, "12-way Set-associative", "12-way Set-Associative"},
    {0x0A, "24-way Set-associative", "24-way Set-Associative"},
    {0x0B, "32-way Set-associative", "32-way Set-Associative"},
    {0x0C, "48-way Set-associative", "48-way Set-Associative"},
    {0x0D, "64-way Set-associative", "64-way Set-Associative"},
    {0x0E, "20-way Set-associative", "20-way Set-Associative"},
};
inline constexpr TCodeTable kCacheAssociativities{.Codes = kCacheAssociativitiesRows};
static_assert(IsWellFormed(kCacheAssociativities));

// Cache operational mode, bits 9..8 of the configuration word.
inline constexpr TCode kCacheModesRows[] = {
    {0x00, "Write Through"},
    {0x01, "Write Back"},
    {0x02, "Varies With Memory Address"},
    {0x03, "Unknown"},
};
inline constexpr TCodeTable kCacheModes{.Codes = kCacheModesRows};
static_assert(IsWellFormed(kCacheModes));

// Cache location, bits 6..5 of the configuration word.
inline constexpr TCode kCacheLocationsRows[] = {
    {0x00, "Internal"},
    {0x01, "External"},
    {0x03, "Unknown"},
};
inline constexpr TCodeTable kCacheLocations{.Codes = kCacheLocationsRows};
static_assert(IsWellFormed(kCacheLocations));

// Cache error correction type (offset 10h).
inline constexpr TCode kCacheErrorCorrectionsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "None"},
    {0x04, "Parity"},
    {0x05, "Single-bit ECC"},
    {0x06, "Multi-bit ECC"},
};
inline constexpr TCodeTable kCacheErrorCorrections{.Codes = kCacheErrorCorrectionsRows};
static_assert(IsWellFormed(kCacheErrorCorrections));

// System cache type (offset 11h).
inline constexpr TCode kCacheSystemTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Instruction"},
    {0x04, "Data"},
    {0x05, "Unified"},
};
inline constexpr TCodeTable kCacheSystemTypes{.Codes = kCacheSystemTypesRows};
static_assert(IsWellFormed(kCacheSystemTypes));

// Cache level, bits 2..0 of the configuration word: 1 to 8.
constexpr unsigned CacheLevel(uint16_t Configuration) { return (Configuration & 0x07u) + 1u; }

// SRAM types (offsets 05h and 0Dh), keyed by bit number.
inline constexpr TCode kCacheSramTypesRows[] = {
    {0, "Other"},
    {1, "Unknown"},
    {2, "Non-burst", "Non-Burst"},
    {3, "Burst"},
    {4, "Pipeline Burst"},
    {5, "Synchronous"},
    {6, "Asynchronous"},
};
inline constexpr TCodeTable kCacheSramTypes{.Codes = kCacheSramTypesRows};
static_assert(IsWellFormed(kCacheSramTypes));

}  // namespace usmbios::catalog
