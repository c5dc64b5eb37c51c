#pragma once

// Code-to-text tables shared by the decoders, in one form: rows sorted by code,
// each naming one code (TCodeRow) or a run of codes (TRangeRow), read by one
// lookup that answers "Unknown" for codes without a row. Every table is checked
// where it is defined: static_assert(IsSortedTable(kRows)).

#include <algorithm>
#include <cstddef>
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

// The codes First..Last sharing one text.
template <class Text>
struct TRangeRow {
    uint32_t First;
    uint32_t Last;
    Text Value;
};

using TAnsiRow = TCodeRow<std::string_view>;
using TWideRow = TCodeRow<std::u16string_view>;
using TAnsiRangeRow = TRangeRow<std::string_view>;

inline constexpr std::string_view kUnknown = "Unknown";
inline constexpr std::u16string_view kUnknownW = u"Unknown";

template <class Text>
constexpr uint32_t FirstCode(const TCodeRow<Text>& Row) {
    return Row.Code;
}
template <class Text>
constexpr uint32_t LastCode(const TCodeRow<Text>& Row) {
    return Row.Code;
}
template <class Text>
constexpr uint32_t FirstCode(const TRangeRow<Text>& Row) {
    return Row.First;
}
template <class Text>
constexpr uint32_t LastCode(const TRangeRow<Text>& Row) {
    return Row.Last;
}

// True when the rows run in ascending order of code without overlapping.
template <class Row, size_t N>
constexpr bool IsSortedTable(const Row (&Rows)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (LastCode(Rows[i]) < FirstCode(Rows[i])) return false;
        if (i > 0 && LastCode(Rows[i - 1]) >= FirstCode(Rows[i])) return false;
    }
    return true;
}

// True when the runs cover First..Last without a gap, in order.
template <class Text, size_t N>
constexpr bool CoversExactly(const TRangeRow<Text> (&Rows)[N], uint32_t First, uint32_t Last) {
    uint32_t next = First;
    for (const auto& row : Rows) {
        if (row.First != next || row.Last < row.First) return false;
        next = row.Last + 1;
    }
    return next == Last + 1;
}

// The text of the row that holds Code, or Fallback.
template <class Row>
auto Lookup(std::span<const Row> Rows, uint32_t Code, decltype(Row::Value) Fallback) {
    auto it =
        std::upper_bound(Rows.begin(), Rows.end(), Code, [](uint32_t c, const Row& row) { return c < FirstCode(row); });
    if (it == Rows.begin() || Code > LastCode(*std::prev(it))) return Fallback;
    return std::prev(it)->Value;
}

inline std::string LookupAnsi(std::span<const TAnsiRow> Rows, uint32_t Code) {
    return std::string(Lookup(Rows, Code, kUnknown));
}

inline std::string LookupAnsi(std::span<const TAnsiRangeRow> Rows, uint32_t Code) {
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
