// Processor decoders: strings, processor type, family (byte and word tables),
// upgrade (socket) and voltage.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "base/record_fields.h"
#include "smbios/decoders/code_table.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using decoders::LookupAnsi;
using decoders::StructString;
using decoders::TAnsiRow;

using decoders::CoversExactly;
using decoders::IsSortedTable;
using TRangeRow = decoders::TAnsiRangeRow;

constexpr TAnsiRow kProcessorTypes[] = {
    {0x01, "Other"},         {0x03, "Central Processor"}, {0x04, "Math Processor"},
    {0x05, "DSP Processor"}, {0x06, "Video Processor"},
};
static_assert(IsSortedTable(kProcessorTypes));

constexpr TAnsiRow kProcessorUpgrades[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Daughter Board"},
    {0x04, "ZIF Socket"},
    {0x05, "Replaceable Piggy Back"},
    {0x06, "None"},
    {0x07, "LIF Socket"},
    {0x08, "Slot 1"},
    {0x09, "Slot 2"},
    {0x0A, "370-pin socket"},
    {0x0B, "Slot A"},
    {0x0C, "Slot M"},
    {0x0D, "Socket 423"},
    {0x0E, "Socket A (Socket 462)"},
    {0x0F, "Socket 478"},
    {0x10, "Socket 754"},
    {0x11, "Socket 940"},
    {0x12, "Socket 939"},
    {0x13, "Socket mPGA604"},
    {0x14, "Socket LGA771"},
    {0x15, "Socket LGA775"},
    {0x16, "Socket S1"},
    {0x17, "Socket AM2"},
    {0x18, "Socket F (1207)"},
    {0x19, "Socket LGA1366"},
    {0x1A, "Socket G34"},
    {0x1B, "Socket AM3"},
    {0x1C, "Socket C32"},
    {0x1D, "Socket LGA1156"},
    {0x1E, "Socket LGA1567"},
    {0x1F, "Socket PGA988A"},
    {0x20, "Socket BGA1288"},
    {0x21, "Socket rPGA988B"},
    {0x22, "Socket BGA1023"},
    {0x23, "Socket BGA1224"},
    {0x24, "Socket BGA1155"},
    {0x25, "Socket LGA1356"},
    {0x26, "Socket LGA2011"},
    {0x27, "Socket FS1"},
    {0x28, "Socket FS2"},
    {0x29, "Socket FM1"},
    {0x2A, "Socket FM2"},
};
static_assert(IsSortedTable(kProcessorUpgrades) && std::size(kProcessorUpgrades) == 42);

