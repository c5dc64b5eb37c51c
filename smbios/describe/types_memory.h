#pragma once

// Internal: the parts of the memory family shared between its files.

#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

// Memory Device (17).
const TTypeSpec& MemoryDeviceSpec();

// A memory error information handle (word at Spec.Offset): "Not Provided"
// for FFFEh, "No Error" for FFFFh, else the handle.
bool ErrorInformationHandle(const TView& View, const TFieldSpec& Spec, TField& Field);

}  // namespace usmbios::describe::detail
