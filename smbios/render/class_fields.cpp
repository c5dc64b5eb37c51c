#include "smbios/render/classes_view.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/string_set.h"
#include "base/utf.h"
#include "smbios/catalog/battery_probe_codes.h"
#include "smbios/catalog/cache_codes.h"
#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/catalog/memory_codes.h"
#include "smbios/catalog/uuid.h"
#include "smbios/render/escape.h"

namespace usmbios::render {

namespace {

// Collects the fields of one structure. A field is shown only when the
// structure's formatted area (its header Length) holds it.
class TFields {
public:
    TFields(TStructureView& View) : FView(View) {}

    void Text(std::string_view Key, const std::string& Ansi) {
        TField& f = Add(Key, TField::TKind::Text);
        f.Text = AnsiToUtf8(Ansi);
    }
    void Text16(std::string_view Key, const std::u16string& Text) {
        TField& f = Add(Key, TField::TKind::Text);
        f.Text = Utf16ToUtf8(Text);
    }
    void Code(std::string_view Key, const std::string& Ansi, uint64_t Raw, int Digits = 2) {
        TField& f = Add(Key, TField::TKind::Code);
        f.Text = AnsiToUtf8(Ansi);
        f.Unsigned = Raw;
        f.HexDigits = Digits;
    }
    void Code16(std::string_view Key, const std::u16string& Text, uint64_t Raw) {
        TField& f = Add(Key, TField::TKind::Code);
        f.Text = Utf16ToUtf8(Text);
        f.Unsigned = Raw;
        f.HexDigits = 2;
    }
    void Unsigned(std::string_view Key, uint64_t Value, std::string_view Unit = {}) {
        TField& f = Add(Key, TField::TKind::Unsigned);
        f.Unsigned = Value;
        f.Unit = Unit;
    }
    void Signed(std::string_view Key, int64_t Value, std::string_view Unit = {}) {
        TField& f = Add(Key, TField::TKind::Signed);
        f.Signed = Value;
        f.Unit = Unit;
    }
    void Hex(std::string_view Key, uint64_t Value, int Digits) {
        TField& f = Add(Key, TField::TKind::Hex);
        f.Unsigned = Value;
        f.HexDigits = Digits;
    }
    void Handle(std::string_view Key, uint16_t Value) { Hex(Key, Value, 4); }
    void Real(std::string_view Key, double Value, std::string_view Unit = {}) {
        TField& f = Add(Key, TField::TKind::Real);
        f.Real = Value;
        f.Unit = Unit;
    }
    void Boolean(std::string_view Key, bool Value) { Add(Key, TField::TKind::Boolean).Boolean = Value; }
    void StringSet(std::string_view Key, std::string_view Set) { Add(Key, TField::TKind::StringSet).Set = Set; }
    void List(std::string_view Key, std::vector<std::string> Items) {
        for (auto& item : Items) item = AnsiToUtf8(item);
        Add(Key, TField::TKind::List).Items = std::move(Items);
    }

private:
    TField& Add(std::string_view Key, TField::TKind Kind) {
        TField& f = FView.Fields.emplace_back();
        f.Key = Key;
        f.Kind = Kind;
        return f;
    }
    TStructureView& FView;
};

// True when the structure r holds the member: HOLDS(TProcessorInfo, CoreCount).
#define HOLDS(Record, Member) HoldsField(r, &Record::Member)

// The class texts of the SRAM types in the set, "None" for an empty set.
std::string CacheSRAMText(TCacheSRAMTypes Set) {
    std::string text;
    for (const catalog::TCode& row : catalog::kCacheSramTypesRows) {
        if (!Set.contains(static_cast<TCacheSRAMType>(row.Code))) continue;
        if (!text.empty()) text += ", ";
        text += catalog::ClassText(catalog::kCacheSramTypes, row.Code);
    }
    return text.empty() ? "None" : text;
}

void Describe(TFields& f, const TBiosInformation& o) {
    const TBiosInfo* r = o.RAWBiosInformation;
    if (HOLDS(TBiosInfo, Vendor)) f.Text("Vendor", o.VendorStr());
    if (HOLDS(TBiosInfo, Version)) f.Text("Version", o.VersionStr());
    if (HOLDS(TBiosInfo, StartingSegment)) f.Hex("StartingSegment", r->StartingSegment, 4);
    if (HOLDS(TBiosInfo, ReleaseDate)) f.Text("ReleaseDate", o.ReleaseDateStr());
    if (HOLDS(TBiosInfo, BiosRomSize)) f.Unsigned("RomSize", catalog::BiosRomKilobytes(r->BiosRomSize), "KB");
    if (HOLDS(TBiosInfo, Characteristics)) f.Hex("Characteristics", static_cast<uint64_t>(r->Characteristics), 16);
    if (HOLDS(TBiosInfo, SystemBIOSMinorRelease))
        f.Text("SystemBIOSRelease", std::to_string(r->SystemBIOSMajorRelease) + "." +
                                        std::to_string(r->SystemBIOSMinorRelease));
    if (HOLDS(TBiosInfo, EmbeddedControllerFirmwareMinorRelease))
        f.Text("EmbeddedControllerFirmwareRelease",
               std::to_string(r->EmbeddedControllerFirmwareMajorRelease) + "." +
                   std::to_string(r->EmbeddedControllerFirmwareMinorRelease));
}

void Describe(TFields& f, const TSystemInformation& o) {
    const TSysInfo* r = o.RAWSystemInformation;
    if (HOLDS(TSysInfo, Manufacturer)) f.Text("Manufacturer", o.ManufacturerStr());
    if (HOLDS(TSysInfo, ProductName)) f.Text("ProductName", o.ProductNameStr());
    if (HOLDS(TSysInfo, Version)) f.Text("Version", o.VersionStr());
    if (HOLDS(TSysInfo, SerialNumber)) f.Text("SerialNumber", o.SerialNumberStr());
    if (HOLDS(TSysInfo, UUID)) f.Text("UUID", catalog::UuidText(r->UUID, true, true));
    if (HOLDS(TSysInfo, WakeUpType)) f.Unsigned("WakeUpType", r->WakeUpType);
    if (HOLDS(TSysInfo, SKUNumber)) f.Text("SKUNumber", o.SKUNumberStr());
    if (HOLDS(TSysInfo, Family)) f.Text("Family", o.FamilyStr());
}

void Describe(TFields& f, const TBaseBoardInformation& o) {
    const TBaseBoardInfo* r = o.RAWBaseBoardInformation;
    if (HOLDS(TBaseBoardInfo, Manufacturer)) f.Text("Manufacturer", o.ManufacturerStr());
    if (HOLDS(TBaseBoardInfo, Product)) f.Text("Product", o.ProductStr());
    if (HOLDS(TBaseBoardInfo, Version)) f.Text("Version", o.VersionStr());
    if (HOLDS(TBaseBoardInfo, SerialNumber)) f.Text("SerialNumber", o.SerialNumberStr());
    if (HOLDS(TBaseBoardInfo, AssetTag)) f.Text("AssetTag", o.AssetTagStr());
    if (HOLDS(TBaseBoardInfo, FeatureFlags)) f.Hex("FeatureFlags", r->FeatureFlags, 2);
    if (HOLDS(TBaseBoardInfo, LocationinChassis)) f.Text("LocationinChassis", o.LocationinChassisStr());
    if (HOLDS(TBaseBoardInfo, ChassisHandle)) f.Handle("ChassisHandle", r->ChassisHandle);
    if (HOLDS(TBaseBoardInfo, BoardType)) f.Code("BoardType", o.BoardTypeStr(), r->BoardType);
}

void Describe(TFields& f, const TEnclosureInformation& o) {
    const TEnclosureInfo* r = o.RAWEnclosureInformation;
    if (HOLDS(TEnclosureInfo, Manufacturer)) f.Text("Manufacturer", o.ManufacturerStr());
    if (HOLDS(TEnclosureInfo, _Type)) {
        f.Code("Type", o.TypeStr(), r->_Type & 0x7Fu);
        f.Boolean("Lock", (r->_Type & 0x80u) != 0);
    }
    if (HOLDS(TEnclosureInfo, Version)) f.Text("Version", o.VersionStr());
    if (HOLDS(TEnclosureInfo, SerialNumber)) f.Text("SerialNumber", o.SerialNumberStr());
    if (HOLDS(TEnclosureInfo, AssetTagNumber)) f.Text("AssetTagNumber", o.AssetTagNumberStr());
    if (HOLDS(TEnclosureInfo, BootUpState)) f.Code("BootUpState", o.BootUpStateStr(), r->BootUpState);
    if (HOLDS(TEnclosureInfo, PowerSupplyState))
        f.Code("PowerSupplyState", o.PowerSupplyStateStr(), r->PowerSupplyState);
    if (HOLDS(TEnclosureInfo, Height)) f.Unsigned("Height", r->Height, "U");
    if (HOLDS(TEnclosureInfo, NumberofPowerCords)) f.Unsigned("NumberofPowerCords", r->NumberofPowerCords);
}

void CacheLink(TFields& f, std::string_view Key, std::string_view LinkKey, uint16_t Handle,
               const TCacheInformation* Link) {
    f.Handle(Key, Handle);
    f.Text(LinkKey, Link ? Link->SocketDesignationStr() : std::string("(none)"));
}

void Describe(TFields& f, const TProcessorInformation& o) {
    const TProcessorInfo* r = o.RAWProcessorInformation;
    if (HOLDS(TProcessorInfo, SocketDesignation)) f.Text("SocketDesignation", o.SocketDesignationStr());
    if (HOLDS(TProcessorInfo, ProcessorType)) f.Code("ProcessorType", o.ProcessorTypeStr(), r->ProcessorType);
    if (HOLDS(TProcessorInfo, ProcessorFamily)) {
        const bool word = UsesProcessorFamily2(r);
        f.Code("ProcessorFamily", o.ProcessorFamilyStr(), word ? r->ProcessorFamily2 : r->ProcessorFamily,
               word ? 4 : 2);
    }
    if (HOLDS(TProcessorInfo, ProcessorManufacturer)) f.Text("ProcessorManufacturer", o.ProcessorManufacturerStr());
    if (HOLDS(TProcessorInfo, ProcessorID)) f.Hex("ProcessorID", static_cast<uint64_t>(r->ProcessorID), 16);
    if (HOLDS(TProcessorInfo, ProcessorVersion)) f.Text("ProcessorVersion", o.ProcessorVersionStr());
    if (HOLDS(TProcessorInfo, Voltaje)) f.Real("Voltage", o.GetProcessorVoltaje(), "V");
    if (HOLDS(TProcessorInfo, ExternalClock)) f.Unsigned("ExternalClock", r->ExternalClock, "MHz");
    if (HOLDS(TProcessorInfo, MaxSpeed)) f.Unsigned("MaxSpeed", r->MaxSpeed, "MHz");
    if (HOLDS(TProcessorInfo, CurrentSpeed)) f.Unsigned("CurrentSpeed", r->CurrentSpeed, "MHz");
    if (HOLDS(TProcessorInfo, Status)) f.Hex("Status", r->Status, 2);
    if (HOLDS(TProcessorInfo, ProcessorUpgrade))
        f.Code("ProcessorUpgrade", o.ProcessorUpgradeStr(), r->ProcessorUpgrade);
    if (HOLDS(TProcessorInfo, L1CacheHandle)) CacheLink(f, "L1CacheHandle", "L1Cache", r->L1CacheHandle, o.L1Chache);
    if (HOLDS(TProcessorInfo, L2CacheHandle)) CacheLink(f, "L2CacheHandle", "L2Cache", r->L2CacheHandle, o.L2Chache);
    if (HOLDS(TProcessorInfo, L3CacheHandle)) CacheLink(f, "L3CacheHandle", "L3Cache", r->L3CacheHandle, o.L3Chache);
    if (HOLDS(TProcessorInfo, SerialNumber)) f.Text("SerialNumber", o.SerialNumberStr());
    if (HOLDS(TProcessorInfo, AssetTag)) f.Text("AssetTag", o.AssetTagStr());
    if (HOLDS(TProcessorInfo, PartNumber)) f.Text("PartNumber", o.PartNumberStr());
    if (HOLDS(TProcessorInfo, CoreCount)) f.Unsigned("CoreCount", r->CoreCount);
    if (HOLDS(TProcessorInfo, CoreEnabled)) f.Unsigned("CoreEnabled", r->CoreEnabled);
    if (HOLDS(TProcessorInfo, ThreadCount)) f.Unsigned("ThreadCount", r->ThreadCount);
    if (HOLDS(TProcessorInfo, ProcessorCharacteristics))
        f.Hex("ProcessorCharacteristics", r->ProcessorCharacteristics, 4);
}

void Describe(TFields& f, const TMemoryControllerInformation& o) {
    const TMemoryControllerInfo* r = o.RAWMemoryControllerInformation;
    if (HOLDS(TMemoryControllerInfo, ErrorDetectingMethod))
        f.Code16("ErrorDetectingMethod", o.GetErrorDetectingMethodDescr(), r->ErrorDetectingMethod);
    if (HOLDS(TMemoryControllerInfo, ErrorCorrectingCapability))
        f.Hex("ErrorCorrectingCapability", r->ErrorCorrectingCapability, 2);
    if (HOLDS(TMemoryControllerInfo, SupportedInterleave))
        f.Code16("SupportedInterleave", o.GetSupportedInterleaveDescr(), r->SupportedInterleave);
    if (HOLDS(TMemoryControllerInfo, CurrentInterleave))
        f.Code16("CurrentInterleave", o.GetCurrentInterleaveDescr(), r->CurrentInterleave);
    if (HOLDS(TMemoryControllerInfo, MaximumMemoryModuleSize))
        f.Unsigned("MaximumMemoryModuleSize", catalog::ModuleSizeMegabytes(r->MaximumMemoryModuleSize), "MB");
    if (HOLDS(TMemoryControllerInfo, NumberofAssociatedMemorySlots))
        f.Unsigned("NumberofAssociatedMemorySlots", r->NumberofAssociatedMemorySlots);
}

void Describe(TFields& f, const TMemoryModuleInformation& o) {
    const TMemoryModuleInfo* r = o.RAWMemoryModuleInformation;
    if (HOLDS(TMemoryModuleInfo, SocketDesignation)) f.Text("SocketDesignation", o.GetSocketDesignationDescr());
    if (HOLDS(TMemoryModuleInfo, BankConnections)) f.Hex("BankConnections", r->BankConnections, 2);
    if (HOLDS(TMemoryModuleInfo, CurrentSpeed)) f.Unsigned("CurrentSpeed", r->CurrentSpeed, "ns");
    if (HOLDS(TMemoryModuleInfo, CurrentMemoryType)) f.Hex("CurrentMemoryType", r->CurrentMemoryType, 4);
    if (HOLDS(TMemoryModuleInfo, InstalledSize)) f.Hex("InstalledSize", r->InstalledSize, 2);
    if (HOLDS(TMemoryModuleInfo, EnabledSize)) f.Hex("EnabledSize", r->EnabledSize, 2);
    if (HOLDS(TMemoryModuleInfo, ErrorStatus)) f.Hex("ErrorStatus", r->ErrorStatus, 2);
}

void Describe(TFields& f, const TCacheInformation& o) {
    const TCacheInfo* r = o.RAWCacheInformation;
    if (HOLDS(TCacheInfo, SocketDesignation)) f.Text("SocketDesignation", o.SocketDesignationStr());
    if (HOLDS(TCacheInfo, CacheConfiguration)) {
        f.Hex("CacheConfiguration", r->CacheConfiguration, 4);
        f.Unsigned("Level", catalog::CacheLevel(r->CacheConfiguration));
    }
    if (HOLDS(TCacheInfo, MaximumCacheSize)) f.Signed("MaximumCacheSize", o.GetMaximumCacheSize(), "KB");
    if (HOLDS(TCacheInfo, InstalledSize)) f.Signed("InstalledCacheSize", o.GetInstalledCacheSize(), "KB");
    if (HOLDS(TCacheInfo, SupportedSRAMType)) f.Text("SupportedSRAMType", CacheSRAMText(o.GetSupportedSRAMType()));
    if (HOLDS(TCacheInfo, CurrentSRAMType)) f.Text("CurrentSRAMType", CacheSRAMText(o.GetCurrentSRAMType()));
    if (HOLDS(TCacheInfo, CacheSpeed)) f.Unsigned("CacheSpeed", r->CacheSpeed, "ns");
    if (HOLDS(TCacheInfo, ErrorCorrectionType)) {
        const auto e = static_cast<size_t>(o.GetErrorCorrectionType());
        f.Code16("ErrorCorrectionType",
                 std::u16string(e < ErrorCorrectionTypeStr.size() ? ErrorCorrectionTypeStr[e] : u"Unknown"),
                 r->ErrorCorrectionType);
    }
    if (HOLDS(TCacheInfo, SystemCacheType)) {
        const auto t = static_cast<size_t>(o.GetSystemCacheType());
        f.Code16("SystemCacheType",
                 std::u16string(t < SystemCacheTypeStr.size() ? SystemCacheTypeStr[t] : u"Unknown"),
                 r->SystemCacheType);
    }
    if (HOLDS(TCacheInfo, Associativity)) f.Code("Associativity", o.AssociativityStr(), r->Associativity);
}

void Describe(TFields& f, const TPortConnectorInformation& o) {
    const TPortConnectorInfo* r = o.RAWPortConnectorInformation;
    if (HOLDS(TPortConnectorInfo, InternalReferenceDesignator))
        f.Text("InternalReferenceDesignator", o.InternalReferenceDesignatorStr());
    if (HOLDS(TPortConnectorInfo, InternalConnectorType))
        f.Code("InternalConnectorType", o.GetConnectorType(r->InternalConnectorType), r->InternalConnectorType);
    if (HOLDS(TPortConnectorInfo, ExternalReferenceDesignator))
        f.Text("ExternalReferenceDesignator", o.ExternalReferenceDesignatorStr());
    if (HOLDS(TPortConnectorInfo, ExternalConnectorType))
        f.Code("ExternalConnectorType", o.GetConnectorType(r->ExternalConnectorType), r->ExternalConnectorType);
    if (HOLDS(TPortConnectorInfo, PortType)) f.Code("PortType", o.PortTypeStr(), r->PortType);
}

void Describe(TFields& f, const TSystemSlotInformation& o) {
    const TSystemSlotInfo* r = o.RAWSystemSlotInformation;
    if (HOLDS(TSystemSlotInfo, SlotDesignation)) f.Text("SlotDesignation", o.SlotDesignationStr());
    if (HOLDS(TSystemSlotInfo, SlotType)) f.Code("SlotType", o.GetSlotType(), r->SlotType);
    if (HOLDS(TSystemSlotInfo, SlotDataBusWidth))
        f.Code("SlotDataBusWidth", o.GetSlotDataBusWidth(), r->SlotDataBusWidth);
    if (HOLDS(TSystemSlotInfo, CurrentUsage)) f.Code("CurrentUsage", o.GetCurrentUsage(), r->CurrentUsage);
    if (HOLDS(TSystemSlotInfo, SlotLength)) f.Code("SlotLength", o.GetSlotLength(), r->SlotLength);
    if (HOLDS(TSystemSlotInfo, SlotID)) f.Hex("SlotID", r->SlotID, 4);
    if (HOLDS(TSystemSlotInfo, SlotCharacteristics1)) f.Hex("SlotCharacteristics1", r->SlotCharacteristics1, 2);
    if (HOLDS(TSystemSlotInfo, SlotCharacteristics2)) f.Hex("SlotCharacteristics2", r->SlotCharacteristics2, 2);
    if (HOLDS(TSystemSlotInfo, DeviceFunctionNumber)) {
        f.Unsigned("SegmentGroupNumber", r->SegmentGroupNumber);
        f.Unsigned("BusNumber", r->BusNumber);
        f.Hex("DeviceFunctionNumber", r->DeviceFunctionNumber, 2);
    }
}

void Describe(TFields& f, const TOnBoardSystemInformation& o) {
    const TOnBoardSystemInfo* r = o.RAWOnBoardSystemInfo;
    if (HOLDS(TOnBoardSystemInfo, DeviceType)) {
        f.Code("Type", o.GetTypeDescription(), r->DeviceType & 0x7Fu);
        f.Boolean("Enabled", o.Enabled());
    }
    if (HOLDS(TOnBoardSystemInfo, DescriptionString)) f.Text("Description", o.GetDescription());
}

template <class Get>
std::vector<std::string> Numbered(int Count, Get&& get) {
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(Count));
    for (int i = 1; i <= Count; ++i) items.push_back(get(i));
    return items;
}

void Describe(TFields& f, const TOEMStringsInformation& o) {
    if (!HoldsField(o.RAWOEMStringsInformation, &TOEMStringsInfo::Count)) return;
    f.Unsigned("Count", o.RAWOEMStringsInformation->Count);
    f.List("Strings", Numbered(o.RAWOEMStringsInformation->Count, [&](int i) { return o.GetOEMString(i); }));
}

void Describe(TFields& f, const TSystemConfInformation& o) {
    if (!HoldsField(o.RAWSystemConfInformation, &TSystemConfInfo::Count)) return;
    f.Unsigned("Count", o.RAWSystemConfInformation->Count);
    f.List("Options", Numbered(o.RAWSystemConfInformation->Count, [&](int i) { return o.GetConfString(i); }));
}

void Describe(TFields& f, const TBIOSLanguageInformation& o) {
    const TBIOSLanguageInfo* r = o.RAWBIOSLanguageInformation;
    if (HOLDS(TBIOSLanguageInfo, InstallableLanguages)) {
        f.Unsigned("InstallableLanguages", r->InstallableLanguages);
        f.List("Languages", Numbered(r->InstallableLanguages, [&](int i) { return o.GetLanguageString(i); }));
    }
    if (HOLDS(TBIOSLanguageInfo, Flags)) f.Hex("Flags", r->Flags, 2);
    if (HOLDS(TBIOSLanguageInfo, CurrentLanguage)) f.Text("CurrentLanguage", o.GetCurrentLanguageStr());
}

void Describe(TFields& f, const TGroupAssociationsInformation& o) {
    const TGroupAssociationsInfo* r = o.RAWGroupAssociationsInformation;
    if (HOLDS(TGroupAssociationsInfo, GroupName)) f.Text("GroupName", o.GetGroupName());
    if (HOLDS(TGroupAssociationsInfo, ItemType)) f.Unsigned("ItemType", r->ItemType);
    if (HOLDS(TGroupAssociationsInfo, ItemHandle)) f.Handle("ItemHandle", r->ItemHandle);
}

void Describe(TFields& f, const TPhysicalMemoryArrayInformation& o) {
    const TPhysicalMemoryArrayInfo* r = o.RAWPhysicalMemoryArrayInformation;
    if (HOLDS(TPhysicalMemoryArrayInfo, Location)) f.Code("Location", o.GetLocationStr(), r->Location);
    if (HOLDS(TPhysicalMemoryArrayInfo, Use)) f.Code("Use", o.GetUseStr(), r->Use);
    if (HOLDS(TPhysicalMemoryArrayInfo, MemoryErrorCorrection))
        f.Code("MemoryErrorCorrection", o.GetErrorCorrectionStr(), r->MemoryErrorCorrection);
    if (HOLDS(TPhysicalMemoryArrayInfo, MaximumCapacity)) f.Unsigned("MaximumCapacity", r->MaximumCapacity, "KB");
    if (HOLDS(TPhysicalMemoryArrayInfo, MemoryErrorInformationHandle))
        f.Handle("MemoryErrorInformationHandle", r->MemoryErrorInformationHandle);
    if (HOLDS(TPhysicalMemoryArrayInfo, NumberofMemoryDevices))
        f.Unsigned("NumberofMemoryDevices", r->NumberofMemoryDevices);
    if (HOLDS(TPhysicalMemoryArrayInfo, ExtendedMaximumCapacity))
        f.Unsigned("ExtendedMaximumCapacity", static_cast<uint64_t>(r->ExtendedMaximumCapacity), "bytes");
}

void Describe(TFields& f, const TMemoryDeviceInformation& o) {
    const TMemoryDeviceInfo* r = o.RAWMemoryDeviceInfo;
    if (HOLDS(TMemoryDeviceInfo, PhysicalMemoryArrayHandle)) {
        f.Handle("PhysicalMemoryArrayHandle", r->PhysicalMemoryArrayHandle);
        f.Boolean("PhysicalMemoryArrayLinked", o.PhysicalMemoryArray != nullptr);
    }
    if (HOLDS(TMemoryDeviceInfo, TotalWidth)) f.Unsigned("TotalWidth", r->TotalWidth, "bits");
    if (HOLDS(TMemoryDeviceInfo, DataWidth)) f.Unsigned("DataWidth", r->DataWidth, "bits");
    if (HOLDS(TMemoryDeviceInfo, Size)) f.Unsigned("Size", o.GetSize(), "MB");
    if (HOLDS(TMemoryDeviceInfo, FormFactor)) f.Code("FormFactor", o.GetFormFactor(), r->FormFactor);
    if (HOLDS(TMemoryDeviceInfo, DeviceSet)) f.Unsigned("DeviceSet", r->DeviceSet);
    if (HOLDS(TMemoryDeviceInfo, DeviceLocator)) f.Text("DeviceLocator", o.GetDeviceLocatorStr());
    if (HOLDS(TMemoryDeviceInfo, BankLocator)) f.Text("BankLocator", o.GetBankLocatorStr());
    if (HOLDS(TMemoryDeviceInfo, MemoryType)) f.Code("MemoryType", o.GetMemoryTypeStr(), r->MemoryType);
    if (HOLDS(TMemoryDeviceInfo, TypeDetail)) f.Hex("TypeDetail", r->TypeDetail, 4);
    if (HOLDS(TMemoryDeviceInfo, Speed)) f.Unsigned("Speed", r->Speed, "MT/s");
    if (HOLDS(TMemoryDeviceInfo, Manufacturer)) f.Text("Manufacturer", o.ManufacturerStr());
    if (HOLDS(TMemoryDeviceInfo, SerialNumber)) f.Text("SerialNumber", o.SerialNumberStr());
    if (HOLDS(TMemoryDeviceInfo, AssetTag)) f.Text("AssetTag", o.AssetTagStr());
    if (HOLDS(TMemoryDeviceInfo, PartNumber)) f.Text("PartNumber", o.PartNumberStr());
    if (HOLDS(TMemoryDeviceInfo, Attributes)) f.Hex("Attributes", r->Attributes, 2);
    if (HOLDS(TMemoryDeviceInfo, ConfiguredMemoryClockSpeed))
        f.Unsigned("ConfiguredMemoryClockSpeed", r->ConfiguredMemoryClockSpeed, "MT/s");
    if (HOLDS(TMemoryDeviceInfo, ConfiguredVoltage)) {
        f.Unsigned("MinimumVoltage", r->MinimumVoltage, "mV");
        f.Unsigned("MaximumVoltage", r->MaximumVoltage, "mV");
        f.Unsigned("ConfiguredVoltage", r->ConfiguredVoltage, "mV");
    }
}

void Describe(TFields& f, const TMemoryArrayMappedAddressInformation& o) {
    const TMemoryArrayMappedAddress* r = o.RAWMemoryArrayMappedAddressInfo;
    if (HOLDS(TMemoryArrayMappedAddress, StartingAddress)) f.Hex("StartingAddress", r->StartingAddress, 8);
    if (HOLDS(TMemoryArrayMappedAddress, EndingAddress)) f.Hex("EndingAddress", r->EndingAddress, 8);
    if (HOLDS(TMemoryArrayMappedAddress, MemoryArrayHandle)) f.Handle("MemoryArrayHandle", r->MemoryArrayHandle);
    if (HOLDS(TMemoryArrayMappedAddress, PartitionWidth)) f.Unsigned("PartitionWidth", r->PartitionWidth);
    if (HOLDS(TMemoryArrayMappedAddress, ExtendedEndingAddress)) {
        f.Hex("ExtendedStartingAddress", static_cast<uint64_t>(r->ExtendedStartingAddress), 16);
        f.Hex("ExtendedEndingAddress", static_cast<uint64_t>(r->ExtendedEndingAddress), 16);
    }
}

void Describe(TFields& f, const TMemoryDeviceMappedAddressInformation& o) {
    const TMemoryDeviceMappedAddress* r = o.RAWMemoryDeviceMappedAddressInfo;
    if (HOLDS(TMemoryDeviceMappedAddress, StartingAddress)) f.Hex("StartingAddress", r->StartingAddress, 8);
    if (HOLDS(TMemoryDeviceMappedAddress, EndingAddress)) f.Hex("EndingAddress", r->EndingAddress, 8);
    if (HOLDS(TMemoryDeviceMappedAddress, MemoryDeviceHandle)) f.Handle("MemoryDeviceHandle", r->MemoryDeviceHandle);
    if (HOLDS(TMemoryDeviceMappedAddress, MemoryArrayMappedAddressHandle))
        f.Handle("MemoryArrayMappedAddressHandle", r->MemoryArrayMappedAddressHandle);
    if (HOLDS(TMemoryDeviceMappedAddress, PartitionRowPosition))
        f.Unsigned("PartitionRowPosition", r->PartitionRowPosition);
    if (HOLDS(TMemoryDeviceMappedAddress, InterleavePosition)) f.Unsigned("InterleavePosition", r->InterleavePosition);
    if (HOLDS(TMemoryDeviceMappedAddress, InterleavedDataDepth))
        f.Unsigned("InterleavedDataDepth", r->InterleavedDataDepth);
    if (HOLDS(TMemoryDeviceMappedAddress, ExtendedEndingAddress)) {
        f.Hex("ExtendedStartingAddress", static_cast<uint64_t>(r->ExtendedStartingAddress), 16);
        f.Hex("ExtendedEndingAddress", static_cast<uint64_t>(r->ExtendedEndingAddress), 16);
    }
}

void Describe(TFields& f, const TBuiltInPointingDeviceInformation& o) {
    const TBuiltInPointingDevice* r = o.RAWBuiltInPointingDeviceInfo;
    if (HOLDS(TBuiltInPointingDevice, _Type)) f.Code16("Type", o.GetType(), r->_Type);
    if (HOLDS(TBuiltInPointingDevice, _Interface)) f.Code16("Interface", o.GetInterface(), r->_Interface);
    if (HOLDS(TBuiltInPointingDevice, NumberofButtons)) f.Unsigned("NumberofButtons", r->NumberofButtons);
}

void Describe(TFields& f, const TBatteryInformation& o) {
    const TBatteryInfo* r = o.RAWBatteryInfo;
    if (HOLDS(TBatteryInfo, Location)) f.Text("Location", o.GetLocationStr());
    if (HOLDS(TBatteryInfo, Manufacturer)) f.Text("Manufacturer", o.GetManufacturerStr());
    if (HOLDS(TBatteryInfo, ManufacturerDate)) f.Text("ManufacturerDate", o.GetManufacturerDateStr());
    if (HOLDS(TBatteryInfo, SerialNumber)) f.Text("SerialNumber", o.GetSerialNumberStr());
    if (HOLDS(TBatteryInfo, DeviceName)) f.Text("DeviceName", o.GetDeviceNameStr());
    if (HOLDS(TBatteryInfo, DeviceChemistry)) f.Code("DeviceChemistry", o.GetDeviceChemistry(), r->DeviceChemistry);
    if (HOLDS(TBatteryInfo, DesignCapacity)) {
        // A multiplier of 0 counts as 1 here.
        const uint8_t multiplier =
            HOLDS(TBatteryInfo, DesignCapacityMultiplier) && r->DesignCapacityMultiplier ? r->DesignCapacityMultiplier : 1;
        f.Unsigned("DesignCapacity", catalog::DesignCapacityMilliwattHours(r->DesignCapacity, multiplier), "mWh");
    }
    if (HOLDS(TBatteryInfo, DesignVoltage)) f.Unsigned("DesignVoltage", r->DesignVoltage, "mV");
    if (HOLDS(TBatteryInfo, SBDSVersionNumber)) f.Text("SBDSVersionNumber", o.GetSBDSVersionNumberStr());
    if (HOLDS(TBatteryInfo, MaximumErrorInBatteryData))
        f.Unsigned("MaximumErrorInBatteryData", r->MaximumErrorInBatteryData, "%");
    if (HOLDS(TBatteryInfo, SBDSSerialNumber)) f.Hex("SBDSSerialNumber", r->SBDSSerialNumber, 4);
    if (HOLDS(TBatteryInfo, SBDSManufacturerDate)) {
        // Only meaningful when the string field is 0; an invalid packed date is shown, not fatal.
        try {
            f.Text("SBDSManufacturerDate", catalog::OleDateText(o.GetSBDSManufacturerDate()));
        } catch (const usmbios::EConversionError&) {
            f.Code("SBDSManufacturerDate", "Invalid date", r->SBDSManufacturerDate, 4);
        }
    }
    if (HOLDS(TBatteryInfo, SBDSDeviceChemistry)) f.Text("SBDSDeviceChemistry", o.GetSBDSDeviceChemistryStr());
}

template <class Probe, class Record>
void DescribeProbe(TFields& f, const Probe& o, const Record* r, std::string_view Unit) {
    if (HOLDS(Record, Description)) f.Text("Description", o.GetDescriptionStr());
    if (HOLDS(Record, LocationandStatus)) {
        f.Code("Location", o.GetLocation(), r->LocationandStatus & 0x1Fu);
        f.Code("Status", o.GetStatus(), r->LocationandStatus >> 5);
    }
    if (HOLDS(Record, MaximumValue)) f.Unsigned("MaximumValue", r->MaximumValue, Unit);
    if (HOLDS(Record, MinimumValue)) f.Unsigned("MinimumValue", r->MinimumValue, Unit);
    if (HOLDS(Record, Resolution)) f.Unsigned("Resolution", r->Resolution);
    if (HOLDS(Record, Tolerance)) f.Unsigned("Tolerance", r->Tolerance, Unit);
    if (HOLDS(Record, Accuracy)) f.Unsigned("Accuracy", r->Accuracy);
    if (HOLDS(Record, NominalValue)) f.Unsigned("NominalValue", r->NominalValue, Unit);
}

void Describe(TFields& f, const TVoltageProbeInformation& o) { DescribeProbe(f, o, o.RAWVoltageProbeInfo, "mV"); }
void Describe(TFields& f, const TTemperatureProbeInformation& o) {
    DescribeProbe(f, o, o.RAWTemperatureProbeInfo, "1/10 degC");
}
void Describe(TFields& f, const TElectricalCurrentProbeInformation& o) {
    DescribeProbe(f, o, o.RAWElectricalCurrentProbeInfo, "mA");
}

void Describe(TFields& f, const TCoolingDeviceInformation& o) {
    const TCoolingDeviceInfo* r = o.RAWCoolingDeviceInfo;
    if (HOLDS(TCoolingDeviceInfo, TemperatureProbeHandle)) f.Handle("TemperatureProbeHandle", r->TemperatureProbeHandle);
    if (HOLDS(TCoolingDeviceInfo, DeviceTypeandStatus)) {
        f.Code("DeviceType", o.GetDeviceType(), r->DeviceTypeandStatus & 0x1Fu);
        f.Code("Status", o.GetStatus(), r->DeviceTypeandStatus >> 5);
    }
    if (HOLDS(TCoolingDeviceInfo, CoolingUnitGroup)) f.Unsigned("CoolingUnitGroup", r->CoolingUnitGroup);
    if (HOLDS(TCoolingDeviceInfo, NominalSpeed)) f.Unsigned("NominalSpeed", r->NominalSpeed, "rpm");
    if (HOLDS(TCoolingDeviceInfo, Description)) f.Text("Description", o.GetDescriptionStr());
}

#undef HOLDS

// The record pointer of each information class, to check an object against its entry.
const void* Record(const TBiosInformation& o) { return o.RAWBiosInformation; }
const void* Record(const TSystemInformation& o) { return o.RAWSystemInformation; }
#define RECORD_OF(Class, Raw, Accessor, Has, Type) \
    const void* Record(const Class& o) { return o.Raw; }
USMBIOS_WRAPPED_TABLES(RECORD_OF)
#undef RECORD_OF

class TDescriber {
public:
    explicit TDescriber(const TSMBios& Reader) : FReader(Reader), FBlock(Reader.RawSMBIOSData().SMBIOSTableData) {}

