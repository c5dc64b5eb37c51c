// Every decoder of the firmware and system, processor and cache classes, on every object of
// a built reader (the BIOS and system objects included, with or without a record).

#include "smbios/information.h"
#include "support/touch.h"

using namespace usmbios;

namespace nimra_test {

namespace {

template <class Text>
void Add(size_t& Sum, const Text& s) {
    Sum += s.size();
}

// Strings by number from 0 to one past Count (Count+1 names no string).
template <class Object, class Method>
void AddNumbered(size_t& Sum, const Object* o, Method m, int32_t Count) {
    for (int32_t i = 0; i <= Count + 1; ++i) Add(Sum, (o->*m)(i));
}

}  // namespace

void TouchFirmwareSystemProcessorCacheDecoders(const TSMBios& Reader, size_t& Sum) {
    if (const auto* o = Reader.BiosInfo()) {
        Add(Sum, o->VendorStr());
        Add(Sum, o->VersionStr());
        Add(Sum, o->ReleaseDateStr());
    }
    if (const auto* o = Reader.SysInfo()) {
        Add(Sum, o->ManufacturerStr());
        Add(Sum, o->ProductNameStr());
        Add(Sum, o->VersionStr());
        Add(Sum, o->SerialNumberStr());
        Add(Sum, o->SKUNumberStr());
        Add(Sum, o->FamilyStr());
    }
    for (const auto* o : Reader.BaseBoardInfo()) {
        Add(Sum, o->BoardTypeStr());
        Add(Sum, o->ManufacturerStr());
        Add(Sum, o->ProductStr());
        Add(Sum, o->VersionStr());
        Add(Sum, o->SerialNumberStr());
        Add(Sum, o->AssetTagStr());
        Add(Sum, o->LocationinChassisStr());
    }
    for (const auto* o : Reader.EnclosureInfo()) {
        Add(Sum, o->ManufacturerStr());
        Add(Sum, o->VersionStr());
        Add(Sum, o->SerialNumberStr());
        Add(Sum, o->AssetTagNumberStr());
        Add(Sum, o->TypeStr());
        Add(Sum, o->BootUpStateStr());
        Add(Sum, o->PowerSupplyStateStr());
    }
    for (const auto* o : Reader.OEMStringsInfo()) {
        const int32_t count = o->RAWOEMStringsInformation ? o->RAWOEMStringsInformation->Count : 0;
        AddNumbered(Sum, o, &TOEMStringsInformation::GetOEMString, count);
    }
    for (const auto* o : Reader.SystemConfInfo()) {
        const int32_t count = o->RAWSystemConfInformation ? o->RAWSystemConfInformation->Count : 0;
        AddNumbered(Sum, o, &TSystemConfInformation::GetConfString, count);
    }
    for (const auto* o : Reader.BIOSLanguageInfo()) {
        const auto* raw = o->RAWBIOSLanguageInformation;
        AddNumbered(Sum, o, &TBIOSLanguageInformation::GetLanguageString, raw ? raw->InstallableLanguages : 0);
        Add(Sum, o->GetCurrentLanguageStr());
    }
    for (const auto* o : Reader.GroupAssociationsInformation()) Add(Sum, o->GetGroupName());
    for (const auto* o : Reader.ProcessorInfo()) {
        Add(Sum, o->ProcessorManufacturerStr());
        Add(Sum, o->SocketDesignationStr());
        Add(Sum, o->ProcessorTypeStr());
        Add(Sum, o->ProcessorFamilyStr());
        Add(Sum, o->ProcessorVersionStr());
        Sum += static_cast<size_t>(o->GetProcessorVoltaje() * 10);
        Add(Sum, o->ProcessorUpgradeStr());
        Add(Sum, o->SerialNumberStr());
        Add(Sum, o->AssetTagStr());
        Add(Sum, o->PartNumberStr());
    }
    for (const auto* o : Reader.CacheInfo()) {
        Add(Sum, o->SocketDesignationStr());
        Sum += static_cast<size_t>(o->GetMaximumCacheSize());
        Sum += static_cast<size_t>(o->GetInstalledCacheSize());
        Sum += o->GetSupportedSRAMType().bits();
        Sum += o->GetCurrentSRAMType().bits();
        Sum += static_cast<size_t>(o->GetErrorCorrectionType());
        Sum += static_cast<size_t>(o->GetSystemCacheType());
        Add(Sum, o->AssociativityStr());
    }
}

}  // namespace nimra_test
