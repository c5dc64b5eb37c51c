#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

std::span<const TTypeSpec> ProcessorSpecs() { return {}; }

}  // namespace usmbios::describe::detail
