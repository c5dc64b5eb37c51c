// The flat exports over the live source on Linux: fingerprints of built and real
// tables against the bytes taken straight from each table, the failures and the
// kept buffers.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/fingerprint_model.h"
#include "hardware_api/hardware_api.h"
#include "smbios/errors.h"
#include "platform/live_table.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/fixtures.h"

using namespace nimra_test;
using nimra_dll_test::ExpectedFingerprint;

namespace {

// Serves Table as the machine's tables for the object's lifetime.
class TMachine {
public:
    explicit TMachine(const Bytes& Table, uint8_t Major = 3, uint8_t Minor = 0)
        : FTables(Table, Major, Minor) {
        usmbios::detail::SetKernelTablesDirectory(FTables.Directory());
    }
    ~TMachine() { usmbios::detail::SetKernelTablesDirectory(""); }

private:
    TKernelTables FTables;
};

Bytes HashBytes() {
    THardwareHash hash{};
    EXPECT_EQ(get_hash(&hash), &hash);
    EXPECT_EQ(hash.Length, 133);
    return Bytes(hash.Data, hash.Data + hash.Length);
}

Structure Processor(uint16_t handle, uint16_t l1, uint16_t l2, size_t length = 48,
                    uint64_t id = 0x0102030405060708ull) {
    Bytes b = Body(length);
    b[0] = 1;  // socket string
    PutU64(b, 8 - 4, id);
    PutU16(b, 0x1A - 4, l1);
    PutU16(b, 0x1C - 4, l2);
    for (size_t i = 0x20 - 4; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xA0 + i);
    return {4, handle, b, {"CPU0"}};
}

Structure Cache(uint16_t handle, uint8_t level) {
    Bytes b = Body(27);
    b[0] = level;
    PutU16(b, 1, static_cast<uint16_t>(0x180 + level - 1));
    for (size_t i = 3; i < b.size(); ++i) b[i] = static_cast<uint8_t>(level * 16 + i);
    return {7, handle, b, {"L" + std::to_string(level)}};
}

Structure OnBoard(uint16_t handle) { return {10, handle, {0x83, 1, 0x85, 2}, {"Video", "Sound"}}; }
Structure OEMStrings(uint16_t handle) { return {11, handle, {2}, {"oem one", "oem two"}}; }

Structure MemoryDevice(uint16_t handle, size_t length = 40) {
    Bytes b = Body(length);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x30 + i);
    return {17, handle, b, {"DIMM0", "BANK0"}};
}

// A complete machine: every needed structure once, caches linked.
std::vector<Structure> Complete() {
    return {Processor(0x40, 0x70, 0x71), Cache(0x70, 1), Cache(0x71, 2), OnBoard(0x10),
            OEMStrings(0x11), MemoryDevice(0x20)};
}

std::vector<Structure> Without(std::vector<Structure> s, uint8_t type) {
    std::erase_if(s, [type](const Structure& x) { return x.Type == type; });
    return s;
}

}  // namespace

TEST(Fingerprint, GuidIsConstant) {
    const char* first = nimra_hardware_guid();
    EXPECT_STREQ(first, "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}");
    EXPECT_EQ(std::strlen(first), 38u);
    EXPECT_EQ(nimra_hardware_guid(), first);
}

// Table of built machines; each fingerprint must equal the table's own bytes.
TEST(Fingerprint, BuiltTablesGiveTheirBytes) {
    struct Case {
        const char* Name;
        std::vector<Structure> Structures;
        uint8_t Major, Minor;
        bool EndOfTable = true;
    };
    auto with = [](std::function<void(std::vector<Structure>&)> change) {
        auto s = Complete();
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"processor 48 bytes (3.0)", Complete(), 3, 0},
        {"processor 40 bytes (2.6)", with([](auto& s) { s[0] = Processor(0x40, 0x70, 0x71, 40); }), 2, 6},
        {"processor 42 bytes", with([](auto& s) { s[0] = Processor(0x40, 0x70, 0x71, 42); }), 2, 6},
        {"memory device 84 bytes", with([](auto& s) { s[5] = MemoryDevice(0x20, 84); }), 3, 2},
        {"memory device 40 bytes (2.8)", Complete(), 2, 8},
        {"several of each type: the first counts",
         with([](auto& s) {
             s.push_back(Processor(0x41, 0x71, 0x70, 48, 0xFFFFFFFFull));
             s.push_back(OnBoard(0x12));
             s.push_back(OEMStrings(0x13));
             s.push_back(MemoryDevice(0x21, 84));
             s.insert(s.begin(), Cache(0x70, 3));  // the first cache carrying 0x70
         }),
         3, 0},
        {"processor handle FFFF links a cache FFFF",
         with([](auto& s) { s[0] = Processor(0x40, 0xFFFF, 0x71); s[1] = Cache(0xFFFF, 1); }), 3, 0},
        {"memory device last, no end-of-table", Complete(), 3, 0, false},
        {"short memory device at the block's end reads guard zeros",
         with([](auto& s) { s[5] = Structure{17, 0x20, Bytes(17, 0x55), {}}; }), 3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Bytes table = Table(c.Structures, c.EndOfTable);
        const auto expected = ExpectedFingerprint(table);
        ASSERT_EQ(expected.Missing, "");
        TMachine machine(table, c.Major, c.Minor);
        EXPECT_EQ(HashBytes(), expected.Fingerprint);
        EXPECT_EQ(static_cast<uint64_t>(nimra_get_cpu_id()), *expected.CpuId);
    }
}

