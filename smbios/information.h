#pragma once

// Information classes: one object per wrapped structure, a view over the record
// in the reader's block (no copies). The reader creates, links and frees them;
// they stay valid until its next build or its destruction. Every operation reads
// only the record, the structure's string set and constant tables.

#include <cstdint>
#include <string>

#include "base/types.h"

namespace usmbios {

class USMBIOS_API TBiosInformation {
public:
    const TBiosInfo* RAWBiosInformation = nullptr;  // null when the block has no type 0
    std::string VendorStr() const;
    std::string VersionStr() const;
    std::string ReleaseDateStr() const;
};

class USMBIOS_API TSystemInformation {
public:
    const TSysInfo* RAWSystemInformation = nullptr;  // null when the block has no type 1
    std::string ManufacturerStr() const;
    std::string ProductNameStr() const;
    std::string VersionStr() const;
    std::string SerialNumberStr() const;
    std::string SKUNumberStr() const;
    std::string FamilyStr() const;
};

class USMBIOS_API TBaseBoardInformation {
public:
    const TBaseBoardInfo* RAWBaseBoardInformation = nullptr;
    std::string BoardTypeStr() const;
    std::string ManufacturerStr() const;
    std::string ProductStr() const;
    std::string VersionStr() const;
    std::string SerialNumberStr() const;
    std::string AssetTagStr() const;
    std::string LocationinChassisStr() const;
};

class USMBIOS_API TEnclosureInformation {
public:
    const TEnclosureInfo* RAWEnclosureInformation = nullptr;
    std::string ManufacturerStr() const;
    std::string VersionStr() const;
    std::string SerialNumberStr() const;
    std::string AssetTagNumberStr() const;
    std::string TypeStr() const;
    std::string BootUpStateStr() const;
    std::string PowerSupplyStateStr() const;
};

class USMBIOS_API TCacheInformation {
public:
    const TCacheInfo* RAWCacheInformation = nullptr;
    std::string SocketDesignationStr() const;
    int32_t GetMaximumCacheSize() const;    // kilobytes
    int32_t GetInstalledCacheSize() const;  // kilobytes
    TCacheSRAMTypes GetSupportedSRAMType() const;
    TCacheSRAMTypes GetCurrentSRAMType() const;
    TErrorCorrectionType GetErrorCorrectionType() const;
    TSystemCacheType GetSystemCacheType() const;
    std::string AssociativityStr() const;
};

class USMBIOS_API TProcessorInformation {
public:
    const TProcessorInfo* RAWProcessorInformation = nullptr;
    // Caches linked by handle; null when the handle is 0 or names no cache.
    const TCacheInformation* L1Chache = nullptr;
    const TCacheInformation* L2Chache = nullptr;
    const TCacheInformation* L3Chache = nullptr;
    std::string ProcessorManufacturerStr() const;
    std::string SocketDesignationStr() const;
    std::string ProcessorTypeStr() const;
    std::string ProcessorFamilyStr() const;
    std::string ProcessorVersionStr() const;
    double GetProcessorVoltaje() const;  // volts
    std::string ProcessorUpgradeStr() const;
    std::string SerialNumberStr() const;
    std::string AssetTagStr() const;
    std::string PartNumberStr() const;
};

class USMBIOS_API TMemoryControllerInformation {
public:
    const TMemoryControllerInfo* RAWMemoryControllerInformation = nullptr;
    std::u16string GetErrorDetectingMethodDescr() const;
    std::u16string GetSupportedInterleaveDescr() const;
    std::u16string GetCurrentInterleaveDescr() const;
};

class USMBIOS_API TMemoryModuleInformation {
public:
    const TMemoryModuleInfo* RAWMemoryModuleInformation = nullptr;
    std::string GetSocketDesignationDescr() const;
};

class USMBIOS_API TPortConnectorInformation {
public:
    const TPortConnectorInfo* RAWPortConnectorInformation = nullptr;
    std::string InternalReferenceDesignatorStr() const;
    std::string GetConnectorType(uint8_t Connector) const;
    std::string ExternalReferenceDesignatorStr() const;
    std::string PortTypeStr() const;
};

class USMBIOS_API TSystemSlotInformation {
public:
    const TSystemSlotInfo* RAWSystemSlotInformation = nullptr;
    std::string SlotDesignationStr() const;
    std::string GetSlotType() const;
    std::string GetSlotDataBusWidth() const;
    std::string GetCurrentUsage() const;
    std::string GetSlotLength() const;
};

class USMBIOS_API TOnBoardSystemInformation {
public:
    const TOnBoardSystemInfo* RAWOnBoardSystemInfo = nullptr;  // first device only
    std::string GetDescription() const;
    bool Enabled() const;
    std::string GetTypeDescription() const;
};

class USMBIOS_API TOEMStringsInformation {
public:
    const TOEMStringsInfo* RAWOEMStringsInformation = nullptr;
    std::string GetOEMString(int32_t index) const;
};

class USMBIOS_API TSystemConfInformation {
public:
    const TSystemConfInfo* RAWSystemConfInformation = nullptr;
    std::string GetConfString(int32_t index) const;
};

class USMBIOS_API TBIOSLanguageInformation {
public:
    const TBIOSLanguageInfo* RAWBIOSLanguageInformation = nullptr;
    std::string GetLanguageString(int32_t index) const;
    std::string GetCurrentLanguageStr() const;
};

class USMBIOS_API TGroupAssociationsInformation {
public:
    const TGroupAssociationsInfo* RAWGroupAssociationsInformation = nullptr;
    std::string GetGroupName() const;
};

class USMBIOS_API TPhysicalMemoryArrayInformation {
public:
    const TPhysicalMemoryArrayInfo* RAWPhysicalMemoryArrayInformation = nullptr;
    std::string GetLocationStr() const;
    std::string GetUseStr() const;
    std::string GetErrorCorrectionStr() const;
};

class USMBIOS_API TMemoryDeviceInformation {
public:
    const TMemoryDeviceInfo* RAWMemoryDeviceInfo = nullptr;
    // Array linked by handle; null when the handle is 0 or names no array.
    const TPhysicalMemoryArrayInformation* PhysicalMemoryArray = nullptr;
    uint32_t GetSize() const;  // megabytes
    std::string GetFormFactor() const;
    std::string GetDeviceLocatorStr() const;
    std::string GetBankLocatorStr() const;
    std::string GetMemoryTypeStr() const;
    std::string ManufacturerStr() const;
    std::string SerialNumberStr() const;
    std::string AssetTagStr() const;
    std::string PartNumberStr() const;
};

class USMBIOS_API TMemoryArrayMappedAddressInformation {
public:
    const TMemoryArrayMappedAddress* RAWMemoryArrayMappedAddressInfo = nullptr;
};

class USMBIOS_API TMemoryDeviceMappedAddressInformation {
public:
    const TMemoryDeviceMappedAddress* RAWMemoryDeviceMappedAddressInfo = nullptr;
};

class USMBIOS_API TBuiltInPointingDeviceInformation {
public:
    const TBuiltInPointingDevice* RAWBuiltInPointingDeviceInfo = nullptr;
    std::u16string GetType() const;
    std::u16string GetInterface() const;
};

class USMBIOS_API TBatteryInformation {
public:
    const TBatteryInfo* RAWBatteryInfo = nullptr;
    std::string GetLocationStr() const;
    std::string GetManufacturerStr() const;
    std::string GetManufacturerDateStr() const;
    std::string GetSerialNumberStr() const;
    std::string GetDeviceNameStr() const;
    std::string GetDeviceChemistry() const;
    std::string GetSBDSVersionNumberStr() const;
    // OLE Automation date; throws EConversionError on an invalid month or day.
    double GetSBDSManufacturerDate() const;
    std::string GetSBDSDeviceChemistryStr() const;
};

class USMBIOS_API TVoltageProbeInformation {
public:
    const TVoltageProbeInfo* RAWVoltageProbeInfo = nullptr;
    std::string GetDescriptionStr() const;
    std::string GetLocation() const;
    std::string GetStatus() const;
};

class USMBIOS_API TCoolingDeviceInformation {
public:
    const TCoolingDeviceInfo* RAWCoolingDeviceInfo = nullptr;
    std::string GetDescriptionStr() const;
    std::string GetDeviceType() const;
    std::string GetStatus() const;
};

class USMBIOS_API TTemperatureProbeInformation {
public:
    const TTemperatureProbeInfo* RAWTemperatureProbeInfo = nullptr;
    std::string GetDescriptionStr() const;
    std::string GetLocation() const;
    std::string GetStatus() const;
};

class USMBIOS_API TElectricalCurrentProbeInformation {
public:
    const TElectricalCurrentProbeInfo* RAWElectricalCurrentProbeInfo = nullptr;
    std::string GetDescriptionStr() const;
    std::string GetLocation() const;
    std::string GetStatus() const;
};

}  // namespace usmbios
