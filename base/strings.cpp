// String sets, bit helpers and the structure-type names.

#include "base/string_set.h"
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

constexpr std::string_view kNotSupported = "Not Supported";

constexpr std::array<std::string_view, 256> MakeTablesDescr() {
    std::array<std::string_view, 256> t{};
    for (auto& s : t) s = kNotSupported;
    // clang-format off
    constexpr std::string_view named[43] = {
        "BIOS Information", "System Information", "BaseBoard Information",
        "Enclosure Information", "Processor Information", "Memory Controller Information",
        "Memory Module Information", "Cache Information", "Port Connector Information",
        "System Slots Information", "OnBoard Devices Information", "OEM Strings",
        "System Configuration Options", "BIOS Language Information", "Group Associations",
        "System Event Log", "Physical Memory Array", "Memory Device",
        "Memory Error Information", "Memory Array Mapped Address",
        "Memory Device Mapped Address", "Builtin Pointing Device", "Portable Battery",
        "System Reset", "Hardware Security", "System Power Controls", "Voltage Probe",
        "Cooling Device", "Temperature Probe", "Electrical Current Probe",
        "Out-of-Band Remote Access", "Boot Integrity Services (BIS) Entry Point",
        "System Boot Information", "64-Bit Memory Error Information", "Management Device",
        "Management Device Component", "Management Device Threshold Data", "Memory Channel",
        "IPMI Device Information", "System Power Supply", "Additional Information",
        "Onboard Devices Extended Information", "Management Controller Host Interface",
    };
    // clang-format on
    for (size_t i = 0; i < 43; ++i) t[i] = named[i];
    t[126] = "Inactive";
    t[127] = "End of Table";
    return t;
}

}  // namespace

const std::array<std::string_view, 256> SMBiosTablesDescr = MakeTablesDescr();

}  // namespace usmbios
