// The whole live path under a real Windows loader and real COM, against the fake
// management service of fake_wmi_server.cpp (registered in this prefix as
// "WbemScripting.SWbemLocator"): a reader built by TSMBios(true) equals the one
// built from the served dump file.

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/live_table.h"
#include "smbios/smbios.h"
#include "support/com_environment.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

void SetVariable(const char* name, const std::string& value) {
    SetEnvironmentVariableA(name, value.empty() ? nullptr : value.c_str());
}

// The fake server's variables, restored when the scope ends.
class Serve {
public:
    explicit Serve(const std::string& Fixture, const std::string& Count = "", const std::string& Omit = "") {
        SetVariable("NIMRA_FAKE_WMI_TABLE", Fixture.empty() ? "" : FixturesDir() + "/tables/" + Fixture + ".rsmb");
        SetVariable("NIMRA_FAKE_WMI_COUNT", Count);
        SetVariable("NIMRA_FAKE_WMI_OMIT", Omit);
    }
    ~Serve() {
        for (const char* name : {"NIMRA_FAKE_WMI_TABLE", "NIMRA_FAKE_WMI_COUNT", "NIMRA_FAKE_WMI_OMIT",
                                 "NIMRA_FAKE_WMI_LBOUND", "NIMRA_FAKE_WMI_VARIANTS", "NIMRA_FAKE_WMI_REMOTE",
                                 "NIMRA_FAKE_WMI_USER", "NIMRA_FAKE_WMI_PASSWORD"})
            SetVariable(name, "");
    }
};

// Objects of the fake server not yet released; -1 before it was loaded.
long LiveServerObjects() {
    HMODULE server = GetModuleHandleW(L"fake_wmi_server.dll");
    if (!server) return -1;
    auto count =
        reinterpret_cast<LONG (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(server, "FakeWmiLiveObjects")));
    return count ? count() : -1;
}

void ExpectSameReader(const TSMBios& live, const std::string& name) {
    const Fixture f = LoadFixture(name);
    auto expected = FixtureReader(name);
    const TRawSMBIOSData a = live.RawSMBIOSData();
    EXPECT_EQ(a.Used20CallingMethod, 0);  // the fake serves 0 or more; never taken
    EXPECT_EQ(a.SMBIOSMajorVersion, f.Header.SMBIOSMajorVersion);
    EXPECT_EQ(a.SMBIOSMinorVersion, f.Header.SMBIOSMinorVersion);
    EXPECT_EQ(a.DmiRevision, f.Header.DmiRevision);
    ASSERT_EQ(a.Length, f.Table.size());
    EXPECT_EQ(std::vector<uint8_t>(a.SMBIOSTableData, a.SMBIOSTableData + a.Length), f.Table);
    const auto& x = live.SMBiosTablesList();
    const auto& y = expected->SMBiosTablesList();
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].index, y[i].index);
        EXPECT_EQ(x[i].Header.TableType, y[i].Header.TableType);
        EXPECT_EQ(x[i].Header.Handle, y[i].Header.Handle);
    }
    EXPECT_EQ(live.ProcessorInfo().size(), expected->ProcessorInfo().size());
    EXPECT_EQ(live.MemoryDeviceInfo().size(), expected->MemoryDeviceInfo().size());
    ASSERT_EQ(live.DataString().size(), f.Table.size());
    for (size_t i = 0; i < f.Table.size(); ++i)
        ASSERT_EQ(live.DataString()[i], f.Table[i] >= 32 && f.Table[i] <= 126 ? char(f.Table[i]) : '.') << i;
}

}  // namespace

TEST(FakeService, EveryFixtureThroughCom) {
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        Serve serve(name);
        {
            TSMBios live(true);
            ExpectSameReader(live, name);
        }
        EXPECT_EQ(LiveServerObjects(), 0);
    }
}

// A service without "Size": the array's length stands in, with the same reader.
TEST(FakeService, WithoutSizeTheArrayLength) {
    for (const char* name : {"qemu-kvm-2007", "dell-poweredge-8450", "vmware-vm-128cpu"}) {
        SCOPED_TRACE(name);
        for (const char* variants : {"", "1"}) {
            Serve serve(name, "", "Size");
            SetVariable("NIMRA_FAKE_WMI_VARIANTS", variants);
            {
                TSMBios live(true);
                ExpectSameReader(live, name);
            }
            EXPECT_EQ(LiveServerObjects(), 0);
        }
    }
}

// The service failing for this machine, the reader takes the firmware table:
// Wine's own, as GetSystemFirmwareTable gives it.
TEST(FakeService, FailingServiceFallsBackToTheFirmwareTable) {
    const UINT size = GetSystemFirmwareTable('RSMB', 0, nullptr, 0);
    if (size == 0) GTEST_SKIP() << "no firmware table on this system";
    std::vector<uint8_t> direct(size);
    ASSERT_EQ(GetSystemFirmwareTable('RSMB', 0, direct.data(), size), size);
    Serve serve("qemu-kvm-2007", "", "SMBiosData");
    TSMBios live(true);
    const TRawSMBIOSData raw = live.RawSMBIOSData();
    EXPECT_EQ(std::vector<uint8_t>(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length),
              std::vector<uint8_t>(direct.begin() + 8, direct.end()));
    EXPECT_EQ(LiveServerObjects(), 0);
}

