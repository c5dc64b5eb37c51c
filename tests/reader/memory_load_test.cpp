// LoadFromMemory: a table handed over in memory is read exactly as the same
// table from a file, replaces what the reader held, and keeps the calling method.

#include <gtest/gtest.h>

#include "smbios/detail/test_seam.h"
#include "support/builder.h"
#include "support/fixtures.h"
#include "support/touch.h"

using namespace usmbios;
using namespace nimra_test;

TEST(MemoryLoad, FixturesMatchTheLoadingConstructor) {
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        const auto expected = FixtureReader(name);
        TSMBios r(false);
        r.LoadFromMemory(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion, f.Header.DmiRevision);
        const TRawSMBIOSData raw = r.RawSMBIOSData();
        ASSERT_EQ(raw.Length, f.Table.size());
        EXPECT_NE(raw.SMBIOSTableData, f.Table.data());  // a copy
        EXPECT_EQ(Bytes(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length), f.Table);
        EXPECT_EQ(raw.DmiRevision, f.Header.DmiRevision);
        EXPECT_EQ(r.SmbiosVersion(), expected->SmbiosVersion());
        ASSERT_EQ(r.SMBiosTablesList().size(), expected->SMBiosTablesList().size());
        EXPECT_EQ(TouchEverything(r), TouchEverything(*expected));
    }
}

TEST(MemoryLoad, ReplacesTheTableAndKeepsTheCallingMethod) {
    auto r = std::make_unique<TSMBios>(false);
    TRawSMBIOSData header{};
    header.Used20CallingMethod = 1;
    detail::TReaderTestSeam::Load(*r, header, Table({Structure{4, 0x0400, Body(0x2A), {"CPU"}}}));
    ASSERT_EQ(r->ProcessorInfo().size(), 1u);

    const Bytes table = Table({Structure{0, 0, Body(0x18), {"Vendor"}}, Structure{17, 0x1100, Body(0x28), {}}});
    r->LoadFromMemory(table, 2, 7);
    const TRawSMBIOSData raw = r->RawSMBIOSData();
    EXPECT_EQ(raw.Used20CallingMethod, 1);
    EXPECT_EQ(raw.SMBIOSMajorVersion, 2);
    EXPECT_EQ(raw.SMBIOSMinorVersion, 7);
    EXPECT_EQ(raw.DmiRevision, 0);
    EXPECT_TRUE(r->ProcessorInfo().empty());
    EXPECT_EQ(r->MemoryDeviceInfo().size(), 1u);
    EXPECT_EQ(r->SMBiosTablesList().size(), 3u);

    r->LoadFromMemory({}, 3, 0);
    EXPECT_EQ(r->RawSMBIOSData().Length, 0u);
    EXPECT_EQ(r->RawSMBIOSData().SMBIOSTableData, nullptr);
    EXPECT_TRUE(r->SMBiosTablesList().empty());
    EXPECT_TRUE(r->MemoryDeviceInfo().empty());
}
