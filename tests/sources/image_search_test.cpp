// FindAndLoadFromFile: the candidate search on 16-byte boundaries, the tests of
// a candidate in their order, the table behind the entry point.

#include <gtest/gtest.h>

#include "file_support.h"
#include "smbios/detail/test_seam.h"

using namespace usmbios;
using namespace nimra_files_test;

namespace {

std::unique_ptr<TSMBios> LoadedReader(uint8_t Used20 = 1) {
    auto reader = std::make_unique<TSMBios>(false);
    TRawSMBIOSData header{};
    header.Used20CallingMethod = Used20;
    header.SMBIOSMajorVersion = 3;
    header.SMBIOSMinorVersion = 3;
    header.DmiRevision = 9;
    detail::TReaderTestSeam::Load(*reader, header, nimra_test::Table({nimra_test::Structure{17, 0x1100, nimra_test::Body(0x15), {}}}));
    return reader;
}

// The image: filler, then the parts at their offsets.
Bytes Image(size_t Size, std::initializer_list<std::pair<size_t, Bytes>> Parts) {
    Bytes image = Filler(Size);
    for (const auto& [offset, part] : Parts) Put(image, offset, part);
    return image;
}

Bytes EntryPointFor(const Bytes& Table, uint8_t Major = 2, uint8_t Minor = 7, uint8_t Revision = 0) {
    return EntryPoint({static_cast<uint16_t>(Table.size()), Major, Minor, Revision});
}

// "_SM_" at a boundary that fails the later tests.
Bytes WithoutDmi() {
    Bytes ep = EntryPointFor(SampleTable());
    ep[0x12] = 'X';
    return ep;
}
Bytes BadChecksum() {
    Bytes ep = EntryPointFor(SampleTable());
    ep[0x04] ^= 1;
    return ep;
}

struct Found {
    bool Loaded = false;
    std::string Error;
    std::unique_ptr<TSMBios> Reader;
};

Found Search(const Bytes& Content, const std::u16string& Name = u"image.bin") {
    TempDir dir;
    const auto path = dir / Name;
    WriteFile(path, Content);
    Found f;
    f.Reader = LoadedReader();
    try {
        f.Reader->FindAndLoadFromFile(U16(path));
        f.Loaded = true;
    } catch (const ESMBiosNotFoundError& e) {
        f.Error = e.what();
    }
    return f;
}

}  // namespace

TEST(ImageSearch, TakesTheTableBehindTheEntryPoint) {
    const Bytes table = SampleTable();
    const Bytes image = Image(8192, {{4096, EntryPointFor(table, 2, 6, 0x21)}, {4096 + 31, table}});
    auto f = Search(image);
    ASSERT_TRUE(f.Loaded) << f.Error;
    const auto raw = f.Reader->RawSMBIOSData();
    EXPECT_EQ(raw.SMBIOSMajorVersion, 2);
    EXPECT_EQ(raw.SMBIOSMinorVersion, 6);
    EXPECT_EQ(raw.DmiRevision, 0x21);  // the entry point revision at 0Ah, not the BCD revision
    EXPECT_EQ(raw.Used20CallingMethod, 1);  // kept from the earlier load
    EXPECT_EQ(HeldTable(*f.Reader), table);
    EXPECT_EQ(f.Reader->ProcessorInfo().size(), 1u);
    EXPECT_EQ(f.Reader->CacheInfo().size(), 2u);
    EXPECT_FALSE(f.Reader->HasMemoryDeviceInfo());
    EXPECT_EQ(f.Reader->SMBiosTablesList().size(), 6u);
}

