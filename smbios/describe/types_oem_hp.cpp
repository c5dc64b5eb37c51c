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
    {.Name = "Serial Port A", .Offset = USMBIOS_OFFSET(THpSuperIoRecord, SerialPortA), .Kind = TKind::Code,
     .Codes = &Enabled, .Mask = 1, .Shift = 0},
    {.Name = "Serial Port B", .Offset = USMBIOS_OFFSET(THpSuperIoRecord, SerialPortA), .Kind = TKind::Code,
     .Codes = &Enabled, .Mask = 1, .Shift = 1},
    {.Name = "Parallel Port", .Offset = USMBIOS_OFFSET(THpSuperIoRecord, SerialPortA), .Kind = TKind::Code,
     .Codes = &Enabled, .Mask = 1, .Shift = 2},
    {.Name = "Floppy Disk Port", .Offset = USMBIOS_OFFSET(THpSuperIoRecord, SerialPortA), .Kind = TKind::Code,
     .Codes = &Enabled, .Mask = 1, .Shift = 3},
    {.Name = "Virtual Serial Port", .Offset = USMBIOS_OFFSET(THpSuperIoRecord, SerialPortA), .Kind = TKind::Code,
     .Codes = &Enabled, .Mask = 1, .Shift = 4},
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
    if (!(View.U16(USMBIOS_OFFSET(THpDeviceCorrelationRecord, Flags)) & 1)) {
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
    {.Name = "Associated Device Record", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, AssociatedDeviceRecord),
     .Width = 2, .Kind = TKind::Hex, .MinLength = 0x1F, .Sentinel = 0xFFFE, .SentinelText = "N/A"},
    {.Name = "Associated SMBus Record", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, AssociatedSMBusRecord),
     .Width = 2, .Kind = TKind::Hex, .MinLength = 0x1F, .Sentinel = 0xFFFE, .SentinelText = "N/A"},
    {.Name = "PCI Device Info", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCIDeviceInfo), .Width = 10,
     .Kind = TKind::Custom, .Custom = PciDeviceInfo, .MinLength = 0x1F},
    {.Name = "PCI Vendor ID", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCIDeviceInfo), .Width = 2,
     .Kind = TKind::Custom, .Custom = PciId, .MinLength = 0x1F},
    {.Name = "PCI Device ID", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCIDeviceID), .Width = 2,
     .Kind = TKind::Custom, .Custom = PciId, .MinLength = 0x1F},
    {.Name = "PCI Sub Vendor ID", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCISubVendorID), .Width = 2,
     .Kind = TKind::Custom, .Custom = PciId, .MinLength = 0x1F},
    {.Name = "PCI Sub Device ID", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCISubDeviceID), .Width = 2,
     .Kind = TKind::Custom, .Custom = PciId, .MinLength = 0x1F},
    {.Name = "PCI Class Code", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCIClassCode),
     .Kind = TKind::Custom, .Custom = ClassCode, .MinLength = 0x1F},
    {.Name = "PCI Sub Class Code", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCISubClassCode),
     .Kind = TKind::Custom, .Custom = ClassCode, .MinLength = 0x1F},
    {.Name = "Parent Handle", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, ParentHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x1F, .Sentinel = 0xFFFE, .SentinelText = "N/A"},
    {.Name = "Flags", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, Flags), .Width = 2, .Kind = TKind::Hex,
     .MinLength = 0x1F},
    {.Name = "Device Type", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, DeviceType), .Kind = TKind::Code,
     .Codes = &DeviceTypes, .MinLength = 0x1F},
    {.Name = "Device Location", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, DeviceLocation),
     .Kind = TKind::Code, .Codes = &DeviceLocations, .MinLength = 0x1F},
    {.Name = "Device Instance", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, DeviceInstance),
     .MinLength = 0x1F},
    {.Name = "Device Sub-Instance", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, DeviceSubInstance),
     .MinLength = 0x1F},
    {.Name = "Bay", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, Bay), .Kind = TKind::Custom,
     .Custom = BayNumber, .MinLength = 0x1F},
    {.Name = "Enclosure", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, Enclosure), .Kind = TKind::Custom,
     .Custom = BayNumber, .MinLength = 0x1F},
    {.Name = "Device Path", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, DevicePath), .Kind = TKind::String,
     .MinLength = 0x1F},
    {.Name = "Structured Name", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, StructuredName),
     .Kind = TKind::String, .MinLength = 0x1F},
    {.Name = "Device Name", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, DeviceName), .Kind = TKind::String,
     .MinLength = 0x1F},
    {.Name = "UEFI Location", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, UEFILocation), .Kind = TKind::String,
     .MinLength = 0x22},
    {.Name = "Associated Real/Phys Handle",
     .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, AssociatedRealPhysHandle), .Width = 2, .Kind = TKind::Custom,
     .Custom = RealPhysicalHandle},
    {.Name = "PCI Part Number", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCIPartNumber),
     .Kind = TKind::String, .MinLength = 0x24},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x24},
    {.Name = "Segment Group Number", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, SegmentGroupNumber),
     .Width = 2, .Kind = TKind::Custom, .Custom = LowerHexField, .MinLength = 0x28},
    {.Name = "PCI Device", .Offset = USMBIOS_OFFSET(THpDeviceCorrelationRecord, PCIDevice), .Width = 2,
     .Kind = TKind::Custom, .Custom = BusDeviceFunction},
};

