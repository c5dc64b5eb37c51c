// BIOS, System, Base Board and Chassis Information against the oracle: every
// Length boundary, every code of every code table, every bit of every list.

#include <gtest/gtest.h>

#include <random>

#include "listed.h"
#include "oracle.h"
#include "support/builder.h"

namespace nimra_test {
namespace {

// Codes the current SMBIOS standard defines that the oracle prints otherwise, by
// code and by Length. The firmware types have none at present.
const std::vector<TListedDifference> Listed = {};
const std::vector<TListedDifference> LengthListed = {};

const std::vector<std::string> Strings = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};

const TOracleSweeps Sweeps{Strings, Listed, LengthListed};

Bytes BiosBody() {
    Bytes b = Body(0x1A);
    b[0x04 - 4] = 1;
    b[0x05 - 4] = 2;
    b[0x08 - 4] = 3;
    PutU16(b, 0x06 - 4, 0xE800);
    b[0x09 - 4] = 0xFF;
    PutU64(b, 0x0A - 4, 0x000000007FFF9E90ull);
    b[0x12 - 4] = 0x83;
    b[0x13 - 4] = 0x0D;
    b[0x14 - 4] = 5;
    b[0x15 - 4] = 26;
    b[0x16 - 4] = 1;
    b[0x17 - 4] = 13;
    PutU16(b, 0x18 - 4, 0x0020);
    return b;
}

TEST(DescribeFirmware, BiosAtEveryLength) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Lengths(0, BiosBody());
}

TEST(DescribeFirmware, BiosSizesAddressesAndRevisions) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::vector<Structure> structures;
    auto add = [&](uint16_t segment, uint8_t rom, uint16_t extended, uint8_t major, uint8_t minor, int length) {
        Bytes b = BiosBody();
        PutU16(b, 0x06 - 4, segment);
        b[0x09 - 4] = rom;
        PutU16(b, 0x18 - 4, extended);
        b[0x14 - 4] = b[0x16 - 4] = major;
        b[0x15 - 4] = b[0x17 - 4] = minor;
        b.resize(static_cast<size_t>(length - 4));
        structures.push_back({0, static_cast<uint16_t>(structures.size()), b, Strings});
    };
    for (uint16_t segment : {0x0000, 0x0001, 0x8000, 0xE000, 0xEA52, 0xF000, 0xFFFF}) add(segment, 0, 0, 1, 0, 0x1A);
    for (int rom = 0; rom <= 0xFF; ++rom) add(0xF000, static_cast<uint8_t>(rom), 0x0010, 1, 0, 0x18);
    for (uint16_t extended : {0x0000, 0x0001, 0x0400, 0x3FFF, 0x4000, 0x4002, 0x7FFF, 0x8003, 0xC001})
        add(0xF000, 0xFF, extended, 1, 0, 0x1A);
    for (auto [major, minor] : {std::pair{0, 0}, {0xFF, 0xFF}, {0xFF, 0}, {0, 0xFF}, {0xFE, 0xFE}})
        add(0xF000, 0x3F, 0, static_cast<uint8_t>(major), static_cast<uint8_t>(minor), 0x1A);
    ExpectEqualToOracle(structures);
}

TEST(DescribeFirmware, BiosCharacteristicBits) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Bits(0, BiosBody(), 0x0A, 4, "Characteristics");
    Sweeps.Bits(0, BiosBody(), 0x0E, 4, "Characteristics");
    Sweeps.Bits(0, BiosBody(), 0x12, 2, "Characteristics");
}

Bytes SystemBody() {
    Bytes b = Body(0x1B);
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    for (int i = 0; i < 16; ++i) b[0x08 - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(0x10 * i + 15 - i);
    b[0x18 - 4] = 6;
    b[0x19 - 4] = 5;
    b[0x1A - 4] = 6;
    return b;
}

TEST(DescribeFirmware, SystemAtEveryLengthAndUuidOrderByVersion) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    for (auto [major, minor] : {std::pair{2, 3}, {2, 5}, {2, 6}, {3, 0}}) {
        SCOPED_TRACE(std::to_string(major) + "." + std::to_string(minor));
        Sweeps.Lengths(1, SystemBody(), static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
    }
}

TEST(DescribeFirmware, SystemUuidSpecialValues) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::vector<Structure> structures;
    for (uint8_t fill : {0x00, 0xFF, 0x01}) {
        for (int first : {-1, 0x00, 0xFF}) {
            Bytes b = SystemBody();
            std::fill(b.begin() + 4, b.begin() + 20, fill);
            if (first >= 0) b[4] = static_cast<uint8_t>(first);
            structures.push_back({1, static_cast<uint16_t>(structures.size()), b, Strings});
        }
    }
    ExpectEqualToOracle(structures, 2, 8);
}

