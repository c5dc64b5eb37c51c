// The dump forms --file recognises (the library's recognition), and the
// library's loaders behind them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "smbios/dump_recognition.h"
#include "support/entry_points.h"
#include "support/fixtures.h"
#include "tool_support.h"

namespace tool_test {
namespace {

using Bytes = std::vector<uint8_t>;

// Entry points as dmidecode --dump-bin writes them: the table address is 20h.
Bytes EntryPoint2(uint8_t Major, uint8_t Minor, uint32_t Length) {
    return nimra_test::EntryPoint2(Major, Minor, static_cast<uint16_t>(Length), 0x20);
}
Bytes EntryPoint3(uint8_t Major, uint8_t Minor, uint32_t MaxLength) {
    return nimra_test::EntryPoint3(Major, Minor, MaxLength, 0x20);
}

using nimra_test::DmidecodeDumpFile;

// Everything after the summary line (the list rows).
std::string Rows(const std::string& ListOutput) {
    size_t at = ListOutput.find("  offset  type");
    return at == std::string::npos ? std::string() : ListOutput.substr(at);
}

TEST(ToolSources, EveryFormGivesTheSameStructures) {
    TScratch scratch;
    const auto fixture = nimra_test::LoadFixture("surface-laptop-3");
    const Bytes& table = fixture.Table;
    const auto n = static_cast<uint32_t>(table.size());
    const std::string expected = Rows(RunTool({"--file", FixtureTable("surface-laptop-3"), "--list"}).Out);
    ASSERT_FALSE(expected.empty());

    // Paths joined by the system's own separator, as the tool joins them.
    const auto in = [&](const char* Folder, const char* Name) { return Utf8(scratch.Path() / Folder / Name); };
    std::filesystem::create_directories(scratch.Path() / "kernel");
    std::filesystem::create_directories(scratch.Path() / "bare");
    std::filesystem::create_directories(scratch.Path() / "kernel21");
    std::filesystem::create_directories(scratch.Path() / "corrupt");
    WriteBytes(scratch.File("dmi2.bin"), DmidecodeDumpFile(EntryPoint2(2, 7, n), table));
    WriteBytes(scratch.File("dmi3.bin"), DmidecodeDumpFile(EntryPoint3(3, 2, n + 512), table));
    WriteBytes(in("kernel", "DMI"), table);
    WriteBytes(in("kernel", "smbios_entry_point"), EntryPoint3(3, 2, n));
    WriteBytes(in("bare", "DMI"), table);
    // Length 1Eh, as 2.1-era firmware writes it: dmidecode keeps the 1Fh bytes,
    // the kernel exports 30.
    WriteBytes(scratch.File("dmi21.bin"),
               DmidecodeDumpFile(nimra_test::EntryPoint21(2, 1, static_cast<uint16_t>(n), 0x20, false), table));
    WriteBytes(in("kernel21", "DMI"), table);
    WriteBytes(in("kernel21", "smbios_entry_point"), nimra_test::EntryPoint21(2, 1, static_cast<uint16_t>(n), 0, true));
    // A damaged entry point beside a readable table counts as none.
    Bytes damaged = EntryPoint3(3, 2, n);
    damaged[5] ^= 0x40;
    WriteBytes(in("corrupt", "DMI"), table);
    WriteBytes(in("corrupt", "smbios_entry_point"), damaged);

    struct TCase {
        std::string File;
        usmbios::TDumpForm Form;
        std::string Summary;  // start of the first line
    };
    const std::string kernelTable = in("kernel", "DMI");
    const TCase cases[] = {
        {FixtureTable("surface-laptop-3"), usmbios::TDumpForm::Dump, "SMBIOS 3.2, 1071 bytes, 20 structures (dump file: "},
        {scratch.File("dmi2.bin"), usmbios::TDumpForm::DmidecodeDump,
         "SMBIOS 2.7, 1071 bytes, 20 structures (dmidecode dump file, SMBIOS 2.x entry point: "},
        {scratch.File("dmi3.bin"), usmbios::TDumpForm::DmidecodeDump,
         "SMBIOS 3.2, 1071 bytes, 20 structures (dmidecode dump file, SMBIOS 3.x entry point: "},
        {kernelTable, usmbios::TDumpForm::KernelTable,
         "SMBIOS 3.2, 1071 bytes, 20 structures (kernel DMI table with entry point: " + kernelTable +
             ")\nNote: entry point: " + in("kernel", "smbios_entry_point") + "\n"},
        {in("kernel", "smbios_entry_point"), usmbios::TDumpForm::KernelEntryPoint,
         "SMBIOS 3.2, 1071 bytes, 20 structures (kernel DMI table with entry point: " + kernelTable + ")\n"},
        {in("bare", "DMI"), usmbios::TDumpForm::KernelTable,
         "SMBIOS 3.0, 1071 bytes, 20 structures (kernel DMI table without entry point: " + in("bare", "DMI") +
             ")\nNote: no smbios_entry_point file beside the table; SMBIOS version 3.0 assumed\n"},
        {scratch.File("dmi21.bin"), usmbios::TDumpForm::DmidecodeDump,
         "SMBIOS 2.1, 1071 bytes, 20 structures (dmidecode dump file, SMBIOS 2.x entry point: "},
        {in("kernel21", "DMI"), usmbios::TDumpForm::KernelTable,
         "SMBIOS 2.1, 1071 bytes, 20 structures (kernel DMI table with entry point: " + in("kernel21", "DMI") + ")\n"},
        {in("corrupt", "DMI"), usmbios::TDumpForm::KernelTable,
         "SMBIOS 3.0, 1071 bytes, 20 structures (kernel DMI table without entry point: " + in("corrupt", "DMI") +
             ")\nNote: " + in("corrupt", "smbios_entry_point") +
             " holds no valid entry point; SMBIOS version 3.0 assumed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(usmbios::RecogniseDumpFile(std::u8string(c.File.begin(), c.File.end())).Form, c.Form);
        const TRun run = RunTool({"--file", c.File, "--list"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out.rfind(c.Summary, 0), 0u) << run.Out.substr(0, 300);
        EXPECT_EQ(Rows(run.Out), expected);
    }
}

TEST(ToolSources, ImageSearch) {
    TScratch scratch;
    const auto fixture = nimra_test::LoadFixture("qemu-kvm-2007");
    // Noise, a stray anchor off the 16-byte grid, then the entry point at 30h
    // with the table directly behind its 31 bytes.
    Bytes image(0x30, 0xA5);
    std::memcpy(&image[0x05], "_SM_", 4);
    const Bytes ep = EntryPoint2(2, 4, static_cast<uint32_t>(fixture.Table.size()));
    image.insert(image.end(), ep.begin(), ep.end());
    image.insert(image.end(), fixture.Table.begin(), fixture.Table.end());
    WriteBytes(scratch.File("image.bin"), image);
    const TRun run = RunTool({"--image", scratch.File("image.bin"), "--list"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("SMBIOS 2.4, 234 bytes, 10 structures (firmware or memory image: ", 0), 0u) << run.Out;
    EXPECT_EQ(Rows(run.Out), Rows(RunTool({"--file", FixtureTable("qemu-kvm-2007"), "--list"}).Out));
}

// Sets an environment variable for the object's lifetime.
class TEnvironment {
public:
    TEnvironment(const char* Name, const std::string& Value) : FName(Name) {
        if (const char* old = std::getenv(Name)) FOld = old;
        Set(Value.c_str());
    }
    ~TEnvironment() { Set(FOld ? FOld->c_str() : nullptr); }

private:
    void Set(const char* Value) {
#ifdef _WIN32
        _putenv_s(FName, Value ? Value : "");
#else
        if (Value) setenv(FName, Value, 1);
        else unsetenv(FName);
#endif
    }
    const char* FName;
    std::optional<std::string> FOld;
};

// The sample is loaded from memory: no temporary folder is needed.
TEST(ToolSources, SampleNeedsNoTemporaryFolder) {
    TScratch scratch;
    const std::string absent = scratch.File("absent");
    TEnvironment tmpdir("TMPDIR", absent), tmp("TMP", absent), temp("TEMP", absent);
    const TRun run = RunTool({"--sample", "--list"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("SMBIOS 2.8, 1385 bytes, 32 structures (sample table built into nimra-smbios)\n", 0), 0u);
}

#ifndef _WIN32
// Linux file names are bytes: one that is not UTF-8 reaches the system as it
// is, and is escaped where the tool shows it (text) or replaced (JSON).
TEST(ToolSources, FileNamesThatAreNotUtf8) {
    TScratch scratch;
    const std::string name = Utf8(scratch.Path()) + "/bad\xFF\xFEname.dump";
    const std::string shown = Utf8(scratch.Path()) + "/bad\\xFF\\xFEname.dump";
    TRun run = RunTool({"--file", FixtureTable("qemu-kvm-2007"), "--save", name});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Saved 234 bytes of SMBIOS 2.4 to " + shown + "\n");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(name)));

    run = RunTool({"--file", name, "--list"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("SMBIOS 2.4, 234 bytes, 10 structures (dump file: " + shown + ")\n", 0), 0u) << run.Out;
    run = RunTool({"--file", name, "--list", "--json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ParseJson(run.Out)["source"]["path"].String,
              Utf8(scratch.Path()) + "/bad\xEF\xBF\xBD\xEF\xBF\xBDname.dump");
    run = RunTool({"--image", name});
    EXPECT_EQ(run.Err, "nimra-smbios: SMBIOS information not found in file " + shown + "\n");
}
#endif

}  // namespace
}  // namespace tool_test
