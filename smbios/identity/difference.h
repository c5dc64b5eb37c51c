#pragma once

// What changed between two tables of a machine: structures added and removed,
// fields changed (in the description layer's display text), whether the
// 133-byte fingerprint changed and in which of its pieces, and whether the
// machine ID changed. For the tool's --diff; not part of the shared library.
// Not installed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "smbios/reader.h"

namespace nimra_hardware {

// A structure added or removed (Field, Old and New empty), or one changed field.
struct TDifferenceEntry {
    uint8_t Type = 0;
    uint16_t Handle = 0;   // in the newer table, or the older one for a removed structure
    std::string Name;      // "Memory Device 0 (ChannelA-DIMM0)"
    std::string Field;
    std::string Old;
    std::string New;
};

// A field inside a fingerprint piece: "memory device 0: Speed 2133 MT/s → 2400 MT/s"
// is {"memory device 0", "Speed", "2133 MT/s", "2400 MT/s"}. Field is empty when
// the piece changed in bytes past the structure's formatted area.
struct TPieceField {
    std::string Structure;
    std::string Field;
    std::string Old;
    std::string New;
};

struct TPieceChange {
    std::string Piece;  // "memory device"
    std::vector<TPieceField> Fields;
};

struct TDifference {
    std::vector<TDifferenceEntry> Added, Removed, Changed;
    std::optional<bool> FingerprintChanged;  // empty when either table yields no fingerprint
    std::vector<TPieceChange> Pieces;        // the pieces that changed
    bool MachineIdChanged = false;

    // True when anything above differs.
    bool Any() const;
};

// Pairs the structures of the two tables by type and by their locator or
// designation strings, then by position (handles change between firmware
// versions, so they are mapped, never compared), and reports what differs.
TDifference Compare(const usmbios::TSMBios& Old, const usmbios::TSMBios& New);

}  // namespace nimra_hardware
