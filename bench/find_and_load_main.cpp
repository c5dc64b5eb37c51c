// Firmware-image search benchmark helper (driven by bench/file_search.sh).
//
//   find_and_load make IMAGE MIB DUMP   writes an image of MIB MiB of filler with
//                                       DUMP's table behind a valid entry point
//                                       512 KiB before the end
//   find_and_load search IMAGE          FindAndLoadFromFile, then prints the
//                                       seconds taken, the table and peak memory

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "smbios/smbios.h"

namespace {

std::u16string Wide(const char* Text) {
    const std::string s(Text);
    return std::u16string(s.begin(), s.end());  // the script passes ASCII paths
}

int Make(const char* Image, long MiB, const char* DumpName) {
    std::ifstream dump(DumpName, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>()};
    if (bytes.size() < 8 || bytes.size() - 8 > 0xFFFF || MiB < 2) {
        std::fprintf(stderr, "bad dump %s or size\n", DumpName);
        return 2;
    }
    const std::vector<uint8_t> table(bytes.begin() + 8, bytes.end());
    const uint64_t size = static_cast<uint64_t>(MiB) << 20;
    const uint64_t at = size - (512 << 10);

    std::vector<uint8_t> ep(31, 0);
    std::memcpy(ep.data(), "_SM_", 4);
    ep[0x05] = 0x1F;
    ep[0x06] = bytes[1];
    ep[0x07] = bytes[2];
    ep[0x0A] = bytes[3];
    std::memcpy(ep.data() + 0x10, "_DMI_", 5);
    ep[0x16] = static_cast<uint8_t>(table.size());
    ep[0x17] = static_cast<uint8_t>(table.size() >> 8);
    uint8_t sum = 0;
    for (uint8_t b : ep) sum = static_cast<uint8_t>(sum + b);
    ep[0x04] = static_cast<uint8_t>(0x100 - sum);

    std::FILE* out = std::fopen(Image, "wb");
    if (!out) return 2;
    std::vector<uint8_t> chunk(1 << 20);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (uint64_t base = 0; base < size; base += chunk.size()) {
        for (size_t i = 0; i < chunk.size(); i += 8) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            std::memcpy(chunk.data() + i, &state, 8);
        }
        // Every 16-byte boundary starts with "_S" half the time and never with "_SM_",
        // so the anchor test does real work on each candidate.
        for (size_t i = 0; i < chunk.size(); i += 16) {
            if (chunk[i] & 1) chunk[i] = '_', chunk[i + 1] = 'S';
            if (chunk[i + 2] == 'M') chunk[i + 2] = 'N';
        }
        if (at >= base && at < base + chunk.size()) {
            std::memcpy(chunk.data() + (at - base), ep.data(), ep.size());
            std::memcpy(chunk.data() + (at - base) + ep.size(), table.data(), table.size());
        }
        if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) return 2;
    }
    return std::fclose(out) == 0 ? 0 : 2;
}

int Search(const char* Image) {
    usmbios::TSMBios reader(false);
    const auto start = std::chrono::steady_clock::now();
    try {
        reader.FindAndLoadFromFile(Wide(Image));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("search %.3f s, table %u bytes, %zu structures, peak RSS %ld KiB\n", seconds,
                reader.RawSMBIOSData().Length, reader.SMBiosTablesList().size(), usage.ru_maxrss);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], std::atol(argv[3]), argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "search") == 0) return Search(argv[2]);
    std::fprintf(stderr, "usage: %s make IMAGE MIB DUMP | search IMAGE\n", argv[0]);
    return 2;
}
