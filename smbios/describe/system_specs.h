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

// Memory error codes, shared by the 32- and 64-bit error structures.
extern const TCodeTable kMemoryErrorType;
extern const TCodeTable kMemoryErrorGranularity;
extern const TCodeTable kMemoryErrorOperation;

// On-board device types and their enabled bit, shared with the on-board devices structure.
extern const TCodeTable kOnboardDeviceType;
extern const TCodeTable kOnboardDeviceStatus;

// Types 38 and up (interfaces, power supply, additional information, TPM, firmware).
std::span<const TTypeSpec> SystemInterfaceSpecs();
// Type 42.
std::span<const TTypeSpec> HostInterfaceSpecs();

}  // namespace usmbios::describe::detail
