// Golden outputs of small tables, and the JSON form of every fixture parsed back.

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "tool_support.h"

namespace tool_test {
namespace {

struct TGoldenCase {
    const char* Golden;
    std::vector<std::string> Args;  // "@NAME" stands for the fixture table NAME
};

std::vector<std::string> Expand(const std::vector<std::string>& Args) {
    std::vector<std::string> out;
    for (const auto& a : Args) out.push_back(a[0] == '@' ? FixtureTable(a.substr(1)) : a);
    return out;
}

TEST(ToolGolden, OutputsMatch) {
    const TGoldenCase cases[] = {
        {"qemu-kvm-2007.txt", {"--file", "@qemu-kvm-2007", "--classes"}},
        {"qemu-kvm-2007.json", {"--file", "@qemu-kvm-2007", "--classes", "--json"}},
        {"qemu-kvm-2007.list.txt", {"--file", "@qemu-kvm-2007", "--list"}},
        {"qemu-kvm-2007.list.json", {"--file", "@qemu-kvm-2007", "--list", "--json"}},
        {"surface-laptop-3.txt", {"--file", "@surface-laptop-3", "--classes"}},
        {"surface-laptop-3.json", {"--file", "@surface-laptop-3", "--classes", "--json"}},
        {"surface-laptop-3.type-4-7.txt", {"--file", "@surface-laptop-3", "--classes", "--type", "4,7"}},
        {"dell-latitude-d610.hash.txt", {"--file", "@dell-latitude-d610", "--hash"}},
        {"dell-latitude-d610.hash.json", {"--file", "@dell-latitude-d610", "--hash", "--json"}},
        {"sample.txt", {"--sample", "--classes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Golden);
        const TRun run = RunTool(Expand(c.Args));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        ExpectGolden(c.Golden, Normalize(run.Out));
    }
}

// Every fixture: the full output and the list as JSON parse, agree with the
// reader's list, and carry every field as a JSON value of its own; the text
// form groups every structure once.
TEST(ToolGolden, JsonOfEveryFixtureParses) {
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto reader = nimra_test::FixtureReader(name);
        const auto& list = reader->SMBiosTablesList();
        for (const bool listMode : {false, true}) {
            std::vector<std::string> args = {"--file", FixtureTable(name), "--json"};
            args.push_back(listMode ? "--list" : "--classes");
            const TRun run = RunTool(args);
            ASSERT_EQ(run.Status, 0) << run.Err;
            TJson doc;
            ASSERT_NO_THROW(doc = ParseJson(run.Out)) << run.Out.substr(0, 400);
            EXPECT_EQ(doc["source"]["kind"].String, "dump file");
            EXPECT_EQ(doc["tableLength"].Integer(), reader->RawSMBIOSData().Length);
            EXPECT_EQ(doc["structureCount"].Integer(), static_cast<int64_t>(list.size()));
            const auto& structures = doc["structures"].Items;
            ASSERT_EQ(structures.size(), list.size());
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(structures[i]["offset"].Integer(), list[i].index);
                EXPECT_EQ(structures[i]["type"].Integer(), list[i].Header.TableType);
                EXPECT_EQ(structures[i]["handle"].Integer(), list[i].Header.Handle);
                EXPECT_EQ(structures[i]["length"].Integer(), list[i].Header.Length);
                if (!listMode) {
                    EXPECT_EQ(structures[i]["fields"].Kind, TJson::TKind::Object);
                }
            }
        }
        // The text form: one group per structure.
        const TRun text = RunTool({"--file", FixtureTable(name), "--classes"});
        ASSERT_EQ(text.Status, 0) << text.Err;
        size_t groups = 0;
        for (size_t at = text.Out.find("\nHandle 0x"); at != std::string::npos; at = text.Out.find("\nHandle 0x", at + 1))
            ++groups;
        EXPECT_EQ(groups, list.size());
    }
}

}  // namespace
}  // namespace tool_test
