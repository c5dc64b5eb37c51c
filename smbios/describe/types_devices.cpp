// Descriptions of the connector and device structures: port connectors (8),
// system slots (9, in types_slots.cpp), on-board devices (10), OEM strings (11),
// configuration options (12), BIOS languages (13), group associations (14) and
// the system event log (15, in types_event_log.cpp).

#include "smbios/describe/format.h"
#include "smbios/describe/shared_codes.h"
#include "smbios/describe/types_devices.h"

namespace usmbios::describe::detail {

namespace {

// --- 8: Port Connector Information -------------------------------------------

constexpr TCodeRow ConnectorRows[] = {
    {0x00, "None"},
    {0x01, "Centronics"},
    {0x02, "Mini Centronics"},
    {0x03, "Proprietary"},
    {0x04, "DB-25 male"},
    {0x05, "DB-25 female"},
    {0x06, "DB-15 male"},
    {0x07, "DB-15 female"},
    {0x08, "DB-9 male"},
    {0x09, "DB-9 female"},
    {0x0A, "RJ-11"},
    {0x0B, "RJ-45"},
    {0x0C, "50 Pin MiniSCSI"},
    {0x0D, "Mini DIN"},
    {0x0E, "Micro DIN"},
    {0x0F, "PS/2"},
    {0x10, "Infrared"},
    {0x11, "HP-HIL"},
    {0x12, "Access Bus (USB)"},
    {0x13, "SSA SCSI"},
    {0x14, "Circular DIN-8 male"},
    {0x15, "Circular DIN-8 female"},
    {0x16, "On Board IDE"},
    {0x17, "On Board Floppy"},
    {0x18, "9 Pin Dual Inline (pin 10 cut)"},
    {0x19, "25 Pin Dual Inline (pin 26 cut)"},
    {0x1A, "50 Pin Dual Inline"},
    {0x1B, "68 Pin Dual Inline"},
    {0x1C, "On Board Sound Input From CD-ROM"},
    {0x1D, "Mini Centronics Type-14"},
    {0x1E, "Mini Centronics Type-26"},
    {0x1F, "Mini Jack (headphones)"},
    {0x20, "BNC"},
    {0x21, "IEEE 1394"},
    {0x22, "SAS/SATA Plug Receptacle"},
    {0x23, "USB Type-C Receptacle"},
    {0xA0, "PC-98"},
    {0xA1, "PC-98 Hireso"},
    {0xA2, "PC-H98"},
    {0xA3, "PC-98 Note"},
    {0xA4, "PC-98 Full"},
    {0xFF, "Other"},
};
static_assert(IsSortedRows(ConnectorRows));
constexpr TCodeTable ConnectorTypes{ConnectorRows};

constexpr TCodeRow PortRows[] = {
    {0x00, "None"},
    {0x01, "Parallel Port XT/AT Compatible"},
    {0x02, "Parallel Port PS/2"},
    {0x03, "Parallel Port ECP"},
    {0x04, "Parallel Port EPP"},
    {0x05, "Parallel Port ECP/EPP"},
    {0x06, "Serial Port XT/AT Compatible"},
    {0x07, "Serial Port 16450 Compatible"},
    {0x08, "Serial Port 16550 Compatible"},
    {0x09, "Serial Port 16550A Compatible"},
    {0x0A, "SCSI Port"},
    {0x0B, "MIDI Port"},
    {0x0C, "Joystick Port"},
    {0x0D, "Keyboard Port"},
    {0x0E, "Mouse Port"},
    {0x0F, "SSA SCSI"},
    {0x10, "USB"},
    {0x11, "Firewire (IEEE P1394)"},
    {0x12, "PCMCIA Type I"},
    {0x13, "PCMCIA Type II"},
    {0x14, "PCMCIA Type III"},
    {0x15, "Cardbus"},
    {0x16, "Access Bus Port"},
    {0x17, "SCSI II"},
    {0x18, "SCSI Wide"},
    {0x19, "PC-98"},
    {0x1A, "PC-98 Hireso"},
    {0x1B, "PC-H98"},
    {0x1C, "Video Port"},
    {0x1D, "Audio Port"},
    {0x1E, "Modem Port"},
    {0x1F, "Network Port"},
    {0x20, "SATA"},
    {0x21, "SAS"},
    {0x22, "MFDP (Multi-Function Display Port)"},
    {0x23, "Thunderbolt"},
    {0xA0, "8251 Compatible"},
    {0xA1, "8251 FIFO Compatible"},
    {0xFF, "Other"},
};
static_assert(IsSortedRows(PortRows));
constexpr TCodeTable PortTypes{PortRows};

constexpr TFieldRow PortFields[] = {
    {.Name = "Internal Reference Designator", .Offset = 0x04, .Kind = TKind::String, .MinLength = 0x09},
    {.Name = "Internal Connector Type", .Offset = 0x05, .Kind = TKind::Code, .Codes = &ConnectorTypes, .MinLength = 0x09},
    {.Name = "External Reference Designator", .Offset = 0x06, .Kind = TKind::String, .MinLength = 0x09},
    {.Name = "External Connector Type", .Offset = 0x07, .Kind = TKind::Code, .Codes = &ConnectorTypes, .MinLength = 0x09},
    {.Name = "Port Type", .Offset = 0x08, .Kind = TKind::Code, .Codes = &PortTypes, .MinLength = 0x09},
};

// --- 10: On Board Devices Information ----------------------------------------


// One device; device N (from 0) is read 2 * N bytes further on.
constexpr TFieldRow OnBoardDeviceFields[] = {
    {.Name = "Type", .Offset = 0x04, .Kind = TKind::Code, .Codes = &kOnboardDeviceType, .Mask = 0x7F},
    {.Name = "Status", .Offset = 0x04, .Kind = TKind::Code, .Codes = &kOnboardDeviceStatus, .Mask = 0x01, .Shift = 7},
    {.Name = "Description", .Offset = 0x05, .Kind = TKind::String},
};

void DescribeOnBoardDevices(const TView& View, TStructure& Structure) {
    const size_t count = View.Length() < 4 ? 0 : (View.Length() - 4u) / 2;
    for (size_t i = 0; i < count; ++i) {
        TSection section;
        section.Title = count == 1 ? "On Board Device Information"
                                   : "On Board Device " + std::to_string(i + 1) + " Information";
        DescribeFields(View, OnBoardDeviceFields, section, 2 * i);
        Structure.Sections.push_back(std::move(section));
    }
}

// --- 11, 12: OEM strings and configuration options ---------------------------

// The strings counted by the byte at 04h, one field each ("String 1", ...).
void DescribeStringList(const TView& View, TStructure& Structure, std::string_view Title, std::string_view Label) {
    TSection section;
    section.Title = std::string(Title);
    if (View.Length() >= 5) {
        const uint8_t count = View.U8(0x04);
        for (unsigned i = 1; i <= count; ++i) {
            TField field;
            field.Name = std::string(Label) + " " + std::to_string(i);
            field.Text = View.String(static_cast<uint8_t>(i));
            section.Fields.push_back(std::move(field));
        }
    }
    Structure.Sections.push_back(std::move(section));
}

void DescribeOemStrings(const TView& View, TStructure& Structure) {
    DescribeStringList(View, Structure, "OEM Strings", "String");
}

void DescribeConfigurationOptions(const TView& View, TStructure& Structure) {
    DescribeStringList(View, Structure, "System Configuration Options", "Option");
}

// --- 13: BIOS Language Information -------------------------------------------

constexpr TCodeRow LanguageFormatRows[] = {{0, "Long"}, {1, "Abbreviated"}};
constexpr TCodeTable LanguageFormats{LanguageFormatRows};

// The flags byte exists from version 2.1 on.
bool LanguageFormat(const TView& View, const TFieldRow& Row, TField& Field) {
    if (!View.VersionAtLeast(2, 1)) return false;
    const uint8_t format = View.U8(Row.Offset) & 0x01;
    Field.Raw = format;
    Field.Text = std::string(CodeText(LanguageFormats, format));
    return true;
}

// The count, with the language strings as items.
bool InstallableLanguages(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t count = View.U8(Row.Offset);
    Field.Raw = count;
    Field.Value = count;
    Field.Text = std::to_string(count);
    for (unsigned i = 1; i <= count; ++i) Field.Items.push_back(View.String(static_cast<uint8_t>(i)));
    return true;
}

constexpr TFieldRow LanguageFields[] = {
    {.Name = "Language Description Format", .Offset = 0x05, .Kind = TKind::Custom, .Custom = LanguageFormat,
     .MinLength = 0x16},
    {.Name = "Installable Languages", .Offset = 0x04, .Kind = TKind::Custom, .Custom = InstallableLanguages,
     .MinLength = 0x16},
    {.Name = "Currently Installed Language", .Offset = 0x15, .Kind = TKind::String, .MinLength = 0x16},
};

// --- 14: Group Associations --------------------------------------------------

// A member's structure type: its short name, and the two table-control types.
std::string_view GroupMemberName(uint8_t Type) {
    if (Type >= 128) return "OEM-specific";
    if (Type == 126) return "Inactive";
    if (Type == 127) return "End Of Table";
    return StructureKindName(Type);
}

// Each item: the member's type (byte) and handle (word), 3 bytes from 05h on.
bool GroupItems(const TView& View, const TFieldRow&, TField& Field) {
    const size_t count = (View.Length() - 5u) / 3;
    Field.Raw = count;
    Field.Value = static_cast<int64_t>(count);
    Field.Text = std::to_string(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 5 + 3 * i;
        Field.ItemHandles.push_back(View.U16(at + 1));
        Field.Items.push_back(HexText(Field.ItemHandles.back(), 4) + " (" + std::string(GroupMemberName(View.U8(at))) + ")");
    }
    return true;
}

constexpr TFieldRow GroupFields[] = {
    {.Name = "Name", .Offset = 0x04, .Kind = TKind::String},
    {.Name = "Items", .Offset = 0x04, .Kind = TKind::Custom, .Custom = GroupItems, .MinLength = 0x05},
};

constexpr TTypeEntry Types[] = {
    {.Type = 8, .Name = "Port Connector Information", .Fields = PortFields},
    {.Type = 10, .Name = "On Board Device Information", .Fields = {}, .Custom = DescribeOnBoardDevices},
    {.Type = 11, .Name = "OEM Strings", .Fields = {}, .Custom = DescribeOemStrings},
    {.Type = 12, .Name = "System Configuration Options", .Fields = {}, .Custom = DescribeConfigurationOptions},
    {.Type = 13, .Name = "BIOS Language Information", .Fields = LanguageFields},
    {.Type = 14, .Name = "Group Associations", .Fields = GroupFields},
};

}  // namespace

std::span<const TTypeEntry> DeviceTypes() {
    static const TTypeEntry all[] = {Types[0], SlotEntry(), Types[1], Types[2], Types[3],
                                    Types[4], Types[5], EventLogEntry()};
    return all;
}

}  // namespace usmbios::describe::detail
