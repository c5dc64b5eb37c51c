// Descriptions of the system-level structures: pointing device, battery, reset,
// security, power controls, probes, cooling, remote access, boot integrity and
// boot status, 64-bit memory errors, management devices, memory channels,
// inactive and end-of-table. The interface-like types (38 and up) are in
// types_system_interfaces.cpp.

#include <cstdio>
#include <vector>

#include "smbios/catalog/battery_probe_codes.h"
#include "smbios/catalog/common_codes.h"
#include "smbios/catalog/memory_codes.h"
#include "smbios/catalog/system_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/shared_codes.h"
#include "smbios/describe/system_rows.h"

namespace usmbios::describe::detail {

// --- Shared pieces ------------------------------------------------------------

bool DescribeRows(const TView& View, std::span<const TFieldRow> Rows, TSection& Section) {
    bool any = false;
    for (const TFieldRow& row : Rows) {
        TField field;
        if (DescribeField(View, row, field)) {
            Section.Fields.push_back(std::move(field));
            any = true;
        }
    }
    return any;
}

TField TextField(std::string_view Name, std::string Text, std::optional<uint64_t> Raw, TFieldKind Kind) {
    TField field;
    field.Name = Name;
    field.Text = std::move(Text);
    field.Raw = Raw;
    field.Kind = Kind;
    return field;
}

bool SignedDecimalField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint64_t stored = StoredValue(View, Row);
    const int64_t value = Row.Width == 1 ? static_cast<int8_t>(stored)
                        : Row.Width == 2 ? static_cast<int16_t>(stored)
                                          : static_cast<int32_t>(stored);
    Field.Raw = stored;
    Field.Value = value;
    Field.Text = std::to_string(value);
    if (!Row.Unit.empty()) Field.Text += " " + std::string(Row.Unit);
    return true;
}

namespace {

constexpr const TCodeTable& kEnabled = catalog::kEnabledDisabled;

// --- 21 Built-in Pointing Device ----------------------------------------------

constexpr const TCodeTable& kPointingType = catalog::kPointingDeviceTypes;
constexpr const TCodeTable& kPointingInterface = catalog::kPointingDeviceInterfaces;

constexpr TFieldRow kPointingFields[] = {
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TBuiltInPointingDevice, _Type), .Kind = TKind::Code,
     .Codes = &kPointingType, .MinLength = 0x07},
    {.Name = "Interface", .Offset = USMBIOS_OFFSET(TBuiltInPointingDevice, _Interface), .Kind = TKind::Code,
     .Codes = &kPointingInterface, .MinLength = 0x07},
    {.Name = "Buttons", .Offset = USMBIOS_OFFSET(TBuiltInPointingDevice, NumberofButtons), .MinLength = 0x07},
};

// --- 22 Portable Battery ------------------------------------------------------

constexpr const TCodeTable& kBatteryChemistry = catalog::kBatteryChemistries;

// Fields kept in the classic form when the structure has no SBDS part (Length
// below 1Ah) or the classic field is set.
bool HasSbds(const TView& View) { return View.Has(0, sizeof(TBatteryInfo)); }

bool BatteryClassicString(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t number = View.U8(Row.Offset);
    if (number == 0 && HasSbds(View)) return false;
    Field.Text = View.String(number);
    return true;
}

bool BatteryChemistryField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t code = View.U8(Row.Offset);
    if (code == 0x02 && HasSbds(View)) return false;
    Field.Raw = code;
    Field.Text = std::string(CodeText(kBatteryChemistry, code));
    return true;
}

bool BatteryCapacityField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t stored = View.U16(Row.Offset);
    Field.Raw = stored;
    if (stored == 0) {
        Field.Text = "Unknown";
        return true;
    }
    constexpr size_t kMultiplier = USMBIOS_OFFSET(TBatteryInfo, DesignCapacityMultiplier);
    const uint8_t multiplier = View.Has(kMultiplier, 1) ? View.U8(kMultiplier) : 1;
    const uint32_t capacity = catalog::DesignCapacityMilliwattHours(stored, multiplier);
    Field.Value = capacity;
    Field.Text = std::to_string(capacity) + " mWh";
    return true;
}

