#include "smbios/describe/walk.h"

namespace usmbios::describe {

std::optional<TRawStructure> TTableWalk::Next() {
    if (FStop != TStop::None) return std::nullopt;
    const size_t size = FTable.size();
    if (size < 4 || FOffset > size - 4) {
        FStop = TStop::TableEnd;
        return std::nullopt;
    }
    const uint8_t length = FTable[FOffset + 1];
    if (length < 4) {
        FStop = TStop::BadLength;
        FBadLength = length;
        return std::nullopt;
    }
    if (FOffset + length > size) {
        FStop = TStop::StringsPastEnd;
        return std::nullopt;
    }
    size_t end = FOffset + length;
    while (end + 1 < size && (FTable[end] != 0 || FTable[end + 1] != 0)) ++end;
    if (end + 1 >= size) {
        FStop = TStop::StringsPastEnd;
        return std::nullopt;
    }
    end += 2;  // past the double NUL
    TRawStructure s;
    s.Offset = FOffset;
    s.Formatted = FTable.subspan(FOffset, length);
    s.Strings = FTable.subspan(FOffset + length, end - FOffset - length);
    FOffset = static_cast<uint32_t>(end);
    return s;
}

}  // namespace usmbios::describe