// --- System/Rack Locator (204) ------------------------------------------------

constexpr TFieldRow RackLocatorFields[] = {
    {.Name = "Rack Name", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, RackName), .Kind = TKind::String,
     .MinLength = 0x0B},
    {.Name = "Enclosure Name", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, EnclosureName), .Kind = TKind::String,
     .MinLength = 0x0B},
    {.Name = "Enclosure Model", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, EnclosureModel), .Kind = TKind::String,
     .MinLength = 0x0B},
    {.Name = "Enclosure Serial", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, EnclosureSerial), .Kind = TKind::String,
     .MinLength = 0x0B},
    {.Name = "Enclosure Bays", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, EnclosureBays), .MinLength = 0x0B},
    {.Name = "Server Bay", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, ServerBay), .Kind = TKind::String,
     .MinLength = 0x0B},
    {.Name = "Bays Filled", .Offset = USMBIOS_OFFSET(THpRackLocatorRecord, BaysFilled), .MinLength = 0x0B},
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
    field.Name = StaticName("NIC " + std::to_string(Number));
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
    if (View.U32(USMBIOS_OFFSET(THpCruRecord, Signature)) != CruSignature) return false;
    Field.Raw = View.U64(Row.Offset) + View.U32(USMBIOS_OFFSET(THpCruRecord, EntryOffset));
    Field.Text = Hex("0x%016llx", *Field.Raw);
    return true;
}

bool CruLength(const TView& View, const TFieldRow& Row, TField& Field) {
    if (View.U32(USMBIOS_OFFSET(THpCruRecord, Signature)) != CruSignature) return false;
    Field.Raw = View.U32(Row.Offset);
    Field.Value = static_cast<int64_t>(*Field.Raw);
    Field.Unit = "bytes";
    Field.Text = Hex("0x%08llx", *Field.Raw);
    return true;
}

constexpr TFieldRow CruFields[] = {
    {.Name = "Signature", .Offset = USMBIOS_OFFSET(THpCruRecord, Signature), .Width = 4, .Kind = TKind::Custom,
     .Custom = CruSignatureField, .MinLength = 0x18},
    {.Name = "Physical Address", .Offset = USMBIOS_OFFSET(THpCruRecord, PhysicalAddress), .Width = 8,
     .Kind = TKind::Custom, .Custom = CruAddress, .MinLength = 0x18},
    {.Name = "Length", .Offset = USMBIOS_OFFSET(THpCruRecord, Length), .Width = 4, .Kind = TKind::Custom,
     .Custom = CruLength, .MinLength = 0x18},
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
    {.Name = "Power Features", .Offset = USMBIOS_OFFSET(THpProLiantRecord, PowerFeatures), .Width = 4,
     .Kind = TKind::Custom, .Custom = LowerHexField},
    {.Name = "Omega Features", .Offset = USMBIOS_OFFSET(THpProLiantRecord, OmegaFeatures), .Width = 4,
     .Kind = TKind::Custom, .Custom = LowerHexField},
    {.Name = "Misc. Features", .Offset = USMBIOS_OFFSET(THpProLiantRecord, MiscFeatures), .Width = 4,
     .Kind = TKind::Custom, .Custom = MiscFeatures},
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
    {.Name = "FRU I2C Address", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, FRUI2CAddress), .Kind = TKind::Custom,
     .Custom = FruAddress, .MinLength = 0x08},
    {.Name = "Box Number", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, BoxNumber), .Width = 2, .MinLength = 0x08},
    {.Name = "NVRAM ID", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, NVRAMID), .Width = 2, .Kind = TKind::Custom,
     .Custom = PlainHex},
    {.Name = "SAS Expander WWID", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, SASExpanderWWID), .Width = 8,
     .Kind = TKind::Custom, .Custom = ExpanderWwid},
    {.Name = "Total SAS Bays", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, TotalSASBays)},
    // Not shown from Gen10 Plus on.
    {.Name = "A0 Bay Count", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, A0BayCount), .MinLength = 0x15},
    {.Name = "A2 Bay Count", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, A2BayCount), .MinLength = 0x15},
    {.Name = "Backplane Name", .Offset = USMBIOS_OFFSET(THpBackplaneRecord, BackplaneName), .Kind = TKind::String},
};
constexpr size_t BackplaneFieldsFromGen10Plus = 5;

