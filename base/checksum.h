#pragma once

// The byte checksum of SMBIOS entry points: the bytes sum to 0 modulo 256.

#include <cstdint>
#include <span>

namespace usmbios {

inline bool SumsToZero(std::span<const uint8_t> Bytes) {
    uint8_t sum = 0;
    for (const uint8_t b : Bytes) sum = static_cast<uint8_t>(sum + b);
    return sum == 0;
}

}  // namespace usmbios
