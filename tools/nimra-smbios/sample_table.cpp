#include "sample_table.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "base/byte_order.h"
#include "base/structure_bytes.h"

namespace nimra_tool {

namespace {

// One structure: its formatted area (header included) and its strings.
class TStructure {
public:
    TStructure(uint8_t Type, uint16_t Handle, uint8_t Length) : FBytes(Length, 0) {
        FBytes[0] = Type;
        FBytes[1] = Length;
        U16(2, Handle);
    }
    TStructure& U8(size_t At, uint8_t V) { FBytes.at(At) = V; return *this; }
    TStructure& U16(size_t At, uint16_t V) { return Store(At, 2, [&](uint8_t* p) { usmbios::StoreLE16(p, V); }); }
    TStructure& U32(size_t At, uint32_t V) { return Store(At, 4, [&](uint8_t* p) { usmbios::StoreLE32(p, V); }); }
    TStructure& U64(size_t At, uint64_t V) { return Store(At, 8, [&](uint8_t* p) { usmbios::StoreLE64(p, V); }); }
    TStructure& Strings(std::initializer_list<const char*> Texts) {
        for (const char* t : Texts) FStrings.emplace_back(t);
        return *this;
    }
    void AppendTo(std::vector<uint8_t>& Out) const { usmbios::AppendStructure(Out, FBytes, FStrings); }

private:
    // Stores Size bytes at At (inside the formatted area) through Put.
    template <class F>
    TStructure& Store(size_t At, size_t Size, F&& Put) {
        if (At + Size > FBytes.size()) throw std::out_of_range("sample field past the formatted area");
        Put(FBytes.data() + At);
        return *this;
    }

