#pragma once

// The one walk over a structure table: structure by structure in table order,
// under the stop rules of its caller, with the table's health as facts. The
// reader's structure list, the description layer, the identity and the file
// recognition all walk with it. Header only: it needs nothing but base/.
//
//   TTableWalk walk(table, count);   // count: the 2.x entry point's structure
//                                    // count; nullopt for 3.x (stops after type 127)
//   while (auto s = walk.Next()) ... // Offset, Formatted, Strings, Truncated
//   walk.Health()                    // complete once Next() gave nothing

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "base/string_set.h"

namespace usmbios::table {

// One structure as found in the table: its formatted area (header included,
// Length bytes) and its string set (the bytes after the formatted area up to
// and including the double NUL, or to the table's end).
struct TRawStructure {
    uint32_t Offset = 0;
    std::span<const uint8_t> Formatted;
    std::span<const uint8_t> Strings;
    // Runs past the table's end (Formatted and Strings hold what is there);
    // shown as truncated, not described.
    bool Truncated = false;
    // The header's Length was known-bad and the formatted area was taken
    // shorter (Formatted.size() is the length used; Length() stays as stored).
    bool LengthFixed = false;
    uint8_t Type() const { return Formatted.empty() ? 0 : Formatted[0]; }
    uint8_t Length() const { return Formatted.size() > 1 ? Formatted[1] : 0; }
    uint16_t Handle() const {
        return Formatted.size() > 3 ? static_cast<uint16_t>(Formatted[2] | (Formatted[3] << 8)) : 0;
    }
};

// Why a walk ended.
enum class TWalkStop : uint8_t {
    None,           // still walking
    TableEnd,       // fewer than 4 bytes left
    EndOfTable,     // after an end-of-table structure (no announced count)
    CountReached,   // the announced number of structures was read
    BadLength,      // a header Length below 4: the table is broken
    StringsPastEnd  // a structure ran past the table's end (given as Truncated)
};

// What a header Length below 4 does to the walk.
enum class TBadLength : uint8_t {
    Stop,      // the table is broken: the walk ends there (the described views)
    StepOver,  // the structure is given with the Length bytes it claims and the
               // string set searched from there on (the reader's structure list)
};

// What a finished walk found, as the classic decoder reports it.
struct TTableHealth {
    TWalkStop Stop = TWalkStop::None;
    uint8_t BadLength = 0;            // the Length byte, when Stop is BadLength
    uint32_t BadLengthOffset = 0;     // its structure's offset, likewise
    uint32_t Structures = 0;          // structures the walk gave, a truncated one included
    std::optional<uint32_t> AnnouncedCount;
    uint32_t AnnouncedLength = 0;     // the table's size
    uint64_t OccupiedLength = 0;      // bytes the walked structures span (may exceed the table)
    // "Wrong DMI structures count/length" apply (never after BadLength). The
    // length is wrong when it differs (announced count) or is exceeded (none).
    bool CountMismatch = false;
    bool LengthMismatch = false;
};

class TTableWalk {
public:
    using TStop = TWalkStop;

    // AnnouncedCount: the entry point's structure count (2.x entry points). With
    // a count the walk reads that many and goes on past end-of-table
    // structures; without one it stops after the first end-of-table structure.
    explicit TTableWalk(std::span<const uint8_t> Table, std::optional<uint32_t> AnnouncedCount = std::nullopt,
                        TBadLength OnBadLength = TBadLength::Stop);

    // The next structure, or nothing once the walk has stopped (see Health()).
    std::optional<TRawStructure> Next();
    TStop Stop() const { return FHealth.Stop; }
    // The Length byte of the structure that stopped the walk with BadLength.
    uint8_t BadLengthValue() const { return FHealth.BadLength; }
    // Offset of the next structure to read.
    uint32_t Offset() const { return static_cast<uint32_t>(FOffset); }
    // The table's health; complete once Next() has returned nothing.
    const TTableHealth& Health() const { return FHealth; }

private:
    void Finish(TWalkStop Stop);

