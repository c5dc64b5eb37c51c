// Loads that run out of memory. This program replaces the global operator new
// so that a test can make one allocation fail (the k-th from now, or any larger
// than a bound); every load must then leave the reader as it was, or
// consistently empty: no object may point into a block the reader released.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

#include "sources/file_support.h"
#include "smbios/detail/test_seam.h"
#include "support/fixtures.h"

namespace {

std::atomic<size_t> GFailAbove{SIZE_MAX};  // an allocation of more bytes fails
std::atomic<long> GCountdown{LONG_MAX};    // the allocation that finds it at 0 fails

}  // namespace

// Not inlined, so that the compiler sees no malloc reach a delete expression.
#define NIMRA_NOINLINE __attribute__((noinline))

NIMRA_NOINLINE void* operator new(size_t Size) {
    if (Size > GFailAbove.load(std::memory_order_relaxed) ||
        GCountdown.fetch_sub(1, std::memory_order_relaxed) == 0)
        throw std::bad_alloc();
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
NIMRA_NOINLINE void* operator new[](size_t Size) { return operator new(Size); }
NIMRA_NOINLINE void operator delete(void* p) noexcept { std::free(p); }
NIMRA_NOINLINE void operator delete[](void* p) noexcept { std::free(p); }
NIMRA_NOINLINE void operator delete(void* p, size_t) noexcept { std::free(p); }
NIMRA_NOINLINE void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace usmbios;
using namespace nimra_files_test;
using nimra_test::Bytes;

// Arms the allocator for the object's lifetime.
struct TFailAbove {
    explicit TFailAbove(size_t Bytes) { GFailAbove = Bytes; }
    ~TFailAbove() { GFailAbove = SIZE_MAX; }
};
struct TFailAt {
    explicit TFailAt(long Index) { GCountdown = Index; }
    ~TFailAt() { GCountdown = LONG_MAX; }
};

// Every record pointer of the reader lies in its current block, every link in
// the table it links to, and the list is a walk of the block or empty.
void ExpectConsistent(const TSMBios& r) {
    const TRawSMBIOSData raw = r.RawSMBIOSData();
    const uint8_t* block = raw.SMBIOSTableData;
    const auto inside = [&](const void* p) {
        const auto* b = static_cast<const uint8_t*>(p);
        return block != nullptr && b >= block && b < block + raw.Length;
    };
    const auto& list = r.SMBiosTablesList();
    if (!list.empty()) {
        const auto walk = detail::TReaderTestSeam::GetSMBiosTablesList(r);
        ASSERT_EQ(list.size(), walk.size());
        for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i].index, walk[i].index);
    }
    size_t objects = 0;
    if (r.BiosInfo() && r.BiosInfo()->RAWBiosInformation) {
        ASSERT_TRUE(inside(r.BiosInfo()->RAWBiosInformation));
    }
    if (r.SysInfo() && r.SysInfo()->RAWSystemInformation) {
        ASSERT_TRUE(inside(r.SysInfo()->RAWSystemInformation));
    }
#define NIMRA_CHECK_TABLE(Class, Raw, Accessor, Has, Type)                                \
    for (auto* o : r.Accessor()) {                                                     \
        ASSERT_TRUE(inside(o->Raw)) << #Accessor ": an object points outside the block"; \
        ++objects;                                                                     \
    }
    USMBIOS_WRAPPED_TABLES(NIMRA_CHECK_TABLE)
#undef NIMRA_CHECK_TABLE
    for (auto* cpu : r.ProcessorInfo())
        for (auto* cache : {cpu->L1Chache, cpu->L2Chache, cpu->L3Chache}) {
            if (cache) {
                ASSERT_TRUE(inside(cache->RAWCacheInformation));
            }
        }
    if (list.empty()) {
        EXPECT_EQ(objects, 0u) << "objects without a list";
    }
    nimra_test::TouchEverything(r);  // under the sanitizer: reads every byte they point to
}

// Consistently empty: no structure list and no typed object (the block may
// remain, as after LoadFromFile without the build).
bool IsEmpty(const TSMBios& r) {
    return r.SMBiosTablesList().empty() && r.BiosInfo() == nullptr && r.SysInfo() == nullptr &&
           r.ProcessorInfo().empty() && r.CacheInfo().empty();
}

// The load operations, each given the same table in the file form it reads.
struct TLoad {
    const char* Name;
    std::function<void(TSMBios&)> Run;
};

