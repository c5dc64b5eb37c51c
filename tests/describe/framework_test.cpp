// The description frame itself: raw form of undescribed structures, string
// rules and the walk's stops, against the oracle where it speaks.

#include <gtest/gtest.h>

#include "oracle.h"
#include "smbios/describe/walk.h"
#include "support/builder.h"

namespace nimra_test {
namespace {

TEST(DescribeFrame, UndescribedOemStructureMatchesOracle) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    const Bytes table = Table({{0xDE, 0x0000, {0x01, 0x99, 0x00, 0x03, 0x10, 0x01, 0x20, 0x02, 0x30, 0x03}, {"A", "B"}},
                               {0x86, 0x0002, Bytes(20, 0x5A), {}}});
    EXPECT_EQ(OracleText(table, 3, 0, {"-t", "222", "-t", "134"}), DescribedText(table, 3, 0, {222, 134}));
}

TEST(DescribeFrame, WalkStopsAtBadLength) {
    Bytes table = Table({{0xC8, 0x0001, {}, {}}}, false);
    table.push_back(0xC9);
    table.push_back(2);  // Length below 4
    table.insert(table.end(), {0, 0, 0, 0});
    usmbios::describe::TTableWalk walk(table);
    ASSERT_TRUE(walk.Next());
    EXPECT_FALSE(walk.Next());
    EXPECT_EQ(walk.Stop(), usmbios::describe::TTableWalk::TStop::BadLength);
    EXPECT_EQ(walk.BadLengthValue(), 2);
}

}  // namespace
}  // namespace nimra_test
