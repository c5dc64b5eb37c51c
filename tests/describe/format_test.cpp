// Shared text forms of the description layer, with the oracle's unit choice.

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "smbios/describe/format.h"

namespace nimra_test {
namespace {

using namespace usmbios::describe::detail;

TEST(DescribeFormat, SizeUsesHighestGroupAndOneBelow) {
    const struct {
        uint64_t Value;
        unsigned Shift;
        const char* Text;
    } cases[] = {
        {0, 0, "0 bytes"},          {1, 0, "1 bytes"},
        {1024, 0, "1 kB"},          {1536ull << 20, 0, "1536 MB"},
        {(1ull << 30) + 1024, 0, "1 GB"},  // a third group is dropped
        {(1ull << 40) + (1ull << 30), 0, "1025 GB"},
        {3ull << 40, 0, "3 TB"},    {(1ull << 63) + (1ull << 62), 0, "12 EB"},
        {64, 1, "64 kB"},           {16384, 1, "16 MB"},
        {2048, 2, "2 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(SizeText(c.Value, c.Shift), c.Text) << c.Value << " << " << c.Shift;
}

TEST(DescribeFormat, SizeFieldGivesBytesAndSaturates) {
    usmbios::describe::TField field;
    SetSize(field, 16384, 1);
    EXPECT_EQ(field.Text, "16 MB");
    EXPECT_EQ(field.Value, 16384 * 1024);
    EXPECT_EQ(field.Unit, "bytes");
    SetSize(field, ~uint64_t{0}, 1);
    EXPECT_EQ(field.Value, std::numeric_limits<int64_t>::max());
}

TEST(DescribeFormat, UuidSpecialValuesAndByteOrder) {
    std::array<uint8_t, 16> bytes{};
    EXPECT_EQ(UuidText(bytes, true), "Not Settable");
    bytes.fill(0xFF);
    EXPECT_EQ(UuidText(bytes, false), "Not Present");
    for (size_t i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(i * 0x11);
    EXPECT_EQ(UuidText(bytes, false), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(UuidText(bytes, true), "33221100-5544-7766-8899-aabbccddeeff");
}

TEST(DescribeFormat, HexForms) {
    EXPECT_EQ(HexText(0xAB, 4), "0x00AB");
    const uint8_t bytes[] = {0x01, 0xA0, 0xFF};
    EXPECT_EQ(HexBytes(bytes), "01 A0 FF");
    EXPECT_EQ(HexBytes({}), "");
    EXPECT_EQ(VoltageText(1200, 1), "1.2 V");
    EXPECT_EQ(VoltageText(3300, 3), "3.300 V");
}

}  // namespace
}  // namespace nimra_test