TEST(Fingerprint, PiecesFollowTheLayout) {
    // The pieces of the complete machine, spelt out once.
    const Bytes table = Table(Complete());
    const Bytes processor = Encode(Complete()[0]);
    TMachine machine(table);
    const Bytes hash = HashBytes();
    EXPECT_EQ(Bytes(hash.begin(), hash.begin() + 42), Bytes(processor.begin(), processor.begin() + 42));
    EXPECT_EQ(hash[42], 7);  // L1 cache header
    EXPECT_EQ(hash[42 + 4], 1);
    EXPECT_EQ(hash[61], 7);  // L2 cache header
    EXPECT_EQ(hash[61 + 4], 2);
    EXPECT_EQ(Bytes(hash.begin() + 80, hash.begin() + 86), (Bytes{10, 8, 0x10, 0, 0x83, 1}));
    EXPECT_EQ(Bytes(hash.begin() + 86, hash.begin() + 91), (Bytes{11, 5, 0x11, 0, 2}));
    // A 40-byte memory device: its formatted area, then "DI" of its first string.
    const Bytes memory = Encode(Complete()[5]);
    EXPECT_EQ(Bytes(hash.begin() + 91, hash.end()), Bytes(memory.begin(), memory.begin() + 42));
    EXPECT_EQ(hash[131], 'D');
    EXPECT_EQ(hash[132], 'I');
    EXPECT_EQ(nimra_get_cpu_id(), 0x0102030405060708ll);
}

TEST(Fingerprint, StringFormsCarryTheSameBytes) {
    TMachine machine(Table(Complete()));
    const Bytes hash = HashBytes();
    const char* text = get_str_hash();
    EXPECT_EQ(Bytes(text, text + 133), hash);
    EXPECT_EQ(text[133], '\0');
    EXPECT_LT(std::strlen(text), 133u);  // the processor handle's high byte is 0

    const uint8_t* buffer = get_str_hashA();
    EXPECT_EQ(Bytes(buffer, buffer + 133), hash);
    EXPECT_EQ(Bytes(buffer + 133, buffer + 144), Bytes(11, 0));
    EXPECT_EQ(get_str_hashA(), buffer);  // a fixed buffer
}

TEST(Fingerprint, RepeatedCallsGiveIdenticalBytes) {
    TMachine machine(Table(Complete()));
    const Bytes first = HashBytes();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HashBytes(), first);
    const char* text = get_str_hash();
    EXPECT_EQ(Bytes(text, text + 133), first);
}

