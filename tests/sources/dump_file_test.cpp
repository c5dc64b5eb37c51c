// Dump files: SaveToFile, LoadFromFile with and without the rebuild, the
// file-name constructor, short and hostile files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "file_support.h"
#include "smbios/detail/test_seam.h"

using namespace usmbios;
using namespace nimra_files_test;

// Every operator new and new[] of this test program records its size, so a test
// can tell how much the library asked for.
std::atomic<size_t> LargestAllocation{0};

namespace {
void* Allocate(size_t Size) {
    size_t seen = LargestAllocation.load();
    while (Size > seen && !LargestAllocation.compare_exchange_weak(seen, Size)) {}
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t Size) { return Allocate(Size); }
void* operator new[](size_t Size) { return Allocate(Size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// A reader over the sample table, built, with distinctive header bytes.
std::unique_ptr<TSMBios> SampleReader() {
    auto reader = std::make_unique<TSMBios>(false);
    TRawSMBIOSData header{};
    header.Used20CallingMethod = 1;
    header.SMBIOSMajorVersion = 2;
    header.SMBIOSMinorVersion = 8;
    header.DmiRevision = 0x21;
    detail::TReaderTestSeam::Load(*reader, header, SampleTable());
    return reader;
}

}  // namespace

TEST(DumpFile, SaveWritesTheHeaderAndTheTable) {
    TempDir dir;
    const auto path = dir / u"sample.bin";
    SampleReader()->SaveToFile(U16(path));
    EXPECT_EQ(ReadFile(path), Dump(SampleTable(), 1, 2, 8, 0x21));
}

TEST(DumpFile, EmptyReaderSavesEightBytesThatLoadAsNoBlock) {
    TempDir dir;
    const auto path = dir / u"empty.bin";
    TSMBios(false).SaveToFile(U16(path));
    EXPECT_EQ(ReadFile(path), Bytes(8, 0));

    auto reader = SampleReader();
    reader->LoadFromFile(U16(path), true);
    EXPECT_EQ(reader->RawSMBIOSData().Length, 0u);
    EXPECT_EQ(reader->RawSMBIOSData().SMBIOSTableData, nullptr);
    EXPECT_TRUE(reader->SMBiosTablesList().empty());
    EXPECT_FALSE(reader->HasProcessorInfo());
    ASSERT_NE(reader->BiosInfo(), nullptr);
    EXPECT_EQ(reader->BiosInfo()->RAWBiosInformation, nullptr);
}

TEST(DumpFile, SaveReplacesALongerFile) {
    TempDir dir;
    const auto path = dir / u"old.bin";
    WriteFile(path, Bytes(100000, 0xAB));
    SampleReader()->SaveToFile(U16(path));
    EXPECT_EQ(ReadFile(path), Dump(SampleTable(), 1, 2, 8, 0x21));
}

// A save writes a file beside the target and renames it over it: afterwards the
// folder holds the target alone, with its mode (Linux) and through a link the
// linked file is replaced, the link kept.
TEST(DumpFile, SaveReplacesTheFileWhole) {
    TempDir dir;
    const auto path = dir / u"kept.bin";
    WriteFile(path, Dump(nimra_test::Table({nimra_test::Structure{17, 0x1100, nimra_test::Body(0x15), {}}})));
#ifndef _WIN32
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    SampleReader()->SaveToFile(U16(path));
    EXPECT_EQ(ReadFile(path), Dump(SampleTable(), 1, 2, 8, 0x21));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
#ifndef _WIN32
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto link = dir / u"link.bin";
    fs::create_symlink("kept.bin", link);
    TSMBios(false).SaveToFile(U16(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(path), Bytes(8, 0));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
#endif
}

// Where a rename would part the file from its other names (a hard link), the
// save writes it in place: both names show the new content whole, whether it
// is longer or shorter than the old. A name of 245 bytes, longest the folder takes but
// for a temporary file's additions, saves and is saved over.
TEST(DumpFile, SavesWhereARenameCannot) {
    TempDir dir;
    const auto path = dir / u"linked.bin", other = dir / u"other.bin";
    WriteFile(path, Bytes(10, 0xAB));  // shorter than the new content, then longer
    fs::create_hard_link(path, other);
    SampleReader()->SaveToFile(U16(path));
    EXPECT_EQ(ReadFile(other), Dump(SampleTable(), 1, 2, 8, 0x21));  // the link is kept
    TSMBios(false).SaveToFile(U16(other));
    EXPECT_EQ(ReadFile(path), Bytes(8, 0));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);

    const auto longName = dir / std::u16string(245, u'n');
    for (int i = 0; i < 2; ++i) {
        SampleReader()->SaveToFile(U16(longName));
        EXPECT_EQ(ReadFile(longName), Dump(SampleTable(), 1, 2, 8, 0x21));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
}

TEST(DumpFile, LoadWithRebuildReplacesEverything) {
    TempDir dir;
    const auto path = dir / u"load.bin";
    const Bytes table = SampleTable();
    WriteFile(path, Dump(table, 1, 3, 4, 0x30));

    auto reader = nimra_test::Reader(nimra_test::Table({nimra_test::Structure{17, 0x1100, nimra_test::Body(0x15), {}}}));
    reader->LoadFromFile(U16(path), true);
    const auto raw = reader->RawSMBIOSData();
    EXPECT_EQ(raw.Used20CallingMethod, 1);
    EXPECT_EQ(raw.SMBIOSMajorVersion, 3);
    EXPECT_EQ(raw.SMBIOSMinorVersion, 4);
    EXPECT_EQ(raw.DmiRevision, 0x30);
    EXPECT_EQ(HeldTable(*reader), table);
    EXPECT_EQ(reader->SmbiosVersion(), u"3.4");
    EXPECT_FALSE(reader->HasMemoryDeviceInfo());
    ASSERT_EQ(reader->ProcessorInfo().size(), 1u);
    ASSERT_EQ(reader->CacheInfo().size(), 2u);
    EXPECT_EQ(reader->ProcessorInfo()[0]->L1Chache, reader->CacheInfo()[0]);
    EXPECT_EQ(reader->ProcessorInfo()[0]->L2Chache, reader->CacheInfo()[1]);
    EXPECT_EQ(reader->SMBiosTablesList().size(), 6u);
    EXPECT_EQ(reader->GetSMBiosString(reader->SearchSMBiosTable(TSMBiosTablesTypes::BIOSInformation) + 0x18, 1),
              "Vendor");
}

// Without the rebuild the reader must not keep objects or list entries that
// describe the released block: they are released at once, and the caller's
// rebuild (as the file-name constructor does) builds the new ones.
TEST(DumpFile, LoadWithoutRebuildReleasesTheOldObjectsAtOnce) {
    TempDir dir;
    const auto path = dir / u"nobuild.bin";
    const Bytes table = SampleTable();
    WriteFile(path, Dump(table));

    auto reader = SampleReader();
    ASSERT_TRUE(reader->HasProcessorInfo());
    reader->LoadFromFile(U16(path), false);
    EXPECT_EQ(HeldTable(*reader), table);
    EXPECT_EQ(reader->RawSMBIOSData().Used20CallingMethod, 0);
    EXPECT_TRUE(reader->SMBiosTablesList().empty());
    EXPECT_EQ(reader->BiosInfo(), nullptr);
    EXPECT_EQ(reader->SysInfo(), nullptr);
    EXPECT_FALSE(reader->HasProcessorInfo());
    EXPECT_FALSE(reader->HasCacheInfo());
    EXPECT_EQ(nimra_test::TouchEverything(*reader), 0u);

    detail::TReaderTestSeam::ListAndBuild(*reader);
    EXPECT_EQ(Snapshot(*reader).TouchSum, Snapshot(*nimra_test::Reader(table, 2, 7)).TouchSum);
    EXPECT_EQ(reader->ProcessorInfo().size(), 1u);
}

TEST(DumpFile, FileNameConstructorLoadsAndBuilds) {
    TempDir dir;
    const auto path = dir / u"ctor.bin";
    WriteFile(path, Dump(SampleTable(), 0, 2, 4));
    TSMBios reader(U16(path));
    EXPECT_EQ(reader.SmbiosVersion(), u"2.4");
    EXPECT_EQ(reader.ProcessorInfo().size(), 1u);
    ASSERT_NE(reader.BiosInfo(), nullptr);
    EXPECT_NE(reader.BiosInfo()->RAWBiosInformation, nullptr);
    EXPECT_TRUE(reader.DataString().empty());

    EXPECT_THROW(TSMBios(U16(dir / u"missing.bin")), EFileOpenError);
    WriteFile(dir / u"short.bin", Bytes{0, 2, 4, 0, 10, 0, 0, 0, 1});
    EXPECT_THROW(TSMBios(U16(dir / u"short.bin")), EStreamReadError);
}

TEST(DumpFile, ExtraBytesBehindTheTableAreIgnored) {
    TempDir dir;
    const auto path = dir / u"extra.bin";
    Bytes content = Dump(SampleTable());
    content.insert(content.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x7F, 4});
    WriteFile(path, content);
    TSMBios reader(false);
    reader.LoadFromFile(U16(path), true);
    EXPECT_EQ(HeldTable(reader), SampleTable());
}

// Short files fail with "Stream read error" and leave the reader exactly as it was.
TEST(DumpFile, ShortFilesFailAndLeaveTheReaderAsItWas) {
    const Bytes full = Dump(SampleTable());
    struct Case {
        const char* Name;
        Bytes Content;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one header byte", {2}},
        {"seven header bytes", Bytes(full.begin(), full.begin() + 7)},
        {"header only", Bytes(full.begin(), full.begin() + 8)},
        {"one table byte short", Bytes(full.begin(), full.end() - 1)},
        {"claims 4 GiB, holds one byte", {0, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"claims 2 GiB, holds none", {0, 3, 0, 0, 0x00, 0x00, 0x00, 0x80}},
    };
    TempDir dir;
    for (bool build : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (build ? ", rebuild" : ", no rebuild"));
            const auto path = dir / u"short.bin";
            WriteFile(path, c.Content);
            auto reader = SampleReader();
            const ReaderState before = Snapshot(*reader);
            try {
                reader->LoadFromFile(U16(path), build);
                ADD_FAILURE() << "no error";
            } catch (const EStreamReadError& e) {
                EXPECT_STREQ(e.what(), "Stream read error");
            }
            EXPECT_TRUE(Snapshot(*reader) == before);
        }
    }
}

// A header Length that the file cannot back is refused before a block of that
// size is asked for.
TEST(DumpFile, HugeClaimedLengthAllocatesNothingLarge) {
    TempDir dir;
    const auto path = dir / u"huge.bin";
    WriteFile(path, Bytes{0, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    TSMBios reader(false);
    LargestAllocation = 0;
    EXPECT_THROW(reader.LoadFromFile(U16(path), true), EStreamReadError);
    EXPECT_LT(LargestAllocation.load(), size_t{1} << 20);
}

#ifndef _WIN32
// A file whose size is unknown (a character device) is read in steps: /dev/zero
// claims Length 0 and loads an empty block; /dev/null is empty.
TEST(DumpFile, DevicesWithoutASize) {
    if (!fs::exists("/dev/zero") || !fs::exists("/dev/null")) GTEST_SKIP() << "no /dev/zero or /dev/null";
    auto reader = SampleReader();
    reader->LoadFromFile(u"/dev/zero", true);
    EXPECT_EQ(reader->RawSMBIOSData().Length, 0u);
    EXPECT_TRUE(reader->SMBiosTablesList().empty());
    reader = SampleReader();
    const ReaderState before = Snapshot(*reader);
    EXPECT_THROW(reader->LoadFromFile(u"/dev/null", true), EStreamReadError);
    EXPECT_TRUE(Snapshot(*reader) == before);
}

// The failure names the system's reason beside the library's text.
TEST(DumpFile, WriteFailureIsAStreamWriteError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto reader = SampleReader();
    const ReaderState before = Snapshot(*reader);
    try {
        reader->SaveToFile(u"/dev/full");
        ADD_FAILURE() << "no error";
    } catch (const EStreamWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
        EXPECT_EQ(e.Reason, "No space left on device");
    }
    EXPECT_TRUE(Snapshot(*reader) == before);
}
#endif

// Names are UTF-16: a name outside ASCII reaches the file system intact.
TEST(DumpFile, NonAsciiNames) {
    TempDir dir;
    for (const std::u16string name : {u"dümp €.bin", u"таблица.bin", u"\U0001F4BE.bin"}) {
        const auto path = dir / name;
        SampleReader()->SaveToFile(U16(path));
        ASSERT_TRUE(fs::exists(path)) << Utf8(path);
        EXPECT_EQ(fs::file_size(path), 8 + SampleTable().size());
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

        TSMBios reader(U16(path));
        EXPECT_EQ(HeldTable(reader), SampleTable());
        reader.LoadFromFile(U16(path), true);
        EXPECT_EQ(reader.ProcessorInfo().size(), 1u);
        fs::remove(path);
    }
}
