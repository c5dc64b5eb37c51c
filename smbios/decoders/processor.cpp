// Processor decoders: strings, processor type, family (byte and word tables),
// upgrade (socket) and voltage.

#include <array>
#include <cstddef>

#include "base/record_fields.h"
#include "smbios/catalog/processor_codes.h"
#include "smbios/decoders/struct_access.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using catalog::ClassString;
using decoders::StructString;

// Bits 6..0 of Voltaje in tenths of a volt, as doubles: n / 10 for every n. A table
// keeps the result the exact double on 32-bit x86, where a quotient computed at run
// time stays in an x87 register with extended precision.
constexpr std::array<double, 128> kTenthsOfVolt = [] {
    std::array<double, 128> t{};
    for (size_t n = 0; n < t.size(); ++n) t[n] = static_cast<double>(n) / 10;
    return t;
}();

}  // namespace

std::string TProcessorInformation::ProcessorManufacturerStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->ProcessorManufacturer) : std::string();
}

std::string TProcessorInformation::SocketDesignationStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->SocketDesignation) : std::string();
}

std::string TProcessorInformation::ProcessorTypeStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return ClassString(catalog::kProcessorTypes, raw ? raw->ProcessorType : 0);
}

std::string TProcessorInformation::ProcessorFamilyStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    if (raw == nullptr) return std::string(catalog::kUnknown);
    // The 16-bit field names no family below 100h.
    if (UsesProcessorFamily2(raw))
        return raw->ProcessorFamily2 < 0x100 ? std::string(catalog::kUnknown)
                                             : ClassString(catalog::kProcessorFamilies, raw->ProcessorFamily2);
    return ClassString(catalog::kProcessorFamilies, raw->ProcessorFamily);
}

std::string TProcessorInformation::ProcessorVersionStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->ProcessorVersion) : std::string();
}

double TProcessorInformation::GetProcessorVoltaje() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    if (raw == nullptr) return 0.0;
    const uint8_t v = raw->Voltaje;
    if (v & 0x80) return kTenthsOfVolt[v & 0x7F];
    if (v & 0x01) return 5.0;
    if (v & 0x02) return 3.3;
    if (v & 0x04) return 2.9;
    return 0.0;
}

std::string TProcessorInformation::ProcessorUpgradeStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return ClassString(catalog::kProcessorUpgrades, raw ? raw->ProcessorUpgrade : 0);
}

std::string TProcessorInformation::SerialNumberStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->SerialNumber) : std::string();
}

std::string TProcessorInformation::AssetTagStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->AssetTag) : std::string();
}

std::string TProcessorInformation::PartNumberStr() const {
    const TProcessorInfo* raw = RAWProcessorInformation;
    return raw ? StructString(raw, raw->PartNumber) : std::string();
}

}  // namespace usmbios
