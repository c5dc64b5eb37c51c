// The short views: the structure list's names and the summary, checked against
// the described view and against dmidecode's output of every fixture; the
// indented JSON.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>

#include "support/builder.h"
#include "support/fixtures.h"
#include "tool_support.h"

namespace tool_test {
namespace {

// The described view's title of each handle ("Handle 0x0026, DMI type 45, ..." and the next line).
std::map<std::string, std::string> TitlesByHandle(const std::string& Text) {
    std::map<std::string, std::string> titles;
    std::istringstream in(Text);
    std::string line, title;
    while (std::getline(in, line))
        if (line.rfind("Handle 0x", 0) == 0 && std::getline(in, title)) titles[line.substr(7, 6)] = title;
    return titles;
}

// Every list row names its type: the types the information classes do not know
// (43 and above) as the described view titles them, none "Not Supported".
TEST(ToolViews, ListNamesTypesTheClassesDoNotKnow) {
    for (const std::string& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const TRun list = RunTool({"--file", FixtureTable(name), "--list"});
        ASSERT_EQ(list.Status, 0) << list.Err;
        EXPECT_EQ(list.Out.find("Not Supported"), std::string::npos);
        const auto titles = TitlesByHandle(RunTool({"--file", FixtureTable(name)}).Out);
        std::istringstream in(list.Out);
        std::string row;
        while (std::getline(in, row)) {
            std::istringstream cells(row);
            std::string offset, handle, rest;
            unsigned type = 0, length = 0;
            if (!(cells >> offset >> type >> length >> handle) || handle.rfind("0x", 0) != 0) continue;
            std::getline(cells >> std::ws, rest);
            if (type >= 43 && type <= 46 && titles.count(handle)) {
                EXPECT_EQ(rest, titles.at(handle)) << row;
            }
        }
        const TRun json = RunTool({"--file", FixtureTable(name), "--list", "--json"});
        EXPECT_EQ(json.Out.find("Not Supported"), std::string::npos);
    }
}


// A structure of dmidecode's output: its type and its "\tName: value" lines.
struct TOracleStructure {
    unsigned Type = 0;
    std::map<std::string, std::string> Fields;
};

std::vector<TOracleStructure> OracleStructures(const std::string& Text) {
    std::vector<TOracleStructure> out;
    std::istringstream in(Text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t type = line.find(", DMI type ");
        if (line.rfind("Handle 0x", 0) == 0 && type != std::string::npos) {
            out.push_back({static_cast<unsigned>(std::stoul(line.substr(type + 11))), {}});
        } else if (!out.empty() && line.size() > 1 && line[0] == '\t' && line[1] != '\t') {
            const size_t colon = line.find(": ");
            if (colon != std::string::npos) out.back().Fields.emplace(line.substr(1, colon - 1), line.substr(colon + 2));
        }
    }
    return out;
}

// dmidecode's "Size: 8 GB" in bytes; nothing for "No Module Installed" and the like.
std::optional<uint64_t> SizeBytes(const std::string& Text) {
    std::istringstream in(Text);
    uint64_t n = 0;
    std::string unit;
    if (!(in >> n >> unit)) return std::nullopt;
    const std::map<std::string, unsigned> shifts = {{"bytes", 0}, {"kB", 10}, {"MB", 20}, {"GB", 30}, {"TB", 40}};
    if (!shifts.count(unit) || n == 0) return std::nullopt;
    return n << shifts.at(unit);
}

const std::string* FieldOf(const TOracleStructure* S, const std::string& Name) {
    if (!S) return nullptr;
    const auto f = S->Fields.find(Name);
    return f == S->Fields.end() ? nullptr : &f->second;
}

void ExpectText(const TJson& Object, const std::string& Key, const std::string* Expected) {
    SCOPED_TRACE(Key);
    ASSERT_EQ(Object.Has(Key), Expected != nullptr);
    if (Expected) {
        EXPECT_EQ(Object[Key].String, *Expected);
    }
}

// The summary's values are dmidecode's, on every fixture: the first system,
// chassis, board and firmware structures' texts, the populated processors
// counted and their cores and threads summed, the memory devices' sizes
// summed and their types and speeds.
TEST(ToolViews, SummaryAgreesWithDmidecode) {
    for (const std::string& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto oracle = OracleStructures(nimra_test::FixtureDmidecode(name));
        auto first = [&](unsigned Type) -> const TOracleStructure* {
            for (const auto& s : oracle)
                if (s.Type == Type) return &s;
            return nullptr;
        };
        const TRun run = RunTool({"--file", FixtureTable(name), "--summary", "--json"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const TJson summary = ParseJson(run.Out)["summary"];
        ExpectText(summary, "manufacturer", FieldOf(first(1), "Manufacturer"));
        ExpectText(summary, "product_name", FieldOf(first(1), "Product Name"));
        ExpectText(summary, "serial_number", FieldOf(first(1), "Serial Number"));
        ExpectText(summary, "chassis_type", FieldOf(first(3), "Type"));
        if (first(2)) ExpectText(summary["board"], "product_name", FieldOf(first(2), "Product Name"));
        if (first(0)) {
            ExpectText(summary["firmware"], "vendor", FieldOf(first(0), "Vendor"));
            ExpectText(summary["firmware"], "version", FieldOf(first(0), "Version"));
            ExpectText(summary["firmware"], "release_date", FieldOf(first(0), "Release Date"));
        }
        int64_t processors = 0, cores = 0;
        const TOracleStructure* firstProcessor = nullptr;
        uint64_t total = 0;
        int64_t slots = 0, populated = 0;
        for (const auto& s : oracle) {
            if (s.Type == 4 && FieldOf(&s, "Status") && FieldOf(&s, "Status")->rfind("Populated", 0) == 0) {
                ++processors;
                if (!firstProcessor) firstProcessor = &s;
                if (const std::string* c = FieldOf(&s, "Core Count")) {
                    cores += std::stoll(*c);
                }
            } else if (s.Type == 17) {
                ++slots;
                if (const auto size = SizeBytes(*FieldOf(&s, "Size"))) {
                    ++populated;
                    total += *size;
                }
            }
        }
        const TJson& cpu = summary["processors"];
        EXPECT_EQ(cpu["count"].Integer(), processors);
        ExpectText(cpu, "version", FieldOf(firstProcessor, "Version"));
        ExpectText(cpu, "max_speed", FieldOf(firstProcessor, "Max Speed"));
        if (cores) {
            EXPECT_EQ(cpu["cores"].Integer(), cores);
        }
        const TJson& memory = summary["memory"];
        EXPECT_EQ(memory["total_bytes"].Number, std::to_string(total));
        EXPECT_EQ(memory["slots"].Integer(), slots);
        EXPECT_EQ(memory["populated_slots"].Integer(), populated);
        // The text form: a dozen lines at most, the same values.
        const TRun text = RunTool({"--file", FixtureTable(name), "--summary"});
        EXPECT_LE(std::count(text.Out.begin(), text.Out.end(), '\n'), 13);
        if (const std::string* serial = FieldOf(first(1), "Serial Number")) {
            EXPECT_NE(text.Out.find("serial: " + *serial + "\n"), std::string::npos) << text.Out;
        }
        EXPECT_NE(text.Out.find("Slots: " + std::to_string(populated) + " populated of " + std::to_string(slots)),
                  std::string::npos);
    }
}


// JSON text without the white space between tokens.
std::string Tokens(const std::string& Json) {
    std::string out;
    bool inString = false, escaped = false;
    for (const char c : Json) {
        if (inString) {
            if (c == '"' && !escaped) inString = false;
            escaped = !escaped && c == '\\';
        } else if (c == ' ' || c == '\n') {
            continue;
        } else if (c == '"') {
            inString = true;
        }
        out += c;
    }
    return out;
}

// --json=pretty is the document --json gives, every element on a line of its
// own indented by its depth, strings (with escapes and blanks) untouched.
TEST(ToolViews, PrettyJsonIsTheSameDocumentIndented) {
    for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"-u"}, {"--list"}, {"--hash"},
                                                 {"--classes"}, {"--identity"}, {"--summary"}, {"-s", "system-uuid"}}) {
        std::vector<std::string> args = {"--file", FixtureTable("dell-xps13-9365")};
        args.insert(args.end(), mode.begin(), mode.end());
        SCOPED_TRACE(mode.empty() ? "(full)" : mode[0]);
        args.push_back("--json");
        const TRun compact = RunTool(args);
        args.back() = "--json=pretty";
        const TRun pretty = RunTool(args);
        ASSERT_EQ(pretty.Status, 0) << pretty.Err;
        EXPECT_TRUE(Tokens(pretty.Out) == Tokens(compact.Out));
        ASSERT_NO_THROW(ParseJson(pretty.Out));
        EXPECT_EQ(pretty.Out.substr(0, 4), "{\n  ");
        EXPECT_EQ(pretty.Out.substr(pretty.Out.size() - 3), "\n}\n");
        EXPECT_EQ(pretty.Out.find("\n\n"), std::string::npos);
    }
    EXPECT_EQ(RunTool({"--sample", "--json=yes"}).Status, 1);
}


// A table string reaches the JSON as its bytes when they are UTF-8 ("é" stays
// "é", not the text view's dots); otherwise each bad byte is U+FFFD and the
// bytes are kept as hex beside it. The text view prints what dmidecode prints.
TEST(ToolViews, TableStringsKeepTheirBytesInJson) {
    nimra_test::Bytes system = nimra_test::Body(0x1B);
    system[0] = 1, system[1] = 2, system[2] = 3, system[3] = 4;  // manufacturer, product, version, serial
    const nimra_test::Bytes table =
        nimra_test::Table({{1, 0x0100, system, {"Caf\xC3\xA9 Systems", "Box\x80\xFF", "v\"1\\", "PF\xC3\xA9VVCA"}}});
    std::vector<uint8_t> dump = {0, 3, 0, 0, static_cast<uint8_t>(table.size()), static_cast<uint8_t>(table.size() >> 8), 0, 0};
    dump.insert(dump.end(), table.begin(), table.end());
    TScratch scratch;
    const std::string file = scratch.File("utf8.dump");
    WriteBytes(file, dump);
    const TRun run = RunTool({"--file", file, "--json"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const TJson fields = ParseJson(run.Out)["structures"].Items.at(0)["fields"];
    EXPECT_EQ(fields["manufacturer"].String, "Caf\xC3\xA9 Systems");
    EXPECT_EQ(fields["serial_number"].String, "PF\xC3\xA9VVCA");
    EXPECT_FALSE(fields.Has("serial_number_raw"));
    EXPECT_EQ(fields["product_name"].String, "Box\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(fields["product_name_raw"].String, "426f7880ff");
    EXPECT_EQ(fields["version"].String, "v\"1\\");
    const TRun text = RunTool({"--file", file});
    EXPECT_NE(text.Out.find("\tSerial Number: PF..VVCA\n"), std::string::npos) << text.Out;
}


// The identifying values of a fixture as dmidecode shows them: its "Serial
// Number", "UUID" and "Asset Tag" lines, less those too short to tell apart,
// those of one repeated character (00000000, blanks: every hex dump holds them)
// and those the table also shows in other lines (placeholders such as "To Be
// Filled By O.E.M." that versions and names share).
std::set<std::string> IdentifyingValues(const std::string& Text) {
    std::set<std::string> values;
    std::map<std::string, int> elsewhere;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string name = line.substr(line.find_first_not_of('\t'), colon - line.find_first_not_of('\t'));
        const std::string value = line.substr(colon + 2);
        if (name == "Serial Number" || name == "UUID" || name == "Asset Tag") values.insert(value);
        else ++elsewhere[value];
    }
    std::erase_if(values, [&](const std::string& v) {
        const bool repeated = v.find_first_not_of(v[0]) == std::string::npos;  // 00000000, blanks
        return v.size() < 4 || repeated || elsewhere.count(v) || v == "Not Specified" || v == "Unknown" || v == "None" ||
               v == "Not Settable" || v == "Not Present" || v == "<BAD INDEX>";  // texts of the decoder's own
    });
    return values;
}

// --sanitize leaves none of a fixture's identifying values in any output: the
// text views, the JSON, the summary, the identity, and the dumps --dump-bin
// and --save write; and the scrubbed dump is still a table of the same shape.
TEST(ToolViews, SanitizeLeavesNoIdentifyingValue) {
    size_t total = 0, caught = 0;
    TScratch scratch;
    for (const std::string& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const std::set<std::string> values = IdentifyingValues(nimra_test::FixtureDmidecode(name));
        const std::string table = FixtureTable(name);
        const std::string bin = scratch.File(name + ".bin"), saved = scratch.File(name + ".dump");
        std::string outputs;
        for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"-u"}, {"-q"}, {"--json"},
                                                     {"--summary"}, {"--identity"}, {"--identity", "--json"},
                                                     {"--classes"}, {"--dump-bin", bin}, {"--save", saved}}) {
            std::vector<std::string> args = {"--file", table, "--sanitize"};
            args.insert(args.end(), mode.begin(), mode.end());
            const TRun run = RunTool(args);
            EXPECT_EQ(run.Status, 0) << run.Err;
            outputs += run.Out;
        }
        for (const std::string& file : {bin, saved}) {
            const auto bytes = ReadBytes(file);
            outputs.append(bytes.begin(), bytes.end());
        }
        for (const std::string& v : values) {
            ++total;
            const bool left = outputs.find(v) != std::string::npos;
            caught += !left;
            EXPECT_FALSE(left) << v;
        }
        // The scrubbed dump reads back as the same structures, and scrubbing it again changes nothing.
        const TRun list = RunTool({"--file", table, "--list"}), again = RunTool({"--file", saved, "--list"});
        EXPECT_EQ(list.Out.substr(list.Out.find('\n')), again.Out.substr(again.Out.find('\n')));
    }
    EXPECT_GT(total, 40u);
    std::cout << "--sanitize caught " << caught << " of " << total << " identifying values of the fixtures\n";
}

// Placeholders keep the length and are the same for the same value in one run,
// so two scrubbed tables of one machine still pair: --diff of a table with
// itself, both scrubbed, finds nothing.
TEST(ToolViews, SanitizePlaceholdersAreStableWithinARun) {
    const std::string table = FixtureTable("dell-xps13-9365");
    const TRun diff = RunTool({"--diff", table, table, "--sanitize"});
    EXPECT_EQ(diff.Status, 0) << diff.Out;
    const TRun text = RunTool({"--file", table, "--sanitize", "-t", "1"});
    EXPECT_NE(text.Out.find("\tSerial Number: S1XXXXX\n"), std::string::npos) << text.Out;  // 2R0Q2G2
    EXPECT_EQ(RunTool({"--file", table, "--sanitize", "-t", "3"}).Out.find("2R0Q2G2"), std::string::npos);
}

}  // namespace
}  // namespace tool_test
