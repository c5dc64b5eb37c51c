// Memory Device (17): one memory module or soldered device, from its size and
// type to speeds, voltages, technology, identifiers and region sizes. An empty
// slot ("No Module Installed") shows only its placement and type.

#include <cstdio>

#include "smbios/catalog/memory_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/types_memory.h"

namespace usmbios::describe::detail {

namespace {

constexpr const TCodeTable& FormFactors = catalog::kMemoryFormFactors;
constexpr const TCodeTable& MemoryTypes = catalog::kMemoryDeviceTypes;

constexpr TBitRow TypeDetailRows[] = {
    {1, "Other"},
    {2, "Unknown"},
    {3, "Fast-paged"},
    {4, "Static Column"},
    {5, "Pseudo-static"},
    {6, "RAMBus"},
    {7, "Synchronous"},
    {8, "CMOS"},
    {9, "EDO"},
    {10, "Window DRAM"},
    {11, "Cache DRAM"},
    {12, "Non-Volatile"},
    {13, "Registered (Buffered)"},
    {14, "Unbuffered (Unregistered)"},
    {15, "LRDIMM"},
};
constexpr TBitTable TypeDetails{TypeDetailRows};

constexpr const TCodeTable& Technologies = catalog::kMemoryDeviceTechnologies;

constexpr TBitRow OperatingModeRows[] = {
    {1, "Other"},
    {2, "Unknown"},
    {3, "Volatile memory"},
    {4, "Byte-accessible persistent memory"},
    {5, "Block-accessible persistent memory"},
};
constexpr TBitTable OperatingModes{OperatingModeRows};

// Unknown for 0 and FFFFh.
bool Width(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t bits = View.U16(Row.Offset);
    Field.Raw = bits;
    if (bits == 0 || bits == 0xFFFF) {
        Field.Text = "Unknown";
        return true;
    }
    Field.Value = bits;
    Field.Unit = "bits";
    Field.Text = std::to_string(bits) + " bits";
    return true;
}

// An extended size in MB, in the largest unit that shows it whole.
void SetExtendedSize(TField& Field, uint32_t Megabytes) {
    SetSize(Field, Megabytes, 2);
    if ((Megabytes & 0xFFFFF) == 0) Field.Text = std::to_string(Megabytes >> 20) + " TB";
    else if ((Megabytes & 0x3FF) == 0) Field.Text = std::to_string(Megabytes >> 10) + " GB";
    else Field.Text = std::to_string(Megabytes) + " MB";
}

constexpr size_t kExtendedSize = USMBIOS_OFFSET(TMemoryDeviceInfo, ExtendedSize);

// In MB, or kB when bit 15 is set; 7FFFh defers to the extended size.
bool DeviceSize(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t size = View.U16(USMBIOS_OFFSET(TMemoryDeviceInfo, Size));
    Field.Raw = size;
    if (size == 0) Field.Text = "No Module Installed";
    else if (size == 0xFFFF) Field.Text = "Unknown";
    else if (size == 0x7FFF && View.Has(kExtendedSize, 4)) SetExtendedSize(Field, View.U32(kExtendedSize) & 0x7FFFFFFF);
    else if (size & 0x8000) SetSize(Field, size & 0x7FFF, 1);
    else SetSize(Field, size, 2);
    return true;
}

bool DeviceSet(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t set = View.U8(Row.Offset);
    Field.Raw = set;
    Field.Text = set == 0 ? "None" : set == 0xFF ? "Unknown" : std::to_string(set);
    return true;
}

// Set bits of the word at Row.Offset on one line; "None" when none but bit 0.
bool BitLine(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t bits = View.U16(Row.Offset);
    Field.Raw = bits;
    if ((bits & 0xFFFE) == 0) {
        Field.Text = "None";
        return true;
    }
    std::vector<std::string> items;
    BitItems(*Row.Bits, bits, items);
    for (const std::string& item : items) Field.Text += (Field.Text.empty() ? "" : " ") + item;
    Field.EmptyValue = true;  // no known bit: "Name: " with nothing after it
    return true;
}

// A speed word; FFFFh defers to the 32-bit extended speed at Extended, and is
// unknown where the structure is too short to hold both extended speeds.
bool Speed(const TView& View, size_t Offset, size_t Extended, TField& Field) {
    uint32_t speed = View.U16(Offset);
    if (speed == 0xFFFF) speed = View.Has(USMBIOS_OFFSET(TMemoryDeviceRecord, ExtendedConfiguredMemorySpeed), 4) ? View.U32(Extended) : 0;
    Field.Raw = speed;
    if (speed == 0) {
        Field.Text = "Unknown";
        return true;
    }
    Field.Value = speed;
    Field.Unit = "MT/s";
    Field.Text = std::to_string(speed) + " MT/s";
    return true;
}
bool DeviceSpeed(const TView& View, const TFieldRow&, TField& Field) { return Speed(View, USMBIOS_OFFSET(TMemoryDeviceInfo, Speed), USMBIOS_OFFSET(TMemoryDeviceRecord, ExtendedSpeed), Field); }
bool ConfiguredSpeed(const TView& View, const TFieldRow&, TField& Field) {
    return Speed(View, USMBIOS_OFFSET(TMemoryDeviceInfo, ConfiguredMemoryClockSpeed), USMBIOS_OFFSET(TMemoryDeviceRecord, ExtendedConfiguredMemorySpeed),
                 Field);
}

bool Rank(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t rank = View.U8(Row.Offset) & 0x0F;
    Field.Raw = rank;
    if (rank == 0) {
        Field.Text = "Unknown";
        return true;
    }
    Field.Value = rank;
    Field.Text = std::to_string(rank);
    return true;
}

// Millivolts as volts with as few decimals (1 to 3) as show the value.
bool Voltage(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t millivolts = View.U16(Row.Offset);
    Field.Raw = millivolts;
    if (millivolts == 0) {
        Field.Text = "Unknown";
        return true;
    }
    Field.Value = millivolts;
    Field.Unit = "mV";
    Field.Text = VoltageText(millivolts, millivolts % 100 == 0 ? 1 : millivolts % 10 == 0 ? 2 : 3);
    return true;
}

// A JEDEC manufacturer: continuation count (bits 0-6, as bank - 1) and the
// identifier byte in the high half.
bool ManufacturerId(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t id = View.U16(Row.Offset);
    Field.Raw = id;
    if (id == 0) {
        Field.Text = "Unknown";
        return true;
    }
    char text[40];
    std::snprintf(text, sizeof text, "Bank %u, Hex 0x%02X", (id & 0x7Fu) + 1, id >> 8);
    Field.Text = text;
    return true;
}

bool ProductId(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t id = View.U16(Row.Offset);
    Field.Raw = id;
    Field.Text = id == 0 ? "Unknown" : HexText(id, 4);
    return true;
}

// FF00h is unknown; the revision is the low byte.
bool RevisionNumber(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t revision = View.U16(Row.Offset);
    Field.Raw = revision;
    Field.Text = revision == 0xFF00 ? "Unknown" : HexText(revision & 0xFF, 2);
    return true;
}

// A region size in bytes: "None" for 0, "Unknown" for all ones.
bool RegionSize(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t size = View.U64(Row.Offset);
    Field.Raw = size;
    if (size == 0) Field.Text = "None";
    else if (size == ~uint64_t{0}) Field.Text = "Unknown";
    else SetSize(Field, size);
    return true;
}

// Shown for every device, installed or not.
constexpr TFieldRow PlacementFields[] = {
    {.Name = "Array Handle", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, PhysicalMemoryArrayHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x15},
    {.Name = "Error Information Handle", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, MemoryErrorInformationHandle),
     .Width = 2, .Kind = TKind::Custom, .Custom = ErrorInformationHandle, .MinLength = 0x15},
    {.Name = "Total Width", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, TotalWidth), .Width = 2, .Kind = TKind::Custom,
     .Custom = Width, .MinLength = 0x15},
    {.Name = "Data Width", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, DataWidth), .Width = 2, .Kind = TKind::Custom,
     .Custom = Width, .MinLength = 0x15},
    {.Name = "Size", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, Size), .Width = 2, .Kind = TKind::Custom,
     .Custom = DeviceSize, .MinLength = 0x15},
    {.Name = "Form Factor", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, FormFactor), .Kind = TKind::Code,
     .Codes = &FormFactors, .MinLength = 0x15},
    {.Name = "Set", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, DeviceSet), .Kind = TKind::Custom, .Custom = DeviceSet,
     .MinLength = 0x15},
    {.Name = "Locator", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, DeviceLocator), .Kind = TKind::String,
     .MinLength = 0x15},
    {.Name = "Bank Locator", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, BankLocator), .Kind = TKind::String,
     .MinLength = 0x15},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, MemoryType), .Kind = TKind::Code,
     .Codes = &MemoryTypes, .MinLength = 0x15},
    {.Name = "Type Detail", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, TypeDetail), .Width = 2, .Kind = TKind::Custom,
     .Bits = &TypeDetails, .Custom = BitLine, .MinLength = 0x15},
};

