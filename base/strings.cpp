// String sets, bit helpers and the structure-type names.

#include "base/string_set.h"
#include "base/structure_types.h"
#include "base/types.h"

namespace usmbios {

namespace {

std::string NumberedString(const void* Data, int32_t Offset, int32_t Number, const char* End) {
    if (Number <= 0 || Data == nullptr) return {};
    std::string found;
    ForEachSetString(static_cast<const char*>(Data) + Offset, End, [&](int number, std::string_view text) {
        if (number != Number) return true;
        found.assign(text);
        return false;
    });
    return found;
}

}  // namespace

std::string GetStringFromSet(const void* Data, int32_t Offset, int32_t Number) {
    return NumberedString(Data, Offset, Number, nullptr);
}

std::string GetStringFromSet(const void* Data, int32_t Offset, int32_t Number, const void* End) {
    return NumberedString(Data, Offset, Number, static_cast<const char*>(End));
}

bool IsBitSet(int32_t Value, uint8_t Bit) { return Bit < 32 && ((static_cast<uint32_t>(Value) >> Bit) & 1u) != 0; }

int32_t SetBitValue(int32_t Value, uint8_t Bit, bool On) {
    if (Bit >= 32) return Value;
    const uint32_t mask = 1u << Bit;
    const uint32_t v = static_cast<uint32_t>(Value);
    return static_cast<int32_t>(On ? (v | mask) : (v & ~mask));
}

int32_t GetBitRange(int32_t Value, uint8_t HighBit, uint8_t LowBit) {
    if (HighBit < LowBit || LowBit >= 32) return 0;
    if (HighBit > 31) HighBit = 31;
    const unsigned width = HighBit - LowBit + 1u;
    const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
    return static_cast<int32_t>((static_cast<uint32_t>(Value) >> LowBit) & mask);
}

std::string ByteToBitString(uint8_t Value) {
    std::string text(8, '0');
    for (int i = 0; i < 8; ++i)
        if (Value & (0x80u >> i)) text[static_cast<size_t>(i)] = '1';
    return text;
}

namespace {

constexpr std::array<std::string_view, 256> MakeTablesDescr() {
    std::array<std::string_view, 256> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = StructureClassName(static_cast<uint8_t>(i));
    return t;
}

}  // namespace

const std::array<std::string_view, 256> SMBiosTablesDescr = MakeTablesDescr();

}  // namespace usmbios
