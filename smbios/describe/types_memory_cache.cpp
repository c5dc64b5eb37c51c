// Memory Controller (5), Memory Module (6) and Cache (7) Information.

#include <array>
#include <iterator>

#include "smbios/catalog/cache_codes.h"
#include "smbios/catalog/memory_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/types_processor.h"

namespace usmbios::describe::detail {

namespace {

// A bit list whose items go one per line, or "None" when no listed bit is set.
bool ListOrNone(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t bits = View.Load(Row.Offset, Row.Width);
    Field.Raw = bits;
    BitItems(*Row.Bits, bits, Field.Items);
    if (Field.Items.empty()) Field.Text = "None";
    return true;
}

// The same on one line, separated by spaces.
bool LineOrNone(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t bits = View.Load(Row.Offset, Row.Width);
    Field.Raw = bits;
    std::vector<std::string> names;
    BitItems(*Row.Bits, bits, names);
    for (const std::string& name : names) Field.Text += (Field.Text.empty() ? "" : " ") + name;
    if (Field.Text.empty()) Field.Text = "None";
    return true;
}

// --- Memory Controller Information --------------------------------------------

constexpr const TCodeTable& ErrorDetectingMethods = catalog::kMemoryErrorDetectingMethods;

constexpr TBitRow ErrorCorrectingRows[] = {
    {0, "Other"},
    {1, "Unknown"},
    {2, "None"},
    {3, "Single-bit Error Correcting"},
    {4, "Double-bit Error Correcting"},
    {5, "Error Scrubbing"},
};
constexpr TBitTable ErrorCorrecting{ErrorCorrectingRows};

constexpr const TCodeTable& Interleaves = catalog::kMemoryInterleaves;

constexpr TBitRow SpeedRows[] = {{0, "Other"}, {1, "Unknown"}, {2, "70 ns"}, {3, "60 ns"}, {4, "50 ns"}};
constexpr TBitTable Speeds{SpeedRows};

// Module types of both the controller's supported list and a module's type.
constexpr TBitRow ModuleTypeRows[] = {
    {0, "Other"}, {1, "Unknown"}, {2, "Standard"}, {3, "FPM"},       {4, "EDO"},   {5, "Parity"},
    {6, "ECC"},   {7, "SIMM"},    {8, "DIMM"},     {9, "Burst EDO"}, {10, "SDRAM"},
};
constexpr TBitTable ModuleTypes{ModuleTypeRows};

// Megabytes as shown: the text keeps the classic 32-bit arithmetic (2^n with
// n taken modulo 32, products wrapping) so it reads as other tools print it;
// Value holds the true size in bytes where n is below 32.
void SetMegabytes(TField& Field, unsigned N, unsigned Factor) {
    // The text wraps as a 32-bit product does.
    const auto shown = static_cast<uint32_t>(catalog::ModuleSizeMegabytes(N & 31) * Factor);
    Field.Text = std::to_string(shown) + " MB";
    if (N < 32) {
        Field.Value = static_cast<int64_t>((catalog::ModuleSizeMegabytes(N) * Factor) << 20);
        Field.Unit = "bytes";
    }
}

// 2^n MB.
bool MaximumModuleSize(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t size = View.U8(USMBIOS_OFFSET(TMemoryControllerInfo, MaximumMemoryModuleSize));
    Field.Raw = size;
    SetMegabytes(Field, size, 1);
    return true;
}

// The slot count, then as many slot handles, then the enabled error correcting
// capabilities.
constexpr size_t kSlotCount = USMBIOS_OFFSET(TMemoryControllerInfo, NumberofAssociatedMemorySlots);
constexpr size_t kSlots = USMBIOS_OFFSET(TMemoryControllerInfo, MemoryModuleConfigurationHandles);

// The largest module times the number of slots.
bool MaximumTotalSize(const TView& View, const TFieldRow&, TField& Field) {
    SetMegabytes(Field, View.U8(USMBIOS_OFFSET(TMemoryControllerInfo, MaximumMemoryModuleSize)), View.U8(kSlotCount));
    return true;
}

bool AssociatedSlots(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t count = View.U8(kSlotCount);
    if (!View.Has(kSlots, 2u * count)) return false;
    Field.Raw = count;
    Field.Text = std::to_string(count);
    for (unsigned i = 0; i < count; ++i) {
        Field.ItemHandles.push_back(View.U16(kSlots + 2u * i));
        Field.Items.push_back(HexText(Field.ItemHandles.back(), 4));
    }
    return true;
}

bool EnabledErrorCorrecting(const TView& View, const TFieldRow&, TField& Field) {
    const size_t at = kSlots + 2u * View.U8(kSlotCount);
    if (!View.Has(at, 1)) return false;
    const TFieldRow row{.Name = Field.Name, .Offset = static_cast<uint8_t>(at), .Bits = &ErrorCorrecting};
    return ListOrNone(View, row, Field);
}

constexpr TFieldRow ControllerFields[] = {
    {.Name = "Error Detecting Method", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, ErrorDetectingMethod),
     .Kind = TKind::Code, .Codes = &ErrorDetectingMethods, .MinLength = 0x0F},
    {.Name = "Error Correcting Capabilities",
     .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, ErrorCorrectingCapability), .Kind = TKind::Custom,
     .Bits = &ErrorCorrecting, .Custom = ListOrNone, .MinLength = 0x0F},
    {.Name = "Supported Interleave", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, SupportedInterleave),
     .Kind = TKind::Code, .Codes = &Interleaves, .MinLength = 0x0F},
    {.Name = "Current Interleave", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, CurrentInterleave),
     .Kind = TKind::Code, .Codes = &Interleaves, .MinLength = 0x0F},
    {.Name = "Maximum Memory Module Size", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, MaximumMemoryModuleSize),
     .Kind = TKind::Custom, .Custom = MaximumModuleSize, .MinLength = 0x0F},
    {.Name = "Maximum Total Memory Size", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, MaximumMemoryModuleSize),
     .Kind = TKind::Custom, .Custom = MaximumTotalSize, .MinLength = 0x0F},
    {.Name = "Supported Speeds", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, SupportedSpeeds), .Width = 2,
     .Kind = TKind::Custom, .Bits = &Speeds, .Custom = ListOrNone, .MinLength = 0x0F},
    {.Name = "Supported Memory Types", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, SupportedMemoryTypes),
     .Width = 2, .Kind = TKind::Custom, .Bits = &ModuleTypes, .Custom = ListOrNone, .MinLength = 0x0F},
    {.Name = "Memory Module Voltage", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, MemoryModuleVoltage),
     .Kind = TKind::Custom, .Custom = LegacyVoltage, .MinLength = 0x0F},
    {.Name = "Associated Memory Slots", .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, NumberofAssociatedMemorySlots),
     .Kind = TKind::Custom, .Custom = AssociatedSlots},
    {.Name = "Enabled Error Correcting Capabilities",
     .Offset = USMBIOS_OFFSET(TMemoryControllerInfo, MemoryModuleConfigurationHandles), .Kind = TKind::Custom,
     .Custom = EnabledErrorCorrecting},
};

