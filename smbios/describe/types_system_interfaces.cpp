// Descriptions of the interface-like system structures: IPMI device, power
// supply, additional information, on-board devices (extended), TPM device,
// processor additional information, firmware inventory and string property.
// The management controller host interface is in types_host_interface.cpp.

#include <cstdio>
#include <vector>

#include "smbios/catalog/common_codes.h"
#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/catalog/processor_codes.h"
#include "smbios/catalog/system_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/shared_codes.h"
#include "smbios/describe/system_rows.h"

namespace usmbios::describe::detail {

namespace {

constexpr const TCodeTable& kYesNo = catalog::kYesNo;

// --- 38 IPMI Device Information -------------------------------------------------

constexpr const TCodeTable& kIpmiInterface = catalog::kIpmiInterfaceTypes;
constexpr const TCodeTable& kRegisterSpacing = catalog::kIpmiRegisterSpacings;

constexpr uint8_t kIpmiSsif = 4;

bool NibbleVersionField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t v = View.U8(Row.Offset);
    Field.Raw = v;
    Field.Text = std::to_string(v >> 4) + "." + std::to_string(v & 0x0F);
    return true;
}

bool IpmiSlaveAddressField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t v = View.U8(Row.Offset);
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", v >> 1);
    Field.Raw = v;
    Field.Text = text;
    return true;
}

bool IpmiNvStorageField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t v = View.U8(Row.Offset);
    Field.Raw = v;
    if (v == 0xFF) {
        Field.Name = "NV Storage Device";
        Field.Text = "Not Present";
    } else {
        Field.Text = std::to_string(v);
    }
    return true;
}

// SSIF: the SMBus slave address; otherwise a 64-bit address whose bit 0 tells
// I/O from memory space, with the address's true bit 0 in the modifier byte.
bool IpmiBaseAddressField(const TView& View, const TFieldRow& Row, TField& Field) {
    char text[48];
    if (View.U8(USMBIOS_OFFSET(TIpmiDeviceRecord, InterfaceType)) == kIpmiSsif) {
        const uint8_t v = View.U8(Row.Offset);
        std::snprintf(text, sizeof text, "0x%02X (SMBus)", v >> 1);
        Field.Raw = v;
    } else {
        const uint64_t stored = View.U64(Row.Offset);
        constexpr size_t kModifier = USMBIOS_OFFSET(TIpmiDeviceRecord, BaseAddressModifier);
        const uint64_t lsb = View.Has(kModifier, 1) ? (View.U8(kModifier) >> 4) & 1 : 0;
        const uint64_t address = (stored & ~uint64_t{1}) | lsb;
        std::snprintf(text, sizeof text, "0x%016llX (%s)", static_cast<unsigned long long>(address),
                      (stored & 1) ? "I/O" : "Memory-mapped");
        Field.Raw = stored;
        Field.Value = static_cast<int64_t>(address);
    }
    Field.Text = text;
    return true;
}

bool NotSsif(const TView& View) { return View.U8(USMBIOS_OFFSET(TIpmiDeviceRecord, InterfaceType)) != kIpmiSsif; }

bool IpmiSpacingField(const TView& View, const TFieldRow& Row, TField& Field) {
    if (!NotSsif(View)) return false;
    const uint8_t v = View.U8(Row.Offset) >> 6;
    Field.Raw = v;
    Field.Text = std::string(CodeText(kRegisterSpacing, v));
    return true;
}

// Polarity and trigger mode are given only when the interrupt info bit is set.
bool IpmiInterruptModeField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t v = View.U8(Row.Offset);
    if (!NotSsif(View) || !(v & 0x08)) return false;
    const bool high = (v >> Row.Shift) & 1;
    Field.Raw = high;
    Field.Text = Row.Shift == 1 ? (high ? "Active High" : "Active Low") : (high ? "Level" : "Edge");
    return true;
}

// The field naming which version of its interface's standard a device follows.
constexpr char kVersionOfStandard[] = "\x53pecification Version";

