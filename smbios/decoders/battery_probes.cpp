// Battery, pointing device, probe and cooling decoders: built-in pointing device
// (type 21), portable battery (type 22), voltage probe (26), cooling device (27),
// temperature probe (28) and electrical current probe (29).

#include "smbios/catalog/battery_probe_codes.h"
#include "smbios/decoders/struct_access.h"
#include "base/errors.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using catalog::ClassString;
using catalog::ClassWideString;
using decoders::Fields;
using decoders::StructString;

// Location or device type are bits 4 to 0 of their combined byte, status bits 7 to 5.
std::string LocationOrType(const catalog::TCodeTable& Table, uint8_t Value) { return ClassString(Table, Value & 0x1Fu); }

std::string StatusOf(uint8_t Value) { return ClassString(catalog::kProbeStatuses, Value >> 5); }

// --- Dates ---

bool IsLeapYear(int Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

int DaysInMonth(int Year, int Month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Month == 2 && IsLeapYear(Year) ? 29 : kDays[Month - 1];
}

// OLE Automation date of a calendar date: days since 30 December 1899.
// Whole days only, so the result is exact on every floating-point unit.
double EncodeDate(const catalog::TCalendarDate& Date) {
    const auto year = static_cast<int>(Date.Year);
    const auto month = static_cast<int>(Date.Month), day = static_cast<int>(Date.Day);
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConversionError("Invalid argument to date encode");
    return static_cast<double>(catalog::DayNumber(Date) - catalog::kOleEpoch);
}

}  // namespace

// --- TBuiltInPointingDeviceInformation ---

std::u16string TBuiltInPointingDeviceInformation::GetType() const {
    return ClassWideString(catalog::kPointingDeviceTypes, Fields(RAWBuiltInPointingDeviceInfo)._Type);
}

std::u16string TBuiltInPointingDeviceInformation::GetInterface() const {
    return ClassWideString(catalog::kPointingDeviceInterfaces, Fields(RAWBuiltInPointingDeviceInfo)._Interface);
}

// --- TBatteryInformation ---

std::string TBatteryInformation::GetLocationStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).Location);
}

std::string TBatteryInformation::GetManufacturerStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).Manufacturer);
}

std::string TBatteryInformation::GetManufacturerDateStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).ManufacturerDate);
}

std::string TBatteryInformation::GetSerialNumberStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).SerialNumber);
}

std::string TBatteryInformation::GetDeviceNameStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).DeviceName);
}

std::string TBatteryInformation::GetDeviceChemistry() const {
    return ClassString(catalog::kBatteryChemistries, Fields(RAWBatteryInfo).DeviceChemistry);
}

std::string TBatteryInformation::GetSBDSVersionNumberStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).SBDSVersionNumber);
}

// The packed SBDS date; the string field ManufacturerDate is not consulted.
double TBatteryInformation::GetSBDSManufacturerDate() const {
    return EncodeDate(catalog::SbdsDate(Fields(RAWBatteryInfo).SBDSManufacturerDate));
}

std::string TBatteryInformation::GetSBDSDeviceChemistryStr() const {
    return StructString(RAWBatteryInfo, Fields(RAWBatteryInfo).SBDSDeviceChemistry);
}

// --- Probes and cooling device ---

std::string TVoltageProbeInformation::GetDescriptionStr() const {
    return StructString(RAWVoltageProbeInfo, Fields(RAWVoltageProbeInfo).Description);
}

std::string TVoltageProbeInformation::GetLocation() const {
    return LocationOrType(catalog::kVoltageProbeLocations, Fields(RAWVoltageProbeInfo).LocationandStatus);
}

std::string TVoltageProbeInformation::GetStatus() const {
    return StatusOf(Fields(RAWVoltageProbeInfo).LocationandStatus);
}

std::string TCoolingDeviceInformation::GetDescriptionStr() const {
    return StructString(RAWCoolingDeviceInfo, Fields(RAWCoolingDeviceInfo).Description);
}

std::string TCoolingDeviceInformation::GetDeviceType() const {
    return LocationOrType(catalog::kCoolingDeviceTypes, Fields(RAWCoolingDeviceInfo).DeviceTypeandStatus);
}

std::string TCoolingDeviceInformation::GetStatus() const {
    return StatusOf(Fields(RAWCoolingDeviceInfo).DeviceTypeandStatus);
}

std::string TTemperatureProbeInformation::GetDescriptionStr() const {
    return StructString(RAWTemperatureProbeInfo, Fields(RAWTemperatureProbeInfo).Description);
}

std::string TTemperatureProbeInformation::GetLocation() const {
    return LocationOrType(catalog::kProbeLocations, Fields(RAWTemperatureProbeInfo).LocationandStatus);
}

std::string TTemperatureProbeInformation::GetStatus() const {
    return StatusOf(Fields(RAWTemperatureProbeInfo).LocationandStatus);
}

std::string TElectricalCurrentProbeInformation::GetDescriptionStr() const {
    return StructString(RAWElectricalCurrentProbeInfo, Fields(RAWElectricalCurrentProbeInfo).Description);
}

std::string TElectricalCurrentProbeInformation::GetLocation() const {
    return LocationOrType(catalog::kVoltageProbeLocations, Fields(RAWElectricalCurrentProbeInfo).LocationandStatus);
}

std::string TElectricalCurrentProbeInformation::GetStatus() const {
    return StatusOf(Fields(RAWElectricalCurrentProbeInfo).LocationandStatus);
}

}  // namespace usmbios