// SBDS fields replace the classic ones when those are left empty.
bool BatterySbdsSerial(const TView& View, const TFieldRow& Row, TField& Field) {
    if (View.U8(USMBIOS_OFFSET(TBatteryInfo, SerialNumber)) != 0) return false;
    Field.Raw = View.U16(Row.Offset);
    Field.Text = HexText(View.U16(Row.Offset), 4).substr(2);
    return true;
}

bool BatterySbdsDate(const TView& View, const TFieldRow& Row, TField& Field) {
    if (View.U8(USMBIOS_OFFSET(TBatteryInfo, ManufacturerDate)) != 0) return false;
    const uint16_t date = View.U16(Row.Offset);
    const catalog::TCalendarDate day = catalog::SbdsDate(date);
    char text[32];
    std::snprintf(text, sizeof text, "%lld-%02u-%02u", static_cast<long long>(day.Year), day.Month, day.Day);
    Field.Raw = date;
    Field.Text = text;
    return true;
}

bool BatterySbdsChemistry(const TView& View, const TFieldRow& Row, TField& Field) {
    if (View.U8(USMBIOS_OFFSET(TBatteryInfo, DeviceChemistry)) != 0x02) return false;
    Field.Text = View.StringAt(Row.Offset);
    return true;
}

bool PercentField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t value = View.U8(Row.Offset);
    Field.Raw = value;
    Field.Value = value;
    Field.Text = std::to_string(value) + "%";
    return true;
}

constexpr TFieldRow kBatteryFields[] = {
    {.Name = "Location", .Offset = USMBIOS_OFFSET(TBatteryInfo, Location), .Kind = TKind::String, .MinLength = 0x10},
    {.Name = "Manufacturer", .Offset = USMBIOS_OFFSET(TBatteryInfo, Manufacturer), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Manufacture Date", .Offset = USMBIOS_OFFSET(TBatteryInfo, ManufacturerDate), .Kind = TKind::Custom,
     .Custom = BatteryClassicString, .MinLength = 0x10},
    {.Name = "Serial Number", .Offset = USMBIOS_OFFSET(TBatteryInfo, SerialNumber), .Kind = TKind::Custom,
     .Custom = BatteryClassicString, .MinLength = 0x10},
    {.Name = "Name", .Offset = USMBIOS_OFFSET(TBatteryInfo, DeviceName), .Kind = TKind::String, .MinLength = 0x10},
    {.Name = "Chemistry", .Offset = USMBIOS_OFFSET(TBatteryInfo, DeviceChemistry), .Kind = TKind::Custom,
     .Custom = BatteryChemistryField, .MinLength = 0x10},
    {.Name = "Design Capacity", .Offset = USMBIOS_OFFSET(TBatteryInfo, DesignCapacity), .Width = 2,
     .Kind = TKind::Custom, .Unit = "mWh", .Custom = BatteryCapacityField, .MinLength = 0x10},
    {.Name = "Design Voltage", .Offset = USMBIOS_OFFSET(TBatteryInfo, DesignVoltage), .Width = 2, .Unit = "mV",
     .MinLength = 0x10, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "SBDS Version", .Offset = USMBIOS_OFFSET(TBatteryInfo, SBDSVersionNumber), .Kind = TKind::String,
     .MinLength = 0x10},
    {.Name = "Maximum Error", .Offset = USMBIOS_OFFSET(TBatteryInfo, MaximumErrorInBatteryData), .Kind = TKind::Custom,
     .Unit = "%", .Custom = PercentField, .MinLength = 0x10, .Sentinel = 0xFF, .SentinelText = "Unknown"},
    {.Name = "SBDS Serial Number", .Offset = USMBIOS_OFFSET(TBatteryInfo, SBDSSerialNumber), .Width = 2,
     .Kind = TKind::Custom, .Custom = BatterySbdsSerial, .MinLength = 0x1A},
    {.Name = "SBDS Manufacture Date", .Offset = USMBIOS_OFFSET(TBatteryInfo, SBDSManufacturerDate), .Width = 2,
     .Kind = TKind::Custom, .Custom = BatterySbdsDate, .MinLength = 0x1A},
    {.Name = "SBDS Chemistry", .Offset = USMBIOS_OFFSET(TBatteryInfo, SBDSDeviceChemistry), .Kind = TKind::Custom,
     .Custom = BatterySbdsChemistry, .MinLength = 0x1A},
    {.Name = "OEM-specific Information", .Offset = USMBIOS_OFFSET(TBatteryInfo, OEM_Specific), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x1A},
};