constexpr TFieldRow kIpmiFields[] = {
    {.Name = "Interface Type", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, InterfaceType), .Kind = TKind::Code,
     .Codes = &kIpmiInterface, .MinLength = 0x10},
    {.Name = kVersionOfStandard, .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, SpecificationVersion),
     .Kind = TKind::Custom, .Custom = NibbleVersionField, .MinLength = 0x10},
    {.Name = "I2C Slave Address", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, I2CSlaveAddress), .Kind = TKind::Custom,
     .Custom = IpmiSlaveAddressField, .MinLength = 0x10},
    {.Name = "NV Storage Device Address", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, NVStorageDeviceAddress),
     .Kind = TKind::Custom, .Custom = IpmiNvStorageField, .MinLength = 0x10},
    {.Name = "Base Address", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, BaseAddress), .Width = 8,
     .Kind = TKind::Custom, .Custom = IpmiBaseAddressField, .MinLength = 0x10},
    {.Name = "Register Spacing", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, BaseAddressModifier),
     .Kind = TKind::Custom, .Custom = IpmiSpacingField, .MinLength = 0x12},
    {.Name = "Interrupt Polarity", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, BaseAddressModifier),
     .Kind = TKind::Custom, .Custom = IpmiInterruptModeField, .MinLength = 0x12, .Shift = 1},
    {.Name = "Interrupt Trigger Mode", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, BaseAddressModifier),
     .Kind = TKind::Custom, .Custom = IpmiInterruptModeField, .MinLength = 0x12, .Shift = 0},
    {.Name = "Interrupt Number", .Offset = USMBIOS_OFFSET(TIpmiDeviceRecord, InterruptNumber), .MinLength = 0x12,
     .Sentinel = 0},
};

// --- 39 System Power Supply -----------------------------------------------------

constexpr const TCodeTable& kPowerSupplyStatus = catalog::kPowerSupplyStatuses;
constexpr const TCodeTable& kPowerSupplyType = catalog::kPowerSupplyTypes;
constexpr const TCodeTable& kPowerSupplyRange = catalog::kPowerSupplyInputRanges;
constexpr const TCodeTable& kUnplugged = catalog::kPowerSupplyUnplugged;

bool PowerSupplyStatusField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t v = View.U16(Row.Offset);
    Field.Raw = v;
    if (v & 0x0002) Field.Text = "Present, " + std::string(CodeText(kPowerSupplyStatus, (v >> 7) & 0x07));
    else Field.Text = "Not Present";
    return true;
}

constexpr TFieldRow kPowerSupplyFields[] = {
    {.Name = "Power Unit Group", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, PowerUnitGroup), .MinLength = 0x10,
     .Sentinel = 0},
    {.Name = "Location", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Location), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Name", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Name), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, SerialNumber), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Asset Tag", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, AssetTag), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Model Part Number", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, ModelPartNumber),
     .Kind = TKind::String, .MinLength = 0x10},
    {.Name = "Revision", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Revision), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Max Power Capacity", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, MaxPowerCapacity), .Width = 2,
     .Unit = "W", .MinLength = 0x10, .Sentinel = 0x8000, .SentinelText = "Unknown"},
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Status), .Width = 2, .Kind = TKind::Custom,
     .Custom = PowerSupplyStatusField, .MinLength = 0x10},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Status), .Width = 2, .Kind = TKind::Code,
     .Codes = &kPowerSupplyType, .MinLength = 0x10, .Mask = 0x0F, .Shift = 10},
    {.Name = "Input Voltage Range Switching", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Status), .Width = 2,
     .Kind = TKind::Code, .Codes = &kPowerSupplyRange, .MinLength = 0x10, .Mask = 0x0F, .Shift = 3},
    {.Name = "Plugged", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Status), .Width = 2, .Kind = TKind::Code,
     .Codes = &kUnplugged, .MinLength = 0x10, .Mask = 1, .Shift = 2},
    {.Name = "Hot Replaceable", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, Status), .Width = 2,
     .Kind = TKind::Code, .Codes = &kYesNo, .MinLength = 0x10, .Mask = 1},
    {.Name = "Input Voltage Probe Handle", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, InputVoltageProbeHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x16, .Sentinel = 0xFFFF},
    {.Name = "Cooling Device Handle", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, CoolingDeviceHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x16, .Sentinel = 0xFFFF},
    {.Name = "Input Current Probe Handle", .Offset = USMBIOS_OFFSET(TSystemPowerSupplyRecord, InputCurrentProbeHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x16, .Sentinel = 0xFFFF},
};

// --- 40 Additional Information ----------------------------------------------------

std::string LowerHex(uint64_t Value, int Digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llx", Digits, static_cast<unsigned long long>(Value));
    return text;
}

