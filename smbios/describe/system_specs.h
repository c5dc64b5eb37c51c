#pragma once

// Internal: what the system-level description files share (types 21 and up).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

// Describes each row that the structure holds into Section; true when any did.
bool DescribeRows(const TView& View, std::span<const TFieldSpec> Rows, TSection& Section);

// A field with a name, a display text and, where given, its stored value.
TField TextField(std::string_view Name, std::string Text, std::optional<uint64_t> Raw = std::nullopt);

// A signed little-endian number of Spec.Width bytes, "%d" plus " Unit".
bool SignedDecimalField(const TView& View, const TFieldSpec& Spec, TField& Field);

// Types 38 and up (interfaces, power supply, additional information, TPM, firmware).
std::span<const TTypeSpec> SystemInterfaceSpecs();
// Type 42.
std::span<const TTypeSpec> HostInterfaceSpecs();

}  // namespace usmbios::describe::detail
