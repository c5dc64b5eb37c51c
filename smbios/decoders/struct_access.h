#pragma once

// What every decoder reads a structure through: its record (zeros when the
// object has none) and its strings by number. Code tables live in
// smbios/catalog/.

#include <cstdint>
#include <string>

#include "base/types.h"

namespace usmbios::decoders {

// The object's record, or an all-zero one when it has none, so a decoder reads
// zeros instead of going through a null pointer.
template <class Record>
const Record& Fields(const Record* Raw) {
    static const Record zero{};
    return Raw != nullptr ? *Raw : zero;
}

// String number Number of the structure at Raw (its set starts at Header.Length).
// A null record gives "".
inline std::string StructString(const void* Raw, uint8_t Number) {
    if (Raw == nullptr) return {};
    const auto* header = static_cast<const TSmBiosTableHeader*>(Raw);
    return GetStringFromSet(Raw, header->Length, Number);
}

}  // namespace usmbios::decoders
