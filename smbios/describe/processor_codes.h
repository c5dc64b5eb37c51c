#pragma once

// Internal: the processor code tables shared by the processor description
// and its signature decoding.

#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// Family codes: 8-bit codes and the 16-bit family-2 codes (100h and up).
extern const TCodeTable ProcessorFamilies;
// Socket codes of the upgrade field.
extern const TCodeTable ProcessorUpgrades;

}  // namespace usmbios::describe::detail
