#include "kernel_tables.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace nimra_dll_test {

namespace {

void WriteFile(const std::filesystem::path& Path, const Bytes& Data) {
    std::ofstream out(Path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    if (!out) throw std::runtime_error("cannot write " + Path.string());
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
    ep[0x1E] = static_cast<uint8_t>(Major << 4 | (Minor & 0x0F));
    FixChecksum(ep, 0x10, 0x0F, 0x15);
    FixChecksum(ep, 0, 0x1F, 4);
    return ep;
}

}  // namespace

TKernelTables::TKernelTables(const Bytes& Table, uint8_t Major, uint8_t Minor) {
    static std::atomic<int> serial{0};
    FDirectory = std::filesystem::temp_directory_path() /
                 ("nimra-dll-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(FDirectory);
    WriteFile(FDirectory / "DMI", Table);
    WriteFile(FDirectory / "smbios_entry_point",
              EntryPoint(static_cast<uint32_t>(Table.size()), Major, Minor));
}

TKernelTables::~TKernelTables() {
    std::error_code ignored;
    std::filesystem::remove_all(FDirectory, ignored);
}

}  // namespace nimra_dll_test
