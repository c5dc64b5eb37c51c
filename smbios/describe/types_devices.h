#pragma once

// Internal: the parts of the connector and device family kept in files of
// their own.

#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

// System Slot Information (9).
const TTypeSpec& SlotSpec();
// System Event Log (15).
const TTypeSpec& EventLogSpec();

}  // namespace usmbios::describe::detail
