// The code-table idiom: single codes before the range around them, class and
// standard texts apart where they differ, the class's last code, the
// descriptions' text for unlisted codes, and the order check.

#include <gtest/gtest.h>

#include <string_view>

#include "smbios/catalog/codes.h"

using namespace usmbios::catalog;

namespace {

constexpr TCode kRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Desktop", "Desk Top"},
    {0x04, "Tablet", kUnknown},
    {0x81, {}, "Reserved"},
    {0x85, "Named inside a range"},
};
constexpr TCodeRange kRanges[] = {
    {0x10, 0x1F, {}, "Available for assignment"},
    {0x80, 0xBF, "OEM-specific"},
    {0xC0, 0xFFFF, "Vendor", "Vendor specific"},
};
constexpr TCodeTable kTable{.Codes = kRows, .Ranges = kRanges, .Unlisted = usmbios::kUndefinedText, .ClassLast = 0xFF};

struct Case {
    uint32_t Code;
    std::string_view Class;
    std::string_view Standard;  // empty: the descriptions have no text
};

TEST(CodeTable, EachReaderGetsItsTextOfTheRowThatHoldsTheCode) {
    const Case cases[] = {
        {0x00, "Unknown", ""},
        {0x01, "Other", "Other"},
        {0x02, "Unknown", "Unknown"},
        {0x03, "Desk Top", "Desktop"},
        {0x04, "Unknown", "Tablet"},
        {0x05, "Unknown", ""},
        {0x10, "Available for assignment", ""},
        {0x1F, "Available for assignment", ""},
        {0x20, "Unknown", ""},
        {0x80, "OEM-specific", "OEM-specific"},
        {0x81, "Reserved", ""},
        {0x85, "Named inside a range", "Named inside a range"},
        {0xBF, "OEM-specific", "OEM-specific"},
        {0xC0, "Vendor specific", "Vendor"},
        {0xFF, "Vendor specific", "Vendor"},
        {0x100, "Unknown", "Vendor"},      // past the class's last code
        {0xFFFF, "Unknown", "Vendor"},
        {0x10000, "Unknown", ""},          // wider than any code
        {0xFFFFFFFF, "Unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(ClassText(kTable, c.Code), c.Class);
        EXPECT_EQ(StandardText(kTable, c.Code), c.Standard);
        EXPECT_EQ(StandardTextOr(kTable, c.Code), c.Standard.empty() ? usmbios::kUndefinedText : c.Standard);
    }
}

TEST(CodeTable, ClassTextsComeAsNarrowAndWideStrings) {
    EXPECT_EQ(ClassString(kTable, 0x03), "Desk Top");
    EXPECT_EQ(ClassWideString(kTable, 0x03), u"Desk Top");
    EXPECT_EQ(ClassWideString(kTable, 0x05), u"Unknown");
    constexpr TCode latin[] = {{0x01, "Intel\xAE"}};
    EXPECT_EQ(ClassWideString(TCodeTable{.Codes = latin}, 0x01), u"Intel\u00AE");
}

TEST(CodeTable, TheOrderCheckRejectsWhatALookupCannotSearch) {
    static_assert(IsWellFormed(kTable));
    constexpr TCode unsorted[] = {{0x02, "B"}, {0x01, "A"}};
    constexpr TCode repeated[] = {{0x01, "A"}, {0x01, "B"}};
    constexpr TCode empty[] = {{0x01, {}}};
    constexpr TCode twice[] = {{0x01, "A", "A"}};  // one text is written once
    constexpr TCodeRange overlapping[] = {{0x10, 0x20, "A"}, {0x20, 0x30, "B"}};
    constexpr TCodeRange reversed[] = {{0x20, 0x10, "A"}};
    static_assert(!IsWellFormed({.Codes = unsorted}));
    static_assert(!IsWellFormed({.Codes = repeated}));
    static_assert(!IsWellFormed({.Codes = empty}));
    static_assert(!IsWellFormed({.Codes = twice}));
    static_assert(!IsWellFormed({.Codes = {}, .Ranges = overlapping}));
    static_assert(!IsWellFormed({.Codes = {}, .Ranges = reversed}));
    SUCCEED();
}

}  // namespace
