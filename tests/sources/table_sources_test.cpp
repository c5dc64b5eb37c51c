// The sources layer: one entry point parser, one reading of a dmidecode dump
// for every path, each input read once and no further than it must be.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "base/entry_point.h"
#include "file_support.h"
#include "smbios/dump_recognition.h"
#include "smbios/sources/sources.h"
#include "support/entry_points.h"

namespace nimra_files_test {
namespace {

namespace src = usmbios::sources;
using usmbios::TTableSource;

// Entry points of every form, as ParseEntryPoint and the dmidecode-layout view read them.
TEST(EntryPoints, OneParserForEveryForm) {
    Bytes legacy(0x0F, 0);
    std::memcpy(legacy.data(), "_DMI_", 5);
    legacy[0x06] = 0x40;  // length 40h
    legacy[0x08] = 0x00, legacy[0x09] = 0x00, legacy[0x0A] = 0x0F;  // address F0000h
    legacy[0x0C] = 3;     // structures
    legacy[0x0E] = 0x21;  // version 2.1
    nimra_test::FixChecksum(legacy, 0, 0x0F, 5);
    struct TCase {
        const char* Name;
        Bytes Entry;
        usmbios::TEntryPointForms Forms;
        bool Valid;
        uint8_t Length, Major, Minor, ViewMinor;
        uint16_t Count;
    };
    const TCase cases[] = {
        {"3.x", nimra_test::EntryPoint3(3, 4, 900, 0x20, 1), usmbios::TEntryPointForms::Smbios, true, 0x18, 3, 4, 4, 0},
        {"2.x, 1Fh", nimra_test::EntryPoint2(2, 8, 500, 0x20), usmbios::TEntryPointForms::Smbios, true, 0x1F, 2, 8, 8, 0},
        {"2.x, 1Eh as the kernel exports it", nimra_test::EntryPoint21(2, 1, 500, 0x20, true),
         usmbios::TEntryPointForms::Smbios, true, 0x1E, 2, 1, 1, 0},
        {"2.33 means 2.3", nimra_test::EntryPoint2(2, 33, 500, 0x20), usmbios::TEntryPointForms::Smbios, true, 0x1F,
         2, 33, 3, 0},
        {"2.51 means 2.6", nimra_test::EntryPoint2(2, 51, 500, 0x20), usmbios::TEntryPointForms::Smbios, true, 0x1F,
         2, 51, 6, 0},
        {"legacy, from a dump", legacy, usmbios::TEntryPointForms::WithLegacy, true, 0x0F, 2, 1, 1, 3},
        {"legacy, not from the kernel", legacy, usmbios::TEntryPointForms::Smbios, false, 0, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto ep = usmbios::ParseEntryPoint(c.Entry, c.Forms);
        ASSERT_EQ(ep.has_value(), c.Valid);
        if (!ep) continue;
        EXPECT_EQ(ep->Length, c.Length);
        EXPECT_EQ(ep->MajorVersion, c.Major);
        EXPECT_EQ(ep->MinorVersion, c.Minor);
        const usmbios::TTableEntryPoint view = src::EntryPointView(*ep, c.Entry);
        EXPECT_EQ(view.Bytes.size(), c.Length);
        EXPECT_EQ(view.Minor, c.ViewMinor);
        EXPECT_EQ(view.Fixup.has_value(), c.Minor != c.ViewMinor);
        if (c.Count) {
            EXPECT_EQ(view.StructureCount, c.Count);
        }
    }
    EXPECT_EQ(*usmbios::FixedVersion(2, 33).Fixup, "SMBIOS version fixup (2.33 -> 2.3).");
}

// A 1Eh kernel entry point beside a table is the same entry point to the
// reader and to the view: no note, its bytes kept, its count announced.
TEST(TableSources, KernelEntryPointOf1EhIsReadAsItIs) {
    TempDir dir;
    const Bytes table = SampleTable();
    WriteFile(dir / u"DMI", table);
    Bytes entry = nimra_test::EntryPoint2(2, 1, static_cast<uint16_t>(table.size()), 0x000F0000);
    entry[0x1C] = 5;  // structures
    nimra_test::FixChecksum(entry, 0x10, 0x0F, 0x15);
    entry[5] = 0x1E;  // the length 2.1 firmware writes; the kernel exports those 30 bytes
    nimra_test::FixChecksum(entry, 0, 0x1E, 4);
    entry.resize(0x1E);
    WriteFile(dir / u"smbios_entry_point", entry);
    usmbios::TDumpFile form;
    const TTableSource source = src::ReadAnyDumpForm(dir / u"DMI", form);
    EXPECT_EQ(form.Form, usmbios::TDumpForm::KernelTable);
    EXPECT_FALSE(form.EntryPointDamaged);
    ASSERT_TRUE(source.Entry);
    EXPECT_EQ(source.Entry->Bytes.size(), 0x1Eu);
    EXPECT_EQ(source.Entry->TableAddress, 0x000F0000u);
    EXPECT_EQ(source.AnnouncedCount, 5u);
    EXPECT_TRUE(source.Notes.empty());
    EXPECT_EQ(source.Source.Kind, "kernel DMI table with entry point");
    usmbios::TSMBios reader(false);
    usmbios::LoadAnyDumpForm(reader, dir / u"DMI");
    EXPECT_EQ(reader.SmbiosVersion(), u"2.1");
    EXPECT_EQ(HeldTable(reader), table);
}

// A dmidecode dump is read as dmidecode reads it, by every path: the table at
// the address the entry point names, the 3.x version with its document
// revision, whatever lies at 20h.
TEST(TableSources, DmidecodeDumpIsReadOneWay) {
    TempDir dir;
    const Bytes table = SampleTable();
    Bytes dump = nimra_test::EntryPoint3(3, 2, static_cast<uint32_t>(table.size()), 0x40, 0);
    dump.resize(0x40, 0x5A);  // not a table
    dump.insert(dump.end(), table.begin(), table.end());
    const fs::path file = dir / u"dmi.bin";
    WriteFile(file, dump);

    {
        usmbios::platform::TFile in = src::OpenAsGiven(file);
        const TTableSource fromFile = src::ReadDmidecodeDump(in, "dmi.bin");
        const TTableSource fromBytes = src::ReadDmidecodeDump(dump, "standard input");
        for (const TTableSource* s : {&fromFile, &fromBytes}) {
            EXPECT_EQ(s->Owned, table);
            ASSERT_TRUE(s->Entry);
            EXPECT_EQ(s->Entry->DocRevision, 0);
            EXPECT_EQ(s->Header.DmiRevision, 0);  // not the entry point's own revision (1)
            EXPECT_TRUE(s->ReadMessages.empty());
        }
    }
    usmbios::TSMBios byName(false), byForm(false), byBytes(false);
    byName.LoadFromDmidecodeDump(file);
    usmbios::LoadAnyDumpForm(byForm, file);
    usmbios::LoadAnyDumpForm(byBytes, dump, "standard input");
    for (const usmbios::TSMBios* r : {&byName, &byForm, &byBytes}) {
        EXPECT_EQ(HeldTable(*r), table);
        EXPECT_EQ(r->RawSMBIOSData().DmiRevision, 0);
        EXPECT_EQ(r->SmbiosVersion(), u"3.2");
    }
}

// Where the table cannot be read at its address, the source says so as
// dmidecode does, and the reader's loads refuse it; a 2.x table the file cuts
// short is what the file holds, with dmidecode's warning.
TEST(TableSources, TableBeyondTheFileIsSaid) {
    const Bytes table = SampleTable();
    const auto n = static_cast<uint16_t>(table.size());
    struct TCase {
        const char* Name;
        Bytes Entry;
        bool Read;
        size_t Held;
        std::vector<std::string> Messages;
    };
    const TCase cases[] = {
        {"2.x past the end", nimra_test::EntryPoint2(2, 8, n, 0x20 + n), false, 0,
         {"d.bin: Can't read data beyond EOF", "Failed to read table, sorry."}},
        {"3.x past the end", nimra_test::EntryPoint3(3, 0, n, 0x100000), false, 0,
         {"d.bin: Can't read data beyond EOF", "Failed to read table, sorry."}},
        {"2.x cut short", nimra_test::EntryPoint2(2, 8, static_cast<uint16_t>(n + 10), 0x20), true, n,
         {"Wrong DMI structures length: " + std::to_string(n + 10) + " bytes announced, only " + std::to_string(n) +
          " bytes available."}},
        {"3.x maximum beyond the file", nimra_test::EntryPoint3(3, 0, n + 10, 0x20), true, n, {}},
    };
    TempDir dir;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes dump = c.Entry;
        dump.resize(0x20, 0);
        dump.insert(dump.end(), table.begin(), table.end());
        WriteFile(dir / u"d.bin", dump);
        const TTableSource fromBytes = src::ReadDmidecodeDump(dump, "d.bin");
        usmbios::platform::TFile in = src::OpenAsGiven(dir / u"d.bin");
        const TTableSource fromFile = src::ReadDmidecodeDump(in, "d.bin");
        for (const TTableSource* s : {&fromFile, &fromBytes}) {
            EXPECT_EQ(s->TableRead, c.Read);
            EXPECT_EQ(s->Owned.size(), c.Held);
            EXPECT_EQ(s->ReadMessages, c.Messages);
        }
        usmbios::TSMBios reader(false);
        if (c.Messages.empty()) {
            reader.LoadFromDmidecodeDump(dir / u"d.bin");
            EXPECT_EQ(HeldTable(reader), table);
        } else {
            EXPECT_THROW(reader.LoadFromDmidecodeDump(dir / u"d.bin"), usmbios::EStreamReadError);
            EXPECT_THROW(usmbios::LoadAnyDumpForm(reader, dump, "d.bin"), usmbios::EStreamReadError);
        }
    }
}

// A dmidecode dump is read to its table only: a file of gigabytes beyond it
// costs nothing (the file is sparse).
TEST(TableSources, DmidecodeDumpReadsOnlyItsTable) {
    TempDir dir;
    const Bytes table = SampleTable();
    Bytes dump = nimra_test::DmidecodeDumpFile(nimra_test::EntryPoint2(2, 8, static_cast<uint16_t>(table.size())), table);
    const fs::path file = dir / u"big.bin";
    WriteFile(file, dump);
    std::error_code error;
    fs::resize_file(file, uint64_t(3) << 30, error);
    if (error) GTEST_SKIP() << "no sparse file: " << error.message();
    usmbios::platform::TFile in = src::OpenAsGiven(file);
    const TTableSource source = src::ReadDmidecodeDump(in, "big.bin");
    EXPECT_EQ(source.Owned, table);
    usmbios::TDumpFile form;
    EXPECT_EQ(src::ReadAnyDumpForm(file, form).Owned, table);
}

#ifndef _WIN32
// An input of unknown size is searched no further than the limit.
TEST(TableSources, ImageSearchOfAnEndlessDeviceEnds) {
    if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    usmbios::platform::TFile in = src::OpenAsGiven("/dev/zero");
    const auto start = std::chrono::steady_clock::now();
    const TTableSource source = src::ReadMemoryImage(in, "/dev/zero");
    EXPECT_FALSE(source.Entry);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Names are byte strings: one not UTF-8 reaches the system as it is, and a
// folder is said to be one.
TEST(TableSources, ArgumentsAreTheirOwnBytes) {
    TempDir dir;
    const Bytes table = SampleTable();
    const std::string name = (dir.Path() / "dmi\xFF.bin").native();
    WriteFile(src::PathOf(name),
              nimra_test::DmidecodeDumpFile(nimra_test::EntryPoint2(2, 8, static_cast<uint16_t>(table.size())), table));
    EXPECT_EQ(src::PathOf(name).native(), name);
    EXPECT_EQ(src::TextOf(src::PathOf(name)), name);
    EXPECT_EQ(src::ReadDmidecodeDumpArgument(name).Owned, table);
    EXPECT_TRUE(src::ReadMemoryImageArgument(name).Entry);
    try {
        src::ReadDmidecodeDumpArgument(dir.Path().native());
        ADD_FAILURE() << "a folder was read";
    } catch (const usmbios::EFileOpenError& e) {
        EXPECT_EQ(std::string(e.what()), dir.Path().native() + ": Is a directory");
    }
}
#endif

}  // namespace
}  // namespace nimra_files_test
