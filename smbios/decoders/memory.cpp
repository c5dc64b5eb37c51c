// Memory decoders: memory controller (type 5), memory module (type 6), physical
// memory array (type 16) and memory device (type 17).

#include "smbios/decoders/code_table.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using decoders::Fields;
using decoders::LookupAnsi;
using decoders::LookupWide;
using decoders::StructString;
using decoders::TAnsiRow;
using decoders::TWideRow;

constexpr TAnsiRow kArrayLocation[] = {
    {0x01, "Other"},
    {0x03, "System board or motherboard"},
    {0x04, "ISA add-on card"},
    {0x05, "EISA add-on card"},
};

// clang-format off
constexpr TAnsiRow kArrayUse[] = {
    {0x01, "Other"},         {0x03, "System memory"},    {0x04, "Video memory"},
    {0x05, "Flash memory"},  {0x06, "Non-volatile RAM"}, {0x07, "Cache memory"},
};
// clang-format on

// clang-format off
constexpr TAnsiRow kArrayErrorCorrection[] = {
    {0x01, "Other"},          {0x03, "None"},          {0x04, "Parity"},
    {0x05, "Single-bit ECC"}, {0x06, "Multi-bit ECC"}, {0x07, "CRC"},
};
// clang-format on

// clang-format off
constexpr TAnsiRow kFormFactor[] = {
    {0x01, "Other"}, {0x03, "SIMM"},   {0x04, "SIP"},          {0x05, "Chip"},
    {0x06, "DIP"},   {0x07, "ZIP"},    {0x08, "Proprietary Card"}, {0x09, "DIMM"},
    {0x0A, "TSOP"},  {0x0B, "Row of chips"}, {0x0C, "RIMM"},   {0x0D, "SODIMM"},
    {0x0E, "SRIMM"}, {0x0F, "FB-DIMM"},
};
// clang-format on

// clang-format off
constexpr TAnsiRow kMemoryType[] = {
    {0x01, "Other"},    {0x03, "DRAM"},   {0x04, "EDRAM"},  {0x05, "VRAM"},
    {0x06, "SRAM"},     {0x07, "RAM"},    {0x08, "ROM"},    {0x09, "FLASH"},
    {0x0A, "EEPROM"},   {0x0B, "FEPROM"}, {0x0C, "EPROM"},  {0x0D, "CDRAM"},
    {0x0E, "3DRAM"},    {0x0F, "SDRAM"},  {0x10, "SGRAM"},  {0x11, "RDRAM"},
    {0x12, "DDR"},      {0x13, "DDR2"},   {0x14, "DDR2 FB-DIMM"},
    {0x15, "Reserved"}, {0x16, "Reserved"}, {0x17, "Reserved"},
    {0x18, "DDR3"},     {0x19, "FBD2"},
};
// clang-format on

// clang-format off
constexpr TWideRow kErrorDetectingMethod[] = {
    {0x01, u"Other"},      {0x03, u"None"},       {0x04, u"8-bit Parity"}, {0x05, u"32-bit ECC"},
    {0x06, u"64-bit ECC"}, {0x07, u"128-bit ECC"}, {0x08, u"CRC"},
};
// clang-format on

// Shared by the supported and the current interleave.
constexpr TWideRow kInterleave[] = {
    {0x01, u"Other"},
    {0x03, u"One-Way Interleave"},
    {0x04, u"Two-Way Interleave"},
    {0x05, u"Four-Way Interleave"},
    {0x06, u"Eight-Way Interleave"},
    {0x07, u"Sixteen-Way Interleave"},
};

using decoders::IsSortedTable;
static_assert(IsSortedTable(kArrayLocation) && IsSortedTable(kArrayUse) && IsSortedTable(kArrayErrorCorrection) &&
              IsSortedTable(kFormFactor) && IsSortedTable(kMemoryType) && IsSortedTable(kErrorDetectingMethod) &&
              IsSortedTable(kInterleave));

constexpr uint16_t kSizeUseExtended = 0x7FFF;
constexpr uint16_t kSizeUnknown = 0xFFFF;
constexpr uint16_t kSizeInKilobytes = 0x8000;

}  // namespace

// --- TMemoryControllerInformation ---

std::u16string TMemoryControllerInformation::GetErrorDetectingMethodDescr() const {
    return LookupWide(kErrorDetectingMethod, Fields(RAWMemoryControllerInformation).ErrorDetectingMethod);
}

std::u16string TMemoryControllerInformation::GetSupportedInterleaveDescr() const {
    return LookupWide(kInterleave, Fields(RAWMemoryControllerInformation).SupportedInterleave);
}

std::u16string TMemoryControllerInformation::GetCurrentInterleaveDescr() const {
    return LookupWide(kInterleave, Fields(RAWMemoryControllerInformation).CurrentInterleave);
}

// --- TMemoryModuleInformation ---

std::string TMemoryModuleInformation::GetSocketDesignationDescr() const {
    return StructString(RAWMemoryModuleInformation, Fields(RAWMemoryModuleInformation).SocketDesignation);
}

// --- TPhysicalMemoryArrayInformation ---

std::string TPhysicalMemoryArrayInformation::GetLocationStr() const {
    return LookupAnsi(kArrayLocation, Fields(RAWPhysicalMemoryArrayInformation).Location);
}

std::string TPhysicalMemoryArrayInformation::GetUseStr() const {
    return LookupAnsi(kArrayUse, Fields(RAWPhysicalMemoryArrayInformation).Use);
}

std::string TPhysicalMemoryArrayInformation::GetErrorCorrectionStr() const {
    return LookupAnsi(kArrayErrorCorrection, Fields(RAWPhysicalMemoryArrayInformation).MemoryErrorCorrection);
}

// --- TMemoryDeviceInformation ---

// Megabytes: 0 for an empty socket, ExtendedSize for 7FFFh, kilobytes (bit 15)
// rounded down to megabytes, otherwise the value itself. FFFFh is the firmware's
// "size unknown" and gives 0 rather than the 31 MB the kilobyte rule would invent.
uint32_t TMemoryDeviceInformation::GetSize() const {
    const uint16_t size = Fields(RAWMemoryDeviceInfo).Size;
    if (size == 0 || size == kSizeUnknown) return 0;
    if (size == kSizeUseExtended) return Fields(RAWMemoryDeviceInfo).ExtendedSize;
    if (size & kSizeInKilobytes) return static_cast<uint32_t>(size & 0x7FFFu) >> 10;
    return size;
}

std::string TMemoryDeviceInformation::GetFormFactor() const {
    return LookupAnsi(kFormFactor, Fields(RAWMemoryDeviceInfo).FormFactor);
}

std::string TMemoryDeviceInformation::GetDeviceLocatorStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).DeviceLocator);
}

std::string TMemoryDeviceInformation::GetBankLocatorStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).BankLocator);
}

std::string TMemoryDeviceInformation::GetMemoryTypeStr() const {
    return LookupAnsi(kMemoryType, Fields(RAWMemoryDeviceInfo).MemoryType);
}

std::string TMemoryDeviceInformation::ManufacturerStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).Manufacturer);
}

std::string TMemoryDeviceInformation::SerialNumberStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).SerialNumber);
}

std::string TMemoryDeviceInformation::AssetTagStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).AssetTag);
}

std::string TMemoryDeviceInformation::PartNumberStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).PartNumber);
}

}  // namespace usmbios
