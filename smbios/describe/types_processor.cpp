// Processor Information (4), and the family list of types 4-7 (the memory
// controller, module and cache descriptions live in types_memory_cache.cpp).

#include <algorithm>
#include <cctype>

#include "smbios/catalog/processor_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/rows.h"
#include "smbios/describe/types_processor.h"

namespace usmbios::describe::detail {

namespace {

constexpr const TCodeTable& ProcessorTypes = catalog::kProcessorTypes;
constexpr const TCodeTable& ProcessorFamilies = catalog::kProcessorFamilies;
constexpr const TCodeTable& ProcessorUpgrades = catalog::kProcessorUpgrades;
constexpr const TCodeTable& Statuses = catalog::kProcessorStatuses;

constexpr TBitRow CharacteristicRows[] = {
    {2, "64-bit capable"},
    {3, "Multi-Core"},
    {4, "Hardware Thread"},
    {5, "Execute Protection"},
    {6, "Enhanced Virtualization"},
    {7, "Power/Performance Control"},
    {8, "128-bit Capable"},
    {9, "Arm64 SoC ID"},
};
constexpr TBitTable Characteristics{CharacteristicRows};

// CPUID leaf 1 EDX feature flags.
constexpr TBitRow FlagRows[] = {
    {0, "FPU (Floating-point unit on-chip)"},
    {1, "VME (Virtual mode extension)"},
    {2, "DE (Debugging extension)"},
    {3, "PSE (Page size extension)"},
    {4, "TSC (Time stamp counter)"},
    {5, "MSR (Model specific registers)"},
    {6, "PAE (Physical address extension)"},
    {7, "MCE (Machine check exception)"},
    {8, "CX8 (CMPXCHG8 instruction supported)"},
    {9, "APIC (On-chip APIC hardware supported)"},
    {11, "SEP (Fast system call)"},
    {12, "MTRR (Memory type range registers)"},
    {13, "PGE (Page global enable)"},
    {14, "MCA (Machine check architecture)"},
    {15, "CMOV (Conditional move instruction supported)"},
    {16, "PAT (Page attribute table)"},
    {17, "PSE-36 (36-bit page size extension)"},
    {18, "PSN (Processor serial number present and enabled)"},
    {19, "CLFSH (CLFLUSH instruction supported)"},
    {21, "DS (Debug store)"},
    {22, "ACPI (ACPI supported)"},
    {23, "MMX (MMX technology supported)"},
    {24, "FXSR (FXSAVE and FXSTOR instructions supported)"},
    {25, "SSE (Streaming SIMD extensions)"},
    {26, "SSE2 (Streaming SIMD extensions 2)"},
    {27, "SS (Self-snoop)"},
    {28, "HTT (Multi-threading)"},
    {29, "TM (Thermal monitor supported)"},
    {31, "PBE (Pending break enabled)"},
};
constexpr TBitTable Flags{FlagRows};

// The family code: the byte at 06h, or the word at 28h when the byte says
// so (FEh) and the structure has it.
uint16_t FamilyCode(const TView& View) {
    const uint8_t family = View.U8(USMBIOS_OFFSET(TProcessorInfo, ProcessorFamily));
    constexpr size_t kFamily2 = USMBIOS_OFFSET(TProcessorInfo, ProcessorFamily2);
    if (family == 0xFE && View.Has(kFamily2, 2)) return View.U16(kFamily2);
    return family;
}

bool ContainsNoCase(std::string_view Text, std::string_view Part) {
    return std::search(Text.begin(), Text.end(), Part.begin(), Part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           }) != Text.end();
}

bool Family(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t code = FamilyCode(View);
    Field.Raw = code;
    if (code == 0xBE) {  // shared by two makers' families
        const std::string_view maker = View.RawString(View.U8(USMBIOS_OFFSET(TProcessorInfo, ProcessorManufacturer)));
        Field.Text = ContainsNoCase(maker, "Intel") ? "Core 2" : ContainsNoCase(maker, "AMD") ? "K7" : "Core 2 or K7";
        return true;
    }
    Field.Text = std::string(CodeText(ProcessorFamilies, code));
    return true;
}

// How the ID field reads for the family.
enum class TSignature : uint8_t { None, I386, I486, Intel, Amd, Arm };

struct TFamilyRange {
    uint16_t First, Last;
    TSignature Kind;
};

constexpr TFamilyRange SignatureRanges[] = {
    {0x005, 0x005, TSignature::I386},  {0x006, 0x006, TSignature::I486},  {0x00B, 0x015, TSignature::Intel},
    {0x018, 0x01D, TSignature::Amd},   {0x01F, 0x01F, TSignature::Amd},   {0x028, 0x02F, TSignature::Intel},
    {0x038, 0x03F, TSignature::Amd},   {0x046, 0x04F, TSignature::Amd},   {0x066, 0x06B, TSignature::Amd},
    {0x083, 0x08F, TSignature::Amd},   {0x0A1, 0x0B3, TSignature::Intel}, {0x0B5, 0x0B5, TSignature::Intel},
    {0x0B6, 0x0B7, TSignature::Amd},   {0x0B9, 0x0C7, TSignature::Intel}, {0x0CD, 0x0CF, TSignature::Intel},
    {0x0D2, 0x0DB, TSignature::Intel}, {0x0DD, 0x0E0, TSignature::Intel}, {0x0E4, 0x0EF, TSignature::Amd},
    {0x100, 0x102, TSignature::Arm},   {0x118, 0x119, TSignature::Arm},   {0x300, 0x307, TSignature::Intel},
};

// Families "Other" and "Unknown" are read as x86 when the version string
// names one of these processors.
constexpr struct {
    std::string_view Version;
    bool Prefix;
    TSignature Kind;
} VersionHints[] = {
    {"Pentium III MMX", true, TSignature::Intel},
    {"Intel(R) Core(TM)2", true, TSignature::Intel},
    {"Intel(R) Pentium(R)", true, TSignature::Intel},
    {"Genuine Intel(R) CPU U1400", false, TSignature::Intel},
    {"AMD Athlon(TM)", true, TSignature::Amd},
    {"AMD Opteron(tm)", true, TSignature::Amd},
    {"Dual-Core AMD Opteron(tm)", true, TSignature::Amd},
};

// The 486 models that have CPUID (family 4, model 4 or 7 and up, stepping 3
// and up) report its signature and flags.
bool Is486WithCpuid(uint32_t Eax) {
    const unsigned family = (Eax >> 8) & 0xF, model = (Eax >> 4) & 0xF, stepping = Eax & 0xF;
    return family == 4 && (model == 4 || model >= 7) && stepping >= 3;
}

TSignature SignatureKind(const TView& View) {
    const uint16_t family = FamilyCode(View);
    for (const TFamilyRange& range : SignatureRanges) {
        if (family < range.First || family > range.Last) continue;
        if (range.Kind == TSignature::I486 && Is486WithCpuid(View.U32(USMBIOS_OFFSET(TProcessorInfo, ProcessorID)))) return TSignature::Intel;
        return range.Kind;
    }
    if (family == 0x01 || family == 0x02) {
        const std::string_view version = View.RawString(View.U8(USMBIOS_OFFSET(TProcessorInfo, ProcessorVersion)));
        for (const auto& hint : VersionHints)
            if (hint.Prefix ? version.substr(0, hint.Version.size()) == hint.Version : version == hint.Version)
                return hint.Kind;
    }
    return TSignature::None;
}

bool ProcessorId(const TView& View, const TFieldRow&, TField& Field) {
    constexpr size_t kId = USMBIOS_OFFSET(TProcessorInfo, ProcessorID);
    Field.Raw = View.U64(kId);
    Field.Text = HexBytes(View.Bytes(kId, sizeof(TProcessorInfo::ProcessorID)));
    return true;
}

std::string NamedNumbers(std::initializer_list<std::pair<const char*, unsigned>> Parts) {
    std::string out;
    for (const auto& [name, value] : Parts) {
        if (!out.empty()) out += ", ";
        out += name;
        out += ' ';
        out += std::to_string(value);
    }
    return out;
}

// The processor's identification as its family defines it: x86 CPUID leaf 1
// EAX (with the makers' different use of the extended family and model), the
// 386 and 486 reset signatures, or the Arm main ID register.
bool Signature(const TView& View, const TFieldRow&, TField& Field) {
    const uint32_t eax = View.U32(USMBIOS_OFFSET(TProcessorInfo, ProcessorID));
    const unsigned low = eax & 0xFFFF;
    switch (SignatureKind(View)) {
        case TSignature::None: return false;
        case TSignature::I386:
            Field.Text = NamedNumbers({{"Type", (low >> 12) & 0xF},
                                 {"Family", (low >> 8) & 0xF},
                                 {"Major Stepping", (low >> 4) & 0xF},
                                 {"Minor Stepping", low & 0xF}});
            break;
        case TSignature::I486:
            Field.Text = NamedNumbers({{"Type", (low >> 12) & 0x3},
                                 {"Family", (low >> 8) & 0xF},
                                 {"Model", (low >> 4) & 0xF},
                                 {"Stepping", low & 0xF}});
            break;
        case TSignature::Intel:
            Field.Text = NamedNumbers({{"Type", (eax >> 12) & 0x3},
                                 {"Family", ((eax >> 20) & 0xFF) + ((eax >> 8) & 0xF)},
                                 {"Model", (((eax >> 16) & 0xF) << 4) + ((eax >> 4) & 0xF)},
                                 {"Stepping", eax & 0xF}});
            break;
        case TSignature::Amd: {
            const unsigned base = (eax >> 8) & 0xF;
            const bool extended = base == 0xF;
            Field.Text = NamedNumbers({{"Family", base + (extended ? (eax >> 20) & 0xFF : 0)},
                                 {"Model", (extended ? ((eax >> 16) & 0xF) << 4 : 0) + ((eax >> 4) & 0xF)},
                                 {"Stepping", eax & 0xF}});
            break;
        }
        case TSignature::Arm: {
            if (eax == 0) return false;
            char text[96];
            std::snprintf(text, sizeof text, "Implementor 0x%02x, Variant 0x%x, Architecture %u, Part 0x%03x, Revision %u",
                          eax >> 24, (eax >> 20) & 0xF, (eax >> 16) & 0xF, (eax >> 4) & 0xFFF, eax & 0xF);
            Field.Text = text;
            break;
        }
    }
    Field.Raw = eax;
    return true;
}

// The x86 feature flags (CPUID leaf 1 EDX), "None" when no defined flag is set.
bool ProcessorFlags(const TView& View, const TFieldRow&, TField& Field) {
    const TSignature kind = SignatureKind(View);
    if (kind != TSignature::Intel && kind != TSignature::Amd) return false;
    const uint32_t edx = View.U32(USMBIOS_OFFSET(TProcessorInfo, ProcessorID) + 4);  // the ID's high half
    Field.Raw = edx;
    if ((edx & 0xBFEFFBFF) == 0) Field.Text = "None";
    else BitItems(Flags, edx, Field.Items);
    return true;
}

bool Status(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t code = View.U8(USMBIOS_OFFSET(TProcessorInfo, Status));
    Field.Raw = code;
    Field.Text = code & 0x40 ? "Populated, " + std::string(CodeText(Statuses, code & 0x07)) : "Unpopulated";
    return true;
}

// FFFFh: none given ("No L1 Cache" before SMBIOS 2.3).
bool CacheHandle(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t handle = View.U16(Row.Offset);
    Field.Raw = handle;
    Field.Kind = TFieldKind::Handle;
    if (handle != 0xFFFF) Field.Text = HexText(handle, 4);
    else if (View.VersionAtLeast(2, 3)) Field.Text = "Not Provided";
    else Field.Text = "No L" + std::to_string((Row.Offset - USMBIOS_OFFSET(TProcessorInfo, L1CacheHandle)) / 2 + 1) + " Cache";
    return true;
}

// A count byte (0: not given, omitted) whose FFh defers to a 16-bit count at
// Extended where the structure has one.
bool Count(const TView& View, const TFieldRow& Row, TField& Field, size_t Extended) {
    const uint8_t count = View.U8(Row.Offset);
    if (count == 0) return false;
    const unsigned value = count == 0xFF && View.Has(Extended, 2) ? View.U16(Extended) : count;
    Field.Raw = value;
    Field.Value = value;
    Field.Text = std::to_string(value);
    return true;
}
bool CoreCount(const TView& View, const TFieldRow& Row, TField& Field) { return Count(View, Row, Field, USMBIOS_OFFSET(TProcessorRecord, CoreCount2));
}
bool CoreEnabled(const TView& View, const TFieldRow& Row, TField& Field) { return Count(View, Row, Field, USMBIOS_OFFSET(TProcessorRecord, CoreEnabled2));
}
bool ThreadCount(const TView& View, const TFieldRow& Row, TField& Field) { return Count(View, Row, Field, USMBIOS_OFFSET(TProcessorRecord, ThreadCount2));
}

// "None" unless one of bits 2-7 is set; bits 8 and 9 are listed only beside them.
bool ProcessorCharacteristics(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t bits = View.U16(USMBIOS_OFFSET(TProcessorInfo, ProcessorCharacteristics));
    Field.Raw = bits;
    if ((bits & 0x00FC) == 0) Field.Text = "None";
    else BitItems(Characteristics, bits, Field.Items);
    return true;
}

constexpr TFieldRow ProcessorFields[] = {
    {.Name = "Socket Designation", .Offset = USMBIOS_OFFSET(TProcessorInfo, SocketDesignation), .Kind = TKind::String,
     .MinLength = 0x1A},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorType), .Kind = TKind::Code,
     .Codes = &ProcessorTypes, .MinLength = 0x1A},
    {.Name = "Family", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorFamily), .Kind = TKind::Custom,
     .Custom = Family, .MinLength = 0x1A},
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorManufacturer), .Kind = TKind::String,
     .MinLength = 0x1A},
    {.Name = "ID", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorID), .Width = 8, .Kind = TKind::Custom,
     .Custom = ProcessorId, .MinLength = 0x1A},
    {.Name = "Signature", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorID), .Width = 4, .Kind = TKind::Custom,
     .Custom = Signature, .MinLength = 0x1A},
    {.Name = "Flags", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorID) + 4, .Width = 4, .Kind = TKind::Custom,
     .Custom = ProcessorFlags, .MinLength = 0x1A},
    {.Name = "Version", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorVersion), .Kind = TKind::String,
     .MinLength = 0x1A},
    {.Name = "Voltage", .Offset = USMBIOS_OFFSET(TProcessorInfo, Voltaje), .Kind = TKind::Custom,
     .Custom = LegacyVoltage, .MinLength = 0x1A},
    {.Name = "External Clock", .Offset = USMBIOS_OFFSET(TProcessorInfo, ExternalClock), .Width = 2,
     .Kind = TKind::Decimal, .Unit = "MHz", .MinLength = 0x1A, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Max Speed", .Offset = USMBIOS_OFFSET(TProcessorInfo, MaxSpeed), .Width = 2, .Kind = TKind::Decimal,
     .Unit = "MHz", .MinLength = 0x1A, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Current Speed", .Offset = USMBIOS_OFFSET(TProcessorInfo, CurrentSpeed), .Width = 2,
     .Kind = TKind::Decimal, .Unit = "MHz", .MinLength = 0x1A, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TProcessorInfo, Status), .Kind = TKind::Custom, .Custom = Status,
     .MinLength = 0x1A},
    {.Name = "Upgrade", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorUpgrade), .Kind = TKind::Code,
     .Codes = &ProcessorUpgrades},
    {.Name = "L1 Cache Handle", .Offset = USMBIOS_OFFSET(TProcessorInfo, L1CacheHandle), .Width = 2,
     .Kind = TKind::Custom, .Custom = CacheHandle, .MinLength = 0x20},
    {.Name = "L2 Cache Handle", .Offset = USMBIOS_OFFSET(TProcessorInfo, L2CacheHandle), .Width = 2,
     .Kind = TKind::Custom, .Custom = CacheHandle, .MinLength = 0x20},
    {.Name = "L3 Cache Handle", .Offset = USMBIOS_OFFSET(TProcessorInfo, L3CacheHandle), .Width = 2,
     .Kind = TKind::Custom, .Custom = CacheHandle},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TProcessorInfo, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x23},
    {.Name = "Asset Tag", .Offset = USMBIOS_OFFSET(TProcessorInfo, AssetTag), .Kind = TKind::String, .MinLength = 0x23},
    {.Name = "Part Number", .Offset = USMBIOS_OFFSET(TProcessorInfo, PartNumber), .Kind = TKind::String},
    {.Name = "Core Count", .Offset = USMBIOS_OFFSET(TProcessorInfo, CoreCount), .Kind = TKind::Custom,
     .Custom = CoreCount, .MinLength = 0x28},
    {.Name = "Core Enabled", .Offset = USMBIOS_OFFSET(TProcessorInfo, CoreEnabled), .Kind = TKind::Custom,
     .Custom = CoreEnabled, .MinLength = 0x28},
    {.Name = "Thread Count", .Offset = USMBIOS_OFFSET(TProcessorInfo, ThreadCount), .Kind = TKind::Custom,
     .Custom = ThreadCount, .MinLength = 0x28},
    {.Name = "Thread Enabled", .Offset = USMBIOS_OFFSET(TProcessorRecord, ThreadEnabled), .Width = 2,
     .Kind = TKind::Decimal, .Sentinel = 0},
    {.Name = "Characteristics", .Offset = USMBIOS_OFFSET(TProcessorInfo, ProcessorCharacteristics), .Width = 2,
     .Kind = TKind::Custom, .Custom = ProcessorCharacteristics},
    {.Name = "Socket Type", .Offset = USMBIOS_OFFSET(TProcessorRecord, SocketType), .Kind = TKind::String},
};

}  // namespace