class LoadFaults : public ::testing::Test {
protected:
    // The files holding Table in every form; Major 3 gives a 3.x entry point.
    std::vector<TLoad> Loads(const Bytes& Table, bool WithImage) {
        const auto n = static_cast<uint32_t>(Table.size());
        WriteFile(Dir / u"t.dump", Dump(Table, 0, 3, 2));
        Bytes dmi = nimra_test::EntryPoint3(3, 2, n, 0x20);
        dmi.resize(0x20);
        dmi.insert(dmi.end(), Table.begin(), Table.end());
        WriteFile(Dir / u"t.bin", dmi);
        WriteFile(Dir / u"DMI", Table);
        WriteFile(Dir / u"smbios_entry_point", nimra_test::EntryPoint3(3, 2, n));
        std::vector<TLoad> loads = {
            {"LoadFromFile", [this](TSMBios& r) { r.LoadFromFile(U16(Dir / u"t.dump"), true); }},
            {"LoadFromFile without the build", [this](TSMBios& r) { r.LoadFromFile(U16(Dir / u"t.dump"), false); }},
            {"LoadFromDmidecodeDump", [this](TSMBios& r) { r.LoadFromDmidecodeDump(U16(Dir / u"t.bin")); }},
            {"LoadFromKernelTables",
             [this](TSMBios& r) { r.LoadFromKernelTables(U16(Dir / u"DMI"), U16(Dir / u"smbios_entry_point")); }},
            {"LoadFromMemory", [Table](TSMBios& r) { r.LoadFromMemory(Table, 3, 2); }},
        };
        if (WithImage) {  // a 2.x entry point holds a table of at most 64 KiB
            Bytes image(0x100, 0);
            Put(image, 0x40, EntryPoint({.TableLength = static_cast<uint16_t>(n), .TableAddress = 0x5F}));
            Put(image, 0x5F, Table);
            WriteFile(Dir / u"t.rom", image);
            loads.push_back({"FindAndLoadFromFile", [this](TSMBios& r) { r.FindAndLoadFromFile(U16(Dir / u"t.rom")); }});
        }
        return loads;
    }

    TempDir Dir;
};

// An 8 MiB all-zero table (4 Mi two-byte structures, a 32 MiB structure list)
// reloaded over a fixture while no allocation above 24 MiB succeeds.
TEST_F(LoadFaults, ReloadOutOfMemoryLeavesTheReader) {
    const auto fixture = nimra_test::LoadFixture("dell-latitude-d610");
    TempDir original;
    WriteFile(original / u"f.dump", Dump(fixture.Table, 0, 2, 3));
    for (const auto& load : Loads(Bytes(8 << 20, 0), false)) {
        SCOPED_TRACE(load.Name);
        TSMBios reader(U16(original / u"f.dump"));
        const std::string vendor = reader.BiosInfo()->VendorStr();
        const ReaderState before = Snapshot(reader);
        bool failed = false;
        try {
            TFailAbove limit(24 << 20);
            load.Run(reader);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectConsistent(reader));
        if (failed && !IsEmpty(reader)) {
            EXPECT_TRUE(Snapshot(reader) == before);
            EXPECT_EQ(reader.BiosInfo()->VendorStr(), vendor);
        }
    }
}

// Every allocation of every load, made to fail in turn: the reader stays as it
// was or consistently empty, and the load succeeds once nothing fails.
TEST_F(LoadFaults, EveryAllocationFailureLeavesTheReader) {
    const Bytes first = SampleTable();
    const auto fixture = nimra_test::LoadFixture("qemu-kvm-2007");
    TempDir original;
    WriteFile(original / u"f.dump", Dump(first));
    for (const auto& load : Loads(fixture.Table, true)) {
        SCOPED_TRACE(load.Name);
        for (long k = 0;; ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k));
            TSMBios reader(U16(original / u"f.dump"));
            const ReaderState before = Snapshot(reader);
            bool failed = false;
            try {
                TFailAt fail(k);
                load.Run(reader);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            ASSERT_NO_FATAL_FAILURE(ExpectConsistent(reader));
            if (!failed) {
                EXPECT_EQ(HeldTable(reader), fixture.Table);
                break;
            }
            EXPECT_TRUE(IsEmpty(reader) || Snapshot(reader) == before);
            ASSERT_LT(k, 10000) << "the load never succeeds";
        }
    }
}

}  // namespace
