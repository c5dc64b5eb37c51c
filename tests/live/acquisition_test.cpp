// The live acquisition over a scripted automation layer: the calls made, their
// order, what lands in the raw data and DataString, and every failure path.

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_automation.h"
#include "smbios/detail/test_seam.h"
#include "support/builder.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

const Bytes& SampleTable() {
    static const Bytes table = Table({
        Structure{0, 0x0000, Body(0x18), {"Vendor", "1.0", "01/01/2020"}},
        Structure{1, 0x0001, Body(0x1B), {"Maker", "Model"}},
        Structure{4, 0x0004, Body(42), {}},
    });
    return table;
}

void ExpectGuardTailZero(const TSMBios& r) {
    const TRawSMBIOSData raw = r.RawSMBIOSData();
    ASSERT_NE(raw.SMBIOSTableData, nullptr);
    for (uint32_t i = 0; i < detail::kBlockGuardBytes; ++i)
        ASSERT_EQ(raw.SMBIOSTableData[raw.Length + i], 0) << "guard byte " << i;
}

// The acquired block holds Expected and its guard bytes stay zero.
void ExpectBlock(const detail::TLiveTable& table, const Bytes& Expected) {
    ASSERT_EQ(table.Header.Length, Expected.size());
    if (Expected.empty()) {
        EXPECT_EQ(table.Block, nullptr);
        return;
    }
    EXPECT_EQ(Bytes(table.Block.get(), table.Block.get() + Expected.size()), Expected);
    for (uint32_t i = 0; i < detail::kBlockGuardBytes; ++i)
        ASSERT_EQ(table.Block[Expected.size() + i], 0) << "written past the block at " << i;
}

}  // namespace

TEST(LiveAcquisition, LoadsTheFirstObjectAndBuilds) {
    FakeAutomation fake;
    fake.Items = {ItemOf(SampleTable(), 3, 4, 5), ItemOf(Table({Structure{2, 9, Body(8), {}}}), 2, 1, 0)};
    AutomationOverride scope(fake);

    TSMBios r(true);
    const TRawSMBIOSData raw = r.RawSMBIOSData();
    EXPECT_EQ(raw.Used20CallingMethod, 0);  // never taken from the service
    EXPECT_EQ(raw.SMBIOSMajorVersion, 3);
    EXPECT_EQ(raw.SMBIOSMinorVersion, 4);
    EXPECT_EQ(raw.DmiRevision, 5);
    ASSERT_EQ(raw.Length, SampleTable().size());
    EXPECT_EQ(Bytes(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length), SampleTable());
    ExpectGuardTailZero(r);

    auto expected = Reader(SampleTable(), 3, 4);
    ASSERT_EQ(r.SMBiosTablesList().size(), expected->SMBiosTablesList().size());
    EXPECT_TRUE(r.HasProcessorInfo());
    ASSERT_NE(r.BiosInfo(), nullptr);
    EXPECT_EQ(r.DataString().size(), SampleTable().size());

    // One Next only; the calls in the order and with the values the service expects.
    EXPECT_EQ(fake.Entries("next").size(), 1u);
    EXPECT_EQ(fake.Entries("create"), std::vector<std::string>{"create WbemScripting.SWbemLocator"});
    EXPECT_EQ(fake.Entries("call"), (std::vector<std::string>{
                                        "call ConnectServer(localhost,root\\WMI,,)",
                                        "call ExecQuery(SELECT * FROM MSSmBios_RawSMBiosTables,WQL,32)"}));
    EXPECT_EQ(fake.Entries("get"), (std::vector<std::string>{"get Size", "get DmiRevision", "get SMBIOSMajorVersion",
                                                             "get SMBIOSMinorVersion", "get SMBiosData"}));
    EXPECT_EQ(fake.Entries("release"), (std::vector<std::string>{"release array", "release item", "release enumerator",
                                                                 "release objectset", "release services",
                                                                 "release locator"}));
    EXPECT_EQ(fake.Live, 0);
}