// --- DIMM Vendor Information (237) --------------------------------------------

constexpr TFieldRow DimmVendorFields[] = {
    {.Name = "Associated Handle", .Offset = USMBIOS_OFFSET(THpDimmVendorRecord, AssociatedHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x08},
    {.Name = "DIMM Manufacturer", .Offset = USMBIOS_OFFSET(THpDimmVendorRecord, DIMMManufacturer),
     .Kind = TKind::String, .MinLength = 0x08},
    {.Name = "DIMM Manufacturer Part Number", .Offset = USMBIOS_OFFSET(THpDimmVendorRecord, DIMMManufacturerPartNumber),
     .Kind = TKind::String},
    {.Name = "DIMM Vendor Serial Number", .Offset = USMBIOS_OFFSET(THpDimmVendorRecord, DIMMVendorSerialNumber),
     .Kind = TKind::String},
    {.Name = "DIMM Spare Part Number", .Offset = USMBIOS_OFFSET(THpDimmVendorRecord, DIMMSparePartNumber),
     .Kind = TKind::String},
};

// --- USB Port Connector Correlation Record (238) ------------------------------

constexpr const TCodeTable& UsbLocations = catalog::kHpUsbLocations;
constexpr const TCodeTable& ManagementPorts = catalog::kHpManagementPorts;
constexpr const TCodeTable& PortSpeeds = catalog::kHpPortSpeeds;

constexpr TFieldRow UsbPortFields[] = {
    {.Name = "Associated Handle", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, AssociatedHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x0F},
    {.Name = "PCI Device", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, PCIDevice), .Width = 2, .Kind = TKind::Custom,
     .Custom = BusDeviceFunction, .MinLength = 0x0F},
    {.Name = "Location", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, Location), .Kind = TKind::Code,
     .Codes = &UsbLocations, .MinLength = 0x0F},
    {.Name = "Management Port", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, ManagementPort), .Width = 2,
     .Kind = TKind::Code, .Codes = &ManagementPorts, .MinLength = 0x0F},
    {.Name = "Port Instance", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, PortInstance), .MinLength = 0x0F},
    {.Name = "Parent Hub Port Instance", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, ParentHubPortInstance),
     .MinLength = 0x0F, .Sentinel = 0xFE, .SentinelText = "N/A"},
    {.Name = "Port Speed Capability", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, PortSpeedCapability),
     .Kind = TKind::Code, .Codes = &PortSpeeds, .MinLength = 0x0F},
    {.Name = "Device Path", .Offset = USMBIOS_OFFSET(THpUsbPortRecord, DevicePath), .Kind = TKind::String},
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
    {.Name = "Associated Handle", .Offset = USMBIOS_OFFSET(THpInventoryRecord, AssociatedHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x27},
    {.Name = "Package Version", .Offset = USMBIOS_OFFSET(THpInventoryRecord, PackageVersion), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x27},
    {.Name = "Version String", .Offset = USMBIOS_OFFSET(THpInventoryRecord, VersionString), .Kind = TKind::String,
     .MinLength = 0x27},
    {.Name = "Image Size", .Offset = USMBIOS_OFFSET(THpInventoryRecord, ImageSize), .Width = 8, .Kind = TKind::Custom,
     .Custom = ImageSize, .MinLength = 0x27},
    {.Name = "Attributes Defined/Set", .Offset = USMBIOS_OFFSET(THpInventoryRecord, AttributesDefinedSet), .Width = 16,
     .Kind = TKind::Custom, .Custom = InventoryAttributes, .MinLength = 0x27},
    {.Name = "Lowest Supported Version", .Offset = USMBIOS_OFFSET(THpInventoryRecord, LowestSupportedVersion),
     .Width = 4, .Kind = TKind::Hex, .MinLength = 0x27, .Sentinel = 0, .SentinelText = "Not Available"},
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
