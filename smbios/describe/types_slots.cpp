// System Slot Information (9): slot type and width, characteristics, the PCI
// address of the slot and of its peer group, and the physical slot details
// that follow the peer group.

#include <cstdio>

#include "smbios/catalog/slot_connector_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/types_devices.h"

namespace usmbios::describe::detail {

namespace {

constexpr const TCodeTable& SlotTypes = catalog::kSlotTypes;
constexpr const TCodeTable& SlotWidths = catalog::kSlotDataBusWidths;
constexpr const TCodeTable& Usages = catalog::kSlotUsages;
constexpr const TCodeTable& SlotLengths = catalog::kSlotLengths;
constexpr const TCodeTable& Heights = catalog::kSlotHeights;

// Characteristics 1 (bits 0-7) and 2 (bits 8-15) as one word.
constexpr TBitRow CharacteristicRows[] = {
    {1, "5.0 V is provided"},
    {2, "3.3 V is provided"},
    {3, "Opening is shared"},
    {4, "PC Card-16 is supported"},
    {5, "Cardbus is supported"},
    {6, "Zoom Video is supported"},
    {7, "Modem ring resume is supported"},
    {8, "PME signal is supported"},
    {9, "Hot-plug devices are supported"},
    {10, "SMBus signal is supported"},
    {11, "PCIe slot bifurcation is supported"},
    {12, "Async/surprise removal is supported"},
    {13, "Flexbus slot, CXL 1.0 capable"},
    {14, "Flexbus slot, CXL 2.0 capable"},
    {15, "Flexbus slot, CXL 3.0 capable"},
};
constexpr TBitTable Characteristics{CharacteristicRows};

bool IsPciExpress(uint8_t Type) {
    return (Type >= 0x1F && Type <= 0x23) || (Type >= 0xA5 && Type <= 0xC4 && Type != 0xB7);
}

// Slot types whose ID byte is a PCI, MCA or EISA slot number.
bool HasSlotNumber(uint8_t Type) {
    return (Type >= 0x04 && Type <= 0x06) || (Type >= 0x0E && Type <= 0x13) || IsPciExpress(Type);
}

constexpr size_t kSlotType = USMBIOS_OFFSET(TSystemSlotInfo, SlotType);

// "x16 PCI Express 3 x16": the data bus width (none for Other/Unknown), then the type.
bool SlotType(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t type = View.U8(kSlotType), width = View.U8(USMBIOS_OFFSET(TSystemSlotInfo, SlotDataBusWidth));
    Field.Raw = type;
    if (width != 0x01 && width != 0x02) Field.Text = std::string(CodeText(SlotWidths, width)) + " ";
    Field.Text += CodeText(SlotTypes, type);
    return true;
}

bool SlotId(const TView& View, const TFieldRow&, TField& Field) {
    constexpr size_t kId = USMBIOS_OFFSET(TSystemSlotInfo, SlotID);
    const uint8_t type = View.U8(kSlotType);
    Field.Raw = View.U16(kId);
    if (type == 0x07) {
        Field.Text = "Adapter " + std::to_string(View.U8(kId)) + ", Socket " + std::to_string(View.U8(kId + 1));
        return true;
    }
    if (!HasSlotNumber(type)) return false;
    Field.Text = std::to_string(View.U8(kId));
    return true;
}

// "Unknown" and "None" on the heading line, else one item per capability.
bool SlotCharacteristics(const TView& View, const TFieldRow&, TField& Field) {
    constexpr size_t kFirst = USMBIOS_OFFSET(TSystemSlotInfo, SlotCharacteristics1), kSecond = USMBIOS_OFFSET(TSystemSlotInfo, SlotCharacteristics2);
    const uint16_t bits = static_cast<uint16_t>(View.U8(kFirst) | (View.Has(kSecond, 1) ? View.U8(kSecond) << 8 : 0));
    Field.Raw = bits;
    if (bits & 0x0001) Field.Text = "Unknown";
    else if ((bits & 0xFFFE) == 0) Field.Text = "None";
    else BitItems(Characteristics, bits, Field.Items);
    return true;
}

// Segment group (word), bus and device/function at Offset, lower-case hex.
std::string PciAddress(const TView& View, size_t Offset) {
    const uint8_t devfn = View.U8(Offset + 3);
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%02x:%02x.%x", View.U16(Offset), View.U8(Offset + 2), devfn >> 3,
                  devfn & 7);
    return text;
}

bool BusAddress(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Raw = View.U32(Row.Offset);
    if (View.U16(Row.Offset) == 0xFFFF && View.U8(Row.Offset + 2) == 0xFF && View.U8(Row.Offset + 3) == 0xFF)
        return false;
    Field.Text = PciAddress(View, Row.Offset);
    return true;
}

bool PciExpressGeneration(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t generation = View.U8(Row.Offset);
    if (generation == 0 || !IsPciExpress(View.U8(kSlotType))) return false;
    Field.Raw = generation;
    Field.Value = generation;
    Field.Text = std::to_string(generation);
    return true;
}

bool Pitch(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t pitch = View.U16(Row.Offset);
    Field.Raw = pitch;
    Field.Value = pitch;
    char text[24];
    std::snprintf(text, sizeof text, "%u.%02u mm", pitch / 100u, pitch % 100u);
    Field.Text = text;
    return true;
}

constexpr TFieldRow SlotFields[] = {
    {.Name = "Designation", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, SlotDesignation), .Kind = TKind::String,
     .MinLength = 0x0C},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, SlotType), .Width = 2, .Kind = TKind::Custom,
     .Custom = SlotType, .MinLength = 0x0C},
    {.Name = "Current Usage", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, CurrentUsage), .Kind = TKind::Code,
     .Codes = &Usages, .MinLength = 0x0C},
    {.Name = "Length", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, SlotLength), .Kind = TKind::Code,
     .Codes = &SlotLengths, .MinLength = 0x0C},
    {.Name = "ID", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, SlotID), .Width = 2, .Kind = TKind::Custom,
     .Custom = SlotId, .MinLength = 0x0C},
    {.Name = "Characteristics", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, SlotCharacteristics1), .Kind = TKind::Custom,
     .Custom = SlotCharacteristics, .MinLength = 0x0C},
    {.Name = "Bus Address", .Offset = USMBIOS_OFFSET(TSystemSlotInfo, SegmentGroupNumber), .Width = 4,
     .Kind = TKind::Custom, .Custom = BusAddress},
    {.Name = "Data Bus Width", .Offset = USMBIOS_OFFSET(TSystemSlotRecord, DataBusWidth), .MinLength = 0x13},
    {.Name = "Peer Devices", .Offset = USMBIOS_OFFSET(TSystemSlotRecord, PeerGroupingCount), .MinLength = 0x13},
};

