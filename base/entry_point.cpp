#include "base/entry_point.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/checksum.h"

namespace usmbios {

std::optional<TEntryPoint> ParseEntryPoint(std::span<const uint8_t> b, TEntryPointForms Forms) {
    TEntryPoint ep;
    if (b.size() >= 0x18 && std::memcmp(b.data(), "_SM3_", 5) == 0) {
        const uint8_t length = b[6];
        if (length < 0x18 || length > b.size() || !SumsToZero(b.first(length))) return std::nullopt;
        ep.Anchor = TEntryPoint::TAnchor::SM3;
        ep.MajorVersion = b[7];
        ep.MinorVersion = b[8];
        ep.Revision = b[0x0A];
        ep.DocRevision = b[0x09];
        ep.TableLength = LoadLE32(&b[0x0C]);
        ep.TableAddress = LoadLE64(&b[0x10]);
        ep.Length = length;
        ep.Is64Bit = true;
        return ep;
    }
    if (b.size() >= 0x1E && std::memcmp(b.data(), "_SM_", 4) == 0) {
        // The structure has 1Fh bytes; firmware of the 2.1 era writes 1Eh as its
        // length, and the kernel then exports only those 30 bytes.
        const uint8_t length = b[5];
        if (length < 0x1E || length > b.size() || !SumsToZero(b.first(length))) return std::nullopt;
        if (std::memcmp(&b[0x10], "_DMI_", 5) != 0) return std::nullopt;
        // The intermediate checksum covers 10h to 1Eh: checked whenever all 15 bytes are held.
        if (b.size() >= 0x1F && !SumsToZero(b.subspan(0x10, 0x0F))) return std::nullopt;
        ep.Anchor = TEntryPoint::TAnchor::SM;
        ep.MajorVersion = b[6];
        ep.MinorVersion = b[7];
        ep.Revision = b[0x0A];
        ep.TableLength = LoadLE16(&b[0x16]);
        ep.TableAddress = LoadLE32(&b[0x18]);
        ep.StructureCount = LoadLE16(&b[0x1C]);
        ep.Length = length;
        return ep;
    }
    if (Forms == TEntryPointForms::WithLegacy && b.size() >= 0x0F && std::memcmp(b.data(), "_DMI_", 5) == 0) {
        if (!SumsToZero(b.first(0x0F))) return std::nullopt;
        ep.Anchor = TEntryPoint::TAnchor::DMI;
        ep.MajorVersion = b[0x0E] >> 4;
        ep.MinorVersion = b[0x0E] & 0x0F;
        ep.TableLength = LoadLE16(&b[0x06]);
        ep.TableAddress = LoadLE32(&b[0x08]);
        ep.StructureCount = LoadLE16(&b[0x0C]);
        ep.Length = 0x0F;
        return ep;
    }
    return std::nullopt;
}

TFixedVersion FixedVersion(uint8_t Major, uint8_t Minor) {
    TFixedVersion v{Major, Minor, std::nullopt};
    if (Major != 2) return v;
    if (Minor == 31 || Minor == 33) v.Minor = 3;
    else if (Minor == 51) v.Minor = 6;
    if (v.Minor != Minor)
        v.Fixup = "SMBIOS version fixup (2." + std::to_string(Minor) + " -> 2." + std::to_string(v.Minor) + ").";
    return v;
}

}  // namespace usmbios
