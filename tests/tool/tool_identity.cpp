// --identity and --diff: documents of every fixture, exit statuses, an edit
// named in the difference report.

#include <gtest/gtest.h>

#include "hardware_api/hardware_api.h"
#include "support/fixtures.h"
#include "tool_support.h"

namespace tool_test {
namespace {

TEST(ToolIdentity, JsonOfEveryFixture) {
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
        }
    }
}

#ifndef _WIN32
// The identity export hands a host the tool's document, for every fixture and
// both answers; the size query first. (The Windows build checks the DLL's
// export against the same document in the Wine suite.)
TEST(ToolIdentity, ExportGivesTheToolsDocument) {
    for (const std::string& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const std::string path = FixtureTable(name);
        for (const int32_t flags : {0, NIMRA_IDENTITY_PHYSICAL_ONLY}) {
            std::vector<std::string> args = {"--file", path, "--identity", "--json"};
            if (flags) args.push_back("--physical-only");
            const TRun run = RunTool(args);
            ASSERT_EQ(run.Status, 0) << run.Err;
            int32_t length = -1;
            ASSERT_EQ(nimra_identity_json_from_file(path.c_str(), flags, nullptr, 0, &length),
                      NIMRA_STATUS_BUFFER_TOO_SMALL);
            ASSERT_GT(length, 0);
            std::string document(static_cast<size_t>(length), 'x');
            ASSERT_EQ(nimra_identity_json_from_file(path.c_str(), flags, document.data(), length, nullptr),
                      NIMRA_STATUS_OK);
            document.resize(static_cast<size_t>(length - 1));
            // The tool's document is the export's with the keys every tool document starts
            // with (tool, version, source, entryPoint) before its first.
            const std::string first = "\n  \"uuid\"";
            ASSERT_EQ(document.find(first), 1u) << document.substr(0, 40);
            ASSERT_NE(run.Out.find(first), std::string::npos);
            EXPECT_EQ(run.Out.rfind("{\"tool\": \"nimra-smbios\", ", 0), 0u);
            EXPECT_EQ(run.Out.substr(run.Out.find(first)), document.substr(1));
        }
    }
    char buffer[4];
    EXPECT_EQ(nimra_identity_json_from_file(FixtureTable("asus-ux305la").c_str(), 4, buffer, 4, nullptr),
              NIMRA_STATUS_BAD_ARGUMENT);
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

}  // namespace
}  // namespace tool_test
