#include "document.h"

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

void FieldValueText(std::string& out, const TField& f) {
    using K = TField::TKind;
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
                out += "\n    ";
                AppendUnsigned(out, i + 1);
                out += ": ";
                AppendPlainText(out, f.Items[i]);
            }
            if (f.Items.empty()) out += "(none)";
            break;
    }
    if (!f.Unit.empty() && f.Kind != K::Text && f.Kind != K::Code && f.Kind != K::List) {
        out += ' ';
        out += f.Unit;
    }
}

void FieldValueJson(std::string& out, const TField& f) {
    using K = TField::TKind;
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

void HexBytes(std::string& out, const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    for (const uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

}  // namespace

void RenderStructuresText(std::string& out, const TTableSummary& summary,
                          const std::vector<TStructureView>& views) {
    SummaryLine(out, summary);
    for (const auto& v : views) {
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
            const size_t valueStart = out.size();
            out += ' ';
            FieldValueText(out, f);
            // No trailing space after an empty value or before a list's lines.
            if (out.size() == valueStart + 1 || out[valueStart + 1] == '\n') out.erase(valueStart, 1);
            out += '\n';
        }
    }
}

void RenderStructuresJson(std::string& out, const TTableSummary& summary,
                          const std::vector<TStructureView>& views) {
    out += "{\n";
    JsonSummary(out, summary);
    out += "  \"structures\": [";
    for (size_t i = 0; i < views.size(); ++i) {
        const auto& v = views[i];
        out += i ? ",\n    " : "\n    ";
        JsonEntryHead(out, v.Offset, v.Type, v.Length, v.Handle);
        out += ", \"wrapped\": ";
        out += v.Wrapped ? "true" : "false";
        out += ",\n     \"fields\": {";
        for (size_t k = 0; k < v.Fields.size(); ++k) {
            const auto& f = v.Fields[k];
            if (k) out += ", ";
            AppendJsonString(out, f.Key);
            out += ": ";
            FieldValueJson(out, f);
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
    }
    out += views.empty() ? "]\n}\n" : "\n  ]\n}\n";
}

void RenderListText(std::string& out, const TTableSummary& summary, const std::vector<TListEntry>& list) {
    SummaryLine(out, summary);
    out += "  offset  type  length  handle  name\n";
    for (const auto& e : list) {
        std::string cell;
        auto column = [&](std::string text, size_t width) {
            if (text.size() < width) out.append(width - text.size(), ' ');
            out += text;
        };
        cell.clear();
        AppendDecimal(cell, e.Offset);
        column(cell, 8);
        cell.clear();
        AppendUnsigned(cell, e.Type);
        column(cell, 6);
        cell.clear();
        AppendUnsigned(cell, e.Length);
        column(cell, 8);
        cell.clear();
        AppendHex(cell, e.Handle, 4);
        column(cell, 8);
        out += "  ";
        out += TypeName(e.Type);
        out += '\n';
    }
}

void RenderListJson(std::string& out, const TTableSummary& summary, const std::vector<TListEntry>& list) {
    out += "{\n";
    JsonSummary(out, summary);
    out += "  \"structures\": [";
    for (size_t i = 0; i < list.size(); ++i) {
        out += i ? ",\n    " : "\n    ";
        JsonEntryHead(out, list[i].Offset, list[i].Type, list[i].Length, list[i].Handle);
        out += '}';
    }
    out += list.empty() ? "]\n}\n" : "\n  ]\n}\n";
}

void RenderHashText(std::string& out, const THashResult& hash) {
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

void RenderHashJson(std::string& out, const TTableSummary& summary, const THashResult& hash) {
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
