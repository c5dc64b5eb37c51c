// What a described field is (handle, list of handles, size, code, string),
// set where the field is made, so that callers need not read display text.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>

#include "smbios/describe/format.h"
#include "smbios/describe/reader_table.h"
#include "support/builder.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

namespace d = usmbios::describe;

std::string Hex4(uint64_t Value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04llX", static_cast<unsigned long long>(Value));
    return text;
}

void ForEachField(const d::TStructure& S, const std::function<void(const d::TField&)>& Visit) {
    std::function<void(const d::TField&)> walk = [&](const d::TField& F) {
        Visit(F);
        for (const d::TField& child : F.Children) walk(child);
    };
    for (const d::TSection& section : S.Sections)
        for (const d::TField& f : section.Fields) walk(f);
}

// On every real table: the fields the classic layout names as handle
// references ("... Handle", "... Handles") are exactly the typed ones, their
// Raw is the handle shown, and list items that name structures carry the
// handle each shows.
TEST(DescribeFieldKind, HandleReferencesAreTypedOnEveryFixture) {
    int handles = 0, lists = 0;
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const auto reader = FixtureReader(name);
        for (const d::TStructure& s : d::DescribeTable(d::TableOf(*reader)))
            ForEachField(s, [&](const d::TField& f) {
                SCOPED_TRACE(f.Name);
                const bool named = f.Name.ends_with("Handle") || f.Name.ends_with("Handles") ||
                                   f.Name == "Associated Components";  // a firmware component's handles
                const bool typed = f.Kind == d::TFieldKind::Handle || f.Kind == d::TFieldKind::HandleList;
                EXPECT_EQ(named, typed) << "type " << int(s.Type);
                if (f.Kind == d::TFieldKind::Handle && f.Raw && *f.Raw < 0xFFFE) {
                    ++handles;
                    std::string shown = f.Text;  // upper or lower case digits
                    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    EXPECT_EQ(shown, "0X" + Hex4(*f.Raw).substr(2)) << "type " << int(s.Type);
                }
                if (f.Kind == d::TFieldKind::HandleList) {
                    ++lists;
                    EXPECT_EQ(f.ItemHandles.size(), f.Items.size());
                }
                if (!f.ItemHandles.empty()) {
                    ASSERT_EQ(f.ItemHandles.size(), f.Items.size());
                    for (size_t i = 0; i < f.Items.size(); ++i)
                        EXPECT_EQ(f.Items[i].substr(0, 6), Hex4(f.ItemHandles[i]));
                }
            });
    }
    EXPECT_GT(handles, 0);
    EXPECT_GT(lists, 0);
}

// Every type, standard and OEM (for each vendor with descriptions), at the
// longest Length and with list counts of 2: the same match of names and kinds.
TEST(DescribeFieldKind, HandleReferencesAreTypedOnEveryType) {
    for (const char* vendor : {"HP", "HPE", "LENOVO", "Acer", "Other"}) {
        SCOPED_TRACE(vendor);
        Bytes system = Body(0x1B);
        system[0x04 - 4] = 1;
        system[0x05 - 4] = 2;
        std::vector<Structure> structures = {{1, 0x0100, system, {vendor, "ProLiant DL380 Gen10"}}};
        for (int type = 0; type < 256; ++type) {
            if (type == 1 || type == 127) continue;
            Bytes body(0xF0, 0x02);
            structures.push_back({static_cast<uint8_t>(type), static_cast<uint16_t>(0x0200 + type), body,
                                  {"A", "B", "C"}});
        }
        const auto reader = Reader(Table(structures));
        for (const d::TStructure& s : d::DescribeTable(d::TableOf(*reader)))
            ForEachField(s, [&](const d::TField& f) {
                const bool named = f.Name.ends_with("Handle") || f.Name.ends_with("Handles") ||
                                   f.Name == "Associated Components";  // a firmware component's handles
                const bool typed = f.Kind == d::TFieldKind::Handle || f.Kind == d::TFieldKind::HandleList;
                EXPECT_EQ(named, typed) << "type " << int(s.Type) << ": " << f.Name;
                if (!f.ItemHandles.empty()) {
                    EXPECT_EQ(f.ItemHandles.size(), f.Items.size()) << f.Name;
                }
            });
    }
}