// --- Memory Module Information ------------------------------------------------

// Two bank numbers in the nibbles, Fh where none is connected.
bool BankConnections(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t code = View.U8(Row.Offset);
    Field.Raw = code;
    const unsigned high = code >> 4, low = code & 0x0F;
    if (high != 0xF) Field.Text = std::to_string(high);
    if (low != 0xF) Field.Text += (Field.Text.empty() ? "" : " ") + std::to_string(low);
    if (Field.Text.empty()) Field.Text = "None";
    return true;
}

// 2^n MB in bits 6-0 with the bank connection in bit 7; 7Dh-7Fh are states.
bool ModuleSize(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t code = View.U8(Row.Offset);
    Field.Raw = code;
    const unsigned n = code & 0x7F;
    if (n == 0x7F) {
        Field.Text = "Not Installed";
        return true;
    }
    if (n == 0x7D) Field.Text = "Not Determinable";
    else if (n == 0x7E) Field.Text = "Disabled";
    else SetMegabytes(Field, n, 1);
    Field.Text += code & 0x80 ? " (Double-bank Connection)" : " (Single-bank Connection)";
    return true;
}

bool ModuleErrorStatus(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t code = View.U8(Row.Offset);
    Field.Raw = code;
    Field.Text = code & 0x04 ? "See Event Log" : std::string(CodeText(catalog::kMemoryModuleErrorStatuses, code & 0x03));
    return true;
}

constexpr TFieldRow ModuleFields[] = {
    {.Name = "Socket Designation", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, SocketDesignation),
     .Kind = TKind::String, .MinLength = 0x0C},
    {.Name = "Bank Connections", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, BankConnections), .Kind = TKind::Custom,
     .Custom = BankConnections, .MinLength = 0x0C},
    {.Name = "Current Speed", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, CurrentSpeed), .Kind = TKind::Decimal,
     .Unit = "ns", .MinLength = 0x0C, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, CurrentMemoryType), .Width = 2, .Kind = TKind::Custom,
     .Bits = &ModuleTypes, .Custom = LineOrNone, .MinLength = 0x0C},
    {.Name = "Installed Size", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, InstalledSize), .Kind = TKind::Custom,
     .Custom = ModuleSize, .MinLength = 0x0C},
    {.Name = "Enabled Size", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, EnabledSize), .Kind = TKind::Custom,
     .Custom = ModuleSize, .MinLength = 0x0C},
    {.Name = "Error Status", .Offset = USMBIOS_OFFSET(TMemoryModuleInfo, ErrorStatus), .Kind = TKind::Custom,
     .Custom = ModuleErrorStatus},
};

// --- Cache Information --------------------------------------------------------

constexpr const TCodeTable& CacheModes = catalog::kCacheModes;
constexpr const TCodeTable& CacheLocations = catalog::kCacheLocations;

// The SRAM type bits with their standard texts.
constexpr auto SramTypeRows = [] {
    std::array<TBitRow, std::size(catalog::kCacheSramTypesRows)> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {static_cast<uint8_t>(catalog::kCacheSramTypesRows[i].Code), catalog::kCacheSramTypesRows[i].Text};
    return rows;
}();
constexpr TBitTable SramTypes{SramTypeRows};

