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

// Days from 1 March of year 0 (proleptic Gregorian) to the date.
int64_t DayNumber(int Year, int Month, int Day) {
    const int64_t y = Month <= 2 ? Year - 1 : Year;
    const int64_t m = Month <= 2 ? Month + 9 : Month - 3;  // March = 0
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + (Day - 1);
}

// OLE Automation date of a calendar date: days since 30 December 1899.
// Whole days only, so the result is exact on every floating-point unit.
double EncodeDate(int Year, int Month, int Day) {
    if (Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month))
        throw EConversionError("Invalid argument to date encode");
    return static_cast<double>(DayNumber(Year, Month, Day) - DayNumber(1899, 12, 30));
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

// Packed as bits 15-9 year - 1980, bits 8-5 month, bits 4-0 day; the string
// field ManufacturerDate is not consulted.
double TBatteryInformation::GetSBDSManufacturerDate() const {
    const uint16_t packed = Fields(RAWBatteryInfo).SBDSManufacturerDate;
    const int year = 1980 + (packed >> 9);
    const int month = (packed >> 5) & 0x0F;
    const int day = packed & 0x1F;
    return EncodeDate(year, month, day);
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
