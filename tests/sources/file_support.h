#pragma once

// Helpers of the dump-file and image-search tests: a temporary folder, whole-file
// reads and writes, entry points, and a snapshot of what a reader holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "smbios/smbios.h"
#include "support/builder.h"
#include "support/entry_points.h"
#include "support/touch.h"

namespace nimra_files_test {

using nimra_test::Bytes;
namespace fs = std::filesystem;

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<unsigned> counter{0};
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        for (int attempt = 0;; ++attempt) {
            FPath = base / ("nimra-files-" + std::to_string(random()) + "-" + std::to_string(counter++));
            std::error_code error;
            if (fs::create_directory(FPath, error)) return;
            if (attempt > 100) throw std::runtime_error("cannot create a temp folder in " + base.string());
        }
    }
    ~TempDir() {
        std::error_code error;
        fs::remove_all(FPath, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return FPath; }
    fs::path operator/(const std::u16string& Name) const { return FPath / fs::path(Name); }

private:
    fs::path FPath;
};

// Makes Path the current folder until the object goes.
class CurrentDir {
public:
    explicit CurrentDir(const fs::path& Path) : FOld(fs::current_path()) { fs::current_path(Path); }
    ~CurrentDir() {
        std::error_code error;
        fs::current_path(FOld, error);
    }
    CurrentDir(const CurrentDir&) = delete;
    CurrentDir& operator=(const CurrentDir&) = delete;

private:
    fs::path FOld;
};

inline std::u16string U16(const fs::path& Path) { return Path.u16string(); }
// UTF-8 text of a path, as the library's messages carry it.
inline std::string Utf8(const fs::path& Path) {
    const auto text = Path.u8string();
    return std::string(text.begin(), text.end());
}

inline void WriteFile(const fs::path& Path, const Bytes& Content) {
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << "cannot write " << Path;
    out.write(reinterpret_cast<const char*>(Content.data()), static_cast<std::streamsize>(Content.size()));
    ASSERT_TRUE(out.good());
}

