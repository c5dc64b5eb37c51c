#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

std::span<const TTypeSpec> FirmwareSpecs() { return {}; }

}  // namespace usmbios::describe::detail
