// Every real table: the structure list and the per-type counts agree with the
// independent counts in the fixtures' README; mutated copies never misbehave.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "smbios/detail/test_seam.h"
#include "support/builder.h"
#include "support/fixtures.h"
#include "support/touch.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

struct ExpectedCounts {
    size_t listed = 0;
    std::map<int, int> byType;
};

// Rows "| name | version | bytes | listed | t:c t:c ... |" of the README's count table.
std::map<std::string, ExpectedCounts> ReadmeCounts() {
    std::map<std::string, ExpectedCounts> out;
    std::ifstream in(FixturesDir() + "/README.md");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '|')) {
            const auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        if (cells.size() < 6 || cells[5].find(':') == std::string::npos || !isdigit(static_cast<unsigned char>(cells[4][0]))) continue;
        ExpectedCounts c;
        c.listed = std::stoul(cells[4]);
        std::stringstream pairs(cells[5]);
        std::string pair;
        while (pairs >> pair) {
            const auto colon = pair.find(':');
            c.byType[std::stoi(pair.substr(0, colon))] = std::stoi(pair.substr(colon + 1));
        }
        out[cells[1]] = c;
    }
    return out;
}

}  // namespace

TEST(Fixtures, StructureCountsMatchTheIndependentCounts) {
    const auto expected = ReadmeCounts();
    const auto names = FixtureNames();
    ASSERT_EQ(expected.size(), names.size());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto r = FixtureReader(name);
        const auto& want = expected.at(name);
        EXPECT_EQ(r->SMBiosTablesList().size(), want.listed);
        std::map<int, int> got;
        for (const auto& e : r->SMBiosTablesList())
            if (e.Header.TableType != 127) ++got[e.Header.TableType];
        EXPECT_EQ(got, want.byType);
        for (const auto& [type, count] : want.byType)
            if (type < 128) {
                EXPECT_EQ(r->GetSMBiosTableEntries(static_cast<TSMBiosTablesTypes>(type)), count);
            }
        EXPECT_EQ(r->ProcessorInfo().size(), size_t(want.byType.count(4) ? want.byType.at(4) : 0));
        EXPECT_EQ(r->MemoryDeviceInfo().size(), size_t(want.byType.count(17) ? want.byType.at(17) : 0));
    }
}

TEST(Fixtures, ProcessorsOfRealTablesLinkCachesOfTheSameReader) {
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        auto r = FixtureReader(name);
        for (const auto* cpu : r->ProcessorInfo())
            for (const auto* cache : {cpu->L1Chache, cpu->L2Chache, cpu->L3Chache})
                if (cache) {
                    EXPECT_NE(std::find(r->CacheInfo().begin(), r->CacheInfo().end(), cache),
                              r->CacheInfo().end());
                }
    }
}

TEST(Fixtures, MutatedTablesNeverReadOutsideTheBlock) {
    // Deterministic byte flips, truncations and header damage of every table; the
    // sanitizer build turns any stray read into a failure.
    std::mt19937 rng(12345);
    for (const auto& name : FixtureNames()) {
        const Fixture f = LoadFixture(name);
        for (int round = 0; round < 40; ++round) {
            Bytes t = f.Table;
            if (!t.empty()) {
                const int flips = 1 + round % 8;
                for (int i = 0; i < flips; ++i) t[rng() % t.size()] = static_cast<uint8_t>(rng());
                if (round % 3 == 0) t.resize(rng() % (t.size() + 1));
            }
            auto r = Reader(t);
            EXPECT_GE(TouchEverything(*r), 0u);
        }
    }
}
