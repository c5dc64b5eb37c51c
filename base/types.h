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
#include "base/records.h"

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


#pragma pack(pop)

// One entry of the structure list: header copy and the structure's offset.
struct TSMBiosTableEntry {
    TSmBiosTableHeader Header;
    int32_t index;
};

#pragma pack(push, 1)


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
