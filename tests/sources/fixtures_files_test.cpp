// Every real table: loads from its dump file, saves back byte for byte, and is
// found again inside a larger image behind a valid entry point.

#include <gtest/gtest.h>

#include "file_support.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_files_test;

namespace {

fs::path FixturePath(const std::string& Name) {
    return fs::path(nimra_test::FixturesDir()) / "tables" / (Name + ".rsmb");
}

}  // namespace

TEST(FixtureFiles, LoadAndSaveBackByteForByte) {
    TempDir dir;
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto source = FixturePath(name);
        const Bytes original = ReadFile(source);
        const auto expected = Snapshot(*nimra_test::FixtureReader(name));

        TSMBios fromConstructor(U16(source));
        EXPECT_TRUE(Snapshot(fromConstructor).List == expected.List);
        EXPECT_EQ(Snapshot(fromConstructor).TouchSum, expected.TouchSum);

        TSMBios loaded(false);
        loaded.LoadFromFile(U16(source), true);
        const auto state = Snapshot(loaded);
        EXPECT_EQ(std::memcmp(&state.Raw, &expected.Raw, 8), 0);
        EXPECT_EQ(state.Table, expected.Table);
        EXPECT_TRUE(state.List == expected.List);
        EXPECT_EQ(state.TouchSum, expected.TouchSum);

        const auto copy = dir / (fs::path(name).u16string() + u" kopie.rsmb");
        loaded.SaveToFile(U16(copy));
        EXPECT_TRUE(ReadFile(copy) == original);
    }
}

TEST(FixtureFiles, FoundInsideAnImage) {
    TempDir dir;
    const auto path = dir / u"firmware image.bin";
    uint32_t seed = 7;
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto fixture = nimra_test::LoadFixture(name);
        ASSERT_LE(fixture.Table.size(), 0xFFFFu);
        // Filler, a stray anchor, the entry point at a boundary that moves with
        // each table, the table, more filler.
        const size_t at = 65536 + 16 * (seed * 977 % 4096);
        Bytes image = Filler(at + fixture.Table.size() + 40000, seed++);
        Bytes stray = EntryPoint({static_cast<uint16_t>(fixture.Table.size())});
        stray[0x04] ^= 0x80;
        Put(image, at - 32, stray);
        Put(image, at, EntryPoint({static_cast<uint16_t>(fixture.Table.size()), fixture.Header.SMBIOSMajorVersion,
                                   fixture.Header.SMBIOSMinorVersion, fixture.Header.DmiRevision}));
        Put(image, at + 31, fixture.Table);
        WriteFile(path, image);

        // A reader that holds the fixture's dump keeps its Used20CallingMethod.
        TSMBios reader(U16(FixturePath(name)));
        reader.FindAndLoadFromFile(U16(path));
        const auto state = Snapshot(reader);
        const auto expected = Snapshot(*nimra_test::FixtureReader(name));
        EXPECT_EQ(std::memcmp(&state.Raw, &expected.Raw, 8), 0);
        EXPECT_EQ(state.Table, fixture.Table);
        EXPECT_TRUE(state.List == expected.List);
        EXPECT_EQ(state.TouchSum, expected.TouchSum);
    }
}