// --- 23 System Reset ----------------------------------------------------------

constexpr const TCodeTable& kBootOption = catalog::kResetBootOptions;
constexpr const TCodeTable& kPresent = catalog::kResetWatchdogPresence;

constexpr TFieldRow kResetHead[] = {
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TSystemResetRecord, Capabilities), .Kind = TKind::Code,
     .Codes = &kEnabled, .MinLength = 0x0D, .Mask = 1},
    {.Name = "Watchdog Timer", .Offset = USMBIOS_OFFSET(TSystemResetRecord, Capabilities), .Kind = TKind::Code,
     .Codes = &kPresent, .MinLength = 0x0D, .Mask = 1, .Shift = 5},
};
constexpr TFieldRow kResetWatchdog[] = {
    {.Name = "Boot Option", .Offset = USMBIOS_OFFSET(TSystemResetRecord, Capabilities), .Kind = TKind::Code,
     .Codes = &kBootOption, .MinLength = 0x0D, .Mask = 3, .Shift = 1},
    {.Name = "Boot Option On Limit", .Offset = USMBIOS_OFFSET(TSystemResetRecord, Capabilities), .Kind = TKind::Code,
     .Codes = &kBootOption, .MinLength = 0x0D, .Mask = 3, .Shift = 3},
    {.Name = "Reset Count", .Offset = USMBIOS_OFFSET(TSystemResetRecord, ResetCount), .Width = 2, .MinLength = 0x0D,
     .Sentinel = 0xFFFF, .SentinelText = "Unknown"},
    {.Name = "Reset Limit", .Offset = USMBIOS_OFFSET(TSystemResetRecord, ResetLimit), .Width = 2, .MinLength = 0x0D,
     .Sentinel = 0xFFFF, .SentinelText = "Unknown"},
    {.Name = "Timer Interval", .Offset = USMBIOS_OFFSET(TSystemResetRecord, TimerInterval), .Width = 2, .Unit = "min",
     .MinLength = 0x0D, .Sentinel = 0xFFFF, .SentinelText = "Unknown"},
    {.Name = "Timeout", .Offset = USMBIOS_OFFSET(TSystemResetRecord, Timeout), .Width = 2, .Unit = "min",
     .MinLength = 0x0D, .Sentinel = 0xFFFF, .SentinelText = "Unknown"},
};

// Boot options and counters mean something only with a watchdog timer.
void DescribeSystemReset(const TView& View, TStructure& Structure) {
    TSection& section = Structure.Sections.emplace_back();
    section.Title = std::string(TypeName(View.Type()));
    DescribeRows(View, kResetHead, section);
    if (View.Has(0, sizeof(TSystemResetRecord)) && (View.U8(USMBIOS_OFFSET(TSystemResetRecord, Capabilities)) & 0x20)) DescribeRows(View, kResetWatchdog, section);
}

// --- 24 Hardware Security -----------------------------------------------------

constexpr const TCodeTable& kSecurityStatus = catalog::kHardwareSecurityStatuses;