    // Fills View from the k-th object of its type; false when no object wraps it.
    bool Fill(TStructureView& View, size_t k) {
        using T = TSMBiosTablesTypes;
        switch (static_cast<T>(View.Type)) {
            case T::BIOSInformation: return k == 0 && FillOne(View, FReader.BiosInfo());
            case T::SystemInformation: return k == 0 && FillOne(View, FReader.SysInfo());
#define FILL_AT(Class, Raw, Accessor, Has, Type) \
    case T::Type:                                 \
        return FillAt(View, FReader.Accessor(), k);
            USMBIOS_WRAPPED_TABLES(FILL_AT)
#undef FILL_AT
            default: return false;
        }
    }

private:
    template <class C>
    bool FillOne(TStructureView& View, const C* Object) {
        if (Object == nullptr || Record(*Object) != FBlock + View.Offset) return false;
        TFields fields(View);
        Describe(fields, *Object);
        return true;
    }
    template <class C>
    bool FillAt(TStructureView& View, const TInfoTable<C>& Table, size_t k) {
        return k < Table.size() && FillOne(View, static_cast<const C*>(Table[k]));
    }

    const TSMBios& FReader;
    const uint8_t* FBlock;
};

}  // namespace

std::string_view StructureStringSet(const TSMBios& Reader, int32_t Offset) {
    const TRawSMBIOSData raw = Reader.RawSMBIOSData();
    if (raw.SMBIOSTableData == nullptr || Offset < 0 || static_cast<uint64_t>(Offset) + 4 > raw.Length) return {};
    const char* data = reinterpret_cast<const char*>(raw.SMBIOSTableData);
    const size_t end = raw.Length;
    const auto length = static_cast<uint8_t>(data[Offset + 1]);
    if (length < 4) return {};  // a damaged header: no string set to speak of
    const size_t start = static_cast<size_t>(Offset) + length;
    if (start >= end) return {};
    // Up to the end of its last string (or the block's end, where that cuts it).
    const char* set = data + start;
    size_t through = 0;
    usmbios::ForEachSetString(set, data + end, [&](int, std::string_view text) {
        through = static_cast<size_t>(text.data() + text.size() - set);
        return true;
    });
    return std::string_view(set, through);
}

