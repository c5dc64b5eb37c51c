// Cache decoders: sizes, SRAM type sets, error correction and system cache types,
// associativity, the enumeration name tables, and a structure cut after the SRAM types.

#include <gtest/gtest.h>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

struct CacheFields {
    uint16_t Maximum = 0;
    uint16_t Installed = 0;
    uint16_t Supported = 0;
    uint16_t Current = 0;
    uint8_t ErrorCorrection = 0;
    uint8_t SystemCache = 0;
    uint8_t Associativity = 0;
};

Structure Cache(const CacheFields& f) {
    Bytes b = Body(19);
    PutU16(b, 0x07 - 4, f.Maximum);
    PutU16(b, 0x09 - 4, f.Installed);
    PutU16(b, 0x0B - 4, f.Supported);
    PutU16(b, 0x0D - 4, f.Current);
    b[0x10 - 4] = f.ErrorCorrection;
    b[0x11 - 4] = f.SystemCache;
    b[0x12 - 4] = f.Associativity;
    return {7, 0x0700, b, {}};
}

std::unique_ptr<TSMBios> CacheReader(const CacheFields& f) { return Reader(Table({Cache(f)})); }

}  // namespace

TEST(CacheSize, GranularityBit15) {
    const struct {
        uint16_t Field;
        int32_t KB;
    } cases[] = {
        {0x0000, 0}, {0x0001, 1}, {0x0200, 512}, {0x7FFF, 0x7FFF},
        {0x8000, 0}, {0x8001, 64}, {0x8100, 16384}, {0xFFFF, 0x7FFF * 64},
    };
    for (const auto& c : cases) {
        CacheFields max;
        max.Maximum = c.Field;
        CacheFields installed;
        installed.Installed = c.Field;
        EXPECT_EQ(CacheReader(max)->CacheInfo()[0]->GetMaximumCacheSize(), c.KB) << std::hex << c.Field;
        EXPECT_EQ(CacheReader(max)->CacheInfo()[0]->GetInstalledCacheSize(), 0);
        EXPECT_EQ(CacheReader(installed)->CacheInfo()[0]->GetInstalledCacheSize(), c.KB) << std::hex << c.Field;
    }
}

TEST(CacheSRAMTypes, BitsZeroToSix) {
    using S = TCacheSRAMType;
    const struct {
        uint16_t Field;
        std::vector<S> Members;
    } cases[] = {
        {0x0000, {}},
        {0x0001, {S::SROther}},
        {0x0003, {S::SROther, S::SRUnknown}},
        {0x0020, {S::SRSynchronous}},
        {0x0040, {S::SRAsynchronous}},
        {0x007F, {S::SROther, S::SRUnknown, S::SRNon_Burst, S::SRBurst, S::SRPipelineBurst, S::SRSynchronous,
                  S::SRAsynchronous}},
        {0xFF80, {}},
        {0x00A4, {S::SRNon_Burst, S::SRSynchronous}},
    };
    for (const auto& c : cases) {
        TCacheSRAMTypes want;
        for (S m : c.Members) want.insert(m);
        CacheFields f;
        f.Supported = c.Field;
        f.Current = static_cast<uint16_t>(~c.Field);
        const auto r = CacheReader(f);
        const auto* cache = r->CacheInfo()[0];
        EXPECT_EQ(cache->GetSupportedSRAMType(), want) << std::hex << c.Field;
        EXPECT_EQ(cache->GetSupportedSRAMType().bits(), c.Field & 0x7F);
        for (int i = 0; i <= 6; ++i)
            EXPECT_EQ(cache->GetSupportedSRAMType().contains(static_cast<S>(i)), ((c.Field >> i) & 1) != 0);
        EXPECT_EQ(cache->GetCurrentSRAMType().bits(), ~c.Field & 0x7F) << std::hex << c.Field;
    }
}

TEST(CacheErrorCorrection, CodesAboveSixAreUnknown) {
    using E = TErrorCorrectionType;
    const struct {
        uint8_t Code;
        E Type;
    } cases[] = {
        {0, E::ECFiller}, {1, E::ECOther},         {2, E::ECUnknown},       {3, E::ECNone},
        {4, E::ECParity}, {5, E::ECSingle_bitECC}, {6, E::ECMulti_bitECC},  {7, E::ECUnknown},
        {0x80, E::ECUnknown}, {255, E::ECUnknown},
    };
    for (const auto& c : cases) {
        CacheFields f;
        f.ErrorCorrection = c.Code;
        EXPECT_EQ(CacheReader(f)->CacheInfo()[0]->GetErrorCorrectionType(), c.Type) << int(c.Code);
    }
}

