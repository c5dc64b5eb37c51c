// Memory decoders: memory controller (type 5), memory module (type 6), physical
// memory array (type 16) and memory device (type 17).

#include "smbios/catalog/memory_codes.h"
#include "smbios/decoders/struct_access.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using catalog::ClassString;
using catalog::ClassWideString;
using decoders::Fields;
using decoders::StructString;

constexpr uint16_t kSizeUseExtended = 0x7FFF;
constexpr uint16_t kSizeUnknown = 0xFFFF;
constexpr uint16_t kSizeInKilobytes = 0x8000;

}  // namespace

// --- TMemoryControllerInformation ---

std::u16string TMemoryControllerInformation::GetErrorDetectingMethodDescr() const {
    return ClassWideString(catalog::kMemoryErrorDetectingMethods, Fields(RAWMemoryControllerInformation).ErrorDetectingMethod);
}

std::u16string TMemoryControllerInformation::GetSupportedInterleaveDescr() const {
    return ClassWideString(catalog::kMemoryInterleaves, Fields(RAWMemoryControllerInformation).SupportedInterleave);
}

std::u16string TMemoryControllerInformation::GetCurrentInterleaveDescr() const {
    return ClassWideString(catalog::kMemoryInterleaves, Fields(RAWMemoryControllerInformation).CurrentInterleave);
}

// --- TMemoryModuleInformation ---

std::string TMemoryModuleInformation::GetSocketDesignationDescr() const {
    return StructString(RAWMemoryModuleInformation, Fields(RAWMemoryModuleInformation).SocketDesignation);
}

// --- TPhysicalMemoryArrayInformation ---

std::string TPhysicalMemoryArrayInformation::GetLocationStr() const {
    return ClassString(catalog::kMemoryArrayLocations, Fields(RAWPhysicalMemoryArrayInformation).Location);
}

std::string TPhysicalMemoryArrayInformation::GetUseStr() const {
    return ClassString(catalog::kMemoryArrayUses, Fields(RAWPhysicalMemoryArrayInformation).Use);
}

std::string TPhysicalMemoryArrayInformation::GetErrorCorrectionStr() const {
    return ClassString(catalog::kMemoryArrayErrorCorrections, Fields(RAWPhysicalMemoryArrayInformation).MemoryErrorCorrection);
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
    return ClassString(catalog::kMemoryFormFactors, Fields(RAWMemoryDeviceInfo).FormFactor);
}

std::string TMemoryDeviceInformation::GetDeviceLocatorStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).DeviceLocator);
}

std::string TMemoryDeviceInformation::GetBankLocatorStr() const {
    return StructString(RAWMemoryDeviceInfo, Fields(RAWMemoryDeviceInfo).BankLocator);
}

std::string TMemoryDeviceInformation::GetMemoryTypeStr() const {
    return ClassString(catalog::kMemoryDeviceTypes, Fields(RAWMemoryDeviceInfo).MemoryType);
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
