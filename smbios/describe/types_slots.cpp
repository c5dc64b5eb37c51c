// System Slot Information (9): slot type and width, characteristics, the PCI
// address of the slot and of its peer group, and the physical slot details
// that follow the peer group.

#include <cstdio>

#include "smbios/describe/types_devices.h"

namespace usmbios::describe::detail {

namespace {

constexpr TCodeRow SlotTypeRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "ISA"},
    {0x04, "MCA"},
    {0x05, "EISA"},
    {0x06, "PCI"},
    {0x07, "PC Card (PCMCIA)"},
    {0x08, "VLB"},
    {0x09, "Proprietary"},
    {0x0A, "Processor Card"},
    {0x0B, "Proprietary Memory Card"},
    {0x0C, "I/O Riser Card"},
    {0x0D, "NuBus"},
    {0x0E, "PCI-66"},
    {0x0F, "AGP"},
    {0x10, "AGP 2x"},
    {0x11, "AGP 4x"},
    {0x12, "PCI-X"},
    {0x13, "AGP 8x"},
    {0x14, "M.2 Socket 1-DP"},
    {0x15, "M.2 Socket 1-SD"},
    {0x16, "M.2 Socket 2"},
    {0x17, "M.2 Socket 3"},
    {0x18, "MXM Type I"},
    {0x19, "MXM Type II"},
    {0x1A, "MXM Type III"},
    {0x1B, "MXM Type III-HE"},
    {0x1C, "MXM Type IV"},
    {0x1D, "MXM 3.0 Type A"},
    {0x1E, "MXM 3.0 Type B"},
    {0x1F, "PCI Express 2 SFF-8639 (U.2)"},
    {0x20, "PCI Express 3 SFF-8639 (U.2)"},
    {0x21, "PCI Express Mini 52-pin with bottom-side keep-outs"},
    {0x22, "PCI Express Mini 52-pin without bottom-side keep-outs"},
    {0x23, "PCI Express Mini 76-pin"},
    {0x24, "PCI Express 4 SFF-8639 (U.2)"},
    {0x25, "PCI Express 5 SFF-8639 (U.2)"},
    {0x26, "OCP NIC 3.0 Small Form Factor (SFF)"},
    {0x27, "OCP NIC 3.0 Large Form Factor (LFF)"},
    {0x28, "OCP NIC Prior to 3.0"},
    {0x30, "CXL FLexbus 1.0"},
    {0xA0, "PC-98/C20"},
    {0xA1, "PC-98/C24"},
    {0xA2, "PC-98/E"},
    {0xA3, "PC-98/Local Bus"},
    {0xA4, "PC-98/Card"},
    {0xA5, "PCI Express"},
    {0xA6, "PCI Express x1"},
    {0xA7, "PCI Express x2"},
    {0xA8, "PCI Express x4"},
    {0xA9, "PCI Express x8"},
    {0xAA, "PCI Express x16"},
    {0xAB, "PCI Express 2"},
    {0xAC, "PCI Express 2 x1"},
    {0xAD, "PCI Express 2 x2"},
    {0xAE, "PCI Express 2 x4"},
    {0xAF, "PCI Express 2 x8"},
    {0xB0, "PCI Express 2 x16"},
    {0xB1, "PCI Express 3"},
    {0xB2, "PCI Express 3 x1"},
    {0xB3, "PCI Express 3 x2"},
    {0xB4, "PCI Express 3 x4"},
    {0xB5, "PCI Express 3 x8"},
    {0xB6, "PCI Express 3 x16"},
    {0xB8, "PCI Express 4"},
    {0xB9, "PCI Express 4 x1"},
    {0xBA, "PCI Express 4 x2"},
    {0xBB, "PCI Express 4 x4"},
    {0xBC, "PCI Express 4 x8"},
    {0xBD, "PCI Express 4 x16"},
    {0xBE, "PCI Express 5"},
    {0xBF, "PCI Express 5 x1"},
    {0xC0, "PCI Express 5 x2"},
    {0xC1, "PCI Express 5 x4"},
    {0xC2, "PCI Express 5 x8"},
    {0xC3, "PCI Express 5 x16"},
    {0xC4, "PCI Express 6+"},
    {0xC5, "EDSFF E1"},
    {0xC6, "EDSFF E3"},
};
static_assert(IsSortedRows(SlotTypeRows));
constexpr TCodeTable SlotTypes{SlotTypeRows};

constexpr TCodeRow SlotWidthRows[] = {
    {0x01, "Other"}, {0x02, "Unknown"}, {0x03, "8-bit"}, {0x04, "16-bit"}, {0x05, "32-bit"},
    {0x06, "64-bit"}, {0x07, "128-bit"}, {0x08, "x1"}, {0x09, "x2"}, {0x0A, "x4"},
    {0x0B, "x8"}, {0x0C, "x12"}, {0x0D, "x16"}, {0x0E, "x32"},
};
static_assert(IsSortedRows(SlotWidthRows));
constexpr TCodeTable SlotWidths{SlotWidthRows};

constexpr TCodeRow UsageRows[] = {
    {0x01, "Other"}, {0x02, "Unknown"}, {0x03, "Available"}, {0x04, "In Use"}, {0x05, "Unavailable"},
};
static_assert(IsSortedRows(UsageRows));
constexpr TCodeTable Usages{UsageRows};

