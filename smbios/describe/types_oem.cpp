// OEM structures (types 128-255): which vendor's descriptions apply, the
// helpers the vendor files share, and Acer's hotkey structure.

#include "smbios/describe/types_oem.h"

#include <cstdio>

#include "smbios/describe/format.h"

namespace usmbios::describe::detail {

namespace {

std::string_view TrimTrailingSpaces(std::string_view Text) {
    while (!Text.empty() && Text.back() == ' ') Text.remove_suffix(1);
    return Text;
}

bool Contains(std::string_view Text, std::string_view Part) { return Text.find(Part) != std::string_view::npos; }

THpGeneration HpGeneration(std::string_view Product, TOemVendor Vendor) {
    if (Contains(Product, "Gen10 Plus")) return THpGeneration::Gen10PlusOrLater;
    if (Contains(Product, "Gen10") || Contains(Product, "Gen9")) return THpGeneration::Gen9To10;
    if (Contains(Product, "Gen8") || Contains(Product, "G7") || Contains(Product, "G6")) return THpGeneration::Older;
    return Vendor == TOemVendor::Hpe ? THpGeneration::Gen10PlusOrLater : THpGeneration::Older;
}

// --- Acer hotkey function (170) -----------------------------------------------

bool CommunicationButtons(const TView& View, const TFieldRow& Row, TField& Field) {
    LowerHexField(View, Row, Field);
    const uint16_t bits = View.U16(Row.Offset);
    Field.Children.push_back(YesNo("WiFi", bits & 0x0001));
    Field.Children.push_back(YesNo("3G", bits & 0x0040));
    Field.Children.push_back(YesNo("WiMAX", bits & 0x0080));
    Field.Children.push_back(YesNo("Bluetooth", bits & 0x0800));
    return true;
}

constexpr TFieldRow AcerHotkeyFields[] = {
    {.Name = "Function bitmap for Communication Button",
     .Offset = USMBIOS_OFFSET(TAcerHotkeyRecord, FunctionBitmapForCommunicationButton), .Width = 2,
     .Kind = TKind::Custom, .Custom = CommunicationButtons, .MinLength = 0x0F},
    {.Name = "Function bitmap for Application Button",
     .Offset = USMBIOS_OFFSET(TAcerHotkeyRecord, FunctionBitmapForApplicationButton), .Width = 2, .Kind = TKind::Custom,
     .Custom = LowerHexField, .MinLength = 0x0F},
    {.Name = "Function bitmap for Media Button",
     .Offset = USMBIOS_OFFSET(TAcerHotkeyRecord, FunctionBitmapForMediaButton), .Width = 2, .Kind = TKind::Custom,
     .Custom = LowerHexField, .MinLength = 0x0F},
    {.Name = "Function bitmap for Display Button",
     .Offset = USMBIOS_OFFSET(TAcerHotkeyRecord, FunctionBitmapForDisplayButton), .Width = 2, .Kind = TKind::Custom,
     .Custom = LowerHexField, .MinLength = 0x0F},
    {.Name = "Function bitmap for Others Button",
     .Offset = USMBIOS_OFFSET(TAcerHotkeyRecord, FunctionBitmapForOthersButton), .Width = 2, .Kind = TKind::Custom,
     .Custom = LowerHexField, .MinLength = 0x0F},
    {.Name = "Communication Function Key Number",
     .Offset = USMBIOS_OFFSET(TAcerHotkeyRecord, CommunicationFunctionKeyNumber)},
};

constexpr TTypeEntry AcerTypes[] = {
    {.Type = 170, .Name = "Acer Hotkey Function", .Fields = AcerHotkeyFields},
};

// The vendor a manufacturer string names (trailing spaces dropped, compared exactly).
TOemVendor OemVendor(std::string_view Manufacturer) {
    const std::string_view vendor = TrimTrailingSpaces(Manufacturer);
    if (vendor == "Acer") return TOemVendor::Acer;
    if (vendor == "HP" || vendor == "Hewlett-Packard") return TOemVendor::Hp;
    if (vendor == "HPE" || vendor == "Hewlett Packard Enterprise") return TOemVendor::Hpe;
    if (vendor == "IBM" || vendor == "LENOVO") return TOemVendor::IbmLenovo;
    return TOemVendor::None;
}

}  // namespace

bool IsOemVendor(std::string_view Manufacturer) { return OemVendor(Manufacturer) != TOemVendor::None; }

TOemSystem IdentifyOemSystem(const TContext& Context) {
    TOemSystem system;
    system.Vendor = OemVendor(Context.Vendor);
    if (system.Vendor == TOemVendor::Hp || system.Vendor == TOemVendor::Hpe) {
        const std::string_view product = Context.Product;
        system.HpServer = Contains(product, "ProLiant") || Contains(product, "Synergy") ||
                          Contains(product, "Apollo") || Contains(product, "Edgeline");
        system.HpGeneration = HpGeneration(product, system.Vendor);
    }
    return system;
}

const TTypeEntry* FindAcerEntry(uint8_t Type) {
    for (const TTypeEntry& entry : AcerTypes)
        if (entry.Type == Type) return &entry;
    return nullptr;
}

const TTypeEntry* FindOemEntry(uint8_t Type, const TContext& Context) {
    const TOemSystem system = IdentifyOemSystem(Context);
    switch (system.Vendor) {
        case TOemVendor::Acer: return FindAcerEntry(Type);
        case TOemVendor::Hp:
        case TOemVendor::Hpe: return FindHpEntry(Type, system);
        case TOemVendor::IbmLenovo: return FindIbmLenovoEntry(Type);
        case TOemVendor::None: break;
    }
    return nullptr;
}

void DescribeRows(const TView& View, std::string_view Title, std::span<const TFieldRow> Rows,
                  TStructure& Structure) {
    TSection section;
    section.Title = std::string(Title);
    DescribeFields(View, Rows, section);
    Structure.Sections.push_back(std::move(section));
}

void DescribeUnrecognised(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = std::string(TypeName(View.Type()));
    DescribeRawData(View, section);
    Structure.Sections.push_back(std::move(section));
    Structure.Undescribed = true;
}

bool LowerHexField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t value = View.Load(Row.Offset, Row.Width);
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llx", Row.Width * 2, static_cast<unsigned long long>(value));
    Field.Raw = value;
    Field.Text = text;
    return true;
}

TField YesNo(std::string_view Name, bool Value) {
    TField field;
    field.Name = Name;
    field.Text = Value ? "Yes" : "No";
    field.Raw = Value ? 1 : 0;
    return field;
}

std::string PciAddress(uint8_t Bus, uint8_t DeviceFunction) {
    char text[16];
    std::snprintf(text, sizeof text, "%02x:%02x.%x", Bus, DeviceFunction >> 3, DeviceFunction & 7);
    return text;
}

}  // namespace usmbios::describe::detail
