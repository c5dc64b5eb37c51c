// The firmware-table source over a scripted call (both systems), and the order
// of the live sources: the management service first, the firmware table when
// it fails, for the local machine only.

#include <gtest/gtest.h>

#include <cstring>

#include "fake_automation.h"
#include "support/builder.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

// What the scripted call gives: these bytes (header and table), or 0 with Error.
struct Script {
    Bytes Served;
    uint32_t Error = 0;
    uint32_t GrowOnce = 0;  // the first filling call reports this many bytes more
    int Calls = 0;
};
Script GScript;

uint32_t ScriptedCall(void* Buffer, uint32_t Size, uint32_t* Error) {
    ++GScript.Calls;
    if (GScript.Served.empty()) {
        *Error = GScript.Error;
        return 0;
    }
    const auto full = static_cast<uint32_t>(GScript.Served.size());
    if (Buffer && GScript.GrowOnce) return full + std::exchange(GScript.GrowOnce, 0);
    if (Buffer) std::memcpy(Buffer, GScript.Served.data(), std::min(Size, full));
    return full;
}

Bytes DumpOf(const Fixture& f) {
    Bytes b{f.Header.Used20CallingMethod, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion,
            f.Header.DmiRevision};
    const auto n = static_cast<uint32_t>(f.Table.size());
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
    b.insert(b.end(), f.Table.begin(), f.Table.end());
    return b;
}

// The scripted call in place of the system's while in scope.
class FirmwareOverride {
public:
    explicit FirmwareOverride(Bytes Served, uint32_t Error = 0)
        : FPrevious(detail::SetFirmwareTableOverride(ScriptedCall)) {
        GScript = Script{std::move(Served), Error};
    }
    ~FirmwareOverride() { detail::SetFirmwareTableOverride(FPrevious); }

private:
    detail::TFirmwareTableCall FPrevious;
};

}  // namespace

TEST(FirmwareTable, EveryFixtureAsTheDumpFileHolds) {
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        FirmwareOverride scope(DumpOf(f));
        const detail::TLiveTable t = detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::FirmwareTable);
        EXPECT_STREQ(t.Served, "firmware table");
        EXPECT_EQ(t.Header.SMBIOSMajorVersion, f.Header.SMBIOSMajorVersion);
        EXPECT_EQ(t.Header.SMBIOSMinorVersion, f.Header.SMBIOSMinorVersion);
        EXPECT_EQ(t.Header.DmiRevision, f.Header.DmiRevision);
        ASSERT_EQ(t.Header.Length, f.Table.size());
        EXPECT_EQ(Bytes(t.Block.get(), t.Block.get() + t.Header.Length), f.Table);
        EXPECT_EQ(t.DataString.size(), f.Table.size());
    }
}

// Malformed answers fail with a message; none reads past what the call gave.
TEST(FirmwareTable, FaultyAnswers) {
    const Fixture f = LoadFixture("qemu-kvm-2007");
    Bytes longer = DumpOf(f);
    longer.resize(longer.size() - 1);  // announces one byte more than it gives
    struct Case {
        const char* Name;
        Bytes Served;
        uint32_t Error;
        std::string Message;
        int32_t Code;
    };
    const Case cases[] = {
        {"no table", {}, 5, "The firmware table interface gave no SMBIOS table (system error 5)",
         static_cast<int32_t>(0x80070005)},
        {"shorter than its header", {0, 2, 4, 0, 0}, 0,
         "The firmware table interface gave 5 bytes, less than its header", static_cast<int32_t>(0x80004005)},
        {"length beyond the answer", longer, 0,
         "The firmware table interface announced " + std::to_string(f.Table.size()) + " table bytes but gave " +
             std::to_string(f.Table.size() - 1),
         static_cast<int32_t>(0x80004005)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FirmwareOverride scope(c.Served, c.Error);
        try {
            detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::FirmwareTable);
            ADD_FAILURE() << "no error";
        } catch (const EAutomationError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
            EXPECT_EQ(e.ErrorCode, c.Code);
        }
    }
    // A table that grows between the size query and the copy is asked for again.
    FirmwareOverride scope(DumpOf(f));
    GScript.GrowOnce = 16;
    const detail::TLiveTable t = detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::FirmwareTable);
    EXPECT_EQ(t.Header.Length, f.Table.size());
    EXPECT_EQ(GScript.Calls, 3);
}

// The management service serves when it can; the firmware table only when it
// fails, for the local machine, and not when the service was chosen.
TEST(FirmwareTable, FallbackOrder) {
    const Fixture wmi = LoadFixture("qemu-kvm-2007");
    const Fixture firmware = LoadFixture("hyperv-vm");
    FirmwareOverride scope(DumpOf(firmware));
    {
        FakeAutomation fake;
        fake.Items = {ItemOf(wmi.Table, 2, 5, 0)};
        AutomationOverride service(fake);
        const detail::TLiveTable t = detail::AcquireMachineTable(u"", u"", u"");
        EXPECT_STREQ(t.Served, "management service");
        EXPECT_EQ(t.Header.Length, wmi.Table.size());
        EXPECT_EQ(GScript.Calls, 0);
        TSMBios reader(true);
        EXPECT_EQ(reader.RawSMBIOSData().Length, wmi.Table.size());
    }
    FakeAutomation failing;
    failing.FailAt = "call ConnectServer(localhost,root\\WMI,,)";
    AutomationOverride service(failing);
    const detail::TLiveTable t = detail::AcquireMachineTable(u"", u"", u"");
    EXPECT_STREQ(t.Served, "firmware table");
    EXPECT_EQ(t.Header.Length, firmware.Table.size());
    TSMBios reader(true);  // the fixed exports' reader falls back as well
    EXPECT_EQ(Bytes(reader.RawSMBIOSData().SMBIOSTableData,
                    reader.RawSMBIOSData().SMBIOSTableData + reader.RawSMBIOSData().Length),
              firmware.Table);

    EXPECT_THROW(detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::ManagementService),
                 EAutomationError);
    failing.FailAt = "call ConnectServer(server7,root\\WMI,admin,secret)";
    try {
        TSMBios remote(u"server7", u"admin", u"secret");
        ADD_FAILURE() << "a remote machine was served by this machine's firmware table";
    } catch (const EAutomationError& e) {
        EXPECT_EQ(std::string(e.what()), "scripted failure at " + failing.FailAt);
    }
    EXPECT_THROW(detail::AcquireMachineTable(u"server7", u"", u"", detail::TLiveSource::FirmwareTable),
                 EAutomationError);
}

// Both failing: the service's error, with the firmware table's message added.
TEST(FirmwareTable, BothFailing) {
    FirmwareOverride scope({}, 1);
    FakeAutomation failing;
    failing.FailAt = "create WbemScripting.SWbemLocator";
    AutomationOverride service(failing);
    try {
        TSMBios r(true);
        ADD_FAILURE() << "no error";
    } catch (const EAutomationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "scripted failure at create WbemScripting.SWbemLocator; firmware table: The firmware table "
                  "interface gave no SMBIOS table (system error 1)");
        EXPECT_EQ(e.ErrorCode, FakeAutomation::kFailureCode);
    }
}