constexpr TFieldRow kSecurityFields[] = {
    {.Name = "Power-On Password Status", .Offset = USMBIOS_OFFSET(THardwareSecurityRecord, PowerOnPasswordStatus),
     .Kind = TKind::Code, .Codes = &kSecurityStatus, .Mask = 3, .Shift = 6},
    {.Name = "Keyboard Password Status", .Offset = USMBIOS_OFFSET(THardwareSecurityRecord, PowerOnPasswordStatus),
     .Kind = TKind::Code, .Codes = &kSecurityStatus, .Mask = 3, .Shift = 4},
    {.Name = "Administrator Password Status", .Offset = USMBIOS_OFFSET(THardwareSecurityRecord, PowerOnPasswordStatus),
     .Kind = TKind::Code, .Codes = &kSecurityStatus, .Mask = 3, .Shift = 2},
    {.Name = "Front Panel Reset Status", .Offset = USMBIOS_OFFSET(THardwareSecurityRecord, PowerOnPasswordStatus),
     .Kind = TKind::Code, .Codes = &kSecurityStatus, .Mask = 3},
};

// --- 25 System Power Controls -------------------------------------------------

bool BcdInRange(uint8_t Value, uint8_t Low, uint8_t High) {
    return (Value >> 4) <= 9 && (Value & 0x0F) <= 9 && Value >= Low && Value <= High;
}

// "MM-DD hh:mm:ss" from BCD bytes; each part out of its range shows as "*".
bool PowerOnField(const TView& View, const TFieldRow& Row, TField& Field) {
    struct TPart {
        char Lead;
        uint8_t Low, High;
    };
    static constexpr TPart parts[] = {{0, 0x01, 0x12}, {'-', 0x01, 0x31}, {' ', 0x00, 0x23},
                                      {':', 0x00, 0x59}, {':', 0x00, 0x59}};
    uint64_t raw = 0;
    for (size_t i = 0; i < 5; ++i) {
        const uint8_t b = View.U8(Row.Offset + i);
        raw |= uint64_t{b} << (8 * i);
        if (parts[i].Lead) Field.Text += parts[i].Lead;
        char two[4];
        std::snprintf(two, sizeof two, "%02X", b);
        Field.Text += BcdInRange(b, parts[i].Low, parts[i].High) ? std::string(two) : std::string("*");
    }
    Field.Raw = raw;
    return true;
}

constexpr TFieldRow kPowerControlFields[] = {
    {.Name = "Next Scheduled Power-on", .Offset = USMBIOS_OFFSET(TSystemPowerControlsRecord, NextScheduledPowerOn),
     .Width = 5, .Kind = TKind::Custom, .Custom = PowerOnField},
};

// --- 26, 28, 29 Probes; 27 Cooling Device ---------------------------------------

constexpr const TCodeTable& kProbeStatus = catalog::kProbeStatuses;
constexpr const TCodeTable& kVoltageLocation = catalog::kVoltageProbeLocations;
constexpr const TCodeTable& kTemperatureLocation = catalog::kProbeLocations;

// A probe reading in its stored unit, shown in the display unit: the unit
// names the scale (e.g. "mV" shown as volts with 3 decimals).
bool ScaledField(const TView& View, const TFieldRow& Row, TField& Field) {
    struct TScale {
        std::string_view Unit;
        double Divisor;
        int Decimals;
        std::string_view Shown;
        bool Signed;  // readings are signed; resolutions and accuracies are not
    };
    static constexpr TScale scales[] = {
        {"mV", 1000, 3, " V", true},           {"0.1 mV", 10, 1, " mV", false},
        {"0.1 degC", 10, 1, " deg C", true},   {"0.001 degC", 1000, 3, " deg C", false},
        {"mA", 1000, 3, " A", true},           {"0.1 mA", 10, 1, " mA", false},
        {"0.01 %", 100, 2, "%", false},
    };
    const uint16_t stored = View.U16(Row.Offset);
    int64_t value = stored;
    for (const TScale& scale : scales) {
        if (scale.Unit != Row.Unit) continue;
        if (scale.Signed) value = static_cast<int16_t>(stored);
        char text[48];
        std::snprintf(text, sizeof text, "%.*f%s", scale.Decimals, static_cast<double>(value) / scale.Divisor,
                      std::string(scale.Shown).c_str());
        Field.Text = text;
    }
    Field.Raw = stored;
    Field.Value = value;
    return true;
}

