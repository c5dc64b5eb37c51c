// IBM and Lenovo OEM structures. Each is recognised by a signature in its
// bytes or strings; one without it shows in the raw form.

#include <cstring>

#include "smbios/catalog/oem_codes.h"
#include "smbios/describe/types_oem.h"

namespace usmbios::describe::detail {

namespace {

bool HasBytes(const TView& View, size_t Offset, std::string_view Bytes) {
    const auto stored = View.Bytes(Offset, Bytes.size());
    return stored.size() == Bytes.size() && std::memcmp(stored.data(), Bytes.data(), Bytes.size()) == 0;
}

// --- ThinkVantage Technologies (131): Length 16h, string 1 "TVT-Enablement" ---

constexpr const TCodeTable& Diagnostics = catalog::kLenovoDiagnostics;

constexpr TFieldRow ThinkVantageFields[] = {
    {.Name = "Version", .Offset = USMBIOS_OFFSET(TThinkVantageRecord, Version)},
    {.Name = "Diagnostics", .Offset = USMBIOS_OFFSET(TThinkVantageRecord, Diagnostics), .Kind = TKind::Code,
     .Codes = &Diagnostics, .Mask = 1, .Shift = 7},
};

void ThinkVantage(const TView& View, TStructure& Structure) {
    if (View.Length() != 0x16 || View.RawString(1) != "TVT-Enablement") return DescribeUnrecognised(View, Structure);
    DescribeRows(View, "ThinkVantage Technologies", ThinkVantageFields, Structure);
}

// --- ThinkPad Device Presence Detection (135): "TP", 07h, kind 03h, version 01h

constexpr const TCodeTable& Presence = catalog::kLenovoPresence;

constexpr TFieldRow DevicePresenceFields[] = {
    {.Name = "Fingerprint Reader", .Offset = USMBIOS_OFFSET(TThinkPadDevicePresenceRecord, FingerprintReader),
     .Kind = TKind::Code, .Codes = &Presence, .Mask = 1},
};

void DevicePresence(const TView& View, TStructure& Structure) {
    if (View.Length() < 0x0A || !HasBytes(View, 0x04, "TP\x07\x03\x01"))
        return DescribeUnrecognised(View, Structure);
    DescribeRows(View, "ThinkPad Device Presence Detection", DevicePresenceFields, Structure);
}

// --- ThinkPad Embedded Controller Program (140): "LENOVO", 0Bh, kind 07h, 01h

// String Number of the set, whatever the formatted bytes say: the version
// and release date are always strings 1 and 2.
template <uint8_t Number>
bool FixedString(const TView& View, const TFieldRow&, TField& Field) {
    Field.Text = View.String(Number);
    return true;
}

constexpr TFieldRow EmbeddedControllerFields[] = {
    {.Name = "Version ID", .Kind = TKind::Custom, .Custom = FixedString<1>, .MinLength = 0x0F},
    {.Name = "Release Date", .Kind = TKind::Custom, .Custom = FixedString<2>, .MinLength = 0x0F},
};

void EmbeddedController(const TView& View, TStructure& Structure) {
    if (View.Length() < 0x0F || !HasBytes(View, 0x04, "LENOVO\x0B\x07\x01"))
        return DescribeUnrecognised(View, Structure);
    DescribeRows(View, "ThinkPad Embedded Controller Program", EmbeddedControllerFields, Structure);
}

constexpr TTypeEntry IbmLenovoTypes[] = {
    {.Type = 131, .Name = "ThinkVantage Technologies", .Fields = {}, .Custom = ThinkVantage},
    {.Type = 135, .Name = "ThinkPad Device Presence Detection", .Fields = {}, .Custom = DevicePresence},
    {.Type = 140, .Name = "ThinkPad Embedded Controller Program", .Fields = {}, .Custom = EmbeddedController},
};

}  // namespace

const TTypeEntry* FindIbmLenovoEntry(uint8_t Type) {
    for (const TTypeEntry& entry : IbmLenovoTypes)
        if (entry.Type == Type) return &entry;
    return nullptr;
}

}  // namespace usmbios::describe::detail
