#pragma once

// Internal: the descriptions of the memory controller, memory module and
// cache structures, listed with the processor's in ProcessorSpecs().

#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

TTypeSpec MemoryControllerSpec();  // 5
TTypeSpec MemoryModuleSpec();      // 6
TTypeSpec CacheSpec();             // 7

// Bit 7 set: tenths of a volt in bits 6-0; else the legacy bits for 5, 3.3
// and 2.9 V ("Unknown" when none is set). The byte is at Spec.Offset.
bool LegacyVoltage(const TView& View, const TFieldSpec& Spec, TField& Field);

}  // namespace usmbios::describe::detail
