#pragma once

// Internal: the parts of the memory family shared between its files.

#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// Memory Device (17).
const TTypeEntry& MemoryDeviceEntry();

// A memory error information handle (word at Row.Offset): "Not Provided"
// for FFFEh, "No Error" for FFFFh, else the handle.
bool ErrorInformationHandle(const TView& View, const TFieldRow& Row, TField& Field);

}  // namespace usmbios::describe::detail