// One section per entry; an entry that does not fit ends the list.
void DescribeAdditionalInformation(const TView& View, TStructure& Structure) {
    if (View.Length() < 0x0B) return;
    const unsigned count = View.U8(0x04);
    size_t at = 0x05;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t length = View.U8(at);
        if (at + 1 > View.Length() || length < 0x05 || at + length > View.Length()) {
            Structure.Sections.emplace_back().Title = "Additional Information " + std::to_string(i + 1);
            break;
        }
        TSection& section = Structure.Sections.emplace_back();
        section.Title = "Additional Information " + std::to_string(i + 1);
        section.Fields.push_back(TextField("Referenced Handle", LowerHex(View.U16(at + 1), 4), View.U16(at + 1),
                                            TFieldKind::Handle));
        section.Fields.push_back(TextField("Referenced Offset", LowerHex(View.U8(at + 3), 2), View.U8(at + 3)));
        section.Fields.push_back(TextField("String", View.StringAt(at + 4)));
        const size_t width = length - 5u;
        if (width == 1 || width == 2 || width == 4) {
            const uint64_t value = View.Load(at + 5, width);
            section.Fields.push_back(TextField("Value", LowerHex(value, static_cast<int>(width * 2)), value));
        } else {
            section.Fields.push_back(TextField("Value", "Unexpected size"));
        }
        at += length;
    }
}

// --- 41 Onboard Devices Extended Information ---------------------------------------

bool BusAddressField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t segment = View.U16(Row.Offset);
    const uint8_t bus = View.U8(Row.Offset + 2);
    const uint8_t devfn = View.U8(Row.Offset + 3);
    if (segment == 0xFFFF && bus == 0xFF && devfn == 0xFF) return false;
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%02x:%02x.%x", segment, bus, devfn >> 3, devfn & 7);
    Field.Raw = View.U32(Row.Offset);
    Field.Text = text;
    return true;
}

constexpr TFieldRow kOnboardExtendedFields[] = {
    {.Name = "Reference Designation", .Offset = USMBIOS_OFFSET(TOnboardDeviceExtendedRecord, ReferenceDesignation),
     .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TOnboardDeviceExtendedRecord, Type), .Kind = TKind::Code,
     .Codes = &kOnboardDeviceType, .MinLength = 0x0B, .Mask = 0x7F},
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TOnboardDeviceExtendedRecord, Type), .Kind = TKind::Code,
     .Codes = &kOnboardDeviceStatus, .MinLength = 0x0B, .Mask = 1, .Shift = 7},
    {.Name = "Type Instance", .Offset = USMBIOS_OFFSET(TOnboardDeviceExtendedRecord, TypeInstance), .MinLength = 0x0B},
    {.Name = "Bus Address", .Offset = USMBIOS_OFFSET(TOnboardDeviceExtendedRecord, BusAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = BusAddressField, .MinLength = 0x0B},
};

void DescribeOnboardExtended(const TView& View, TStructure& Structure) {
    TSection& section = Structure.Sections.emplace_back();
    section.Title = "Onboard Device";
    DescribeRows(View, kOnboardExtendedFields, section);
}

// --- 43 TPM Device --------------------------------------------------------------

bool TpmVendorField(const TView& View, const TFieldRow& Row, TField& Field) {
    for (uint8_t c : View.Bytes(Row.Offset, 4)) {
        if (c == 0) break;
        Field.Text += (c < 0x20 || c >= 0x7F) ? '.' : static_cast<char>(c);
    }
    Field.Raw = View.U32(Row.Offset);
    Field.EmptyValue = true;
    return true;
}

bool TpmStandardVersionField(const TView& View, const TFieldRow& Row, TField& Field) {
    Field.Raw = View.U16(Row.Offset);
    Field.Text = std::to_string(View.U8(Row.Offset)) + "." + std::to_string(View.U8(Row.Offset + 1));
    return true;
}

// The firmware version's layout depends on the TPM's major version (byte 08h).
bool TpmFirmwareField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t major = View.U8(USMBIOS_OFFSET(TTpmDeviceRecord, SpecificationVersion));
    if (major == 1) {
        constexpr size_t kRevision = USMBIOS_OFFSET(TTpmDeviceRecord, FirmwareRevision);  // TPM 1.2: major and minor revision bytes
        Field.Text = std::to_string(View.U8(kRevision + 2)) + "." + std::to_string(View.U8(kRevision + 3));
    } else if (major == 2) {
        const uint32_t v = View.U32(Row.Offset);
        Field.Text = std::to_string(v >> 16) + "." + std::to_string(v & 0xFFFF);
    } else {
        return false;
    }
    Field.Raw = View.U64(Row.Offset);
    return true;
}

constexpr TBitRow kTpmCharacteristicRows[] = {
    {3, "Family configurable via firmware update"},
    {4, "Family configurable via platform software support"},
    {5, "Family configurable via OEM proprietary mechanism"},
};
constexpr TBitTable kTpmCharacteristics{kTpmCharacteristicRows};

