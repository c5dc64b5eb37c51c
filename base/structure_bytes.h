#pragma once

// A structure as a table holds it: the formatted area (header included), then
// the string set (each string with its NUL, then one more NUL; a set without
// strings is two NULs). For the tools and tests that compose tables.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace usmbios {

inline void AppendStructure(std::vector<uint8_t>& Out, std::span<const uint8_t> Formatted,
                            std::span<const std::string> Strings) {
    Out.insert(Out.end(), Formatted.begin(), Formatted.end());
    for (const auto& s : Strings) {
        Out.insert(Out.end(), s.begin(), s.end());
        Out.push_back(0);
    }
    if (Strings.empty()) Out.push_back(0);
    Out.push_back(0);
}

}  // namespace usmbios
