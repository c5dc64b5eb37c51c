#pragma once

// Little-endian loads and stores on unaligned bytes: the one place the tree turns
// stored SMBIOS integers into values and back. The caller guarantees the bytes
// are there.

#include <cstdint>

namespace usmbios {

inline uint16_t LoadLE16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

inline uint32_t LoadLE32(const uint8_t* P) {
    return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[3]) << 24);
}

inline uint64_t LoadLE64(const uint8_t* P) {
    return static_cast<uint64_t>(LoadLE32(P)) | (static_cast<uint64_t>(LoadLE32(P + 4)) << 32);
}

inline void StoreLE16(uint8_t* P, uint16_t V) {
    P[0] = static_cast<uint8_t>(V);
    P[1] = static_cast<uint8_t>(V >> 8);
}

inline void StoreLE32(uint8_t* P, uint32_t V) {
    StoreLE16(P, static_cast<uint16_t>(V));
    StoreLE16(P + 2, static_cast<uint16_t>(V >> 16));
}

inline void StoreLE64(uint8_t* P, uint64_t V) {
    StoreLE32(P, static_cast<uint32_t>(V));
    StoreLE32(P + 4, static_cast<uint32_t>(V >> 32));
}

}  // namespace usmbios
