// The status exports of the DLL under a real Windows loader: found by name
// with GetProcAddress and called through stdcall pointers (ESP unchanged), the
// same bytes as get_hash for every fixture in every dump form, each failure
// kind, misused arguments, UTF-8 paths and calls from threads without COM.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/dump_forms.h"
#include "common/fingerprint_model.h"
#include "hardware_api/hardware_api.h"
#include "seh_guard.h"
#include "smbios/describe/walk.h"
#include "served_table.h"
#include "stdcall_call.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "smbios/identity/identity.h"
#include "smbios/render/identity_report.h"
#include "support/fixtures.h"

using nimra_dll_test::TServe;
using nimra_dll_test::Utf8;
using nimra_test::Bytes;

namespace {

const struct {
    const char* Name;
    WORD Ordinal;
    int Arguments;
} kStatusExports[] = {
    {"nimra_fingerprint", 12, 3},          {"nimra_fingerprint_from_file", 13, 4},
    {"nimra_processor_id", 14, 1},         {"nimra_processor_id_from_file", 15, 2},
    {"nimra_last_error", 16, 2},           {"nimra_machine_id", 17, 2},
    {"nimra_machine_id_from_file", 18, 3}, {"nimra_identity_json", 19, 4},
    {"nimra_identity_json_from_file", 20, 5},
};

// The DLL, its status exports called the way a host of any language calls them.
class TDll {
public:
    TDll() : FModule(LoadLibraryA(NIMRA_DLL_NAME)) {}
    ~TDll() {
        if (FModule) FreeLibrary(FModule);
    }
    TDll(const TDll&) = delete;
    TDll& operator=(const TDll&) = delete;
    HMODULE Module() const { return FModule; }
    // The export Name as a T (through void (*)(), which casts to any function type).
    template <class T>
    T Export(const char* Name) const {
        return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(FModule, Name)));
    }

    // Calls the export Name with Arguments through a stdcall pointer; fails the
    // test when ESP moved.
    int32_t Call(const char* Name, std::vector<uintptr_t> Arguments) const {
        const void* function = reinterpret_cast<const void*>(GetProcAddress(FModule, Name));
        EXPECT_NE(function, nullptr) << Name;
        if (!function) return -100;
        int32_t espChange = -1;
        const uint32_t result = nimra_call_stdcall(function, Arguments.data(), static_cast<int>(Arguments.size()),
                                                   &espChange);
        EXPECT_EQ(espChange, 0) << Name << ": the callee must remove its arguments";
        return static_cast<int32_t>(result);
    }
    int32_t Fingerprint(uint8_t* Buffer, int32_t Size, int32_t* Length) const {
        return Call("nimra_fingerprint", {Arg(Buffer), uint32_t(Size), Arg(Length)});
    }
    int32_t FingerprintFromFile(const std::string& Path, uint8_t* Buffer, int32_t Size, int32_t* Length) const {
        return Call("nimra_fingerprint_from_file", {Arg(Path.c_str()), Arg(Buffer), uint32_t(Size), Arg(Length)});
    }
    int32_t ProcessorId(int64_t* Id) const { return Call("nimra_processor_id", {Arg(Id)}); }
    int32_t ProcessorIdFromFile(const std::string& Path, int64_t* Id) const {
        return Call("nimra_processor_id_from_file", {Arg(Path.c_str()), Arg(Id)});
    }
    int32_t MachineId(char* Buffer, int32_t Size) const {
        return Call("nimra_machine_id", {Arg(Buffer), uint32_t(Size)});
    }
    int32_t MachineIdFromFile(const std::string& Path, char* Buffer, int32_t Size) const {
        return Call("nimra_machine_id_from_file", {Arg(Path.c_str()), Arg(Buffer), uint32_t(Size)});
    }
    int32_t IdentityJson(int32_t Flags, char* Buffer, int32_t Size, int32_t* Length) const {
        return Call("nimra_identity_json", {uint32_t(Flags), Arg(Buffer), uint32_t(Size), Arg(Length)});
    }
    int32_t IdentityJsonFromFile(const std::string& Path, int32_t Flags, char* Buffer, int32_t Size,
                                 int32_t* Length) const {
        return Call("nimra_identity_json_from_file",
                    {Arg(Path.c_str()), uint32_t(Flags), Arg(Buffer), uint32_t(Size), Arg(Length)});
    }
    std::string LastError() const {
        char text[4096];
        const int32_t length = Call("nimra_last_error", {Arg(text), uint32_t(sizeof text)});
        EXPECT_GE(length, 0);
        return std::string(text);
    }
    // get_hash's bytes, or the structured exception's kind.
    bool GetHash(Bytes& Fingerprint, TCaught& Caught) const {
        THardwareHash record{};
        int balanced = 0;
        const auto getHash = Export<TGetHash>("get_hash");
        if (!GuardedGetHash(getHash, &record, &balanced, &Caught)) return false;
        Fingerprint.assign(record.Data, record.Data + record.Length);
        return true;
    }

