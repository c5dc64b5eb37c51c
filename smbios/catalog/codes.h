#pragma once

// Code tables in one form, shared by the information classes' decoders and the
// descriptions. A table lists single codes (TCode) and runs of codes
// (TCodeRange, for reserved, OEM-specific and vendor spans), each with the
// standard's text as the descriptions show it and, where the information class
// fixes another text, that text too. Tables are constexpr data; every table
// passes IsWellFormed in a static_assert where it is defined. Not installed.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "base/structure_types.h"

namespace usmbios::catalog {

// The class text of a code without a row.
inline constexpr std::string_view kUnknown = "Unknown";

struct TCode {
    uint16_t Code;
    std::string_view Text;            // empty: the descriptions have no text for the code
    std::string_view ClassText = {};  // empty: the class shows Text
};

// The codes First..Last sharing their texts.
struct TCodeRange {
    uint16_t First;
    uint16_t Last;
    std::string_view Text;
    std::string_view ClassText = {};
};

// The text the dmidecode layout prints for a value the SMBIOS standard leaves
// undefined; the output must keep it byte for byte.
using usmbios::kUndefinedText;

struct TCodeTable {
    std::span<const TCode> Codes;         // sorted by code
    std::span<const TCodeRange> Ranges = {};  // sorted, not overlapping; a code's own row comes first
    std::string_view Unlisted = kUndefinedText;  // the descriptions' text for a code without a text
    uint16_t ClassLast = std::numeric_limits<uint16_t>::max();  // the class knows no code past this one
};

// True when the codes and the ranges each run in ascending order without
// overlapping, no row is empty for both readers and no row repeats its text
// as the class text.
constexpr bool IsWellFormed(const TCodeTable& Table) {
    for (size_t i = 0; i < Table.Codes.size(); ++i) {
        if (i > 0 && Table.Codes[i - 1].Code >= Table.Codes[i].Code) return false;
        if (Table.Codes[i].Text.empty() && Table.Codes[i].ClassText.empty()) return false;
        if (Table.Codes[i].ClassText == Table.Codes[i].Text) return false;
    }
    for (size_t i = 0; i < Table.Ranges.size(); ++i) {
        if (Table.Ranges[i].Last < Table.Ranges[i].First) return false;
        if (i > 0 && Table.Ranges[i - 1].Last >= Table.Ranges[i].First) return false;
        if (Table.Ranges[i].Text.empty() && Table.Ranges[i].ClassText.empty()) return false;
        if (Table.Ranges[i].ClassText == Table.Ranges[i].Text) return false;
    }
    return true;
}

// The texts of the row that holds Code: its own row, else the range around it
// (both empty when no row holds it).
struct TFound {
    std::string_view Text;
    std::string_view ClassText;
};

constexpr TFound Find(const TCodeTable& Table, uint32_t Code) {
    if (Code > std::numeric_limits<uint16_t>::max()) return {};
    const auto code = std::lower_bound(Table.Codes.begin(), Table.Codes.end(), Code,
                                       [](const TCode& Row, uint32_t C) { return Row.Code < C; });
    if (code != Table.Codes.end() && code->Code == Code) return {code->Text, code->ClassText};
    const auto range = std::upper_bound(Table.Ranges.begin(), Table.Ranges.end(), Code,
                                        [](uint32_t C, const TCodeRange& Row) { return C < Row.First; });
    if (range != Table.Ranges.begin() && Code <= std::prev(range)->Last)
        return {std::prev(range)->Text, std::prev(range)->ClassText};
    return {};
}

// The descriptions' text of Code; empty when it has none.
constexpr std::string_view StandardText(const TCodeTable& Table, uint32_t Code) { return Find(Table, Code).Text; }

// The descriptions' text of Code, or Table.Unlisted.
constexpr std::string_view StandardTextOr(const TCodeTable& Table, uint32_t Code) {
    const std::string_view text = StandardText(Table, Code);
    return text.empty() ? Table.Unlisted : text;
}

// The information class's text of Code: "Unknown" for a code it does not know.
constexpr std::string_view ClassText(const TCodeTable& Table, uint32_t Code) {
    if (Code > Table.ClassLast) return kUnknown;
    const TFound row = Find(Table, Code);
    if (!row.ClassText.empty()) return row.ClassText;
    return row.Text.empty() ? kUnknown : row.Text;
}

inline std::string ClassString(const TCodeTable& Table, uint32_t Code) { return std::string(ClassText(Table, Code)); }

// The class text as UTF-16, for the accessors that return it (the texts are
// ASCII).
inline std::u16string ClassWideString(const TCodeTable& Table, uint32_t Code) {
    std::u16string wide;
    for (const char c : ClassText(Table, Code)) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

}  // namespace usmbios::catalog
