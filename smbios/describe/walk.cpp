#include "smbios/describe/walk.h"

#include <limits>

#include "smbios/describe/rows.h"

namespace usmbios::describe {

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

void IdentifySystem(std::span<const uint8_t> Table, TContext& Context, std::optional<uint32_t> AnnouncedCount,
                    bool StopAtEndOfTable) {
    TTableWalk walk(Table, AnnouncedCount.value_or(std::numeric_limits<uint32_t>::max()));
    while (auto s = walk.Next()) {
        if (s->Type() == 1 && !s->Truncated) detail::NoteSystem(detail::TView(*s, Context), Context);
        if (StopAtEndOfTable && s->Type() == table::detail::kEndOfTable) break;
    }
    Context.SystemIdentified = true;
}

}  // namespace usmbios::describe
