#pragma once

// Internal: what the system-level description files share (types 21 and up).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// Describes each row that the structure holds into Section; true when any did.
bool DescribeRows(const TView& View, std::span<const TFieldRow> Rows, TSection& Section);

// A field with a name, a display text and, where given, its stored value.
TField TextField(std::string_view Name, std::string Text, std::optional<uint64_t> Raw = std::nullopt,
                 TFieldKind Kind = TFieldKind::Other);

// A signed little-endian number of Row.Width bytes, "%d" plus " Unit".
bool SignedDecimalField(const TView& View, const TFieldRow& Row, TField& Field);

// Types 38 and up (interfaces, power supply, additional information, TPM, firmware).
std::span<const TTypeEntry> SystemInterfaceTypes();
// Type 42.
std::span<const TTypeEntry> HostInterfaceTypes();

}  // namespace usmbios::describe::detail
