// OEM structures against the oracle: which manufacturer's descriptions apply,
// every Length of each decoded vendor type on each system kind that changes
// it, and every value of every byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "oracle.h"
#include "smbios/describe/table.h"
#include "smbios/describe/walk.h"
#include "support/builder.h"

namespace nimra_test {
namespace {

// Where the oracle reads past a structure's formatted area, we differ: the
// type, the Length (0: any), the start of the oracle's line and our line (""
// when we print none).
struct TListedLine {
    int Type;
    int Length;
    std::string Oracle;
    std::string Ours;
};

const std::vector<TListedLine> Listed = {
    // NVRAM ID is a word at 07h: at Length 8 the oracle takes its high byte
    // from the string set; it is absent here.
    {236, 8, "\tNVRAM ID: ", ""},
};

// The oracle's text with the listed lines turned into ours and without its
// table health warnings; Used collects the entries that applied.
std::string AdmitListed(const std::string& Oracle, std::vector<bool>& Used) {
    std::istringstream in(Oracle);
    std::string out, line;
    int type = -1, length = -1;
    while (std::getline(in, line)) {
        unsigned handle, t, l;
        if (std::sscanf(line.c_str(), "Handle 0x%X, DMI type %u, %u bytes", &handle, &t, &l) == 3) {
            type = static_cast<int>(t);
            length = static_cast<int>(l);
        }
        // The table's health is compared where the walk is tested.
        bool keep = line.rfind("Wrong DMI structures", 0) != 0;
        for (size_t i = 0; i < Listed.size(); ++i) {
            const TListedLine& entry = Listed[i];
            if (entry.Type != type || (entry.Length && entry.Length != length) || line.rfind(entry.Oracle, 0) != 0)
                continue;
            Used[i] = true;
            keep = !entry.Ours.empty();
            line = entry.Ours;
        }
        if (keep) out += line + '\n';
    }
    return out;
}

std::vector<std::string> Blocks(const std::string& Text) {
    std::vector<std::string> blocks;
    for (size_t at = 0; at < Text.size();) {
        const size_t end = std::min(Text.find("\n\n", at), Text.size());
        blocks.push_back(Text.substr(at, end - at));
        at = end + 2;
    }
    return blocks;
}

// The first structure whose text differs, oracle's then ours ("" when equal).
std::string FirstDifference(const std::string& Oracle, const std::string& Ours) {
    const auto a = Blocks(Oracle), b = Blocks(Ours);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
        if (x != y) return "oracle:\n" + x + "\nours:\n" + y;
    }
    return "";
}

void ExpectSameAsOracle(const Bytes& Table, const std::vector<std::string>& Args, const std::set<int>& Types,
                        std::vector<bool>& Used, uint8_t Major = 3, uint8_t Minor = 0) {
    EXPECT_EQ(FirstDifference(AdmitListed(OracleText(Table, Major, Minor, Args), Used),
                              DescribedText(Table, Major, Minor, Types)),
              "");
}

void ExpectSameAsOracle(const Bytes& Table, const std::vector<std::string>& Args = {},
                        const std::set<int>& Types = {}, uint8_t Major = 3, uint8_t Minor = 0) {
    std::vector<bool> used(Listed.size());
    ExpectSameAsOracle(Table, Args, Types, used, Major, Minor);
}

Structure System(const std::string& Manufacturer, const std::string& Product, int Length = 0x1B) {
    Bytes body = Body(static_cast<size_t>(Length));
    body.at(0) = 1;
    if (Length > 5) body.at(1) = 2;
    return {1, 0x0100, body, {Manufacturer, Product}};
}

// The kinds of system the vendor descriptions tell apart.
struct TSystem {
    std::string Manufacturer, Product;
};
const TSystem Systems[] = {
    {"HP", "ProLiant DL380p Gen8"},          // HP server before Gen9
    {"HPE", "ProLiant DL380 Gen10"},         // Gen9 and Gen10
    {"HPE", "ProLiant DL325"},               // HPE without a generation: Gen10 Plus on
    {"Hewlett-Packard", "Synergy 480 Gen9"}, // the other HP names and server lines
    {"Hewlett Packard Enterprise", "Apollo 4200 Gen10 Plus"},
    {"Acer", "Aspire"},
    {"LENOVO", "ThinkPad T480"},
    {"IBM", "x3950 M2"},
};

const TSystem& Hpe = Systems[1];
const TSystem& Acer = Systems[5];
const TSystem& Lenovo = Systems[6];

// A decoded type: its vendor's system, its largest layout, and the bytes from
// 04h that mark it as the vendor's own (Lenovo's signatures; HP's "$CRU",
// which adds fields).
struct TOemType {
    uint8_t Type;
    const TSystem& Vendor;
    size_t Length;
    Bytes Signature = {};
    std::vector<std::string> Strings = {"Alpha", "Beta", "Gamma"};
};
const TOemType DecodedTypes[] = {
    {194, Hpe, 5},
    {199, Hpe, 64},
    {203, Hpe, 40},
    {204, Hpe, 11},
    {209, Hpe, 60},
    {212, Hpe, 24, {'$', 'C', 'R', 'U'}},
    {219, Hpe, 20},
    {221, Hpe, 60},
    {233, Hpe, 48},
    {236, Hpe, 21},
    {237, Hpe, 10},
    {238, Hpe, 15},
    {240, Hpe, 39},
    {170, Acer, 15},
    {131, Lenovo, 22, {}, {"TVT-Enablement"}},
    {135, Lenovo, 10, {'T', 'P', 7, 3, 1}},
    {140, Lenovo, 15, {'L', 'E', 'N', 'O', 'V', 'O', 0x0B, 7, 1}},
};

Bytes Filled(const TOemType& Type, size_t Length, int Fill) {
    Bytes body(Length - 4);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(Fill < 0 ? i + 4 : Fill);
    for (size_t i = 0; i < Type.Signature.size() && i < body.size(); ++i) body[i] = Type.Signature[i];
    return body;
}

TEST(DescribeOem, VendorIdentification) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    const Structure acer{170, 0x0200, Filled(DecodedTypes[13], 15, 0x41), {}};
    const Structure proliant{219, 0x0201, Filled(DecodedTypes[6], 20, 0x0F), {}};
    const Structure thinkpad{140, 0x0202, Filled(DecodedTypes[16], 15, 0), {"N22HT26W", "12/18/2018"}};
    const struct {
        std::vector<Structure> Before, After;  // around the OEM structures
        bool CutLastByte = false;              // the last structure runs past the table's end
    } cases[] = {
        {{System("Acer", "X")}, {}},
        {{System("Acer   ", "X")}, {}},  // trailing spaces are dropped
        {{System(" Acer", "X")}, {}},    // leading ones are not
        {{System("acer", "X")}, {}},     // nor is case ignored
        {{System("Acer Inc.", "X")}, {}},
        {{}, {System("Acer", "X")}},     // the system's structure may follow
        {{}, {{127, 0x0300, {}, {}}, System("Acer", "X")}},  // even the end of table: not within a 2.x count
        {{System("Acer", "X", 6)}, {}},  // manufacturer and product are enough
        {{System("Acer", "X", 5)}, {}},
        {{System("Acer", "X")}, {System("HP", "ProLiant Gen9")}},  // the last one counts
        {{System("HP", "ProLiant Gen9")}, {System("Acer", "X")}},
        {{System("HP", "ProLiant Gen9")}, {System("Acer", "X")}, true},  // a cut one does not count
        {{System("Acer", "X")}, {System("Dell Inc.", "X")}},            // another maker keeps the vendor
        {{System("HP", "ProLiant Gen9")}, {System("X", "Compaq")}},     // but the product is the last one
        {{System("HP", "Compaq")}, {System("X", "ProLiant Gen9")}},
        {{System("HP", "Compaq 6005 Pro SFF PC")}, {}},  // HP desktops have none
        {{System("HP", "BladeSystem Gen9")}, {}},
        {{System("Hewlett-Packard Company", "ProLiant Gen9")}, {}},
        {{System("HPE", "Edgeline EL4000 Gen10")}, {}},
        {{System("LENOVO", "X")}, {}},
        {{System("Lenovo", "X")}, {}},
        {{System("IBM", "X")}, {}},
        {{System("Dell Inc.", "X")}, {}},
    };
    for (const auto& c : cases) {
        std::vector<Structure> structures = c.Before;
        structures.insert(structures.end(), {acer, proliant, thinkpad});
        structures.insert(structures.end(), c.After.begin(), c.After.end());
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        Bytes table = Table(structures, false);
        if (c.CutLastByte) table.pop_back();
        for (const auto& [major, minor] : {std::pair{3, 0}, std::pair{2, 7}})
            ExpectSameAsOracle(table, {"-t", "170", "-t", "219", "-t", "140"}, {170, 219, 140},
                               static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
    }
}

// Quiet output leaves out what is shown raw: a vendor structure without its
// signature, or with no vendor description at all.
TEST(DescribeOem, RawFormIsMarkedUndescribed) {
    namespace d = usmbios::describe;
    const Bytes table = Table({System("LENOVO", "ThinkPad"),
                               {131, 0x10, Body(22), {"TVT-Enablement"}},
                               {131, 0x11, Body(22), {"TVT"}},
                               {200, 0x12, Body(8), {}}},
                              false);
    d::TContext context;
    d::IdentifySystem(table, context);
    d::TTableWalk walk(table);
    std::vector<std::pair<std::string, bool>> seen;
    while (auto s = walk.Next()) {
        const d::TStructure described = d::Describe(*s, context);
        seen.emplace_back(described.Name(), described.Undescribed);
    }
    const std::vector<std::pair<std::string, bool>> expected = {{"System Information", false},
                                                                {"ThinkVantage Technologies", false},
                                                                {"OEM-specific Type", true},
                                                                {"OEM-specific Type", true}};
    EXPECT_EQ(seen, expected);
}

// Quiet output finds the maker only up to the end-of-table structure, the
// other views in the whole table (or the announced count).
TEST(DescribeOem, QuietOutputIdentifiesUpToTheEndOfTable) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    namespace d = usmbios::describe;
    const Structure acer{170, 0x0200, Body(15), {}}, end{127, 0x0300, {}, {}};
    const Bytes tables[] = {Table({acer, System("Acer", "X"), end}, false),
                            Table({acer, end, System("Acer", "X")}, false)};
    for (const Bytes& table : tables) {
        for (const bool quiet : {false, true}) {
            const std::vector<std::string> args = quiet ? std::vector<std::string>{"-q"} : std::vector<std::string>{};
            const bool oracleDecodes = OracleOutput(table, 3, 0, args).find("Acer Hotkey Function") != std::string::npos;
            d::TTableDescriber describer({table}, std::nullopt, quiet);
            const auto first = describer.Next();
            ASSERT_TRUE(first);
            EXPECT_EQ(first->Name() == "Acer Hotkey Function", oracleDecodes) << "quiet " << quiet;
        }
    }
}