constexpr const TCodeTable& CacheErrorCorrection = catalog::kCacheErrorCorrections;
constexpr const TCodeTable& CacheSystemTypes = catalog::kCacheSystemTypes;
constexpr const TCodeTable& Associativities = catalog::kCacheAssociativities;

bool CacheConfiguration(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t code = View.U16(USMBIOS_OFFSET(TCacheInfo, CacheConfiguration));
    Field.Raw = code;
    Field.Text = std::string(code & 0x80 ? "Enabled" : "Disabled") + (code & 0x08 ? ", Socketed" : ", Not Socketed") +
                 ", Level " + std::to_string(catalog::CacheLevel(code));
    return true;
}

// The 16-bit size (1 kB or, with bit 15, 64 kB units), or the 32-bit size
// (bit 31 the granularity) that supersedes it where the structure holds it.
bool CacheSize(const TView& View, const TFieldRow& Row, TField& Field) {
    const size_t wide = Row.Offset == USMBIOS_OFFSET(TCacheInfo, MaximumCacheSize)
                            ? USMBIOS_OFFSET(TCacheRecord, MaximumCacheSize2)
                            : USMBIOS_OFFSET(TCacheRecord, InstalledCacheSize2);
    uint64_t kilobytes;
    if (View.Has(wide, 4)) {
        const uint32_t code = View.U32(wide);
        Field.Raw = code;
        kilobytes = uint64_t{code & 0x7FFFFFFF} * (code & 0x80000000 ? 64 : 1);
    } else {
        const uint16_t code = View.U16(Row.Offset);
        Field.Raw = code;
        kilobytes = uint64_t{code & 0x7FFFu} * (code & 0x8000 ? 64 : 1);
    }
    SetSize(Field, kilobytes, 1);
    return true;
}

constexpr TFieldRow CacheFields[] = {
    {.Name = "Socket Designation", .Offset = USMBIOS_OFFSET(TCacheInfo, SocketDesignation), .Kind = TKind::String,
     .MinLength = 0x0F},
    {.Name = "Configuration", .Offset = USMBIOS_OFFSET(TCacheInfo, CacheConfiguration), .Width = 2,
     .Kind = TKind::Custom, .Custom = CacheConfiguration, .MinLength = 0x0F},
    {.Name = "Operational Mode", .Offset = USMBIOS_OFFSET(TCacheInfo, CacheConfiguration), .Width = 2,
     .Kind = TKind::Code, .Codes = &CacheModes, .MinLength = 0x0F, .Mask = 0x3, .Shift = 8},
    {.Name = "Location", .Offset = USMBIOS_OFFSET(TCacheInfo, CacheConfiguration), .Width = 2, .Kind = TKind::Code,
     .Codes = &CacheLocations, .MinLength = 0x0F, .Mask = 0x3, .Shift = 5},
    {.Name = "Installed Size", .Offset = USMBIOS_OFFSET(TCacheInfo, InstalledSize), .Width = 2, .Kind = TKind::Custom,
     .Custom = CacheSize, .MinLength = 0x0F},
    {.Name = "Maximum Size", .Offset = USMBIOS_OFFSET(TCacheInfo, MaximumCacheSize), .Width = 2, .Kind = TKind::Custom,
     .Custom = CacheSize, .MinLength = 0x0F},
    {.Name = "Supported SRAM Types", .Offset = USMBIOS_OFFSET(TCacheInfo, SupportedSRAMType), .Width = 2,
     .Kind = TKind::Custom, .Bits = &SramTypes, .Custom = ListOrNone, .MinLength = 0x0F},
    {.Name = "Installed SRAM Type", .Offset = USMBIOS_OFFSET(TCacheInfo, CurrentSRAMType), .Width = 2,
     .Kind = TKind::Custom, .Bits = &SramTypes, .Custom = LineOrNone, .MinLength = 0x0F},
    {.Name = "Speed", .Offset = USMBIOS_OFFSET(TCacheInfo, CacheSpeed), .Kind = TKind::Decimal, .Unit = "ns",
     .MinLength = 0x13, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Error Correction Type", .Offset = USMBIOS_OFFSET(TCacheInfo, ErrorCorrectionType), .Kind = TKind::Code,
     .Codes = &CacheErrorCorrection, .MinLength = 0x13},
    {.Name = "System Type", .Offset = USMBIOS_OFFSET(TCacheInfo, SystemCacheType), .Kind = TKind::Code,
     .Codes = &CacheSystemTypes, .MinLength = 0x13},
    {.Name = "Associativity", .Offset = USMBIOS_OFFSET(TCacheInfo, Associativity), .Kind = TKind::Code,
     .Codes = &Associativities},
};

}  // namespace

TTypeEntry MemoryControllerEntry() { return {.Type = 5, .Fields = ControllerFields}; }
TTypeEntry MemoryModuleEntry() { return {.Type = 6, .Fields = ModuleFields}; }
TTypeEntry CacheEntry() { return {.Type = 7, .Fields = CacheFields}; }

}  // namespace usmbios::describe::detail
