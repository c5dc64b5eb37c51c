// The one table walk under both length rules: the described views stop at a
// header Length below 4, the reader's structure list steps over it.

#include <gtest/gtest.h>

#include "smbios/table/walk.h"
#include "support/builder.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

using usmbios::table::TBadLength;
using usmbios::table::TTableWalk;
using usmbios::table::TWalkStop;

struct TWalked {
    std::vector<uint32_t> Offsets;
    uint8_t LastType = 0;
    TWalkStop Stop = TWalkStop::None;
};

TWalked Walk(std::span<const uint8_t> Table, TBadLength Rule, std::optional<uint32_t> Count = std::nullopt) {
    TTableWalk walk(Table, Count, Rule);
    TWalked out;
    while (const auto s = walk.Next()) {
        out.Offsets.push_back(s->Offset);
        out.LastType = Table[s->Offset];
    }
    out.Stop = walk.Stop();
    return out;
}

// The damaged fixture: the described views stop at its zero-length header
// after 5 structures; the reader's list goes on to its end-of-table structure.
TEST(TableWalk, DamagedFixtureUnderBothRules) {
    const Fixture f = LoadFixture("hyperv-vm");
    const TWalked described = Walk(f.Table, TBadLength::Stop);
    EXPECT_EQ(described.Offsets.size(), 5u);
    EXPECT_EQ(described.Stop, TWalkStop::BadLength);
    const TWalked listed = Walk(f.Table, TBadLength::StepOver);
    EXPECT_EQ(listed.Offsets.size(), 373u);
    EXPECT_EQ(listed.LastType, 127);
    EXPECT_EQ(listed.Stop, TWalkStop::EndOfTable);
    EXPECT_EQ(FixtureReader("hyperv-vm")->SMBiosTablesList().size(), 373u);
}

TEST(TableWalk, ShortHeaders) {
    struct TCase {
        const char* Name;
        Bytes Table;
        TBadLength Rule;
        std::optional<uint32_t> Count;
        std::vector<uint32_t> Offsets;
        TWalkStop Stop;
    };
    // A structure of Length 0 whose string set is searched from its own first
    // byte: type 5, Length 0, handle 2211h, then a double NUL.
    const Bytes zeroLength = {5, 0, 0x11, 0x22, 0, 0, 4, 4, 0, 0, 0, 0, 127, 4, 0, 0, 0, 0};
    // An end-of-table structure of Length 1 ends the list all the same.
    const Bytes shortEnd = {127, 1, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0};
    const TCase cases[] = {
        {"zero length, described", zeroLength, TBadLength::Stop, std::nullopt, {}, TWalkStop::BadLength},
        {"zero length, listed", zeroLength, TBadLength::StepOver, std::nullopt, {0, 6, 12}, TWalkStop::EndOfTable},
        {"zero length, listed through", zeroLength, TBadLength::StepOver, UINT32_MAX, {0, 6, 12},
         TWalkStop::TableEnd},
        {"short end-of-table, listed", shortEnd, TBadLength::StepOver, std::nullopt, {0}, TWalkStop::EndOfTable},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TWalked w = Walk(c.Table, c.Rule, c.Count);
        EXPECT_EQ(w.Offsets, c.Offsets);
        EXPECT_EQ(w.Stop, c.Stop);
    }
}

// A string set the table's end cuts off: the structure is given truncated and
// occupies the missing NULs past the end, under either rule.
TEST(TableWalk, StringsPastTheEnd) {
    const Bytes table = {1, 4, 0, 0, 'A', 'B'};
    for (const TBadLength rule : {TBadLength::Stop, TBadLength::StepOver}) {
        TTableWalk walk(table, std::nullopt, rule);
        const auto s = walk.Next();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->Truncated);
        EXPECT_EQ(s->Strings.size(), 2u);
        EXPECT_FALSE(walk.Next());
        EXPECT_EQ(walk.Stop(), TWalkStop::StringsPastEnd);
        EXPECT_EQ(walk.Health().OccupiedLength, 7u);
    }
}

}  // namespace
}  // namespace nimra_test
