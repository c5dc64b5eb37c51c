#pragma once

// Little-endian loads from unaligned bytes: the one place the tree turns stored
// SMBIOS integers into values. The caller guarantees the bytes are there.

#include <cstdint>
#include <cstring>

namespace usmbios {

inline uint16_t LoadLE16(const uint8_t* P) {
    return static_cast<uint16_t>(P[0] | (P[1] << 8));
}

inline uint32_t LoadLE32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
           (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}

inline uint64_t LoadLE64(const uint8_t* P) {
    return static_cast<uint64_t>(LoadLE32(P)) | (static_cast<uint64_t>(LoadLE32(P + 4)) << 32);
}

}  // namespace usmbios