// ProcessorFamily (offset 06h): every code 00h to FFh has a row.
constexpr TRangeRow kFamilyByByte[] = {
    {0x00, 0x00, "Unknown"},
    {0x01, 0x01, "Other"},
    {0x02, 0x02, "Unknown"},
    {0x03, 0x03, "8086"},
    {0x04, 0x04, "80286"},
    {0x05, 0x05, "Intel386 processor"},
    {0x06, 0x06, "Intel486 processor"},
    {0x07, 0x07, "8087"},
    {0x08, 0x08, "80287"},
    {0x09, 0x09, "80387"},
    {0x0A, 0x0A, "80487"},
    {0x0B, 0x0B, "Intel\xAE Pentium\xAE processor"},
    {0x0C, 0x0C, "Pentium\xAE Pro processor"},
    {0x0D, 0x0D, "Pentium\xAE II processor"},
    {0x0E, 0x0E, "Pentium\xAE processor with MMX technology"},
    {0x0F, 0x0F, "Intel\xAE Celeron\xAE processor"},
    {0x10, 0x10, "Pentium\xAE II Xeon processor"},
    {0x11, 0x11, "Pentium\xAE III processor"},
    {0x12, 0x12, "M1 Family"},
    {0x13, 0x13, "M2 Family"},
    {0x14, 0x14, "Intel\xAE Celeron\xAE M processor"},
    {0x15, 0x15, "Intel\xAE Pentium\xAE 4 HT processor"},
    {0x16, 0x17, "Available for assignment"},
    {0x18, 0x18, "AMD Duron Processor Family"},
    {0x19, 0x19, "K5 Family"},
    {0x1A, 0x1A, "K6 Family"},
    {0x1B, 0x1B, "K6-2"},
    {0x1C, 0x1C, "K6-3"},
    {0x1D, 0x1D, "AMD Athlon Processor Family"},
    {0x1E, 0x1E, "AMD29000 Family"},
    {0x1F, 0x1F, "K6-2+"},
    {0x20, 0x20, "Power PC Family"},
    {0x21, 0x21, "Power PC 601"},
    {0x22, 0x22, "Power PC 603"},
    {0x23, 0x23, "Power PC 603+"},
    {0x24, 0x24, "Power PC 604"},
    {0x25, 0x25, "Power PC 620"},
    {0x26, 0x26, "Power PC x704"},
    {0x27, 0x27, "Power PC 750"},
    {0x28, 0x28, "Intel\xAE Core Duo processor"},
    {0x29, 0x29, "Intel\xAE Core Duo mobile processor"},
    {0x2A, 0x2A, "Intel\xAE Core Solo mobile processor"},
    {0x2B, 0x2B, "Intel\xAE Atom processor"},
    {0x2C, 0x2F, "Available for assignment"},
    {0x30, 0x30, "Alpha Family"},
    {0x31, 0x31, "Alpha 21064"},
    {0x32, 0x32, "Alpha 21066"},
    {0x33, 0x33, "Alpha 21164"},
    {0x34, 0x34, "Alpha 21164PC"},
    {0x35, 0x35, "Alpha 21164a"},
    {0x36, 0x36, "Alpha 21264"},
    {0x37, 0x37, "Alpha 21364"},
    {0x38, 0x38, "AMD Turion II Ultra Dual-Core Mobile"},
    {0x39, 0x39, "AMD Turion II Dual-Core Mobile M Processor"},
    {0x3A, 0x3A, "AMD Athlon II Dual-Core M Processor"},
    {0x3B, 0x3B, "AMD Opteron 6100 Series Processor"},
    {0x3C, 0x3C, "AMD Opteron 4100 Series Processor"},
    {0x3D, 0x3D, "AMD Opteron 6200 Series Processor"},
    {0x3E, 0x3E, "AMD Opteron 4200 Series Processor"},
    {0x3F, 0x3F, "Available for assignment"},
    {0x40, 0x40, "MIPS Family"},
    {0x41, 0x41, "MIPS R4000"},
    {0x42, 0x42, "MIPS R4200"},
    {0x43, 0x43, "MIPS R4400"},
    {0x44, 0x44, "MIPS R4600"},
    {0x45, 0x45, "MIPS R10000"},
    {0x46, 0x46, "AMD C-Series Processor"},
    {0x47, 0x47, "AMD E-Series Processor"},
    {0x48, 0x48, "AMD A-Series Processor"},
    {0x49, 0x49, "AMD G-Series Processor"},
    {0x4A, 0x4F, "Available for assignment"},
    {0x50, 0x50, "SPARC Family"},
    {0x51, 0x51, "SuperSPARC"},
    {0x52, 0x52, "microSPARC II"},
    {0x53, 0x53, "microSPARC IIep"},
    {0x54, 0x54, "UltraSPARC"},
    {0x55, 0x55, "UltraSPARC II"},
    {0x56, 0x56, "UltraSPARC IIi"},
    {0x57, 0x57, "UltraSPARC III"},
    {0x58, 0x58, "UltraSPARC IIIi"},
    {0x59, 0x5F, "Available for assignment"},
    {0x60, 0x60, "68040 Family"},
    {0x61, 0x61, "68xxx"},
    {0x62, 0x62, "68000"},
    {0x63, 0x63, "68010"},
    {0x64, 0x64, "68020"},
    {0x65, 0x65, "68030"},
    {0x66, 0x6F, "Available for assignment"},
    {0x70, 0x70, "Hobbit Family"},
    {0x71, 0x77, "Available for assignment"},
    {0x78, 0x78, "Crusoe TM5000 Family"},
    {0x79, 0x79, "Crusoe TM3000 Family"},
    {0x7A, 0x7A, "Efficeon TM8000 Family"},
    {0x7B, 0x7F, "Available for assignment"},
    {0x80, 0x80, "Weitek"},
    {0x81, 0x81, "Available for assignment"},
    {0x82, 0x82, "Itanium processor"},
    {0x83, 0x83, "AMD Athlon 64 Processor Family"},
    {0x84, 0x84, "AMD Opteron Processor Family"},
    {0x85, 0x85, "AMD Sempron Processor Family"},
    {0x86, 0x86, "AMD Turion 64 Mobile Technology"},
    {0x87, 0x87, "Dual-Core AMD Opteron Processor"},
    {0x88, 0x88, "AMD Athlon 64 X2 Dual-Core Processor"},
    {0x89, 0x89, "AMD Turion 64 X2 Mobile Technology"},
    {0x8A, 0x8A, "Quad-Core AMD Opteron Processor"},
    {0x8B, 0x8B, "Third-Generation AMD Opteron"},
    {0x8C, 0x8C, "AMD Phenom FX Quad-Core Processor"},
    {0x8D, 0x8D, "AMD Phenom X4 Quad-Core Processor"},
    {0x8E, 0x8E, "AMD Phenom X2 Dual-Core Processor"},
    {0x8F, 0x8F, "AMD Athlon X2 Dual-Core Processor"},
    {0x90, 0x90, "PA-RISC Family"},
    {0x91, 0x91, "PA-RISC 8500"},
    {0x92, 0x92, "PA-RISC 8000"},
    {0x93, 0x93, "PA-RISC 7300LC"},
    {0x94, 0x94, "PA-RISC 7200"},
    {0x95, 0x95, "PA-RISC 7100LC"},
    {0x96, 0x96, "PA-RISC 7100"},
    {0x97, 0x9F, "Available for assignment"},
    {0xA0, 0xA0, "V30 Family"},
    {0xA1, 0xA1, "Quad-Core Intel\xAE Xeon\xAE processor 3200 Series"},
    {0xA2, 0xA2, "Dual-Core Intel\xAE Xeon\xAE processor 3000 Series"},
    {0xA3, 0xA3, "Quad-Core Intel\xAE Xeon\xAE processor 5300 Series"},
    {0xA4, 0xA4, "Dual-Core Intel\xAE Xeon\xAE processor 5100 Series"},
    {0xA5, 0xA5, "Dual-Core Intel\xAE Xeon\xAE processor 5000 Series"},
    {0xA6, 0xA6, "Dual-Core Intel\xAE Xeon\xAE processor LV"},
    {0xA7, 0xA7, "Dual-Core Intel\xAE Xeon\xAE processor ULV"},
    {0xA8, 0xA8, "Dual-Core Intel\xAE Xeon\xAE processor"},
    {0xA9, 0xAA, "Quad-Core Intel\xAE Xeon\xAE processor"},
    {0xAB, 0xAC, "Dual-Core Intel\xAE Xeon\xAE processor"},
    {0xAD, 0xAE, "Quad-Core Intel\xAE Xeon\xAE processor"},
    {0xAF, 0xAF, "Multi-Core Intel\xAE Xeon\xAE processor"},
    {0xB0, 0xB0, "Pentium\xAE III Xeon processor"},
    {0xB1, 0xB1, "Pentium\xAE III Processor with Intel"},
    {0xB2, 0xB2, "Pentium\xAE 4 Processor"},
    {0xB3, 0xB3, "Intel\xAE Xeon\xAE processor"},
    {0xB4, 0xB4, "AS400 Family"},
    {0xB5, 0xB5, "Intel\xAE Xeon processor MP"},
    {0xB6, 0xB6, "AMD Athlon XP Processor Family"},
    {0xB7, 0xB7, "AMD Athlon MP Processor Family"},
    {0xB8, 0xB8, "Intel\xAE Itanium\xAE 2 processor"},
    {0xB9, 0xB9, "Intel\xAE Pentium\xAE M processor"},
    {0xBA, 0xBA, "Intel\xAE Celeron\xAE D processor"},
    {0xBB, 0xBB, "Intel\xAE Pentium\xAE D processor"},
    {0xBC, 0xBC, "Intel\xAE Pentium\xAE Processor Extreme"},
    {0xBD, 0xBD, "Intel\xAE Core Solo Processor"},
    {0xBE, 0xBE, "Reserved"},
    {0xBF, 0xBF, "Intel\xAE Core 2 Duo Processor"},
    {0xC0, 0xC0, "Intel\xAE Core 2 Solo processor"},
    {0xC1, 0xC1, "Intel\xAE Core 2 Extreme processor"},
    {0xC2, 0xC2, "Intel\xAE Core 2 Quad processor"},
    {0xC3, 0xC3, "Intel\xAE Core 2 Extreme mobile"},
    {0xC4, 0xC4, "Intel\xAE Core 2 Duo mobile processor"},
    {0xC5, 0xC5, "Intel\xAE Core 2 Solo mobile processor"},
    {0xC6, 0xC6, "Intel\xAE Core i7 processor"},
    {0xC7, 0xC7, "Dual-Core Intel\xAE Celeron\xAE processor"},
    {0xC8, 0xC8, "IBM390 Family"},
    {0xC9, 0xC9, "G4"},
    {0xCA, 0xCA, "G5"},
    {0xCB, 0xCB, "ESA/390 G6"},
    {0xCC, 0xCC, "z/Architectur base"},
    {0xCD, 0xCD, "Intel\xAE Core i5 processor"},
    {0xCE, 0xCE, "Intel\xAE Core i3 processor"},
    {0xCF, 0xD1, "Available for assignment"},
    {0xD2, 0xD2, "VIA C7-M Processor Family"},
    {0xD3, 0xD3, "VIA C7-D Processor Family"},
    {0xD4, 0xD4, "VIA C7 Processor Family"},
    {0xD5, 0xD5, "VIA Eden Processor Family"},
    {0xD6, 0xD6, "Multi-Core Intel\xAE Xeon\xAE processor"},
    {0xD7, 0xD7, "Dual-Core Intel\xAE Xeon\xAE processor 3xxx Series"},
    {0xD8, 0xD8, "Quad-Core Intel\xAE Xeon\xAE processor 3xxx Series"},
    {0xD9, 0xD9, "VIA Nano Processor Family"},
    {0xDA, 0xDA, "Dual-Core Intel\xAE Xeon\xAE processor 5xxx Series"},
    {0xDB, 0xDB, "Quad-Core Intel\xAE Xeon\xAE processor 5xxx Series"},
    {0xDC, 0xDC, "Available for assignment"},
    {0xDD, 0xDD, "Dual-Core Intel\xAE Xeon\xAE processor 7xxx Series"},
    {0xDE, 0xDE, "Quad-Core Intel\xAE Xeon\xAE processor 7xxx Series"},
    {0xDF, 0xDF, "Multi-Core Intel\xAE Xeon\xAE processor 7xxx Series"},
    {0xE0, 0xE0, "Multi-Core Intel\xAE Xeon\xAE processor 3400 Series"},
    {0xE1, 0xE5, "Available for assignment"},
    {0xE6, 0xE6, "Embedded AMD Opteron Quad-Core Processor Family"},
    {0xE7, 0xE7, "AMD Phenom Triple-Core Processor Family"},
    {0xE8, 0xE8, "AMD Turion Ultra Dual-Core Mobile Processor Family"},
    {0xE9, 0xE9, "AMD Turion Dual-Core Mobile Processor Family"},
    {0xEA, 0xEA, "AMD Athlon Dual-Core Processor Family"},
    {0xEB, 0xEB, "AMD Sempron SI Processor Family"},
    {0xEC, 0xEC, "AMD Phenom II Processor Family"},
    {0xED, 0xED, "AMD Athlon II Processor Family"},
    {0xEE, 0xEE, "Six-Core AMD Opteron Processor Family"},
    {0xEF, 0xEF, "AMD Sempron M Processor Family"},
    {0xF0, 0xF9, "Available for assignment"},
    {0xFA, 0xFA, "i860"},
    {0xFB, 0xFB, "i960"},
    {0xFC, 0xFD, "Available for assignment"},
    {0xFE, 0xFE, "Indicator to obtain the processor family from the Processor"},
    {0xFF, 0xFF, "Reserved"},
};
static_assert(IsSortedTable(kFamilyByByte) && CoversExactly(kFamilyByByte, 0x00, 0xFF));

