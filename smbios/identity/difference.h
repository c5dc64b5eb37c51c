#pragma once

// What changed between two tables of a machine: structures added and removed,
// fields changed (in the description layer's display text, else the stored
// strings, else the formatted bytes), whether the 133-byte fingerprint changed
// and in which of its pieces, and whether the machine ID changed. For the
// tool's --diff; not part of the shared library. Not installed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "smbios/reader.h"

namespace nimra_hardware {

// A structure added or removed (Field, Old and New empty), or one changed field.
// A field's Old shows handles as the old table holds them. Bytes that no field
// or string explains are one entry: Field "Bytes 0x12, 0x15-0x17", Old and New
// the bytes at those offsets in hex, runs apart by ", " ("--" where a table's
// structure is shorter), Offsets the runs.
struct TDifferenceEntry {
    uint8_t Type = 0;
    uint16_t Handle = 0;   // in the newer table, or the older one for a removed structure
    std::string Name;      // "Memory Device 0 (ChannelA-DIMM0)"
    std::string Field;
    std::string Old;
    std::string New;
    std::vector<std::string> Offsets;  // "0x12", "0x15-0x17"; empty unless bytes differ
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
    std::vector<TDifferenceEntry> Added, Removed, Changed;  // empty when streamed to a report
    bool StructuresDiffer = false;           // a structure was added, removed or changed
    std::optional<bool> FingerprintChanged;  // empty when either table yields no fingerprint
    std::vector<TPieceChange> Pieces;        // the pieces that changed
    bool MachineIdChanged = false;

    // True when anything above differs.
    bool Any() const;
};

// Receives the structures that differ as Compare finds them: every added one
// (in the new table's order), then every removed one, then every changed field
// (both in the old table's order).
class TDifferenceReport {
public:
    virtual ~TDifferenceReport() = default;
    virtual void Added(const TDifferenceEntry& Entry) = 0;
    virtual void Removed(const TDifferenceEntry& Entry) = 0;
    virtual void Changed(const TDifferenceEntry& Entry) = 0;
};

// Pairs the structures of the two tables by type and by their locator or
// designation strings, then by position (handles change between firmware
// versions, so they are mapped, never compared), and reports what differs.
// Time and memory grow linearly with the tables; Report gets the structures
// one by one, and the result holds the rest (its lists stay empty).
TDifference Compare(const usmbios::TSMBios& Old, const usmbios::TSMBios& New, TDifferenceReport& Report);
// The same with the structures collected in the result's lists.
TDifference Compare(const usmbios::TSMBios& Old, const usmbios::TSMBios& New);

}  // namespace nimra_hardware