// The fields after the peer group, as if it were empty; read 5 bytes further
// on per peer.
constexpr TFieldRow SlotTailFields[] = {
    {.Name = "PCI Express Generation", .Offset = USMBIOS_OFFSET(TSystemSlotRecord, PCIExpressGeneration),
     .Kind = TKind::Custom, .Custom = PciExpressGeneration, .MinLength = 0x17},
    {.Name = "Slot Physical Width", .Offset = USMBIOS_OFFSET(TSystemSlotRecord, SlotPhysicalWidth), .Kind = TKind::Code,
     .Codes = &SlotWidths, .MinLength = 0x17, .Sentinel = 0},
    {.Name = "Pitch", .Offset = USMBIOS_OFFSET(TSystemSlotRecord, Pitch), .Width = 2, .Kind = TKind::Custom,
     .Unit = "0.01 mm", .Custom = Pitch, .MinLength = 0x17, .Sentinel = 0},
    {.Name = "Height", .Offset = USMBIOS_OFFSET(TSystemSlotRecord, Height), .Kind = TKind::Code, .Codes = &Heights},
};

void DescribeSlot(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = std::string(TypeName(View.Type()));
    DescribeFields(View, SlotFields, section);
    constexpr size_t kCount = USMBIOS_OFFSET(TSystemSlotRecord, PeerGroupingCount), kGroups = kCount + 1;
    if (View.Has(kCount, 1)) {
        const unsigned peers = View.U8(kCount);
        if (View.Has(kGroups, 5 * peers)) {
            for (unsigned i = 0; i < peers; ++i) {
                const size_t at = kGroups + 5 * i;
                TField field;
                field.Name = StaticName("Peer Device " + std::to_string(i + 1));
                field.Raw = View.Load(at, 4);
                field.Text = PciAddress(View, at) + " (Width " + std::to_string(View.U8(at + 4)) + ")";
                section.Fields.push_back(std::move(field));
            }
            DescribeFields(View, SlotTailFields, section, 5 * peers);
        }
    }
    Structure.Sections.push_back(std::move(section));
}

constexpr TTypeEntry Row{.Type = 9, .Fields = SlotFields, .Custom = DescribeSlot};

}  // namespace

const TTypeEntry& SlotEntry() { return Row; }

}  // namespace usmbios::describe::detail