constexpr TCodeRow SlotLengthRows[] = {
    {0x01, "Other"}, {0x02, "Unknown"}, {0x03, "Short"}, {0x04, "Long"},
    {0x05, "2.5\" drive form factor"}, {0x06, "3.5\" drive form factor"},
};
static_assert(IsSortedRows(SlotLengthRows));
constexpr TCodeTable SlotLengths{SlotLengthRows};

constexpr TCodeRow HeightRows[] = {
    {0x00, "Not applicable"}, {0x01, "Other"}, {0x02, "Unknown"}, {0x03, "Full height"}, {0x04, "Low-profile"},
};
static_assert(IsSortedRows(HeightRows));
constexpr TCodeTable Heights{HeightRows};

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

// "x16 PCI Express 3 x16": the data bus width (none for Other/Unknown), then the type.
bool SlotType(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t type = View.U8(0x05), width = View.U8(0x06);
    Field.Raw = type;
    if (width != 0x01 && width != 0x02) Field.Text = std::string(CodeText(SlotWidths, width)) + " ";
    Field.Text += CodeText(SlotTypes, type);
    return true;
}

bool SlotId(const TView& View, const TFieldRow&, TField& Field) {
    const uint8_t type = View.U8(0x05);
    Field.Raw = View.U16(0x09);
    if (type == 0x07) {
        Field.Text = "Adapter " + std::to_string(View.U8(0x09)) + ", Socket " + std::to_string(View.U8(0x0A));
        return true;
    }
    if (!HasSlotNumber(type)) return false;
    Field.Text = std::to_string(View.U8(0x09));
    return true;
}

// "Unknown" and "None" on the heading line, else one item per capability.
bool SlotCharacteristics(const TView& View, const TFieldRow&, TField& Field) {
    const uint16_t bits = static_cast<uint16_t>(View.U8(0x0B) | (View.Length() >= 0x0D ? View.U8(0x0C) << 8 : 0));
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
    if (generation == 0 || !IsPciExpress(View.U8(0x05))) return false;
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
    {.Name = "Designation", .Offset = 0x04, .Kind = TKind::String, .MinLength = 0x0C},
    {.Name = "Type", .Offset = 0x05, .Width = 2, .Kind = TKind::Custom, .Custom = SlotType, .MinLength = 0x0C},
    {.Name = "Current Usage", .Offset = 0x07, .Kind = TKind::Code, .Codes = &Usages, .MinLength = 0x0C},
    {.Name = "Length", .Offset = 0x08, .Kind = TKind::Code, .Codes = &SlotLengths, .MinLength = 0x0C},
    {.Name = "ID", .Offset = 0x09, .Width = 2, .Kind = TKind::Custom, .Custom = SlotId, .MinLength = 0x0C},
    {.Name = "Characteristics", .Offset = 0x0B, .Kind = TKind::Custom, .Custom = SlotCharacteristics,
     .MinLength = 0x0C},
    {.Name = "Bus Address", .Offset = 0x0D, .Width = 4, .Kind = TKind::Custom, .Custom = BusAddress},
    {.Name = "Data Bus Width", .Offset = 0x11, .MinLength = 0x13},
    {.Name = "Peer Devices", .Offset = 0x12, .MinLength = 0x13},
};

// The fields after the peer group, as if it were empty; read 5 bytes further
// on per peer.
constexpr TFieldRow SlotTailFields[] = {
    {.Name = "PCI Express Generation", .Offset = 0x13, .Kind = TKind::Custom, .Custom = PciExpressGeneration,
     .MinLength = 0x17},
    {.Name = "Slot Physical Width", .Offset = 0x14, .Kind = TKind::Code, .Codes = &SlotWidths, .MinLength = 0x17,
     .Sentinel = 0},
    {.Name = "Pitch", .Offset = 0x15, .Width = 2, .Kind = TKind::Custom, .Unit = "0.01 mm", .Custom = Pitch,
     .MinLength = 0x17, .Sentinel = 0},
    {.Name = "Height", .Offset = 0x17, .Kind = TKind::Code, .Codes = &Heights},
};

void DescribeSlot(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = "System Slot Information";
    DescribeFields(View, SlotFields, section);
    if (View.Length() >= 0x13) {
        const unsigned peers = View.U8(0x12);
        if (View.Length() >= 0x13 + 5 * peers) {
            for (unsigned i = 0; i < peers; ++i) {
                const size_t at = 0x13 + 5 * i;
                TField field;
                field.Name = "Peer Device " + std::to_string(i + 1);
                field.Raw = View.Load(at, 4);
                field.Text = PciAddress(View, at) + " (Width " + std::to_string(View.U8(at + 4)) + ")";
                section.Fields.push_back(std::move(field));
            }
            DescribeFields(View, SlotTailFields, section, 5 * peers);
        }
    }
    Structure.Sections.push_back(std::move(section));
}

constexpr TTypeEntry Row{.Type = 9, .Name = "System Slot Information", .Fields = SlotFields, .Custom = DescribeSlot};

}  // namespace

const TTypeEntry& SlotEntry() { return Row; }

}  // namespace usmbios::describe::detail
