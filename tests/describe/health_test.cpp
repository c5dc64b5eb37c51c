// The walk's table health against the oracle: broken lengths, structures
// running past the table, announced counts and lengths that disagree with the
// table, and where each walk stops; stdout and stderr compared apart.

#include <gtest/gtest.h>

#include <optional>

#include "oracle.h"
#include "smbios/describe/walk.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

namespace d = usmbios::describe;

// A --dump-bin image whose entry point announces Length bytes (and, for 2.x,
// Count structures) of the table stored behind it.
Bytes Image(const Bytes& Table, uint8_t Major, uint32_t Length, std::optional<uint32_t> Count) {
    Bytes image;
    if (Major >= 3) {
        image = EntryPoint3(Major, 0, Length, 0x20);
    } else {
        image = EntryPoint2(Major, 7, static_cast<uint16_t>(Length), 0x20);
        image[0x1C] = static_cast<uint8_t>(Count.value_or(0));
        image[0x1D] = static_cast<uint8_t>(Count.value_or(0) >> 8);
        FixChecksum(image, 0x10, 0x0F, 0x15);
        FixChecksum(image, 0, 0x1F, 4);
    }
    image.resize(0x20, 0);
    image.insert(image.end(), Table.begin(), Table.end());
    return image;
}

Bytes Cat(std::initializer_list<Bytes> Parts) {
    Bytes out;
    for (const Bytes& p : Parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes System = Encode({1, 0x0001, Body(8), {"Maker"}});
const Bytes Board = Encode({2, 0x0002, Body(8), {}});
const Bytes End = Encode({127, 0xFEFF, {}, {}});

struct THealthCase {
    const char* Name;
    Bytes Table;
    uint8_t Major;
    std::optional<uint32_t> Count;  // 2.x: the announced structure count
    int Length = -1;                // announced table length; -1: the table's size
    std::vector<std::string> Args = {};
};

std::vector<THealthCase> Cases() {
    std::vector<THealthCase> cases;
    for (const uint8_t length : {0, 1, 2, 3}) {
        const Bytes broken = Cat({System, {0xC8, length, 0x05, 0x00}, Bytes(12, 0), End});
        cases.push_back({"length below 4 (3.x)", broken, 3, std::nullopt});
        cases.push_back({"length below 4 (2.x)", broken, 2, 3});
    }
    const Bytes open = Cat({System, {0xC8, 6, 0x05, 0x00, 1, 2}, {'a', 'b', 'c'}});
    const Bytes oneNul = Cat({System, {0xC8, 6, 0x05, 0x00, 1, 2}, {'a', 'b', 'c', 0}});
    const Bytes formatted = Cat({System, {0xC8, 20, 0x05, 0x00, 1, 2}});
    for (const Bytes& t : {open, oneNul, formatted}) {
        cases.push_back({"past the end (3.x)", t, 3, std::nullopt});
        cases.push_back({"past the end (2.x)", t, 2, 3});
        cases.push_back({"past the end, not shown", t, 3, std::nullopt, -1, {"-t", "1"}});
        cases.push_back({"past the end, quiet", t, 3, std::nullopt, -1, {"-q"}});
    }
    const Bytes sound = Cat({System, Board, End});
    cases.push_back({"sound (2.x)", sound, 2, 3});
    cases.push_back({"more announced", sound, 2, 5});
    cases.push_back({"fewer announced", sound, 2, 2});
    cases.push_back({"longer announced", Cat({sound, Bytes(10, 0)}), 2, 3});
    cases.push_back({"shorter announced", sound, 2, 3, static_cast<int>(System.size() + Board.size())});
    cases.push_back({"count and length wrong", Cat({System, {5, 6, 0, 0, 1, 1}, {'x', 'y'}}), 2, 3});
    cases.push_back({"beyond end-of-table (2.x)", Cat({System, End, Board}), 2, 3});
    cases.push_back({"beyond end-of-table (3.x)", Cat({System, End, Board}), 3, std::nullopt});
    cases.push_back({"no end-of-table", Cat({System, Board}), 3, std::nullopt});
    cases.push_back({"three bytes left", Cat({System, {1, 2, 3}}), 3, std::nullopt});
    cases.push_back({"zeros left", Cat({System, Bytes(16, 0)}), 3, std::nullopt});
    cases.push_back({"broken, quiet", Cat({System, Bytes(16, 0)}), 3, std::nullopt, -1, {"-q"}});
    cases.push_back({"counts, quiet", sound, 2, 5, -1, {"-q"}});
    return cases;
}

TEST(DescribeHealth, BrokenTablesAsTheOracleReportsThem) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    for (const THealthCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const uint32_t length = c.Length >= 0 ? static_cast<uint32_t>(c.Length) : static_cast<uint32_t>(c.Table.size());
        const TOracleOutput oracle = OracleBody(Image(c.Table, c.Major, length, c.Count), c.Args);
        const Bytes announced(c.Table.begin(), c.Table.begin() + length);
        const bool quiet = !c.Args.empty() && c.Args[0] == "-q";
        std::set<int> types;
        if (!c.Args.empty() && c.Args[0] == "-t") types.insert(std::stoi(c.Args[1]));
        const TOracleOutput ours = DescribedRun(announced, c.Major, c.Count, types);
        if (!quiet) {
            EXPECT_EQ(oracle.Out, ours.Out);
        }
        EXPECT_EQ(oracle.Err, quiet ? std::string() : ours.Err);
    }
}

TEST(DescribeHealth, FactsOfTheWalk) {
    const Bytes table = Cat({System, {5, 6, 0, 0, 1, 1}, {'x', 'y'}});
    d::TTableWalk walk(table, 3u);
    ASSERT_TRUE(walk.Next());
    const auto truncated = walk.Next();
    ASSERT_TRUE(truncated);
    EXPECT_TRUE(truncated->Truncated);
    EXPECT_EQ(truncated->Formatted.size(), 6u);
    EXPECT_EQ(truncated->Strings.size(), 2u);  // what the table holds of it
    EXPECT_FALSE(walk.Next());
    const d::TTableHealth& h = walk.Health();
    EXPECT_EQ(h.Stop, d::TWalkStop::StringsPastEnd);
    EXPECT_EQ(h.Structures, 2u);
    EXPECT_EQ(h.AnnouncedCount, 3u);
    EXPECT_EQ(h.AnnouncedLength, table.size());
    EXPECT_EQ(h.OccupiedLength, table.size() + 1);
    EXPECT_TRUE(h.CountMismatch);
    EXPECT_TRUE(h.LengthMismatch);

    const Bytes zeros = Cat({System, Bytes(8, 0)});
    d::TTableWalk broken(zeros);
    while (broken.Next()) {}
    EXPECT_EQ(broken.Health().Stop, d::TWalkStop::BadLength);
    EXPECT_EQ(broken.Health().BadLength, 0);
    EXPECT_EQ(broken.Health().BadLengthOffset, System.size());
    EXPECT_FALSE(broken.Health().LengthMismatch);

    const Bytes beyond = Cat({System, End, Board});
    d::TTableWalk stops(beyond);
    int n = 0;
    while (stops.Next()) ++n;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(stops.Health().Stop, d::TWalkStop::EndOfTable);
    EXPECT_EQ(d::HealthText(stops.Health()), "");
}

// The damaged fixture: the described view stops where the oracle stops.
TEST(DescribeHealth, DamagedFixtureStopsAfterFiveStructures) {
    if (FixturesDir().empty()) GTEST_SKIP() << "no fixtures";
    const Fixture fixture = LoadFixture("hyperv-vm");
    d::TTableWalk walk(fixture.Table);
    int n = 0;
    while (walk.Next()) ++n;
    EXPECT_EQ(n, 5);
    EXPECT_EQ(d::HealthText(walk.Health()), "Invalid entry length (0). DMI table is broken! Stop.\n\n");
}

}  // namespace
}  // namespace nimra_test
