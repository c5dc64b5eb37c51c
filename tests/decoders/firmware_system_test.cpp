// Firmware and system family decoders: code tables, string accessors, strings
// by number, and the BIOS and system objects without a structure.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

Structure Enclosure(uint8_t type, uint8_t bootUp = 0, uint8_t power = 0) {
    Bytes b = Body(21);
    b[0x05 - 4] = type;
    b[0x09 - 4] = bootUp;
    b[0x0A - 4] = power;
    return {3, 0x0300, b, {}};
}

Structure BaseBoard(uint8_t boardType) {
    Bytes b = Body(15);
    b[0x0D - 4] = boardType;
    return {2, 0x0200, b, {}};
}

// Sets each listed string-number field to 1, 2, 3... and gives the structure the
// strings "s1", "s2", ...
Structure WithNumberedStrings(uint8_t type, size_t formatted, std::initializer_list<size_t> offsets) {
    Structure s{type, 0x0100, Body(formatted), {}};
    uint8_t n = 0;
    for (size_t at : offsets) {
        s.Body.at(at - 4) = ++n;
        s.Strings.push_back("s" + std::to_string(n));
    }
    return s;
}

}  // namespace

TEST(Enclosure, TypeIgnoresChassisLockBit) {
    const struct {
        uint8_t Code;
        const char* Text;
    } cases[] = {
        {0x00, "Unknown"},  {0x01, "Other"},     {0x02, "Unknown"},          {0x03, "Desktop"},
        {0x83, "Desktop"},  {0x80, "Unknown"},   {0x81, "Other"},            {0x09, "LapTop"},
        {0x0F, "Space-saving"}, {0x10, "Lunc Box"}, {0x90, "Lunc Box"},     {0x19, "Multi-system chassis"},
        {0x1D, "Blade Enclosure"}, {0x9D, "Blade Enclosure"}, {0x1E, "Unknown"}, {0x9E, "Unknown"},
        {0x7F, "Unknown"},  {0xFF, "Unknown"},
    };
    for (const auto& c : cases) {
        const auto r = Reader(Table({Enclosure(c.Code)}));
        EXPECT_EQ(r->EnclosureInfo()[0]->TypeStr(), c.Text) << std::hex << int(c.Code);
    }
}

TEST(Enclosure, BootUpAndPowerSupplyStatesShareOneTable) {
    const struct {
        uint8_t Code;
        const char* Text;
    } cases[] = {
        {0x00, "Unknown"}, {0x01, "Other"},    {0x02, "Unknown"},         {0x03, "Safe"},
        {0x04, "Warning"}, {0x05, "Critical"}, {0x06, "Non-recoverable"}, {0x07, "Unknown"},
        {0x81, "Unknown"}, {0xFF, "Unknown"},
    };
    for (const auto& c : cases) {
        const auto r = Reader(Table({Enclosure(0x03, c.Code, c.Code)}));
        const auto* e = r->EnclosureInfo()[0];
        EXPECT_EQ(e->BootUpStateStr(), c.Text) << int(c.Code);
        EXPECT_EQ(e->PowerSupplyStateStr(), c.Text) << int(c.Code);
    }
    // The two fields are decoded independently.
    const auto r = Reader(Table({Enclosure(0x03, 0x03, 0x05)}));
    EXPECT_EQ(r->EnclosureInfo()[0]->BootUpStateStr(), "Safe");
    EXPECT_EQ(r->EnclosureInfo()[0]->PowerSupplyStateStr(), "Critical");
}

TEST(BaseBoard, BoardTypeOtherIsCode2) {
    const struct {
        uint8_t Code;
        const char* Text;
    } cases[] = {
        {0x00, "Unknown"},
        {0x01, "Unknown"},
        {0x02, "Other"},
        {0x03, "Server Blade"},
        {0x07, "I/O Module"},
        {0x09, "Daughter board"},
        {0x0A, "Motherboard (includes processor, memory, and I/O)"},
        {0x0C, "Processor/IO Module"},
        {0x0D, "Interconnect Board"},
        {0x0E, "Unknown"},
        {0xFF, "Unknown"},
    };
    for (const auto& c : cases) {
        const auto r = Reader(Table({BaseBoard(c.Code)}));
        EXPECT_EQ(r->BaseBoardInfo()[0]->BoardTypeStr(), c.Text) << int(c.Code);
    }
}

