// The std::filesystem::path forms of the file operations: the same loads as the
// UTF-16 forms, and on Linux names that are no UTF-8 at all.

#include <gtest/gtest.h>

#include <functional>

#include "file_support.h"

using namespace usmbios;
using namespace nimra_files_test;

namespace {

// The name of a file in Dir whose last part is Leaf, on Linux as raw bytes.
fs::path Named(const TempDir& Dir, const std::string& Leaf) { return Dir.Path() / fs::path(Leaf); }

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ESMBiosError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

// Every file operation by path loads what the UTF-16 form loads.
TEST(PathNames, EveryOperationMatchesItsUtf16Form) {
    TempDir dir;
    const Bytes table = SampleTable();
    auto source = nimra_test::Reader(table, 2, 8);
    const fs::path dump = dir / u"d\u00fcmp.bin";
    source->SaveToFile(dump);
    EXPECT_EQ(ReadFile(dump), Dump(table, 0, 2, 8));

    const TSMBios byPath(dump);
    const TSMBios byName(U16(dump));
    EXPECT_TRUE(Snapshot(byPath).List == Snapshot(byName).List);
    EXPECT_EQ(HeldTable(byPath), table);

    TSMBios reader(false);
    reader.LoadFromFile(dump, true);
    EXPECT_EQ(HeldTable(reader), table);
    EXPECT_EQ(reader.SMBiosTablesList().size(), byName.SMBiosTablesList().size());

    const fs::path image = dir / u"image.rom";
    Bytes content = Filler(64);
    Put(content, 32, EntryPoint({.TableLength = static_cast<uint16_t>(table.size())}));
    content.resize(32 + 31);  // the table follows the entry point's 31 bytes
    content.insert(content.end(), table.begin(), table.end());
    WriteFile(image, content);
    TSMBios found(false);
    found.FindAndLoadFromFile(image);
    EXPECT_EQ(HeldTable(found), table);

    const fs::path kernelTable = dir / u"DMI";
    const fs::path kernelEntry = dir / u"smbios_entry_point";
    WriteFile(kernelTable, table);
    WriteFile(kernelEntry, nimra_test::EntryPoint3(3, 2, static_cast<uint32_t>(table.size())));
    TSMBios kernel(false);
    kernel.LoadFromKernelTables(kernelTable, kernelEntry);
    EXPECT_EQ(HeldTable(kernel), table);
    EXPECT_EQ(kernel.SmbiosVersion(), u"3.2");
    kernel.LoadFromKernelTables(kernelTable, fs::path());
    EXPECT_EQ(kernel.SmbiosVersion(), u"3.0");

    const fs::path dmidecode = dir / u"dmi.bin";
    Bytes dmi = nimra_test::EntryPoint3(3, 1, static_cast<uint32_t>(table.size()), 0x20);
    dmi.resize(0x20, 0);
    dmi.insert(dmi.end(), table.begin(), table.end());
    WriteFile(dmidecode, dmi);
    TSMBios dumped(false);
    dumped.LoadFromDmidecodeDump(dmidecode);
    EXPECT_EQ(HeldTable(dumped), table);
}

// A string literal still picks the UTF-16 form, and a path's errors are the
// same messages with the path's name.
TEST(PathNames, ErrorsNameThePath) {
    TempDir dir;
    const fs::path missing = dir / u"absent.bin";
    TSMBios reader(false);
    const std::string message = MessageOf([&] { reader.LoadFromFile(missing, true); });
    EXPECT_EQ(message.rfind("Cannot open file \"" + Utf8(missing) + "\". ", 0), 0u) << message;
    EXPECT_EQ(message, MessageOf([&] { reader.LoadFromFile(U16(missing), true); }));
    const fs::path empty = dir / u"empty.bin";
    WriteFile(empty, {});
    EXPECT_EQ(MessageOf([&] { reader.FindAndLoadFromFile(empty); }),
              "SMBIOS information not found in file " + Utf8(empty));
    EXPECT_THROW(reader.SaveToFile(dir.Path()), EFileCreateError);
}

#ifndef _WIN32
// On Linux a name is bytes: one that is no UTF-8 cannot be written as UTF-16,
// but its path reaches the file as it is.
TEST(PathNames, NonUtf8NamesOnLinux) {
    TempDir dir;
    const Bytes table = SampleTable();
    const fs::path odd = Named(dir, "table-\xFF\xFE.bin");
    nimra_test::Reader(table, 2, 8)->SaveToFile(odd);
    ASSERT_TRUE(fs::exists(odd));
    EXPECT_EQ(HeldTable(TSMBios(odd)), table);

    const fs::path missing = Named(dir, "gone-\xE9.bin");
    TSMBios reader(false);
    EXPECT_EQ(MessageOf([&] { reader.LoadFromFile(missing, true); }),
              "Cannot open file \"" + missing.native() + "\". No such file or directory");
    // A NUL inside the name is refused here too.
    std::string cut = (dir.Path() / "cut").native();
    cut += '\0';
    cut += "rest";
    EXPECT_THROW(reader.SaveToFile(fs::path(cut)), EFileCreateError);
    EXPECT_FALSE(fs::exists(dir.Path() / "cut"));
}
#endif
