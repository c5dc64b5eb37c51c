#pragma once

// SMBIOS entry point structures: 2.x ("_SM_" with "_DMI_") and 3.x ("_SM3_").

#include <cstdint>
#include <optional>
#include <span>

namespace usmbios {

struct TEntryPoint {
    uint8_t MajorVersion = 0;
    uint8_t MinorVersion = 0;
    uint8_t Revision = 0;      // entry point revision (offset 0Ah in both forms)
    uint8_t DocRevision = 0;   // 3.x: the standard's document revision (offset 09h); 2.x: 0
    uint32_t TableLength = 0;  // 2.x: exact length; 3.x: maximum table size
    uint64_t TableAddress = 0;
    bool Is64Bit = false;  // a 3.x entry point
};

// Parses the entry point at the start of Bytes: anchor, length and checksum must
// hold (for 2.x also the "_DMI_" anchor and, when Bytes holds its 15 bytes, its
// checksum; a 2.x length of 1Eh is accepted beside 1Fh). Reads only Bytes.
std::optional<TEntryPoint> ParseEntryPoint(std::span<const uint8_t> Bytes);

}  // namespace usmbios
