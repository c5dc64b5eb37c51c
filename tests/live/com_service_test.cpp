// Windows: the COM automation layer against the system's own management service.
// Under Wine the locator, the connection to "root\WMI", the query and the
// enumeration work, but its MSSmBios_RawSMBiosTables object has no "Size" (nor
// the version properties).

#ifdef _WIN32

#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/automation.h"
#include "platform/live_table.h"
#include "smbios/smbios.h"
#include "support/com_environment.h"

using namespace usmbios;

namespace {

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

constexpr int32_t kUnknownName = static_cast<int32_t>(0x80020006);  // DISP_E_UNKNOWNNAME

}  // namespace

TEST(ComService, UnknownProgIDNamesIt) {
    try {
        detail::PlatformAutomation().CreateObject(u"Nimra.NoSuchLocator");
        ADD_FAILURE() << "created";
    } catch (const EAutomationError& e) {
        const std::string m = e.what();
        const std::string tail = ", ProgID: \"Nimra.NoSuchLocator\"";
        ASSERT_GT(m.size(), tail.size());
        EXPECT_EQ(m.substr(m.size() - tail.size()), tail);
        EXPECT_EQ(e.ErrorCode, static_cast<int32_t>(CO_E_CLASSSTRING));
    }
}

TEST(ComService, ServiceWalkThroughLateBinding) {
    if (!UnderWine()) GTEST_SKIP() << "checks Wine's service";
    auto locator = detail::PlatformAutomation().CreateObject(u"WbemScripting.SWbemLocator");
    const detail::TAutomationArgument connect[] = {std::u16string_view(u"localhost"),
                                                   std::u16string_view(u"root\\WMI"), std::u16string_view(),
                                                   std::u16string_view()};
    auto services = locator->CallMethod(u"ConnectServer", connect);
    const detail::TAutomationArgument query[] = {std::u16string_view(u"SELECT * FROM MSSmBios_RawSMBiosTables"),
                                                 std::u16string_view(u"WQL"), 32};
    auto set = services->CallMethod(u"ExecQuery", query);
    auto enumerator = set->Enumerate();
    auto object = enumerator->Next();
    ASSERT_NE(object, nullptr);
    // Wine's class has only "SMBiosData": the host's table, or null where the host
    // exports none (a null value is no array).
    for (const char16_t* name : {u"Size", u"DmiRevision", u"SMBIOSMajorVersion", u"SMBIOSMinorVersion"}) {
        try {
            object->GetInteger(name);
            ADD_FAILURE() << "Wine's object has a property it did not have";
        } catch (const EAutomationError& e) {
            EXPECT_EQ(e.ErrorCode, kUnknownName);
        }
    }
    try {
        auto data = object->GetArray(u"SMBiosData");
        EXPECT_EQ(data->LowerBound(), 0);
        EXPECT_GE(data->UpperBound(), 0);
    } catch (const EAutomationError& e) {
        EXPECT_EQ(e.ErrorCode, static_cast<int32_t>(DISP_E_TYPEMISMATCH));
    }
    EXPECT_EQ(enumerator->Next(), nullptr);
}

// Without "Size" the reader takes the array's length: Wine's table loads where
// the host exports one; where Wine's array is null the error names the array.
TEST(ComService, WineServiceWithoutSize) {
    if (!UnderWine()) GTEST_SKIP() << "checks Wine's service";
    try {
        const detail::TLiveTable t =
            detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::ManagementService);
        ASSERT_GT(t.Header.Length, 0u);
        EXPECT_EQ(t.DataString.size(), t.Header.Length);
    } catch (const EAutomationError& e) {
        EXPECT_NE(std::string(e.what()).find(", Name: \"SMBiosData\" has no value"), std::string::npos) << e.what();
        EXPECT_EQ(e.ErrorCode, static_cast<int32_t>(DISP_E_TYPEMISMATCH));
    }
}

// Wine's own live sources, without a fake: the firmware table gives what
// GetSystemFirmwareTable gives, and the reader of the fixed exports is served
// (by the firmware table where the service holds no table) with the same bytes.
TEST(ComService, FirmwareTableAsTheSystemGivesIt) {
    const UINT size = GetSystemFirmwareTable('RSMB', 0, nullptr, 0);
    if (size == 0) GTEST_SKIP() << "no firmware table on this system";
    std::vector<uint8_t> direct(size);
    ASSERT_EQ(GetSystemFirmwareTable('RSMB', 0, direct.data(), size), size);
    const detail::TLiveTable t = detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::FirmwareTable);
    ASSERT_EQ(8u + t.Header.Length, direct.size());
    EXPECT_EQ(std::vector<uint8_t>(t.Block.get(), t.Block.get() + t.Header.Length),
              std::vector<uint8_t>(direct.begin() + 8, direct.end()));
    EXPECT_EQ(t.Header.SMBIOSMajorVersion, direct[1]);
    TSMBios r(true);
    const TRawSMBIOSData raw = r.RawSMBIOSData();
    EXPECT_EQ(std::vector<uint8_t>(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length),
              std::vector<uint8_t>(direct.begin() + 8, direct.end()));
}

// A thread without COM: the management service cannot be asked, and the reader
// takes the firmware table, which needs no COM.
TEST(ComService, ThreadWithoutCom) {
    int32_t code = 0;
    uint32_t length = 0;
    std::thread([&] {
        try {
            detail::AcquireMachineTable(u"", u"", u"", detail::TLiveSource::ManagementService);
        } catch (const EAutomationError& e) {
            code = e.ErrorCode;
        }
        if (GetSystemFirmwareTable('RSMB', 0, nullptr, 0) != 0) length = TSMBios(true).RawSMBIOSData().Length;
    }).join();
    EXPECT_EQ(code, static_cast<int32_t>(CO_E_NOTINITIALIZED));
    if (GetSystemFirmwareTable('RSMB', 0, nullptr, 0) != 0) EXPECT_GT(length, 0u);
}

#endif  // _WIN32
