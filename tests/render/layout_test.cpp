// The dmidecode-layout document: file names and table strings escaped in every
// line, the JSON carrying the text's messages, --dump-bin of a long 2.x table,
// and malformed tables shown as the oracle shows them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "oracle.h"
#include "smbios/describe/table.h"
#include "smbios/render/classes_view.h"
#include "smbios/render/layout_document.h"
#include "smbios/render/structure.h"
#include "support/builder.h"
#include "support/entry_points.h"

namespace {

namespace r = usmbios::render;
using nimra_test::Body;
using nimra_test::Bytes;
using nimra_test::Structure;
using usmbios::TTableEntryPoint;
using usmbios::TTableSource;
using TAnchor = usmbios::TTableEntryPoint::TAnchor;

constexpr std::string_view kTool = "nimra-smbios 1.0.0";

// A table as a dmidecode dump file at Path gives it.
std::unique_ptr<TTableSource> SourceOf(const Bytes& Table, uint8_t Major, uint8_t Minor, const std::string& Path,
                                       TAnchor Anchor = TAnchor::SM3) {
    auto s = std::make_unique<TTableSource>();
    s->SourceLine = "Reading SMBIOS/DMI data from file " + Path + ".";
    TTableEntryPoint ep;
    ep.Anchor = Anchor;
    ep.Major = Major;
    ep.Minor = Minor;
    ep.TableLength = static_cast<uint32_t>(Table.size());
    ep.TableAddress = 0x20;
    s->Entry = ep;
    s->Owned = Table;
    s->Table = {s->Owned, Major, Minor, 0};
    s->Source = {"dmidecode dump file", Path, ""};
    return s;
}

r::TLayoutOptions Options(bool Json, bool Quiet = false, bool RawDump = false) {
    r::TLayoutOptions o;
    o.Tool = kTool;
    o.Json = Json;
    o.Quiet = Quiet;
    o.RawDump = RawDump;
    return o;
}

struct TOutput {
    std::string Out;
    std::string Err;
};

TOutput Describe(const TTableSource& Source, r::TLayoutOptions Options) {
    Options.Tool = kTool;
    std::ostringstream out, err;
    r::TStreamSink sink(out);
    r::TStreamMessages messages(err);
    r::WriteDescription(Source, Options, sink, messages);
    sink.Flush();
    return {out.str(), err.str()};
}

// The text after the header (from the first handle line on).
std::string FromFirstHandle(const std::string& Text) {
    const size_t at = Text.find("Handle ");
    return at == std::string::npos ? Text : Text.substr(at);
}

TEST(RenderLayout, FileNameEscapedAlikeInEveryJsonDocument) {
    const std::string path = "name\xFF.bin";
    const auto source = SourceOf(nimra_test::Table({{.Type = 11, .Handle = 1, .Body = {1}, .Strings = {"x"}}}), 3, 2,
                                 path);
    std::ostringstream out;
    r::TStreamSink sink(out);
    std::ostringstream err;
    r::TStreamMessages messages(err);
    r::WriteDescription(*source, Options(true), sink, messages);
    r::WriteStringValues(*source, kTool, "bios-vendor", 0, "Vendor", true, sink);
    r::WriteOemString(*source, kTool, 1, false, true, sink, messages);
    r::TTableSummary summary;
    summary.Source = source->Source;
    r::THashResult hash;
    r::RenderHashJson(sink, summary, hash);
    sink.Flush();
    const std::string all = out.str();
    size_t documents = 0;
    for (size_t at = all.find("\"name\\ufffd.bin\""); at != std::string::npos;
         at = all.find("\"name\\ufffd.bin\"", at + 1))
        ++documents;
    EXPECT_EQ(documents, 4u) << all;
    EXPECT_EQ(all.find("\xC3\xBF"), std::string::npos) << "read as Latin-1: " << all;
}

TEST(RenderLayout, TextLinesEscapeSourceLinesAndFileNames) {
    auto source = SourceOf(nimra_test::Table({}), 3, 2, "a\nHandle 0x0000\x1B[2J.bin");
    source->Notes.push_back("# entry point: x\rforged");
    const TOutput text = Describe(*source, Options(false));
    EXPECT_NE(text.Out.find("Reading SMBIOS/DMI data from file a\\x0AHandle 0x0000\\x1B[2J.bin.\n"),
              std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("# entry point: x\\x0Dforged\n"), std::string::npos) << text.Out;
    EXPECT_EQ(text.Out.find('\x1B'), std::string::npos);
#ifndef _WIN32
    // A dump-bin target whose name holds a line break and ESC.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nimra-render-test";
    std::filesystem::create_directories(dir);
    const std::string target = (dir / "out\n\x1B.bin").string();
    std::ostringstream out;
    r::TStreamSink sink(out);
    r::WriteDumpBin(*source, kTool, target, false, false, sink);
    sink.Flush();
    EXPECT_NE(out.str().find("# Writing " + std::to_string(source->Owned.size()) + " bytes to " +
                             (dir / "out\\x0A\\x1B.bin.\n").string()),
              std::string::npos)
        << out.str();
    EXPECT_EQ(out.str().find('\x1B'), std::string::npos);
    std::filesystem::remove_all(dir);
#endif
}

TEST(RenderLayout, RedfishHostNameCannotForgeALine) {
    // A network host interface with one Redfish-over-IP record whose host name
    // holds ESC, BEL, CR and a line break.
    const std::string host = "bmc\x1B]0;t\x07\r\nHandle 0x0000, DMI type 0";
    Bytes data(91, 0);
    data[90] = static_cast<uint8_t>(host.size());
    data.insert(data.end(), host.begin(), host.end());
    Bytes body = {0x40, 0, 1, 0x04, static_cast<uint8_t>(data.size())};
    body.insert(body.end(), data.begin(), data.end());
    const auto source = SourceOf(nimra_test::Table({{.Type = 42, .Handle = 7, .Body = body}}), 3, 2, "t.bin");
    const TOutput text = Describe(*source, Options(false));
    EXPECT_NE(text.Out.find("\t\tRedfish Service Hostname: bmc.]0;t...Handle 0x0000, DMI type 0\n"),
              std::string::npos)
        << text.Out;
    for (const char c : {'\x1B', '\x07', '\r'}) EXPECT_EQ(text.Out.find(c), std::string::npos);
}

TEST(RenderLayout, JsonCarriesTheMessagesOfTheText) {
    auto source = SourceOf(nimra_test::Table({{.Type = 11, .Handle = 1, .Body = {1}, .Strings = {"only"}}}), 2, 3,
                           "f.bin", TAnchor::SM);
    source->Entry->Fixup = "SMBIOS version fixup (2.33 -> 2.3).";
    source->AnnouncedCount = 2;
    const TOutput text = Describe(*source, Options(false));
    EXPECT_EQ(text.Err.rfind("SMBIOS version fixup (2.33 -> 2.3).\n", 0), 0u) << text.Err;
    const TOutput json = Describe(*source, Options(true));
    EXPECT_NE(json.Out.find("\"warnings\":[\"SMBIOS version fixup (2.33 -> 2.3).\"]"), std::string::npos)
        << json.Out;
    EXPECT_EQ(json.Err, "");

    std::ostringstream out, err;
    r::TStreamSink sink(out);
    r::TStreamMessages messages(err);
    r::WriteOemString(*source, kTool, 3, false, false, sink, messages);
    sink.Flush();
    EXPECT_EQ(err.str(), "No OEM string number 3\n");
    std::ostringstream jsonOut, jsonErr;
    r::TStreamSink jsonSink(jsonOut);
    r::TStreamMessages jsonMessages(jsonErr);
    r::WriteOemString(*source, kTool, 3, false, true, jsonSink, jsonMessages);
    jsonSink.Flush();
    EXPECT_NE(jsonOut.str().find("\"values\":[],\"warnings\":[\"No OEM string number 3\"]}"), std::string::npos)
        << jsonOut.str();
    EXPECT_EQ(jsonErr.str(), "");
}

TEST(RenderLayout, DumpBinOfA2xTableAbove64KiBWritesA3xEntryPoint) {
    // 72 234 bytes of table: a 16-bit length would record 6 698 of them.
    // 286 structures of 252 bytes, one of 156 and the end-of-table structure.
    std::vector<Structure> structures;
    for (uint16_t h = 0; h < 286; ++h) structures.push_back({.Type = 200, .Handle = h, .Body = Bytes(246, 0)});
    structures.push_back({.Type = 200, .Handle = 286, .Body = Bytes(150, 0)});
    const Bytes table = nimra_test::Table(structures);
    ASSERT_EQ(table.size(), 72234u);
    auto source = SourceOf(table, 2, 8, "long.bin", TAnchor::SM);
    source->AnnouncedCount = 288;
    const std::vector<uint8_t> bytes = r::DumpBinBytes(*source);
    ASSERT_EQ(bytes.size(), 0x20 + table.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "_SM3_");
    EXPECT_EQ(bytes[6], 0x18);
    EXPECT_EQ(bytes[7], 2);
    EXPECT_EQ(bytes[8], 8);
    uint8_t sum = 0;
    for (size_t i = 0; i < 0x18; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    EXPECT_EQ(sum, 0);
    EXPECT_EQ(bytes[0x0C] | bytes[0x0D] << 8 | bytes[0x0E] << 16 | bytes[0x0F] << 24, 72234);
    EXPECT_EQ(bytes[0x10], 0x20);

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "nimra-render-long.bin";
    std::ostringstream out;
    r::TStreamSink sink(out);
    r::WriteDumpBin(*source, kTool, file.string(), false, false, sink);
    sink.Flush();
    EXPECT_NE(out.str().find("# 72234 bytes are more than an SMBIOS 2.x entry point can record: writing an SMBIOS "
                             "3.x entry point.\n# Writing 72234 bytes to " +
                             file.string() + ".\n# Writing 24 bytes to "),
              std::string::npos)
        << out.str();
    std::filesystem::remove(file);
    if (nimra_test::OracleAvailable()) {
        const auto oracle = nimra_test::OracleRun(bytes);
        EXPECT_NE(oracle.Out.find("SMBIOS 2.8.0 present."), std::string::npos) << oracle.Out.substr(0, 300);
        EXPECT_NE(oracle.Out.find("Handle 0x011E, DMI type 200"), std::string::npos);
        EXPECT_EQ(oracle.Err, "");
    }
}

// Malformed structures shown as dmidecode shows them (with -u, -q, both).
TEST(RenderLayout, MalformedStructuresAsTheOracleShowsThem) {
    struct TCase {
        const char* What;
        Bytes Table;
        r::TLayoutOptions Options;
        std::vector<std::string> OracleArgs;
        std::string Expected;  // the body, from the first handle line
    };
    // A string set that starts with a NUL and goes on: "\0X\0\0".
    Bytes nulFirst = {201, 8, 0x11, 0, 1, 2, 3, 4, 0, 'X', 0, 0};
    const Bytes end = nimra_test::Table({}, true);
    nulFirst.insert(nulFirst.end(), end.begin(), end.end());
    const auto shortAdditional = [&](uint8_t Length) {
        Bytes t(Length + 2u + end.size(), 0);
        t[0] = 40, t[1] = Length, t[2] = 0x12;
        std::copy(end.begin(), end.end(), t.begin() + Length + 2);
        return t;
    };
    const std::string endOfTable = "Handle 0xFEFF, DMI type 127, 4 bytes\nEnd Of Table\n\n";
    const TCase cases[] = {
        {"-u, strings start with NUL", nulFirst, Options(false, false, true), {"-u"},
         "Handle 0x0011, DMI type 201, 8 bytes\n\tHeader and Data:\n\t\tC9 08 11 00 01 02 03 04\n\tStrings:\n\n"
         "Handle 0xFEFF, DMI type 127, 4 bytes\n\tHeader and Data:\n\t\t7F 04 FF FE\n\n"},
        {"undescribed, strings start with NUL", nulFirst, Options(false), {},
         "Handle 0x0011, DMI type 201, 8 bytes\nOEM-specific Type\n\tHeader and Data:\n\t\tC9 08 11 00 01 02 03 "
         "04\n\tStrings:\n\n" + endOfTable},
        {"-q, type 40 of 4 bytes", shortAdditional(4), Options(false, true), {"-q"}, "\n"},
        {"-q, type 40 of 6 bytes", shortAdditional(6), Options(false, true), {"-q"}, "\n"},
    };
    for (const TCase& c : cases) {
        const auto source = SourceOf(c.Table, 3, 2, "m.bin");
        const TOutput ours = Describe(*source, c.Options);
        EXPECT_EQ(c.Options.Quiet ? ours.Out : FromFirstHandle(ours.Out), c.Expected) << c.What;
        if (!nimra_test::OracleAvailable()) continue;
        const auto oracle = nimra_test::OracleRun(
            nimra_test::DmidecodeDumpFile(nimra_test::EntryPoint3(3, 2, static_cast<uint32_t>(c.Table.size()), 0x20),
                                          c.Table),
            c.OracleArgs);
        EXPECT_EQ(c.Options.Quiet ? oracle.Out : FromFirstHandle(oracle.Out), c.Expected) << c.What;
    }
}


// Quiet output leaves out a firmware component's handle list, count and all,
// as it leaves out every handle (the version and ID format lines are newer
// than the oracle and left out of the comparison).
TEST(RenderLayout, QuietOutputLeavesOutAssociatedComponents) {
    Bytes table = {45, 28, 0x20, 0, 1, 2, 1, 3, 1, 4, 5, 6, 0, 0x10, 0, 0, 0, 0, 0, 0, 1, 0, 3, 2, 0x10, 0, 0x11, 0};
    for (const std::string s : {"BIOS", "1.0", "ID1", "2024", "Maker", "0.9"}) {
        table.insert(table.end(), s.begin(), s.end());
        table.push_back(0);
    }
    table.push_back(0);
    const Bytes end = nimra_test::Table({}, true);
    table.insert(table.end(), end.begin(), end.end());
    const auto source = SourceOf(table, 3, 5, "m.bin");
    EXPECT_NE(Describe(*source, Options(false)).Out.find("\tAssociated Components: 2\n\t\t0x0010\n\t\t0x0011\n"),
              std::string::npos);
    std::string quiet;
    std::istringstream in(Describe(*source, Options(false, true)).Out);
    for (std::string line; std::getline(in, line);)
        if (line.find(" Format: ") == std::string::npos) quiet += line + '\n';
    EXPECT_EQ(quiet.find("Associated Components"), std::string::npos) << quiet;
    if (!nimra_test::OracleAvailable()) return;
    const auto oracle = nimra_test::OracleRun(
        nimra_test::DmidecodeDumpFile(nimra_test::EntryPoint3(3, 5, static_cast<uint32_t>(table.size()), 0x20), table),
        {"-q"});
    EXPECT_EQ(quiet, oracle.Out);
}

}  // namespace
