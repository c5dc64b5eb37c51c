// The status exports in-process over the live source's test seam and over dump
// files: the same bytes as get_hash for every fixture in every dump form, each
// failure kind with its message, each misuse of an argument, and the
// per-thread last error.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "common/dump_forms.h"
#include "common/fingerprint_model.h"
#include "hardware_api/hardware_api.h"
#include "smbios/describe/walk.h"
#include "smbios/identity/identity.h"
#include "smbios/errors.h"
#include "platform/live_table.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

using namespace nimra_test;
using nimra_dll_test::TDumpForms;
using nimra_dll_test::Utf8;

// The replaced allocator pairs malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Allocation failure on demand: while set, every allocation of 1 KiB or more
// fails (the block of a table, not the small strings of a message).
static std::atomic<bool> GFailLargeAllocations{false};

void* operator new(size_t Size) {
    if (GFailLargeAllocations && Size >= 1024) throw std::bad_alloc();
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Serves Table as the machine's tables for the object's lifetime.
class TMachine {
public:
    explicit TMachine(const Bytes& Table, uint8_t Major = 3, uint8_t Minor = 0) : FTables(Table, Major, Minor) {
        usmbios::detail::SetKernelTablesDirectory(FTables.Directory());
    }
    ~TMachine() { usmbios::detail::SetKernelTablesDirectory(""); }

private:
    TKernelTables FTables;
};

Structure Processor(uint16_t l1, uint16_t l2) {
    Bytes b = Body(48);
    PutU64(b, 8 - 4, 0x0102030405060708ull);
    PutU16(b, 0x1A - 4, l1);
    PutU16(b, 0x1C - 4, l2);
    return {4, 0x40, b, {"CPU0"}};
}
Structure Cache(uint16_t handle, uint8_t level) {
    Bytes b = Body(27);
    b[0] = level;
    return {7, handle, b, {}};
}
std::vector<Structure> Complete(bool oemStrings = true, uint16_t l2 = 0x71) {
    std::vector<Structure> s = {Processor(0x70, l2), Cache(0x70, 1), Cache(0x71, 2),
                                {10, 0x10, {0x83, 1}, {"Video"}}, {17, 0x20, Body(40), {"DIMM0"}}};
    if (oemStrings) s.push_back({11, 0x11, {1}, {"oem"}});
    return s;
}

std::string LastError() {
    const int32_t length = nimra_last_error(nullptr, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    EXPECT_EQ(nimra_last_error(text.data(), length + 1), length);
    text.resize(static_cast<size_t>(length));
    return text;
}

// get_hash's bytes, or the status its exception stands for.
struct TFixedOutcome {
    int32_t Status = NIMRA_STATUS_OK;
    Bytes Fingerprint;
    std::string Message;
};
TFixedOutcome FixedFingerprint() {
    TFixedOutcome o;
    try {
        THardwareHash hash{};
        get_hash(&hash);
        o.Fingerprint.assign(hash.Data, hash.Data + hash.Length);
    } catch (const usmbios::EIndexOutOfRangeError& e) {
        o.Status = NIMRA_STATUS_STRUCTURE_MISSING;
        o.Message = e.what();
    } catch (const std::exception& e) {
        o.Status = NIMRA_STATUS_CACHE_NOT_LINKED;
        o.Message = e.what();
    }
    return o;
}

}  // namespace

// Every fixture, in every form: the bytes get_hash gives for the same table, or
// the same failure with the same message; the processor ID as nimra_get_cpu_id.
TEST(StatusExports, FixturesInEveryDumpFormGiveGetHashBytes) {
    int compared = 0;
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const auto fixture = LoadFixture(name);
        const uint8_t major = fixture.Header.SMBIOSMajorVersion, minor = fixture.Header.SMBIOSMinorVersion;
        TMachine machine(fixture.Table, major, minor);
        const TFixedOutcome fixed = FixedFingerprint();
        // The status exports name the missing piece under a status of their own.
        const std::string missing = nimra_dll_test::ExpectedFingerprint(fixture.Table).Missing;
        EXPECT_EQ(missing.empty(), fixed.Status == NIMRA_STATUS_OK) << missing;
        const int32_t expectedStatus =
            fixed.Status == NIMRA_STATUS_OK ? NIMRA_STATUS_OK : NIMRA_STATUS_FINGERPRINT_INCOMPLETE;
        int64_t cpu = 0;
        const bool hasCpu = nimra_processor_id(&cpu) == NIMRA_STATUS_OK;
        if (hasCpu) {
            EXPECT_EQ(cpu, nimra_get_cpu_id());
        }

        uint8_t local[133] = {};
        int32_t localLength = 0;
        EXPECT_EQ(nimra_fingerprint(local, sizeof local, &localLength), expectedStatus);
        if (fixed.Status == NIMRA_STATUS_OK) {
            EXPECT_EQ(Bytes(local, local + 133), fixed.Fingerprint);
        }

        std::vector<nimra_dll_test::TDumpFormFile> files = {{"fixture", FixturesDir() + "/tables/" + name + ".rsmb"}};
        const TDumpForms forms(fixture.Table, major, minor);
        files.insert(files.end(), forms.Files().begin(), forms.Files().end());
        for (const auto& file : files) {
            SCOPED_TRACE(file.Form);
            const std::string path = Utf8(file.Path);
            uint8_t buffer[140];
            std::memset(buffer, 0xEE, sizeof buffer);
            int32_t length = -1;
            const int32_t status = nimra_fingerprint_from_file(path.c_str(), buffer, sizeof buffer, &length);
            // A raw table without a valid entry point beside it is taken only
            // when it walks soundly.
            const bool noEntryPoint = file.Form == std::string("kernel DMI alone") ||
                                      file.Form == std::string("kernel DMI beside a damaged entry point");
            if (noEntryPoint && !usmbios::describe::WalksSoundly(fixture.Table)) {
                EXPECT_EQ(status, NIMRA_STATUS_TABLE_NOT_FOUND);
                EXPECT_NE(LastError().find("is no dump file"), std::string::npos) << LastError();
                continue;
            }
            ASSERT_EQ(status, expectedStatus) << LastError();
            if (status == NIMRA_STATUS_OK) {
                EXPECT_EQ(length, 133);
                EXPECT_EQ(Bytes(buffer, buffer + 133), fixed.Fingerprint);
                EXPECT_EQ(Bytes(buffer + 133, buffer + 140), Bytes(7, 0xEE));
                ++compared;
            } else {
                EXPECT_EQ(length, -1);
                EXPECT_EQ(Bytes(buffer, buffer + 140), Bytes(140, 0xEE));
                EXPECT_EQ(LastError(), nimra_dll_test::MissingPieceMessage(missing));
            }
            int64_t id = 0;
            if (hasCpu) {
                EXPECT_EQ(nimra_processor_id_from_file(path.c_str(), &id), NIMRA_STATUS_OK) << LastError();
                EXPECT_EQ(id, cpu);
            }
        }
    }
    EXPECT_GT(compared, 0);
}