bool TpmCharacteristicsField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t v = View.U64(Row.Offset);
    Field.Raw = v;
    if (v & (1u << 2)) Field.Items.emplace_back("TPM Device characteristics not supported");
    else BitItems(kTpmCharacteristics, v, Field.Items);
    return true;
}

constexpr TFieldRow kTpmFields[] = {
    {.Name = "Vendor ID", .Offset = USMBIOS_OFFSET(TTpmDeviceRecord, VendorID), .Width = 4, .Kind = TKind::Custom,
     .Custom = TpmVendorField, .MinLength = 0x1B},
    {.Name = kVersionOfStandard, .Offset = USMBIOS_OFFSET(TTpmDeviceRecord, SpecificationVersion), .Width = 2,
     .Kind = TKind::Custom, .Custom = TpmStandardVersionField, .MinLength = 0x1B},
    {.Name = "Firmware Revision", .Offset = USMBIOS_OFFSET(TTpmDeviceRecord, FirmwareRevision), .Width = 8,
     .Kind = TKind::Custom, .Custom = TpmFirmwareField, .MinLength = 0x1B},
    {.Name = "Description", .Offset = USMBIOS_OFFSET(TTpmDeviceRecord, Description), .Kind = TKind::String,
     .MinLength = 0x1B},
    {.Name = "Characteristics", .Offset = USMBIOS_OFFSET(TTpmDeviceRecord, Characteristics), .Width = 8,
     .Kind = TKind::Custom, .Custom = TpmCharacteristicsField, .MinLength = 0x1B},
    {.Name = "OEM-specific Information", .Offset = USMBIOS_OFFSET(TTpmDeviceRecord, OEMSpecificInformation), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x1F},
};

// --- 44 Processor Additional Information -----------------------------------------

constexpr const TCodeTable& kProcessorArchitecture = catalog::kProcessorArchitectures;

// The processor-specific block as hex lines of 16 bytes, as far as it fits.
bool ProcessorBlockField(const TView& View, const TFieldRow& Row, TField& Field) {
    const auto block = View.Bytes(Row.Offset, View.U8(USMBIOS_OFFSET(TProcessorAdditionalRecord, BlockLength)));
    for (size_t i = 0; i < block.size(); i += 16) Field.Items.push_back(HexBytes(block.subspan(i, std::min<size_t>(16, block.size() - i))));
    return !block.empty();
}

constexpr TFieldRow kProcessorAdditionalFields[] = {
    {.Name = "Referenced Handle", .Offset = USMBIOS_OFFSET(TProcessorAdditionalRecord, ReferencedHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x08},
    {.Name = "Block Length", .Offset = USMBIOS_OFFSET(TProcessorAdditionalRecord, BlockLength), .MinLength = 0x08},
    {.Name = "Processor Type", .Offset = USMBIOS_OFFSET(TProcessorAdditionalRecord, ProcessorType), .Kind = TKind::Code,
     .Codes = &kProcessorArchitecture, .MinLength = 0x08},
    {.Name = "Processor-specific Data", .Offset = USMBIOS_OFFSET(TProcessorAdditionalRecord, ProcessorSpecificData),
     .Kind = TKind::Custom, .Custom = ProcessorBlockField, .MinLength = 0x09},
};

// --- 45 Firmware Inventory Information -------------------------------------------

constexpr const TCodeTable& kFirmwareState = catalog::kFirmwareStates;
constexpr const TCodeTable& kVersionFormat = catalog::kFirmwareVersionFormats;
constexpr const TCodeTable& kIdFormat = catalog::kFirmwareIdFormats;

bool ImageSizeField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t size = View.U64(Row.Offset);
    Field.Raw = size;
    if (size == ~uint64_t{0}) Field.Text = "Unknown";
    else if (size == 0) Field.Text = "None";
    else SetSize(Field, size);
    return true;
}

bool FirmwareCharacteristicsField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t v = View.U16(Row.Offset);
    Field.Raw = v;
    Field.Items.push_back(std::string("Updatable: ") + ((v & 1) ? "Yes" : "No"));
    Field.Items.push_back(std::string("Write-Protect: ") + ((v & 2) ? "Yes" : "No"));
    return true;
}