TStructureViews::TStructureViews(const TSMBios& Reader, const TTypeFilter& Types)
    : FReader(Reader), FTypes(Types) {}

bool TStructureViews::Next(TStructureView& View) {
    const auto& list = FReader.SMBiosTablesList();
    while (FNext < list.size()) {
        const auto& e = list[FNext++];
        const uint8_t type = e.Header.TableType;
        const size_t k = FSeen[type]++;
        if (!FTypes.test(type)) continue;
        View.Fields.clear();
        View.Offset = e.index;
        View.Type = type;
        View.Length = e.Header.Length;
        View.Handle = e.Header.Handle;
        View.Wrapped = TDescriber(FReader).Fill(View, k);
        if (!View.Wrapped) TFields(View).StringSet("Strings", StructureStringSet(FReader, e.index));
        return true;
    }
    return false;
}

TListEntries::TListEntries(const TSMBios& Reader, const TTypeFilter& Types) : FReader(Reader), FTypes(Types) {}

bool TListEntries::Next(TListEntry& Entry) {
    const auto& list = FReader.SMBiosTablesList();
    while (FNext < list.size()) {
        const auto& e = list[FNext++];
        if (!FTypes.test(e.Header.TableType)) continue;
        Entry = {e.index, e.Header.TableType, e.Header.Length, e.Header.Handle};
        return true;
    }
    return false;
}

}  // namespace usmbios::render