TEST(FirmwareSystemStrings, EachAccessorReadsItsField) {
    const auto r = Reader(Table({
        WithNumberedStrings(0, 24, {0x04, 0x05, 0x08}),
        WithNumberedStrings(1, 27, {0x04, 0x05, 0x06, 0x07, 0x19, 0x1A}),
        WithNumberedStrings(2, 15, {0x04, 0x05, 0x06, 0x07, 0x08, 0x0A}),
        WithNumberedStrings(3, 21, {0x04, 0x06, 0x07, 0x08}),
    }));
    const auto* bios = r->BiosInfo();
    const auto* sys = r->SysInfo();
    const auto* board = r->BaseBoardInfo()[0];
    const auto* encl = r->EnclosureInfo()[0];
    const struct {
        std::string Got;
        const char* Want;
    } cases[] = {
        {bios->VendorStr(), "s1"},         {bios->VersionStr(), "s2"},
        {bios->ReleaseDateStr(), "s3"},    {sys->ManufacturerStr(), "s1"},
        {sys->ProductNameStr(), "s2"},     {sys->VersionStr(), "s3"},
        {sys->SerialNumberStr(), "s4"},    {sys->SKUNumberStr(), "s5"},
        {sys->FamilyStr(), "s6"},          {board->ManufacturerStr(), "s1"},
        {board->ProductStr(), "s2"},       {board->VersionStr(), "s3"},
        {board->SerialNumberStr(), "s4"},  {board->AssetTagStr(), "s5"},
        {board->LocationinChassisStr(), "s6"}, {encl->ManufacturerStr(), "s1"},
        {encl->VersionStr(), "s2"},        {encl->SerialNumberStr(), "s3"},
        {encl->AssetTagNumberStr(), "s4"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].Got, cases[i].Want) << "case " << i;
}

TEST(FirmwareSystemStrings, NumberZeroGivesEmptyNotUnknown) {
    Structure bios{0, 0x0000, Body(24), {"Vendor"}};
    Structure board{2, 0x0200, Body(15), {"Maker"}};
    board.Body[0x0D - 4] = 0x0A;
    const auto r = Reader(Table({bios, board}));
    EXPECT_EQ(r->BiosInfo()->VendorStr(), "");
    EXPECT_EQ(r->BiosInfo()->ReleaseDateStr(), "");
    EXPECT_EQ(r->BaseBoardInfo()[0]->ManufacturerStr(), "");
}

TEST(FirmwareSystemStrings, ReturnedAsStored) {
    // Trailing blanks, bytes above 7Fh and a date that is not a date stay as they are.
    Structure bios{0, 0x0000, Body(24), {"  Vendor  ", "V\xAE\xFF 1.0", "13/45/2099 "}};
    bios.Body[0x04 - 4] = 1;
    bios.Body[0x05 - 4] = 2;
    bios.Body[0x08 - 4] = 3;
    const auto r = Reader(Table({bios}));
    EXPECT_EQ(r->BiosInfo()->VendorStr(), "  Vendor  ");
    EXPECT_EQ(r->BiosInfo()->VersionStr(), "V\xAE\xFF 1.0");
    EXPECT_EQ(r->BiosInfo()->ReleaseDateStr(), "13/45/2099 ");
}

TEST(FirmwareSystemStrings, NumberPastLastStringGivesEmpty) {
    Structure sys{1, 0x0100, Body(27), {"only"}};
    sys.Body[0x04 - 4] = 1;
    sys.Body[0x05 - 4] = 2;
    sys.Body[0x1A - 4] = 0xFF;
    const auto r = Reader(Table({sys}));
    EXPECT_EQ(r->SysInfo()->ManufacturerStr(), "only");
    EXPECT_EQ(r->SysInfo()->ProductNameStr(), "");
    EXPECT_EQ(r->SysInfo()->FamilyStr(), "");
}

