#pragma once

// A structure as a table holds it: the formatted area (header included), then
// the string set (each string with its NUL, then one more NUL; a set without
// strings is two NULs).
//
// TStructureBytes is the one bounds idiom for a structure's fields: a view of the
// formatted area that knows its Length and answers Has(Offset, Size) before any
// load. Loads outside the area give a defined value (0) and never touch a byte
// past it, whatever the Length byte says. The description layer, machine
// identity and the information classes' field checks all ask it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/byte_order.h"

namespace usmbios {

class TStructureBytes {
public:
    constexpr TStructureBytes() = default;
    // The formatted area, its size the Length in use.
    constexpr explicit TStructureBytes(std::span<const uint8_t> Formatted) : FBytes(Formatted) {}

    constexpr size_t Length() const { return FBytes.size(); }
    constexpr std::span<const uint8_t> Span() const { return FBytes; }

    // True when Size bytes from Offset lie inside the formatted area (no overflow
    // for any Offset and Size).
    constexpr bool Has(size_t Offset, size_t Size) const {
        return Offset <= FBytes.size() && Size <= FBytes.size() - Offset;
    }

    uint8_t U8(size_t Offset) const { return Has(Offset, 1) ? FBytes[Offset] : 0; }
    uint16_t U16(size_t Offset) const { return Has(Offset, 2) ? LoadLE16(FBytes.data() + Offset) : 0; }
    uint32_t U32(size_t Offset) const { return Has(Offset, 4) ? LoadLE32(FBytes.data() + Offset) : 0; }
    uint64_t U64(size_t Offset) const { return Has(Offset, 8) ? LoadLE64(FBytes.data() + Offset) : 0; }
    // Width bytes at Offset (1, 2, 4 or 8), little-endian; 0 outside or for
    // another width.
    uint64_t Load(size_t Offset, size_t Width) const {
        switch (Width) {
            case 1: return U8(Offset);
            case 2: return U16(Offset);
            case 4: return U32(Offset);
            case 8: return U64(Offset);
            default: return 0;
        }
    }
    // Width bytes at Offset, or nothing when the area does not hold them all.
    std::optional<uint64_t> Find(size_t Offset, size_t Width) const {
        if (!Has(Offset, Width) || (Width != 1 && Width != 2 && Width != 4 && Width != 8)) return std::nullopt;
        return Load(Offset, Width);
    }
    // Up to Count bytes from Offset (fewer at the end, none past it).
    std::span<const uint8_t> Bytes(size_t Offset, size_t Count) const {
        if (Offset >= FBytes.size()) return {};
        return FBytes.subspan(Offset, std::min(Count, FBytes.size() - Offset));
    }

private:
    std::span<const uint8_t> FBytes;
};

// The formatted area of the structure a record overlays, as its header's Length
// gives it (the reader's blocks hold every formatted area whole).
inline TStructureBytes StructureBytesOf(const void* Record) {
    if (Record == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(Record);
    return TStructureBytes(std::span<const uint8_t>(bytes, bytes[1]));
}

inline void AppendStructure(std::vector<uint8_t>& Out, std::span<const uint8_t> Formatted,
                            std::span<const std::string> Strings) {
    Out.insert(Out.end(), Formatted.begin(), Formatted.end());
    for (const auto& s : Strings) {
        Out.insert(Out.end(), s.begin(), s.end());
        Out.push_back(0);
    }
    if (Strings.empty()) Out.push_back(0);
    Out.push_back(0);
}

}  // namespace usmbios
