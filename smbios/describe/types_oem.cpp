#include "smbios/describe/spec.h"

namespace usmbios::describe::detail {

const TTypeSpec* FindOemSpec(uint8_t, const TContext&) { return nullptr; }

}  // namespace usmbios::describe::detail