TEST(LiveAcquisition, ConnectionArguments) {
    struct Case {
        std::u16string Remote, User, Password;
        std::string Connect;
    };
    const Case cases[] = {
        {u"", u"", u"", "call ConnectServer(localhost,root\\WMI,,)"},
        // An empty machine name means the local machine: the credentials are not passed.
        {u"", u"admin", u"secret", "call ConnectServer(localhost,root\\WMI,,)"},
        {u"server7", u"admin", u"secret", "call ConnectServer(server7,root\\WMI,admin,secret)"},
        {u"server7", u"", u"", "call ConnectServer(server7,root\\WMI,,)"},
    };
    for (const auto& c : cases) {
        FakeAutomation fake;
        fake.Items = {ItemOf(SampleTable(), 2, 8, 0)};
        AutomationOverride scope(fake);
        TSMBios r(c.Remote, c.User, c.Password);
        EXPECT_EQ(fake.Entries("call ConnectServer"), std::vector<std::string>{c.Connect});
        EXPECT_EQ(r.RawSMBIOSData().Length, SampleTable().size());
    }
}

TEST(LiveAcquisition, NoObjectLeavesEverythingZero) {
    FakeAutomation fake;
    AutomationOverride scope(fake);
    TSMBios r(true);
    const TRawSMBIOSData raw = r.RawSMBIOSData();
    EXPECT_EQ(raw.Used20CallingMethod | raw.SMBIOSMajorVersion | raw.SMBIOSMinorVersion | raw.DmiRevision, 0);
    EXPECT_EQ(raw.Length, 0u);
    EXPECT_EQ(raw.SMBIOSTableData, nullptr);
    EXPECT_TRUE(r.DataString().empty());
    EXPECT_TRUE(r.SMBiosTablesList().empty());
    EXPECT_TRUE(fake.Entries("get").empty());
    EXPECT_EQ(fake.Live, 0);

    const detail::TLiveTable table = detail::AcquireLiveTable(fake, u"", u"", u"");
    EXPECT_EQ(table.Block, nullptr);
    EXPECT_TRUE(table.DataString.empty());
}

TEST(LiveAcquisition, SizeZeroWithEmptyArray) {
    FakeAutomation fake;
    fake.Items = {ItemOf({}, 3, 0, 0)};
    AutomationOverride scope(fake);
    TSMBios r(true);
    EXPECT_EQ(r.RawSMBIOSData().Length, 0u);
    EXPECT_EQ(r.RawSMBIOSData().SMBIOSTableData, nullptr);
    EXPECT_EQ(r.RawSMBIOSData().SMBIOSMajorVersion, 3);
    EXPECT_TRUE(r.DataString().empty());
    EXPECT_TRUE(r.SMBiosTablesList().empty());
}

// Element i goes to byte i of a block of "Size" bytes; what falls outside is
// dropped, but every element is rendered into DataString.
TEST(LiveAcquisition, ArrayBoundsAndSize) {
    struct Case {
        const char* Name;
        int64_t Size;
        int32_t Lower;
        std::vector<int64_t> Data;
        Bytes Block;
        std::string Text;
    };
    const Case cases[] = {
        {"exact", 4, 0, {'A', 'B', 'C', 'D'}, {'A', 'B', 'C', 'D'}, "ABCD"},
        {"more elements than Size", 3, 0, {'A', 'B', 'C', 'D', 'E'}, {'A', 'B', 'C'}, "ABCDE"},
        {"fewer elements than Size", 5, 0, {'A', 'B'}, {'A', 'B', 0, 0, 0}, "AB"},
        {"lower bound 2", 4, 2, {'A', 'B', 'C', 'D'}, {0, 0, 'A', 'B'}, "ABCD"},
        {"lower bound -2", 4, -2, {'A', 'B', 'C', 'D'}, {'C', 'D', 0, 0}, "ABCD"},
        {"lower bound past the block", 2, 5, {'A', 'B'}, {0, 0}, "AB"},
        {"Size 0 with elements", 0, 0, {'A', 'B'}, {}, "AB"},
    };
    for (const bool bulk : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (bulk ? " (bulk bytes)" : " (by element)"));
        FakeAutomation fake;
        FakeItem item = ItemOf({}, 3, 0, 0);
        item.Integers[u"Size"] = c.Size;
        item.Lower = c.Lower;
        item.Data = c.Data;
        item.OfferBytes = bulk;
        fake.Items = {item};
        const detail::TLiveTable table = detail::AcquireLiveTable(fake, u"", u"", u"");
        ExpectBlock(table, c.Block);
        EXPECT_EQ(table.DataString, c.Text);
        // Elements are read from the lower to the upper bound, each once.
        const auto reads = fake.Entries("element");
        if (bulk) {
            EXPECT_TRUE(reads.empty());
            continue;
        }
        ASSERT_EQ(reads.size(), c.Data.size());
        if (!reads.empty()) {
            EXPECT_EQ(reads.front(), "element " + std::to_string(c.Lower));
        }
    }
}

