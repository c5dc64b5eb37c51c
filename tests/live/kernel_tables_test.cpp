// Linux: the local machine's table from the kernel's files, through the reader's
// live constructors, against folders composed in the test.

#ifdef __linux__

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/live_table.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;
namespace fs = std::filesystem;

namespace {

// A throwaway kernel-table folder that the live source reads while the object lives.
class KernelFolder : public TKernelTables {
public:
    KernelFolder() { detail::SetKernelTablesDirectory(Directory()); }
    ~KernelFolder() {
        detail::SetKernelTablesDirectory("");
        std::error_code ec;
        fs::permissions(Path() / "DMI", fs::perms::owner_all, ec);
    }
};

Bytes Contents(const TSMBios& r) {
    const TRawSMBIOSData raw = r.RawSMBIOSData();
    return raw.SMBIOSTableData ? Bytes(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length) : Bytes{};
}

template <class Error>
std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong error: ") + e.what();
    }
    return "no error";
}

}  // namespace

TEST(KernelTables, FixturesThroughBothEntryPointForms) {
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        auto expected = FixtureReader(name);
        const uint8_t major = f.Header.SMBIOSMajorVersion, minor = f.Header.SMBIOSMinorVersion;
        struct Form {
            Bytes EntryPoint;
            uint8_t DmiRevision;
        };
        std::vector<Form> forms{
            {EntryPoint3(major, minor, f.Header.Length + 100, 0x7AE5E000, f.Header.DmiRevision), f.Header.DmiRevision}};
        if (f.Table.size() <= 0xFFFF) {
            forms.push_back({EntryPoint2(major, minor, uint16_t(f.Table.size()), 0x000F0000), 0});
            // Length 1Eh: the kernel exports 30 bytes.
            forms.push_back({EntryPoint21(major, minor, uint16_t(f.Table.size()), 0x000F0000, true), 0});
        }
        for (const auto& form : forms) {
            KernelFolder folder;
            folder.Write(form.EntryPoint, f.Table);
            TSMBios live(true);
            const TRawSMBIOSData raw = live.RawSMBIOSData();
            EXPECT_EQ(raw.Used20CallingMethod, 0);
            EXPECT_EQ(raw.SMBIOSMajorVersion, major);
            EXPECT_EQ(raw.SMBIOSMinorVersion, minor);
            EXPECT_EQ(raw.DmiRevision, form.DmiRevision);
            EXPECT_EQ(Contents(live), f.Table);
            ASSERT_EQ(live.SMBiosTablesList().size(), expected->SMBiosTablesList().size());
            for (size_t i = 0; i < live.SMBiosTablesList().size(); ++i)
                EXPECT_EQ(live.SMBiosTablesList()[i].index, expected->SMBiosTablesList()[i].index);
            EXPECT_EQ(live.SmbiosVersion(), expected->SmbiosVersion());
            EXPECT_EQ(live.CacheInfo().size(), expected->CacheInfo().size());
            ASSERT_EQ(live.DataString().size(), f.Table.size());
            for (size_t i = 0; i < f.Table.size(); ++i) {
                const uint8_t v = f.Table[i];
                ASSERT_EQ(live.DataString()[i], v >= 32 && v <= 126 ? char(v) : '.') << i;
            }
        }
    }
}