// Shown for an installed module only.
constexpr TFieldRow ModuleFields[] = {
    {.Name = "Speed", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, Speed), .Width = 2, .Kind = TKind::Custom,
     .Custom = DeviceSpeed, .MinLength = 0x17},
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x1B},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x1B},
    {.Name = "Asset Tag", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, AssetTag), .Kind = TKind::String,
     .MinLength = 0x1B},
    {.Name = "Part Number", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, PartNumber), .Kind = TKind::String,
     .MinLength = 0x1B},
    {.Name = "Rank", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, Attributes), .Kind = TKind::Custom, .Custom = Rank,
     .MinLength = 0x1C},
    {.Name = "Configured Memory Speed", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, ConfiguredMemoryClockSpeed),
     .Width = 2, .Kind = TKind::Custom, .Custom = ConfiguredSpeed, .MinLength = 0x22},
    {.Name = "Minimum Voltage", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, MinimumVoltage), .Width = 2,
     .Kind = TKind::Custom, .Custom = Voltage, .MinLength = 0x28},
    {.Name = "Maximum Voltage", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, MaximumVoltage), .Width = 2,
     .Kind = TKind::Custom, .Custom = Voltage, .MinLength = 0x28},
    {.Name = "Configured Voltage", .Offset = USMBIOS_OFFSET(TMemoryDeviceInfo, ConfiguredVoltage), .Width = 2,
     .Kind = TKind::Custom, .Custom = Voltage, .MinLength = 0x28},
    {.Name = "Memory Technology", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, MemoryTechnology), .Kind = TKind::Code,
     .Codes = &Technologies, .MinLength = 0x34},
    {.Name = "Memory Operating Mode Capability",
     .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, MemoryOperatingModeCapability), .Width = 2, .Kind = TKind::Custom,
     .Bits = &OperatingModes, .Custom = BitLine, .MinLength = 0x34},
    {.Name = "Firmware Version", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, FirmwareVersion), .Kind = TKind::String,
     .MinLength = 0x34},
    {.Name = "Module Manufacturer ID", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, ModuleManufacturerID), .Width = 2,
     .Kind = TKind::Custom, .Custom = ManufacturerId, .MinLength = 0x34},
    {.Name = "Module Product ID", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, ModuleProductID), .Width = 2,
     .Kind = TKind::Custom, .Custom = ProductId, .MinLength = 0x34},
    {.Name = "Memory Subsystem Controller Manufacturer ID",
     .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, MemorySubsystemControllerManufacturerID), .Width = 2,
     .Kind = TKind::Custom, .Custom = ManufacturerId, .MinLength = 0x34},
    {.Name = "Memory Subsystem Controller Product ID",
     .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, MemorySubsystemControllerProductID), .Width = 2,
     .Kind = TKind::Custom, .Custom = ProductId, .MinLength = 0x34},
    {.Name = "Non-Volatile Size", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, NonVolatileSize), .Width = 8,
     .Kind = TKind::Custom, .Custom = RegionSize, .MinLength = 0x3C},
    {.Name = "Volatile Size", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, VolatileSize), .Width = 8,
     .Kind = TKind::Custom, .Custom = RegionSize, .MinLength = 0x44},
    {.Name = "Cache Size", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, CacheSize), .Width = 8, .Kind = TKind::Custom,
     .Custom = RegionSize, .MinLength = 0x4C},
    {.Name = "Logical Size", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, LogicalSize), .Width = 8,
     .Kind = TKind::Custom, .Custom = RegionSize, .MinLength = 0x54},
    {.Name = "PMIC0 Manufacturer ID", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, PMIC0ManufacturerID), .Width = 2,
     .Kind = TKind::Custom, .Custom = ManufacturerId, .MinLength = 0x64},
    {.Name = "PMIC0 Revision Number", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, PMIC0RevisionNumber), .Width = 2,
     .Kind = TKind::Custom, .Custom = RevisionNumber, .MinLength = 0x64},
    {.Name = "RCD Manufacturer ID", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, RCDManufacturerID), .Width = 2,
     .Kind = TKind::Custom, .Custom = ManufacturerId, .MinLength = 0x64},
    {.Name = "RCD Revision Number", .Offset = USMBIOS_OFFSET(TMemoryDeviceRecord, RCDRevisionNumber), .Width = 2,
     .Kind = TKind::Custom, .Custom = RevisionNumber, .MinLength = 0x64},
};

void DescribeMemoryDevice(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = std::string(TypeName(View.Type()));
    DescribeFields(View, PlacementFields, section);
    if (View.Length() >= 0x15 && View.U16(USMBIOS_OFFSET(TMemoryDeviceInfo, Size)) != 0) DescribeFields(View, ModuleFields, section);
    Structure.Sections.push_back(std::move(section));
}

constexpr TTypeEntry Row{.Type = 17, .Fields = PlacementFields,
                         .Custom = DescribeMemoryDevice};

}  // namespace

const TTypeEntry& MemoryDeviceEntry() { return Row; }

}  // namespace usmbios::describe::detail
