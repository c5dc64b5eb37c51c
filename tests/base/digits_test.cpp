#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "base/digits.h"

namespace {

namespace digits = usmbios::digits;

// The digit tables against printf's forms, at the edges of each digit count.
TEST(Digits, HexAndDecimalAgreeWithPrintf) {
    const std::vector<uint64_t> values = {0, 1, 9, 10, 15, 16, 99, 100, 255, 256, 999, 1000, 0xFFFF, 0x10000,
                                          1234567890123ull, std::numeric_limits<uint64_t>::max()};
    for (const uint64_t v : values) {
        for (const int width : {0, 1, 2, 4, 8, 11, 16}) {
            char want[40];
            std::snprintf(want, sizeof want, "0x%0*" PRIX64, width, v);
            EXPECT_EQ(digits::HexText(v, width), want) << v << " width " << width;
            std::string lower;
            digits::AppendHex(lower, v, width, true);
            std::snprintf(want, sizeof want, "%0*" PRIx64, width, v);
            EXPECT_EQ(lower, want) << v << " width " << width;
        }
        EXPECT_EQ(digits::DecimalText(v), std::to_string(v));
    }
    for (const int64_t v : {int64_t{0}, int64_t{-1}, int64_t{-100}, std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max()}) {
        char buffer[24];
        EXPECT_EQ(std::string(buffer, digits::Decimal(buffer, v)), std::to_string(v));
    }
}

TEST(Digits, HexBytesAreSpacedPairs) {
    EXPECT_EQ(digits::HexBytes({}), "");
    const uint8_t one[] = {0x0A};
    EXPECT_EQ(digits::HexBytes(one), "0A");
    const uint8_t some[] = {0x00, 0xA0, 0xFF, 0x7E};
    EXPECT_EQ(digits::HexBytes(some), "00 A0 FF 7E");
}

}  // namespace
