// Firmware and platform identity decoders: BIOS, system, base board, enclosure,
// OEM strings, configuration options, BIOS languages and group associations.

#include "smbios/decoders/code_table.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using decoders::LookupAnsi;
using decoders::StructString;
using decoders::TAnsiRow;

// String number Number of the structure at Raw, for the accessors whose number
// comes from the caller as a signed 32-bit value (0 or below gives "").
std::string StructStringAt(const void* Raw, int32_t Number) {
    if (Raw == nullptr) return {};
    return GetStringFromSet(Raw, static_cast<const TSmBiosTableHeader*>(Raw)->Length, Number);
}

template <class Record>
std::string Field(const Record* Raw, uint8_t Record::*Number) {
    return Raw ? StructString(Raw, Raw->*Number) : std::string();
}

// Enclosure type, bits 6..0 of _Type (bit 7 is the chassis-lock flag).
constexpr TAnsiRow kEnclosureTypes[] = {
    {0x01, "Other"},
    {0x03, "Desktop"},
    {0x04, "Low Profile Desktop"},
    {0x05, "Pizza Box"},
    {0x06, "Mini Tower"},
    {0x07, "Tower"},
    {0x08, "Portable"},
    {0x09, "LapTop"},
    {0x0A, "Notebook"},
    {0x0B, "Hand Held"},
    {0x0C, "Docking Station"},
    {0x0D, "All in One"},
    {0x0E, "Sub Notebook"},
    {0x0F, "Space-saving"},
    {0x10, "Lunc Box"},
    {0x11, "Main Server Chassis"},
    {0x12, "Expansion Chassis"},
    {0x13, "SubChassis"},
    {0x14, "Bus Expansion Chassis"},
    {0x15, "Peripheral Chassis"},
    {0x16, "RAID Chassis"},
    {0x17, "Rack Mount Chassis"},
    {0x18, "Sealed-case PC"},
    {0x19, "Multi-system chassis"},
    {0x1A, "Compact PCI"},
    {0x1B, "Advanced TCA"},
    {0x1C, "Blade"},
    {0x1D, "Blade Enclosure"},
};

// Boot-up and power supply states share one table.
constexpr TAnsiRow kEnclosureStates[] = {
    {0x01, "Other"}, {0x03, "Safe"}, {0x04, "Warning"}, {0x05, "Critical"}, {0x06, "Non-recoverable"},
};

// Base board type; "Other" is 02h here, 01h has no row.
constexpr TAnsiRow kBoardTypes[] = {
    {0x02, "Other"},
    {0x03, "Server Blade"},
    {0x04, "Connectivity Switch"},
    {0x05, "System Management Module"},
    {0x06, "Processor Module"},
    {0x07, "I/O Module"},
    {0x08, "Memory Module"},
    {0x09, "Daughter board"},
    {0x0A, "Motherboard (includes processor, memory, and I/O)"},
    {0x0B, "Processor/Memory Module"},
    {0x0C, "Processor/IO Module"},
    {0x0D, "Interconnect Board"},
};

using decoders::IsSortedTable;
static_assert(IsSortedTable(kEnclosureTypes) && IsSortedTable(kEnclosureStates) && IsSortedTable(kBoardTypes));

}  // namespace

// A missing BIOS or system structure (null record) gives "" from every accessor.
std::string TBiosInformation::VendorStr() const { return Field(RAWBiosInformation, &TBiosInfo::Vendor); }
std::string TBiosInformation::VersionStr() const { return Field(RAWBiosInformation, &TBiosInfo::Version); }
std::string TBiosInformation::ReleaseDateStr() const { return Field(RAWBiosInformation, &TBiosInfo::ReleaseDate); }

