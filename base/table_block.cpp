#include "base/table_block.h"

#include <limits>
#include <new>

namespace usmbios::detail {

std::unique_ptr<uint8_t[]> AllocateBlock(uint32_t Length) {
    if (static_cast<uint64_t>(Length) + kBlockGuardBytes > std::numeric_limits<size_t>::max()) throw std::bad_alloc();
    return std::make_unique<uint8_t[]>(static_cast<size_t>(Length) + kBlockGuardBytes);
}

}  // namespace usmbios::detail
