#pragma once

// The description layer: every SMBIOS structure as one structured result, the
// name and its fields in order, each with display text, raw value, unit, list
// items and sub-fields. It works on raw table bytes and is independent of the
// information classes; the tool's text and JSON views are both rendered from it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/table/walk.h"

namespace usmbios::describe {

// What a field's value is, so that callers need not read it from the display
// text or the field's name.
enum class TFieldKind : uint8_t {
    Other,
    Handle,      // names another structure: Raw is its handle, or a value meaning none (FFFEh, FFFFh;
                 // Text then says so, "Not Provided")
    HandleList,  // the structures this one holds (a board's contained objects): Raw is their number,
                 // ItemHandles their handles
    Size,        // a size: Value in bytes
    Code,        // Raw is a code, Text what it means
    String,      // Text is a string of the structure's string set
};

// One field of a described structure. Name and Unit are views of text that
// lives as long as the program (the descriptions' own texts, or StaticName's).
struct TField {
    std::string_view Name;           // "Vendor", "Characteristics"
    std::string Text;                // display text; empty for a pure list heading
    std::optional<uint64_t> Raw;     // the stored value, where the field has one
    std::optional<int64_t> Value;    // the value in Unit (sizes in bytes), where it has one
    std::string_view Unit;           // "bytes", "MHz", "mV", ... ("" when none)
    std::vector<std::string> Items;  // list lines, shown one level deeper
    std::vector<TField> Children;    // sub-fields, shown one level deeper after Items
    bool EmptyValue = false;         // an empty Text is a value ("Name: "), not a heading ("Name:")
    TFieldKind Kind = TFieldKind::Other;
    // Where the items name structures (a HandleList, a group's members): the
    // handle each item shows first, one per item.
    std::vector<uint16_t> ItemHandles;
    // A String field naming a string of the set: the string's bytes as stored
    // (Text is them as the text view prints them).
    std::optional<std::string> StringBytes;
};

// The field's key in keyed output: its name in lower case, every run of other
// characters than letters and digits one '_' ("Serial Number": serial_number,
// "Wake-up Type": wake_up_type).
std::string FieldKey(std::string_view Name);

// A titled group of fields. Most structures have one; some (several on-board
// devices in one structure, additional-information entries) have one per item.
struct TSection {
    std::string Title;
    std::vector<TField> Fields;
};

// One described structure.
struct TStructure {
    uint16_t Handle = 0;
    uint8_t Type = 0;
    uint8_t Length = 0;
    uint32_t Offset = 0;  // of its header in the table
    bool Truncated = false;  // ran past the table's end: no sections
    bool Undescribed = false;  // shown in the raw form (Header and Data, Strings); quiet output omits it
    // What the classic decoder writes to stderr while showing this structure:
    // a fixed-up length (not when quiet), records running past the end (always).
    struct TNotice {
        std::string Text;
        bool EvenWhenQuiet = false;
    };
    std::vector<TNotice> Notices;
    std::vector<TSection> Sections;

    // The first section's title, "" when there is none.
    const std::string& Name() const;
    // The first field of this name in any section, nullptr when absent.
    const TField* Find(std::string_view FieldName) const;
};

// What a description may depend on beyond the structure's own bytes.
struct TContext {
    uint8_t Major = 3;      // SMBIOS version the table claims
    uint8_t Minor = 0;
    uint8_t DocRevision = 0;
    std::string Vendor;     // system manufacturer naming an OEM vendor (see IdentifySystem)
    std::string Product;    // system product name of the last System Information structure
    bool SystemIdentified = false;  // Vendor/Product set from the whole table (IdentifySystem)
    // Structures numbered in table order by their description (HP PXE NIC
    // records without a port number of their own count on from one to the next).
    mutable uint8_t NicsNumbered = 0;  // counts on modulo 256, as the established output does
};

// One structure as found in the table (the table layer's walk gives them).
using table::TRawStructure;

// Describes one structure. Unless IdentifySystem has set them, Context.Vendor
// and Product are updated when the structure is a System Information
// structure, so a walk in table order passes one context through all its
// structures.
TStructure Describe(const TRawStructure& Structure, TContext& Context);

// False when Describe gives a structure of this type only in the raw form
// (Undescribed) whatever its bytes: no description of the type, or of the OEM
// type for Context's vendor.
bool HasDescription(uint8_t Type, const TContext& Context);

// Bytes as lines of up to 16 upper-case hex pairs ("00 18 00 00"): the raw form
// of an undescribed structure and of the -u dump.
std::vector<std::string> HexLines(std::span<const uint8_t> Bytes);

// The structure type's display name ("BIOS Information", ..., "OEM-specific Type").
std::string_view TypeName(uint8_t Type);

}  // namespace usmbios::describe