// Which candidate wins, for images that differ in one point each.
TEST(ImageSearch, CandidateSelection) {
    const Bytes table = SampleTable();
    const Bytes other = nimra_test::Table({nimra_test::Structure{17, 0x1101, nimra_test::Body(0x15), {}}});
    const Bytes ep = EntryPointFor(table);
    Bytes unaligned = Image(4096, {{1032, ep}, {1032 + 31, table}});
    Bytes zeroLength = EntryPoint({static_cast<uint16_t>(table.size()), 2, 7, 0, 0});
    zeroLength[0x04] = 0x55;  // nothing is summed
    Bytes addressElsewhere = EntryPoint({static_cast<uint16_t>(table.size()), 2, 7, 0, 0x1F, 0x200});
    Bytes shortLength = EntryPoint({static_cast<uint16_t>(table.size()), 2, 7, 0, 0x1E});
    // L = 32 with bytes 0 to 31 of the file summing to 0: still rejected, the
    // checksum would cover a byte the search does not hold.
    Bytes longLength = EntryPoint({static_cast<uint16_t>(table.size()), 2, 7, 0, 0x20});
    uint8_t sum = 0;
    for (uint8_t b : longLength) sum = static_cast<uint8_t>(sum + b);
    Bytes longTable = table;
    longTable[0] = static_cast<uint8_t>(0x100 - sum);  // byte 31 of the file completes the sum
    Bytes longWithTable = longLength;
    longWithTable.insert(longWithTable.end(), longTable.begin(), longTable.end());

    struct Case {
        const char* Name;
        Bytes Image;
        bool Loads;
        Bytes Table;
    };
    const Case cases[] = {
        {"at offset 0", Image(1024, {{0, ep}, {31, table}}), true, table},
        {"only anchor off the 16-byte grid", unaligned, false, {}},
        {"stray anchor without _DMI_ before a valid one",
         Image(4096, {{512, WithoutDmi()}, {528, ep}, {528 + 31, table}}), true, table},
        {"stray anchor with a bad checksum before a valid one",
         Image(4096, {{512, BadChecksum()}, {528, ep}, {528 + 31, table}}), true, table},
        {"two valid entry points: the lower wins",
         Image(4096, {{256, ep}, {256 + 31, table}, {2048, EntryPointFor(other)}, {2048 + 31, other}}), true, table},
        {"entry point length 0 passes the checksum", Image(4096, {{64, zeroLength}, {64 + 31, table}}), true, table},
        {"entry point length 1Eh", Image(4096, {{64, shortLength}, {64 + 31, table}}), true, table},
        {"entry point length above 31 is rejected", Image(4096, {{64, longWithTable}}), false, {}},
        {"table address has no effect", Image(4096, {{64, addressElsewhere}, {64 + 31, table}}), true, table},
        {"no anchor at all", Filler(100000), false, {}},
        {"empty file", {}, false, {}},
        {"anchor cut by the end of the file", Bytes{'_', 'S', 'M'}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto f = Search(c.Image);
        EXPECT_EQ(f.Loaded, c.Loads) << f.Error;
        if (f.Loaded) {
            EXPECT_EQ(HeldTable(*f.Reader), c.Table);
        }
    }
}

// The file must hold at least one byte behind the 31 entry point bytes.
TEST(ImageSearch, EndOfFileRightBehindTheEntryPoint) {
    const Bytes ep = EntryPointFor(SampleTable());
    Bytes exact = Filler(160);
    Put(exact, 160, ep);  // ends exactly at the end of the file
    EXPECT_FALSE(Search(exact).Loaded);

    Bytes oneMore = exact;
    oneMore.push_back(0x42);
    auto f = Search(oneMore);
    ASSERT_TRUE(f.Loaded);
    const auto raw = f.Reader->RawSMBIOSData();
    ASSERT_EQ(raw.Length, SampleTable().size());
    // The one byte read, the rest of the block zero.
    Bytes expected(raw.Length, 0);
    expected[0] = 0x42;
    EXPECT_EQ(HeldTable(*f.Reader), expected);
}

TEST(ImageSearch, ShortRemainderKeepsLengthAndZeroFillsTheRest) {
    const Bytes table = SampleTable();
    const size_t kept = table.size() / 2;
    Bytes image = Image(2048, {{1024, EntryPointFor(table)}});
    image.resize(1024 + 31);
    image.insert(image.end(), table.begin(), table.begin() + static_cast<std::ptrdiff_t>(kept));
    auto f = Search(image);
    ASSERT_TRUE(f.Loaded);
    Bytes expected(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(kept));
    expected.resize(table.size(), 0);
    EXPECT_EQ(HeldTable(*f.Reader), expected);
    EXPECT_EQ(f.Reader->RawSMBIOSData().Length, table.size());
}

TEST(ImageSearch, TableLengthZeroYieldsAnEmptyBlock) {
    const Bytes image = Image(256, {{32, EntryPoint({0})}});
    auto f = Search(image);
    ASSERT_TRUE(f.Loaded);
    EXPECT_EQ(f.Reader->RawSMBIOSData().Length, 0u);
    EXPECT_EQ(f.Reader->RawSMBIOSData().SMBIOSTableData, nullptr);
    EXPECT_TRUE(f.Reader->SMBiosTablesList().empty());
    EXPECT_FALSE(f.Reader->HasMemoryDeviceInfo());
}

TEST(ImageSearch, NotFoundNamesTheFileAsGivenAndChangesNothing) {
    TempDir dir;
    const auto path = dir / u"dümp €.bin";
    WriteFile(path, Filler(5000));
    auto reader = LoadedReader();
    const ReaderState before = Snapshot(*reader);
    try {
        reader->FindAndLoadFromFile(U16(path));
        ADD_FAILURE() << "no error";
    } catch (const ESMBiosNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "SMBIOS information not found in file " + Utf8(path));
    }
    EXPECT_TRUE(Snapshot(*reader) == before);

    // A relative name stays relative in the message.
    const CurrentDir inside(dir.Path());
    try {
        reader->FindAndLoadFromFile(u"dümp €.bin");
        ADD_FAILURE() << "no error";
    } catch (const ESMBiosNotFoundError& e) {
        EXPECT_STREQ(e.what(), "SMBIOS information not found in file d\xC3\xBCmp \xE2\x82\xAC.bin");
    }
}

// The image is read in chunks: candidates and tables that straddle a chunk's
// end are found as anywhere else. Offsets around the first boundaries that any
// power-of-two chunk size from 4 KiB to 1 MiB would have.
TEST(ImageSearch, EntryPointsAcrossReadChunks) {
    const Bytes table = SampleTable();
    const Bytes ep = EntryPointFor(table);
    TempDir dir;
    const auto path = dir / u"chunks.bin";
    for (size_t boundary = 4096; boundary <= (size_t{1} << 20); boundary *= 4) {
        for (const size_t back : {48, 32, 16, 0}) {
            const size_t at = boundary - back;
            SCOPED_TRACE("entry point at " + std::to_string(at));
            Bytes image = Filler(boundary + 8192, static_cast<uint32_t>(at));
            Put(image, at - 16, WithoutDmi());  // a stray candidate just before
            Put(image, at, ep);
            Put(image, at + 31, table);
            WriteFile(path, image);
            auto reader = LoadedReader();
            ASSERT_NO_THROW(reader->FindAndLoadFromFile(U16(path)));
            EXPECT_EQ(HeldTable(*reader), table);
        }
    }
    // The file's end cuts a candidate whose 31 bytes straddle a boundary.
    Bytes image = Filler((size_t{1} << 16) + 16);
    Put(image, (size_t{1} << 16) - 16, Bytes(ep.begin(), ep.begin() + 31));
    image.resize((size_t{1} << 16) + 15);
    WriteFile(path, image);
    auto reader = LoadedReader();
    EXPECT_THROW(reader->FindAndLoadFromFile(U16(path)), ESMBiosNotFoundError);
}
