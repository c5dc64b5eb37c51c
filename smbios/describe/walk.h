#pragma once

// The walk the description layer uses: structure by structure in table order,
// stopping where the table ends or breaks.

#include <cstdint>
#include <optional>
#include <span>

#include "smbios/describe/describe.h"

namespace usmbios::describe {

class TTableWalk {
public:
    enum class TStop : uint8_t {
        None,          // still walking
        TableEnd,      // fewer than 4 bytes left
        BadLength,     // a header Length below 4
        StringsPastEnd // a string set running past the table's end
    };

    explicit TTableWalk(std::span<const uint8_t> Table) : FTable(Table) {}

    // The next structure, or nothing once the walk has stopped (see Stop()).
    std::optional<TRawStructure> Next();
    TStop Stop() const { return FStop; }
    // The Length byte of the structure that stopped the walk with BadLength.
    uint8_t BadLengthValue() const { return FBadLength; }
    // Offset of the next structure to read.
    uint32_t Offset() const { return FOffset; }

private:
    std::span<const uint8_t> FTable;
    uint32_t FOffset = 0;
    TStop FStop = TStop::None;
    uint8_t FBadLength = 0;
};

}  // namespace usmbios::describe