// ProcessorFamily2 (offset 28h), used from 00FFh up.
constexpr TRangeRow kFamilyByWord[] = {
    {0x00FF, 0x00FF, "Unknown"},
    {0x0100, 0x0103, "These values are available for assignment"},
    {0x0104, 0x0104, "SH-3"},
    {0x0105, 0x0105, "SH-4"},
    {0x0106, 0x0117, "These values are available for assignment"},
    {0x0118, 0x0118, "ARM"},
    {0x0119, 0x0119, "StrongARM"},
    {0x011A, 0x012B, "These values are available for assignment"},
    {0x012C, 0x012C, "6x86"},
    {0x012D, 0x012D, "MediaGX"},
    {0x012E, 0x012E, "MII"},
    {0x012F, 0x013F, "These values are available for assignment"},
    {0x0140, 0x0140, "WinChip"},
    {0x0141, 0x015D, "These values are available for assignment"},
    {0x015E, 0x015E, "DSP"},
    {0x015F, 0x01F3, "These values are available for assignment"},
    {0x01F4, 0x01F4, "Video Processor"},
    {0x01F5, 0x01FF, "These values are available for assignment"},
    {0x0200, 0xFFFD, "Available for assignment"},
    {0xFFFE, 0xFFFF, "Reserved"},
};
static_assert(IsSortedTable(kFamilyByWord) && CoversExactly(kFamilyByWord, 0x00FF, 0xFFFF));

