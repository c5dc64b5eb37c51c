#pragma once

// Internal: the parts of the connector and device family kept in files of
// their own.

#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// System Slot Information (9).
const TTypeEntry& SlotEntry();
// System Event Log (15).
const TTypeEntry& EventLogEntry();

}  // namespace usmbios::describe::detail