TEST(FakeService, OnlyTheFirstObjectAndNoCredentialsLocally) {
    Serve serve("qemu-kvm-2007", "3");
    // An empty machine name drops the credentials; the fake refuses local ones.
    TSMBios live(u"", u"admin", u"secret");
    ExpectSameReader(live, "qemu-kvm-2007");
    EXPECT_EQ(LiveServerObjects(), 0);
}

// A remote machine serves its table to the account it admits; any other
// credentials, the caller's own account among them, are denied, and no
// message holds a password.
TEST(FakeService, RemoteMachineChecksTheCredentials) {
    Serve serve("dell-poweredge-8450");
    SetVariable("NIMRA_FAKE_WMI_REMOTE", "server7");
    SetVariable("NIMRA_FAKE_WMI_USER", "inventory");
    SetVariable("NIMRA_FAKE_WMI_PASSWORD", "s3cret pass");
    {
        TSMBios remote(u"SERVER7", u"inventory", u"s3cret pass");
        ExpectSameReader(remote, "dell-poweredge-8450");
    }
    EXPECT_EQ(LiveServerObjects(), 0);
    struct Case {
        std::u16string User, Password;
    };
    for (const Case& c : {Case{u"inventory", u"wrong pass"}, Case{u"inventory", u"s3cret"},
                          Case{u"admin", u"s3cret pass"}, Case{u"", u""}}) {
        SCOPED_TRACE(std::string(c.User.begin(), c.User.end()));
        try {
            TSMBios remote(u"server7", c.User, c.Password);
            ADD_FAILURE() << "no error";
        } catch (const EAutomationError& e) {
            EXPECT_EQ(std::string(e.what()), "Access is denied.");
            EXPECT_EQ(e.ErrorCode, static_cast<int32_t>(E_ACCESSDENIED));
        }
        EXPECT_EQ(LiveServerObjects(), 0);
    }
}

// Element i goes to byte i: a lower bound of 1 leaves byte 0 zero and drops the
// last element from the block, while DataString renders every element.
TEST(FakeService, ArrayForms) {
    const Fixture f = LoadFixture("qemu-kvm-2007");
    for (const char* variants : {"", "1"}) {
        for (int lower : {0, 1}) {
            SCOPED_TRACE(std::string("variants=") + variants + " lower=" + std::to_string(lower));
            Serve serve("qemu-kvm-2007");
            SetVariable("NIMRA_FAKE_WMI_VARIANTS", variants);
            SetVariable("NIMRA_FAKE_WMI_LBOUND", std::to_string(lower));
            const std::vector<uint8_t> expected = [&] {
                std::vector<uint8_t> b(f.Table.size(), 0);
                for (size_t i = 0; i + lower < b.size(); ++i) b[i + lower] = f.Table[i];
                return b;
            }();
            TSMBios live(true);
            const TRawSMBIOSData raw = live.RawSMBIOSData();
            ASSERT_EQ(raw.Length, f.Table.size());
            EXPECT_EQ(std::vector<uint8_t>(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length), expected);
            EXPECT_EQ(live.DataString().size(), f.Table.size());
            EXPECT_EQ(LiveServerObjects(), 0);
        }
    }
}

TEST(FakeService, NoObject) {
    Serve serve("");
    TSMBios live(true);
    EXPECT_EQ(live.RawSMBIOSData().Length, 0u);
    EXPECT_EQ(live.RawSMBIOSData().SMBIOSTableData, nullptr);
    EXPECT_TRUE(live.DataString().empty());
    EXPECT_EQ(LiveServerObjects(), 0);
}

TEST(FakeService, Failures) {
    struct Case {
        const char* Name;
        std::string Omit;
        std::u16string Remote, User, Password;
        std::string Message;  // the text before ", Name: ..." or the whole description
        int32_t Code;
    };
    const Case cases[] = {
        {"SMBiosData missing", "SMBiosData", u"", u"", u"", "", static_cast<int32_t>(DISP_E_UNKNOWNNAME)},
        {"remote machine unreachable", "", u"server7", u"admin", u"secret", "The RPC server is unavailable.",
         static_cast<int32_t>(0x800706BA)},
        {"credentials for the local machine", "", u"localhost", u"admin", u"secret",
         "User credentials cannot be used for local connections", static_cast<int32_t>(0x80041064)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Serve serve("qemu-kvm-2007", "", c.Omit);
        try {
            // The service alone: for this machine the firmware table would serve.
            detail::AcquireMachineTable(c.Remote, c.User, c.Password, detail::TLiveSource::ManagementService);
            ADD_FAILURE() << "no error";
        } catch (const EAutomationError& e) {
            const std::string m = e.what();
            if (c.Omit.empty()) {
                EXPECT_EQ(m, c.Message);
            } else {
                const std::string tail = ", Name: \"" + c.Omit + "\"";
                ASSERT_GT(m.size(), tail.size()) << m;
                EXPECT_EQ(m.substr(m.size() - tail.size()), tail);
            }
            EXPECT_EQ(m.find("secret"), std::string::npos);
            EXPECT_EQ(e.ErrorCode, c.Code);
        }
        EXPECT_EQ(LiveServerObjects(), 0);
    }
}