TEST(LiveAcquisition, DataStringRendering) {
    FakeItem item = ItemOf({}, 3, 0, 0);
    std::string expected;
    for (int v = 0; v < 256; ++v) {
        item.Data.push_back(v);
        expected.push_back(v >= 32 && v <= 126 ? static_cast<char>(v) : '.');
    }
    // An element outside the byte range: its low 8 bits are stored, but its value
    // is not a printable code.
    item.Data.push_back(0x141);
    expected.push_back('.');
    item.Integers[u"Size"] = static_cast<int64_t>(item.Data.size());
    FakeAutomation fake;
    fake.Items = {item};
    AutomationOverride scope(fake);
    TSMBios r(true);
    EXPECT_EQ(r.DataString(), expected);
    ASSERT_EQ(r.RawSMBIOSData().Length, 257u);
    EXPECT_EQ(r.RawSMBIOSData().SMBIOSTableData[0x41], 0x41);
    EXPECT_EQ(r.RawSMBIOSData().SMBIOSTableData[256], 0x41);
    EXPECT_EQ(r.RawSMBIOSData().SMBIOSTableData[255], 0xFF);
}

TEST(LiveAcquisition, VersionsTakeTheLowByte) {
    FakeItem item = ItemOf(SampleTable(), 0, 0, 0);
    item.Integers[u"DmiRevision"] = 0x1203;
    item.Integers[u"SMBIOSMajorVersion"] = 0x103;
    item.Integers[u"SMBIOSMinorVersion"] = -1;
    FakeAutomation fake;
    fake.Items = {item};
    const detail::TLiveTable table = detail::AcquireLiveTable(fake, u"", u"", u"");
    EXPECT_EQ(table.Header.DmiRevision, 0x03);
    EXPECT_EQ(table.Header.SMBIOSMajorVersion, 0x03);
    EXPECT_EQ(table.Header.SMBIOSMinorVersion, 0xFF);
}

TEST(LiveAcquisition, FailureAtEachStep) {
    const char* steps[] = {
        "create WbemScripting.SWbemLocator",
        "call ConnectServer(localhost,root\\WMI,,)",
        "call ExecQuery(SELECT * FROM MSSmBios_RawSMBiosTables,WQL,32)",
        "enumerate",
        "next",
        "get DmiRevision",
        "get SMBIOSMajorVersion",
        "get SMBIOSMinorVersion",
        "get SMBiosData",
        "lbound",
        "ubound",
        "element 0",
        "element 7",
    };
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        FakeAutomation fake;
        fake.Items = {ItemOf(SampleTable(), 3, 0, 0)};
        fake.FailAt = step;
        AutomationOverride scope(fake);
        try {
            TSMBios r(true);
            ADD_FAILURE() << "no error";
        } catch (const EAutomationError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("scripted failure at ") + step);
            EXPECT_EQ(e.ErrorCode, FakeAutomation::kFailureCode);
        }
        // Every object obtained was released, the last one first, and nothing ran after the failure.
        EXPECT_EQ(fake.Live, 0);
        auto last = std::find(fake.Log.begin(), fake.Log.end(), step);
        ASSERT_NE(last, fake.Log.end());
        for (auto it = last + 1; it != fake.Log.end(); ++it) EXPECT_EQ(it->rfind("release ", 0), 0u) << *it;
    }
}

