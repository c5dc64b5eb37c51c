// The values that the descriptions and the classes view both work out from
// the same bytes: their edge values, where a slip in a mask, a shift or a
// byte order would show.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "smbios/catalog/battery_probe_codes.h"
#include "smbios/catalog/cache_codes.h"
#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/catalog/memory_codes.h"
#include "smbios/catalog/uuid.h"

using namespace usmbios::catalog;

namespace {

TEST(CatalogValues, RomSizeAndItsExtendedField) {
    EXPECT_EQ(BiosRomKilobytes(0x00), 64u);
    EXPECT_EQ(BiosRomKilobytes(0x0F), 1024u);
    EXPECT_EQ(BiosRomKilobytes(0xFF), 16384u);  // no wrap at the byte's end
    struct Case {
        uint16_t Field;
        uint16_t Size;
        uint8_t Unit;
    };
    const Case cases[] = {
        {0x0010, 16, 0}, {0x3FFF, 0x3FFF, 0}, {0x4001, 1, 1}, {0x8002, 2, 2}, {0xFFFF, 0x3FFF, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        const TExtendedRomSize size = ExtendedRomSize(c.Field);
        EXPECT_EQ(size.Size, c.Size);
        EXPECT_EQ(size.Unit, c.Unit);
    }
}

TEST(CatalogValues, CacheLevelModuleSizeAndDesignCapacity) {
    EXPECT_EQ(CacheLevel(0x0000), 1u);
    EXPECT_EQ(CacheLevel(0x038A), 3u);  // mode, enabled and socketed bits do not leak in
    EXPECT_EQ(CacheLevel(0xFFFF), 8u);
    EXPECT_EQ(ModuleSizeMegabytes(0), 1u);
    EXPECT_EQ(ModuleSizeMegabytes(31), uint64_t{1} << 31);
    EXPECT_EQ(ModuleSizeMegabytes(32), uint64_t{1} << 32);  // wider than 32 bits
    EXPECT_EQ(ModuleSizeMegabytes(63), uint64_t{1} << 63);
    EXPECT_EQ(ModuleSizeMegabytes(0xFF), uint64_t{1} << 63);  // every byte gives a defined shift
    EXPECT_EQ(DesignCapacityMilliwattHours(4400, 1), 4400u);
    EXPECT_EQ(DesignCapacityMilliwattHours(0xFFFF, 0xFF), 0xFFFFu * 0xFFu);  // no 16-bit wrap
    EXPECT_EQ(DesignCapacityMilliwattHours(1000, 0), 0u);
}

TEST(CatalogValues, SramTypesKeepBothTexts) {
    EXPECT_EQ(StandardText(kCacheSramTypes, 2), "Non-burst");
    EXPECT_EQ(ClassText(kCacheSramTypes, 2), "Non-Burst");
    EXPECT_EQ(ClassText(kCacheSramTypes, 6), "Asynchronous");
    EXPECT_EQ(StandardText(kCacheSramTypes, 7), "");
}

TEST(CatalogValues, UuidByteOrderAndCase) {
    constexpr std::array<uint8_t, 16> bytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                               0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(UuidText(bytes, false, false), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(UuidText(bytes, true, false), "33221100-5544-7766-8899-aabbccddeeff");
    EXPECT_EQ(UuidText(bytes, true, true), "33221100-5544-7766-8899-AABBCCDDEEFF");
}

TEST(CatalogValues, DatesAroundTheOleEpoch) {
    struct Case {
        double Ole;
        std::string_view Text;
    };
    const Case cases[] = {
        {0, "1899-12-30"},     {1, "1899-12-31"},     {2, "1900-01-01"},  {-1, "1899-12-29"},
        {60, "1900-02-28"},    {61, "1900-03-01"},    // 1900 is no leap year
        {25569, "1970-01-01"}, {29251, "1980-01-31"}, {36585, "2000-02-29"}, {36586, "2000-03-01"},
        {36585.75, "2000-02-29"},  // the time of day is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(OleDateText(c.Ole), c.Text);
        const TCalendarDate date = DateOfDayNumber(static_cast<int64_t>(c.Ole) + kOleEpoch);
        EXPECT_EQ(DayNumber(date) - kOleEpoch, static_cast<int64_t>(c.Ole));
    }
}

TEST(CatalogValues, SbdsDateUnpacksItsThreeFields) {
    struct Case {
        uint16_t Packed;
        int64_t Year;
        unsigned Month, Day;
    };
    const Case cases[] = {
        {0x0000, 1980, 0, 0},                   // as stored: month and day 0 are not mended
        {(20 << 9) | (2 << 5) | 29, 2000, 2, 29},
        {0xFFFF, 2107, 15, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Packed);
        const TCalendarDate date = SbdsDate(c.Packed);
        EXPECT_EQ(date.Year, c.Year);
        EXPECT_EQ(date.Month, c.Month);
        EXPECT_EQ(date.Day, c.Day);
    }
}

}  // namespace
