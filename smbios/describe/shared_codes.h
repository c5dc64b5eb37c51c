#pragma once

// Internal: code tables that more than one structure type uses.

#include "smbios/catalog/slot_connector_codes.h"
#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// Memory errors (the 32- and 64-bit error structures).
extern const TCodeTable kMemoryErrorType;
extern const TCodeTable kMemoryErrorGranularity;
extern const TCodeTable kMemoryErrorOperation;

// On-board device types and their enabled bit (on-board devices, and their
// extended form).
inline constexpr const TCodeTable& kOnboardDeviceType = catalog::kOnboardDeviceTypes;
extern const TCodeTable kOnboardDeviceStatus;

}  // namespace usmbios::describe::detail