// Each kind of failure: its status, its message, and nothing written.
TEST(StatusExports, EachFailureKind) {
    TKernelTables folder;
    const auto write = [&](const std::string& Name, const Bytes& Data) {
        folder.WriteFile(Name, Data);
        return Utf8(folder.Path() / Name);
    };
    Bytes shortDump = {0, 3, 0, 0, 0, 0, 0, 0};
    const Bytes table = Table(Complete());
    // A 2.x entry point whose table is longer than the file holds.
    const Bytes cutDmidecode =
        DmidecodeDumpFile(EntryPoint2(2, 8, static_cast<uint16_t>(table.size() + 100), 0x20), table);
    Bytes badChecksum = cutDmidecode;
    badChecksum[4] ^= 1;
    const struct {
        const char* Name;
        std::string Path;
        int32_t Status;
        std::string Message;  // start of the message
    } cases[] = {
        {"no OEM strings", write("no-oem.dump", [&] {
             const Bytes t = Table(Complete(false));
             Bytes d = {0, 3, 0, 0, static_cast<uint8_t>(t.size()), static_cast<uint8_t>(t.size() >> 8), 0, 0};
             d.insert(d.end(), t.begin(), t.end());
             return d;
         }()),
         NIMRA_STATUS_FINGERPRINT_INCOMPLETE, nimra_dll_test::MissingPieceMessage("oem")},
        {"no linked L2 cache", write("DMI", Table(Complete(true, 0))), NIMRA_STATUS_FINGERPRINT_INCOMPLETE,
         nimra_dll_test::MissingPieceMessage("L2")},
        {"absent file", Utf8(folder.Path() / "absent.dump"), NIMRA_STATUS_FILE_OPEN_FAILED, "Cannot open file \""},
        {"a text file", write("notes.txt", Bytes(std::begin("just some text\n"), std::end("just some text\n"))),
         NIMRA_STATUS_TABLE_NOT_FOUND, "\"" + Utf8(folder.Path() / "notes.txt") + "\" is no dump file"},
        {"entry point checksum", write("bad-sum.bin", badChecksum), NIMRA_STATUS_TABLE_NOT_FOUND,
         "SMBIOS information not found in file "},
        {"table cut short", write("cut.bin", cutDmidecode), NIMRA_STATUS_READ_FAILED, "Stream read error"},
        {"dump header only", write("short.dump", shortDump), NIMRA_STATUS_OK, ""},
    };
    for (const auto& c : cases) {
        if (c.Status == NIMRA_STATUS_OK) continue;  // an empty table: structure missing, below
        SCOPED_TRACE(c.Name);
        uint8_t buffer[133];
        std::memset(buffer, 0xEE, sizeof buffer);
        int32_t length = -1;
        EXPECT_EQ(nimra_fingerprint_from_file(c.Path.c_str(), buffer, sizeof buffer, &length), c.Status);
        EXPECT_EQ(LastError().rfind(c.Message, 0), 0u) << LastError();
        EXPECT_EQ(length, -1);
        EXPECT_EQ(Bytes(buffer, buffer + 133), Bytes(133, 0xEE));
        int64_t id = 77;
        const int32_t idStatus = nimra_processor_id_from_file(c.Path.c_str(), &id);
        if (c.Status == NIMRA_STATUS_FINGERPRINT_INCOMPLETE) {
            EXPECT_EQ(idStatus, NIMRA_STATUS_OK);  // the processor is there
        } else {
            EXPECT_EQ(idStatus, c.Status);
            EXPECT_EQ(id, 77);
        }
    }
    int64_t id = 77;
    EXPECT_EQ(nimra_processor_id_from_file(Utf8(folder.Path() / "short.dump").c_str(), &id),
              NIMRA_STATUS_STRUCTURE_MISSING);
    EXPECT_EQ(id, 77);

    // The local machine without readable tables.
    usmbios::detail::SetKernelTablesDirectory(Utf8(folder.Path() / "absent"));
    uint8_t buffer[133];
    EXPECT_EQ(nimra_fingerprint(buffer, sizeof buffer, nullptr), NIMRA_STATUS_FILE_OPEN_FAILED);
    EXPECT_EQ(nimra_processor_id(&id), NIMRA_STATUS_FILE_OPEN_FAILED);
    EXPECT_EQ(LastError().rfind("Cannot open file \"", 0), 0u) << LastError();
    usmbios::detail::SetKernelTablesDirectory("");

    // Out of memory while the table is read.
    const std::string good = write("good.dump", [&] {
        Bytes d = {0, 3, 0, 0, static_cast<uint8_t>(table.size()), static_cast<uint8_t>(table.size() >> 8), 0, 0};
        d.insert(d.end(), table.begin(), table.end());
        d.resize(d.size() + 2048, 0);  // a block above the failing size
        d[4] = static_cast<uint8_t>((d.size() - 8) & 0xFF);
        d[5] = static_cast<uint8_t>((d.size() - 8) >> 8);
        return d;
    }());
    int32_t length = -1;
    GFailLargeAllocations = true;
    const int32_t status = nimra_fingerprint_from_file(good.c_str(), buffer, sizeof buffer, &length);
    GFailLargeAllocations = false;
    EXPECT_EQ(status, NIMRA_STATUS_OUT_OF_MEMORY);
    EXPECT_EQ(LastError(), "Out of memory");
    EXPECT_EQ(length, -1);
    EXPECT_EQ(nimra_fingerprint_from_file(good.c_str(), buffer, sizeof buffer, &length), NIMRA_STATUS_OK);
    EXPECT_EQ(length, 133);
}

