#include "smbios/describe/format.h"

#include <cstdio>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>

#include "base/digits.h"
#include "base/structure_types.h"
#include "smbios/catalog/codes.h"
#include "smbios/catalog/uuid.h"

namespace usmbios::describe::detail {

std::string SizeText(uint64_t Value, unsigned Shift) {
    static constexpr const char* Units[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    uint16_t groups[7];
    for (int i = 0; i < 7; ++i) groups[i] = static_cast<uint16_t>((Value >> (10 * i)) & 0x3FF);
    int top = 6;
    while (top > 0 && groups[top] == 0) --top;
    uint64_t shown = groups[top];
    int unit = top;
    if (top > 0 && groups[top - 1] != 0) {
        shown = (shown << 10) | groups[top - 1];
        --unit;
    }
    unit += static_cast<int>(Shift);
    const char* name = unit < 9 ? Units[unit] : "?";
    return std::to_string(shown) + " " + name;
}

void SetSize(TField& Field, uint64_t Value, unsigned Shift) {
    Field.Text = SizeText(Value, Shift);
    constexpr uint64_t max = std::numeric_limits<int64_t>::max();
    const unsigned bits = 10 * Shift;
    const bool fits = bits < 63 && Value <= (max >> bits);
    Field.Value = static_cast<int64_t>(fits ? Value << bits : max);
    Field.Unit = "bytes";
    Field.Kind = TFieldKind::Size;
}

std::string_view StaticName(std::string_view Name) {
    // A set's nodes never move, so a view of a kept name stays valid.
    static std::mutex lock;
    static std::set<std::string, std::less<>> names;
    const std::lock_guard<std::mutex> hold(lock);
    auto found = names.find(Name);
    if (found == names.end()) found = names.emplace(Name).first;
    return *found;
}

std::string HexText(uint64_t Value, int Digits) { return digits::HexText(Value, Digits); }

std::string PrintableText(std::string_view Bytes) {
    std::string s(Bytes);
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) c = '.';
    }
    return s;
}

std::string HexBytes(std::span<const uint8_t> Bytes) { return digits::HexBytes(Bytes); }

std::string UuidText(std::span<const uint8_t, 16> Bytes, bool LittleEndianFields) {
    bool allOnes = true, allZero = true;
    for (const uint8_t b : Bytes) {
        allOnes = allOnes && b == 0xFF;
        allZero = allZero && b == 0x00;
    }
    if (allOnes) return "Not Present";
    if (allZero) return "Not Settable";
    return catalog::UuidText(Bytes, LittleEndianFields, false);
}

std::string VoltageText(uint32_t Millivolts, int Decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f V", Decimals, Millivolts / 1000.0);
    return buf;
}

std::string_view StructureKindName(uint8_t Type) {
    const TStructureType* row = FindStructureType(Type);
    return row ? row->Kind() : catalog::kUndefinedText;
}

}  // namespace usmbios::describe::detail
