#pragma once

// Which virtual machine, if any, a table reveals, from its strings and the
// BIOS characteristics' virtual-machine bit.

#include <optional>
#include <string>
#include <vector>

#include "smbios/describe/rows.h"

namespace usmbios::identity {

// The first structures of types 0-3 (nullptr when absent) and all structures
// of the table, in order.
std::optional<std::string> DetectVirtualMachine(const describe::detail::TView* Bios,
                                                const describe::detail::TView* System,
                                                const describe::detail::TView* Board,
                                                const describe::detail::TView* Chassis,
                                                const std::vector<describe::TRawStructure>& All,
                                                const describe::TContext& Context);

}  // namespace usmbios::identity
