// Firmware and platform identity: BIOS (0), System (1), Base Board (2) and
// Chassis (3) Information.

#include <array>
#include <cstdio>

#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

namespace {

// --- BIOS Information ---------------------------------------------------------

constexpr TBitRow BiosCharacteristicRows[] = {
    {4, "ISA is supported"},
    {5, "MCA is supported"},
    {6, "EISA is supported"},
    {7, "PCI is supported"},
    {8, "PC Card (PCMCIA) is supported"},
    {9, "PNP is supported"},
    {10, "APM is supported"},
    {11, "BIOS is upgradeable"},
    {12, "BIOS shadowing is allowed"},
    {13, "VLB is supported"},
    {14, "ESCD support is available"},
    {15, "Boot from CD is supported"},
    {16, "Selectable boot is supported"},
    {17, "BIOS ROM is socketed"},
    {18, "Boot from PC Card (PCMCIA) is supported"},
    {19, "EDD is supported"},
    {20, "Japanese floppy for NEC 9800 1.2 MB is supported (int 13h)"},
    {21, "Japanese floppy for Toshiba 1.2 MB is supported (int 13h)"},
    {22, "5.25\"/360 kB floppy services are supported (int 13h)"},
    {23, "5.25\"/1.2 MB floppy services are supported (int 13h)"},
    {24, "3.5\"/720 kB floppy services are supported (int 13h)"},
    {25, "3.5\"/2.88 MB floppy services are supported (int 13h)"},
    {26, "Print screen service is supported (int 5h)"},
    {27, "8042 keyboard services are supported (int 9h)"},
    {28, "Serial services are supported (int 14h)"},
    {29, "Printer services are supported (int 17h)"},
    {30, "CGA/mono video services are supported (int 10h)"},
    {31, "NEC PC-98"},
};
constexpr TBitTable BiosCharacteristics{BiosCharacteristicRows};

// Extension byte 1 as bits 0-7, byte 2 as bits 8-15.
constexpr TBitRow BiosExtensionRows[] = {
    {0, "ACPI is supported"},
    {1, "USB legacy is supported"},
    {2, "AGP is supported"},
    {3, "I2O boot is supported"},
    {4, "LS-120 boot is supported"},
    {5, "ATAPI Zip drive boot is supported"},
    {6, "IEEE 1394 boot is supported"},
    {7, "Smart battery is supported"},
    {8, "BIOS boot \x73pecification is supported"},
    {9, "Function key-initiated network boot is supported"},
    {10, "Targeted content distribution is supported"},
    {11, "UEFI is supported"},
    {12, "System is a virtual machine"},
    {13, "Manufacturing mode is supported"},
    {14, "Manufacturing mode is enabled"},
};
constexpr TBitTable BiosExtensions{BiosExtensionRows};

// The runtime image's start (segment at 06h) and its size up to 1 MB; both
// omitted when the segment is 0.
bool BiosAddress(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t segment = View.U16(USMBIOS_OFFSET(TBiosInfo, StartingSegment));
    if (segment == 0) return false;
    Field.Raw = segment;
    Field.Value = int64_t{segment} << 4;
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X0", static_cast<unsigned>(segment));
    Field.Text = text;
    return true;
}

bool BiosRuntimeSize(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t segment = View.U16(USMBIOS_OFFSET(TBiosInfo, StartingSegment));
    if (segment == 0) return false;
    SetSize(Field, (0x10000u - segment) << 4);
    return true;
}

// 64 kB * (n + 1); FFh defers to the 16-bit extended size (MB or GB units)
// where the structure has one.
bool BiosRomSize(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t code = View.U8(USMBIOS_OFFSET(TBiosInfo, BiosRomSize));
    Field.Raw = code;
    if (code != 0xFF || !View.Has(USMBIOS_OFFSET(TBiosRecord, ExtendedBiosRomSize), 2)) {
        SetSize(Field, catalog::BiosRomKilobytes(code), 1);
        return true;
    }
    const uint16_t extended = View.U16(USMBIOS_OFFSET(TBiosRecord, ExtendedBiosRomSize));
    static constexpr std::string_view Units[] = {"MB", "GB", catalog::kUndefinedText, catalog::kUndefinedText};
    const auto [size, unit] = catalog::ExtendedRomSize(extended);
    Field.Raw = extended;
    Field.Text = std::to_string(size) + " " + std::string(Units[unit]);
    if (unit < 2) {
        Field.Value = int64_t{size} << (unit == 0 ? 20 : 30);
        Field.Unit = "bytes";
    }
    return true;
}

bool BiosCharacteristicList(const TView& View, const TFieldRow&, TField& Field) {
    const uint64_t bits = View.U64(USMBIOS_OFFSET(TBiosInfo, Characteristics));
    Field.Raw = bits;
    if (bits & (1u << 3)) Field.Items.emplace_back("BIOS characteristics not supported");
    else BitItems(BiosCharacteristics, bits, Field.Items);
    uint64_t extension = 0;
    constexpr size_t kExtension1 = USMBIOS_OFFSET(TBiosInfo, ExtensionBytes[0]), kExtension2 = USMBIOS_OFFSET(TBiosInfo, ExtensionBytes[1]);
    if (View.Has(kExtension1, 1)) extension |= View.U8(kExtension1);
    if (View.Has(kExtension2, 1)) extension |= uint64_t{View.U8(kExtension2)} << 8;
    BitItems(BiosExtensions, extension, Field.Items);
    return true;
}

// "major.minor" of two bytes, omitted when either is FFh (not given).
bool Revision(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t major = View.U8(Row.Offset), minor = View.U8(Row.Offset + 1u);
    if (major == 0xFF || minor == 0xFF) return false;
    Field.Raw = View.U16(Row.Offset);
    Field.Text = std::to_string(major) + "." + std::to_string(minor);
    return true;
}

constexpr TFieldRow BiosFields[] = {
    {.Name = "Vendor", .Offset = USMBIOS_OFFSET(TBiosInfo, Vendor), .Kind = TKind::String, .MinLength = 0x12},
    {.Name = "Version", .Offset = USMBIOS_OFFSET(TBiosInfo, Version), .Kind = TKind::String, .MinLength = 0x12},
    {.Name = "Release Date", .Offset = USMBIOS_OFFSET(TBiosInfo, ReleaseDate), .Kind = TKind::String,
     .MinLength = 0x12},
    {.Name = "Address", .Offset = USMBIOS_OFFSET(TBiosInfo, StartingSegment), .Width = 2, .Kind = TKind::Custom,
     .Custom = BiosAddress, .MinLength = 0x12},
    {.Name = "Runtime Size", .Offset = USMBIOS_OFFSET(TBiosInfo, StartingSegment), .Width = 2, .Kind = TKind::Custom,
     .Custom = BiosRuntimeSize, .MinLength = 0x12},
    {.Name = "ROM Size", .Offset = USMBIOS_OFFSET(TBiosInfo, BiosRomSize), .Kind = TKind::Custom, .Custom = BiosRomSize,
     .MinLength = 0x12},
    {.Name = "Characteristics", .Offset = USMBIOS_OFFSET(TBiosInfo, Characteristics), .Width = 8, .Kind = TKind::Custom,
     .Custom = BiosCharacteristicList},
    {.Name = "BIOS Revision", .Offset = USMBIOS_OFFSET(TBiosInfo, SystemBIOSMajorRelease), .Width = 2,
     .Kind = TKind::Custom, .Custom = Revision, .MinLength = 0x18},
    {.Name = "Firmware Revision", .Offset = USMBIOS_OFFSET(TBiosInfo, EmbeddedControllerFirmwareMajorRelease),
     .Width = 2, .Kind = TKind::Custom, .Custom = Revision, .MinLength = 0x18},
};

// --- System Information -------------------------------------------------------

constexpr const TCodeTable& WakeUpTypes = catalog::kWakeUpTypes;

// Byte order of the first three fields: little-endian from SMBIOS 2.6 on, as
// stored before.
bool SystemUuid(const TView& View, const TFieldRow&, TField& Field) {
    const auto bytes = View.Bytes(USMBIOS_OFFSET(TSysInfo, UUID), sizeof(TSysInfo::UUID));
    if (bytes.size() != 16) return false;
    Field.Text = UuidText(bytes.first<16>(), View.VersionAtLeast(2, 6));
    return true;
}

constexpr TFieldRow SystemFields[] = {
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TSysInfo, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x08},
    {.Name = "Product Name", .Offset = USMBIOS_OFFSET(TSysInfo, ProductName), .Kind = TKind::String, .MinLength = 0x08},
    {.Name = "Version", .Offset = USMBIOS_OFFSET(TSysInfo, Version), .Kind = TKind::String, .MinLength = 0x08},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TSysInfo, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x08},
    {.Name = "UUID", .Offset = USMBIOS_OFFSET(TSysInfo, UUID[0]), .Width = 16, .Kind = TKind::Custom,
     .Custom = SystemUuid, .MinLength = 0x19},
    {.Name = "Wake-up Type", .Offset = USMBIOS_OFFSET(TSysInfo, WakeUpType), .Kind = TKind::Code,
     .Codes = &WakeUpTypes},
    {.Name = "SKU Number", .Offset = USMBIOS_OFFSET(TSysInfo, SKUNumber), .Kind = TKind::String, .MinLength = 0x1B},
    {.Name = "Family", .Offset = USMBIOS_OFFSET(TSysInfo, Family), .Kind = TKind::String},
};

