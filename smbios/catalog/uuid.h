#pragma once

// The text of a 16-byte UUID (system information, management controller
// host interface).

#include <cstdint>
#include <span>
#include <string>

namespace usmbios::catalog {

// The 8-4-4-4-12 hex form. With LittleEndianFields the first three fields are
// read little-endian (SMBIOS 2.6 and later store them so), else in stored order.
inline std::string UuidText(std::span<const uint8_t, 16> Bytes, bool LittleEndianFields, bool UpperCase) {
    static constexpr int kStored[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr int kSwapped[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    const int* order = LittleEndianFields ? kSwapped : kStored;
    const char* digits = UpperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        const uint8_t b = Bytes[static_cast<size_t>(order[i])];
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

}  // namespace usmbios::catalog
