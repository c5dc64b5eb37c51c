// One get_hash call on Linux over a real table served as kernel-table files,
// beside reading those two files and nothing else; and 100 000 calls in a row
// with the process's resident memory before and after.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNIMRA_BENCH=ON -DBUILD_TESTING=OFF
//   cmake --build build/bench --target get_hash_bench && build/bench/bench/get_hash_bench
// Leaks: build with -DNIMRA_SANITIZE=ON (LeakSanitizer reports at exit), or run
// the Release program under valgrind --leak-check=full.

#include <benchmark/benchmark.h>

#if !defined(__linux__)
// The live source measured here is the Linux one.
int main() { return 0; }
#else

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "hardware_api/hardware_api.h"
#include "platform/live_table.h"
#include "support/entry_points.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& Path) {
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + Path);
    Bytes out;
    uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

// A kernel-table folder holding a fixture; the live source reads it while the
// object lives.
class TMachine {
public:
    explicit TMachine(const std::string& Fixture)
        : TMachine(ReadFile(std::string(NIMRA_FIXTURES_DIR) + "/tables/" + Fixture + ".rsmb")) {}
    ~TMachine() { usmbios::detail::SetKernelTablesDirectory(""); }
    std::string File(const char* Name) const { return (FTables.Path() / Name).string(); }

private:
    explicit TMachine(const Bytes& Dump) : FTables(Bytes(Dump.begin() + 8, Dump.end()), Dump[1], Dump[2]) {
        usmbios::detail::SetKernelTablesDirectory(FTables.Directory());
    }
    nimra_test::TKernelTables FTables;
};

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The floor: the two files the live source reads, read whole.
void BM_ReadKernelFiles(benchmark::State& State, const char* Fixture) {
    TMachine machine(Fixture);
    const std::string table = machine.File("DMI");
    const std::string entry = machine.File("smbios_entry_point");
    for (auto _ : State) {
        Bytes a = ReadFile(entry);
        Bytes b = ReadFile(table);
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
}

void BM_GetHash(benchmark::State& State, const char* Fixture) {
    TMachine machine(Fixture);
    THardwareHash hash{};
    for (auto _ : State) {
        get_hash(&hash);
        benchmark::DoNotOptimize(hash.Data);
    }
}

// 100 000 calls; the resident memory after the first 1 000 and after all.
void BM_GetHashMemory(benchmark::State& State) {
    TMachine machine("dell-xps13-9365");
    THardwareHash hash{};
    for (auto _ : State) {
        for (int i = 0; i < 1000; ++i) get_hash(&hash);
        const long before = ResidentKilobytes();
        for (int i = 1000; i < 100000; ++i) get_hash(&hash);
        const long after = ResidentKilobytes();
        State.counters["rss_before_kb"] = static_cast<double>(before);
        State.counters["rss_growth_kb"] = static_cast<double>(after - before);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReadKernelFiles, aaeon_1798B, "aaeon-up-cht01");
BENCHMARK_CAPTURE(BM_GetHash, aaeon_1798B, "aaeon-up-cht01");
BENCHMARK_CAPTURE(BM_ReadKernelFiles, xps13_5827B, "dell-xps13-9365");
BENCHMARK_CAPTURE(BM_GetHash, xps13_5827B, "dell-xps13-9365");
BENCHMARK_CAPTURE(BM_ReadKernelFiles, vmware128_29060B, "vmware-vm-128cpu");
BENCHMARK_CAPTURE(BM_GetHash, vmware128_29060B, "vmware-vm-128cpu");
BENCHMARK(BM_GetHashMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

#endif
