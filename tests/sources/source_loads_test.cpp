// The reader's loads over the sources: failures name the file and leave the
// reader as it was; bytes in hand load as the same file would.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "file_support.h"
#include "smbios/dump_recognition.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

namespace nimra_files_test {
namespace {

// Entry points as dmidecode --dump-bin writes them: the table address is 20h.
Bytes EntryPoint2(uint8_t Major, uint8_t Minor, uint32_t Length) {
    return nimra_test::EntryPoint2(Major, Minor, static_cast<uint16_t>(Length), 0x20);
}
Bytes EntryPoint3(uint8_t Major, uint8_t Minor, uint32_t MaxLength) {
    return nimra_test::EntryPoint3(Major, Minor, MaxLength, 0x20);
}

using nimra_test::DmidecodeDumpFile;

// The two loaders of the library: failures name the file, leave the reader as
// it was, and a 3.x table shorter than its maximum size loads.
TEST(SourceLoads, FailuresLeaveTheReader) {
    TempDir dir;
    const auto file = [&](const char* Name) { return Utf8(dir.Path() / Name); };
    const auto fixture = nimra_test::LoadFixture("qemu-kvm-2007");
    const auto n = static_cast<uint32_t>(fixture.Table.size());
    Bytes badSum = DmidecodeDumpFile(EntryPoint2(2, 4, n), fixture.Table);
    badSum[4] ^= 1;
    Bytes shortTable = DmidecodeDumpFile(EntryPoint2(2, 4, n + 1), fixture.Table);
    WriteFile(dir.Path() / "bad-sum.bin", badSum);
    WriteFile(dir.Path() / "short.bin", shortTable);
    WriteFile(dir.Path() / "not-ep", fixture.Table);
    WriteFile(dir.Path() / "DMI", fixture.Table);

    const auto u16 = [](const std::string& s) { return std::u16string(s.begin(), s.end()); };
    struct TCase {
        const char* Name;
        std::function<void(usmbios::TSMBios&)> Load;
        std::string Message;  // start of what()
    };
    const TCase cases[] = {
        {"checksum", [&](usmbios::TSMBios& r) { r.LoadFromDmidecodeDump(u16(file("bad-sum.bin"))); },
         "SMBIOS information not found in file " + file("bad-sum.bin")},
        {"short table", [&](usmbios::TSMBios& r) { r.LoadFromDmidecodeDump(u16(file("short.bin"))); },
         "Stream read error"},
        {"absent dump", [&](usmbios::TSMBios& r) { r.LoadFromDmidecodeDump(u16(file("absent"))); },
         "Cannot open file \""},
        {"bad entry point file",
         [&](usmbios::TSMBios& r) { r.LoadFromKernelTables(u16(file("DMI")), u16(file("not-ep"))); },
         "SMBIOS information not found in file " + file("not-ep")},
        {"absent table",
         [&](usmbios::TSMBios& r) { r.LoadFromKernelTables(u16(file("absent")), u""); },
         "Cannot open file \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto reader = nimra_test::FixtureReader("surface-laptop-3");
        const auto before = reader->SMBiosTablesList().size();
        try {
            c.Load(*reader);
            ADD_FAILURE() << "no error";
        } catch (const usmbios::ESMBiosError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.Message, 0), 0u) << e.what();
        }
        EXPECT_EQ(reader->RawSMBIOSData().Length, 1071u);
        EXPECT_EQ(reader->SMBiosTablesList().size(), before);
        EXPECT_EQ(reader->ProcessorInfo().size(), 1u);
    }

    // Used20CallingMethod stays; versions and revision come from the entry point
    // (a 3.x one's document revision, as dmidecode shows it: 3.1.2).
    const auto reader = nimra_test::FixtureReader("surface-laptop-3");
    WriteFile(dir.Path() / "ok3.bin", DmidecodeDumpFile(nimra_test::EntryPoint3(3, 1, n + 4096, 0x20, 2), fixture.Table));
    reader->LoadFromDmidecodeDump(u16(file("ok3.bin")));
    EXPECT_EQ(reader->RawSMBIOSData().Length, n);
    EXPECT_EQ(reader->RawSMBIOSData().SMBIOSMajorVersion, 3);
    EXPECT_EQ(reader->RawSMBIOSData().SMBIOSMinorVersion, 1);
    EXPECT_EQ(reader->RawSMBIOSData().DmiRevision, 2);
    EXPECT_EQ(reader->SMBiosTablesList().size(), 10u);
    EXPECT_EQ(std::memcmp(reader->RawSMBIOSData().SMBIOSTableData, fixture.Table.data(), n), 0);
}

// Bytes in hand (standard input, a pipe) are recognised and loaded as the same
// file would be, a kernel table without an entry point beside it; a header that
// claims more than the bytes hold fails as a short file does.
TEST(SourceLoads, BytesInHandLoadAsTheFileWould) {
    const auto fixture = nimra_test::LoadFixture("surface-laptop-3");
    const Bytes& table = fixture.Table;
    const auto n = static_cast<uint32_t>(table.size());
    const Bytes dump = Dump(table, 0, 3, 2);
    struct TCase {
        const char* Name;
        Bytes Input;
        usmbios::TDumpForm Form;
        uint8_t Major, Minor;
    };
    const TCase cases[] = {
        {"dump", dump, usmbios::TDumpForm::Dump, 3, 2},
        {"dmidecode 2.x", DmidecodeDumpFile(EntryPoint2(2, 7, n), table), usmbios::TDumpForm::DmidecodeDump, 2, 7},
        {"dmidecode 3.x", DmidecodeDumpFile(EntryPoint3(3, 3, n + 99), table), usmbios::TDumpForm::DmidecodeDump, 3, 3},
        {"kernel table", table, usmbios::TDumpForm::KernelTable, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        usmbios::TSMBios reader(false);
        const usmbios::TDumpFile d = usmbios::LoadAnyDumpForm(reader, c.Input, "standard input");
        EXPECT_EQ(d.Form, c.Form);
        EXPECT_TRUE(d.EntryPointFile.empty());
        ASSERT_EQ(reader.RawSMBIOSData().Length, n);
        EXPECT_EQ(std::memcmp(reader.RawSMBIOSData().SMBIOSTableData, table.data(), n), 0);
        EXPECT_EQ(reader.RawSMBIOSData().SMBIOSMajorVersion, c.Major);
        EXPECT_EQ(reader.RawSMBIOSData().SMBIOSMinorVersion, c.Minor);
        EXPECT_EQ(reader.SMBiosTablesList().size(), 20u);
    }
    const auto failure = [](const Bytes& Input) {
        usmbios::TSMBios reader(false);
        try {
            usmbios::LoadAnyDumpForm(reader, Input, "standard input");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    Bytes shortDump = dump;
    shortDump.pop_back();
    Bytes shortDmidecode = DmidecodeDumpFile(EntryPoint2(2, 7, n + 1), table);
    EXPECT_EQ(failure(Bytes{0, 3, 0}), "Stream read error");
    EXPECT_EQ(failure(shortDmidecode), "Stream read error");
    // A dump one byte short of its header's length is no dump, as such a file
    // is not; an entry point alone has no table beside it.
    for (const Bytes& input : {shortDump, EntryPoint3(3, 0, n)})
        EXPECT_EQ(failure(input), "\"standard input\" is no dump file, dmidecode dump or kernel DMI table");
    EXPECT_EQ(failure(Bytes(100, 'x')), "\"standard input\" is no dump file, dmidecode dump or kernel DMI table");
}

}  // namespace
}  // namespace nimra_files_test
