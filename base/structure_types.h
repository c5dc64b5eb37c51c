#pragma once

// The one registry of structure types: for each type the standard defines, its
// number, its name in the standard (the described views' section title), the
// name the information classes give it (SMBiosTablesDescr), the short name a
// structure uses when it names another type (group members, contained
// elements), and whether an information class wraps it. The reader's build, the
// descriptions, the views and the test helpers all take types from here;
// smbios/wrapped_types.h checks its list of wrapped classes against it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace usmbios {

struct TStructureType {
    uint8_t Type = 0;
    std::string_view Name;       // as the standard names it
    std::string_view ClassName;  // the information classes' name; empty: Name
    std::string_view KindName;   // as another structure refers to it; empty: Name
    bool Wrapped = false;        // an information class wraps it
    constexpr std::string_view Class() const { return ClassName.empty() ? Name : ClassName; }
    constexpr std::string_view Kind() const { return KindName.empty() ? Name : KindName; }
};

// The text the dmidecode layout prints for a value the SMBIOS standard leaves
// undefined, kept byte for byte (its capital S written as \x53).
inline constexpr std::string_view kUndefinedText = "<OUT OF \x53PEC>";

namespace detail {
// The information classes' name for a type they do not know.
inline constexpr std::string_view kNotSupported = "Not Supported";
// No short name: the type is not one a structure refers to.
inline constexpr std::string_view kNoKind = kUndefinedText;
}  // namespace detail

// In type order.
// clang-format off
inline constexpr TStructureType kStructureTypes[] = {
    {0, "BIOS Information", {}, "BIOS", true},
    {1, "System Information", {}, "System", true},
    {2, "Base Board Information", "BaseBoard Information", "Base Board", true},
    {3, "Chassis Information", "Enclosure Information", "Chassis", true},
    {4, "Processor Information", {}, "Processor", true},
    {5, "Memory Controller Information", {}, "Memory Controller", true},
    {6, "Memory Module Information", {}, "Memory Module", true},
    {7, "Cache Information", {}, "Cache", true},
    {8, "Port Connector Information", {}, "Port Connector", true},
    {9, "System Slot Information", "System Slots Information", "System Slots", true},
    {10, "On Board Device Information", "OnBoard Devices Information", "On Board Devices", true},
    {11, "OEM Strings", {}, {}, true},
    {12, "System Configuration Options", {}, {}, true},
    {13, "BIOS Language Information", {}, "BIOS Language", true},
    {14, "Group Associations", {}, {}, true},
    {15, "System Event Log", {}, {}, false},
    {16, "Physical Memory Array", {}, {}, true},
    {17, "Memory Device", {}, {}, true},
    {18, "32-bit Memory Error Information", "Memory Error Information", "32-bit Memory Error", false},
    {19, "Memory Array Mapped Address", {}, {}, true},
    {20, "Memory Device Mapped Address", {}, {}, true},
    {21, "Built-in Pointing Device", "Builtin Pointing Device", {}, true},
    {22, "Portable Battery", {}, {}, true},
    {23, "System Reset", {}, {}, false},
    {24, "Hardware Security", {}, {}, false},
    {25, "System Power Controls", {}, {}, false},
    {26, "Voltage Probe", {}, {}, true},
    {27, "Cooling Device", {}, {}, true},
    {28, "Temperature Probe", {}, {}, true},
    {29, "Electrical Current Probe", {}, {}, true},
    {30, "Out-of-band Remote Access", "Out-of-Band Remote Access", {}, false},
    {31, "Boot Integrity Services Entry Point", "Boot Integrity Services (BIS) Entry Point", "Boot Integrity Services", false},
    {32, "System Boot Information", {}, "System Boot", false},
    {33, "64-bit Memory Error Information", "64-Bit Memory Error Information", "64-bit Memory Error", false},
    {34, "Management Device", {}, {}, false},
    {35, "Management Device Component", {}, {}, false},
    {36, "Management Device Threshold Data", {}, {}, false},
    {37, "Memory Channel", {}, {}, false},
    {38, "IPMI Device Information", {}, "IPMI Device", false},
    {39, "System Power Supply", {}, "Power Supply", false},
    {40, "Additional Information", {}, {}, false},
    {41, "Onboard Devices Extended Information", {}, "Onboard Device", false},
    {42, "Management Controller Host Interface", {}, {}, false},
    {43, "TPM Device", detail::kNotSupported, {}, false},
    {44, "Processor Additional Information", detail::kNotSupported, "Processor", false},
    {45, "Firmware Inventory Information", detail::kNotSupported, "Firmware", false},
    {46, "String Property", detail::kNotSupported, {}, false},
    {126, "Inactive", {}, detail::kNoKind, false},
    {127, "End Of Table", "End of Table", detail::kNoKind, false},
};
// clang-format on

// The registry's row for Type, or nullptr for an OEM or unassigned type.
constexpr const TStructureType* FindStructureType(uint8_t Type) {
    for (const TStructureType& row : kStructureTypes)
        if (row.Type == Type) return &row;
    return nullptr;
}

// The information classes' name of Type ("Not Supported" for types without a row).
// (Written without pointers so that they stay constant expressions under the
// sanitizers.)
constexpr std::string_view StructureClassName(uint8_t Type) {
    for (const TStructureType& row : kStructureTypes)
        if (row.Type == Type) return row.Class();
    return detail::kNotSupported;
}

// Whether an information class wraps structures of Type.
constexpr bool IsWrappedType(uint8_t Type) {
    for (const TStructureType& row : kStructureTypes)
        if (row.Type == Type) return row.Wrapped;
    return false;
}

constexpr bool IsSortedTypes(std::span<const TStructureType> Rows) {
    for (size_t i = 1; i < Rows.size(); ++i)
        if (Rows[i - 1].Type >= Rows[i].Type) return false;
    return true;
}
static_assert(IsSortedTypes(kStructureTypes));

}  // namespace usmbios