    std::span<const uint8_t> FTable;
    size_t FOffset = 0;
    TBadLength FOnBadLength;
    TTableHealth FHealth;
};

// True when a walk over Table passes the health checks to an end-of-table
// structure as defined (Length 4, no strings) after at least one other, or to the
// table's end on a structure boundary: how a raw table is told from other
// bytes (random data meets type 127 every few hundred structures; an ELF file
// starts with what reads as a lone end-of-table structure).
bool WalksSoundly(std::span<const uint8_t> Table);

// --- Implementation ------------------------------------------------------------

namespace detail {

inline constexpr uint8_t kEndOfTable = 127;

// Management device structures stored with Length 10h whose bytes 0Bh-0Fh are
// printable text: the string set really starts at 0Bh.
inline constexpr uint8_t kManagementDevice = 34;
inline constexpr uint8_t kBadManagementLength = 0x10;
inline constexpr uint8_t kManagementLength = 0x0B;

inline bool IsBadManagementDevice(std::span<const uint8_t> Formatted) {
    if (Formatted.size() < kBadManagementLength) return false;
    if (Formatted[0] != kManagementDevice || Formatted[1] != kBadManagementLength) return false;
    for (size_t i = kManagementLength; i < kBadManagementLength; ++i)
        if (Formatted[i] < 0x20 || Formatted[i] > 0x7E) return false;
    return true;
}

}  // namespace detail

inline TTableWalk::TTableWalk(std::span<const uint8_t> Table, std::optional<uint32_t> AnnouncedCount,
                              TBadLength OnBadLength)
    : FTable(Table), FOnBadLength(OnBadLength) {
    FHealth.AnnouncedCount = AnnouncedCount;
    FHealth.AnnouncedLength = static_cast<uint32_t>(Table.size());
}

inline void TTableWalk::Finish(TWalkStop Stop) {
    FHealth.Stop = Stop;
    FHealth.OccupiedLength = FOffset;
    if (Stop == TWalkStop::BadLength) return;
    if (FHealth.AnnouncedCount) {
        FHealth.CountMismatch = FHealth.Structures != *FHealth.AnnouncedCount;
        FHealth.LengthMismatch = FOffset != FTable.size();
    } else {
        FHealth.LengthMismatch = FOffset > FTable.size();
    }
}

inline std::optional<TRawStructure> TTableWalk::Next() {
    if (FHealth.Stop != TWalkStop::None) return std::nullopt;
    const size_t size = FTable.size();
    if (FHealth.AnnouncedCount && FHealth.Structures >= *FHealth.AnnouncedCount) {
        Finish(TWalkStop::CountReached);
        return std::nullopt;
    }
    if (FOffset + 4 > size) {
        Finish(TWalkStop::TableEnd);
        return std::nullopt;
    }
    const uint8_t length = FTable[FOffset + 1];
    if (length < 4 && FOnBadLength == TBadLength::Stop) {
        FHealth.BadLength = length;
        FHealth.BadLengthOffset = static_cast<uint32_t>(FOffset);
        Finish(TWalkStop::BadLength);
        return std::nullopt;
    }
    // The string set ends at the first double NUL, or where the table ends:
    // then the structure runs past the end by the missing NULs.
    const size_t from = FOffset + length;
    const std::optional<uint64_t> setEnd = StringSetEnd(FTable.data(), from, size);
    const size_t end = setEnd ? static_cast<size_t>(*setEnd) : std::max(from, size - 1) + 2;

    TRawStructure s;
    s.Offset = static_cast<uint32_t>(FOffset);
    const size_t formatted = std::min<size_t>(length, size - FOffset);
    s.Formatted = FTable.subspan(FOffset, formatted);
    s.Strings = FTable.subspan(FOffset + formatted, std::min(end, size) - FOffset - formatted);
    s.Truncated = !setEnd;
    if (!s.Truncated && detail::IsBadManagementDevice(s.Formatted)) {
        s.LengthFixed = true;
        s.Formatted = FTable.subspan(FOffset, detail::kManagementLength);
        s.Strings = FTable.subspan(FOffset + detail::kManagementLength, end - FOffset - detail::kManagementLength);
    }
    ++FHealth.Structures;
    FOffset = end;
    if (s.Truncated) Finish(TWalkStop::StringsPastEnd);
    else if (!FHealth.AnnouncedCount && FTable[s.Offset] == detail::kEndOfTable) Finish(TWalkStop::EndOfTable);
    return s;
}

inline bool WalksSoundly(std::span<const uint8_t> Table) {
    TTableWalk walk(Table);
    bool plainEnd = false;
    while (const auto s = walk.Next()) plainEnd = s->Length() == 4 && s->Strings.size() == 2;
    const TTableHealth& health = walk.Health();
    return (health.Stop == TWalkStop::EndOfTable && health.Structures > 1 && plainEnd) ||
           (health.Stop == TWalkStop::TableEnd && health.OccupiedLength == Table.size() && health.Structures > 0);
}

}  // namespace usmbios::table
