// --identity and --diff: documents of every fixture, exit statuses, edits
// named in the difference report.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>

#include "base/byte_order.h"
#include "hardware_api/hardware_api.h"
#include "support/entry_points.h"
#include "support/fixtures.h"
#include "tool_support.h"

namespace tool_test {
namespace {

std::string Trim(const std::string& Text) {
    const size_t first = Text.find_first_not_of(" \t");
    return first == std::string::npos ? "" : Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

TEST(ToolIdentity, JsonOfEveryFixture) {
    int padded = 0;
    for (const std::string& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const TRun run = RunTool({"--file", FixtureTable(name), "--identity", "--json"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const TJson doc = ParseJson(run.Out);
        const TJson& id = doc["machineId"];
        if (id.Kind == TJson::TKind::Null) EXPECT_EQ(doc["machineIdReason"].Kind, TJson::TKind::String);
        else EXPECT_EQ(id.String.size(), 64u);
        EXPECT_TRUE(doc["uuid"].Kind == TJson::TKind::String || doc["uuid"].Kind == TJson::TKind::Null);
        EXPECT_TRUE(doc.Has("virtualMachine"));
        ASSERT_FALSE(doc["components"].Items.empty());
        for (const TJson& c : doc["components"].Items) {
            EXPECT_EQ(c["name"].Kind, TJson::TKind::String);
            EXPECT_EQ(c["usable"].Kind, TJson::TKind::Boolean);
            EXPECT_EQ(c["reason"].Kind == TJson::TKind::Null, c["usable"].Boolean);
            EXPECT_TRUE(c.Has("value"));
            // Values without the firmware's padding; the stored one beside, where it differs.
            if (c["value"].Kind != TJson::TKind::String) {
                EXPECT_FALSE(c.Has("raw"));
                continue;
            }
            const std::string& value = c["value"].String;
            EXPECT_EQ(value, Trim(value));
            if (c.Has("raw")) {
                EXPECT_NE(c["raw"].String, value);
                EXPECT_EQ(Trim(c["raw"].String), value);
                ++padded;
            }
        }
    }
    EXPECT_GT(padded, 0);  // the fixtures hold padded values
}

#ifndef _WIN32
// The identity export's document for the table in Path is the tool's with the
// keys every tool document starts with (tool, version, source, entryPoint)
// before its first; the size query first. The machine ID export agrees. Gives
// the tool's document.
TJson ExpectExportGivesTheToolsDocument(const std::string& Path, int32_t Flags) {
    std::vector<std::string> args = {"--file", Path, "--identity", "--json"};
    if (Flags) args.push_back("--physical-only");
    const TRun run = RunTool(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    int32_t length = -1;
    EXPECT_EQ(nimra_identity_json_from_file(Path.c_str(), Flags, nullptr, 0, &length),
              NIMRA_STATUS_BUFFER_TOO_SMALL);
    if (length <= 0) return {};
    std::string document(static_cast<size_t>(length), 'x');
    EXPECT_EQ(nimra_identity_json_from_file(Path.c_str(), Flags, document.data(), length, nullptr),
              NIMRA_STATUS_OK);
    document.resize(static_cast<size_t>(length - 1));
    const std::string first = "\n  \"uuid\"";
    EXPECT_EQ(document.find(first), 1u) << document.substr(0, 40);
    EXPECT_EQ(run.Out.rfind("{\"tool\": \"nimra-smbios\", ", 0), 0u);
    const size_t at = run.Out.find(first);
    if (at == std::string::npos) return {};
    EXPECT_EQ(run.Out.substr(at), document.substr(1));
    const TJson doc = ParseJson(run.Out);
    if (!Flags) {
        char id[65] = {};
        const int32_t status = nimra_machine_id_from_file(Path.c_str(), id, sizeof id);
        if (doc["machineId"].Kind == TJson::TKind::Null) EXPECT_EQ(status, NIMRA_STATUS_NO_MACHINE_ID);
        else EXPECT_EQ(std::string(id), doc["machineId"].String);
    }
    return doc;
}

// Every fixture, both answers.
TEST(ToolIdentity, ExportGivesTheToolsDocument) {
    for (const std::string& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        for (const int32_t flags : {0, NIMRA_IDENTITY_PHYSICAL_ONLY}) ExpectExportGivesTheToolsDocument(FixtureTable(name), flags);
    }
    char buffer[4];
    EXPECT_EQ(nimra_identity_json_from_file(FixtureTable("asus-ux305la").c_str(), 4, buffer, 4, nullptr),
              NIMRA_STATUS_BAD_ARGUMENT);
}

// The tool and the exports read each form of a table alike: the odd versions
// 2.31 and 2.33 as 2.3 (the UUID in network order), a table without its entry
// point with its UUID's byte order unknown, a cut table without its cut
// structure.
TEST(ToolIdentity, EveryFormGivesOneIdentity) {
    const nimra_test::Fixture f = nimra_test::LoadFixture("lenovo-thinkpad-t480");
    const auto dump = [&](uint8_t Major, uint8_t Minor, size_t Length) {
        std::vector<uint8_t> file = {0, Major, Minor, 0, 0, 0, 0, 0};
        usmbios::StoreLE32(file.data() + 4, static_cast<uint32_t>(Length));
        file.insert(file.end(), f.Table.begin(), f.Table.begin() + static_cast<std::ptrdiff_t>(Length));
        return file;
    };
    TScratch scratch;
    const nimra_test::TKernelTables withEntry(f.Table, 2, 33);
    const nimra_test::TKernelTables alone;
    alone.WriteFile("DMI", f.Table);
    // The 3.0 form and the network-order form of the fixture's UUID.
    const std::string little = "161674cc-2a1e-11b2-a85c-e121881d01b9";
    const std::string network = "cc741616-1e2a-b211-a85c-e121881d01b9";
    // The system structure's serial number, cut: the first structure after it
    // ends the table in its string set.
    const size_t cut = [&] {
        const std::string serial = "PC131TBF";
        return static_cast<size_t>(std::search(f.Table.begin(), f.Table.end(), serial.begin(), serial.end()) -
                                   f.Table.begin()) + 3;
    }();
    struct TCase {
        const char* Name;
        std::string Path;
        std::optional<std::string> Uuid;  // nullopt: none
        bool MachineId;
    };
    const auto file = [&](const std::string& Name, const std::vector<uint8_t>& Bytes) {
        WriteBytes(scratch.File(Name), Bytes);
        return scratch.File(Name);
    };
    const TCase cases[] = {
        {"dump of 3.0", file("30.rsmb", dump(3, 0, f.Table.size())), little, true},
        {"dump of 2.33", file("233.rsmb", dump(2, 33, f.Table.size())), network, true},
        {"dump of 2.31", file("231.rsmb", dump(2, 31, f.Table.size())), network, true},
        {"kernel table, 2.33 entry point", Utf8(withEntry.Path() / "DMI"), network, true},
        {"kernel table alone", Utf8(alone.Path() / "DMI"), std::nullopt, false},
        {"cut in the system serial", file("cut.rsmb", dump(3, 0, cut)), std::nullopt, false},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        const TJson doc = ExpectExportGivesTheToolsDocument(k.Path, 0);
        if (doc.Kind != TJson::TKind::Object) continue;
        EXPECT_EQ(doc["uuid"].Kind == TJson::TKind::Null ? std::nullopt : std::optional(doc["uuid"].String), k.Uuid);
        EXPECT_EQ(doc["machineId"].Kind == TJson::TKind::String, k.MachineId) << doc["machineIdReason"].String;
    }
}
#endif

TEST(ToolIdentity, TextNamesTheVirtualMachine) {
    const TRun run = RunTool({"--file", FixtureTable("vmware-vm-128cpu"), "--identity"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("Virtual machine: VMware\nKind: virtual\nClone risk: "), std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.rfind("Machine ID: 546e5f1f0f12f0df59ed21bd490491282cbe4974554503cfee8e0a941cbc1688\n", 0), 0u)
        << run.Out;
    const TRun physical = RunTool({"--file", FixtureTable("vmware-vm-128cpu"), "--identity", "--physical-only"});
    ASSERT_EQ(physical.Status, 0) << physical.Err;
    EXPECT_EQ(physical.Out.rfind("Machine ID: none (", 0), 0u) << physical.Out;
    EXPECT_EQ(RunTool({"--file", FixtureTable("vmware-vm-128cpu"), "--physical-only"}).Status, 1);
}

// Input that holds no SMBIOS data fails as every mode fails on it.
TEST(ToolIdentity, NoSmbiosDataFails) {
    TScratch scratch;
    const std::string noise = scratch.File("noise.bin");
    WriteBytes(noise, std::vector<uint8_t>(4096, 0x5A));
    const std::string empty = scratch.File("empty.bin");
    WriteBytes(empty, {});
    for (const std::string source : {"--from-dump", "--dev-mem", "--file", "--image"})
        for (const std::string& path : {noise, empty})
            for (const std::string mode : {"--identity", "--summary"}) {
                SCOPED_TRACE(source + " " + path + " " + mode);
                const TRun run = RunTool({source, path, mode});
                EXPECT_EQ(run.Status, 1) << run.Out;
                EXPECT_EQ(run.Out, "");
                EXPECT_NE(run.Err, "");
            }
}

// The head as scripts read it; each component's value and verdict in a column
// of its own.
TEST(ToolIdentity, TextColumnsLineUp) {
    for (const std::string name : {"dell-latitude-d610", "vmware-vm-128cpu", "hyperv-vm"}) {
        SCOPED_TRACE(name);
        const TRun run = RunTool({"--file", FixtureTable(name), "--identity"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::istringstream lines(run.Out);
        std::string line;
        std::set<size_t> values, verdicts;
        bool components = false;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            if (line.rfind("Components", 0) == 0) {
                components = true;
                continue;
            }
            const size_t colon = line.find(": ");
            ASSERT_NE(colon, std::string::npos) << line;
            const size_t value = line.find_first_not_of(' ', colon + 1);
            if (!components) {
                EXPECT_EQ(value, colon + 2) << line;
                continue;
            }
            const size_t verdict = line.rfind(" (") + 1;
            verdicts.insert(verdict);
            if (value != verdict) values.insert(value);  // an empty value leaves the column blank
        }
        EXPECT_EQ(values.size(), 1u);
        EXPECT_EQ(verdicts.size(), 1u);
    }
}

TEST(ToolDiff, StatusAndPieces) {
    const std::string original = FixtureTable("asus-ux305la");
    std::vector<uint8_t> bytes = ReadBytes(original);
    // The first processor structure's voltage byte (table after 8 header bytes).
    size_t at = 8;
    while (bytes.at(at) != 4) {
        at += bytes.at(at + 1);
        while (bytes.at(at) || bytes.at(at + 1)) ++at;
        at += 2;
    }
    bytes.at(at + 0x11) ^= 0x83;
    TScratch scratch;
    const std::string edited = scratch.File("edited.rsmb");
    WriteBytes(edited, bytes);

    const TRun same = RunTool({"--diff", original, original});
    EXPECT_EQ(same.Status, 0) << same.Err;
    EXPECT_NE(same.Out.find("No structure differs."), std::string::npos);

    const TRun changed = RunTool({"--diff", original, edited, "--json"});
    ASSERT_EQ(changed.Status, 3) << changed.Err;
    const TJson doc = ParseJson(changed.Out);
    ASSERT_EQ(doc["changed"].Items.size(), 1u);
    EXPECT_EQ(doc["changed"].Items[0]["field"].String, "Voltage");
    EXPECT_EQ(doc["changed"].Items[0]["type"].Integer(), 4);
    EXPECT_TRUE(doc["fingerprintChanged"].Boolean);
    ASSERT_EQ(doc["fingerprintPieces"].Items.size(), 1u);
    EXPECT_EQ(doc["fingerprintPieces"].Items[0].String, "processor");
    EXPECT_FALSE(doc["machineIdChanged"].Boolean);

    EXPECT_EQ(RunTool({"--diff", original, scratch.File("missing.rsmb")}).Status, 1);
    EXPECT_EQ(RunTool({"--diff", original}).Status, 1);
}

// Where structure Type starts and ends in a fixture file (after its 8 header bytes).
std::pair<size_t, size_t> StructureOf(const std::vector<uint8_t>& File, uint8_t Type) {
    size_t at = 8;
    while (File.at(at) != Type) {
        at += File.at(at + 1);
        while (File.at(at) || File.at(at + 1)) ++at;
        at += 2;
    }
    size_t end = at + File.at(at + 1);
    while (File.at(end) || File.at(end + 1)) ++end;
    return {at, end + 2};
}

// The fixture without its structure of type Cut, and with bytes Flip of its
// System Boot structure changed in the lowest bit.
std::vector<uint8_t> EditedFixture(uint8_t Cut, const std::vector<size_t>& Flip) {
    std::vector<uint8_t> file = ReadBytes(FixtureTable("asus-ux305la"));
    const size_t boot = StructureOf(file, 32).first;
    for (const size_t at : Flip) file.at(boot + at) ^= 0x01;
    const auto [start, end] = StructureOf(file, Cut);
    file.erase(file.begin() + static_cast<std::ptrdiff_t>(start), file.begin() + static_cast<std::ptrdiff_t>(end));
    const uint32_t length = static_cast<uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return file;
}

// Every list of the report, in text and JSON: a structure only the new table
// holds, one only the old holds, and bytes no field shows.
TEST(ToolDiff, AddedRemovedAndBytes) {
    TScratch scratch;
    const std::string before = scratch.File("before.rsmb"), after = scratch.File("after.rsmb");
    WriteBytes(before, EditedFixture(13, {}));
    WriteBytes(after, EditedFixture(0, {0x04, 0x05, 0x06, 0x08}));
    const TRun text = RunTool({"--diff", before, after});
    EXPECT_EQ(text.Status, 3) << text.Err;
    EXPECT_EQ(text.Out,
              "Added: BIOS Language Information 0\n"
              "Removed: BIOS Information 0\n"
              "Changed: System Boot Information 0: Bytes 0x04-0x06, 0x08: 00 00 00, 00 \xE2\x86\x92 01 01 01, 01\n"
              "Fingerprint: unchanged\n"
              "Machine ID: unchanged\n");
    const TRun json = RunTool({"--diff", before, after, "--json"});
    ASSERT_EQ(json.Status, 3) << json.Err;
    const TJson doc = ParseJson(json.Out);
    ASSERT_EQ(doc["added"].Items.size(), 1u);
    EXPECT_EQ(doc["added"].Items[0]["type"].Integer(), 13);
    ASSERT_EQ(doc["removed"].Items.size(), 1u);
    EXPECT_EQ(doc["removed"].Items[0]["type"].Integer(), 0);
    ASSERT_EQ(doc["changed"].Items.size(), 1u);
    const TJson& bytes = doc["changed"].Items[0];
    EXPECT_EQ(bytes["field"].String, "Bytes 0x04-0x06, 0x08");
    EXPECT_EQ(bytes["old"].String, "00 00 00, 00");
    EXPECT_EQ(bytes["new"].String, "01 01 01, 01");
    ASSERT_EQ(bytes["offsets"].Items.size(), 2u);
    EXPECT_EQ(bytes["offsets"].Items[0].String, "0x04-0x06");
    EXPECT_EQ(bytes["offsets"].Items[1].String, "0x08");
}

}  // namespace
}  // namespace tool_test