TEST(DescribeFirmware, SystemWakeUpTypes) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Codes(1, SystemBody(), 0x18, "Wake-up Type");
}

Bytes BoardBody() {
    Bytes b = Body(0x13);
    for (int i = 0; i < 5; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    b[0x09 - 4] = 0x09;
    b[0x0A - 4] = 6;
    PutU16(b, 0x0B - 4, 0x0003);
    b[0x0D - 4] = 0x0A;
    b[0x0E - 4] = 2;
    PutU16(b, 0x0F - 4, 0x0021);
    PutU16(b, 0x11 - 4, 0xFFFE);
    return b;
}

TEST(DescribeFirmware, BaseBoardAtEveryLength) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Lengths(2, BoardBody());
    Bytes none = BoardBody();
    none[0x0E - 4] = 0;
    Sweeps.Lengths(2, Bytes(none.begin(), none.begin() + 0x0B));
}

TEST(DescribeFirmware, BaseBoardFeaturesAndTypes) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    Sweeps.Bits(2, BoardBody(), 0x09, 1, "Features");
    Sweeps.Codes(2, BoardBody(), 0x0D, "Type");
}

// Two contained elements of RecordSize bytes each, then the SKU string.
Bytes ChassisBody(uint8_t RecordSize = 3) {
    Bytes b = Body(0x15);
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    b[0x05 - 4] = 0x97;  // locked rack mount chassis
    b[0x09 - 4] = 3;
    b[0x0A - 4] = 4;
    b[0x0B - 4] = 5;
    b[0x0C - 4] = 3;
    PutU32(b, 0x0D - 4, 0x12345678);
    b[0x11 - 4] = 2;
    b[0x12 - 4] = 1;
    b[0x13 - 4] = 2;
    b[0x14 - 4] = RecordSize;
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i < RecordSize; ++i) b.push_back(static_cast<uint8_t>(e == 0 ? (Bytes{0x84, 1, 2, 9})[i % 4]
                                                                              : (Bytes{0x0A, 1, 1, 7})[i % 4]));
    b.push_back(5);
    return b;
}

TEST(DescribeFirmware, ChassisAtEveryLengthAndRecordSize) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    for (uint8_t size : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(size);
        Sweeps.Lengths(3, ChassisBody(size));
    }
}

TEST(DescribeFirmware, ChassisCodeTables) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    const struct {
        size_t Offset;
        const char* Field;
    } tables[] = {{0x05, "Type"},  // with and without the lock bit
                  {0x09, "Boot-up State"}, {0x0A, "Power Supply State"}, {0x0B, "Thermal State"},
                  {0x0C, "Security Status"}, {0x11, "Height"}, {0x12, "Number Of Power Cords"}};
    for (const auto& t : tables) Sweeps.Codes(3, ChassisBody(), t.Offset, t.Field);
}

TEST(DescribeFirmware, ChassisElementKinds) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    // One structure per element type byte: board types below 80h, structure types above.
    Sweeps.Codes(3, ChassisBody(), 0x15, "Contained Elements");
}

// Seeded random bodies at random Lengths up to beyond the longest defined.
TEST(DescribeFirmware, RandomBodiesMatchOracle) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::mt19937 random(0x0F1A3);
    for (auto [type, longest] : {std::pair<uint8_t, size_t>{0, 0x1A}, {1, 0x1B}, {2, 0x13}, {3, 0x1C}}) {
        for (auto [major, minor] : {std::pair<uint8_t, uint8_t>{2, 5}, {3, 0}}) {
            std::vector<Structure> structures;
            for (int i = 0; i < 150; ++i) {
                Bytes body = RandomBody(random, 4 + random() % (longest + 8));
                if (type == 3 && body.size() > 0x10) body[0x10] %= 4;  // a few contained elements
                if (type == 2 && body.size() > 0x0A) body[0x0A] %= 6;  // a few contained handles
                structures.push_back({type, 0, body, Strings});
            }
            SCOPED_TRACE("type " + std::to_string(type) + ", version " + std::to_string(major));
            ExpectEqualToOracle(structures, major, minor);
        }
    }
}

}  // namespace
}  // namespace nimra_test