// --- Base Board Information ---------------------------------------------------

constexpr TBitRow BoardFeatureRows[] = {
    {0, "Board is a hosting board"},
    {1, "Board requires at least one daughter board"},
    {2, "Board is removable"},
    {3, "Board is replaceable"},
    {4, "Board is hot swappable"},
};
constexpr TBitTable BoardFeatureBits{BoardFeatureRows};

bool BoardFeatures(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t bits = View.U8(Row.Offset);
    Field.Raw = bits;
    if ((bits & 0x1F) == 0) Field.Text = "None";
    else BitItems(BoardFeatureBits, bits, Field.Items);
    return true;
}

constexpr const TCodeTable& BoardTypes = catalog::kBoardTypes;

// Handles of the structures the board holds, shown only when the whole list fits.
bool ContainedHandles(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t count = View.U8(Row.Offset);
    if (View.Length() < Row.Offset + 1u + 2u * count) return false;
    Field.Raw = count;
    Field.Text = std::to_string(count);
    Field.Kind = TFieldKind::HandleList;
    for (unsigned i = 0; i < count; ++i) {
        Field.ItemHandles.push_back(View.U16(Row.Offset + 1u + 2u * i));
        Field.Items.push_back(HexText(Field.ItemHandles.back(), 4));
    }
    return true;
}

