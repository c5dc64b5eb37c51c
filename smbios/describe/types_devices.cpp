// Descriptions of the connector and device structures: port connectors (8),
// system slots (9, in types_slots.cpp), on-board devices (10), OEM strings (11),
// configuration options (12), BIOS languages (13), group associations (14) and
// the system event log (15, in types_event_log.cpp).

#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/catalog/slot_connector_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/shared_codes.h"
#include "smbios/describe/types_devices.h"

namespace usmbios::describe::detail {

namespace {

// --- 8: Port Connector Information -------------------------------------------

constexpr const TCodeTable& ConnectorTypes = catalog::kConnectorTypes;
constexpr const TCodeTable& PortTypes = catalog::kPortTypes;

constexpr TFieldRow PortFields[] = {
    {.Name = "Internal Reference Designator", .Offset = USMBIOS_OFFSET(TPortConnectorInfo, InternalReferenceDesignator),
     .Kind = TKind::String, .MinLength = 0x09},
    {.Name = "Internal Connector Type", .Offset = USMBIOS_OFFSET(TPortConnectorInfo, InternalConnectorType),
     .Kind = TKind::Code, .Codes = &ConnectorTypes, .MinLength = 0x09},
    {.Name = "External Reference Designator", .Offset = USMBIOS_OFFSET(TPortConnectorInfo, ExternalReferenceDesignator),
     .Kind = TKind::String, .MinLength = 0x09},
    {.Name = "External Connector Type", .Offset = USMBIOS_OFFSET(TPortConnectorInfo, ExternalConnectorType),
     .Kind = TKind::Code, .Codes = &ConnectorTypes, .MinLength = 0x09},
    {.Name = "Port Type", .Offset = USMBIOS_OFFSET(TPortConnectorInfo, PortType), .Kind = TKind::Code,
     .Codes = &PortTypes, .MinLength = 0x09},
};

// --- 10: On Board Devices Information ----------------------------------------

// One device; device N (from 0) is read 2 * N bytes further on.
constexpr TFieldRow OnBoardDeviceFields[] = {
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TOnBoardSystemInfo, DeviceType), .Kind = TKind::Code,
     .Codes = &kOnboardDeviceType, .Mask = 0x7F},
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TOnBoardSystemInfo, DeviceType), .Kind = TKind::Code,
     .Codes = &kOnboardDeviceStatus, .Mask = 0x01, .Shift = 7},
    {.Name = "Description", .Offset = USMBIOS_OFFSET(TOnBoardSystemInfo, DescriptionString), .Kind = TKind::String},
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
    constexpr size_t kCount = USMBIOS_OFFSET(TOEMStringsInfo, Count);  // the same in both records
    if (View.Has(kCount, 1)) {
        const uint8_t count = View.U8(kCount);
        for (unsigned i = 1; i <= count; ++i) {
            TField field;
            field.Name = StaticName(std::string(Label) + " " + std::to_string(i));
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

constexpr const TCodeTable& LanguageFormats = catalog::kLanguageFormats;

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
    {.Name = "Language Description Format", .Offset = USMBIOS_OFFSET(TBIOSLanguageInfo, Flags), .Kind = TKind::Custom,
     .Custom = LanguageFormat, .MinLength = 0x16},
    {.Name = "Installable Languages", .Offset = USMBIOS_OFFSET(TBIOSLanguageInfo, InstallableLanguages),
     .Kind = TKind::Custom, .Custom = InstallableLanguages, .MinLength = 0x16},
    {.Name = "Currently Installed Language", .Offset = USMBIOS_OFFSET(TBIOSLanguageInfo, CurrentLanguage),
     .Kind = TKind::String, .MinLength = 0x16},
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
    {.Name = "Name", .Offset = USMBIOS_OFFSET(TGroupAssociationsInfo, GroupName), .Kind = TKind::String},
    {.Name = "Items", .Offset = USMBIOS_OFFSET(TGroupAssociationsInfo, GroupName), .Kind = TKind::Custom,
     .Custom = GroupItems, .MinLength = 0x05},
};

constexpr TTypeEntry Types[] = {
    {.Type = 8, .Fields = PortFields},
    {.Type = 10, .Fields = {}, .Custom = DescribeOnBoardDevices},
    {.Type = 11, .Fields = {}, .Custom = DescribeOemStrings},
    {.Type = 12, .Fields = {}, .Custom = DescribeConfigurationOptions},
    {.Type = 13, .Fields = LanguageFields},
    {.Type = 14, .Fields = GroupFields},
};

}  // namespace

std::span<const TTypeEntry> DeviceTypes() {
    static const TTypeEntry all[] = {Types[0], SlotEntry(), Types[1], Types[2], Types[3],
                                    Types[4], Types[5], EventLogEntry()};
    return all;
}

}  // namespace usmbios::describe::detail