#define NIMRA_PROBE_FIELDS(RECORD, LOCATION, READING, RESOLUTION)                                                        \
    {.Name = "Description", .Offset = USMBIOS_OFFSET(RECORD, Description), .Kind = TKind::String, .MinLength = 0x14},    \
    {.Name = "Location", .Offset = USMBIOS_OFFSET(RECORD, LocationandStatus), .Kind = TKind::Code, .Codes = &LOCATION,   \
     .MinLength = 0x14, .Mask = 0x1F},                                                                                   \
    {.Name = "Status", .Offset = USMBIOS_OFFSET(RECORD, LocationandStatus), .Kind = TKind::Code, .Codes = &kProbeStatus, \
     .MinLength = 0x14, .Mask = 0x07, .Shift = 5},                                                                       \
    {.Name = "Maximum Value", .Offset = USMBIOS_OFFSET(RECORD, MaximumValue), .Width = 2, .Kind = TKind::Custom,         \
     .Unit = READING, .Custom = ScaledField, .MinLength = 0x14, .Sentinel = 0x8000, .SentinelText = "Unknown"},          \
    {.Name = "Minimum Value", .Offset = USMBIOS_OFFSET(RECORD, MinimumValue), .Width = 2, .Kind = TKind::Custom,         \
     .Unit = READING, .Custom = ScaledField, .MinLength = 0x14, .Sentinel = 0x8000, .SentinelText = "Unknown"},          \
    {.Name = "Resolution", .Offset = USMBIOS_OFFSET(RECORD, Resolution), .Width = 2, .Kind = TKind::Custom,              \
     .Unit = RESOLUTION, .Custom = ScaledField, .MinLength = 0x14, .Sentinel = 0x8000, .SentinelText = "Unknown"},       \
    {.Name = "Tolerance", .Offset = USMBIOS_OFFSET(RECORD, Tolerance), .Width = 2, .Kind = TKind::Custom,                \
     .Unit = READING, .Custom = ScaledField, .MinLength = 0x14, .Sentinel = 0x8000, .SentinelText = "Unknown"},          \
    {.Name = "Accuracy", .Offset = USMBIOS_OFFSET(RECORD, Accuracy), .Width = 2, .Kind = TKind::Custom,                  \
     .Unit = "0.01 %", .Custom = ScaledField, .MinLength = 0x14, .Sentinel = 0x8000, .SentinelText = "Unknown"},         \
    {.Name = "OEM-specific Information", .Offset = USMBIOS_OFFSET(RECORD, OEMdefined), .Width = 4, .Kind = TKind::Hex,   \
     .MinLength = 0x14},                                                                                                 \
    {.Name = "Nominal Value", .Offset = USMBIOS_OFFSET(RECORD, NominalValue), .Width = 2, .Kind = TKind::Custom,         \
     .Unit = READING, .Custom = ScaledField, .MinLength = 0x16, .Sentinel = 0x8000, .SentinelText = "Unknown"}

constexpr TFieldRow kVoltageProbeFields[] = {NIMRA_PROBE_FIELDS(TVoltageProbeInfo, kVoltageLocation, "mV", "0.1 mV")};
constexpr TFieldRow kTemperatureProbeFields[] = {
    NIMRA_PROBE_FIELDS(TTemperatureProbeInfo, kTemperatureLocation, "0.1 degC", "0.001 degC")};