constexpr TFieldRow BoardFields[] = {
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x08},
    {.Name = "Product Name", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, Product), .Kind = TKind::String,
     .MinLength = 0x08},
    {.Name = "Version", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, Version), .Kind = TKind::String, .MinLength = 0x08},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x08},
    {.Name = "Asset Tag", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, AssetTag), .Kind = TKind::String},
    {.Name = "Features", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, FeatureFlags), .Kind = TKind::Custom,
     .Custom = BoardFeatures},
    {.Name = "Location In Chassis", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, LocationinChassis), .Kind = TKind::String,
     .MinLength = 0x0E},
    {.Name = "Chassis Handle", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, ChassisHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x0E},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, BoardType), .Kind = TKind::Code, .Codes = &BoardTypes,
     .MinLength = 0x0E},
    {.Name = "Contained Object Handles", .Offset = USMBIOS_OFFSET(TBaseBoardInfo, NumberofContainedObjectHandles),
     .Kind = TKind::Custom, .Custom = ContainedHandles},
};

// --- Chassis Information ------------------------------------------------------

constexpr const TCodeTable& ChassisTypes = catalog::kChassisTypes;
constexpr const TCodeTable& ChassisStates = catalog::kChassisStates;
constexpr const TCodeTable& ChassisSecurity = catalog::kChassisSecurityStatuses;

bool ChassisLock(const TView& View, const TFieldRow& Row, TField& Field) {
    const bool locked = View.U8(Row.Offset) & 0x80;
    Field.Raw = locked ? 1 : 0;
    Field.Text = locked ? "Present" : "Not Present";
    return true;
}

// A count where 0 means "Unspecified"; Unit follows the number when set.
bool CountOrUnspecified(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t value = View.U8(Row.Offset);
    Field.Raw = value;
    if (value == 0) {
        Field.Text = "Unspecified";
        Field.Unit = {};
        return true;
    }
    Field.Value = value;
    Field.Text = std::to_string(value);
    if (!Field.Unit.empty()) (Field.Text += ' ') += Field.Unit;
    return true;
}

// Count (13h) and size (14h) of the contained element records from 15h on.
constexpr size_t kElementCount = USMBIOS_OFFSET(TEnclosureInfo, ContainedElementCount);
constexpr size_t kElementLength = USMBIOS_OFFSET(TEnclosureInfo, ContainedElementRecordLength);
constexpr size_t kElements = USMBIOS_OFFSET(TEnclosureRecord, ContainedElements);
size_t ElementBytes(const TView& View) { return size_t{View.U8(kElementCount)} * View.U8(kElementLength); }