inline Bytes ReadFile(const fs::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << Path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A dump file's bytes: the 8 header bytes, then Table.
inline Bytes Dump(const Bytes& Table, uint8_t Used20 = 0, uint8_t Major = 2, uint8_t Minor = 7,
                  uint8_t Dmi = 0) {
    Bytes out{Used20, Major, Minor, Dmi, 0, 0, 0, 0};
    nimra_test::PutU32(out, 4, static_cast<uint32_t>(Table.size()));
    out.insert(out.end(), Table.begin(), Table.end());
    return out;
}

// A 31-byte SMBIOS 2.x entry point. Length is the byte at 05h; the checksum at
// 04h makes bytes 0 to Length-1 sum to 0 (when Length is 5 to 31).
struct EntryPointFields {
    uint16_t TableLength = 0;
    uint8_t Major = 2;
    uint8_t Minor = 7;
    uint8_t Revision = 0;
    uint8_t Length = 0x1F;
    uint32_t TableAddress = 0x000F0000;
    uint8_t Bcd = 0x27;
};
inline Bytes EntryPoint(const EntryPointFields& Fields) {
    Bytes ep = nimra_test::EntryPoint2(Fields.Major, Fields.Minor, Fields.TableLength, Fields.TableAddress);
    ep[0x05] = Fields.Length;
    nimra_test::PutU16(ep, 0x08, 0x100);
    ep[0x0A] = Fields.Revision;
    nimra_test::PutU16(ep, 0x1C, 10);
    ep[0x1E] = Fields.Bcd;
    nimra_test::FixChecksum(ep, 0x10, 0x0F, 0x15);
    ep[0x04] = 0;
    if (Fields.Length > 4) nimra_test::FixChecksum(ep, 0, std::min<size_t>(Fields.Length, 31), 0x04);
    return ep;
}

// Size bytes of pseudo-random filler (deterministic per Seed) that holds no
// "_SM_" anchor at a 16-byte boundary.
inline Bytes Filler(size_t Size, uint32_t Seed = 1) {
    Bytes out(Size);
    std::minstd_rand random(Seed);
    for (auto& b : out) b = static_cast<uint8_t>(random() >> 7);
    for (size_t p = 0; p + 4 <= Size; p += 16)
        if (out[p] == '_' && out[p + 1] == 'S' && out[p + 2] == 'M' && out[p + 3] == '_') out[p] = 0;
    return out;
}

// Copies Part into Image at Offset, growing Image when needed.
inline void Put(Bytes& Image, size_t Offset, const Bytes& Part) {
    if (Image.size() < Offset + Part.size()) Image.resize(Offset + Part.size());
    std::copy(Part.begin(), Part.end(), Image.begin() + static_cast<std::ptrdiff_t>(Offset));
}

// The table bytes the reader holds.
inline Bytes HeldTable(const usmbios::TSMBios& Reader) {
    const auto raw = Reader.RawSMBIOSData();
    if (raw.SMBIOSTableData == nullptr) return {};
    return Bytes(raw.SMBIOSTableData, raw.SMBIOSTableData + raw.Length);
}

// Everything observable that a load may change.
struct ReaderState {
    usmbios::TRawSMBIOSData Raw{};
    Bytes Table;
    std::vector<std::tuple<int, int, int, int32_t>> List;  // type, length, handle, index
    const void* Bios = nullptr;
    const void* Sys = nullptr;
    std::vector<const void*> Records;  // record pointers of the BIOS, system, processor and cache objects
    size_t TouchSum = 0;

    bool operator==(const ReaderState& o) const {
        return std::memcmp(&Raw, &o.Raw, 8) == 0 && Raw.SMBIOSTableData == o.Raw.SMBIOSTableData &&
               Table == o.Table && List == o.List && Bios == o.Bios && Sys == o.Sys &&
               Records == o.Records && TouchSum == o.TouchSum;
    }
};

inline ReaderState Snapshot(const usmbios::TSMBios& Reader) {
    ReaderState s;
    s.Raw = Reader.RawSMBIOSData();
    s.Table = HeldTable(Reader);
    for (const auto& e : Reader.SMBiosTablesList())
        s.List.emplace_back(e.Header.TableType, e.Header.Length, e.Header.Handle, e.index);
    s.Bios = Reader.BiosInfo();
    s.Sys = Reader.SysInfo();
    if (Reader.BiosInfo()) s.Records.push_back(Reader.BiosInfo()->RAWBiosInformation);
    if (Reader.SysInfo()) s.Records.push_back(Reader.SysInfo()->RAWSystemInformation);
    for (auto* p : Reader.ProcessorInfo()) s.Records.push_back(p->RAWProcessorInformation);
    for (auto* c : Reader.CacheInfo()) s.Records.push_back(c->RAWCacheInformation);
    s.TouchSum = nimra_test::TouchEverything(Reader);
    return s;
}

// A small valid table: BIOS, system, a processor linked to two caches.
inline Bytes SampleTable() {
    using nimra_test::Structure;
    Bytes bios = nimra_test::Body(0x18);
    bios[0] = 1;  // vendor string
    Bytes sys = nimra_test::Body(0x1B);
    sys[0] = 1;
    Bytes cpu = nimra_test::Body(0x2A);
    nimra_test::PutU16(cpu, 0x1A - 4, 0x0701);
    nimra_test::PutU16(cpu, 0x1C - 4, 0x0702);
    nimra_test::PutU16(cpu, 0x1E - 4, 0xFFFF);
    return nimra_test::Table({Structure{0, 0x0000, bios, {"Vendor"}},
                              Structure{1, 0x0001, sys, {"Maker"}},
                              Structure{4, 0x0400, cpu, {}},
                              Structure{7, 0x0701, nimra_test::Body(0x13), {}},
                              Structure{7, 0x0702, nimra_test::Body(0x13), {}}});
}

}  // namespace nimra_files_test