// The count, with the handles as items, when they all fit.
bool AssociatedComponentsField(const TView& View, const TFieldRow& Row, TField& Field) {
    const unsigned count = View.U8(Row.Offset);
    if (Row.Offset + 1u + 2u * count > View.Length()) return false;
    Field.Raw = count;
    Field.Value = count;
    Field.Text = std::to_string(count);
    Field.Kind = TFieldKind::HandleList;  // quiet output leaves it out
    for (unsigned i = 0; i < count; ++i) {
        Field.ItemHandles.push_back(View.U16(Row.Offset + 1 + 2 * i));
        Field.Items.push_back(HexText(Field.ItemHandles.back(), 4));
    }
    return true;
}

constexpr TFieldRow kFirmwareInventoryFields[] = {
    {.Name = "Firmware Component Name", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, FirmwareComponentName),
     .Kind = TKind::String, .MinLength = 0x18},
    {.Name = "Firmware Version", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, FirmwareVersion),
     .Kind = TKind::String, .MinLength = 0x18},
    {.Name = "Firmware Version Format", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, FirmwareVersionFormat),
     .Kind = TKind::Code, .Codes = &kVersionFormat, .MinLength = 0x18},
    {.Name = "Firmware ID", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, FirmwareID), .Kind = TKind::String,
     .MinLength = 0x18},
    {.Name = "Firmware ID Format", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, FirmwareIDFormat),
     .Kind = TKind::Code, .Codes = &kIdFormat, .MinLength = 0x18},
    {.Name = "Release Date", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, ReleaseDate), .Kind = TKind::String,
     .MinLength = 0x18},
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x18},
    {.Name = "Lowest Supported Firmware Version",
     .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, LowestSupportedFirmwareVersion), .Kind = TKind::String,
     .MinLength = 0x18},
    {.Name = "Image Size", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, ImageSize), .Width = 8,
     .Kind = TKind::Custom, .Unit = "bytes", .Custom = ImageSizeField, .MinLength = 0x18},
    {.Name = "Characteristics", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, Characteristics), .Width = 2,
     .Kind = TKind::Custom, .Custom = FirmwareCharacteristicsField, .MinLength = 0x18},
    {.Name = "State", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, State), .Kind = TKind::Code,
     .Codes = &kFirmwareState, .MinLength = 0x18},
    {.Name = "Associated Components", .Offset = USMBIOS_OFFSET(TFirmwareInventoryRecord, AssociatedComponents),
     .Kind = TKind::Custom, .Custom = AssociatedComponentsField, .MinLength = 0x18},
};

// --- 46 String Property ------------------------------------------------------------

bool StringPropertyIdField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t id = View.U16(Row.Offset);
    Field.Raw = id;
    if (id == 1) Field.Text = "UEFI device path";
    else if (id >= 0xC000) Field.Text = "OEM-specific (" + HexText(id, 4) + ")";
    else if (id >= 0x8000) Field.Text = "Vendor-specific (" + HexText(id, 4) + ")";
    else Field.Text = "Reserved (" + HexText(id, 4) + ")";
    return true;
}

constexpr TFieldRow kStringPropertyFields[] = {
    {.Name = "String Property ID", .Offset = USMBIOS_OFFSET(TStringPropertyRecord, StringPropertyID), .Width = 2,
     .Kind = TKind::Custom, .Custom = StringPropertyIdField, .MinLength = 0x09},
    {.Name = "String Property Value", .Offset = USMBIOS_OFFSET(TStringPropertyRecord, StringPropertyValue),
     .Kind = TKind::String, .MinLength = 0x09},
    {.Name = "Parent Handle", .Offset = USMBIOS_OFFSET(TStringPropertyRecord, ParentHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x09},
};

}  // namespace

namespace {

constexpr TTypeEntry kInterfaceTypes[] = {
    {.Type = 38, .Fields = kIpmiFields},
    {.Type = 39, .Fields = kPowerSupplyFields},
    {.Type = 40, .Fields = {}, .Custom = DescribeAdditionalInformation},
    {.Type = 41, .Fields = {}, .Custom = DescribeOnboardExtended},
    {.Type = 43, .Fields = kTpmFields},
    {.Type = 44, .Fields = kProcessorAdditionalFields},
    {.Type = 45, .Fields = kFirmwareInventoryFields},
    {.Type = 46, .Fields = kStringPropertyFields},
};

}  // namespace

std::span<const TTypeEntry> SystemInterfaceTypes() {
    static const std::vector<TTypeEntry> all = [] {
        std::vector<TTypeEntry> v(std::begin(kInterfaceTypes), std::end(kInterfaceTypes));
        for (const TTypeEntry& entry : HostInterfaceTypes()) v.push_back(entry);
        return v;
    }();
    return all;
}

}  // namespace usmbios::describe::detail
