// Cache decoders: socket designation, sizes, SRAM type sets, error correction and
// system cache types, associativity; and the display names of the two enumerations.

#include "smbios/catalog/cache_codes.h"
#include "smbios/decoders/struct_access.h"
#include "smbios/information.h"

namespace usmbios {

const std::array<std::u16string_view, 7> ErrorCorrectionTypeStr = {
    u"Filler", u"Other", u"Unknown", u"None", u"Parity", u"Single bit ECC", u"Multi bit ECC",
};

const std::array<std::u16string_view, 6> SystemCacheTypeStr = {
    u"Filler", u"Other", u"Unknown", u"Instruction", u"Data", u"Unified",
};

namespace {

// Bit 15 selects 64 KB units; bits 14..0 count the units.
int32_t CacheSizeKB(uint16_t v) {
    const int32_t units = v & 0x7FFF;
    return (v & 0x8000) ? units * 64 : units;
}

// Bits 0..6 of an SRAM-type field, one per TCacheSRAMType enumerator.
TCacheSRAMTypes SRAMTypes(uint16_t v) {
    TCacheSRAMTypes set;
    for (uint8_t i = 0; i <= static_cast<uint8_t>(TCacheSRAMType::SRAsynchronous); ++i)
        if (v & (1u << i)) set.insert(static_cast<TCacheSRAMType>(i));
    return set;
}

}  // namespace

std::string TCacheInformation::SocketDesignationStr() const {
    const TCacheInfo* raw = RAWCacheInformation;
    return raw ? decoders::StructString(raw, raw->SocketDesignation) : std::string();
}

int32_t TCacheInformation::GetMaximumCacheSize() const {
    return RAWCacheInformation ? CacheSizeKB(RAWCacheInformation->MaximumCacheSize) : 0;
}

int32_t TCacheInformation::GetInstalledCacheSize() const {
    return RAWCacheInformation ? CacheSizeKB(RAWCacheInformation->InstalledSize) : 0;
}

TCacheSRAMTypes TCacheInformation::GetSupportedSRAMType() const {
    return RAWCacheInformation ? SRAMTypes(RAWCacheInformation->SupportedSRAMType) : TCacheSRAMTypes();
}

TCacheSRAMTypes TCacheInformation::GetCurrentSRAMType() const {
    return RAWCacheInformation ? SRAMTypes(RAWCacheInformation->CurrentSRAMType) : TCacheSRAMTypes();
}

TErrorCorrectionType TCacheInformation::GetErrorCorrectionType() const {
    const uint8_t code = RAWCacheInformation ? RAWCacheInformation->ErrorCorrectionType : 0xFF;
    return code <= static_cast<uint8_t>(TErrorCorrectionType::ECMulti_bitECC) ? static_cast<TErrorCorrectionType>(code)
                                                                              : TErrorCorrectionType::ECUnknown;
}

TSystemCacheType TCacheInformation::GetSystemCacheType() const {
    const uint8_t code = RAWCacheInformation ? RAWCacheInformation->SystemCacheType : 0xFF;
    return code <= static_cast<uint8_t>(TSystemCacheType::SCUnified) ? static_cast<TSystemCacheType>(code)
                                                                     : TSystemCacheType::SCUnknown;
}

std::string TCacheInformation::AssociativityStr() const {
    const uint8_t code = RAWCacheInformation ? RAWCacheInformation->Associativity : 0;
    return catalog::ClassString(catalog::kCacheAssociativities, code);
}

}  // namespace usmbios