// A whole-table description knows the maker before the first structure.
TEST(DescribeOem, TableDescriberIdentifiesTheSystemFirst) {
    const Bytes table = Table({{170, 0x10, Body(15), {}}, System("Acer", "Aspire")});
    const auto described = usmbios::describe::DescribeTable({table});
    ASSERT_FALSE(described.empty());
    EXPECT_EQ(described.front().Name(), "Acer Hotkey Function");
}

// Each decoded type cut at every Length from 4 to beyond its layout, with
// counting, all-zero and all-FFh bytes, on every kind of system.
TEST(DescribeOem, EveryLengthOnEverySystem) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    std::vector<bool> used(Listed.size());
    for (const TSystem& system : Systems) {
        SCOPED_TRACE(system.Manufacturer + " " + system.Product);
        for (const int fill : {-1, 0x00, 0xFF}) {
            std::vector<Structure> structures{System(system.Manufacturer, system.Product)};
            for (const TOemType& type : DecodedTypes)
                for (size_t length = 4; length <= type.Length + 8; ++length)
                    structures.push_back({type.Type, static_cast<uint16_t>(structures.size()),
                                          Filled(type, length, fill), type.Strings});
            ExpectSameAsOracle(Table(structures, false), {}, {}, used);
        }
    }
    for (size_t i = 0; i < Listed.size(); ++i)
        EXPECT_TRUE(used[i]) << "listed but not seen: type " << Listed[i].Type << " " << Listed[i].Oracle;
}

// Every value of every byte of each decoded type's full layout, the other
// bytes 0 or FFh: all codes, bits and sentinels. PXE NIC numbers counting on
// over 256 structures wrap as the oracle's do.
TEST(DescribeOem, EveryValueOfEveryByte) {
    if (!OracleAvailable()) GTEST_SKIP() << "dmidecode not installed";
    for (const TOemType& type : DecodedTypes) {
        SCOPED_TRACE(type.Type);
        for (const int fill : {0x00, 0xFF}) {
            std::vector<Structure> structures{System(type.Vendor.Manufacturer, type.Vendor.Product)};
            for (size_t offset = 4 + type.Signature.size(); offset < type.Length; ++offset) {
                for (int value = 0; value < 256; ++value) {
                    Bytes body = Filled(type, type.Length, fill);
                    body[offset - 4] = static_cast<uint8_t>(value);
                    structures.push_back({type.Type, static_cast<uint16_t>(structures.size()), body, type.Strings});
                }
            }
            ExpectSameAsOracle(Table(structures, false), {"-t", std::to_string(type.Type)}, {type.Type});
        }
    }
}

}  // namespace
}  // namespace nimra_test
