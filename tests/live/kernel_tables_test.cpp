// Linux: the local machine's table from the kernel's files, through the reader's
// live constructors, against folders composed in the test.

#ifdef __linux__

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "smbios/live_source.h"
#include "support/builder.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;
namespace fs = std::filesystem;

namespace {

void SetChecksum(Bytes& b, size_t from, size_t length, size_t at) {
    uint8_t sum = 0;
    b[at] = 0;
    for (size_t i = from; i < from + length; ++i) sum = static_cast<uint8_t>(sum + b[i]);
    b[at] = static_cast<uint8_t>(0x100 - sum);
}

// A 2.x entry point ("_SM_" with "_DMI_", 1Fh bytes).
Bytes EntryPoint2(uint8_t Major, uint8_t Minor, uint16_t TableLength) {
    Bytes b(0x1F, 0);
    std::copy_n("_SM_", 4, b.begin());
    b[5] = 0x1F;
    b[6] = Major;
    b[7] = Minor;
    std::copy_n("_DMI_", 5, b.begin() + 0x10);
    PutU16(b, 0x16, TableLength);
    PutU32(b, 0x18, 0x000F0000);
    b[0x1E] = static_cast<uint8_t>(Major << 4 | (Minor & 0x0F));
    SetChecksum(b, 0x10, 0x0F, 0x15);
    SetChecksum(b, 0, 0x1F, 4);
    return b;
}

// A 3.x entry point ("_SM3_", 18h bytes).
Bytes EntryPoint3(uint8_t Major, uint8_t Minor, uint8_t DocRevision, uint32_t MaximumSize) {
    Bytes b(0x18, 0);
    std::copy_n("_SM3_", 5, b.begin());
    b[6] = 0x18;
    b[7] = Major;
    b[8] = Minor;
    b[9] = DocRevision;
    b[0x0A] = 1;
    PutU32(b, 0x0C, MaximumSize);
    PutU64(b, 0x10, 0x7AE5E000);
    SetChecksum(b, 0, 0x18, 5);
    return b;
}

void WriteFile(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << p;
}

// A throwaway folder that the live source reads while the object lives.
class KernelFolder {
public:
    KernelFolder() {
        static int serial = 0;
        Path = fs::temp_directory_path() /
               ("nimra-live-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(Path);
        fs::create_directories(Path);
        detail::SetKernelTablesDirectory(Path.string());
    }
    ~KernelFolder() {
        detail::SetKernelTablesDirectory("");
        std::error_code ec;
        fs::permissions(Path / "DMI", fs::perms::owner_all, ec);
        fs::remove_all(Path, ec);
    }
    void Write(const Bytes& EntryPoint, const Bytes& Table) {
        WriteFile(Path / "smbios_entry_point", EntryPoint);
        WriteFile(Path / "DMI", Table);
    }
    fs::path Path;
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
        std::vector<Form> forms{{EntryPoint3(major, minor, f.Header.DmiRevision, f.Header.Length + 100),
                                 f.Header.DmiRevision}};
        if (f.Table.size() <= 0xFFFF) forms.push_back({EntryPoint2(major, minor, uint16_t(f.Table.size())), 0});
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
    const Bytes entry = EntryPoint2(2, 8, uint16_t(table.size()));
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
        if (c.WriteEntryPoint) WriteFile(folder.Path / "smbios_entry_point", entry);
        if (c.WriteTable) WriteFile(folder.Path / "DMI", table);
        const std::string path = (folder.Path / c.Missing).string();
        EXPECT_EQ(MessageOf<EFileOpenError>([] { TSMBios r(true); }),
                  "Cannot open file \"" + path + "\". No such file or directory");
    }
    {
        SCOPED_TRACE("a folder instead of the table");
        KernelFolder folder;
        WriteFile(folder.Path / "smbios_entry_point", entry);
        fs::create_directory(folder.Path / "DMI");
        EXPECT_EQ(MessageOf<EFileOpenError>([] { TSMBios r(true); }),
                  "Cannot open file \"" + (folder.Path / "DMI").string() + "\". Is a directory");
    }
    {
        SCOPED_TRACE("an entry point with a bad checksum");
        KernelFolder folder;
        Bytes bad = entry;
        bad[4] ^= 1;
        folder.Write(bad, table);
        EXPECT_EQ(MessageOf<ESMBiosNotFoundError>([] { TSMBios r(true); }),
                  "SMBIOS information not found in file " + (folder.Path / "smbios_entry_point").string());
    }
}

TEST(KernelTables, UnreadableTable) {
    KernelFolder folder;
    const Bytes table = Table({Structure{0, 0, Body(0x18), {"V"}}});
    folder.Write(EntryPoint2(2, 8, uint16_t(table.size())), table);
    const fs::path dmi = folder.Path / "DMI";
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
    folder.Write(EntryPoint2(2, 8, uint16_t(table.size())), table);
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
