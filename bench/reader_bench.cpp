// Walk + list + typed build on synthetic tables of mixed types, and on a real
// table beside a plain memchr pass over the same bytes.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMRA_BENCH=ON -DBUILD_TESTING=OFF
//   cmake --build build/bench --target reader_bench && build/bench/bench/reader_bench

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "smbios/detail/test_seam.h"

using namespace usmbios;

namespace {

void Put(std::vector<uint8_t>& out, uint8_t type, uint8_t length, uint16_t handle,
         const std::vector<uint8_t>& body, const std::vector<std::string>& strings) {
    out.insert(out.end(), {type, length, static_cast<uint8_t>(handle), static_cast<uint8_t>(handle >> 8)});
    out.insert(out.end(), body.begin(), body.end());
    out.resize(out.size() + (length - 4 - body.size()), 0);
    for (const auto& s : strings) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    if (strings.empty()) out.push_back(0);
    out.push_back(0);
}

// Groups of processor + 2 caches + memory array + memory device + slot + OEM
// strings + an unwrapped type, with the links set, until Count structures.
std::vector<uint8_t> SyntheticTable(int Count) {
    std::vector<uint8_t> out;
    int made = 0;
    for (uint16_t g = 0; made < Count; ++g) {
        const uint16_t base = static_cast<uint16_t>(g * 8 + 1);
        auto lo = [](uint16_t h) { return static_cast<uint8_t>(h); };
        auto hi = [](uint16_t h) { return static_cast<uint8_t>(h >> 8); };
        const uint16_t l1 = base + 1, l2 = base + 2, arr = base + 3;
        std::vector<uint8_t> cpu(24, 0);
        cpu[0] = 1;
        cpu[22] = lo(l1), cpu[23] = hi(l1);
        std::vector<uint8_t> cpuTail = {lo(l2), hi(l2), 0xFF, 0xFF};
        cpu.insert(cpu.end(), cpuTail.begin(), cpuTail.end());
        const std::vector<std::pair<int, std::vector<uint8_t>>> kinds = {
            {4, cpu}, {7, {1}}, {7, {1}}, {16, {3, 3, 3}}, {17, {lo(arr), hi(arr)}},
            {9, {1, 0xA5}}, {11, {2}}, {130, {}}};
        const uint8_t lengths[] = {48, 27, 27, 23, 84, 17, 5, 20};
        for (size_t k = 0; k < kinds.size() && made < Count; ++k, ++made)
            Put(out, static_cast<uint8_t>(kinds[k].first), lengths[k], static_cast<uint16_t>(base + k),
                kinds[k].second, k % 2 ? std::vector<std::string>{"Slot 1", "Vendor"} : std::vector<std::string>{});
    }
    Put(out, 127, 4, 0xFEFF, {}, {});
    return out;
}

void LoadUnbuilt(TSMBios& reader, const std::vector<uint8_t>& table) {
    TRawSMBIOSData header{};
    header.SMBIOSMajorVersion = 3;
    detail::TReaderTestSeam::Load(reader, header, table, false);
}

void BM_ListAndBuild(benchmark::State& state) {
    const auto table = SyntheticTable(static_cast<int>(state.range(0)));
    TSMBios reader(false);
    LoadUnbuilt(reader, table);
    for (auto _ : state) {
        detail::TReaderTestSeam::ListAndBuild(reader);
        benchmark::DoNotOptimize(reader.ProcessorInfo().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["ns_per_structure"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListAndBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> RealTable() {
#ifdef NIMRA_FIXTURES_DIR
    std::ifstream in(std::string(NIMRA_FIXTURES_DIR) + "/tables/vmware-vm-128cpu.rsmb", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() > 8) return {bytes.begin() + 8, bytes.end()};
#endif
    return SyntheticTable(620);
}

void BM_RealTableBuild(benchmark::State& state) {
    const auto table = RealTable();
    TSMBios reader(false);
    LoadUnbuilt(reader, table);
    for (auto _ : state) {
        detail::TReaderTestSeam::ListAndBuild(reader);
        benchmark::DoNotOptimize(reader.ProcessorInfo().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_RealTableBuild);

// Every NUL of the table found with memchr: the floor of any walk.
void BM_RealTableMemchr(benchmark::State& state) {
    const auto table = RealTable();
    for (auto _ : state) {
        size_t nuls = 0;
        const uint8_t* p = table.data();
        const uint8_t* end = p + table.size();
        while (p < end) {
            const void* z = std::memchr(p, 0, static_cast<size_t>(end - p));
            if (!z) break;
            ++nuls;
            p = static_cast<const uint8_t*>(z) + 1;
        }
        benchmark::DoNotOptimize(nuls);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_RealTableMemchr);

// One memchr pass over a buffer of the table's size that holds no NUL: bandwidth.
void BM_RealTableScan(benchmark::State& state) {
    auto bytes = RealTable();
    for (auto& b : bytes) b |= 1;
    // Called through a volatile pointer so the compiler cannot hoist the pure call.
    const void* (*volatile memchr_fn)(const void*, int, size_t) = std::memchr;
    for (auto _ : state) benchmark::DoNotOptimize(memchr_fn(bytes.data(), 0, bytes.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RealTableScan);

}  // namespace

BENCHMARK_MAIN();
namespace {
void BM_ListOnly(benchmark::State& state) {
    const auto table = SyntheticTable(static_cast<int>(state.range(0)));
    TSMBios reader(false);
    LoadUnbuilt(reader, table);
    for (auto _ : state) {
        auto list = detail::TReaderTestSeam::GetSMBiosTablesList(reader);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["ns_per_structure"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}
