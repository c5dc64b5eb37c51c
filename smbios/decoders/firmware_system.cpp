// Firmware and system family decoders: BIOS, system, base board, enclosure,
// OEM strings, configuration options, BIOS languages and group associations.

#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/decoders/struct_access.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using catalog::ClassString;
using decoders::StructString;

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
    return ClassString(catalog::kBoardTypes, RAWBaseBoardInformation ? RAWBaseBoardInformation->BoardType : 0);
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
    return ClassString(catalog::kChassisTypes, code & 0x7F);
}
std::string TEnclosureInformation::BootUpStateStr() const {
    return ClassString(catalog::kChassisStates, RAWEnclosureInformation ? RAWEnclosureInformation->BootUpState : 0);
}
std::string TEnclosureInformation::PowerSupplyStateStr() const {
    return ClassString(catalog::kChassisStates, RAWEnclosureInformation ? RAWEnclosureInformation->PowerSupplyState : 0);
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
