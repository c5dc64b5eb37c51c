// Options, errors and exit status, the fingerprint, unknown codes, the
// sample table, the local machine and the README's copy of the help text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "base/structure_types.h"
#include "options.h"
#include "password.h"
#include "smbios/dump_recognition.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/fixtures.h"
#include "tool.h"
#include "tool_support.h"

#ifndef _WIN32
#include "platform/live_table.h"
#endif

namespace tool_test {
namespace {

using nimra_test::Body;
using nimra_test::Bytes;
using nimra_test::PutU16;
using nimra_test::Structure;

std::vector<uint8_t> DumpOf(const Bytes& Table, uint8_t Major = 3, uint8_t Minor = 0) {
    const auto n = static_cast<uint32_t>(Table.size());
    std::vector<uint8_t> dump(8 + Table.size());
    const uint8_t header[8] = {0, Major, Minor, 0, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    std::copy(header, header + 8, dump.begin());
    std::copy(Table.begin(), Table.end(), dump.begin() + 8);
    return dump;
}

size_t Count(const std::string& Text, const std::string& What) {
    size_t n = 0;
    for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + 1)) ++n;
    return n;
}

TEST(ToolOptions, HelpAndVersion) {
    TRun run = RunTool({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, nimra_tool::HelpText());
    EXPECT_EQ(run.Err, "");
    run = RunTool({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "nimra-smbios " NIMRA_VERSION "\n");  // the file VERSION
}

TEST(ToolOptions, ReadmeQuotesTheHelpText) {
    const auto bytes = ReadBytes(SourceDir() + "/README.md");
    std::string readme(bytes.begin(), bytes.end());
    readme.erase(std::remove(readme.begin(), readme.end(), '\r'), readme.end());
    const std::string marker = "<!-- nimra-smbios --help -->\n```\n";
    const size_t start = readme.find(marker);
    ASSERT_NE(start, std::string::npos) << "README.md lacks the marked --help block";
    const size_t end = readme.find("```\n", start + marker.size());
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(readme.substr(start + marker.size(), end - start - marker.size()), nimra_tool::HelpText());
    // Every option has an example command line ("    nimra-smbios ... OPTION") in the README.
    std::vector<std::string> commands;
    for (size_t at = readme.find("\n    nimra-smbios"); at != std::string::npos;
         at = readme.find("\n    nimra-smbios", at + 1))
        commands.push_back(readme.substr(at + 5, readme.find('\n', at + 1) - at - 5) + " ");
    for (const char* option : {"--file", "--image", "--sample", "--list", "--type", "--hash", "--json", "--save",
                               "--classes", "--from-dump", "-d", "-t", "-H", "-s", "--oem-string", "-u", "-q",
                               "--dump-bin",
                               "--help", "--version"}) {
        const bool shown = std::any_of(commands.begin(), commands.end(), [&](const std::string& c) {
            return c.find(std::string(" ") + option + " ") != std::string::npos;
        });
        EXPECT_TRUE(shown) << option << " has no example in README.md";
    }
}

TEST(ToolOptions, ErrorsAreOneLineWithStatusOne) {
    TScratch scratch;
    const std::string readme = SourceDir() + "/README.md";
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;  // the start of the line after "nimra-smbios: "
    };
    const TCase cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
        // Controls in arguments and file names are escaped, never sent to the terminal.
        {{"--bogus\x1B]0;x\x07\n\xC2\x9B"}, "unknown option \"--bogus\\x1B]0;x\\x07\\x0A\\x9B\" (see --help)"},
        {{"--file", scratch.File("e\x1B[2Jx\n.dump")}, "Cannot open file \""},
        {{"--sample", "stray"}, "unexpected argument \"stray\""},
        {{"one.dump", "two.dump"}, "unexpected argument \"two.dump\""},
        {{"--file"}, "--file needs a value (see --help)"},
        {{"--file", ""}, "--file needs a file name"},
        {{"--json=yes", "--sample"}, "--json takes no value"},
        {{"--sample", "--type", "256"}, "Invalid type number: 256"},
        {{"--sample", "-H", "0x10000"}, "Invalid handle number: 0x10000"},
        {{"--sample", "--oem-string", "0"}, "Invalid OEM string number: 0"},
        {{"--sample", "-t", "4", "-H", "4"}, "Options --string, --type, --handle and --dump-bin are mutually exclusive"},
        {{"--sample", "-s", "bios-vendor", "--oem-string", "1"}, "Only one string can be specified"},
        {{"--sample", "--hash", "--type", "4"}, "--type and --handle do not apply to --hash"},
        {{"--sample", "--hash", "--list"}, "give only one of --list, --hash, --classes"},
        {{"--sample", "--file", readme}, "give only one of --file, --image, --sample, --from-dump and --dev-mem"},
        {{"--from-dump", readme, "--list"}, "--list, --hash, --classes and --save read --file"},
        {{"--file", scratch.File("absent.rsmb")}, "Cannot open file \""},
        {{"--file", readme}, "\"" + readme + "\" is no dump file, dmidecode dump or kernel DMI table"},
        {{"--image", readme}, "SMBIOS information not found in file " + readme},
        {{"--file", FixtureTable("qemu-kvm-2007"), "--hash"},
         "no on-board devices structure (type 10): the fingerprint needs one"},
        {{"--file", FixtureTable("hyperv-vm"), "--hash"},
         "processor structure 0 links no level-1 cache structure (type 7): the fingerprint needs one; the machine "
         "ID identifies a machine without it"},
        {{"--sample", "--save", scratch.File("no-such-folder/x.dump")}, "Cannot create file \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.empty() ? "" : c.Args[0] + " " + (c.Args.size() > 1 ? c.Args[1] : ""));
        const TRun run = RunTool(c.Args);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("nimra-smbios: " + c.Message, 0), 0u) << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
        EXPECT_EQ(run.Err.back(), '\n');
        EXPECT_EQ(run.Err.find('\x1B'), std::string::npos) << run.Err;
    }
    const TRun run = RunTool({"--file", scratch.File("e\x1B[2Jx\n.dump")});
    EXPECT_NE(run.Err.find("e\\x1B[2Jx\\x0A.dump\". "), std::string::npos) << run.Err;
}

// -t numbers read as dmidecode reads them: blanks before a number and between
// numbers are accepted, a comma before the first is not.
TEST(ToolOptions, TypeNumbersAsTheOracleReadsThem) {
    struct TCase {
        std::string Value;
        std::vector<int> Types;  // empty: refused
        std::string Error = {};
    };
    const TCase cases[] = {
        {" 4", {4}},          {"4, 1", {1, 4}},  {"4 ,1", {1, 4}}, {"4,,17", {4, 17}},
        {"4,", {4}},          {"+4", {4}},       {"0x10", {16}},
        {",4", {}, "Invalid type keyword: ,4"},   {" ", {}, "Invalid type keyword:  "},
        {"4,x", {}, "Invalid type keyword: x"},   {"08", {}, "Invalid type keyword: 08"},
        {"4a", {}, "Invalid type keyword: 4a"},   {"300", {}, "Invalid type number: 300"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("-t '" + c.Value + "'");
        if (c.Types.empty()) {
            try {
                nimra_tool::ParseOptions({"--sample", "-t", c.Value});
                ADD_FAILURE() << "accepted";
            } catch (const nimra_tool::TUsageError& e) {
                EXPECT_EQ(std::string(e.what()), c.Error);
            }
            continue;
        }
        const nimra_tool::TOptions o = nimra_tool::ParseOptions({"--sample", "-t", c.Value});
        ASSERT_TRUE(o.Types.has_value());
        nimra_tool::TTypeFilter expected;
        for (const int t : c.Types) expected.set(static_cast<size_t>(t));
        EXPECT_EQ(*o.Types, expected);
    }
}

// A plain file name is the source, as --file names it; --diff keeps its NEW.
TEST(ToolOptions, PlainFileNameMeansFile) {
    const std::string table = FixtureTable("hyperv-vm");
    for (const std::vector<std::string>& tail : {std::vector<std::string>{}, {"--list"}, {"-t", "1"}}) {
        std::vector<std::string> plain{table}, named{"--file", table};
        plain.insert(plain.end(), tail.begin(), tail.end());
        named.insert(named.end(), tail.begin(), tail.end());
        const TRun a = RunTool(plain), b = RunTool(named);
        EXPECT_EQ(a.Status, 0) << a.Err;
        EXPECT_EQ(a.Out, b.Out);
    }
    const TRun diff = RunTool({"--diff", table, table});
    EXPECT_EQ(diff.Status, 0) << diff.Err;
}

TEST(ToolOptions, TypeFilterShowsOnlyThoseTypes) {
    TRun run = RunTool({"--sample", "--classes", "--type", "17"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Count(run.Out, "\nHandle "), 2u);
    EXPECT_EQ(Count(run.Out, ": Memory Device (type 17"), 2u);

    run = RunTool({"--sample", "--type=4", "--type", "7,127", "--list"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Count(run.Out, "  Processor Information\n"), 1u);
    EXPECT_EQ(Count(run.Out, "  Cache Information\n"), 3u);
    EXPECT_EQ(Count(run.Out, "  End of Table\n"), 1u);
    EXPECT_EQ(Count(run.Out, "\n"), 2u + 5u);  // summary, column heads, five rows
}

TEST(ToolOptions, SaveWritesTheDumpFile) {
    TScratch scratch;
    const std::string source = FixtureTable("surface-laptop-3");
    const std::string saved = scratch.File("saved.dump");
    TRun run = RunTool({"--file", source, "--save", saved});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Saved 1071 bytes of SMBIOS 3.2 to " + saved + "\n");
    EXPECT_EQ(ReadBytes(saved), ReadBytes(source));

    // A name beyond ASCII travels as UTF-8 on the command line, UTF-16 to the library.
    const std::string wide = scratch.File("k\xC3\xA4se \xE2\x82\xAC.dump");
    run = RunTool({"--file", source, "--save", wide});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(wide), ReadBytes(source));
    run = RunTool({"--file", wide, "--list"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("SMBIOS 3.2, 1071 bytes, 20 structures (dump file: " + wide + ")\n", 0), 0u) << run.Out;

    // With an output option the tool prints that instead of the line.
    run = RunTool({"--sample", "--save=" + saved, "--list"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("SMBIOS 2.8, ", 0), 0u);
    const std::string reread = RunTool({"--file", saved, "--list"}).Out;
    EXPECT_EQ(reread.substr(reread.find('\n')), run.Out.substr(run.Out.find('\n')));
}

// The fingerprint of every fixture, against the six pieces taken here from the
// raw block by offset; a fixture without a needed piece fails as the exports do.
TEST(ToolOptions, HashMatchesTheBlockPieces) {
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto reader = nimra_test::FixtureReader(name);
        const uint8_t* block = reader->RawSMBIOSData().SMBIOSTableData;
        auto first = [&](uint8_t type) -> int32_t {
            for (const auto& e : reader->SMBiosTablesList())
                if (e.Header.TableType == type) return e.index;
            return -1;
        };
        auto cacheByHandle = [&](uint16_t handle) -> int32_t {
            if (handle == 0) return -1;
            for (const auto& e : reader->SMBiosTablesList())
                if (e.Header.TableType == 7 && e.Header.Handle == handle) return e.index;
            return -1;
        };
        const int32_t cpu = first(4), onBoard = first(10), oem = first(11), memory = first(17);
        const TRun run = RunTool({"--file", FixtureTable(name), "--hash", "--json"});
        const char* missing = cpu < 0 ? "no processor structure (type 4)"
                              : onBoard < 0 ? "no on-board devices structure (type 10)"
                              : memory < 0 ? "no memory device structure (type 17)"
                                           : nullptr;
        if (missing) {
            EXPECT_EQ(run.Err.rfind(std::string("nimra-smbios: ") + missing + ": the fingerprint needs one", 0), 0u)
                << run.Err;
            continue;
        }
        const uint16_t l1Handle = block[cpu + 0x1A] | block[cpu + 0x1B] << 8;
        const uint16_t l2Handle = block[cpu + 0x1C] | block[cpu + 0x1D] << 8;
        const int32_t l1 = cacheByHandle(l1Handle), l2 = cacheByHandle(l2Handle);
        if (l1 < 0 || l2 < 0) {
            EXPECT_NE(run.Err.find(l1 < 0 ? "links no level-1 cache" : "links no level-2 cache"), std::string::npos)
                << run.Err;
            continue;
        }
        if (oem < 0) {
            EXPECT_EQ(run.Err.rfind("nimra-smbios: no OEM strings structure (type 11): the fingerprint needs one", 0),
                      0u)
                << run.Err;
            continue;
        }
        std::string hex;
        auto piece = [&](int32_t at, int count) {
            char b[3];
            for (int i = 0; i < count; ++i) {
                const size_t p = static_cast<size_t>(at) + static_cast<size_t>(i);
                std::snprintf(b, sizeof b, "%02x", p < reader->RawSMBIOSData().Length ? block[p] : 0);
                hex += b;
            }
        };
        piece(cpu, 42), piece(l1, 19), piece(l2, 19), piece(onBoard, 6), piece(oem, 5), piece(memory, 42);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const TJson doc = ParseJson(run.Out);
        EXPECT_EQ(doc["fingerprint"].String, hex);
        EXPECT_EQ(doc["fingerprintLength"].Integer(), 133);
        int64_t id = 0;
        for (int i = 7; i >= 0; --i) id = static_cast<int64_t>(static_cast<uint64_t>(id) << 8 | block[cpu + 8 + i]);
        EXPECT_EQ(doc["processorId"].Integer(), id);
    }
}

// A built table with every piece, then without OEM strings or the L2 link.
TEST(ToolOptions, HashOfBuiltTables) {
    TScratch scratch;
    Bytes cpu = Body(42);
    PutU16(cpu, 0x1A - 4, 0x0700);
    PutU16(cpu, 0x1C - 4, 0x0701);
    for (int i = 0; i < 8; ++i) cpu[8 - 4 + i] = static_cast<uint8_t>(0x11 * (i + 1));
    Bytes noL2 = cpu;
    PutU16(noL2, 0x1C - 4, 0xFFFF);
    const Structure l1{7, 0x0700, Body(19), {"L1"}}, l2{7, 0x0701, Body(19), {"L2"}};
    const Structure onBoard{10, 0x0A00, {0x83, 1}, {"Video"}}, oem{11, 0x0B00, {1}, {"oem"}};
    const Structure memory{17, 0x1100, Body(40), {"DIMM"}};
    struct TCase {
        const char* Name;
        Bytes Table;
        std::string Error;  // empty: success
    };
    const TCase cases[] = {
        {"complete", nimra_test::Table({l1, l2, {4, 0x0400, cpu, {"CPU"}}, onBoard, oem, memory}), ""},
        {"no OEM strings", nimra_test::Table({l1, l2, {4, 0x0400, cpu, {"CPU"}}, onBoard, memory}),
         "nimra-smbios: no OEM strings structure (type 11): the fingerprint needs one; the machine ID identifies a "
         "machine without it\n"},
        {"no L2 link", nimra_test::Table({l1, l2, {4, 0x0400, noL2, {"CPU"}}, onBoard, oem, memory}),
         "nimra-smbios: processor structure 0 links no level-2 cache structure (type 7): the fingerprint needs one; "
         "the machine ID identifies a machine without it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string file = scratch.File("built.dump");
        WriteBytes(file, DumpOf(c.Table));
        const TRun run = RunTool({"--file", file, "--hash"});
        if (!c.Error.empty()) {
            EXPECT_EQ(run.Status, 1);
            EXPECT_EQ(run.Err, c.Error);
            continue;
        }
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find("Fingerprint (133 bytes): 042a0004"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("Processor ID: -8613303245920329199 (0x8877665544332211)"), std::string::npos)
            << run.Out;
    }
}

// Table strings are bytes: 80h and above read as Windows-1252, controls escaped
// in the text form: C0, DEL and the C1 controls that the five bytes undefined in
// Windows-1252 decode to (a terminal would act on them).
// Unknown codes: "Unknown" with the raw value in the text, the code in JSON.
TEST(ToolOptions, UnknownCodesShowTheirValue) {
    TRun run = RunTool({"--sample", "--classes", "--type", "8"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("  InternalConnectorType: Unknown (0x30)\n"), std::string::npos) << run.Out;
    run = RunTool({"--sample", "--classes", "--type", "8", "--json"});
    const TJson doc = ParseJson(run.Out);
    const TJson& fields = doc["structures"].Items.at(2)["fields"];
    EXPECT_EQ(fields["InternalConnectorType"].String, "Unknown");
    EXPECT_EQ(fields["InternalConnectorTypeCode"].Integer(), 0x30);
    EXPECT_EQ(fields["ExternalConnectorTypeCode"].Integer(), 0);
}

// The sample wraps every one of the 25 types, and its JSON parses.
TEST(ToolOptions, SampleHasEveryWrappedType) {
    const TRun run = RunTool({"--sample", "--classes", "--json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TJson doc = ParseJson(run.Out);
    EXPECT_EQ(doc["source"]["kind"].String, "sample table built into nimra-smbios");
    std::vector<int64_t> wrapped;
    for (const auto& s : doc["structures"].Items)
        if (s["wrapped"].Boolean) wrapped.push_back(s["type"].Integer());
    for (const usmbios::TStructureType& row : usmbios::kStructureTypes)
        if (row.Wrapped)
            EXPECT_NE(std::find(wrapped.begin(), wrapped.end(), row.Type), wrapped.end()) << "type " << int(row.Type);
    const TRun hash = RunTool({"--sample", "--hash"});
    EXPECT_EQ(hash.Status, 0) << hash.Err;
}

#ifndef _WIN32
// The local machine's tables, through the kernel-table folder of the live source.
TEST(ToolOptions, LocalMachine) {
    struct TRestore {
        ~TRestore() { usmbios::detail::SetKernelTablesDirectory(""); }
    } restore;
    TScratch scratch;
    usmbios::detail::SetKernelTablesDirectory(Utf8(scratch.Path()));
    TRun run = RunTool({});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("nimra-smbios: cannot read this machine's SMBIOS tables: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("(try --sample)\n"), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);

    const auto fixture = nimra_test::LoadFixture("qemu-kvm-2007");
    WriteBytes(scratch.File("DMI"), fixture.Table);
    // A 3.0 entry point that gives version 2.4.
    WriteBytes(scratch.File("smbios_entry_point"),
               nimra_test::EntryPoint3(2, 4, static_cast<uint32_t>(fixture.Table.size())));
    run = RunTool({"--list"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("SMBIOS 2.4, 234 bytes, 10 structures (local machine)\n", 0), 0u) << run.Out;
}
#endif

}  // namespace
}  // namespace tool_test

namespace {

// What ParseOptions refuses Args with; empty when it takes them.
std::string Refusal(const std::vector<std::string>& Args) {
    try {
        nimra_tool::ParseOptions(Args);
    } catch (const nimra_tool::TUsageError& e) {
        return e.what();
    }
    return {};
}

}  // namespace

// --source picks a Windows live source; elsewhere it is refused, and it never
// goes with another source.
TEST(ToolOptions, LiveSource) {
#ifdef _WIN32
    EXPECT_EQ(nimra_tool::ParseOptions({"--source", "firmware"}).LiveSource, "firmware");
    EXPECT_EQ(nimra_tool::ParseOptions({"--source=wmi", "--list"}).LiveSource, "wmi");
    EXPECT_NE(Refusal({"--source", "smbios"}).find("wmi"), std::string::npos);
    EXPECT_NE(Refusal({"--source", "wmi", "--sample"}).find("give no other source"), std::string::npos);
#else
    for (const char* value : {"wmi", "firmware"})
        EXPECT_NE(Refusal({"--source", value}).find("on this system the kernel's table files are the only one"),
                  std::string::npos);
#endif
}

// --remote names another machine (Windows); a password never comes from the
// command line, and what could be one is never echoed in the refusal.
TEST(ToolOptions, RemoteMachine) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;  // a part of the refusal
    };
    const std::string noPassword = "a password is never taken on the command line";
    const TCase everywhere[] = {
        {{"--password", "hunter2"}, noPassword},
        {{"--password=hunter2", "--remote", "server7"}, noPassword},
        {{"--pass", "hunter2", "--remote", "server7"}, noPassword},
        {{"--passwd=hunter2"}, noPassword},
    };
    for (const TCase& c : everywhere) {
        SCOPED_TRACE(c.Args[0]);
        const std::string m = Refusal(c.Args);
        EXPECT_NE(m.find(c.Message), std::string::npos) << m;
        EXPECT_EQ(m.find("hunter2"), std::string::npos) << m;
    }
#ifdef _WIN32
    const nimra_tool::TOptions o =
        nimra_tool::ParseOptions({"--remote", "server7", "--user", "CORP\\admin", "--password-file", "pw.txt", "--list"});
    EXPECT_EQ(o.Source, nimra_tool::TSource::Remote);
    EXPECT_EQ(o.Path, "server7");
    EXPECT_EQ(o.User, "CORP\\admin");
    EXPECT_EQ(o.PasswordFile, "pw.txt");
    EXPECT_TRUE(nimra_tool::ParseOptions({"--remote=server7"}).User.empty());  // the caller's own account
    const TCase refused[] = {
        {{"--remote", "server7", "--user", "admin", "hunter2"}, "unexpected argument after --remote or --user"},
        {{"--remote", "server7", "--user", "admin", "--pass", "hunter2"}, noPassword},
        {{"--user", "admin", "hunter2", "--remote", "server7"}, "give no other source"},
        {{"--remote", ""}, "--remote needs a machine name"},
        {{"--remote", "--user"}, "--remote needs a machine name"},
        {{"--remote", "server\x1B[2J"}, "--remote needs a machine name"},
        {{"--remote", "server7", "--user", "ad min"}, "--user needs a user name"},
        {{"--user", "admin"}, "--user and --password-file go with --remote"},
        {{"--remote", "server7", "--password-file", "pw.txt"}, "--password-file goes with --user"},
        {{"--remote", "server7", "--file", "x.dump"}, "give no other source"},
        {{"--remote", "server7", "--source", "firmware"}, "give no other source"},
        {{"--diff", "a", "b", "--remote", "server7"}, "give no source"},
    };
    for (const TCase& c : refused) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        const std::string m = Refusal(c.Args);
        EXPECT_NE(m.find(c.Message), std::string::npos) << m;
        EXPECT_EQ(m.find("hunter2"), std::string::npos) << m;
    }
#else
    for (const char* option : {"--remote", "--user", "--password-file"})
        EXPECT_NE(Refusal({option, "server7"}).find("through the Windows management service; on this system"),
                  std::string::npos);
#endif
}

// A password file's first line is the password: a byte order mark and the line
// end dropped, blanks kept; a file without a line is refused by name.
TEST(ToolOptions, PasswordFileFirstLine) {
    struct TCase {
        std::string Bytes;
        std::u16string Password;
    };
    const TCase cases[] = {
        {"s3cret\n", u"s3cret"},
        {"s3cret", u"s3cret"},
        {"\xEF\xBB\xBF" "s3cret\r\nsecond\r\n", u"s3cret"},
        {" pass word \n", u" pass word "},
        {"p\xC3\xA4ss\n", u"p\u00E4ss"},
        {"\n", u""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(nimra_tool::PasswordFromFileBytes(c.Bytes, "pw.txt").Text(), c.Password) << c.Bytes;
    for (const char* empty : {"", "\xEF\xBB\xBF"}) {
        try {
            nimra_tool::PasswordFromFileBytes(empty, "pw.txt");
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "the password file \"pw.txt\" is empty");
        }
    }
}
