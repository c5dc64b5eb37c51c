#pragma once

// Internal: the descriptions of the memory controller, memory module and
// cache structures, listed with the processor's in ProcessorTypes().

#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

TTypeEntry MemoryControllerEntry();  // 5
TTypeEntry MemoryModuleEntry();      // 6
TTypeEntry CacheEntry();             // 7

// Bit 7 set: tenths of a volt in bits 6-0; else the legacy bits for 5, 3.3
// and 2.9 V ("Unknown" when none is set). The byte is at Row.Offset.
bool LegacyVoltage(const TView& View, const TFieldRow& Row, TField& Field);

}  // namespace usmbios::describe::detail
