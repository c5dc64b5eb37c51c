#pragma once

// Internal: how a structure type's knowledge is written down. Each type is a
// TTypeEntry: its number and a list of TFieldRow rows (offset, width, minimum
// Length, kind, code table, bit list, unit), interpreted by one engine; custom
// code is attached only to fields whose encoding needs it. Not installed.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/byte_order.h"
#include "base/records.h"
#include "base/structure_bytes.h"
#include "smbios/catalog/codes.h"
#include "smbios/describe/describe.h"

namespace usmbios::describe::detail {

// View of one structure: its fields through the bounded TStructureBytes (every
// read past the formatted area gives 0), its strings, and the context.
class TView {
public:
    TView(const TRawStructure& Structure, const TContext& Context)
        : FS(Structure), FBytes(Structure.Formatted), FContext(Context) {}

    uint8_t Type() const { return FS.Type(); }
    uint8_t Length() const { return FS.Length(); }
    uint16_t Handle() const { return FS.Handle(); }
    const TContext& Context() const { return FContext; }
    const TRawStructure& Raw() const { return FS; }
    const TStructureBytes& Formatted() const { return FBytes; }

    // True when the formatted area holds Width bytes at Offset.
    bool Has(size_t Offset, size_t Width) const { return FBytes.Has(Offset, Width); }
    uint8_t U8(size_t Offset) const { return FBytes.U8(Offset); }
    uint16_t U16(size_t Offset) const { return FBytes.U16(Offset); }
    uint32_t U32(size_t Offset) const { return FBytes.U32(Offset); }
    uint64_t U64(size_t Offset) const { return FBytes.U64(Offset); }
    // Width bytes at Offset (1, 2, 4 or 8), little-endian.
    uint64_t Load(size_t Offset, size_t Width) const { return FBytes.Load(Offset, Width); }
    // The formatted bytes from Offset on (empty past the end).
    std::span<const uint8_t> Bytes(size_t Offset, size_t Count) const { return FBytes.Bytes(Offset, Count); }

    // String Number of the set as shown: "Not Specified" for 0, "<BAD INDEX>"
    // past the set's end, unprintable bytes shown as '.'.
    std::string String(uint8_t Number) const;
    // The string whose number is the byte at Offset.
    std::string StringAt(size_t Offset) const { return String(U8(Offset)); }
    // String Number as stored (empty when absent).
    std::string_view RawString(uint8_t Number) const;
    // String Number as stored, nothing when the set has no such string.
    std::optional<std::string_view> FindString(uint8_t Number) const;
    // Number of strings in the set.
    int StringCount() const;

    // True when the SMBIOS version is at least Major.Minor.
    bool VersionAtLeast(uint8_t Major, uint8_t Minor) const {
        return FContext.Major > Major || (FContext.Major == Major && FContext.Minor >= Minor);
    }

private:
    const TRawStructure& FS;
    TStructureBytes FBytes;
    const TContext& FContext;
};

// --- Code tables: the catalog's idiom (smbios/catalog/codes.h) -----------------

using catalog::TCodeTable;

// The code's text, or empty when it has none.
constexpr std::string_view FindCode(const TCodeTable& Table, uint32_t Code) {
    return catalog::StandardText(Table, Code);
}
// The code's text, or Table.Unlisted.
constexpr std::string_view CodeText(const TCodeTable& Table, uint32_t Code) {
    return catalog::StandardTextOr(Table, Code);
}

// Bit lists: each set bit with a row gives one list item, in row order.
struct TBitRow {
    uint8_t Bit;
    std::string_view Text;
};
using TBitTable = std::span<const TBitRow>;

// Appends the texts of the set bits of Value to Items.
void BitItems(const TBitTable& Table, uint64_t Value, std::vector<std::string>& Items);

// --- Field and type entries -----------------------------------------------------

enum class TKind : uint8_t {
    String,    // string number at Offset
    Decimal,   // unsigned number of Width bytes, "%u" plus " Unit" when Unit is set
    Hex,       // "0x%0*X" with 2*Width digits
    Handle,    // "0x%04X"
    Code,      // CodeText(*Codes, value & Mask)
    Bits,      // heading with BitItems(*Bits, value) as items; Text empty
    Custom,    // Custom(view, field) fills the field; false omits it
};

struct TFieldRow;
using TCustomField = bool (*)(const TView& View, const TFieldRow& Row, TField& Field);

struct TFieldRow {
    std::string_view Name;
    uint8_t Offset = 0;
    uint8_t Width = 1;
    TKind Kind = TKind::Decimal;
    const TCodeTable* Codes = nullptr;
    const TBitTable* Bits = nullptr;
    std::string_view Unit = {};
    TCustomField Custom = nullptr;
    uint8_t MinLength = 0;   // Length the structure needs for this field; 0: Offset + Width
    uint64_t Mask = ~uint64_t{0};
    uint8_t Shift = 0;                  // the value is (stored >> Shift) & Mask
    std::optional<uint64_t> Sentinel = {};  // a value meaning "none" (before Shift/Mask)
    std::string_view SentinelText = {}; // shown for Sentinel; empty omits the field
};

// The field's value as stored (Width bytes at Offset), before Shift and Mask.
inline uint64_t StoredValue(const TView& View, const TFieldRow& Row) {
    return View.Load(Row.Offset, Row.Width);
}

// Fully custom description of a structure (types whose layout is a list of
// items or depends on its own contents). Fills Structure.Sections.
using TCustomStructure = void (*)(const TView& View, TStructure& Structure);

struct TTypeEntry {
    uint8_t Type = 0;
    std::string_view Name = {};            // OEM types; a standard type's is the registry's (TypeName)
    std::span<const TFieldRow> Fields;     // interpreted in order
    TCustomStructure Custom = nullptr;      // used instead of Fields when set
};

// Fills one field from its row; false when the structure does not hold it or
// a custom field omits itself.
bool DescribeField(const TView& View, const TFieldRow& Row, TField& Field);

// Appends the fields of Types that the structure holds to Section, each read
// Shift bytes further on than its row says (for rows that follow a list of
// items whose size depends on the structure; MinLength moves along).
void DescribeFields(const TView& View, std::span<const TFieldRow> Rows, TSection& Section, size_t Shift = 0);

// The raw form used for structures without a description: "Header and Data"
// as hex lines of 16 bytes, then "Strings" when the set is not empty.
void DescribeRawData(const TView& View, TSection& Section);

// Takes the product name of a System Information structure (Length 6 or
// more) into Context, and its manufacturer where that is an OEM vendor with
// descriptions: a later structure naming another maker leaves the vendor as it
// was, as the classic decoder does.
void NoteSystem(const TView& View, TContext& Context);

// Per-family type lists, one source each.
std::span<const TTypeEntry> FirmwareTypes();    // 0-3
std::span<const TTypeEntry> ProcessorTypes();   // 4-7
std::span<const TTypeEntry> DeviceTypes();      // 8-15
std::span<const TTypeEntry> MemoryTypes();      // 16-20
std::span<const TTypeEntry> SystemTypes();      // 21-46, 126, 127
// True when Manufacturer names a vendor whose OEM structures are described.
bool IsOemVendor(std::string_view Manufacturer);
// OEM (128-255): the vendor-specific description for this context, or nullptr.
const TTypeEntry* FindOemEntry(uint8_t Type, const TContext& Context);

}  // namespace usmbios::describe::detail