TEST(FirmwareSystemStrings, BiosAndSystemWithoutStructureGiveEmpty) {
    const auto r = Reader(Table({BaseBoard(0x0A)}));
    const auto* bios = r->BiosInfo();
    const auto* sys = r->SysInfo();
    ASSERT_NE(bios, nullptr);
    ASSERT_NE(sys, nullptr);
    ASSERT_EQ(bios->RAWBiosInformation, nullptr);
    ASSERT_EQ(sys->RAWSystemInformation, nullptr);
    for (const std::string& s : {bios->VendorStr(), bios->VersionStr(), bios->ReleaseDateStr(),
                                 sys->ManufacturerStr(), sys->ProductNameStr(), sys->VersionStr(),
                                 sys->SerialNumberStr(), sys->SKUNumberStr(), sys->FamilyStr()})
        EXPECT_EQ(s, "");
}

TEST(StringsByNumber, IndexIsTheStringNumberUnchecked) {
    // Count says 1, the set holds 3: the index is not compared with Count.
    Structure oem{11, 0x0B00, Body(5), {"first", "second", "third"}};
    oem.Body[0] = 1;
    Structure conf{12, 0x0C00, Body(5), {"opt1", "opt2"}};
    conf.Body[0] = 5;
    Structure lang{13, 0x0D00, Body(22), {"en|US|iso8859-1", "fr|FR|iso8859-1"}};
    lang.Body[0] = 1;
    const auto r = Reader(Table({oem, conf, lang}));
    const auto* o = r->OEMStringsInfo()[0];
    const auto* c = r->SystemConfInfo()[0];
    const auto* l = r->BIOSLanguageInfo()[0];
    using Get = std::function<std::string(int32_t)>;
    const struct {
        const char* Name;
        Get Fn;
        std::vector<std::string> Strings;
    } kinds[] = {
        {"oem", [o](int32_t i) { return o->GetOEMString(i); }, {"first", "second", "third"}},
        {"conf", [c](int32_t i) { return c->GetConfString(i); }, {"opt1", "opt2"}},
        {"lang", [l](int32_t i) { return l->GetLanguageString(i); }, {"en|US|iso8859-1", "fr|FR|iso8859-1"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Name);
        const int32_t n = static_cast<int32_t>(k.Strings.size());
        for (int32_t i = 1; i <= n; ++i) EXPECT_EQ(k.Fn(i), k.Strings[i - 1]);
        for (int32_t i : {0, -1, INT32_MIN, n + 1, 256, INT32_MAX}) EXPECT_EQ(k.Fn(i), "") << i;
    }
}

TEST(StringsByNumber, StructureWithoutStrings) {
    const auto r = Reader(Table({Structure{11, 0x0B00, {3}, {}}}));
    EXPECT_EQ(r->OEMStringsInfo()[0]->GetOEMString(1), "");
    EXPECT_EQ(r->OEMStringsInfo()[0]->GetOEMString(3), "");
}

TEST(BIOSLanguage, CurrentLanguageIsTheStringItNames) {
    for (uint8_t current : {0, 1, 2, 3}) {
        Structure lang{13, 0x0D00, Body(22), {"en|US|iso8859-1", "de|DE|iso8859-1"}};
        lang.Body[0] = 2;
        lang.Body[0x15 - 4] = current;
        const auto r = Reader(Table({lang}));
        const auto* l = r->BIOSLanguageInfo()[0];
        EXPECT_EQ(l->GetCurrentLanguageStr(), l->GetLanguageString(current)) << int(current);
        if (current == 0 || current == 3) {
            EXPECT_EQ(l->GetCurrentLanguageStr(), "") << int(current);
        }
    }
}

TEST(GroupAssociations, GroupName) {
    Structure g{14, 0x0E00, Body(8), {"Intel(R) Silicon View Technology"}};
    const auto none = Reader(Table({g}));
    EXPECT_EQ(none->GroupAssociationsInformation()[0]->GetGroupName(), "");
    g.Body[0] = 1;
    const auto named = Reader(Table({g}));
    EXPECT_EQ(named->GroupAssociationsInformation()[0]->GetGroupName(), "Intel(R) Silicon View Technology");
}
