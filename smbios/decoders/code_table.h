#pragma once

// Code-to-text tables shared by the decoders: a sorted list of (code, text) rows
// read by one lookup that answers "Unknown" for codes without a row.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/types.h"

namespace usmbios::decoders {

template <class Text>
struct TCodeRow {
    uint32_t Code;
    Text Value;
};

using TAnsiRow = TCodeRow<std::string_view>;
using TWideRow = TCodeRow<std::u16string_view>;

inline constexpr std::string_view kUnknown = "Unknown";
inline constexpr std::u16string_view kUnknownW = u"Unknown";

// Rows must be sorted by Code (checked by the tests of each table).
template <class Text>
Text Lookup(std::span<const TCodeRow<Text>> Rows, uint32_t Code, Text Fallback) {
    auto it = std::lower_bound(Rows.begin(), Rows.end(), Code,
                               [](const TCodeRow<Text>& row, uint32_t c) { return row.Code < c; });
    return it != Rows.end() && it->Code == Code ? it->Value : Fallback;
}

inline std::string LookupAnsi(std::span<const TAnsiRow> Rows, uint32_t Code) {
    return std::string(Lookup(Rows, Code, kUnknown));
}

inline std::u16string LookupWide(std::span<const TWideRow> Rows, uint32_t Code) {
    return std::u16string(Lookup(Rows, Code, kUnknownW));
}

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
