// HP and HPE server OEM structures. They apply to ProLiant, Synergy, Apollo
// and Edgeline systems; some only from Gen9 on. Titles start with the vendor's
// short name ("HP" or "HPE").

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "smbios/catalog/common_codes.h"
#include "smbios/catalog/oem_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/types_oem.h"

namespace usmbios::describe::detail {

namespace {

std::string Hex(const char* Format, unsigned long long Value) {
    char text[32];
    std::snprintf(text, sizeof text, Format, Value);
    return text;
}

// "HP ..." or "HPE ...": the type's title for the structure's vendor.
std::string HpTitle(const TView& View);

// --- Super IO Enable/Disable Indicator (194) ----------------------------------

constexpr const TCodeTable& Enabled = catalog::kEnabledDisabled;

constexpr TFieldRow SuperIoFields[] = {
    {.Name = "Serial Port A", .Offset = 0x04, .Kind = TKind::Code, .Codes = &Enabled, .Mask = 1, .Shift = 0},
    {.Name = "Serial Port B", .Offset = 0x04, .Kind = TKind::Code, .Codes = &Enabled, .Mask = 1, .Shift = 1},
    {.Name = "Parallel Port", .Offset = 0x04, .Kind = TKind::Code, .Codes = &Enabled, .Mask = 1, .Shift = 2},
    {.Name = "Floppy Disk Port", .Offset = 0x04, .Kind = TKind::Code, .Codes = &Enabled, .Mask = 1, .Shift = 3},
    {.Name = "Virtual Serial Port", .Offset = 0x04, .Kind = TKind::Code, .Codes = &Enabled, .Mask = 1, .Shift = 4},
};

// --- CPU Microcode Patch Support Info (199) -----------------------------------

// Entries of 12 bytes: patch number, date (BCD year, day, month), processor ID.
void MicrocodePatches(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = HpTitle(View);
    for (size_t at = 0x04; at + 12 <= View.Length(); at += 12) {
        TField entry;
        TField date;
        date.Name = "Date";
        date.Text = Hex("%04llx", View.U16(at + 4)) + Hex("-%02llx", View.U8(at + 7)) + Hex("-%02llx", View.U8(at + 6));
        date.Raw = View.U32(at + 4);
        TField patch;
        patch.Name = "Patch";
        patch.Raw = View.U32(at);
        patch.Text = Hex("0x%llX", *patch.Raw);
        entry.Children.push_back(std::move(date));
        entry.Children.push_back(std::move(patch));
        section.Fields.push_back(std::move(entry));
    }
    Structure.Sections.push_back(std::move(section));
}

// --- Device Correlation Record (203) ------------------------------------------

constexpr const TCodeTable& DeviceTypes = catalog::kHpDeviceTypes;
constexpr const TCodeTable& DeviceLocations = catalog::kHpDeviceLocations;

// All PCI identification bytes (IDs at 08h-0Fh, class codes at 10h-11h) FFh:
// the device is absent and one line says so.
bool PciDeviceAbsent(const TView& View) {
    for (size_t at = 0x08; at < 0x12; ++at)
        if (View.U8(at) != 0xFF) return false;
    return true;
}

bool PciDeviceInfo(const TView& View, const TFieldRow&, TField& Field) {
    if (!PciDeviceAbsent(View)) return false;
    Field.Text = "Device Not Present";
    return true;
}

// A 16-bit PCI ID in lower-case hex, FFFFh "Device Not Present".
bool PciId(const TView& View, const TFieldRow& Row, TField& Field) {
    if (PciDeviceAbsent(View)) return false;
    LowerHexField(View, Row, Field);
    if (*Field.Raw == 0xFFFF) Field.Text = "Device Not Present";
    return true;
}

// A class code byte as a sign-extended 16-bit value ("0xff80" for 80h), FFh
// "Device Not Present".
bool ClassCode(const TView& View, const TFieldRow& Row, TField& Field) {
    if (PciDeviceAbsent(View)) return false;
    const uint8_t code = View.U8(Row.Offset);
    Field.Raw = code;
    Field.Text = code == 0xFF ? "Device Not Present"
                              : Hex("0x%04llx", static_cast<uint16_t>(static_cast<int8_t>(code)));
    return true;
}

// Bay and enclosure numbers: 0 unknown, FFh not to be shown.
bool BayNumber(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t number = View.U8(Row.Offset);
    Field.Raw = number;
    Field.Text = number == 0 ? "Unknown" : number == 0xFF ? "Do Not Display" : std::to_string(number);
    return true;
}

// The handle at 20h, valid only when flag bit 0 says so.
bool RealPhysicalHandle(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Kind = TFieldKind::Handle;
    if (!(View.U16(0x14) & 1)) {
        Field.Text = "N/A";
        return true;
    }
    Field.Raw = View.U16(Row.Offset);
    Field.Text = HexText(*Field.Raw, 4);
    return true;
}

// Bus number at Offset, device/function byte after it.
bool BusDeviceFunction(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Raw = View.U16(Row.Offset);
    Field.Text = PciAddress(View.U8(Row.Offset), View.U8(Row.Offset + 1u));
    return true;
}

constexpr TFieldRow DeviceCorrelationFields[] = {
    {.Name = "Associated Device Record", .Offset = 0x04, .Width = 2, .Kind = TKind::Hex, .MinLength = 0x1F,
     .Sentinel = 0xFFFE, .SentinelText = "N/A"},
    {.Name = "Associated SMBus Record", .Offset = 0x06, .Width = 2, .Kind = TKind::Hex, .MinLength = 0x1F,
     .Sentinel = 0xFFFE, .SentinelText = "N/A"},
    {.Name = "PCI Device Info", .Offset = 0x08, .Width = 10, .Kind = TKind::Custom, .Custom = PciDeviceInfo,
     .MinLength = 0x1F},
    {.Name = "PCI Vendor ID", .Offset = 0x08, .Width = 2, .Kind = TKind::Custom, .Custom = PciId,
     .MinLength = 0x1F},
    {.Name = "PCI Device ID", .Offset = 0x0A, .Width = 2, .Kind = TKind::Custom, .Custom = PciId,
     .MinLength = 0x1F},
    {.Name = "PCI Sub Vendor ID", .Offset = 0x0C, .Width = 2, .Kind = TKind::Custom, .Custom = PciId,
     .MinLength = 0x1F},
    {.Name = "PCI Sub Device ID", .Offset = 0x0E, .Width = 2, .Kind = TKind::Custom, .Custom = PciId,
     .MinLength = 0x1F},
    {.Name = "PCI Class Code", .Offset = 0x10, .Kind = TKind::Custom, .Custom = ClassCode, .MinLength = 0x1F},
    {.Name = "PCI Sub Class Code", .Offset = 0x11, .Kind = TKind::Custom, .Custom = ClassCode, .MinLength = 0x1F},
    {.Name = "Parent Handle", .Offset = 0x12, .Width = 2, .Kind = TKind::Handle, .MinLength = 0x1F,
     .Sentinel = 0xFFFE, .SentinelText = "N/A"},
    {.Name = "Flags", .Offset = 0x14, .Width = 2, .Kind = TKind::Hex, .MinLength = 0x1F},
    {.Name = "Device Type", .Offset = 0x16, .Kind = TKind::Code, .Codes = &DeviceTypes, .MinLength = 0x1F},
    {.Name = "Device Location", .Offset = 0x17, .Kind = TKind::Code, .Codes = &DeviceLocations, .MinLength = 0x1F},
    {.Name = "Device Instance", .Offset = 0x18, .MinLength = 0x1F},
    {.Name = "Device Sub-Instance", .Offset = 0x19, .MinLength = 0x1F},
    {.Name = "Bay", .Offset = 0x1A, .Kind = TKind::Custom, .Custom = BayNumber, .MinLength = 0x1F},
    {.Name = "Enclosure", .Offset = 0x1B, .Kind = TKind::Custom, .Custom = BayNumber, .MinLength = 0x1F},
    {.Name = "Device Path", .Offset = 0x1C, .Kind = TKind::String, .MinLength = 0x1F},
    {.Name = "Structured Name", .Offset = 0x1D, .Kind = TKind::String, .MinLength = 0x1F},
    {.Name = "Device Name", .Offset = 0x1E, .Kind = TKind::String, .MinLength = 0x1F},
    {.Name = "UEFI Location", .Offset = 0x1F, .Kind = TKind::String, .MinLength = 0x22},
    {.Name = "Associated Real/Phys Handle", .Offset = 0x20, .Width = 2, .Kind = TKind::Custom,
     .Custom = RealPhysicalHandle},
    {.Name = "PCI Part Number", .Offset = 0x22, .Kind = TKind::String, .MinLength = 0x24},
    {.Name = "Serial Number", .Offset = 0x23, .Kind = TKind::String, .MinLength = 0x24},
    {.Name = "Segment Group Number", .Offset = 0x24, .Width = 2, .Kind = TKind::Custom, .Custom = LowerHexField,
     .MinLength = 0x28},
    {.Name = "PCI Device", .Offset = 0x26, .Width = 2, .Kind = TKind::Custom, .Custom = BusDeviceFunction},
};

// --- System/Rack Locator (204) ------------------------------------------------

constexpr TFieldRow RackLocatorFields[] = {
    {.Name = "Rack Name", .Offset = 0x04, .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Enclosure Name", .Offset = 0x05, .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Enclosure Model", .Offset = 0x06, .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Enclosure Serial", .Offset = 0x0A, .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Enclosure Bays", .Offset = 0x08, .MinLength = 0x0B},
    {.Name = "Server Bay", .Offset = 0x07, .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Bays Filled", .Offset = 0x09, .MinLength = 0x0B},
};

// --- PXE and iSCSI NIC PCI and MAC Information (209, 221, 233) ----------------

// "PCI device bb:dd.f, MAC address ..." of a bus/device-function word (0:
// disabled, FFFFh: not installed) and the six MAC bytes at Mac.
std::string NicText(const TView& View, uint8_t Bus, uint8_t DeviceFunction, size_t Mac) {
    const unsigned both = unsigned{Bus} << 8 | DeviceFunction;
    if (both == 0) return "Disabled";
    if (both == 0xFFFF) return "Not Installed";
    char text[64];
    std::snprintf(text, sizeof text, "PCI device %s, MAC address %02X:%02X:%02X:%02X:%02X:%02X",
                  PciAddress(Bus, DeviceFunction).c_str(), View.U8(Mac), View.U8(Mac + 1), View.U8(Mac + 2),
                  View.U8(Mac + 3), View.U8(Mac + 4), View.U8(Mac + 5));
    return text;
}

TField Nic(unsigned Number, std::string Text, uint64_t Raw) {
    TField field;
    field.Name = "NIC " + std::to_string(Number);
    field.Text = std::move(Text);
    field.Raw = Raw;
    return field;
}

// Entries of 8 bytes: device/function, bus, MAC address.
void NicList(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = HpTitle(View);
    unsigned number = 1;
    for (size_t at = 0x04; at + 8 <= View.Length(); at += 8, ++number)
        section.Fields.push_back(Nic(number, NicText(View, View.U8(at + 1), View.U8(at), at + 2), View.U16(at)));
    Structure.Sections.push_back(std::move(section));
}

// One NIC: bus at 06h, device/function at 07h, MAC at 08h; its port number
// at 28h where the structure reaches that far and gives one (not FFh), else
// the count of such structures described so far.
void PxeNic(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = HpTitle(View);
    if (View.Length() >= 0x0E) {
        const bool numbered = View.Length() >= 0x29 && View.U8(0x28) != 0xFF;
        const unsigned number = numbered ? View.U8(0x28) : ++View.Context().NicsNumbered;
        section.Fields.push_back(Nic(number, NicText(View, View.U8(0x06), View.U8(0x07), 0x08), View.U16(0x06)));
    }
    Structure.Sections.push_back(std::move(section));
}

// --- 64-bit CRU Information (212) ---------------------------------------------

constexpr uint32_t CruSignature = 0x55524324;  // "$CRU"

// The signature as a number, and as its four characters where all are printable.
bool CruSignatureField(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Raw = View.U32(Row.Offset);
    Field.Text = Hex("0x%08llx", *Field.Raw);
    const auto bytes = View.Bytes(Row.Offset, 4);
    std::string characters(bytes.begin(), bytes.end());
    for (const char c : characters)
        if (c < 0x20 || c > 0x7E) return true;
    Field.Text += " (" + characters + ")";
    return true;
}

// The service's entry point: its base address plus its offset at 14h.
bool CruAddress(const TView& View, const TFieldRow& Row, TField& Field) {
    if (View.U32(0x04) != CruSignature) return false;
    Field.Raw = View.U64(Row.Offset) + View.U32(0x14);
    Field.Text = Hex("0x%016llx", *Field.Raw);
    return true;
}

bool CruLength(const TView& View, const TFieldRow& Row, TField& Field) {
    if (View.U32(0x04) != CruSignature) return false;
    Field.Raw = View.U32(Row.Offset);
    Field.Value = static_cast<int64_t>(*Field.Raw);
    Field.Unit = "bytes";
    Field.Text = Hex("0x%08llx", *Field.Raw);
    return true;
}

constexpr TFieldRow CruFields[] = {
    {.Name = "Signature", .Offset = 0x04, .Width = 4, .Kind = TKind::Custom, .Custom = CruSignatureField,
     .MinLength = 0x18},
    {.Name = "Physical Address", .Offset = 0x08, .Width = 8, .Kind = TKind::Custom, .Custom = CruAddress,
     .MinLength = 0x18},
    {.Name = "Length", .Offset = 0x10, .Width = 4, .Kind = TKind::Custom, .Custom = CruLength, .MinLength = 0x18},
};

// --- ProLiant Information (219) -----------------------------------------------

bool MiscFeatures(const TView& View, const TFieldRow& Row, TField& Field) {
    LowerHexField(View, Row, Field);
    const uint32_t bits = View.U32(Row.Offset);
    Field.Children.push_back(YesNo("iCRU", bits & 0x0001));
    Field.Children.push_back(YesNo("UEFI", bits & 0x1400));
    return true;
}

constexpr TFieldRow ProLiantFields[] = {
    {.Name = "Power Features", .Offset = 0x04, .Width = 4, .Kind = TKind::Custom, .Custom = LowerHexField},
    {.Name = "Omega Features", .Offset = 0x08, .Width = 4, .Kind = TKind::Custom, .Custom = LowerHexField},
    {.Name = "Misc. Features", .Offset = 0x10, .Width = 4, .Kind = TKind::Custom, .Custom = MiscFeatures},
};

// --- HDD Backplane FRU Information (236) --------------------------------------

// The I2C address is stored shifted left by one.
bool FruAddress(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t raw = View.U8(Row.Offset);
    Field.Raw = raw;
    Field.Text = Hex("0x%llX", raw >> 1) + Hex(" raw(0x%llX)", raw);
    return true;
}

bool PlainHex(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Raw = View.Load(Row.Offset, Row.Width);
    Field.Text = Hex("0x%llX", *Field.Raw);
    return true;
}

// A 64-bit WWID of which only the low 32 bits are shown, as the established
// output does.
bool ExpanderWwid(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Raw = View.U64(Row.Offset);
    Field.Text = Hex("0x%llX", *Field.Raw & 0xFFFFFFFFu);
    return true;
}

constexpr TFieldRow BackplaneFields[] = {
    {.Name = "FRU I2C Address", .Offset = 0x04, .Kind = TKind::Custom, .Custom = FruAddress, .MinLength = 0x08},
    {.Name = "Box Number", .Offset = 0x05, .Width = 2, .MinLength = 0x08},
    {.Name = "NVRAM ID", .Offset = 0x07, .Width = 2, .Kind = TKind::Custom, .Custom = PlainHex},
    {.Name = "SAS Expander WWID", .Offset = 0x09, .Width = 8, .Kind = TKind::Custom, .Custom = ExpanderWwid},
    {.Name = "Total SAS Bays", .Offset = 0x11},
    // Not shown from Gen10 Plus on.
    {.Name = "A0 Bay Count", .Offset = 0x12, .MinLength = 0x15},
    {.Name = "A2 Bay Count", .Offset = 0x13, .MinLength = 0x15},
    {.Name = "Backplane Name", .Offset = 0x14, .Kind = TKind::String},
};
constexpr size_t BackplaneFieldsFromGen10Plus = 5;

// --- DIMM Vendor Information (237) --------------------------------------------

constexpr TFieldRow DimmVendorFields[] = {
    {.Name = "Associated Handle", .Offset = 0x04, .Width = 2, .Kind = TKind::Handle, .MinLength = 0x08},
    {.Name = "DIMM Manufacturer", .Offset = 0x06, .Kind = TKind::String, .MinLength = 0x08},
    {.Name = "DIMM Manufacturer Part Number", .Offset = 0x07, .Kind = TKind::String},
    {.Name = "DIMM Vendor Serial Number", .Offset = 0x08, .Kind = TKind::String},
    {.Name = "DIMM Spare Part Number", .Offset = 0x09, .Kind = TKind::String},
};

// --- USB Port Connector Correlation Record (238) ------------------------------

constexpr const TCodeTable& UsbLocations = catalog::kHpUsbLocations;
constexpr const TCodeTable& ManagementPorts = catalog::kHpManagementPorts;
constexpr const TCodeTable& PortSpeeds = catalog::kHpPortSpeeds;

constexpr TFieldRow UsbPortFields[] = {
    {.Name = "Associated Handle", .Offset = 0x04, .Width = 2, .Kind = TKind::Handle, .MinLength = 0x0F},
    {.Name = "PCI Device", .Offset = 0x06, .Width = 2, .Kind = TKind::Custom, .Custom = BusDeviceFunction,
     .MinLength = 0x0F},
    {.Name = "Location", .Offset = 0x08, .Kind = TKind::Code, .Codes = &UsbLocations, .MinLength = 0x0F},
    {.Name = "Management Port", .Offset = 0x09, .Width = 2, .Kind = TKind::Code, .Codes = &ManagementPorts,
     .MinLength = 0x0F},
    {.Name = "Port Instance", .Offset = 0x0B, .MinLength = 0x0F},
    {.Name = "Parent Hub Port Instance", .Offset = 0x0C, .MinLength = 0x0F, .Sentinel = 0xFE, .SentinelText = "N/A"},
    {.Name = "Port Speed Capability", .Offset = 0x0D, .Kind = TKind::Code, .Codes = &PortSpeeds, .MinLength = 0x0F},
    {.Name = "Device Path", .Offset = 0x0E, .Kind = TKind::String},
};

// --- Inventory Record (240) ---------------------------------------------------

// Bytes; "Not Available" when the low 32 bits are 0.
bool ImageSize(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t size = View.U64(Row.Offset);
    Field.Raw = size;
    if ((size & 0xFFFFFFFFu) == 0) Field.Text = "Not Available";
    else SetSize(Field, size);
    return true;
}

constexpr std::string_view InventoryAttributeNames[] = {"Updatable", "Reset Required", "Authentication Required",
                                                        "In Use", "UEFI Image"};

// The attributes the firmware defines (bits at 13h), each with its state
// (bits at 1Bh).
bool InventoryAttributes(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t defined = View.U64(Row.Offset), set = View.U64(Row.Offset + 8u);
    Field.Raw = set;
    Field.EmptyValue = true;
    for (size_t bit = 0; bit < std::size(InventoryAttributeNames); ++bit)
        if ((defined >> bit) & 1) Field.Children.push_back(YesNo(InventoryAttributeNames[bit], (set >> bit) & 1));
    return true;
}

constexpr TFieldRow InventoryFields[] = {
    {.Name = "Associated Handle", .Offset = 0x04, .Width = 2, .Kind = TKind::Handle, .MinLength = 0x27},
    {.Name = "Package Version", .Offset = 0x06, .Width = 4, .Kind = TKind::Hex, .MinLength = 0x27},
    {.Name = "Version String", .Offset = 0x0A, .Kind = TKind::String, .MinLength = 0x27},
    {.Name = "Image Size", .Offset = 0x0B, .Width = 8, .Kind = TKind::Custom, .Custom = ImageSize, .MinLength = 0x27},
    {.Name = "Attributes Defined/Set", .Offset = 0x13, .Width = 16, .Kind = TKind::Custom,
     .Custom = InventoryAttributes, .MinLength = 0x27},
    {.Name = "Lowest Supported Version", .Offset = 0x23, .Width = 4, .Kind = TKind::Hex, .MinLength = 0x27,
     .Sentinel = 0, .SentinelText = "Not Available"},
};

// --- The type list --------------------------------------------------------------

enum : uint8_t { Older = 1, Gen9To10 = 2, Gen10Plus = 4, AllGenerations = 7, FromGen9 = 6 };

struct THpType {
    uint8_t Type;
    std::string_view Name;  // after the vendor's short name
    uint8_t Generations;
    std::span<const TFieldRow> Fields = {};
    TCustomStructure List = nullptr;
};

const THpType HpTypes[] = {
    {194, "ProLiant Super IO Enable/Disable Indicator", AllGenerations, SuperIoFields},
    {199, "ProLiant CPU Microcode Patch Support Info", FromGen9, {}, MicrocodePatches},
    {203, "Device Correlation Record", FromGen9, DeviceCorrelationFields},
    {204, "ProLiant System/Rack Locator", AllGenerations, RackLocatorFields},
    {209, "BIOS PXE NIC PCI and MAC Information", AllGenerations, {}, NicList},
    {212, "64-bit CRU Information", AllGenerations, CruFields},
    {219, "ProLiant Information", AllGenerations, ProLiantFields},
    {221, "BIOS iSCSI NIC PCI and MAC Information", AllGenerations, {}, NicList},
    {233, "BIOS PXE NIC PCI and MAC Information", AllGenerations, {}, PxeNic},
    {236, "HDD Backplane FRU Information", Older | Gen9To10, BackplaneFields},
    {236, "HDD Backplane FRU Information", Gen10Plus,
     std::span<const TFieldRow>(BackplaneFields).first(BackplaneFieldsFromGen10Plus)},
    {237, "DIMM Vendor Information", FromGen9, DimmVendorFields},
    {238, "Proliant USB Port Connector Correlation Record", FromGen9, UsbPortFields},
    {240, "Proliant Inventory Record", AllGenerations, InventoryFields},
};

uint8_t GenerationBit(THpGeneration Generation) {
    switch (Generation) {
        case THpGeneration::Older: return Older;
        case THpGeneration::Gen9To10: return Gen9To10;
        case THpGeneration::Gen10PlusOrLater: return Gen10Plus;
    }
    return Older;
}

std::string HpTitle(const TView& View) {
    const TOemSystem system = IdentifyOemSystem(View.Context());
    for (const THpType& type : HpTypes)
        if (type.Type == View.Type())
            return std::string(system.Vendor == TOemVendor::Hpe ? "HPE " : "HP ") + std::string(type.Name);
    return std::string(TypeName(View.Type()));
}

// One type entry per row of HpTypes, titled with the vendor's short name.
struct THpTypes {
    std::deque<std::string> Names;
    std::vector<TTypeEntry> Types;
    explicit THpTypes(bool Hpe) {
        for (const THpType& type : HpTypes) {
            Names.push_back(std::string(Hpe ? "HPE " : "HP ") + std::string(type.Name));
            Types.push_back({.Type = type.Type, .Name = Names.back(), .Fields = type.Fields, .Custom = type.List});
        }
    }
};

}  // namespace

const TTypeEntry* FindHpEntry(uint8_t Type, const TOemSystem& System) {
    if (!System.HpServer) return nullptr;
    static const THpTypes hp(false), hpe(true);
    const THpTypes& entries = System.Vendor == TOemVendor::Hpe ? hpe : hp;
    const uint8_t generation = GenerationBit(System.HpGeneration);
    for (size_t i = 0; i < std::size(HpTypes); ++i)
        if (HpTypes[i].Type == Type && (HpTypes[i].Generations & generation)) return &entries.Types[i];
    return nullptr;
}

}  // namespace usmbios::describe::detail
