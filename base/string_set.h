#pragma once

// The string set behind a structure's formatted area: NUL-terminated strings,
// numbered from 1, ended by an empty string.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace usmbios {

// Calls Visit(Number, Text) for the strings of the set at Set in order, until
// the empty string that ends the set or until Visit returns false. With End,
// nothing at or past End is read: a string that End cuts off is visited as far
// as it goes, and the walk stops there. Without End (nullptr) the set must end
// in a NUL.
template <class Visit>
void ForEachSetString(const char* Set, const char* End, Visit&& visit) {
    const char* s = Set;
    for (int number = 1; End == nullptr || s < End; ++number) {
        if (*s == '\0') return;
        const void* nul = End ? std::memchr(s, 0, static_cast<size_t>(End - s)) : s + std::strlen(s);
        const size_t length =
            nul ? static_cast<size_t>(static_cast<const char*>(nul) - s) : static_cast<size_t>(End - s);
        if (!visit(number, std::string_view(s, length)) || nul == nullptr) return;
        s += length + 1;
    }
}

// The offset just past the two NULs that end the string set starting at From
// (the first pair at or after From; an empty set is the pair alone), or nothing
// when no pair lies before End. This is where the next structure starts.
inline std::optional<uint64_t> StringSetEnd(const uint8_t* Data, uint64_t From, uint64_t End) {
    uint64_t p = From;
    // String sets are short, so a byte loop beats a library call per string.
    while (p + 1 < End && (Data[p] | Data[p + 1]) != 0) ++p;
    if (p + 1 >= End) return std::nullopt;
    return p + 2;
}

}  // namespace usmbios