// Without a readable "Size" the block is as long as the array; element i still
// goes to byte i. A version the object lacks reads as 0; a missing array fails.
TEST(LiveAcquisition, SizeMissingOrUnreadable) {
    struct Case {
        const char* Name;
        bool SizeFails;  // the read fails (scripted) instead of the property missing
        std::vector<std::u16string> Missing;
        int32_t Lower;
        std::vector<int64_t> Data;
        Bytes Block;
        uint8_t Major;
    };
    const Case cases[] = {
        {"Size missing", false, {u"Size"}, 0, {'A', 'B', 'C'}, {'A', 'B', 'C'}, 3},
        {"Size unreadable", true, {}, 0, {'A', 'B', 'C'}, {'A', 'B', 'C'}, 3},
        {"Size missing, lower bound 1", false, {u"Size"}, 1, {'A', 'B', 'C'}, {0, 'A', 'B'}, 3},
        {"Size missing, empty array", false, {u"Size"}, 0, {}, {}, 3},
        {"only the array (Wine)", false, {u"Size", u"DmiRevision", u"SMBIOSMajorVersion", u"SMBIOSMinorVersion"},
         0, {'A', 'B'}, {'A', 'B'}, 0},
    };
    for (const bool bulk : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + (bulk ? " (bulk bytes)" : " (by element)"));
        FakeAutomation fake;
        FakeItem item = ItemOf({}, 3, 4, 5);
        for (const auto& name : c.Missing) item.Integers.erase(name);
        item.Lower = c.Lower;
        item.Data = c.Data;
        item.OfferBytes = bulk;
        fake.Items = {item};
        if (c.SizeFails) fake.FailAt = "get Size";
        const detail::TLiveTable table = detail::AcquireLiveTable(fake, u"", u"", u"");
        EXPECT_EQ(table.Header.SMBIOSMajorVersion, c.Major);
        ExpectBlock(table, c.Block);
        EXPECT_EQ(table.DataString.size(), c.Data.size());
        EXPECT_EQ(fake.Live, 0);
    }

    // A real table whose array ends inside its last structure: the walk keeps the
    // structures that fit, as it does for a short "Size".
    const Fixture f = LoadFixture("qemu-kvm-2007");
    FakeItem item = ItemOf(Bytes(f.Table.begin(), f.Table.end() - 3), 2, 5, 0);
    item.Integers.erase(u"Size");
    FakeAutomation fake;
    fake.Items = {item};
    AutomationOverride scope(fake);
    TSMBios live(true);
    auto whole = FixtureReader("qemu-kvm-2007");
    EXPECT_EQ(live.RawSMBIOSData().Length, f.Table.size() - 3);
    EXPECT_LT(live.SMBiosTablesList().size(), whole->SMBiosTablesList().size());
    EXPECT_FALSE(live.SMBiosTablesList().empty());
}

TEST(LiveAcquisition, MissingArrayOrFailedVersionFails) {
    for (const char* step : {"get SMBiosData", "get DmiRevision"}) {
        SCOPED_TRACE(step);
        FakeAutomation fake;
        fake.Items = {ItemOf(SampleTable(), 3, 0, 0)};
        fake.FailAt = step;
        AutomationOverride scope(fake);
        EXPECT_THROW(TSMBios(true), EAutomationError);
        EXPECT_EQ(fake.Live, 0);
    }
}

TEST(LiveAcquisition, FixtureTablesRoundTrip) {
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        FakeAutomation fake;
        fake.Items = {ItemOf(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion, f.Header.DmiRevision)};
        AutomationOverride scope(fake);
        TSMBios live(true);
        auto expected = FixtureReader(name);
        const TRawSMBIOSData a = live.RawSMBIOSData(), b = expected->RawSMBIOSData();
        EXPECT_EQ(a.Used20CallingMethod, b.Used20CallingMethod);
        EXPECT_EQ(a.SMBIOSMajorVersion, b.SMBIOSMajorVersion);
        EXPECT_EQ(a.SMBIOSMinorVersion, b.SMBIOSMinorVersion);
        EXPECT_EQ(a.DmiRevision, b.DmiRevision);
        ASSERT_EQ(a.Length, b.Length);
        EXPECT_EQ(Bytes(a.SMBIOSTableData, a.SMBIOSTableData + a.Length), f.Table);
        ASSERT_EQ(live.SMBiosTablesList().size(), expected->SMBiosTablesList().size());
        for (size_t i = 0; i < live.SMBiosTablesList().size(); ++i)
            EXPECT_EQ(live.SMBiosTablesList()[i].index, expected->SMBiosTablesList()[i].index);
        EXPECT_EQ(live.ProcessorInfo().size(), expected->ProcessorInfo().size());
        EXPECT_EQ(live.MemoryDeviceInfo().size(), expected->MemoryDeviceInfo().size());
        EXPECT_EQ(live.DataString().size(), f.Table.size());
    }
}
