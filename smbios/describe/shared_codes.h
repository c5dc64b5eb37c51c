#pragma once

// Internal: the description layer's names for the catalog's code tables that
// more than one structure type uses.

#include "smbios/catalog/common_codes.h"
#include "smbios/catalog/memory_codes.h"
#include "smbios/catalog/slot_connector_codes.h"
#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// Memory errors (the 32- and 64-bit error structures).
inline constexpr const TCodeTable& kMemoryErrorType = catalog::kMemoryErrorTypes;
inline constexpr const TCodeTable& kMemoryErrorGranularity = catalog::kMemoryErrorGranularities;
inline constexpr const TCodeTable& kMemoryErrorOperation = catalog::kMemoryErrorOperations;

// On-board device types and their enabled bit (on-board devices, and their
// extended form).
inline constexpr const TCodeTable& kOnboardDeviceType = catalog::kOnboardDeviceTypes;
inline constexpr const TCodeTable& kOnboardDeviceStatus = catalog::kEnabledDisabled;

}  // namespace usmbios::describe::detail
