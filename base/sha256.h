#pragma once

// SHA-256 (FIPS 180-4), for digests the library publishes such as the machine ID.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace usmbios {

class TSha256 {
public:
    using TDigest = std::array<uint8_t, 32>;

    TSha256();
    void Update(std::span<const uint8_t> Data);
    void Update(std::string_view Text);
    // The digest of everything added; the object must not be updated after.
    TDigest Finish();

    static TDigest Of(std::span<const uint8_t> Data);
    // Lowercase hex of a digest.
    static std::string Hex(const TDigest& Digest);

private:
    void Block(const uint8_t* P);

    std::array<uint32_t, 8> FState;
    std::array<uint8_t, 64> FBuffer{};
    uint64_t FBits = 0;
    size_t FUsed = 0;
};

}  // namespace usmbios