constexpr TFieldRow kCurrentProbeFields[] = {
    NIMRA_PROBE_FIELDS(TElectricalCurrentProbeInfo, kVoltageLocation, "mA", "0.1 mA")};
#undef NIMRA_PROBE_FIELDS

constexpr const TCodeTable& kCoolingType = catalog::kCoolingDeviceTypes;

constexpr TFieldRow kCoolingFields[] = {
    {.Name = "Temperature Probe Handle", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, TemperatureProbeHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x0C, .Sentinel = 0xFFFF},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, DeviceTypeandStatus), .Kind = TKind::Code,
     .Codes = &kCoolingType, .MinLength = 0x0C, .Mask = 0x1F},
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, DeviceTypeandStatus), .Kind = TKind::Code,
     .Codes = &kProbeStatus, .MinLength = 0x0C, .Mask = 0x07, .Shift = 5},
    {.Name = "Cooling Unit Group", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, CoolingUnitGroup), .MinLength = 0x0C,
     .Sentinel = 0},
    {.Name = "OEM-specific Information", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, OEMdefined), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x0C},
    {.Name = "Nominal Speed", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, NominalSpeed), .Width = 2, .Unit = "rpm",
     .Sentinel = 0x8000, .SentinelText = "Unknown Or Non-rotating"},
    {.Name = "Description", .Offset = USMBIOS_OFFSET(TCoolingDeviceInfo, Description), .Kind = TKind::String},
};

// --- 30 Out-of-band Remote Access ---------------------------------------------

constexpr TFieldRow kRemoteAccessFields[] = {
    {.Name = "Manufacturer Name", .Offset = USMBIOS_OFFSET(TRemoteAccessRecord, ManufacturerName),
     .Kind = TKind::String, .MinLength = 0x06},
    {.Name = "Inbound Connection", .Offset = USMBIOS_OFFSET(TRemoteAccessRecord, InboundConnection),
     .Kind = TKind::Code, .Codes = &kEnabled, .Mask = 1},
    {.Name = "Outbound Connection", .Offset = USMBIOS_OFFSET(TRemoteAccessRecord, InboundConnection),
     .Kind = TKind::Code, .Codes = &kEnabled, .Mask = 1, .Shift = 1},
};

// --- 31 Boot Integrity Services Entry Point -----------------------------------

bool ChecksumField(const TView& View, const TFieldRow&, TField& Field) {
    uint8_t sum = 0;
    for (uint8_t b : View.Bytes(0, View.Length())) sum = static_cast<uint8_t>(sum + b);
    Field.Raw = sum;
    Field.Text = sum == 0 ? "OK" : "Invalid";
    return true;
}

bool SegmentOffsetField(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint32_t value = View.U32(Row.Offset);
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", value >> 16, value & 0xFFFF);
    Field.Raw = value;
    Field.Text = text;
    return true;
}

constexpr TFieldRow kBisFields[] = {
    {.Name = "Checksum", .Kind = TKind::Custom, .Custom = ChecksumField, .MinLength = 0x1C},
    {.Name = "16-bit Entry Point Address",
     .Offset = USMBIOS_OFFSET(TBootIntegrityServicesRecord, Field16BitEntryPointAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = SegmentOffsetField, .MinLength = 0x1C},
    {.Name = "32-bit Entry Point Address",
     .Offset = USMBIOS_OFFSET(TBootIntegrityServicesRecord, Field32BitEntryPointAddress), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x1C},
};

// --- 32 System Boot Information -----------------------------------------------

constexpr const TCodeTable& kBootStatus = catalog::kBootStatuses;

constexpr TFieldRow kBootInfoFields[] = {
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TSystemBootRecord, Status), .Kind = TKind::Code, .Codes = &kBootStatus},
};

// --- 33 64-bit Memory Error Information ---------------------------------------

