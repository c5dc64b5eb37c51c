// Inputs without a size (devices, FIFOs): every loader stops at what the form
// allows or at the documented limit, with the usual messages, and asks for no
// more memory than that.

#ifdef __linux__

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <thread>

#include "file_support.h"
#include "platform/file_io.h"
#include "smbios/detail/test_seam.h"
#include "smbios/dump_recognition.h"
#include "platform/live_table.h"

using namespace usmbios;
using namespace nimra_files_test;

// Recorded by this program's operator new (dump_file_test.cpp).
extern std::atomic<size_t> LargestAllocation;

namespace {

constexpr size_t kLimit = platform::kUnsizedInputLimit;

std::unique_ptr<TSMBios> Sample() {
    auto reader = std::make_unique<TSMBios>(false);
    detail::TReaderTestSeam::Load(*reader, TRawSMBIOSData{0, 2, 8, 0, 0, nullptr}, SampleTable());
    return reader;
}

// What Load throws (its message), or "" when it succeeds; the reader is
// unchanged by a failure, and no allocation went far beyond the limit.
std::string Outcome(const std::function<void(TSMBios&)>& Load) {
    auto reader = Sample();
    const ReaderState before = Snapshot(*reader);
    LargestAllocation = 0;
    std::string message;
    try {
        Load(*reader);
    } catch (const std::exception& e) {
        message = e.what();
        EXPECT_TRUE(Snapshot(*reader) == before) << message;
    }
    EXPECT_LE(LargestAllocation.load(), kLimit + kLimit / 2);
    return message;
}

TEST(UnsizedInputs, DevicesEndAtTheLimitWithTheUsualMessages) {
    if (!fs::exists("/dev/zero") || !fs::exists("/dev/urandom")) GTEST_SKIP() << "no /dev/zero or /dev/urandom";
    TempDir dir;
    WriteFile(dir / u"ep3", nimra_test::EntryPoint3(3, 2, 0xFFFFFFFF));
    WriteFile(dir / u"ep2", nimra_test::EntryPoint2(2, 8, 1000));
    for (const char16_t* device : {u"/dev/zero", u"/dev/urandom"}) {
        const std::string name(device, device + std::char_traits<char16_t>::length(device));
        SCOPED_TRACE(name);
        EXPECT_EQ(Outcome([&](TSMBios& r) { r.FindAndLoadFromFile(device); }),
                  "SMBIOS information not found in file " + name);
        EXPECT_EQ(Outcome([&](TSMBios& r) { r.LoadFromDmidecodeDump(device); }),
                  "SMBIOS information not found in file " + name);
        EXPECT_EQ(Outcome([&](TSMBios& r) { r.LoadFromKernelTables(device, u""); }), "Stream read error");
        // Any form: read once up to the limit, and a device goes on beyond it.
        EXPECT_EQ(Outcome([&](TSMBios& r) { LoadAnyDumpForm(r, fs::path(name)); }), "Stream read error");
        // A 3.x entry point's maximum of 4 GiB does not lift the limit.
        EXPECT_EQ(Outcome([&](TSMBios& r) { r.LoadFromKernelTables(device, U16(dir / u"ep3")); }),
                  "Stream read error");
    }
    // A 2.x entry point's exact length is taken, and no more.
    std::unique_ptr<TSMBios> reader = Sample();
    reader->LoadFromKernelTables(u"/dev/zero", U16(dir / u"ep2"));
    EXPECT_EQ(reader->RawSMBIOSData().Length, 1000u);
    // A dump header of random bytes claims any length: beyond the limit it
    // fails at once, within it the bytes are read (and make some table).
    const std::string random = Outcome([&](TSMBios& r) { r.LoadFromFile(u"/dev/urandom", true); });
    EXPECT_TRUE(random.empty() || random == "Stream read error") << random;
}

// A FIFO: a dump header claiming more than the limit fails before anything
// large is asked for; a claim within it reads what the writer sends.
TEST(UnsizedInputs, FifoDumpHeaderIsCheckedAgainstTheLimit) {
    TempDir dir;
    const auto fifo = dir / u"fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Bytes table = SampleTable();
    struct TCase {
        Bytes Content;
        std::string Message;
    };
    Bytes huge = Dump(table);
    nimra_test::PutU32(huge, 4, static_cast<uint32_t>(kLimit + 1));
    const TCase cases[] = {{Dump(table), ""}, {huge, "Stream read error"}};
    for (const auto& c : cases) {
        std::thread writer([&] { WriteFile(fifo, c.Content); });
        std::string message;
        auto reader = Sample();
        try {
            reader->LoadFromFile(U16(fifo), true);
        } catch (const std::exception& e) {
            message = e.what();
        }
        writer.join();
        EXPECT_EQ(message, c.Message);
        if (message.empty()) {
            EXPECT_EQ(HeldTable(*reader), table);
        }
    }
}

// The live source with the kernel's table file pointing at /dev/zero.
TEST(UnsizedInputs, LiveTableFileOfUnknownSize) {
    if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    nimra_test::TKernelTables folder;
    folder.WriteFile("smbios_entry_point", nimra_test::EntryPoint3(3, 2, 0xFFFFFFFF));
    fs::create_symlink("/dev/zero", folder.Path() / "DMI");
    detail::SetKernelTablesDirectory(folder.Directory());
    LargestAllocation = 0;
    EXPECT_THROW(TSMBios(true), EStreamReadError);
    detail::SetKernelTablesDirectory("");
    EXPECT_LE(LargestAllocation.load(), kLimit + kLimit / 2);
}

}  // namespace

#endif