TEST(CacheSystemType, CodesAboveFiveAreUnknown) {
    using T = TSystemCacheType;
    const struct {
        uint8_t Code;
        T Type;
    } cases[] = {
        {0, T::SCFiller}, {1, T::SCOther}, {2, T::SCUnknown}, {3, T::SCInstruction},
        {4, T::SCData},   {5, T::SCUnified}, {6, T::SCUnknown}, {255, T::SCUnknown},
    };
    for (const auto& c : cases) {
        CacheFields f;
        f.SystemCache = c.Code;
        EXPECT_EQ(CacheReader(f)->CacheInfo()[0]->GetSystemCacheType(), c.Type) << int(c.Code);
    }
}

TEST(CacheAssociativity, Codes) {
    const char* const texts[] = {
        "Unknown", "Other", "Unknown", "Direct Mapped", "2-way Set-Associative", "4-way Set-Associative",
        "Fully Associative", "8-way Set-Associative", "16-way Set-Associative", "12-way Set-Associative",
        "24-way Set-Associative", "32-way Set-Associative", "48-way Set-Associative",
        "64-way Set-Associative", "20-way Set-Associative",
    };
    for (int code = 0; code <= 255; ++code) {
        CacheFields f;
        f.Associativity = static_cast<uint8_t>(code);
        const std::string want = code < 15 ? texts[code] : "Unknown";
        EXPECT_EQ(CacheReader(f)->CacheInfo()[0]->AssociativityStr(), want) << code;
    }
}

TEST(CacheNameTables, TextsByEnumerator) {
    const std::u16string_view ecc[] = {u"Filler", u"Other",          u"Unknown",      u"None",
                                       u"Parity", u"Single bit ECC", u"Multi bit ECC"};
    const std::u16string_view system[] = {u"Filler", u"Other", u"Unknown", u"Instruction", u"Data", u"Unified"};
    ASSERT_EQ(ErrorCorrectionTypeStr.size(), std::size(ecc));
    ASSERT_EQ(SystemCacheTypeStr.size(), std::size(system));
    for (size_t i = 0; i < std::size(ecc); ++i) EXPECT_EQ(ErrorCorrectionTypeStr[i], ecc[i]) << i;
    for (size_t i = 0; i < std::size(system); ++i) EXPECT_EQ(SystemCacheTypeStr[i], system[i]) << i;
    EXPECT_EQ(ErrorCorrectionTypeStr[static_cast<size_t>(TErrorCorrectionType::ECSingle_bitECC)], u"Single bit ECC");
    EXPECT_EQ(SystemCacheTypeStr[static_cast<size_t>(TSystemCacheType::SCUnified)], u"Unified");
}

TEST(CacheSocketDesignation, StringOrEmpty) {
    Structure s = Cache({});
    s.Strings = {"L1 Cache"};
    EXPECT_EQ(Reader(Table({s}))->CacheInfo()[0]->SocketDesignationStr(), "");
    s.Body[0] = 1;
    EXPECT_EQ(Reader(Table({s}))->CacheInfo()[0]->SocketDesignationStr(), "L1 Cache");
    s.Body[0] = 2;
    EXPECT_EQ(Reader(Table({s}))->CacheInfo()[0]->SocketDesignationStr(), "");
}

// A formatted area of 15 bytes: the last four fields read the string set.
TEST(CacheShortStructure, LastFieldsReadTheStringSet) {
    Structure s = Cache({});
    s.Body.resize(15 - 4);
    s.Body[0] = 1;
    s.Strings = {"X\x04\x05\x07"};
    const auto r = Reader(Table({s}));
    const auto* c = r->CacheInfo()[0];
    EXPECT_EQ(c->RAWCacheInformation->CacheSpeed, 'X');
    EXPECT_EQ(c->GetErrorCorrectionType(), TErrorCorrectionType::ECParity);
    EXPECT_EQ(c->GetSystemCacheType(), TSystemCacheType::SCUnified);
    EXPECT_EQ(c->AssociativityStr(), "8-way Set-Associative");
    EXPECT_EQ(c->SocketDesignationStr(), "X\x04\x05\x07");
}
