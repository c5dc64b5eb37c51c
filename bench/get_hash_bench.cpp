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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "hardware_api/hardware_api.h"
#include "smbios/live_source.h"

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

void WriteFile(const std::filesystem::path& Path, const Bytes& Data) {
    std::ofstream out(Path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
}

void FixChecksum(Bytes& Data, size_t From, size_t Count, size_t At) {
    uint8_t sum = 0;
    Data[At] = 0;
    for (size_t i = From; i < From + Count; ++i) sum = static_cast<uint8_t>(sum + Data[i]);
    Data[At] = static_cast<uint8_t>(0x100 - sum);
}

Bytes EntryPoint(uint32_t TableLength, uint8_t Major, uint8_t Minor) {
    if (Major >= 3) {
        Bytes ep(0x18, 0);
        std::copy_n("_SM3_", 5, ep.begin());
        ep[6] = 0x18;
        ep[7] = Major;
        ep[8] = Minor;
        ep[0x0A] = 1;
        for (int i = 0; i < 4; ++i) ep[0x0C + i] = (TableLength >> (8 * i)) & 0xFF;
        FixChecksum(ep, 0, 0x18, 5);
        return ep;
    }
    Bytes ep(0x1F, 0);
    std::copy_n("_SM_", 4, ep.begin());
    ep[5] = 0x1F;
    ep[6] = Major;
    ep[7] = Minor;
    std::copy_n("_DMI_", 5, ep.begin() + 0x10);
    ep[0x16] = TableLength & 0xFF;
    ep[0x17] = (TableLength >> 8) & 0xFF;
    FixChecksum(ep, 0x10, 0x0F, 0x15);
    FixChecksum(ep, 0, 0x1F, 4);
    return ep;
}

// A kernel-table folder holding a fixture; the live source reads it while the
// object lives.
class TMachine {
public:
    explicit TMachine(const std::string& Fixture) {
        const Bytes dump = ReadFile(std::string(NIMRA_FIXTURES_DIR) + "/tables/" + Fixture + ".rsmb");
        const Bytes table(dump.begin() + 8, dump.end());
        FDirectory = std::filesystem::temp_directory_path() /
                     ("nimra-get-hash-bench-" + std::to_string(getpid()) + "-" + Fixture);
        std::filesystem::create_directories(FDirectory);
        WriteFile(FDirectory / "DMI", table);
        WriteFile(FDirectory / "smbios_entry_point",
                  EntryPoint(static_cast<uint32_t>(table.size()), dump[1], dump[2]));
        usmbios::detail::SetKernelTablesDirectory(FDirectory.string());
    }
    ~TMachine() {
        usmbios::detail::SetKernelTablesDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(FDirectory, ignored);
    }
    std::string File(const char* Name) const { return (FDirectory / Name).string(); }

private:
    std::filesystem::path FDirectory;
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
