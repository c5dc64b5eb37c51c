// The flat exports of the DLL under a real Windows loader, over the fake
// management service (tests/com_server) serving each table: the fingerprints
// equal the bytes taken straight from the tables, as on Linux, so the two
// targets agree byte for byte. Also: failures as structured exceptions, the
// state they keep, and the release of the fingerprint state at unload.

#include <windows.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/fingerprint_model.h"
#include "hardware_api/hardware_api.h"
#include "seh_guard.h"
#include "served_table.h"
#include "support/builder.h"
#include "support/fixtures.h"

using nimra_dll_test::ExpectedFingerprint;
using nimra_test::Body;
using nimra_test::Bytes;
using nimra_test::PutU16;
using nimra_test::PutU64;
using nimra_test::Structure;
using nimra_test::Table;
using nimra_dll_test::TServe;

namespace {

// The DLL loaded for one test, with its flat functions.
class TDll {
public:
    TDll() : FModule(LoadLibraryA(NIMRA_DLL_NAME)) {
        if (!FModule) return;
        GetHash = reinterpret_cast<TGetHash>(Proc("get_hash"));
        GetStrHash = reinterpret_cast<const char* (*)()>(Proc("get_str_hash"));
        GetStrHashA = reinterpret_cast<const uint8_t* (*)()>(Proc("get_str_hashA"));
        GetCpuId = reinterpret_cast<int64_t (*)()>(Proc("nimra_get_cpu_id"));
    }
    ~TDll() { Unload(); }
    TDll(const TDll&) = delete;
    TDll& operator=(const TDll&) = delete;
    bool Loaded() const { return FModule && GetHash && GetStrHash && GetStrHashA && GetCpuId; }
    void Unload() {
        if (FModule) FreeLibrary(FModule);
        FModule = nullptr;
    }

    TGetHash GetHash = nullptr;
    const char* (*GetStrHash)() = nullptr;
    const uint8_t* (*GetStrHashA)() = nullptr;
    int64_t (*GetCpuId)() = nullptr;

private:
    void (*Proc(const char* Name))() {
        return reinterpret_cast<void (*)()>(GetProcAddress(FModule, Name));
    }
    HMODULE FModule;
};

// Outcome of one guarded call of a flat function.
struct TOutcome {
    bool Succeeded = false;
    TCaught Caught{};
};

TOutcome Hash(const TDll& Dll, THardwareHash& Record, bool* StackBalanced = nullptr) {
    TOutcome o;
    int balanced = 0;
    o.Succeeded = GuardedGetHash(Dll.GetHash, &Record, &balanced, &o.Caught) != 0;
    if (StackBalanced) *StackBalanced = balanced != 0;
    return o;
}

template <class R>
TOutcome Call(R (*Function)(), R& Result) {
    struct Context {
        R (*Function)();
        R* Result;
    } context{Function, &Result};
    TOutcome o;
    o.Succeeded = GuardedCall(
                      [](void* p) {
                          auto* c = static_cast<Context*>(p);
                          *c->Result = c->Function();
                      },
                      &context, &o.Caught) != 0;
    return o;
}

Structure Processor(uint16_t l1, uint16_t l2, size_t length) {
    Bytes b = Body(length);
    PutU64(b, 4, 0x1122334455667788ull);
    PutU16(b, 0x1A - 4, l1);
    PutU16(b, 0x1C - 4, l2);
    for (size_t i = 0x20 - 4; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xC0 + i);
    return {4, 0x40, b, {"CPU"}};
}

Structure Cache(uint16_t handle, uint8_t level) {
    Bytes b = Body(27);
    b[0] = level;
    for (size_t i = 1; i < b.size(); ++i) b[i] = static_cast<uint8_t>(level * 16 + i);
    return {7, handle, b, {}};
}

Structure MemoryDevice(size_t length) {
    Bytes b = Body(length);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0x30 + i);
    return {17, 0x20, b, {"DIMM"}};
}

