#pragma once

// SMBIOS entry point structures: 3.x ("_SM3_"), 2.x ("_SM_" with its "_DMI_"
// part) and the legacy DMI one ("_DMI_" alone). The one parser of the library:
// the reader's sources, the kernel's files and the dmidecode-layout views all
// read entry points here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace usmbios {

struct TEntryPoint {
    enum class TAnchor : uint8_t { SM3, SM, DMI };
    TAnchor Anchor = TAnchor::SM3;
    uint8_t MajorVersion = 0;  // as stored (see FixedVersion)
    uint8_t MinorVersion = 0;
    uint8_t Revision = 0;      // entry point revision (offset 0Ah of "_SM3_" and "_SM_"); legacy: 0
    uint8_t DocRevision = 0;   // 3.x: the standard's document revision (offset 09h); else 0
    uint32_t TableLength = 0;  // 2.x and legacy: exact length; 3.x: maximum table size
    uint64_t TableAddress = 0;
    uint16_t StructureCount = 0;  // 2.x and legacy
    uint8_t Length = 0;           // bytes the entry point spans: its length field (3.x, 2.x), 0Fh (legacy)
    bool Is64Bit = false;         // a 3.x entry point
};

// Which anchors ParseEntryPoint accepts: the kernel exports "_SM3_" and "_SM_"
// entry points only; a dump or an image may hold a legacy one too.
enum class TEntryPointForms : uint8_t { Smbios, WithLegacy };

// Parses the entry point at the start of Bytes: anchor, length and checksum must
// hold (for 2.x also the "_DMI_" anchor and, when Bytes holds its 15 bytes, its
// checksum; a 2.x length of 1Eh is accepted beside 1Fh, as firmware of the 2.1
// era writes it). Reads only Bytes.
std::optional<TEntryPoint> ParseEntryPoint(std::span<const uint8_t> Bytes,
                                           TEntryPointForms Forms = TEntryPointForms::Smbios);

// The reader's DmiRevision for a table behind Entry: a 3.x entry point's
// document revision, a 2.x one's own revision.
inline uint8_t DmiRevisionOf(const TEntryPoint& Entry) { return Entry.Is64Bit ? Entry.DocRevision : Entry.Revision; }

// The version with the fix-ups of odd 2.x versions that are known to mean
// another (2.31 and 2.33 mean 2.3, 2.51 means 2.6); Fixup then says so:
// "SMBIOS version fixup (2.33 -> 2.3).".
struct TFixedVersion {
    uint8_t Major = 0;
    uint8_t Minor = 0;
    std::optional<std::string> Fixup;
};
TFixedVersion FixedVersion(uint8_t Major, uint8_t Minor);

}  // namespace usmbios
