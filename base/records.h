#pragma once

// The byte-packed records that overlay each structure: the one place a field's
// offset is written. The first part holds the records of the information
// classes, whose layout is fixed: a class reads every field of its record
// whatever the structure's Length, over a zeroed guard tail. The second part
// holds the rest of what the standard (and the OEM layouts the description layer
// knows) places at fixed offsets: a "...Record" named after a class record
// starts with that record as Base and adds the fields of later versions.
// Whoever reads a field through these offsets asks the structure's Length
// first (base/structure_bytes.h).

#include <cstddef>
#include <cstdint>

namespace usmbios {

// A field's offset in its record, as a byte (every formatted area is shorter
// than 256 bytes). USMBIOS_OFFSET(TMemoryDeviceRecord, Base.Speed) is 15h.
template <size_t Offset>
    requires(Offset < 256)
inline constexpr uint8_t kFieldOffset = static_cast<uint8_t>(Offset);
#define USMBIOS_OFFSET(Record, Member) (::usmbios::kFieldOffset<offsetof(Record, Member)>)

#pragma pack(push, 1)

// The first four bytes of every structure.
struct TSmBiosTableHeader {
    uint8_t TableType;
    uint8_t Length;  // formatted area, header included
    uint16_t Handle;
};
static_assert(sizeof(TSmBiosTableHeader) == 4);

// --- The records of the information classes ------------------------------------

struct TBiosInfo {
    TSmBiosTableHeader Header;
    uint8_t Vendor;
    uint8_t Version;
    uint16_t StartingSegment;
    uint8_t ReleaseDate;
    uint8_t BiosRomSize;
    int64_t Characteristics;
    uint8_t ExtensionBytes[2];
    uint8_t SystemBIOSMajorRelease;
    uint8_t SystemBIOSMinorRelease;
    uint8_t EmbeddedControllerFirmwareMajorRelease;
    uint8_t EmbeddedControllerFirmwareMinorRelease;
};
static_assert(sizeof(TBiosInfo) == 24 && offsetof(TBiosInfo, Characteristics) == 0x0A);

struct TSysInfo {
    TSmBiosTableHeader Header;
    uint8_t Manufacturer;
    uint8_t ProductName;
    uint8_t Version;
    uint8_t SerialNumber;
    uint8_t UUID[16];
    uint8_t WakeUpType;
    uint8_t SKUNumber;
    uint8_t Family;
};
static_assert(sizeof(TSysInfo) == 27 && offsetof(TSysInfo, WakeUpType) == 0x18);

struct TBaseBoardInfo {
    TSmBiosTableHeader Header;
    uint8_t Manufacturer;
    uint8_t Product;
    uint8_t Version;
    uint8_t SerialNumber;
    uint8_t AssetTag;
    uint8_t FeatureFlags;
    uint8_t LocationinChassis;
    uint16_t ChassisHandle;
    uint8_t BoardType;
    uint8_t NumberofContainedObjectHandles;
};
static_assert(sizeof(TBaseBoardInfo) == 15 && offsetof(TBaseBoardInfo, BoardType) == 0x0D);

struct TEnclosureInfo {
    TSmBiosTableHeader Header;
    uint8_t Manufacturer;
    uint8_t _Type;
    uint8_t Version;
    uint8_t SerialNumber;
    uint8_t AssetTagNumber;
    uint8_t BootUpState;
    uint8_t PowerSupplyState;
    uint8_t ThermalState;
    uint8_t SecurityStatus;
    uint32_t OEM_Defined;
    uint8_t Height;
    uint8_t NumberofPowerCords;
    uint8_t ContainedElementCount;
    uint8_t ContainedElementRecordLength;
};
static_assert(sizeof(TEnclosureInfo) == 21 && offsetof(TEnclosureInfo, Height) == 0x11);

struct TProcessorInfo {
    TSmBiosTableHeader Header;
    uint8_t SocketDesignation;
    uint8_t ProcessorType;
    uint8_t ProcessorFamily;
    uint8_t ProcessorManufacturer;
    int64_t ProcessorID;
    uint8_t ProcessorVersion;
    uint8_t Voltaje;
    uint16_t ExternalClock;
    uint16_t MaxSpeed;
    uint16_t CurrentSpeed;
    uint8_t Status;
    uint8_t ProcessorUpgrade;
    uint16_t L1CacheHandle;
    uint16_t L2CacheHandle;
    uint16_t L3CacheHandle;
    uint8_t SerialNumber;
    uint8_t AssetTag;
    uint8_t PartNumber;
    uint8_t CoreCount;
    uint8_t CoreEnabled;
    uint8_t ThreadCount;
    uint16_t ProcessorCharacteristics;
    uint16_t ProcessorFamily2;
};
static_assert(sizeof(TProcessorInfo) == 42 && offsetof(TProcessorInfo, ProcessorID) == 0x08 &&
              offsetof(TProcessorInfo, L1CacheHandle) == 0x1A && offsetof(TProcessorInfo, ProcessorFamily2) == 0x28);

struct TMemoryControllerInfo {
    TSmBiosTableHeader Header;
    uint8_t ErrorDetectingMethod;
    uint8_t ErrorCorrectingCapability;
    uint8_t SupportedInterleave;
    uint8_t CurrentInterleave;
    uint8_t MaximumMemoryModuleSize;
    uint16_t SupportedSpeeds;
    uint16_t SupportedMemoryTypes;
    uint8_t MemoryModuleVoltage;
    uint8_t NumberofAssociatedMemorySlots;
    uint16_t MemoryModuleConfigurationHandles;
    uint8_t EnabledErrorCorrectingCapabilities;
};
static_assert(sizeof(TMemoryControllerInfo) == 18 &&
              offsetof(TMemoryControllerInfo, MemoryModuleConfigurationHandles) == 0x0F);

struct TMemoryModuleInfo {
    TSmBiosTableHeader Header;
    uint8_t SocketDesignation;
    uint8_t BankConnections;
    uint8_t CurrentSpeed;
    uint16_t CurrentMemoryType;
    uint8_t InstalledSize;
    uint8_t EnabledSize;
    uint8_t ErrorStatus;
};
static_assert(sizeof(TMemoryModuleInfo) == 12 && offsetof(TMemoryModuleInfo, InstalledSize) == 0x09);

struct TCacheInfo {
    TSmBiosTableHeader Header;
    uint8_t SocketDesignation;
    uint16_t CacheConfiguration;
    uint16_t MaximumCacheSize;
    uint16_t InstalledSize;
    uint16_t SupportedSRAMType;
    uint16_t CurrentSRAMType;
    uint8_t CacheSpeed;
    uint8_t ErrorCorrectionType;
    uint8_t SystemCacheType;
    uint8_t Associativity;
};
static_assert(sizeof(TCacheInfo) == 19 && offsetof(TCacheInfo, CacheSpeed) == 0x0F);

struct TPortConnectorInfo {
    TSmBiosTableHeader Header;
    uint8_t InternalReferenceDesignator;
    uint8_t InternalConnectorType;
    uint8_t ExternalReferenceDesignator;
    uint8_t ExternalConnectorType;
    uint8_t PortType;
};
static_assert(sizeof(TPortConnectorInfo) == 9);

struct TSystemSlotInfo {
    TSmBiosTableHeader Header;
    uint8_t SlotDesignation;
    uint8_t SlotType;
    uint8_t SlotDataBusWidth;
    uint8_t CurrentUsage;
    uint8_t SlotLength;
    uint16_t SlotID;
    uint8_t SlotCharacteristics1;
    uint8_t SlotCharacteristics2;
    uint16_t SegmentGroupNumber;
    uint8_t BusNumber;
    uint8_t DeviceFunctionNumber;
};
static_assert(sizeof(TSystemSlotInfo) == 17 && offsetof(TSystemSlotInfo, SegmentGroupNumber) == 0x0D);

struct TOnBoardSystemInfo {
    TSmBiosTableHeader Header;
    uint8_t DeviceType;
    uint8_t DescriptionString;
};
static_assert(sizeof(TOnBoardSystemInfo) == 6);

struct TOEMStringsInfo {
    TSmBiosTableHeader Header;
    uint8_t Count;
};
static_assert(sizeof(TOEMStringsInfo) == 5);

struct TSystemConfInfo {
    TSmBiosTableHeader Header;
    uint8_t Count;
};
static_assert(sizeof(TSystemConfInfo) == 5);

struct TBIOSLanguageInfo {
    TSmBiosTableHeader Header;
    uint8_t InstallableLanguages;
    uint8_t Flags;
    uint8_t Reserved[15];
    uint8_t CurrentLanguage;
};
static_assert(sizeof(TBIOSLanguageInfo) == 22 && offsetof(TBIOSLanguageInfo, CurrentLanguage) == 0x15);

struct TGroupAssociationsInfo {
    TSmBiosTableHeader Header;
    uint8_t GroupName;
    uint8_t ItemType;
    uint16_t ItemHandle;
};
static_assert(sizeof(TGroupAssociationsInfo) == 8);

struct TPhysicalMemoryArrayInfo {
    TSmBiosTableHeader Header;
    uint8_t Location;
    uint8_t Use;
    uint8_t MemoryErrorCorrection;
    uint32_t MaximumCapacity;
    uint16_t MemoryErrorInformationHandle;
    uint16_t NumberofMemoryDevices;
    int64_t ExtendedMaximumCapacity;
};
static_assert(sizeof(TPhysicalMemoryArrayInfo) == 23 &&
              offsetof(TPhysicalMemoryArrayInfo, ExtendedMaximumCapacity) == 0x0F);

struct TMemoryDeviceInfo {
    TSmBiosTableHeader Header;
    uint16_t PhysicalMemoryArrayHandle;
    uint16_t MemoryErrorInformationHandle;
    uint16_t TotalWidth;
    uint16_t DataWidth;
    uint16_t Size;
    uint8_t FormFactor;
    uint8_t DeviceSet;
    uint8_t DeviceLocator;
    uint8_t BankLocator;
    uint8_t MemoryType;
    uint16_t TypeDetail;
    uint16_t Speed;
    uint8_t Manufacturer;
    uint8_t SerialNumber;
    uint8_t AssetTag;
    uint8_t PartNumber;
    uint8_t Attributes;
    uint32_t ExtendedSize;
    uint16_t ConfiguredMemoryClockSpeed;
    uint16_t MinimumVoltage;
    uint16_t MaximumVoltage;
    uint16_t ConfiguredVoltage;
};
static_assert(sizeof(TMemoryDeviceInfo) == 40 && offsetof(TMemoryDeviceInfo, Size) == 0x0C &&
              offsetof(TMemoryDeviceInfo, ExtendedSize) == 0x1C && offsetof(TMemoryDeviceInfo, MinimumVoltage) == 0x22);

struct TMemoryArrayMappedAddress {
    TSmBiosTableHeader Header;
    uint32_t StartingAddress;
    uint32_t EndingAddress;
    uint16_t MemoryArrayHandle;
    uint8_t PartitionWidth;
    int64_t ExtendedStartingAddress;
    int64_t ExtendedEndingAddress;
};
static_assert(sizeof(TMemoryArrayMappedAddress) == 31 &&
              offsetof(TMemoryArrayMappedAddress, ExtendedStartingAddress) == 0x0F);

struct TMemoryDeviceMappedAddress {
    TSmBiosTableHeader Header;
    uint32_t StartingAddress;
    uint32_t EndingAddress;
    uint16_t MemoryDeviceHandle;
    uint16_t MemoryArrayMappedAddressHandle;
    uint8_t PartitionRowPosition;
    uint8_t InterleavePosition;
    uint8_t InterleavedDataDepth;
    int64_t ExtendedStartingAddress;
    int64_t ExtendedEndingAddress;
};
static_assert(sizeof(TMemoryDeviceMappedAddress) == 35 &&
              offsetof(TMemoryDeviceMappedAddress, ExtendedStartingAddress) == 0x13);

struct TBuiltInPointingDevice {
    TSmBiosTableHeader Header;
    uint8_t _Type;
    uint8_t _Interface;
    uint8_t NumberofButtons;
};
static_assert(sizeof(TBuiltInPointingDevice) == 7);

struct TBatteryInfo {
    TSmBiosTableHeader Header;
    uint8_t Location;
    uint8_t Manufacturer;
    uint8_t ManufacturerDate;
    uint8_t SerialNumber;
    uint8_t DeviceName;
    uint8_t DeviceChemistry;
    uint16_t DesignCapacity;
    uint16_t DesignVoltage;
    uint8_t SBDSVersionNumber;
    uint8_t MaximumErrorInBatteryData;
    uint16_t SBDSSerialNumber;
    uint16_t SBDSManufacturerDate;
    uint8_t SBDSDeviceChemistry;
    uint8_t DesignCapacityMultiplier;
    uint32_t OEM_Specific;
};
static_assert(sizeof(TBatteryInfo) == 26 && offsetof(TBatteryInfo, SBDSManufacturerDate) == 0x12);

// The three probe records share one layout but stay distinct types.
#define USMBIOS_PROBE_RECORD(Name) \
    struct Name {                  \
        TSmBiosTableHeader Header; \
        uint8_t Description;       \
        uint8_t LocationandStatus; \
        uint16_t MaximumValue;     \
        uint16_t MinimumValue;     \
        uint16_t Resolution;       \
        uint16_t Tolerance;        \
        uint16_t Accuracy;         \
        uint32_t OEMdefined;       \
        uint16_t NominalValue;     \
    };                             \
    static_assert(sizeof(Name) == 22 && offsetof(Name, NominalValue) == 0x14)

USMBIOS_PROBE_RECORD(TVoltageProbeInfo);
USMBIOS_PROBE_RECORD(TTemperatureProbeInfo);
USMBIOS_PROBE_RECORD(TElectricalCurrentProbeInfo);
#undef USMBIOS_PROBE_RECORD

struct TCoolingDeviceInfo {
    TSmBiosTableHeader Header;
    uint16_t TemperatureProbeHandle;
    uint8_t DeviceTypeandStatus;
    uint8_t CoolingUnitGroup;
    uint32_t OEMdefined;
    uint16_t NominalSpeed;
    uint8_t Description;
};
static_assert(sizeof(TCoolingDeviceInfo) == 15 && offsetof(TCoolingDeviceInfo, Description) == 0x0E);

// --- Fields the class records do not hold ----------------------------------------

struct TBiosRecord {
    TBiosInfo Base;
    uint16_t ExtendedBiosRomSize;
};
static_assert(sizeof(TBiosRecord) == 0x1A);

struct TEnclosureRecord {
    TEnclosureInfo Base;
    // ContainedElementCount records of ContainedElementRecordLength bytes, then
    // the SKU number's string number.
    uint8_t ContainedElements;
};
static_assert(sizeof(TEnclosureRecord) == 0x16);

struct TProcessorRecord {
    TProcessorInfo Base;
    uint16_t CoreCount2;
    uint16_t CoreEnabled2;
    uint16_t ThreadCount2;
    uint16_t ThreadEnabled;
    uint8_t SocketType;
};
static_assert(sizeof(TProcessorRecord) == 0x33);

struct TCacheRecord {
    TCacheInfo Base;
    uint32_t MaximumCacheSize2;
    uint32_t InstalledCacheSize2;
};
static_assert(sizeof(TCacheRecord) == 0x1B);

// PeerGroupingCount groups of 5 bytes follow at 13h; the fields after them are
// placed as with no group, and move on by 5 bytes per group.
struct TSystemSlotRecord {
    TSystemSlotInfo Base;
    uint8_t DataBusWidth;
    uint8_t PeerGroupingCount;
    uint8_t PCIExpressGeneration;
    uint8_t SlotPhysicalWidth;
    uint16_t Pitch;
    uint8_t Height;
};
static_assert(sizeof(TSystemSlotRecord) == 0x18);

struct TSystemEventLogRecord {
    TSmBiosTableHeader Header;
    uint16_t AreaLength;
    uint16_t HeaderStartOffset;
    uint16_t DataStartOffset;
    uint8_t AccessMethod;
    uint8_t Status;
    uint32_t ChangeToken;
    uint32_t AccessAddress;
    uint8_t HeaderFormat;
    uint8_t SupportedLogTypeDescriptors;  // their count
    uint8_t LogTypeDescriptorLength;
};
static_assert(sizeof(TSystemEventLogRecord) == 0x17);

struct TMemoryError32Record {
    TSmBiosTableHeader Header;
    uint8_t Type;
    uint8_t Granularity;
    uint8_t Operation;
    uint32_t VendorSyndrome;
    uint32_t MemoryArrayAddress;
    uint32_t DeviceAddress;
    uint32_t Resolution;
};
static_assert(sizeof(TMemoryError32Record) == 0x17);

struct TMemoryDeviceRecord {
    TMemoryDeviceInfo Base;
    uint8_t MemoryTechnology;
    uint16_t MemoryOperatingModeCapability;
    uint8_t FirmwareVersion;
    uint16_t ModuleManufacturerID;
    uint16_t ModuleProductID;
    uint16_t MemorySubsystemControllerManufacturerID;
    uint16_t MemorySubsystemControllerProductID;
    uint64_t NonVolatileSize;
    uint64_t VolatileSize;
    uint64_t CacheSize;
    uint64_t LogicalSize;
    uint32_t ExtendedSpeed;
    uint32_t ExtendedConfiguredMemorySpeed;
    uint16_t PMIC0ManufacturerID;
    uint16_t PMIC0RevisionNumber;
    uint16_t RCDManufacturerID;
    uint16_t RCDRevisionNumber;
};
static_assert(sizeof(TMemoryDeviceRecord) == 0x64);

struct TSystemResetRecord {
    TSmBiosTableHeader Header;
    uint8_t Capabilities;
    uint16_t ResetCount;
    uint16_t ResetLimit;
    uint16_t TimerInterval;
    uint16_t Timeout;
};
static_assert(sizeof(TSystemResetRecord) == 0x0D);

struct THardwareSecurityRecord {
    TSmBiosTableHeader Header;
    uint8_t PowerOnPasswordStatus;
};
static_assert(sizeof(THardwareSecurityRecord) == 0x05);

struct TSystemPowerControlsRecord {
    TSmBiosTableHeader Header;
    uint8_t NextScheduledPowerOn[5];
};
static_assert(sizeof(TSystemPowerControlsRecord) == 0x09);

struct TRemoteAccessRecord {
    TSmBiosTableHeader Header;
    uint8_t ManufacturerName;
    uint8_t InboundConnection;
};
static_assert(sizeof(TRemoteAccessRecord) == 0x06);

struct TBootIntegrityServicesRecord {
    TSmBiosTableHeader Header;
    uint8_t Checksum;
    uint8_t Reserved[3];
    uint32_t Field16BitEntryPointAddress;
    uint32_t Field32BitEntryPointAddress;
};
static_assert(sizeof(TBootIntegrityServicesRecord) == 0x10);

struct TSystemBootRecord {
    TSmBiosTableHeader Header;
    uint8_t Reserved[6];
    uint8_t Status;
};
static_assert(sizeof(TSystemBootRecord) == 0x0B);

struct TMemoryError64Record {
    TSmBiosTableHeader Header;
    uint8_t Type;
    uint8_t Granularity;
    uint8_t Operation;
    uint32_t VendorSyndrome;
    uint64_t MemoryArrayAddress;
    uint64_t DeviceAddress;
    uint32_t Resolution;
};
static_assert(sizeof(TMemoryError64Record) == 0x1F);

struct TManagementDeviceRecord {
    TSmBiosTableHeader Header;
    uint8_t Description;
    uint8_t Type;
    uint32_t Address;
    uint8_t AddressType;
};
static_assert(sizeof(TManagementDeviceRecord) == 0x0B);

struct TManagementDeviceComponentRecord {
    TSmBiosTableHeader Header;
    uint8_t Description;
    uint16_t ManagementDeviceHandle;
    uint16_t ComponentHandle;
    uint16_t ThresholdHandle;
};
static_assert(sizeof(TManagementDeviceComponentRecord) == 0x0B);

struct TManagementDeviceThresholdRecord {
    TSmBiosTableHeader Header;
    uint16_t LowerNonCritical;
    uint16_t UpperNonCritical;
    uint16_t LowerCritical;
    uint16_t UpperCritical;
    uint16_t LowerNonRecoverable;
    uint16_t UpperNonRecoverable;
};
static_assert(sizeof(TManagementDeviceThresholdRecord) == 0x10);

struct TMemoryChannelRecord {
    TSmBiosTableHeader Header;
    uint8_t Type;
    uint8_t MaximalLoad;
    uint8_t DeviceCount;  // then a load byte and a handle per device
};
static_assert(sizeof(TMemoryChannelRecord) == 0x07);

struct TIpmiDeviceRecord {
    TSmBiosTableHeader Header;
    uint8_t InterfaceType;
    uint8_t SpecificationVersion;
    uint8_t I2CSlaveAddress;
    uint8_t NVStorageDeviceAddress;
    uint64_t BaseAddress;
    uint8_t BaseAddressModifier;  // register spacing, interrupt polarity and trigger, address bit 0
    uint8_t InterruptNumber;
};
static_assert(sizeof(TIpmiDeviceRecord) == 0x12);

struct TSystemPowerSupplyRecord {
    TSmBiosTableHeader Header;
    uint8_t PowerUnitGroup;
    uint8_t Location;
    uint8_t Name;
    uint8_t Manufacturer;
    uint8_t SerialNumber;
    uint8_t AssetTag;
    uint8_t ModelPartNumber;
    uint8_t Revision;
    uint16_t MaxPowerCapacity;
    uint16_t Status;
    uint16_t InputVoltageProbeHandle;
    uint16_t CoolingDeviceHandle;
    uint16_t InputCurrentProbeHandle;
};
static_assert(sizeof(TSystemPowerSupplyRecord) == 0x16);

struct TOnboardDeviceExtendedRecord {
    TSmBiosTableHeader Header;
    uint8_t ReferenceDesignation;
    uint8_t Type;
    uint8_t TypeInstance;
    uint32_t BusAddress;
};
static_assert(sizeof(TOnboardDeviceExtendedRecord) == 0x0B);

struct TTpmDeviceRecord {
    TSmBiosTableHeader Header;
    uint32_t VendorID;
    uint16_t SpecificationVersion;
    uint64_t FirmwareRevision;
    uint8_t Description;
    uint64_t Characteristics;
    uint32_t OEMSpecificInformation;
};
static_assert(sizeof(TTpmDeviceRecord) == 0x1F);

struct TProcessorAdditionalRecord {
    TSmBiosTableHeader Header;
    uint16_t ReferencedHandle;
    uint8_t BlockLength;
    uint8_t ProcessorType;
    uint8_t ProcessorSpecificData;
};
static_assert(sizeof(TProcessorAdditionalRecord) == 0x09);

struct TFirmwareInventoryRecord {
    TSmBiosTableHeader Header;
    uint8_t FirmwareComponentName;
    uint8_t FirmwareVersion;
    uint8_t FirmwareVersionFormat;
    uint8_t FirmwareID;
    uint8_t FirmwareIDFormat;
    uint8_t ReleaseDate;
    uint8_t Manufacturer;
    uint8_t LowestSupportedFirmwareVersion;
    uint64_t ImageSize;
    uint16_t Characteristics;
    uint8_t State;
    uint8_t AssociatedComponents;
};
static_assert(sizeof(TFirmwareInventoryRecord) == 0x18);

struct TStringPropertyRecord {
    TSmBiosTableHeader Header;
    uint16_t StringPropertyID;
    uint8_t StringPropertyValue;
    uint16_t ParentHandle;
};
static_assert(sizeof(TStringPropertyRecord) == 0x09);

struct TAcerHotkeyRecord {
    TSmBiosTableHeader Header;
    uint16_t FunctionBitmapForCommunicationButton;
    uint16_t FunctionBitmapForApplicationButton;
    uint16_t FunctionBitmapForMediaButton;
    uint16_t FunctionBitmapForDisplayButton;
    uint16_t FunctionBitmapForOthersButton;
    uint8_t CommunicationFunctionKeyNumber;
};
static_assert(sizeof(TAcerHotkeyRecord) == 0x0F);

struct THpSuperIoRecord {
    TSmBiosTableHeader Header;
    uint8_t SerialPortA;
};
static_assert(sizeof(THpSuperIoRecord) == 0x05);

struct THpDeviceCorrelationRecord {
    TSmBiosTableHeader Header;
    uint16_t AssociatedDeviceRecord;
    uint16_t AssociatedSMBusRecord;
    uint16_t PCIDeviceInfo;
    uint16_t PCIDeviceID;
    uint16_t PCISubVendorID;
    uint16_t PCISubDeviceID;
    uint8_t PCIClassCode;
    uint8_t PCISubClassCode;
    uint16_t ParentHandle;
    uint16_t Flags;
    uint8_t DeviceType;
    uint8_t DeviceLocation;
    uint8_t DeviceInstance;
    uint8_t DeviceSubInstance;
    uint8_t Bay;
    uint8_t Enclosure;
    uint8_t DevicePath;
    uint8_t StructuredName;
    uint8_t DeviceName;
    uint8_t UEFILocation;
    uint16_t AssociatedRealPhysHandle;
    uint8_t PCIPartNumber;
    uint8_t SerialNumber;
    uint16_t SegmentGroupNumber;
    uint16_t PCIDevice;
};
static_assert(sizeof(THpDeviceCorrelationRecord) == 0x28);

struct THpRackLocatorRecord {
    TSmBiosTableHeader Header;
    uint8_t RackName;
    uint8_t EnclosureName;
    uint8_t EnclosureModel;
    uint8_t ServerBay;
    uint8_t EnclosureBays;
    uint8_t BaysFilled;
    uint8_t EnclosureSerial;
};
static_assert(sizeof(THpRackLocatorRecord) == 0x0B);

struct THpCruRecord {
    TSmBiosTableHeader Header;
    uint32_t Signature;
    uint64_t PhysicalAddress;
    uint32_t Length;
    uint32_t EntryOffset;  // the service's entry point from PhysicalAddress
};
static_assert(sizeof(THpCruRecord) == 0x18);

struct THpProLiantRecord {
    TSmBiosTableHeader Header;
    uint32_t PowerFeatures;
    uint32_t OmegaFeatures;
    uint8_t Unnamed0C[4];
    uint32_t MiscFeatures;
};
static_assert(sizeof(THpProLiantRecord) == 0x14);

struct THpBackplaneRecord {
    TSmBiosTableHeader Header;
    uint8_t FRUI2CAddress;
    uint16_t BoxNumber;
    uint16_t NVRAMID;
    uint64_t SASExpanderWWID;
    uint8_t TotalSASBays;
    uint8_t A0BayCount;
    uint8_t A2BayCount;
    uint8_t BackplaneName;
};
static_assert(sizeof(THpBackplaneRecord) == 0x15);

struct THpDimmVendorRecord {
    TSmBiosTableHeader Header;
    uint16_t AssociatedHandle;
    uint8_t DIMMManufacturer;
    uint8_t DIMMManufacturerPartNumber;
    uint8_t DIMMVendorSerialNumber;
    uint8_t DIMMSparePartNumber;
};
static_assert(sizeof(THpDimmVendorRecord) == 0x0A);

struct THpUsbPortRecord {
    TSmBiosTableHeader Header;
    uint16_t AssociatedHandle;
    uint16_t PCIDevice;
    uint8_t Location;
    uint16_t ManagementPort;
    uint8_t PortInstance;
    uint8_t ParentHubPortInstance;
    uint8_t PortSpeedCapability;
    uint8_t DevicePath;
};
static_assert(sizeof(THpUsbPortRecord) == 0x0F);

struct THpInventoryRecord {
    TSmBiosTableHeader Header;
    uint16_t AssociatedHandle;
    uint32_t PackageVersion;
    uint8_t VersionString;
    uint64_t ImageSize;
    uint8_t AttributesDefinedSet;
    uint8_t Unnamed14[15];
    uint32_t LowestSupportedVersion;
};
static_assert(sizeof(THpInventoryRecord) == 0x27);

struct TThinkVantageRecord {
    TSmBiosTableHeader Header;
    uint8_t Version;
    uint8_t Unnamed05[15];
    uint8_t Diagnostics;
};
static_assert(sizeof(TThinkVantageRecord) == 0x15);

struct TThinkPadDevicePresenceRecord {
    TSmBiosTableHeader Header;
    uint8_t Unnamed04[5];
    uint8_t FingerprintReader;
};
static_assert(sizeof(TThinkPadDevicePresenceRecord) == 0x0A);

#pragma pack(pop)

}  // namespace usmbios