TEST(KernelTables, FileErrors) {
    const Bytes table = Table({Structure{0, 0, Body(0x18), {"V"}}});
    const Bytes entry = EntryPoint2(2, 8, uint16_t(table.size()), 0x000F0000);
    struct Case {
        const char* Name;
        bool WriteEntryPoint, WriteTable;
        const char* Missing;
    };
    const Case cases[] = {
        {"no table", true, false, "DMI"},
        {"no entry point", false, true, "smbios_entry_point"},
        {"neither", false, false, "smbios_entry_point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        KernelFolder folder;
        if (c.WriteEntryPoint) folder.WriteFile("smbios_entry_point", entry);
        if (c.WriteTable) folder.WriteFile("DMI", table);
        const std::string path = (folder.Path() / c.Missing).string();
        EXPECT_EQ(MessageOf<EFileOpenError>([] { TSMBios r(true); }),
                  "Cannot open file \"" + path + "\". No such file or directory");
    }
    {
        SCOPED_TRACE("a folder instead of the table");
        KernelFolder folder;
        folder.WriteFile("smbios_entry_point", entry);
        fs::create_directory(folder.Path() / "DMI");
        EXPECT_EQ(MessageOf<EFileOpenError>([] { TSMBios r(true); }),
                  "Cannot open file \"" + (folder.Path() / "DMI").string() + "\". Is a directory");
    }
    {
        SCOPED_TRACE("an entry point with a bad checksum");
        KernelFolder folder;
        Bytes bad = entry;
        bad[4] ^= 1;
        folder.Write(bad, table);
        EXPECT_EQ(MessageOf<ESMBiosNotFoundError>([] { TSMBios r(true); }),
                  "SMBIOS information not found in file " + (folder.Path() / "smbios_entry_point").string());
    }
}

TEST(KernelTables, UnreadableTable) {
    KernelFolder folder;
    const Bytes table = Table({Structure{0, 0, Body(0x18), {"V"}}});
    folder.Write(EntryPoint2(2, 8, uint16_t(table.size()), 0x000F0000), table);
    const fs::path dmi = folder.Path() / "DMI";
    fs::permissions(dmi, fs::perms::none);
    const int fd = ::open(dmi.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this user reads files without read permission";
    }
    EXPECT_EQ(MessageOf<EFileOpenError>([] { TSMBios r(true); }),
              "Cannot open file \"" + dmi.string() + "\". Permission denied");
}

TEST(KernelTables, OnlyTheLocalMachineWithoutCredentials) {
    KernelFolder folder;
    const Bytes table = Table({Structure{0, 0, Body(0x18), {"V"}}});
    folder.Write(EntryPoint2(2, 8, uint16_t(table.size()), 0x000F0000), table);
    const std::u16string password = u"pa55-w0rd";
    try {
        TSMBios r(u"server7", u"admin", password);
        ADD_FAILURE() << "a remote machine was served";
    } catch (const EAutomationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "No management service on this system: remote machine \"server7\" cannot be queried");
        EXPECT_EQ(e.ErrorCode, static_cast<int32_t>(0x8004100C));
    }
    // A local name with credentials is refused as the service refuses it.
    try {
        TSMBios r(u"localhost", u"admin", password);
        ADD_FAILURE() << "credentials accepted for a local connection";
    } catch (const EAutomationError& e) {
        EXPECT_EQ(std::string(e.what()).find("pa55"), std::string::npos);
        EXPECT_EQ(e.ErrorCode, static_cast<int32_t>(0x80041064));
    }
    // An empty machine name ignores the credentials.
    TSMBios local(u"", u"admin", password);
    EXPECT_EQ(Contents(local), table);
    TSMBios named(u"localhost", u"", u"");
    EXPECT_EQ(Contents(named), table);
}

TEST(KernelTables, DefaultFolder) {
    detail::SetKernelTablesDirectory("");
    const std::string entry = "/sys/firmware/dmi/tables/smbios_entry_point";
    if (::access(entry.c_str(), R_OK) == 0 && ::access("/sys/firmware/dmi/tables/DMI", R_OK) == 0) {
        TSMBios r(true);
        EXPECT_GT(r.RawSMBIOSData().Length, 0u);
        EXPECT_FALSE(r.SMBiosTablesList().empty());
    } else {
        const std::string message = MessageOf<EFileOpenError>([] { TSMBios r(true); });
        EXPECT_EQ(message.rfind("Cannot open file \"/sys/firmware/dmi/tables/", 0), 0u) << message;
    }
}

#endif  // __linux__
