#pragma once

// How the description layer walks a table: the table layer's walk (structure
// by structure in table order, stopping where the classic decoder stops, the
// table's health as facts), the health's messages, and the system's maker
// found before anything is described.
//
// Using it (text and JSON views):
//   TTableWalk walk(table, count);   // count: the 2.x entry point's structure
//                                    // count; nullopt for 3.x (stops after type 127)
//   while (auto s = walk.Next()) {
//       TStructure d = Describe(*s, context);  // a Truncated one has no sections:
//                                    // RenderText prints "\t<TRUNCATED>"
//       if shown: stdout << RenderText(d); each of d.Notices to stderr with
//                 '\n' (when quiet only those EvenWhenQuiet)
//   }
//   const TTableHealth& h = walk.Health();   // complete once Next() gave nothing
//   stderr << HealthText(h);         // unless quiet (-q, -s, --oem-string)
// A truncated structure that is not shown (other -t/-H, or quiet: -q, -s,
// --oem-string) still leaves one "\n" on stdout; shown, RenderText gives the
// handle line, "\t<TRUNCATED>" and the usual blank line. A field with
// EmptyValue renders "Name: " (an empty value, not a heading).
// The JSON view carries TTableHealth's fields as they are, and the notices.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "smbios/describe/describe.h"
#include "smbios/table/walk.h"

namespace usmbios::describe {

// The walk is the table layer's (smbios/table/walk.h).
using table::TTableHealth;
using table::TTableWalk;
using table::TWalkStop;
using table::WalksSoundly;

// The classic decoder's messages for the health, as it writes them to stderr:
// "Invalid entry length (N). DMI table is broken! Stop.\n\n", or
// "Wrong DMI structures count: A announced, only D decoded.\n" followed by
// "Wrong DMI structures length: A bytes announced, structures occupy O bytes.\n"
// as they apply; "" for a sound table.
std::string HealthText(const TTableHealth& Health);

// Sets Context.Vendor/Product before anything is described, so OEM structures
// are identified by the system's maker wherever they stand in the table: the
// last System Information structure's product name, and the last manufacturer
// that names an OEM vendor. It looks at the
// announced number of structures (2.x entry points), else at the whole table,
// end-of-table structures notwithstanding, as the classic decoder does; with
// StopAtEndOfTable (its quiet output) only up to the first one. A structure
// running past the table's end does not count.
void IdentifySystem(std::span<const uint8_t> Table, TContext& Context,
                    std::optional<uint32_t> AnnouncedCount = std::nullopt, bool StopAtEndOfTable = false);

}  // namespace usmbios::describe
