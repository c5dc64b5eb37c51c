#include "smbios/render/reports.h"

#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"
#include "smbios/render/layout_document.h"

namespace usmbios::render {

namespace {

void Plain(std::string& Out, std::string_view TableText) { AppendPlainText(Out, AnsiToUtf8(TableText)); }

// A table string (Windows-1252) in JSON; null when absent.
void JsonOptional(TJsonWriter& Json, const std::optional<std::string>& Value) {
    if (Value) Json.String(AnsiToUtf8(*Value));
    else Json.Null();
}

// The document's object opened: with the keys every document starts with
// when the sources are known, each of "source" and "entryPoint" holding "old"
// and "new".
void JsonOpen(TJsonWriter& Json, const TReportSource& Source) {
    if (!Source.Table || !Source.New) {
        Json.BeginObject();
    } else {
        JsonTool(Json, Source.Tool);
        Json.Key("source").BeginObject();
        for (const auto& [key, table] : {std::pair{"old", Source.Table}, {"new", Source.New}}) {
            Json.Key(key).BeginObject().Key("kind").String(table->Source.Kind);
            if (!table->Source.Path.empty()) Json.Key("path").String(table->Source.Path);
            Json.End();
        }
        Json.End().Key("entryPoint").BeginObject();
        for (const auto& [key, table] : {std::pair{"old", Source.Table}, {"new", Source.New}}) {
            Json.Key(key);
            JsonEntryPointValue(Json, *table);
        }
        Json.End();
    }
}

}  // namespace

void WriteDifference(const nimra_hardware::TDifference& D, bool Json, TOutputSink& Out, const TReportSource& Source) {
    std::string& out = Out.Text();
    if (Json) {
        TJsonWriter json(out, TJsonWriter::TStyle::Spaced);
        const auto entries = [&](std::string_view Key, const std::vector<nimra_hardware::TDifferenceEntry>& List,
                                 bool Fields) {
            json.Break("\n  ").Key(Key).BeginArray();
            for (const auto& e : List) {
                json.Break("\n    ").BeginObject().Key("type").Unsigned(e.Type).Key("handle").Unsigned(e.Handle);
                json.Key("name").String(AnsiToUtf8(e.Name));
                if (Fields) {
                    json.Key("field").String(e.Field);
                    json.Key("old").String(AnsiToUtf8(e.Old)).Key("new").String(AnsiToUtf8(e.New));
                }
                json.End();
                Out.Drain();
            }
            if (!List.empty()) json.Break("\n  ");
            json.End();
        };
        JsonOpen(json, Source);
        entries("added", D.Added, false);
        entries("removed", D.Removed, false);
        entries("changed", D.Changed, true);
        json.Break("\n  ").Key("fingerprintChanged");
        if (D.FingerprintChanged) json.Bool(*D.FingerprintChanged);
        else json.Null();
        json.Break("\n  ").Key("fingerprintPieces").BeginArray();
        for (const auto& piece : D.Pieces) json.String(piece.Piece);
        json.End();
        json.Break("\n  ").Key("fingerprintFields").BeginArray();
        for (const auto& piece : D.Pieces)
            for (const auto& f : piece.Fields) {
                json.Break("\n    ").BeginObject().Key("piece").String(piece.Piece);
                json.Key("structure").String(f.Structure).Key("field").String(f.Field);
                json.Key("old").String(AnsiToUtf8(f.Old)).Key("new").String(AnsiToUtf8(f.New)).End();
            }
        if (!json.Empty()) json.Break("\n  ");
        json.End();
        json.Break("\n  ").Key("machineIdChanged").Bool(D.MachineIdChanged);
        json.Break("\n").End();
        out += '\n';
        return;
    }
    if (!D.Added.empty() || !D.Removed.empty() || !D.Changed.empty()) {
        for (const auto& e : D.Added) {
            out += "Added: ";
            Plain(out, e.Name);
            out += '\n';
        }
        for (const auto& e : D.Removed) {
            out += "Removed: ";
            Plain(out, e.Name);
            out += '\n';
        }
        for (const auto& e : D.Changed) {
            out += "Changed: ";
            Plain(out, e.Name);
            out += ": ";
            Plain(out, e.Field);
            out += ": ";
            Plain(out, e.Old.empty() ? std::string("(none)") : e.Old);
            out += " \xE2\x86\x92 ";
            Plain(out, e.New.empty() ? std::string("(none)") : e.New);
            out += '\n';
            Out.Drain();
        }
    } else {
        out += "No structure differs.\n";
    }
    out += "Fingerprint: ";
    if (!D.FingerprintChanged) out += "not computable for both tables\n";
    else if (!*D.FingerprintChanged) out += "unchanged\n";
    else {
        out += "changed\n";
        for (const auto& piece : D.Pieces)
            for (const auto& f : piece.Fields) {
                out += "  ";
                out += f.Structure;
                out += ": ";
                if (f.Field.empty()) {
                    out += "bytes past the structure's formatted area (its strings)\n";
                    continue;
                }
                Plain(out, f.Field);
                out += ' ';
                Plain(out, f.Old);
                out += " \xE2\x86\x92 ";
                Plain(out, f.New);
                out += '\n';
            }
    }
    out += "Machine ID: ";
    out += D.MachineIdChanged ? "changed\n" : "unchanged\n";
}

}  // namespace usmbios::render
