#include "smbios/render/classes_view.h"

#include <algorithm>

#include "base/structure_types.h"
#include "smbios/describe/describe.h"
#include "smbios/types.h"
#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"
#include "smbios/render/layout_document.h"

namespace usmbios::render {

namespace {

std::string_view TypeName(uint8_t Type) { return usmbios::SMBiosTablesDescr[Type]; }

// The list's name of a type: the information classes' name, or where they have
// none ("Not Supported": types 43 and above) the described view's name.
std::string_view ListTypeName(uint8_t Type) {
    const std::string_view name = TypeName(Type);
    return name == usmbios::detail::kNotSupported ? usmbios::describe::TypeName(Type) : name;
}

void SummaryLine(std::string& out, const TTableSummary& s) {
    out += "SMBIOS ";
    out += s.Version;
    out += ", ";
    AppendUnsigned(out, s.Length);
    out += " bytes, ";
    AppendUnsigned(out, s.StructureCount);
    out += s.StructureCount == 1 ? " structure (" : " structures (";
    out += s.Source.Kind;
    if (!s.Source.Path.empty()) {
        out += ": ";
        AppendPlainText(out, s.Source.Path);
    }
    out += ")\n";
    if (!s.Source.Note.empty()) {
        out += "Note: ";
        AppendPlainText(out, s.Source.Note);
        out += '\n';
    }
}

// Each string of a raw string set as UTF-8, in slices of at most kSliceBytes
// input bytes, so a long string is never held whole: Begin(i) before string i,
// Slice(text) for each of its pieces, End() after it. Drains after each string.
constexpr size_t kSliceBytes = 16 * 1024;

template <class Begin, class Slice, class End>
void ForEachSetString(TOutputSink& sink, std::string_view set, Begin&& begin, Slice&& slice, End&& end) {
    size_t index = 0;
    for (size_t p = 0; p < set.size();) {
        size_t stop = set.find('\0', p);
        if (stop == std::string_view::npos) stop = set.size();
        begin(index++);
        for (size_t at = p; at < stop; at += kSliceBytes) {
            slice(AnsiToUtf8(set.substr(at, std::min(kSliceBytes, stop - at))));
            sink.Drain();
        }
        end();
        sink.Drain();
        p = stop + 1;
    }
}

bool IsListKind(TField::TKind Kind) { return Kind == TField::TKind::List || Kind == TField::TKind::StringSet; }

// The field's line(s) after "  Key:": " value" (nothing for an empty text), or
// one line per list item.
void FieldValueText(TOutputSink& sink, const TField& f) {
    using K = TField::TKind;
    std::string& out = sink.Text();
    if ((f.Kind == K::Text || f.Kind == K::Code) && f.Text.empty()) return;
    auto item = [&](size_t i) {
        out += "\n    ";
        AppendUnsigned(out, i + 1);
        out += ": ";
    };
    if (!IsListKind(f.Kind)) out += ' ';
    switch (f.Kind) {
        case K::Text: AppendPlainText(out, f.Text); break;
        case K::Code:
            AppendPlainText(out, f.Text);
            if (f.Text == "Unknown") {
                out += " (";
                AppendHex(out, f.Unsigned, f.HexDigits ? f.HexDigits : 2);
                out += ')';
            }
            break;
        case K::Signed: AppendDecimal(out, f.Signed); break;
        case K::Unsigned: AppendUnsigned(out, f.Unsigned); break;
        case K::Hex: AppendHex(out, f.Unsigned, f.HexDigits); break;
        case K::Real: AppendReal(out, f.Real); break;
        case K::Boolean: out += f.Boolean ? "yes" : "no"; break;
        case K::List:
            for (size_t i = 0; i < f.Items.size(); ++i) {
                item(i);
                AppendPlainText(out, f.Items[i]);
            }
            if (f.Items.empty()) out += " (none)";
            break;
        case K::StringSet:
            ForEachSetString(
                sink, f.Set, item, [&](const std::string& text) { AppendPlainText(out, text); }, [] {});
            if (f.Set.empty()) out += " (none)";
            break;
    }
    if (!f.Unit.empty() && f.Kind != K::Text && f.Kind != K::Code && !IsListKind(f.Kind)) {
        out += ' ';
        out += f.Unit;
    }
}

void FieldValueJson(TOutputSink& sink, TJsonWriter& json, const TField& f) {
    using K = TField::TKind;
    switch (f.Kind) {
        case K::Text:
        case K::Code: json.String(f.Text); break;
        case K::Signed: json.Signed(f.Signed); break;
        case K::Unsigned:
        case K::Hex: json.Unsigned(f.Unsigned); break;
        case K::Real: json.Real(f.Real); break;
        case K::Boolean: json.Bool(f.Boolean); break;
        case K::List:
            json.BeginArray();
            for (const std::string& item : f.Items) json.String(item);
            json.End();
            break;
        case K::StringSet:
            json.BeginArray();
            ForEachSetString(
                sink, f.Set, [&](size_t) { json.StringBegin(); },
                [&](const std::string& text) { json.StringPiece(text); }, [&] { json.StringEnd(); });
            json.End();
            break;
    }
}

// The document's object opened with the keys every document starts with, then the table's summary.
void JsonSummary(TJsonWriter& json, const TTableSummary& s) {
    if (s.Table) {
        JsonStart(json, s.Tool, *s.Table);
    } else {
        JsonTool(json, s.Tool);
        JsonSource(json, s.Source);
        json.Key("entryPoint").Null();
    }
    json.Break("\n  ").Key("smbiosVersion").String(s.Version);
    json.Break("\n  ").Key("tableLength").Unsigned(s.Length);
    json.Break("\n  ").Key("structureCount").Unsigned(s.StructureCount);
}

void JsonEntryHead(TJsonWriter& json, int32_t offset, uint8_t type, std::string_view name, uint8_t length,
                   uint16_t handle) {
    json.BeginObject().Key("handle").Unsigned(handle).Key("type").Unsigned(type);
    json.Key("typeName").String(name).Key("offset").Signed(offset).Key("length").Unsigned(length);
}

// The JSON document around a table's structures: the summary, then one array
// element per item, its head written here and the rest by Rest(item).
template <class T, class Rest>
void JsonDocument(TOutputSink& sink, const TTableSummary& summary, TSequence<T>& items, Rest&& rest,
                  std::string_view (*name)(uint8_t) = TypeName) {
    TJsonWriter json(sink.Text(), TJsonWriter::TStyle::Spaced);
    JsonSummary(json, summary);
    json.Break("\n  ").Key("structures").BeginArray();
    T item;
    while (items.Next(item)) {
        json.Break("\n    ");
        JsonEntryHead(json, item.Offset, item.Type, name(item.Type), item.Length, item.Handle);
        rest(json, item);
        json.End();
        sink.Drain();
    }
    if (!json.Empty()) json.Break("\n  ");
    json.End().Break("\n").End();
    sink.Text() += '\n';
}

void HexBytes(std::string& out, const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    for (const uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

}  // namespace

void RenderStructuresText(TOutputSink& sink, const TTableSummary& summary, TSequence<TStructureView>& views) {
    std::string& out = sink.Text();
    SummaryLine(out, summary);
    TStructureView v;
    while (views.Next(v)) {
        out += "\nHandle ";
        AppendHex(out, v.Handle, 4);
        out += ": ";
        out += TypeName(v.Type);
        out += " (type ";
        AppendUnsigned(out, v.Type);
        out += ", offset ";
        AppendDecimal(out, v.Offset);
        out += ", length ";
        AppendUnsigned(out, v.Length);
        out += v.Wrapped ? ")\n" : ", not wrapped)\n";
        for (const auto& f : v.Fields) {
            out += "  ";
            out += f.Key;
            out += ':';
            FieldValueText(sink, f);
            out += '\n';
        }
        sink.Drain();
    }
}

void RenderStructuresJson(TOutputSink& sink, const TTableSummary& summary, TSequence<TStructureView>& views) {
    JsonDocument(sink, summary, views, [&](TJsonWriter& json, const TStructureView& v) {
        json.Key("wrapped").Bool(v.Wrapped);
        json.Break("\n     ").Key("fields").BeginObject();
        for (const TField& f : v.Fields) {
            json.Key(f.Key);
            FieldValueJson(sink, json, f);
            if (f.Kind == TField::TKind::Code) json.Key(std::string(f.Key) + "Code").Unsigned(f.Unsigned);
        }
        json.End();
    });
}

void RenderListText(TOutputSink& sink, const TTableSummary& summary, TSequence<TListEntry>& list) {
    std::string& out = sink.Text();
    SummaryLine(out, summary);
    out += "  offset  type  length  handle  name\n";
    std::string cell;
    auto column = [&](size_t width) {
        if (cell.size() < width) out.append(width - cell.size(), ' ');
        out += cell;
        cell.clear();
    };
    TListEntry e;
    while (list.Next(e)) {
        AppendDecimal(cell, e.Offset);
        column(8);
        AppendUnsigned(cell, e.Type);
        column(6);
        AppendUnsigned(cell, e.Length);
        column(8);
        AppendHex(cell, e.Handle, 4);
        column(8);
        out += "  ";
        out += ListTypeName(e.Type);
        out += '\n';
        sink.Drain();
    }
}

void RenderListJson(TOutputSink& sink, const TTableSummary& summary, TSequence<TListEntry>& list) {
    JsonDocument(sink, summary, list, [](TJsonWriter&, const TListEntry&) {}, ListTypeName);
}

void RenderHashText(TOutputSink& sink, const THashResult& hash) {
    std::string& out = sink.Text();
    out += "Fingerprint (";
    AppendUnsigned(out, hash.Fingerprint.size());
    out += " bytes): ";
    HexBytes(out, hash.Fingerprint);
    out += "\nProcessor ID: ";
    AppendDecimal(out, hash.ProcessorID);
    out += " (";
    AppendHex(out, static_cast<uint64_t>(hash.ProcessorID), 16);
    out += ")\n";
}

void RenderHashJson(TOutputSink& sink, const TTableSummary& summary, const THashResult& hash) {
    TJsonWriter json(sink.Text(), TJsonWriter::TStyle::Spaced);
    JsonSummary(json, summary);
    std::string text;
    HexBytes(text, hash.Fingerprint);
    json.Break("\n  ").Key("fingerprint").String(text);
    json.Break("\n  ").Key("fingerprintLength").Unsigned(hash.Fingerprint.size());
    json.Break("\n  ").Key("processorId").Signed(hash.ProcessorID);
    text.clear();
    AppendHex(text, static_cast<uint64_t>(hash.ProcessorID), 16);
    json.Break("\n  ").Key("processorIdHex").String(text);
    json.Break("\n").End();
    sink.Text() += '\n';
}

}  // namespace usmbios::render