TEST(Fingerprint, RealTablesGiveTheirBytes) {
    int compared = 0;
    for (const auto& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        const auto expected = ExpectedFingerprint(f.Table);
        TMachine machine(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
        if (expected.Missing.empty()) {
            EXPECT_EQ(HashBytes(), expected.Fingerprint);
            ++compared;
        } else {
            EXPECT_THROW(HashBytes(), usmbios::ESMBiosError) << expected.Missing;
        }
        if (expected.CpuId)
            EXPECT_EQ(static_cast<uint64_t>(nimra_get_cpu_id()), *expected.CpuId);
        else
            EXPECT_THROW(nimra_get_cpu_id(), usmbios::EIndexOutOfRangeError);
    }
    EXPECT_GT(compared, 0);
}

// Each missing piece fails the call; the kept buffers of the last success stay.
TEST(Fingerprint, MissingStructuresFailAndKeepTheLastFingerprint) {
    struct Case {
        const char* Name;
        std::vector<Structure> Structures;
        const char* Message;  // empty: the index-out-of-range error (0, 0)
        bool CpuIdFails = false;
    };
    auto with = [](std::function<void(std::vector<Structure>&)> change) {
        auto s = Complete();
        change(s);
        return s;
    };
    const char* noL1 = "Processor structure 0 has no linked level-1 cache structure";
    const char* noL2 = "Processor structure 0 has no linked level-2 cache structure";
    const std::vector<Case> cases = {
        {"no processor", Without(Complete(), 4), "", true},
        {"no on-board devices", Without(Complete(), 10), ""},
        {"no memory device", Without(Complete(), 17), ""},
        {"no OEM strings", Without(Complete(), 11), ""},
        {"L1 handle 0", with([](auto& s) { s[0] = Processor(0x40, 0, 0x71); }), noL1},
        {"L1 handle names no cache", with([](auto& s) { s[0] = Processor(0x40, 0x99, 0x71); }), noL1},
        {"L1 handle FFFF without such a cache", with([](auto& s) { s[0] = Processor(0x40, 0xFFFF, 0x71); }), noL1},
        {"L2 handle 0", with([](auto& s) { s[0] = Processor(0x40, 0x70, 0); }), noL2},
        {"L2 handle names a processor", with([](auto& s) { s[0] = Processor(0x40, 0x70, 0x40); }), noL2},
        {"no caches at all", Without(Complete(), 7), noL1},
        // Order of the checks: processor, on-board and memory lists first, then
        // the cache links, then the OEM strings list.
        {"missing cache and OEM strings: the cache first",
         with([](auto& s) { s[0] = Processor(0x40, 0x70, 0); std::erase_if(s, [](auto& x) { return x.Type == 11; }); }),
         noL2},
        {"missing cache and on-board devices: the list first",
         with([](auto& s) { s[0] = Processor(0x40, 0, 0); std::erase_if(s, [](auto& x) { return x.Type == 10; }); }),
         ""},
    };

    TMachine good(Table(Complete()));
    // Each form replaces LastHash, so the record is taken last.
    const char* keptText = get_str_hash();
    const uint8_t* buffer = get_str_hashA();
    const Bytes keptBuffer(buffer, buffer + 144);
    THardwareHash kept{};
    get_hash(&kept);
    const Bytes keptBytes(kept.Data, kept.Data + kept.Length);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TMachine machine(Table(c.Structures));
        for (int form = 0; form < 3; ++form) {
            try {
                THardwareHash hash{-1, nullptr};
                if (form == 0) get_hash(&hash);
                if (form == 1) get_str_hash();
                if (form == 2) get_str_hashA();
                ADD_FAILURE() << "no error from form " << form;
            } catch (const usmbios::EIndexOutOfRangeError& e) {
                EXPECT_STREQ(c.Message, "");
                EXPECT_EQ(e.Index, 0);
                EXPECT_EQ(e.Count, 0);
            } catch (const usmbios::ESMBiosError& e) {
                EXPECT_STREQ(e.what(), c.Message);
            }
        }
        if (c.CpuIdFails)
            EXPECT_THROW(nimra_get_cpu_id(), usmbios::EIndexOutOfRangeError);
        else
            EXPECT_EQ(nimra_get_cpu_id(), 0x0102030405060708ll);
        // The last success stays valid and unchanged, at the same addresses.
        EXPECT_EQ(Bytes(kept.Data, kept.Data + 133), keptBytes);
        EXPECT_EQ(Bytes(keptText, keptText + 133), keptBytes);
        EXPECT_EQ(Bytes(buffer, buffer + 144), keptBuffer);
    }
    // The next success replaces them.
    TMachine again(Table(Complete()));
    THardwareHash hash{};
    get_hash(&hash);
    EXPECT_EQ(Bytes(hash.Data, hash.Data + 133), keptBytes);
}

TEST(Fingerprint, UnreadableTablesFailWithTheSourcesError) {
    usmbios::detail::SetKernelTablesDirectory("/nonexistent/nimra-dll-test");
    THardwareHash hash{};
    EXPECT_THROW(get_hash(&hash), std::exception);
    EXPECT_THROW(nimra_get_cpu_id(), std::exception);
    usmbios::detail::SetKernelTablesDirectory("");
}

TEST(Fingerprint, UnitEntriesOnlyCount) {
    TMachine machine(Table(Complete()));
    const Bytes before = HashBytes();
    nimra_hardwareutils_initialize();
    nimra_makehash_initialize();
    nimra_usmbios_initialization();
    nimra_usmbios_finalization();
    nimra_makehash_finalize();
    nimra_hardwareutils_finalize();
    EXPECT_EQ(HashBytes(), before);
    EXPECT_STREQ(nimra_hardware_guid(), "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}");
}
