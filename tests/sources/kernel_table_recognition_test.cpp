// Telling a kernel DMI table with nothing beside it from other bytes: the whole
// file must walk as a table, to an end-of-table structure or to its end on a
// structure boundary. Random files and programs are no tables.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "smbios/dump_recognition.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

using usmbios::TDumpForm;

TDumpForm FormOf(const TKernelTables& Folder, const Bytes& Data) {
    Folder.WriteFile("DMI", Data);
    return usmbios::RecogniseDumpFile(Folder.Path() / "DMI").Form;
}

TEST(KernelTableRecognition, RandomFilesAreNoTables) {
    TKernelTables folder;
    std::mt19937 random(1313);
    int recognised = 0;
    for (int i = 0; i < 50; ++i) {
        Bytes data(1 << 20);
        for (uint8_t& b : data) b = static_cast<uint8_t>(random());
        data[1] = static_cast<uint8_t>(4 + random() % 252);  // a plausible first Length
        recognised += FormOf(folder, data) == TDumpForm::KernelTable;
    }
    EXPECT_EQ(recognised, 0);
    // Unknown files fail with the known message, and the reader stays as it was.
    usmbios::TSMBios reader(false);
    try {
        usmbios::LoadAnyDumpForm(reader, folder.Path() / "DMI");
        ADD_FAILURE() << "random bytes loaded";
    } catch (const usmbios::EUnknownDumpFormError& e) {
        EXPECT_NE(std::string(e.what()).find("is no dump file, dmidecode dump or kernel DMI table"), std::string::npos);
    }
}

TEST(KernelTableRecognition, ProgramsAreNoTables) {
    for (const char* program : {"/bin/ls", "/bin/sh"}) {
        if (!std::filesystem::exists(program)) continue;
        TKernelTables folder;
        std::error_code ec;
        std::filesystem::copy_file(program, folder.Path() / "DMI", ec);
        ASSERT_FALSE(ec) << program;
        EXPECT_EQ(usmbios::RecogniseDumpFile(folder.Path() / "DMI").Form, TDumpForm::Unknown) << program;
    }
}

TEST(KernelTableRecognition, TablesThatWalkSoundly) {
    TKernelTables folder;
    const Bytes system = Encode({1, 0x0001, Body(0x1B), {"Maker"}});
    const Bytes board = Encode({2, 0x0002, Body(8), {}});
    const Bytes end = Encode({127, 0xFEFF, {}, {}});
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct TCase {
        const char* Name;
        Bytes Data;
        TDumpForm Form;
    };
    const TCase cases[] = {
        {"to end-of-table", cat({system, board, end}), TDumpForm::KernelTable},
        {"bytes after end-of-table", cat({system, end, Bytes(40, 0xA5)}), TDumpForm::KernelTable},
        {"to the end on a boundary", cat({system, board}), TDumpForm::KernelTable},
        {"end-of-table alone", cat({{127, 0x45, 0, 0}, Bytes(0x41, 1), {0, 0}}), TDumpForm::Unknown},
        {"a partial header left", cat({system, {2, 8, 0}}), TDumpForm::Unknown},
        {"zeros after the structures", cat({system, board, Bytes(16, 0)}), TDumpForm::Unknown},
        {"strings running past the end", cat({system, {2, 8, 2, 0, 1, 0, 0, 0, 'x'}}), TDumpForm::Unknown},
    };
    for (const TCase& c : cases) EXPECT_EQ(FormOf(folder, c.Data), c.Form) << c.Name;

    // Every real table but the damaged one walks soundly on its own.
    for (const std::string& name : FixtureNames()) {
        const Fixture fixture = LoadFixture(name);
        EXPECT_EQ(FormOf(folder, fixture.Table), name == "hyperv-vm" ? TDumpForm::Unknown : TDumpForm::KernelTable)
            << name;
    }
    // An entry point beside the table vouches for it.
    folder.WriteFile("smbios_entry_point", EntryPoint3(3, 0, 64));
    EXPECT_EQ(FormOf(folder, LoadFixture("hyperv-vm").Table), TDumpForm::KernelTable);
}

}  // namespace
}  // namespace nimra_test