constexpr TFieldRow kMemoryError64Fields[] = {
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TMemoryError64Record, Type), .Kind = TKind::Code,
     .Codes = &kMemoryErrorType, .MinLength = 0x1F},
    {.Name = "Granularity", .Offset = USMBIOS_OFFSET(TMemoryError64Record, Granularity), .Kind = TKind::Code,
     .Codes = &kMemoryErrorGranularity, .MinLength = 0x1F},
    {.Name = "Operation", .Offset = USMBIOS_OFFSET(TMemoryError64Record, Operation), .Kind = TKind::Code,
     .Codes = &kMemoryErrorOperation, .MinLength = 0x1F},
    {.Name = "Vendor Syndrome", .Offset = USMBIOS_OFFSET(TMemoryError64Record, VendorSyndrome), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x1F, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Memory Array Address", .Offset = USMBIOS_OFFSET(TMemoryError64Record, MemoryArrayAddress), .Width = 8,
     .Kind = TKind::Hex, .MinLength = 0x1F, .Sentinel = 0x8000000000000000, .SentinelText = "Unknown"},
    {.Name = "Device Address", .Offset = USMBIOS_OFFSET(TMemoryError64Record, DeviceAddress), .Width = 8,
     .Kind = TKind::Hex, .MinLength = 0x1F, .Sentinel = 0x8000000000000000, .SentinelText = "Unknown"},
    {.Name = "Resolution", .Offset = USMBIOS_OFFSET(TMemoryError64Record, Resolution), .Width = 4, .Kind = TKind::Hex,
     .MinLength = 0x1F, .Sentinel = 0x80000000, .SentinelText = "Unknown"},
};

// --- 34 Management Device; 35 Component; 36 Threshold Data ---------------------

constexpr const TCodeTable& kManagementDeviceType = catalog::kManagementDeviceTypes;
constexpr const TCodeTable& kManagementAddressType = catalog::kManagementDeviceAddressTypes;

constexpr TFieldRow kManagementDeviceFields[] = {
    {.Name = "Description", .Offset = USMBIOS_OFFSET(TManagementDeviceRecord, Description), .Kind = TKind::String,
     .MinLength = 0x0B},
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TManagementDeviceRecord, Type), .Kind = TKind::Code,
     .Codes = &kManagementDeviceType, .MinLength = 0x0B},
    {.Name = "Address", .Offset = USMBIOS_OFFSET(TManagementDeviceRecord, Address), .Width = 4, .Kind = TKind::Hex,
     .MinLength = 0x0B},
    {.Name = "Address Type", .Offset = USMBIOS_OFFSET(TManagementDeviceRecord, AddressType), .Kind = TKind::Code,
     .Codes = &kManagementAddressType, .MinLength = 0x0B},
};