// Bits 6..0 of Voltaje in tenths of a volt, as doubles: n / 10 for every n. A table
// keeps the result the exact double on 32-bit x86, where a quotient computed at run
// time stays in an x87 register with extended precision.
constexpr std::array<double, 128> kTenthsOfVolt = [] {
    std::array<double, 128> t{};
    for (size_t n = 0; n < t.size(); ++n) t[n] = static_cast<double>(n) / 10;
    return t;
}();

}  // namespace

std::string TProcessorInformation::ProcessorManufacturerStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->ProcessorManufacturer) : std::string();
}

std::string TProcessorInformation::SocketDesignationStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->SocketDesignation) : std::string();
}

std::string TProcessorInformation::ProcessorTypeStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return LookupAnsi(kProcessorTypes, raw ? raw->ProcessorType : 0);
}

std::string TProcessorInformation::ProcessorFamilyStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    if (raw == nullptr) return std::string(decoders::kUnknown);
    if (UsesProcessorFamily2(raw)) return LookupAnsi(kFamilyByWord, raw->ProcessorFamily2);
    return LookupAnsi(kFamilyByByte, raw->ProcessorFamily);
}

std::string TProcessorInformation::ProcessorVersionStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->ProcessorVersion) : std::string();
}

double TProcessorInformation::GetProcessorVoltaje() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    if (raw == nullptr) return 0.0;
    const uint8_t v = raw->Voltaje;
    if (v & 0x80) return kTenthsOfVolt[v & 0x7F];
    if (v & 0x01) return 5.0;
    if (v & 0x02) return 3.3;
    if (v & 0x04) return 2.9;
    return 0.0;
}

std::string TProcessorInformation::ProcessorUpgradeStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return LookupAnsi(kProcessorUpgrades, raw ? raw->ProcessorUpgrade : 0);
}

std::string TProcessorInformation::SerialNumberStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->SerialNumber) : std::string();
}

std::string TProcessorInformation::AssetTagStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->AssetTag) : std::string();
}

std::string TProcessorInformation::PartNumberStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->PartNumber) : std::string();
}

}  // namespace usmbios
