#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

std::span<const TTypeSpec> DeviceSpecs() { return {}; }

}  // namespace usmbios::describe::detail
