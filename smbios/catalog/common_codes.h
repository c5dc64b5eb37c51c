#pragma once

// Code tables that several families share: the two-state flags.

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// A flag bit shown as Disabled (0) or Enabled (1).
inline constexpr TCode kEnabledDisabledRows[] = {
    {0x00, "Disabled"},
    {0x01, "Enabled"},
};
inline constexpr TCodeTable kEnabledDisabled{.Codes = kEnabledDisabledRows};
static_assert(IsWellFormed(kEnabledDisabled));

// A flag bit shown as No (0) or Yes (1).
inline constexpr TCode kYesNoRows[] = {
    {0x00, "No"},
    {0x01, "Yes"},
};
inline constexpr TCodeTable kYesNo{.Codes = kYesNoRows};
static_assert(IsWellFormed(kYesNo));

}  // namespace usmbios::catalog
