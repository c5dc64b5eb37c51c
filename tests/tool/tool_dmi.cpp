// The described view's header lines, walk, warnings and sources (--from-dump,
// -d) against dmidecode on constructed tables of undescribed structures, so
// that nothing here depends on a type's description; and the options.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "support/builder.h"
#include "support/entry_points.h"
#include "tool_support.h"

namespace tool_test {
namespace {

using nimra_test::Bytes;

struct TOutputs {
    std::string Out, Err;
};

Bytes Put32(Bytes B, size_t At, uint32_t V) {
    for (int i = 0; i < 4; ++i) B[At + i] = static_cast<uint8_t>(V >> (8 * i));
    return B;
}

// A --dump-bin style file: Entry at 0, padded to 20h, then Table.
Bytes DumpFile(Bytes Entry, const Bytes& Table) {
    Entry.resize(0x20, 0);
    Entry.insert(Entry.end(), Table.begin(), Table.end());
    return Entry;
}

Bytes Entry2(uint8_t Major, uint8_t Minor, uint16_t Length, uint16_t Count, uint32_t Address = 0x20) {
    Bytes ep = nimra_test::EntryPoint2(Major, Minor, Length, Address);
    ep[0x1C] = static_cast<uint8_t>(Count);
    ep[0x1D] = static_cast<uint8_t>(Count >> 8);
    nimra_test::FixChecksum(ep, 0x10, 0x0F, 0x15);
    nimra_test::FixChecksum(ep, 0, 0x1F, 4);
    return ep;
}

#ifndef _WIN32
// dmidecode's stdout after its first line, and its stderr.
TOutputs Oracle(const std::vector<std::string>& Args) {
    std::string command = "/usr/sbin/dmidecode";
    for (const auto& a : Args) command += " '" + a + "'";
    TOutputs o;
    char err[] = "/tmp/nimra-dmi-err-XXXXXX";
    const int fd = mkstemp(err);
    if (fd >= 0) close(fd);
    command += std::string(" 2>") + err;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) o.Out.append(buf, n);
        pclose(pipe);
    }
    const auto e = ReadBytes(err);
    o.Err.assign(e.begin(), e.end());
    unlink(err);
    return o;
}
#endif

std::string AfterFirstLine(const std::string& Text) {
    const size_t nl = Text.find('\n');
    return nl == std::string::npos ? std::string() : Text.substr(nl + 1);
}

const Bytes kOem = {0xC0, 0x06, 0x05, 0x00, 0x01, 0x02, 'x', 0, 0};
const Bytes kEnd = {0x7F, 0x04, 0xFF, 0xFE, 0, 0};