constexpr TFieldRow kManagementComponentFields[] = {
    {.Name = "Description", .Offset = USMBIOS_OFFSET(TManagementDeviceComponentRecord, Description),
     .Kind = TKind::String, .MinLength = 0x0B},
    {.Name = "Management Device Handle",
     .Offset = USMBIOS_OFFSET(TManagementDeviceComponentRecord, ManagementDeviceHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x0B},
    {.Name = "Component Handle", .Offset = USMBIOS_OFFSET(TManagementDeviceComponentRecord, ComponentHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x0B},
    {.Name = "Threshold Handle", .Offset = USMBIOS_OFFSET(TManagementDeviceComponentRecord, ThresholdHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x0B, .Sentinel = 0xFFFF},
};

#define NIMRA_THRESHOLD(NAME, MEMBER)                                                                    \
    {.Name = NAME, .Offset = USMBIOS_OFFSET(TManagementDeviceThresholdRecord, MEMBER), .Width = 2,        \
     .Kind = TKind::Custom, .Custom = SignedDecimalField, .MinLength = 0x10, .Sentinel = 0x8000}
constexpr TFieldRow kThresholdFields[] = {
    NIMRA_THRESHOLD("Lower Non-critical Threshold", LowerNonCritical),
    NIMRA_THRESHOLD("Upper Non-critical Threshold", UpperNonCritical),
    NIMRA_THRESHOLD("Lower Critical Threshold", LowerCritical),
    NIMRA_THRESHOLD("Upper Critical Threshold", UpperCritical),
    NIMRA_THRESHOLD("Lower Non-recoverable Threshold", LowerNonRecoverable),
    NIMRA_THRESHOLD("Upper Non-recoverable Threshold", UpperNonRecoverable),
};
#undef NIMRA_THRESHOLD

// --- 37 Memory Channel --------------------------------------------------------

constexpr const TCodeTable& kMemoryChannelType = catalog::kMemoryChannelTypes;

constexpr TFieldRow kMemoryChannelHead[] = {
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TMemoryChannelRecord, Type), .Kind = TKind::Code,
     .Codes = &kMemoryChannelType, .MinLength = 0x07},
    {.Name = "Maximal Load", .Offset = USMBIOS_OFFSET(TMemoryChannelRecord, MaximalLoad), .MinLength = 0x07},
    {.Name = "Devices", .Offset = USMBIOS_OFFSET(TMemoryChannelRecord, DeviceCount), .MinLength = 0x07},
};

// The head, then a load and a handle per device, when all devices fit.
void DescribeMemoryChannel(const TView& View, TStructure& Structure) {
    TSection& section = Structure.Sections.emplace_back();
    section.Title = std::string(TypeName(View.Type()));
    DescribeRows(View, kMemoryChannelHead, section);
    const unsigned count = View.U8(USMBIOS_OFFSET(TMemoryChannelRecord, DeviceCount));
    if (!View.Has(sizeof(TMemoryChannelRecord), 3 * count)) return;
    for (unsigned i = 0; i < count; ++i) {
        const size_t at = sizeof(TMemoryChannelRecord) + 3 * i;
        const std::string device = "Device " + std::to_string(i + 1);
        TField load = TextField(StaticName(device + " Load"), std::to_string(View.U8(at)), View.U8(at));
        load.Value = View.U8(at);
        section.Fields.push_back(std::move(load));
        section.Fields.push_back(TextField(StaticName(device + " Handle"), HexText(View.U16(at + 1), 4), View.U16(at + 1), TFieldKind::Handle));
    }
}

}  // namespace

namespace {

constexpr TTypeEntry kSystemTypes[] = {
    {.Type = 21, .Fields = kPointingFields},
    {.Type = 22, .Fields = kBatteryFields},
    {.Type = 23, .Fields = {}, .Custom = DescribeSystemReset},
    {.Type = 24, .Fields = kSecurityFields},
    {.Type = 25, .Fields = kPowerControlFields},
    {.Type = 26, .Fields = kVoltageProbeFields},
    {.Type = 27, .Fields = kCoolingFields},
    {.Type = 28, .Fields = kTemperatureProbeFields},
    {.Type = 29, .Fields = kCurrentProbeFields},
    {.Type = 30, .Fields = kRemoteAccessFields},
    {.Type = 31, .Fields = kBisFields},
    {.Type = 32, .Fields = kBootInfoFields},
    {.Type = 33, .Fields = kMemoryError64Fields},
    {.Type = 34, .Fields = kManagementDeviceFields},
    {.Type = 35, .Fields = kManagementComponentFields},
    {.Type = 36, .Fields = kThresholdFields},
    {.Type = 37, .Fields = {}, .Custom = DescribeMemoryChannel},
    {.Type = 126, .Fields = {}},
    {.Type = 127, .Fields = {}},
};

}  // namespace

std::span<const TTypeEntry> SystemTypes() {
    static const std::vector<TTypeEntry> all = [] {
        std::vector<TTypeEntry> v(std::begin(kSystemTypes), std::end(kSystemTypes));
        for (const TTypeEntry& entry : SystemInterfaceTypes()) v.push_back(entry);
        return v;
    }();
    return all;
}

}  // namespace usmbios::describe::detail