// Each record: a structure type (bit 7 set) or board type, then the minimum
// and maximum count ("Processor (1-2)", "Processor (1)" when equal). Shown
// only when all records fit.
bool ContainedElements(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t count = View.U8(kElementCount), size = View.U8(kElementLength);
    if (!View.Has(kElements, ElementBytes(View))) return false;
    Field.Raw = count;
    Field.Text = std::to_string(count);
    if (size < 3) return true;
    for (unsigned i = 0; i < count; ++i) {
        const size_t at = kElements + size_t{i} * size;
        const uint8_t kind = View.U8(at), min = View.U8(at + 1), max = View.U8(at + 2);
        std::string item(kind & 0x80 ? StructureKindName(kind & 0x7F) : CodeText(BoardTypes, kind & 0x7F));
        item += " (" + std::to_string(min);
        if (max != min) item += "-" + std::to_string(max);
        item += ")";
        Field.Items.push_back(std::move(item));
    }
    return true;
}

bool ChassisSku(const TView& View, const TFieldRow&, TField& Field) {
    const size_t at = kElements + ElementBytes(View);
    if (!View.Has(at, 1)) return false;
    Field.Text = View.StringAt(at);
    return true;
}

constexpr TFieldRow ChassisFields[] = {
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TEnclosureInfo, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x09},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TEnclosureInfo, _Type), .Kind = TKind::Code, .Codes = &ChassisTypes,
     .MinLength = 0x09, .Mask = 0x7F},
    {.Name = "Lock", .Offset = USMBIOS_OFFSET(TEnclosureInfo, _Type), .Kind = TKind::Custom, .Custom = ChassisLock,
     .MinLength = 0x09},
    {.Name = "Version", .Offset = USMBIOS_OFFSET(TEnclosureInfo, Version), .Kind = TKind::String, .MinLength = 0x09},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TEnclosureInfo, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x09},
    {.Name = "Asset Tag", .Offset = USMBIOS_OFFSET(TEnclosureInfo, AssetTagNumber), .Kind = TKind::String},
    {.Name = "Boot-up State", .Offset = USMBIOS_OFFSET(TEnclosureInfo, BootUpState), .Kind = TKind::Code,
     .Codes = &ChassisStates, .MinLength = 0x0D},
    {.Name = "Power Supply State", .Offset = USMBIOS_OFFSET(TEnclosureInfo, PowerSupplyState), .Kind = TKind::Code,
     .Codes = &ChassisStates, .MinLength = 0x0D},
    {.Name = "Thermal State", .Offset = USMBIOS_OFFSET(TEnclosureInfo, ThermalState), .Kind = TKind::Code,
     .Codes = &ChassisStates, .MinLength = 0x0D},
    {.Name = "Security Status", .Offset = USMBIOS_OFFSET(TEnclosureInfo, SecurityStatus), .Kind = TKind::Code,
     .Codes = &ChassisSecurity},
    {.Name = "OEM Information", .Offset = USMBIOS_OFFSET(TEnclosureInfo, OEM_Defined), .Width = 4, .Kind = TKind::Hex},
    {.Name = "Height", .Offset = USMBIOS_OFFSET(TEnclosureInfo, Height), .Kind = TKind::Custom, .Unit = "U",
     .Custom = CountOrUnspecified, .MinLength = 0x13},
    {.Name = "Number Of Power Cords", .Offset = USMBIOS_OFFSET(TEnclosureInfo, NumberofPowerCords),
     .Kind = TKind::Custom, .Custom = CountOrUnspecified},
    {.Name = "Contained Elements", .Offset = USMBIOS_OFFSET(TEnclosureInfo, ContainedElementCount),
     .Kind = TKind::Custom, .Custom = ContainedElements, .MinLength = 0x15},
    {.Name = "SKU Number", .Offset = USMBIOS_OFFSET(TEnclosureRecord, ContainedElements), .Kind = TKind::Custom,
     .Custom = ChassisSku, .MinLength = 0x15},
};

constexpr TTypeEntry Types[] = {
    {.Type = 0, .Fields = BiosFields},
    {.Type = 1, .Fields = SystemFields},
    {.Type = 2, .Fields = BoardFields},
    {.Type = 3, .Fields = ChassisFields},
};

}  // namespace

std::span<const TTypeEntry> FirmwareTypes() { return Types; }

}  // namespace usmbios::describe::detail