// Misused arguments are a status, never a crash; the size can be asked first.
TEST(StatusExports, ArgumentMisuse) {
    TKernelTables folder(Table(Complete()), 3, 0);
    TMachine machine(Table(Complete()));
    const std::string path = Utf8(folder.Path() / "DMI");
    uint8_t buffer[133];
    int32_t length = -1;
    int64_t id = 0;

    EXPECT_EQ(nimra_fingerprint(nullptr, 16, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_fingerprint(buffer, -1, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_fingerprint_from_file(path.c_str(), nullptr, 133, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_fingerprint_from_file(path.c_str(), buffer, -5, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_fingerprint_from_file(nullptr, buffer, 133, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_fingerprint_from_file("", buffer, 133, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_fingerprint_from_file("bad\xFF\xFEname", buffer, 133, &length), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_processor_id(nullptr), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_processor_id_from_file(path.c_str(), nullptr), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_processor_id_from_file(nullptr, &id), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(LastError().rfind("Invalid argument: ", 0), 0u) << LastError();

    // Asking for the size, and a short buffer: *length is set, the buffer untouched.
    EXPECT_EQ(nimra_fingerprint(nullptr, 0, &length), NIMRA_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 133);
    length = -1;
    EXPECT_EQ(nimra_fingerprint_from_file(path.c_str(), nullptr, 0, &length), NIMRA_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 133);
    std::memset(buffer, 0xEE, sizeof buffer);
    length = -1;
    EXPECT_EQ(nimra_fingerprint_from_file(path.c_str(), buffer, 132, &length), NIMRA_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 133);
    EXPECT_EQ(Bytes(buffer, buffer + 133), Bytes(133, 0xEE));
    EXPECT_EQ(LastError(), "Buffer too small: 133 bytes needed, 132 given");
    // The length pointer may be null.
    EXPECT_EQ(nimra_fingerprint(buffer, 133, nullptr), NIMRA_STATUS_OK);
    EXPECT_EQ(nimra_fingerprint_from_file(path.c_str(), buffer, 133, nullptr), NIMRA_STATUS_OK);

    // nimra_last_error: (NULL, 0) asks; a misused buffer is -1 and writes nothing.
    char text[8];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(nimra_last_error(nullptr, 5), -1);
    EXPECT_EQ(nimra_last_error(text, -1), -1);
    EXPECT_EQ(text[0], 'x');
    EXPECT_EQ(nimra_last_error(text, 0), 45);
    EXPECT_EQ(text[0], 'x');
}

// The text is the calling thread's own, cut at a character boundary to fit.
TEST(StatusExports, LastErrorIsPerThreadAndCutToFit) {
    TKernelTables folder;
    // A path with two-byte characters: "ä" is C3 A4.
    const std::string path = Utf8(folder.Path() / std::filesystem::path(u8"\u00e4\u00e4\u00e4.dump"));
    ASSERT_EQ(nimra_fingerprint_from_file(path.c_str(), nullptr, 0, nullptr), NIMRA_STATUS_FILE_OPEN_FAILED);
    const std::string message = LastError();
    const std::string expectedStart = "Cannot open file \"" + path + "\". ";
    EXPECT_EQ(message.rfind(expectedStart, 0), 0u) << message;

    // Cut inside "ä": the whole character goes.
    const size_t at = expectedStart.find("\xC3\xA4");
    std::vector<char> cut(at + 2, 'x');  // room for the text before "ä", one byte of it and the NUL
    EXPECT_EQ(nimra_last_error(cut.data(), static_cast<int32_t>(cut.size())), static_cast<int32_t>(message.size()));
    EXPECT_EQ(std::string(cut.data()), message.substr(0, at));

    // Another thread has its own (empty) text, and its failure leaves this one's.
    std::string other;
    std::thread([&] {
        other = LastError();
        nimra_processor_id(nullptr);
    }).join();
    EXPECT_EQ(other, "");
    EXPECT_EQ(LastError(), message);
}

// The two interfaces share no state: a failing status call leaves the kept
// fingerprint of get_hash alone, and each gives the same bytes.
TEST(StatusExports, ShareNoStateWithTheFixedExports) {
    TMachine machine(Table(Complete()));
    THardwareHash kept{};
    get_hash(&kept);
    const Bytes keptBytes(kept.Data, kept.Data + 133);
    uint8_t buffer[133];
    EXPECT_EQ(nimra_fingerprint(buffer, 133, nullptr), NIMRA_STATUS_OK);
    EXPECT_EQ(Bytes(buffer, buffer + 133), keptBytes);
    EXPECT_EQ(nimra_fingerprint_from_file("/nonexistent/x.dump", buffer, 133, nullptr), NIMRA_STATUS_FILE_OPEN_FAILED);
    THardwareHash again{};
    get_hash(&again);
    EXPECT_EQ(again.Data, kept.Data);  // the same machine: the same kept buffer
    EXPECT_EQ(Bytes(kept.Data, kept.Data + 133), keptBytes);
}

// The machine ID of every fixture, from the machine and from its file, as the
// identity report computes it; none, and nothing written, for the virtual
// machines; a short buffer and misuse as statuses.
TEST(StatusExports, MachineId) {
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        const auto expected =
            usmbios::identity::IdentityOf(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion).MachineId;
        const TMachine machine(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
        char local[65], fromFile[65];
        std::memset(fromFile, 'x', sizeof fromFile);
        const int32_t status = nimra_machine_id(local, sizeof local);
        EXPECT_EQ(status, expected ? NIMRA_STATUS_OK : NIMRA_STATUS_NO_MACHINE_ID) << LastError();
        const std::string path = FixturesDir() + "/tables/" + name + ".rsmb";
        EXPECT_EQ(nimra_machine_id_from_file(path.c_str(), fromFile, sizeof fromFile), status);
        if (expected) {
            EXPECT_EQ(std::string(local), *expected);
            EXPECT_EQ(std::string(fromFile), *expected);
        } else {
            EXPECT_EQ(fromFile[0], 'x');
            EXPECT_EQ(LastError().rfind("No machine ID: no stable component is usable", 0), 0u) << LastError();
        }
    }
    const std::string path = FixturesDir() + "/tables/asus-ux305la.rsmb";
    char shortBuffer[64];
    std::memset(shortBuffer, 'x', sizeof shortBuffer);
    EXPECT_EQ(nimra_machine_id_from_file(path.c_str(), shortBuffer, sizeof shortBuffer), NIMRA_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(shortBuffer[0], 'x');
    EXPECT_EQ(nimra_machine_id_from_file(path.c_str(), nullptr, 65), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_machine_id_from_file(nullptr, shortBuffer, sizeof shortBuffer), NIMRA_STATUS_BAD_ARGUMENT);
    EXPECT_EQ(nimra_machine_id(shortBuffer, -1), NIMRA_STATUS_BAD_ARGUMENT);
}
