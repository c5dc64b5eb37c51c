// The engine that turns a type's entry rows into described fields, the bounded
// structure view, and the code-table and bit-list lookups shared by all types.

#include <array>
#include <cstdio>

#include "base/string_set.h"
#include "base/structure_types.h"
#include "smbios/describe/format.h"
#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// The string set as the table layer walks it: up to its empty string or the
// table's end, a string cut off by the end taken as far as it goes.
template <class Visit>
void ForEachString(std::span<const uint8_t> Strings, Visit&& visit) {
    const auto* set = reinterpret_cast<const char*>(Strings.data());
    if (!Strings.empty()) ForEachSetString(set, set + Strings.size(), visit);
}

std::optional<std::string_view> TView::FindString(uint8_t Number) const {
    std::optional<std::string_view> found;
    if (Number == 0) return found;
    ForEachString(FS.Strings, [&](int N, std::string_view Text) {
        if (N == Number) found = Text;
        return N < Number;
    });
    return found;
}

std::string_view TView::RawString(uint8_t Number) const { return FindString(Number).value_or(std::string_view()); }

int TView::StringCount() const {
    int count = 0;
    ForEachString(FS.Strings, [&](int, std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string TView::String(uint8_t Number) const {
    if (Number == 0) return "Not Specified";
    const auto found = FindString(Number);
    return found ? PrintableText(*found) : "<BAD INDEX>";
}

void BitItems(const TBitTable& Table, uint64_t Value, std::vector<std::string>& Items) {
    auto set = [&](const TBitRow& Row) { return Row.Bit < 64 && (Value >> Row.Bit) & 1; };
    Items.reserve(Items.size() + static_cast<size_t>(std::count_if(Table.begin(), Table.end(), set)));
    for (const TBitRow& row : Table)
        if (set(row)) Items.emplace_back(row.Text);
}

namespace {

bool FillField(const TView& View, const TFieldRow& Row, TField& Field) {
    const size_t need = Row.MinLength ? Row.MinLength : size_t{Row.Offset} + Row.Width;
    if (View.Length() < need) return false;
    Field.Name = Row.Name;
    Field.Unit = Row.Unit;
    switch (Row.Kind) {
        case TKind::String: Field.Kind = TFieldKind::String; break;
        case TKind::Handle: Field.Kind = TFieldKind::Handle; break;
        case TKind::Code: Field.Kind = TFieldKind::Code; break;
        default: break;  // custom fields set their own kind
    }
    const uint64_t stored = StoredValue(View, Row);
    if (Row.Sentinel && stored == *Row.Sentinel) {
        if (Row.SentinelText.empty()) return false;
        Field.Raw = stored;
        Field.Text = std::string(Row.SentinelText);
        return true;
    }
    if (Row.Kind == TKind::Custom) return Row.Custom && Row.Custom(View, Row, Field);
    const uint64_t value = (stored >> Row.Shift) & Row.Mask;
    Field.Raw = value;
    switch (Row.Kind) {
        case TKind::String: {
            const auto number = static_cast<uint8_t>(value);
            const auto found = View.FindString(number);
            if (number == 0) Field.Text = "Not Specified";
            else Field.Text = found ? PrintableText(*found) : "<BAD INDEX>";
            if (found && number == value) Field.StringBytes = std::string(*found);
            Field.Raw.reset();
            break;
        }
        case TKind::Decimal:
            Field.Text = std::to_string(value);
            if (!Row.Unit.empty()) (Field.Text += ' ') += Row.Unit;
            Field.Value = static_cast<int64_t>(value);
            break;
        case TKind::Hex: Field.Text = HexText(value, Row.Width * 2); break;
        case TKind::Handle: Field.Text = HexText(value, 4); break;
        case TKind::Code:
            if (Row.Codes) Field.Text = std::string(CodeText(*Row.Codes, static_cast<uint32_t>(value)));
            break;
        case TKind::Bits:
            if (Row.Bits) BitItems(*Row.Bits, value, Field.Items);
            break;
        case TKind::Custom: break;
    }
    return true;
}

}  // namespace

bool DescribeField(const TView& View, const TFieldRow& Row, TField& Field) {
    if (!FillField(View, Row, Field)) return false;
    // A value in bytes is a size, however the row or its custom code made it.
    if (Field.Kind == TFieldKind::Other && Field.Unit == "bytes") Field.Kind = TFieldKind::Size;
    return true;
}

void DescribeFields(const TView& View, std::span<const TFieldRow> Rows, TSection& Section, size_t Shift) {
    // Room for every row at once: a field is large, and growing the list one
    // by one moved each several times.
    Section.Fields.reserve(Section.Fields.size() + Rows.size());
    for (const TFieldRow& row : Rows) {
        TFieldRow shifted = row;
        if (Shift) {
            const size_t offset = shifted.Offset + Shift;
            const size_t need = (shifted.MinLength ? shifted.MinLength : size_t{shifted.Offset} + shifted.Width) + Shift;
            if (need > View.Length()) continue;
            shifted.Offset = static_cast<uint8_t>(offset);
            shifted.MinLength = static_cast<uint8_t>(need);
        }
        // Filled in place (the room is there): dropped again when the structure lacks it.
        if (!DescribeField(View, shifted, Section.Fields.emplace_back())) Section.Fields.pop_back();
    }
}

void DescribeRawData(const TView& View, TSection& Section) {
    TField data;
    data.Name = "Header and Data";
    data.Items = HexLines(View.Raw().Formatted);
    Section.Fields.push_back(std::move(data));
    // The heading comes with any byte in the set's first two, as in the classic
    // layout: a set that starts with a NUL but goes on has an empty list.
    const auto set = View.Raw().Strings;
    if ((set.empty() || set[0] == 0) && (set.size() < 2 || set[1] == 0)) return;
    const int count = View.StringCount();
    TField strings;
    strings.Name = "Strings";
    for (int i = 1; i <= count; ++i) strings.Items.push_back(View.String(static_cast<uint8_t>(i)));
    Section.Fields.push_back(std::move(strings));
}

namespace {

struct TRegistry {
    std::array<const TTypeEntry*, 256> ByType{};
    TRegistry() {
        for (auto list : {FirmwareTypes(), ProcessorTypes(), DeviceTypes(), MemoryTypes(), SystemTypes()})
            for (const TTypeEntry& entry : list) ByType[entry.Type] = &entry;
    }
};

const TRegistry& Registry() {
    static const TRegistry registry;
    return registry;
}

}  // namespace

}  // namespace usmbios::describe::detail

namespace usmbios::describe {

using namespace detail;

std::string FieldKey(std::string_view Name) {
    std::string key;
    bool gap = false;
    for (const char c : Name) {
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z', digit = c >= '0' && c <= '9';
        if (!lower && !upper && !digit) {
            gap = !key.empty();
            continue;
        }
        if (gap) key += '_';
        gap = false;
        key += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

const std::string& TStructure::Name() const {
    static const std::string none;
    return Sections.empty() ? none : Sections.front().Title;
}

const TField* TStructure::Find(std::string_view FieldName) const {
    for (const TSection& section : Sections)
        for (const TField& field : section.Fields)
            if (field.Name == FieldName) return &field;
    return nullptr;
}

std::vector<std::string> HexLines(std::span<const uint8_t> Bytes) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < Bytes.size(); at += 16)
        lines.push_back(HexBytes(Bytes.subspan(at, std::min<size_t>(16, Bytes.size() - at))));
    return lines;
}

std::string_view TypeName(uint8_t Type) {
    if (const TStructureType* row = FindStructureType(Type)) return row->Name;
    return Type >= 128 ? "OEM-specific Type" : "Unknown Type";
}

void detail::NoteSystem(const TView& View, TContext& Context) {
    if (View.Length() < 6) return;
    const std::string_view manufacturer = View.RawString(View.U8(USMBIOS_OFFSET(TSysInfo, Manufacturer)));
    if (IsOemVendor(manufacturer)) Context.Vendor = std::string(manufacturer);
    Context.Product = std::string(View.RawString(View.U8(USMBIOS_OFFSET(TSysInfo, ProductName))));
}

bool HasDescription(uint8_t Type, const TContext& Context) {
    return (Type >= 128 ? FindOemEntry(Type, Context) : Registry().ByType[Type]) != nullptr;
}

TStructure Describe(const TRawStructure& Structure, TContext& Context) {
    TStructure out;
    out.Handle = Structure.Handle();
    out.Type = Structure.Type();
    out.Length = Structure.Length();
    out.Offset = Structure.Offset;
    out.Truncated = Structure.Truncated;
    if (out.Truncated) return out;
    if (Structure.LengthFixed)
        out.Notices.push_back({"Invalid entry length (" + std::to_string(Structure.Length()) + "). Fixed up to " +
                                   std::to_string(Structure.Formatted.size()) + ".",
                               false});
    const TView view(Structure, Context);
    const TTypeEntry* entry = out.Type >= 128 ? FindOemEntry(out.Type, Context) : Registry().ByType[out.Type];
    if (!entry) {
        TSection section;
        section.Title = std::string(TypeName(out.Type));
        DescribeRawData(view, section);
        out.Sections.push_back(std::move(section));
        out.Undescribed = true;
    } else if (entry->Custom) {
        entry->Custom(view, out);
    } else {
        TSection section;
        section.Title = std::string(entry->Name.empty() ? TypeName(out.Type) : entry->Name);
        DescribeFields(view, entry->Fields, section);
        out.Sections.push_back(std::move(section));
    }
    if (out.Type == 1 && !Context.SystemIdentified) NoteSystem(view, Context);
    return out;
}

}  // namespace usmbios::describe
