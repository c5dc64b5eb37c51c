#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

std::span<const TTypeSpec> SystemSpecs() { return {}; }

}  // namespace usmbios::describe::detail
