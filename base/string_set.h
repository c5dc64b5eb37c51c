#pragma once

// The string set behind a structure's formatted area: NUL-terminated strings,
// numbered from 1, ended by an empty string.

#include <cstddef>
#include <cstring>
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
        const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - s)
                                  : static_cast<size_t>(End - s);
        if (!visit(number, std::string_view(s, length)) || nul == nullptr) return;
        s += length + 1;
    }
}

}  // namespace usmbios
