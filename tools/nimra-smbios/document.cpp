#include "document.h"

#include <algorithm>
#include <cmath>

#include "smbios/types.h"
#include "text.h"

namespace nimra_tool {

namespace {

std::string_view TypeName(uint8_t Type) { return usmbios::SMBiosTablesDescr[Type]; }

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

void FieldValueJson(TOutputSink& sink, const TField& f) {
    using K = TField::TKind;
    std::string& out = sink.Text();
    switch (f.Kind) {
        case K::Text:
        case K::Code: AppendJsonString(out, f.Text); break;
        case K::Signed: AppendDecimal(out, f.Signed); break;
        case K::Unsigned:
        case K::Hex: AppendUnsigned(out, f.Unsigned); break;
        case K::Real:
            if (std::isfinite(f.Real)) AppendReal(out, f.Real);
            else out += "null";  // JSON has no NaN or infinity
            break;
        case K::Boolean: out += f.Boolean ? "true" : "false"; break;
        case K::List:
            out += '[';
            for (size_t i = 0; i < f.Items.size(); ++i) {
                if (i) out += ", ";
                AppendJsonString(out, f.Items[i]);
            }
            out += ']';
            break;
        case K::StringSet:
            out += '[';
            ForEachSetString(
                sink, f.Set, [&](size_t i) { out += i ? ", \"" : "\""; },
                [&](const std::string& text) { AppendJsonEscaped(out, text); }, [&] { out += '"'; });
            out += ']';
            break;
    }
}

void JsonSummary(std::string& out, const TTableSummary& s) {
    out += "  \"source\": {\"kind\": ";
    AppendJsonString(out, s.Source.Kind);
    if (!s.Source.Path.empty()) {
        out += ", \"path\": ";
        AppendJsonString(out, s.Source.Path);
    }
    if (!s.Source.Note.empty()) {
        out += ", \"note\": ";
        AppendJsonString(out, s.Source.Note);
    }
    out += "},\n  \"smbiosVersion\": ";
    AppendJsonString(out, s.Version);
    out += ",\n  \"tableLength\": ";
    AppendUnsigned(out, s.Length);
    out += ",\n  \"structureCount\": ";
    AppendUnsigned(out, s.StructureCount);
    out += ",\n";
}

void JsonEntryHead(std::string& out, int32_t offset, uint8_t type, uint8_t length, uint16_t handle) {
    out += "{\"handle\": ";
    AppendUnsigned(out, handle);
    out += ", \"type\": ";
    AppendUnsigned(out, type);
    out += ", \"typeName\": ";
    AppendJsonString(out, TypeName(type));
    out += ", \"offset\": ";
    AppendDecimal(out, offset);
    out += ", \"length\": ";
    AppendUnsigned(out, length);
}

// The JSON document around a table's structures: the summary, then one array
// element per item, its head written here and the rest by Rest(item).
template <class T, class Rest>
void JsonDocument(TOutputSink& sink, const TTableSummary& summary, TSequence<T>& items, Rest&& rest) {
    std::string& out = sink.Text();
    out += "{\n";
    JsonSummary(out, summary);
    out += "  \"structures\": [";
    T item;
    bool first = true;
    while (items.Next(item)) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        JsonEntryHead(out, item.Offset, item.Type, item.Length, item.Handle);
        rest(item);
        sink.Drain();
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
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
    std::string& out = sink.Text();
    JsonDocument(sink, summary, views, [&](const TStructureView& v) {
        out += ", \"wrapped\": ";
        out += v.Wrapped ? "true" : "false";
        out += ",\n     \"fields\": {";
        for (size_t k = 0; k < v.Fields.size(); ++k) {
            const auto& f = v.Fields[k];
            if (k) out += ", ";
            AppendJsonString(out, f.Key);
            out += ": ";
            FieldValueJson(sink, f);
            if (f.Kind == TField::TKind::Code) {
                out += ", ";
                std::string key(f.Key);
                key += "Code";
                AppendJsonString(out, key);
                out += ": ";
                AppendUnsigned(out, f.Unsigned);
            }
        }
        out += "}}";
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
        out += TypeName(e.Type);
        out += '\n';
        sink.Drain();
    }
}

void RenderListJson(TOutputSink& sink, const TTableSummary& summary, TSequence<TListEntry>& list) {
    JsonDocument(sink, summary, list, [&](const TListEntry&) { sink.Text() += '}'; });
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
    std::string& out = sink.Text();
    out += "{\n";
    JsonSummary(out, summary);
    out += "  \"fingerprint\": \"";
    HexBytes(out, hash.Fingerprint);
    out += "\",\n  \"fingerprintLength\": ";
    AppendUnsigned(out, hash.Fingerprint.size());
    out += ",\n  \"processorId\": ";
    AppendDecimal(out, hash.ProcessorID);
    out += ",\n  \"processorIdHex\": \"";
    AppendHex(out, static_cast<uint64_t>(hash.ProcessorID), 16);
    out += "\"\n}\n";
}

}  // namespace nimra_tool