std::vector<Structure> Machine(size_t processorLength, size_t memoryLength, uint16_t l2 = 0x71,
                               bool oemStrings = true) {
    std::vector<Structure> s = {Processor(0x70, l2, processorLength), Cache(0x70, 1), Cache(0x71, 2),
                                {10, 0x10, {0x83, 1}, {"Video"}}, MemoryDevice(memoryLength)};
    if (oemStrings) s.push_back({11, 0x11, {1}, {"oem"}});
    return s;
}

}  // namespace

TEST(DllFingerprint, RealTablesAgreeWithTheirBytes) {
    TDll dll;
    ASSERT_TRUE(dll.Loaded());
    int compared = 0;
    for (const auto& name : nimra_test::FixtureNames()) {
        SCOPED_TRACE(name);
        const auto fixture = nimra_test::LoadFixture(name);
        const auto expected = ExpectedFingerprint(fixture.Table);
        TServe serve(name);
        THardwareHash record{};
        const TOutcome o = Hash(dll, record);
        if (!expected.Missing.empty()) {
            EXPECT_FALSE(o.Succeeded) << expected.Missing;
            EXPECT_EQ(o.Caught.Code, NIMRA_HARDWARE_EXCEPTION);
            const bool cache = expected.Missing == "L1" || expected.Missing == "L2";
            EXPECT_EQ(o.Caught.Arguments[1],
                      ULONG_PTR(cache ? NIMRA_ERROR_MISSING_CACHE : NIMRA_ERROR_INDEX_OUT_OF_RANGE));
            if (cache) {
                EXPECT_EQ(o.Caught.Arguments[2], ULONG_PTR(expected.Missing == "L1" ? 1 : 2));
            }
            continue;
        }
        ASSERT_TRUE(o.Succeeded) << o.Caught.Message;
        ASSERT_EQ(record.Length, 133);
        EXPECT_EQ(Bytes(record.Data, record.Data + 133), expected.Fingerprint);
        const char* text = nullptr;
        ASSERT_TRUE(Call(dll.GetStrHash, text).Succeeded);
        EXPECT_EQ(Bytes(text, text + 133), expected.Fingerprint);
        EXPECT_EQ(text[133], '\0');
        const uint8_t* buffer = nullptr;
        ASSERT_TRUE(Call(dll.GetStrHashA, buffer).Succeeded);
        EXPECT_EQ(Bytes(buffer, buffer + 133), expected.Fingerprint);
        EXPECT_EQ(Bytes(buffer + 133, buffer + 144), Bytes(11, 0));
        int64_t id = 0;
        ASSERT_TRUE(Call(dll.GetCpuId, id).Succeeded);
        EXPECT_EQ(static_cast<uint64_t>(id), *expected.CpuId);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

TEST(DllFingerprint, BuiltTablesAgreeWithTheirBytes) {
    TDll dll;
    ASSERT_TRUE(dll.Loaded());
    const struct {
        size_t Processor, Memory;
        uint8_t Major, Minor;
    } cases[] = {{48, 84, 3, 2}, {40, 40, 2, 8}, {42, 42, 2, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Processor) + "/" + std::to_string(c.Memory));
        const Bytes table = Table(Machine(c.Processor, c.Memory));
        const auto expected = ExpectedFingerprint(table);
        ASSERT_EQ(expected.Missing, "");
        TServe serve(table, c.Major, c.Minor);
        THardwareHash record{};
        bool balanced = false;
        const TOutcome o = Hash(dll, record, &balanced);
        ASSERT_TRUE(o.Succeeded) << o.Caught.Message;
        EXPECT_TRUE(balanced);  // stdcall: the callee removed its argument
        EXPECT_EQ(Bytes(record.Data, record.Data + 133), expected.Fingerprint);
    }
}

// Failures arrive as the structured exception; the kept state survives them.
TEST(DllFingerprint, FailuresKeepTheLastFingerprint) {
    TDll dll;
    ASSERT_TRUE(dll.Loaded());
    const Bytes good = Table(Machine(48, 84));
    const char* text = nullptr;
    const uint8_t* buffer = nullptr;
    THardwareHash kept{};
    {
        TServe serve(good, 3, 0);
        ASSERT_TRUE(Call(dll.GetStrHash, text).Succeeded);
        ASSERT_TRUE(Call(dll.GetStrHashA, buffer).Succeeded);
        ASSERT_TRUE(Hash(dll, kept).Succeeded);
    }
    const Bytes keptBytes(kept.Data, kept.Data + 133);
    const Bytes keptBuffer(buffer, buffer + 144);

    const struct {
        const char* Name;
        Bytes Table;
        ULONG_PTR Kind, Detail;
        const char* Message;
    } cases[] = {
        {"no OEM strings", Table(Machine(48, 84, 0x71, false)), NIMRA_ERROR_INDEX_OUT_OF_RANGE, 0,
         "Index out of range: index 0, count 0"},
        {"no linked L2 cache", Table(Machine(48, 84, 0)), NIMRA_ERROR_MISSING_CACHE, 2,
         "Processor structure 0 has no linked level-2 cache structure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TServe serve(c.Table, 3, 0);
        THardwareHash record{-1, nullptr};
        TOutcome o = Hash(dll, record);
        ASSERT_FALSE(o.Succeeded);
        EXPECT_EQ(o.Caught.Code, NIMRA_HARDWARE_EXCEPTION);
        EXPECT_EQ(o.Caught.Count, 4u);
        EXPECT_EQ(o.Caught.Arguments[1], c.Kind);
        EXPECT_EQ(o.Caught.Arguments[2], c.Detail);
        EXPECT_EQ(o.Caught.Arguments[3], 0u);
        EXPECT_STREQ(o.Caught.Message, c.Message);
        EXPECT_EQ(record.Length, -1);
        const char* t = nullptr;
        EXPECT_FALSE(Call(dll.GetStrHash, t).Succeeded);
        const uint8_t* b = nullptr;
        EXPECT_FALSE(Call(dll.GetStrHashA, b).Succeeded);
        EXPECT_EQ(Bytes(kept.Data, kept.Data + 133), keptBytes);
        EXPECT_EQ(Bytes(text, text + 133), keptBytes);
        EXPECT_EQ(Bytes(buffer, buffer + 144), keptBuffer);
    }
    // The processor ID needs only the processor.
    TServe serve(Table(Machine(48, 84, 0x71, false)), 3, 0);
    int64_t id = 0;
    ASSERT_TRUE(Call(dll.GetCpuId, id).Succeeded);
    EXPECT_EQ(id, 0x1122334455667788ll);
}

// Unload releases LastHash and the kept text: afterwards no heap block is
// allocated at their addresses.
TEST(DllFingerprint, UnloadReleasesTheFingerprintState) {
    auto busy = [](const void* p) {
        HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
        PROCESS_HEAP_ENTRY entry{};
        bool found = false;
        HeapLock(heap);
        while (HeapWalk(heap, &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) && entry.lpData == p) found = true;
        HeapUnlock(heap);
        return found;
    };
    TDll dll;
    ASSERT_TRUE(dll.Loaded());
    TServe serve(Table(Machine(48, 84)), 3, 0);
    const char* text = nullptr;
    ASSERT_TRUE(Call(dll.GetStrHash, text).Succeeded);
    THardwareHash record{};
    ASSERT_TRUE(Hash(dll, record).Succeeded);
    ASSERT_TRUE(busy(record.Data)) << "the heap walk does not see the library's blocks";
    ASSERT_TRUE(busy(text));
    dll.Unload();
    EXPECT_FALSE(busy(record.Data));
    EXPECT_FALSE(busy(text));
}