TEST(DescribeFieldKind, KindsOfOneBoard) {
    Bytes b = Body(0x13);
    b[0x04 - 4] = 1;                  // Manufacturer: string 1
    PutU16(b, 0x0B - 4, 0x0003);      // Chassis Handle
    b[0x0D - 4] = 0x0A;               // Type: Motherboard
    b[0x0E - 4] = 2;                  // two contained objects
    PutU16(b, 0x0F - 4, 0x0010);
    PutU16(b, 0x11 - 4, 0x0011);
    const Bytes table = Table({{2, 0x0002, b, {"Maker"}}});
    const auto reader = Reader(table);
    const auto structures = d::DescribeTable(d::TableOf(*reader));
    ASSERT_FALSE(structures.empty());
    const d::TStructure& board = structures.front();

    const d::TField* maker = board.Find("Manufacturer");
    ASSERT_TRUE(maker);
    EXPECT_EQ(maker->Kind, d::TFieldKind::String);
    const d::TField* chassis = board.Find("Chassis Handle");
    ASSERT_TRUE(chassis);
    EXPECT_EQ(chassis->Kind, d::TFieldKind::Handle);
    EXPECT_EQ(chassis->Raw, 0x0003u);
    const d::TField* type = board.Find("Type");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->Kind, d::TFieldKind::Code);
    EXPECT_EQ(type->Raw, 0x0Au);
    const d::TField* contained = board.Find("Contained Object Handles");
    ASSERT_TRUE(contained);
    EXPECT_EQ(contained->Kind, d::TFieldKind::HandleList);
    EXPECT_EQ(contained->ItemHandles, (std::vector<uint16_t>{0x0010, 0x0011}));
    const d::TField* features = board.Find("Features");
    ASSERT_TRUE(features);
    EXPECT_EQ(features->Kind, d::TFieldKind::Other);
}

// Names made up while describing ("String 2") are kept apart from the table and
// the structure, once each: fields copied out outlive both.
TEST(DescribeFieldKind, MadeUpNamesOutliveTheirTable) {
    std::vector<d::TField> fields;
    {
        Bytes b = Body(0x05);
        b[0x04 - 4] = 2;
        const auto reader = Reader(Table({{11, 0x0001, b, {"first", "second"}}}));
        const auto structures = d::DescribeTable(d::TableOf(*reader));
        ASSERT_FALSE(structures.empty());
        ASSERT_FALSE(structures.front().Sections.empty());
        fields = structures.front().Sections.front().Fields;
    }
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].Name, "String 1");
    EXPECT_EQ(fields[1].Name, "String 2");
    EXPECT_EQ(fields[1].Text, "second");
    const std::string again = "String 2";
    EXPECT_EQ(d::detail::StaticName(again).data(), fields[1].Name.data());
}

TEST(DescribeFieldKind, SizesAreTyped) {
    Bytes cache = Body(0x13);
    PutU16(cache, 0x07 - 4, 0x8020);  // maximum size: 32 units of 64 KiB
    PutU16(cache, 0x09 - 4, 0x0010);  // installed size: 16 KiB
    const auto reader = Reader(Table({{7, 0x0007, cache, {}}}));
    const auto structures = d::DescribeTable(d::TableOf(*reader));
    ASSERT_FALSE(structures.empty());
    for (const char* name : {"Maximum Size", "Installed Size"}) {
        SCOPED_TRACE(name);
        const d::TField* f = structures.front().Find(name);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Kind, d::TFieldKind::Size);
        EXPECT_TRUE(f->Value);
    }
}

}  // namespace
}  // namespace nimra_test
