#include "smbios/describe/walk.h"

#include <limits>

#include "smbios/describe/spec.h"

namespace usmbios::describe {

namespace {

constexpr uint8_t kEndOfTable = 127;

// Management device structures stored with Length 10h whose bytes 0Bh-0Fh are
// printable text: the string set really starts at 0Bh.
constexpr uint8_t kManagementDevice = 34;
constexpr uint8_t kBadManagementLength = 0x10;
constexpr uint8_t kManagementLength = 0x0B;

bool IsBadManagementDevice(std::span<const uint8_t> Formatted) {
    if (Formatted[0] != kManagementDevice || Formatted[1] != kBadManagementLength) return false;
    if (Formatted.size() < kBadManagementLength) return false;
    for (size_t i = kManagementLength; i < kBadManagementLength; ++i)
        if (Formatted[i] < 0x20 || Formatted[i] > 0x7E) return false;
    return true;
}

}  // namespace

TTableWalk::TTableWalk(std::span<const uint8_t> Table, std::optional<uint32_t> AnnouncedCount) : FTable(Table) {
    FHealth.AnnouncedCount = AnnouncedCount;
    FHealth.AnnouncedLength = static_cast<uint32_t>(Table.size());
}

void TTableWalk::Finish(TWalkStop Stop) {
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

std::optional<TRawStructure> TTableWalk::Next() {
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
    if (length < 4) {
        FHealth.BadLength = length;
        FHealth.BadLengthOffset = static_cast<uint32_t>(FOffset);
        Finish(TWalkStop::BadLength);
        return std::nullopt;
    }
    // The string set ends at the first double NUL, or where the table ends:
    // then the structure runs past the end by the missing NULs.
    size_t end = FOffset + length;
    while (end + 1 < size && (FTable[end] != 0 || FTable[end + 1] != 0)) ++end;
    end += 2;

    TRawStructure s;
    s.Offset = static_cast<uint32_t>(FOffset);
    const size_t formatted = std::min<size_t>(length, size - FOffset);
    s.Formatted = FTable.subspan(FOffset, formatted);
    s.Strings = FTable.subspan(FOffset + formatted, std::min(end, size) - FOffset - formatted);
    s.Truncated = end > size;
    if (!s.Truncated && IsBadManagementDevice(s.Formatted)) {
        s.LengthFixed = true;
        s.Formatted = FTable.subspan(FOffset, kManagementLength);
        s.Strings = FTable.subspan(FOffset + kManagementLength, end - FOffset - kManagementLength);
    }
    ++FHealth.Structures;
    FOffset = end;
    if (s.Truncated) Finish(TWalkStop::StringsPastEnd);
    else if (!FHealth.AnnouncedCount && s.Type() == kEndOfTable) Finish(TWalkStop::EndOfTable);
    return s;
}

std::string HealthText(const TTableHealth& Health) {
    std::string out;
    if (Health.Stop == TWalkStop::BadLength) {
        out = "Invalid entry length (" + std::to_string(Health.BadLength) + "). DMI table is broken! Stop.\n\n";
        return out;
    }
    if (Health.CountMismatch)
        out += "Wrong DMI structures count: " + std::to_string(Health.AnnouncedCount.value_or(0)) +
               " announced, only " + std::to_string(Health.Structures) + " decoded.\n";
    if (Health.LengthMismatch)
        out += "Wrong DMI structures length: " + std::to_string(Health.AnnouncedLength) +
               " bytes announced, structures occupy " + std::to_string(Health.OccupiedLength) + " bytes.\n";
    return out;
}

void IdentifySystem(std::span<const uint8_t> Table, TContext& Context) {
    // Past end-of-table structures too, as the established decoder looks.
    TTableWalk walk(Table, std::numeric_limits<uint32_t>::max());
    while (auto s = walk.Next())
        if (s->Type() == 1) detail::NoteSystem(detail::TView(*s, Context), Context);
    Context.SystemIdentified = true;
}

}  // namespace usmbios::describe