private:
    static uintptr_t Arg(const void* p) { return reinterpret_cast<uintptr_t>(p); }
    HMODULE FModule;
};

}  // namespace

TEST(DllStatusExports, FoundByNameAndOrdinalUndecorated) {
    TDll dll;
    ASSERT_NE(dll.Module(), nullptr);
    for (const auto& e : kStatusExports) {
        SCOPED_TRACE(e.Name);
        const FARPROC byName = GetProcAddress(dll.Module(), e.Name);
        EXPECT_NE(byName, nullptr);
        EXPECT_EQ(byName, GetProcAddress(dll.Module(), MAKEINTRESOURCEA(e.Ordinal)));
        const std::string decorated = std::string(e.Name) + "@" + std::to_string(4 * e.Arguments);
        EXPECT_EQ(GetProcAddress(dll.Module(), decorated.c_str()), nullptr);
        EXPECT_EQ(GetProcAddress(dll.Module(), ("_" + decorated).c_str()), nullptr);
    }
}

// Every fixture, in every form, through stdcall pointers: get_hash's bytes for
// the same table served as the machine's, or the same kind of failure.
TEST(DllStatusExports, FixturesInEveryDumpFormGiveGetHashBytes) {
    TDll dll;
    ASSERT_NE(dll.Module(), nullptr);
    int compared = 0;
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto fixture = nimra_test::LoadFixture(name);
        TServe serve(name);
        Bytes expected;
        TCaught caught{};
        const bool fingerprinted = dll.GetHash(expected, caught);
        // The status exports name the missing piece under a status of their own.
        const std::string missing = nimra_dll_test::ExpectedFingerprint(fixture.Table).Missing;
        EXPECT_EQ(missing.empty(), fingerprinted) << missing;
        const int32_t expectedStatus = fingerprinted ? NIMRA_STATUS_OK : NIMRA_STATUS_FINGERPRINT_INCOMPLETE;
        uint8_t local[133] = {};
        EXPECT_EQ(dll.Fingerprint(local, sizeof local, nullptr), expectedStatus);
        if (fingerprinted) EXPECT_EQ(Bytes(local, local + 133), expected);
        int64_t cpu = 0;
        const bool hasCpu = dll.ProcessorId(&cpu) == NIMRA_STATUS_OK;

        std::vector<nimra_dll_test::TDumpFormFile> files = {
            {"fixture", nimra_test::FixturesDir() + "/tables/" + name + ".rsmb"}};
        const nimra_dll_test::TDumpForms forms(fixture.Table, fixture.Header.SMBIOSMajorVersion,
                                               fixture.Header.SMBIOSMinorVersion);
        files.insert(files.end(), forms.Files().begin(), forms.Files().end());
        for (const auto& file : files) {
            SCOPED_TRACE(file.Form);
            const std::string path = Utf8(file.Path);
            uint8_t buffer[133];
            std::memset(buffer, 0xEE, sizeof buffer);
            int32_t length = -1;
            const int32_t status = dll.FingerprintFromFile(path, buffer, sizeof buffer, &length);
            // A raw table without a valid entry point beside it is taken only
            // when it walks soundly.
            const bool noEntryPoint = file.Form == std::string("kernel DMI alone") ||
                                      file.Form == std::string("kernel DMI beside a damaged entry point");
            if (noEntryPoint && !usmbios::describe::WalksSoundly(fixture.Table)) {
                EXPECT_EQ(status, NIMRA_STATUS_TABLE_NOT_FOUND);
                continue;
            }
            ASSERT_EQ(status, expectedStatus) << dll.LastError();
            if (fingerprinted) {
                EXPECT_EQ(length, 133);
                EXPECT_EQ(Bytes(buffer, buffer + 133), expected);
                ++compared;
            } else {
                EXPECT_EQ(length, -1);
                EXPECT_EQ(dll.LastError(), nimra_dll_test::MissingPieceMessage(missing));
            }
            int64_t id = 0;
            if (hasCpu) {
                EXPECT_EQ(dll.ProcessorIdFromFile(path, &id), NIMRA_STATUS_OK);
                EXPECT_EQ(id, cpu);
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// The machine ID of every fixture, from the machine and from its file, as the
// identity report computes it; none for the virtual machines.
TEST(DllStatusExports, MachineIdOfEveryFixture) {
    TDll dll;
    ASSERT_NE(dll.Module(), nullptr);
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto fixture = nimra_test::LoadFixture(name);
        const auto expected = usmbios::identity::IdentityOf(fixture.Table, fixture.Header.SMBIOSMajorVersion,
                                                            fixture.Header.SMBIOSMinorVersion)
                                  .MachineId;
        TServe serve(name);
        char local[65], fromFile[65];
        std::memset(fromFile, 'x', sizeof fromFile);
        const int32_t status = dll.MachineId(local, sizeof local);
        EXPECT_EQ(status, expected ? NIMRA_STATUS_OK : NIMRA_STATUS_NO_MACHINE_ID) << dll.LastError();
        EXPECT_EQ(dll.MachineIdFromFile(nimra_test::FixturesDir() + "/tables/" + name + ".rsmb", fromFile,
                                        sizeof fromFile),
                  status);
        if (expected) {
            EXPECT_EQ(std::string(local), *expected);
            EXPECT_EQ(std::string(fromFile), *expected);
        } else {
            EXPECT_EQ(fromFile[0], 'x');  // nothing written
            EXPECT_EQ(dll.LastError().rfind("No machine ID: ", 0), 0u);
        }
    }
}

// The identity document of every fixture, from the machine and from its file,
// with and without the physical-only flag: the library's --identity --json
// document; the size query and a short buffer.
TEST(DllStatusExports, IdentityJsonOfEveryFixture) {
    TDll dll;
    ASSERT_NE(dll.Module(), nullptr);
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto fixture = nimra_test::LoadFixture(name);
        TServe serve(name);
        const std::string path = nimra_test::FixturesDir() + "/tables/" + name + ".rsmb";
        for (const int32_t flags : {0, NIMRA_IDENTITY_PHYSICAL_ONLY}) {
            const std::string expected = usmbios::render::IdentityJson(usmbios::identity::IdentityOf(
                fixture.Table, fixture.Header.SMBIOSMajorVersion, fixture.Header.SMBIOSMinorVersion,
                {.PhysicalOnly = flags != 0}));
            int32_t length = -1;
            EXPECT_EQ(dll.IdentityJsonFromFile(path, flags, nullptr, 0, &length), NIMRA_STATUS_BUFFER_TOO_SMALL);
            ASSERT_EQ(length, static_cast<int32_t>(expected.size() + 1));
            std::string local(expected.size() + 1, 'x'), fromFile(expected.size() + 1, 'x');
            EXPECT_EQ(dll.IdentityJson(flags, local.data(), length, nullptr), NIMRA_STATUS_OK) << dll.LastError();
            EXPECT_EQ(dll.IdentityJsonFromFile(path, flags, fromFile.data(), length, &length), NIMRA_STATUS_OK);
            EXPECT_EQ(local.c_str(), expected);
            EXPECT_EQ(fromFile.c_str(), expected);
            std::string shortBuffer(expected.size(), 'x');
            EXPECT_EQ(dll.IdentityJsonFromFile(path, flags, shortBuffer.data(), length - 1, nullptr),
                      NIMRA_STATUS_BUFFER_TOO_SMALL);
            EXPECT_EQ(shortBuffer, std::string(expected.size(), 'x'));
        }
    }
    char buffer[8];
    EXPECT_EQ(dll.IdentityJson(2, buffer, sizeof buffer, nullptr), NIMRA_STATUS_BAD_ARGUMENT);
}

// The kinds of failure a Windows host meets, with their messages.
TEST(DllStatusExports, FailureKindsAndMisuse) {
    TDll dll;
    ASSERT_NE(dll.Module(), nullptr);
    uint8_t buffer[133];
    int32_t length = -1;
    int64_t id = 0;
    {
        // The management service fails (the object lacks a property): the
        // firmware table serves instead, Wine's own table here, or where it has
        // none both messages are given.
        TServe serve("surface-laptop-3");
        SetEnvironmentVariableA("NIMRA_FAKE_WMI_OMIT", "SMBiosData");
        const int32_t status = dll.Fingerprint(buffer, sizeof buffer, &length);
        const bool firmware = GetSystemFirmwareTable('RSMB', 0, nullptr, 0) != 0;
        if (firmware) {
            EXPECT_NE(status, NIMRA_STATUS_SERVICE_FAILED) << dll.LastError();
        } else {
            EXPECT_EQ(status, NIMRA_STATUS_SERVICE_FAILED);
            EXPECT_NE(dll.LastError().find("SMBiosData"), std::string::npos) << dll.LastError();
            EXPECT_NE(dll.LastError().find("firmware table"), std::string::npos) << dll.LastError();
        }
        SetEnvironmentVariableA("NIMRA_FAKE_WMI_OMIT", nullptr);
    }
    nimra_test::TKernelTables folder;
    folder.WriteFile("notes.txt", Bytes(20, 'x'));
    const struct {
        std::string Path;
        int32_t Status;
        std::string Message;
    } cases[] = {
        {Utf8(folder.Path() / "absent.dump"), NIMRA_STATUS_FILE_OPEN_FAILED, "Cannot open file \""},
        {Utf8(folder.Path() / "notes.txt"), NIMRA_STATUS_TABLE_NOT_FOUND, "\"" + Utf8(folder.Path() / "notes.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(dll.FingerprintFromFile(c.Path, buffer, sizeof buffer, &length), c.Status);
        EXPECT_EQ(dll.LastError().rfind(c.Message, 0), 0u) << dll.LastError();
        EXPECT_EQ(dll.ProcessorIdFromFile(c.Path, &id), c.Status);
    }
    EXPECT_EQ(length, -1);

    const std::string fixture = nimra_test::FixturesDir() + "/tables/dell-xps13-9365.rsmb";
    EXPECT_EQ(dll.FingerprintFromFile(fixture, nullptr, 10, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(dll.FingerprintFromFile(fixture, buffer, -1, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(dll.Call("nimra_fingerprint_from_file", {0, 0, 0, 0}), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(dll.FingerprintFromFile("bad\xFF\xFE", buffer, sizeof buffer, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(dll.Call("nimra_processor_id", {0}), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(dll.Call("nimra_last_error", {0, 5}), -1);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(dll.FingerprintFromFile(fixture, nullptr, 0, &length), NIMRA_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 133);
}

// A UTF-8 path beyond ASCII reaches the file; threads without COM of their own
// get it for their calls.
TEST(DllStatusExports, Utf8PathsAndThreadsWithoutCom) {
    TDll dll;
    ASSERT_NE(dll.Module(), nullptr);
    const auto fixture = nimra_test::LoadFixture("dell-xps13-9365");
    nimra_test::TKernelTables folder;
    Bytes dump = {0, 3, 0, 0, static_cast<uint8_t>(fixture.Table.size()),
                  static_cast<uint8_t>(fixture.Table.size() >> 8), 0, 0};
    dump.insert(dump.end(), fixture.Table.begin(), fixture.Table.end());
    const std::filesystem::path file = folder.Path() / std::filesystem::path(u8"k\u00e4se \u20ac.dump");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(dump.data()),
                                                 static_cast<std::streamsize>(dump.size()));
    uint8_t fromFile[133], local[133];
    ASSERT_EQ(dll.FingerprintFromFile(Utf8(file), fromFile, 133, nullptr), NIMRA_STATUS_OK) << dll.LastError();

    TServe serve("dell-xps13-9365");
    using TFingerprint = int32_t(__stdcall*)(uint8_t*, int32_t, int32_t*);
    const auto fingerprint = dll.Export<TFingerprint>("nimra_fingerprint");
    std::vector<std::thread> threads;
    std::vector<int32_t> statuses(4, -1);
    for (size_t t = 0; t < statuses.size(); ++t)
        threads.emplace_back([&, t] {
            uint8_t bytes[133];
            statuses[t] = fingerprint(bytes, 133, nullptr);
            if (statuses[t] == NIMRA_STATUS_OK && std::memcmp(bytes, fromFile, 133) != 0) statuses[t] = -2;
        });
    for (auto& t : threads) t.join();
    for (int32_t status : statuses) EXPECT_EQ(status, NIMRA_STATUS_OK);
    ASSERT_EQ(dll.Fingerprint(local, 133, nullptr), NIMRA_STATUS_OK);
    EXPECT_EQ(Bytes(local, local + 133), Bytes(fromFile, fromFile + 133));
}