bool LegacyVoltage(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t code = View.U8(Row.Offset);
    Field.Raw = code;
    Field.Unit = "mV";
    if (code & 0x80) {
        Field.Value = (code & 0x7F) * 100;
        Field.Text = VoltageText(static_cast<uint32_t>(*Field.Value), 1);
        return true;
    }
    static constexpr const char* Legacy[] = {"5.0 V", "3.3 V", "2.9 V"};
    static constexpr int64_t LegacyMillivolts[] = {5000, 3300, 2900};
    int count = 0;
    for (unsigned bit = 0; bit < 3; ++bit) {
        if (!(code & (1u << bit))) continue;
        if (count++) Field.Text += ' ';
        Field.Text += Legacy[bit];
        Field.Value = LegacyMillivolts[bit];
    }
    if (count > 1) Field.Value.reset();  // a value only for a single voltage
    if (count == 0) Field.Text = "Unknown";
    if (!Field.Value) Field.Unit = {};
    return true;
}

std::span<const TTypeEntry> ProcessorTypes() {
    static const TTypeEntry entries[] = {
        {.Type = 4, .Fields = ProcessorFields},
        MemoryControllerEntry(),
        MemoryModuleEntry(),
        CacheEntry(),
    };
    return entries;
}

}  // namespace usmbios::describe::detail