Bytes Join(std::initializer_list<Bytes> Parts) {
    Bytes out;
    for (const auto& p : Parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Header lines, the walk's end and the warnings of each entry point form,
// equal to dmidecode's on the same dump file, in every output mode.
TEST(ToolDmi, DumpFilesMatchTheOracle) {
#ifdef _WIN32
    GTEST_SKIP() << "the oracle runs on Linux";
#else
    if (!std::getenv("PATH") || system("test -x /usr/sbin/dmidecode") != 0) GTEST_SKIP() << "dmidecode not installed";
    TScratch scratch;
    const Bytes table = Join({kOem, kEnd, kOem});
    const auto n = static_cast<uint16_t>(table.size());
    const Bytes full = Entry2(2, 4, n, 3);
    const Bytes legacy(full.begin() + 0x10, full.end());
    const struct {
        const char* Name;
        Bytes File;
    } cases[] = {
        {"2.x, count and length as found", DumpFile(Entry2(2, 4, n, 3), table)},
        {"2.x, more structures announced", DumpFile(Entry2(2, 4, n, 5), table)},
        {"2.x, longer table announced", DumpFile(Entry2(2, 4, n + 10, 3), Join({table, Bytes(10, 0)}))},
        {"2.x, shorter table announced", DumpFile(Entry2(2, 4, n - 3, 3), table)},
        {"2.x, fewer structures announced", DumpFile(Entry2(2, 7, n, 1), table)},
        {"2.33 fixed up", DumpFile(Entry2(2, 33, n, 3), table)},
        {"2.51 fixed up", DumpFile(Entry2(2, 51, n, 3), table)},
        {"3.x, stops at the end of table", DumpFile(nimra_test::EntryPoint3(3, 2, n, 0x20, 1), table)},
        {"3.x, broken length", DumpFile(nimra_test::EntryPoint3(3, 0, n + 6, 0x20), Join({kOem, {0xC1, 0x02, 0, 0, 0, 0}}))},
        {"legacy _DMI_", DumpFile(legacy, table)},
        {"3.x, cut off by the table's end", DumpFile(nimra_test::EntryPoint3(3, 0, 14, 0x20),
                                                    Join({kOem, {0xC0, 0x06, 0x05, 0x00, 0x01}}))},
        {"table away from 20h", [&] {
             Bytes f = DumpFile(Entry2(2, 4, n, 3, 0x40), Bytes(0x20, 0));
             f.insert(f.end(), table.begin(), table.end());
             return f;
         }()},
        {"no entry point", Join({table, Bytes(0x40, 0)})},
    };
    // (The end-of-table structure is left to its description's own tests.)
    const std::vector<std::vector<std::string>> modes = {{"-q"}, {"-u"}, {"-u", "-q"}, {"-t", "192"}, {"-H", "5"},
                                                         {"--oem-string", "1"}, {"--oem-string", "count"},
                                                         {"-s", "bios-vendor"}};
    for (const auto& c : cases) {
        const std::string file = scratch.File("dmi.bin");
        WriteBytes(file, c.File);
        for (const auto& mode : modes) {
            std::vector<std::string> args = {"--from-dump", file};
            args.insert(args.end(), mode.begin(), mode.end());
            SCOPED_TRACE(std::string(c.Name) + " " + mode[0] + (mode.size() > 1 ? " " + mode[1] : ""));
            const TOutputs oracle = Oracle(args);
            const TRun ours = RunTool(args);
            const bool header = oracle.Out.rfind("# dmidecode", 0) == 0;
            EXPECT_EQ(header ? AfterFirstLine(ours.Out) : ours.Out, header ? AfterFirstLine(oracle.Out) : oracle.Out);
            if (std::string(c.Name) != "no entry point") EXPECT_EQ(ours.Err, oracle.Err);
        }
    }
#endif
}

// -d: the entry point in the memory window or anywhere in the file, "_SM3_"
// first; the table at its address, or behind it when that is outside.
TEST(ToolDmi, MemoryImages) {
    TScratch scratch;
    const Bytes table = Join({kOem, kEnd});
    const auto n = static_cast<uint16_t>(table.size());
    Bytes image(0x100000, 0);
    const Bytes sm2 = Entry2(2, 8, n, 2, 0xE0000);
    Bytes sm3 = nimra_test::EntryPoint3(3, 3, n, 0xE1000);
    std::copy(sm2.begin(), sm2.end(), image.begin() + 0xF0000);
    std::copy(sm3.begin(), sm3.end(), image.begin() + 0xF0020);
    std::copy(table.begin(), table.end(), image.begin() + 0xE0000);
    std::copy(table.begin(), table.end(), image.begin() + 0xE1000);
    const std::string file = scratch.File("mem.img");
    WriteBytes(file, image);
    TRun run = RunTool({"-d", file});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(AfterFirstLine(run.Out).rfind(
              "Scanning " + file + " for entry point.\nSMBIOS 3.3.0 present.\nTable at 0x000E1000.\n\n"
              "Handle 0x0005, DMI type 192, 6 bytes\nOEM-specific Type\n\tHeader and Data:\n\t\tC0 06 05 00 01 02\n"
              "\tStrings:\n\t\tx\n\n"
              "Handle 0xFEFF, DMI type 127, 4 bytes\n", 0), 0u) << run.Out;

    // A small image: the entry point names an address beyond the file, the
    // table follows the entry point.
    Bytes small = Entry2(2, 4, n, 2, 0x000F0000);
    small.insert(small.end(), table.begin(), table.end());
    WriteBytes(file, Join({Bytes(0x30, 0), small}));
    run = RunTool({"-d", file, "-u"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("Table at 0x000F0000.\n# Table address 0x000F0000 lies outside " + file +
                           "; reading the table stored behind the entry point at 0x0000004F.\n\nHandle 0x0005"),
              std::string::npos)
        << run.Out;

    // An entry point across the boundary of the search's 1 MiB pieces.
    Bytes big(0x200100, 0);
    const Bytes across = Entry2(2, 5, n, 2, 0x100);
    std::copy(across.begin(), across.end(), big.begin() + 0x1FFFF0);
    std::copy(table.begin(), table.end(), big.begin() + 0x100);
    WriteBytes(file, big);
    run = RunTool({"-d", file, "-u"});
    EXPECT_NE(run.Out.find("SMBIOS 2.5 present.\n2 structures occupying 15 bytes.\nTable at 0x00000100.\n\nHandle 0x0005"),
              std::string::npos) << run.Out;

    // Anchors with a wrong checksum or length are passed over.
    Bytes bad = Entry2(2, 4, n, 0x40, 2);
    bad[0x15] ^= 1;
    WriteBytes(file, Join({bad, Bytes(0x21, 0), table}));
    run = RunTool({"-d", file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("# No SMBIOS nor DMI entry point found, sorry.\n"), std::string::npos) << run.Out;
    EXPECT_EQ(run.Err, "nimra-smbios: no SMBIOS or DMI entry point found in " + file + "\n");
}

// The kernel's table file: the entry point file beside it gives the header
// and the announced count, as dmidecode reading the same files would.
TEST(ToolDmi, KernelTablesUseTheirEntryPoint) {
    TScratch scratch;
    const Bytes table = Join({kOem, kEnd});
    WriteBytes(scratch.File("DMI"), table);
    WriteBytes(scratch.File("smbios_entry_point"), Entry2(2, 6, static_cast<uint16_t>(table.size()), 5));
    const TRun run = RunTool({"--file", scratch.File("DMI"), "-t", "192,127"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(AfterFirstLine(run.Out).rfind("Reading SMBIOS/DMI data from file " + scratch.File("DMI") +
                                            ".\nSMBIOS 2.6 present.\n\nHandle 0x0005", 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, "Wrong DMI structures count: 5 announced, only 2 decoded.\n");
    const TRun all = RunTool({"--file", scratch.File("DMI")});
    EXPECT_NE(all.Out.find("\n5 structures occupying 15 bytes.\n\n"), std::string::npos) << all.Out;
}

TEST(ToolDmi, Options) {
    const std::string qemu = FixtureTable("qemu-kvm-2007");
    // Short options combine; keywords and numbers give the same types.
    EXPECT_EQ(RunTool({"--file", qemu, "-qut4"}).Out, RunTool({"--file", qemu, "-u", "-q", "--type=4"}).Out);
    EXPECT_EQ(RunTool({"--file", qemu, "-t", "memory"}).Out, RunTool({"--file", qemu, "-t", "5,6", "-t0x10,17"}).Out);
    EXPECT_EQ(RunTool({"--file", qemu, "-H", "0x401"}).Out, RunTool({"--file", qemu, "--handle", "1025"}).Out);
    EXPECT_NE(RunTool({"--file", qemu, "-H", "0x401"}).Out.find("\nHandle 0x0401, DMI type 4"), std::string::npos);
    // -s and -t without a value list the keywords after the one-line error.
    TRun run = RunTool({"--file", qemu, "-s"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("nimra-smbios: option requires an argument -- 's'\nString keyword expected\n"
                            "Valid string keywords are:\n  bios-vendor\n", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("  processor-frequency\n"), std::string::npos);
    run = RunTool({"--file", qemu, "-t", "bogus"});
    EXPECT_EQ(run.Err.rfind("nimra-smbios: Invalid type keyword: bogus\nValid type keywords are:\n  bios\n", 0), 0u)
        << run.Err;
    // -V and -h are --version and --help.
    EXPECT_EQ(RunTool({"-V"}).Out, RunTool({"--version"}).Out);
    EXPECT_EQ(RunTool({"-h"}).Out, RunTool({"--help"}).Out);
}

}  // namespace
}  // namespace tool_test
