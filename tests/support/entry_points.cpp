#include "support/entry_points.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace nimra_test {

namespace {

void PutLittleEndian(Bytes& Data, size_t At, uint64_t Value, size_t Size) {
    for (size_t i = 0; i < Size; ++i) Data[At + i] = static_cast<uint8_t>(Value >> (8 * i));
}

}  // namespace

void FixChecksum(Bytes& Data, size_t From, size_t Count, size_t At) {
    uint8_t sum = 0;
    Data[At] = 0;
    for (size_t i = From; i < From + Count; ++i) sum = static_cast<uint8_t>(sum + Data[i]);
    Data[At] = static_cast<uint8_t>(0x100 - sum);
}

Bytes EntryPoint2(uint8_t Major, uint8_t Minor, uint16_t TableLength, uint32_t TableAddress) {
    Bytes ep(0x1F, 0);
    std::copy_n("_SM_", 4, ep.begin());
    ep[5] = 0x1F;
    ep[6] = Major;
    ep[7] = Minor;
    std::copy_n("_DMI_", 5, ep.begin() + 0x10);
    PutLittleEndian(ep, 0x16, TableLength, 2);
    PutLittleEndian(ep, 0x18, TableAddress, 4);
    ep[0x1E] = static_cast<uint8_t>(Major << 4 | (Minor & 0x0F));
    FixChecksum(ep, 0x10, 0x0F, 0x15);
    FixChecksum(ep, 0, 0x1F, 4);
    return ep;
}

Bytes EntryPoint21(uint8_t Major, uint8_t Minor, uint16_t TableLength, uint32_t TableAddress, bool KernelCopy) {
    Bytes ep = EntryPoint2(Major, Minor, TableLength, TableAddress);
    ep[5] = 0x1E;
    FixChecksum(ep, 0, 0x1E, 4);
    if (KernelCopy) ep.resize(0x1E);
    return ep;
}

Bytes EntryPoint3(uint8_t Major, uint8_t Minor, uint32_t MaximumSize, uint64_t TableAddress,
                  uint8_t DocRevision) {
    Bytes ep(0x18, 0);
    std::copy_n("_SM3_", 5, ep.begin());
    ep[6] = 0x18;
    ep[7] = Major;
    ep[8] = Minor;
    ep[9] = DocRevision;
    ep[0x0A] = 1;
    PutLittleEndian(ep, 0x0C, MaximumSize, 4);
    PutLittleEndian(ep, 0x10, TableAddress, 8);
    FixChecksum(ep, 0, 0x18, 5);
    return ep;
}

Bytes DmidecodeDumpFile(const Bytes& EntryPoint, const Bytes& Table) {
    Bytes file = EntryPoint;
    // dmidecode writes the table's address as 20h, where it puts the table.
    if (file.size() >= 0x18 && std::equal(file.begin(), file.begin() + 5, "_SM3_")) {
        PutLittleEndian(file, 0x10, 0x20, 8);
        FixChecksum(file, 0, file[6], 5);
    } else if (file.size() >= 0x1E && std::equal(file.begin(), file.begin() + 4, "_SM_")) {
        PutLittleEndian(file, 0x18, 0x20, 4);
        FixChecksum(file, 0x10, 0x0F, 0x15);
        FixChecksum(file, 0, file[5], 4);
    }
    file.resize(0x20, 0);
    file.insert(file.end(), Table.begin(), Table.end());
    return file;
}

TKernelTables::TKernelTables() {
    static std::atomic<int> serial{0};
    FPath = std::filesystem::temp_directory_path() /
            ("nimra-kernel-tables-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
}

TKernelTables::TKernelTables(const Bytes& Table, uint8_t Major, uint8_t Minor) : TKernelTables() {
    const auto length = static_cast<uint32_t>(Table.size());
    Write(Major >= 3 ? EntryPoint3(Major, Minor, length)
                     : EntryPoint2(Major, Minor, static_cast<uint16_t>(length)),
          Table);
}

TKernelTables::~TKernelTables() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

void TKernelTables::Write(const Bytes& EntryPoint, const Bytes& Table) const {
    WriteFile("smbios_entry_point", EntryPoint);
    WriteFile("DMI", Table);
}

void TKernelTables::WriteFile(const std::string& Name, const Bytes& Data) const {
    std::ofstream out(FPath / Name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    if (!out) throw std::runtime_error("cannot write " + (FPath / Name).string());
}

}  // namespace nimra_test
