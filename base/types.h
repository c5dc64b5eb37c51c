#pragma once

// Plain data of the reader: block descriptor, structure header, structure types,
// the byte-packed records that overlay each structure, the cache enumerations,
// and the free helpers and constant tables.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/export.h"

namespace usmbios {

// Structure types 0 to 127.
enum class TSMBiosTablesTypes : uint8_t {
    BIOSInformation = 0,
    SystemInformation = 1,
    BaseBoardInformation = 2,
    EnclosureInformation = 3,
    ProcessorInformation = 4,
    MemoryControllerInformation = 5,
    MemoryModuleInformation = 6,
    CacheInformation = 7,
    PortConnectorInformation = 8,
    SystemSlotsInformation = 9,
    OnBoardDevicesInformation = 10,
    OEMStrings = 11,
    SystemConfigurationOptions = 12,
    BIOSLanguageInformation = 13,
    GroupAssociations = 14,
    SystemEventLog = 15,
    PhysicalMemoryArray = 16,
    MemoryDevice = 17,
    MemoryErrorInformation = 18,
    MemoryArrayMappedAddress = 19,
    MemoryDeviceMappedAddress = 20,
    BuiltinPointingDevice = 21,
    PortableBattery = 22,
    SystemReset = 23,
    HardwareSecurity = 24,
    SystemPowerControls = 25,
    VoltageProbe = 26,
    CoolingDevice = 27,
    TemperatureProbe = 28,
    ElectricalCurrentProbe = 29,
    OutofBandRemoteAccess = 30,
    BootIntegrityServicesEntryPoint = 31,
    SystemBootInformation = 32,
    x64BitMemoryErrorInformation = 33,
    ManagementDevice = 34,
    ManagementDeviceComponent = 35,
    ManagementDeviceThresholdData = 36,
    MemoryChannel = 37,
    IPMIDeviceInformation = 38,
    SystemPowerSupply = 39,
    AdditionalInformation = 40,
    OnboardDevicesExtendedInformation = 41,
    ManagementControllerHostInterface = 42,
    // clang-format off
    SMBIOSTable43 = 43, SMBIOSTable44 = 44, SMBIOSTable45 = 45, SMBIOSTable46 = 46, SMBIOSTable47 = 47,
    SMBIOSTable48 = 48, SMBIOSTable49 = 49, SMBIOSTable50 = 50, SMBIOSTable51 = 51, SMBIOSTable52 = 52,
    SMBIOSTable53 = 53, SMBIOSTable54 = 54, SMBIOSTable55 = 55, SMBIOSTable56 = 56, SMBIOSTable57 = 57,
    SMBIOSTable58 = 58, SMBIOSTable59 = 59, SMBIOSTable60 = 60, SMBIOSTable61 = 61, SMBIOSTable62 = 62,
    SMBIOSTable63 = 63, SMBIOSTable64 = 64, SMBIOSTable65 = 65, SMBIOSTable66 = 66, SMBIOSTable67 = 67,
    SMBIOSTable68 = 68, SMBIOSTable69 = 69, SMBIOSTable70 = 70, SMBIOSTable71 = 71, SMBIOSTable72 = 72,
    SMBIOSTable73 = 73, SMBIOSTable74 = 74, SMBIOSTable75 = 75, SMBIOSTable76 = 76, SMBIOSTable77 = 77,
    SMBIOSTable78 = 78, SMBIOSTable79 = 79, SMBIOSTable80 = 80, SMBIOSTable81 = 81, SMBIOSTable82 = 82,
    SMBIOSTable83 = 83, SMBIOSTable84 = 84, SMBIOSTable85 = 85, SMBIOSTable86 = 86, SMBIOSTable87 = 87,
    SMBIOSTable88 = 88, SMBIOSTable89 = 89, SMBIOSTable90 = 90, SMBIOSTable91 = 91, SMBIOSTable92 = 92,
    SMBIOSTable93 = 93, SMBIOSTable94 = 94, SMBIOSTable95 = 95, SMBIOSTable96 = 96, SMBIOSTable97 = 97,
    SMBIOSTable98 = 98, SMBIOSTable99 = 99, SMBIOSTable100 = 100, SMBIOSTable101 = 101, SMBIOSTable102 = 102,
    SMBIOSTable103 = 103, SMBIOSTable104 = 104, SMBIOSTable105 = 105, SMBIOSTable106 = 106, SMBIOSTable107 = 107,
    SMBIOSTable108 = 108, SMBIOSTable109 = 109, SMBIOSTable110 = 110, SMBIOSTable111 = 111, SMBIOSTable112 = 112,
    SMBIOSTable113 = 113, SMBIOSTable114 = 114, SMBIOSTable115 = 115, SMBIOSTable116 = 116, SMBIOSTable117 = 117,
    SMBIOSTable118 = 118, SMBIOSTable119 = 119, SMBIOSTable120 = 120, SMBIOSTable121 = 121, SMBIOSTable122 = 122,
    SMBIOSTable123 = 123, SMBIOSTable124 = 124, SMBIOSTable125 = 125,
    // clang-format on
    Inactive = 126,
    EndofTable = 127,
};

#pragma pack(push, 1)

// Descriptor of the raw block. Its first 8 bytes are the dump-file header.
struct TRawSMBIOSData {
    uint8_t Used20CallingMethod;
    uint8_t SMBIOSMajorVersion;
    uint8_t SMBIOSMinorVersion;
    uint8_t DmiRevision;
    uint32_t Length;
    const uint8_t* SMBIOSTableData;  // the block, owned by the reader
};

// The first four bytes of every structure.
struct TSmBiosTableHeader {
    uint8_t TableType;
    uint8_t Length;  // formatted area, header included
    uint16_t Handle;
};
static_assert(sizeof(TSmBiosTableHeader) == 4);

#pragma pack(pop)

// One entry of the structure list: header copy and the structure's offset.
struct TSMBiosTableEntry {
    TSmBiosTableHeader Header;
    int32_t index;
};

#pragma pack(push, 1)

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

#pragma pack(pop)

// Cache enumerations; values equal the SMBIOS codes and bit numbers.
enum class TCacheSRAMType : uint8_t {
    SROther = 0,
    SRUnknown = 1,
    SRNon_Burst = 2,
    SRBurst = 3,
    SRPipelineBurst = 4,
    SRSynchronous = 5,
    SRAsynchronous = 6,
};

enum class TErrorCorrectionType : uint8_t {
    ECFiller = 0,
    ECOther = 1,
    ECUnknown = 2,
    ECNone = 3,
    ECParity = 4,
    ECSingle_bitECC = 5,
    ECMulti_bitECC = 6,
};

enum class TSystemCacheType : uint8_t {
    SCFiller = 0,
    SCOther = 1,
    SCUnknown = 2,
    SCInstruction = 3,
    SCData = 4,
    SCUnified = 5,
};

// Set of TCacheSRAMType in one byte: bit i stands for the enumerator of value i.
class TCacheSRAMTypes {
public:
    constexpr TCacheSRAMTypes() = default;
    constexpr explicit TCacheSRAMTypes(uint8_t Bits) : FBits(Bits & 0x7F) {}
    constexpr bool contains(TCacheSRAMType t) const { return (FBits >> static_cast<uint8_t>(t)) & 1; }
    constexpr void insert(TCacheSRAMType t) { FBits |= uint8_t(1u << static_cast<uint8_t>(t)); }
    constexpr uint8_t bits() const { return FBits; }
    friend constexpr bool operator==(TCacheSRAMTypes, TCacheSRAMTypes) = default;

private:
    uint8_t FBits = 0;
};
static_assert(sizeof(TCacheSRAMTypes) == 1);

// String number Number (from 1) of the string set that starts at Data + Offset.
// 0, a negative number, or a number at or past the set's empty terminating string
// gives "". The three-argument form relies on the set ending in a NUL (the reader's
// blocks always do: a zeroed tail follows them); the bounded form never reads at or
// past End.
USMBIOS_API std::string GetStringFromSet(const void* Data, int32_t Offset, int32_t Number);
USMBIOS_API std::string GetStringFromSet(const void* Data, int32_t Offset, int32_t Number, const void* End);

// Bit helpers on a 32-bit value; Bit and the bit range run from 0 to 31.
USMBIOS_API bool IsBitSet(int32_t Value, uint8_t Bit);
USMBIOS_API int32_t SetBitValue(int32_t Value, uint8_t Bit, bool On);
// Bits LowBit..HighBit (inclusive) shifted down to bit 0; 0 when HighBit < LowBit.
USMBIOS_API int32_t GetBitRange(int32_t Value, uint8_t HighBit, uint8_t LowBit);
// Eight characters '0'/'1', bit 7 first.
USMBIOS_API std::string ByteToBitString(uint8_t Value);

// Display names of structure types, by type byte.
USMBIOS_API extern const std::array<std::string_view, 256> SMBiosTablesDescr;
// Display names of the cache enumerations, by enumerator value.
USMBIOS_API extern const std::array<std::u16string_view, 7> ErrorCorrectionTypeStr;
USMBIOS_API extern const std::array<std::u16string_view, 6> SystemCacheTypeStr;

}  // namespace usmbios