    std::vector<uint8_t> FBytes;
    std::vector<std::string> FStrings;
};

uint16_t H(uint8_t Type, uint8_t Index) { return static_cast<uint16_t>(Type << 8 | Index); }

// Three caches of the processor: level, handle index, socket, size field, type, associativity.
TStructure Cache(uint8_t Index, uint8_t Level, const char* Socket, uint16_t Size, uint8_t CacheType,
                 uint8_t Associativity) {
    TStructure s(7, H(7, Index), 19);
    s.U8(4, 1)
        .U16(5, static_cast<uint16_t>(0x0180 | (Level - 1)))  // enabled, internal, write-back
        .U16(7, Size)
        .U16(9, Size)
        .U16(0x0B, 0x0020)  // synchronous
        .U16(0x0D, 0x0020)
        .U8(0x0F, 0)
        .U8(0x10, 0x06)     // multi-bit ECC
        .U8(0x11, CacheType)
        .U8(0x12, Associativity)
        .Strings({Socket});
    return s;
}

TStructure MemoryDevice(uint8_t Index, uint16_t SizeMB, std::initializer_list<const char*> Strings) {
    TStructure s(17, H(17, Index), 40);
    s.U16(4, H(16, 0)).U16(6, 0xFFFE).U16(8, 64).U16(0x0A, 64).U16(0x0C, SizeMB)
        .U8(0x0E, 0x09)   // DIMM
        .U8(0x0F, 0)
        .U8(0x10, 1).U8(0x11, 2)
        .U8(0x12, 0x18)   // DDR3
        .U16(0x13, SizeMB ? 0x0080 : 0x0004)
        .U16(0x15, SizeMB ? 1600 : 0)
        .U8(0x17, 3).U8(0x18, 4).U8(0x19, 5).U8(0x1A, 6)
        .U8(0x1B, SizeMB ? 2 : 0)
        .U32(0x1C, 0)
        .U16(0x20, SizeMB ? 1600 : 0)
        .U16(0x22, 1350).U16(0x24, 1500).U16(0x26, SizeMB ? 1500 : 0)
        .Strings(Strings);
    return s;
}

TStructure Probe(uint8_t Type, uint8_t Index, const char* Description, uint8_t LocationAndStatus,
                 uint16_t Maximum, uint16_t Minimum, uint16_t Resolution, uint16_t Tolerance,
                 uint16_t Accuracy, uint16_t Nominal) {
    TStructure s(Type, H(Type, Index), 22);
    s.U8(4, 1).U8(5, LocationAndStatus).U16(6, Maximum).U16(8, Minimum).U16(0x0A, Resolution)
        .U16(0x0C, Tolerance).U16(0x0E, Accuracy).U32(0x10, 0).U16(0x14, Nominal)
        .Strings({Description});
    return s;
}

}  // namespace

std::vector<uint8_t> SampleTable() {
    std::vector<TStructure> s;
    s.push_back(TStructure(0, H(0, 0), 24)
                    .U8(4, 1).U8(5, 2).U16(6, 0xF000).U8(8, 3).U8(9, 0xFF)
                    .U64(0x0A, 0x000000000BE99880)
                    .U8(0x12, 0x03).U8(0x13, 0x0D).U8(0x14, 1).U8(0x15, 7).U8(0x16, 1).U8(0x17, 2)
                    .Strings({"Nimra Firmware Works", "NF 1.07", "03/14/2025"}));
    TStructure system(1, H(1, 0), 27);
    system.U8(4, 1).U8(5, 2).U8(6, 3).U8(7, 4).U8(0x18, 6).U8(0x19, 5).U8(0x1A, 6);
    const uint8_t uuid[16] = {0x42, 0x9A, 0x61, 0x4C, 0x1D, 0x07, 0x4E, 0x11,
                              0x9B, 0x2F, 0x00, 0x1E, 0x67, 0xA4, 0x20, 0x25};
    for (int i = 0; i < 16; ++i) system.U8(static_cast<size_t>(8 + i), uuid[i]);
    system.Strings({"Nimra Systems", "Workstation NS-420", "Rev. B", "NS420-0042-7781", "NS420-EU", "Workstation"});
    s.push_back(system);
    s.push_back(TStructure(2, H(2, 0), 15)
                    .U8(4, 1).U8(5, 2).U8(6, 3).U8(7, 4).U8(8, 5).U8(9, 0x09).U8(0x0A, 6)
                    .U16(0x0B, H(3, 0)).U8(0x0D, 0x0A).U8(0x0E, 0)
                    .Strings({"Nimra Systems", "NB-420 Mainboard", "1.02", "NB4200000917", "Asset-00917",
                              "Main bay"}));
    s.push_back(TStructure(3, H(3, 0), 21)
                    .U8(4, 1).U8(5, 0x03).U8(6, 2).U8(7, 3).U8(8, 4)
                    .U8(9, 3).U8(0x0A, 3).U8(0x0B, 3).U8(0x0C, 3).U32(0x0D, 0)
                    .U8(0x11, 0).U8(0x12, 1).U8(0x13, 0).U8(0x14, 0)
                    .Strings({"Nimra Systems", "Rev. B", "NSC-0042-7781", "Chassis-00917"}));
    s.push_back(Cache(0, 1, "L1 Cache", 384, 0x04, 0x07));
    s.push_back(Cache(1, 2, "L2 Cache", 0x8000 | 192, 0x05, 0x07));
    s.push_back(Cache(2, 3, "L3 Cache", 0x8000 | 384, 0x05, 0x08));
    s.push_back(TStructure(4, H(4, 0), 42)
                    .U8(4, 1).U8(5, 0x03).U8(6, 0xC6).U8(7, 2)
                    .U64(8, 0xBFEBFBFF000906EAull)
                    .U8(0x10, 3).U8(0x11, 0x8B)
                    .U16(0x12, 100).U16(0x14, 4800).U16(0x16, 3600)
                    .U8(0x18, 0x41).U8(0x19, 0x06)
                    .U16(0x1A, H(7, 0)).U16(0x1C, H(7, 1)).U16(0x1E, H(7, 2))
                    .U8(0x20, 4).U8(0x21, 5).U8(0x22, 6)
                    .U8(0x23, 12).U8(0x24, 12).U8(0x25, 24)
                    .U16(0x26, 0x00FC).U16(0x28, 0x00C6)
                    .Strings({"CPU0", "Nimra Silicon", "Nimra NX-12 @ 3.60GHz", "NX12-0000-5521", "CPU-Asset-1",
                              "NX-12-3600"}));
    s.push_back(TStructure(5, H(5, 0), 18)
                    .U8(4, 0x06).U8(5, 0x04).U8(6, 0x03).U8(7, 0x03).U8(8, 0x0B)
                    .U16(9, 0x0004).U16(0x0B, 0x0100).U8(0x0D, 0x02).U8(0x0E, 1)
                    .U16(0x0F, H(6, 0)).U8(0x11, 0x04));
    s.push_back(TStructure(6, H(6, 0), 12)
                    .U8(4, 1).U8(5, 0x01).U8(6, 0).U16(7, 0x0100).U8(9, 0x0B).U8(0x0A, 0x0B).U8(0x0B, 0)
                    .Strings({"DIMM_A1"}));
    s.push_back(TStructure(8, H(8, 0), 9)
                    .U8(4, 1).U8(5, 0x00).U8(6, 2).U8(7, 0x12).U8(8, 0x10)
                    .Strings({"J1A1", "USB 3.2 Type-A"}));
    s.push_back(TStructure(8, H(8, 1), 9)
                    .U8(4, 1).U8(5, 0x00).U8(6, 2).U8(7, 0x0B).U8(8, 0x1F)
                    .Strings({"J3A1", "Network"}));
    s.push_back(TStructure(8, H(8, 2), 9)
                    .U8(4, 1).U8(5, 0x30).U8(6, 0).U8(7, 0x00).U8(8, 0xFF)
                    .Strings({"J9 (vendor header)"}));
    s.push_back(TStructure(9, H(9, 0), 17)
                    .U8(4, 1).U8(5, 0xB6).U8(6, 0x0D).U8(7, 0x04).U8(8, 0x04).U16(9, 1)
                    .U8(0x0B, 0x04).U8(0x0C, 0x01).U16(0x0D, 0).U8(0x0F, 0x01).U8(0x10, 0x00)
                    .Strings({"PCIE1"}));
    s.push_back(TStructure(10, H(10, 0), 8)
                    .U8(4, 0x83).U8(5, 1).U8(6, 0x85).U8(7, 2)
                    .Strings({"Nimra Graphics", "Nimra 2.5G Ethernet"}));
    s.push_back(TStructure(11, H(11, 0), 5).U8(4, 2).Strings({"Nimra build 2025.03", "Sample table"}));
    s.push_back(TStructure(12, H(12, 0), 5).U8(4, 1).Strings({"JP1: clear CMOS"}));
    s.push_back(TStructure(13, H(13, 0), 22).U8(4, 2).U8(5, 0x01).U8(0x15, 1).Strings({"enUS", "deDE"}));
    s.push_back(TStructure(14, H(14, 0), 8).U8(4, 1).U8(5, 7).U16(6, H(7, 0)).Strings({"Processor caches"}));
    s.push_back(TStructure(16, H(16, 0), 23)
                    .U8(4, 0x03).U8(5, 0x03).U8(6, 0x06).U32(7, 0x04000000).U16(0x0B, 0xFFFE).U16(0x0D, 2)
                    .U64(0x0F, 0));
    s.push_back(MemoryDevice(0, 8192, {"DIMM_A1", "BANK 0", "Nimra Memory", "0A1B2C3D", "DIMM-Asset-A1",
                                        "NM3-8G-1600"}));
    s.push_back(MemoryDevice(1, 0, {"DIMM_B1", "BANK 1", "Not Specified", "Not Specified", "Not Specified",
                                    "Not Specified"}));
    s.push_back(TStructure(19, H(19, 0), 31)
                    .U32(4, 0).U32(8, 0x00FFFFFF).U16(0x0C, H(16, 0)).U8(0x0E, 1).U64(0x0F, 0).U64(0x17, 0));
    s.push_back(TStructure(20, H(20, 0), 35)
                    .U32(4, 0).U32(8, 0x00FFFFFF).U16(0x0C, H(17, 0)).U16(0x0E, H(19, 0))
                    .U8(0x10, 1).U8(0x11, 1).U8(0x12, 1).U64(0x13, 0).U64(0x1B, 0));
    s.push_back(TStructure(21, H(21, 0), 7).U8(4, 0x07).U8(5, 0x04).U8(6, 2));
    s.push_back(TStructure(22, H(22, 0), 26)
                    .U8(4, 1).U8(5, 2).U8(6, 0).U8(7, 0).U8(8, 3).U8(9, 0x02)
                    .U16(0x0A, 5000).U16(0x0C, 11400).U8(0x0E, 4).U8(0x0F, 2).U16(0x10, 0x2A17)
                    .U16(0x12, static_cast<uint16_t>((2024 - 1980) << 9 | 6 << 5 | 15))
                    .U8(0x14, 5).U8(0x15, 1).U32(0x16, 0)
                    .Strings({"Rear bay", "Nimra Power", "NP-42 Battery", "1.1", "LION"}));
    s.push_back(Probe(26, 0, "CPU Core", 0x63, 1500, 600, 10, 50, 100, 1100));
    s.push_back(TStructure(27, H(27, 0), 15)
                    .U16(4, H(28, 0)).U8(6, 0x63).U8(7, 1).U32(8, 0).U16(0x0C, 2400).U8(0x0E, 1)
                    .Strings({"CPU Fan"}));
    s.push_back(Probe(28, 0, "CPU Die", 0x63, 1000, 0, 10, 20, 50, 450));
    s.push_back(Probe(29, 0, "12V Rail", 0x64, 20000, 0, 10, 100, 100, 8000));
    s.push_back(TStructure(200, H(200, 0), 6).U16(4, 0x5A5A).Strings({"Nimra OEM data"}));
    s.push_back(TStructure(127, H(127, 0), 4));

    std::vector<uint8_t> table;
    for (const auto& structure : s) structure.AppendTo(table);
    return table;
}

}  // namespace nimra_tool