std::string TSystemInformation::ManufacturerStr() const { return Field(RAWSystemInformation, &TSysInfo::Manufacturer); }
std::string TSystemInformation::ProductNameStr() const { return Field(RAWSystemInformation, &TSysInfo::ProductName); }
std::string TSystemInformation::VersionStr() const { return Field(RAWSystemInformation, &TSysInfo::Version); }
std::string TSystemInformation::SerialNumberStr() const { return Field(RAWSystemInformation, &TSysInfo::SerialNumber); }
std::string TSystemInformation::SKUNumberStr() const { return Field(RAWSystemInformation, &TSysInfo::SKUNumber); }
std::string TSystemInformation::FamilyStr() const { return Field(RAWSystemInformation, &TSysInfo::Family); }

std::string TBaseBoardInformation::BoardTypeStr() const {
    return LookupAnsi(kBoardTypes, RAWBaseBoardInformation ? RAWBaseBoardInformation->BoardType : 0);
}
std::string TBaseBoardInformation::ManufacturerStr() const {
    return Field(RAWBaseBoardInformation, &TBaseBoardInfo::Manufacturer);
}
std::string TBaseBoardInformation::ProductStr() const {
    return Field(RAWBaseBoardInformation, &TBaseBoardInfo::Product);
}
std::string TBaseBoardInformation::VersionStr() const {
    return Field(RAWBaseBoardInformation, &TBaseBoardInfo::Version);
}
std::string TBaseBoardInformation::SerialNumberStr() const {
    return Field(RAWBaseBoardInformation, &TBaseBoardInfo::SerialNumber);
}
std::string TBaseBoardInformation::AssetTagStr() const {
    return Field(RAWBaseBoardInformation, &TBaseBoardInfo::AssetTag);
}
std::string TBaseBoardInformation::LocationinChassisStr() const {
    return Field(RAWBaseBoardInformation, &TBaseBoardInfo::LocationinChassis);
}

std::string TEnclosureInformation::ManufacturerStr() const {
    return Field(RAWEnclosureInformation, &TEnclosureInfo::Manufacturer);
}
std::string TEnclosureInformation::VersionStr() const {
    return Field(RAWEnclosureInformation, &TEnclosureInfo::Version);
}
std::string TEnclosureInformation::SerialNumberStr() const {
    return Field(RAWEnclosureInformation, &TEnclosureInfo::SerialNumber);
}
std::string TEnclosureInformation::AssetTagNumberStr() const {
    return Field(RAWEnclosureInformation, &TEnclosureInfo::AssetTagNumber);
}
std::string TEnclosureInformation::TypeStr() const {
    const uint8_t code = RAWEnclosureInformation ? RAWEnclosureInformation->_Type : 0;
    return LookupAnsi(kEnclosureTypes, code & 0x7F);
}
std::string TEnclosureInformation::BootUpStateStr() const {
    return LookupAnsi(kEnclosureStates, RAWEnclosureInformation ? RAWEnclosureInformation->BootUpState : 0);
}
std::string TEnclosureInformation::PowerSupplyStateStr() const {
    return LookupAnsi(kEnclosureStates, RAWEnclosureInformation ? RAWEnclosureInformation->PowerSupplyState : 0);
}

// The index is not checked against Count or InstallableLanguages: the string
// set itself bounds the lookup.
std::string TOEMStringsInformation::GetOEMString(int32_t index) const {
    return StructStringAt(RAWOEMStringsInformation, index);
}

std::string TSystemConfInformation::GetConfString(int32_t index) const {
    return StructStringAt(RAWSystemConfInformation, index);
}

std::string TBIOSLanguageInformation::GetLanguageString(int32_t index) const {
    return StructStringAt(RAWBIOSLanguageInformation, index);
}
std::string TBIOSLanguageInformation::GetCurrentLanguageStr() const {
    return Field(RAWBIOSLanguageInformation, &TBIOSLanguageInfo::CurrentLanguage);
}

std::string TGroupAssociationsInformation::GetGroupName() const {
    return Field(RAWGroupAssociationsInformation, &TGroupAssociationsInfo::GroupName);
}

}  // namespace usmbios
