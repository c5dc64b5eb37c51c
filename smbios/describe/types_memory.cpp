#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

std::span<const TTypeSpec> MemorySpecs() { return {}; }

}  // namespace usmbios::describe::detail
