#pragma once

// Which fields a structure holds. Its header Length says how much of the record
// the firmware wrote: a field past Length belongs to a later version of the
// structure, and the bytes there are its string set, not the field. The
// information classes read every field through the record whatever the Length,
// as their definition fixes; the processor family chooses its table by this
// rule, and whoever shows fields (the tool) asks it before showing one.

#include <cstddef>
#include <cstdint>

#include "base/structure_bytes.h"
#include "base/types.h"

namespace usmbios {

// Whether the structure at Raw (null: none) holds all of Member.
template <class Record, class Field>
bool HoldsField(const Record* Raw, Field Record::*Member) {
    if (Raw == nullptr) return false;
    const auto* start = reinterpret_cast<const uint8_t*>(Raw);
    const auto* field = reinterpret_cast<const uint8_t*>(&(Raw->*Member));
    return StructureBytesOf(Raw).Has(static_cast<size_t>(field - start), sizeof(Field));
}

// Member's value when the structure holds it, else Absent.
template <class Record, class Field>
Field HeldField(const Record* Raw, Field Record::*Member, Field Absent = Field{}) {
    return HoldsField(Raw, Member) ? Raw->*Member : Absent;
}

// Whether the processor's family is ProcessorFamily2 (held, and 00FFh or more)
// rather than the ProcessorFamily byte.
inline bool UsesProcessorFamily2(const TProcessorInfo* Raw) {
    return HoldsField(Raw, &TProcessorInfo::ProcessorFamily2) && Raw->ProcessorFamily2 >= 0x00FF;
}

}  // namespace usmbios
