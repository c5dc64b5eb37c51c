#include "smbios/render/reports.h"

#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"
#include "smbios/render/layout_document.h"

namespace usmbios::render {

namespace {

void Plain(std::string& Out, std::string_view TableText) { AppendPlainText(Out, AnsiToUtf8(TableText)); }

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

constexpr const char* kArrow = " \xE2\x86\x92 ";

}  // namespace

TDifferenceWriter::TDifferenceWriter(bool Json, TOutputSink& Out, const TReportSource& Source)
    : FJson(Json), FOut(Out), FWriter(Out.Text(), TJsonWriter::TStyle::Spaced) {
    if (!FJson) return;
    JsonOpen(FWriter, Source);
    FWriter.Break("\n  ").Key("added").BeginArray();
}

void TDifferenceWriter::Reach(TList List) {
    static constexpr const char* kKeys[] = {"added", "removed", "changed"};
    while (FList < List) {
        if (FJson) {
            if (!FWriter.Empty()) FWriter.Break("\n  ");
            FWriter.End();
        }
        FList = static_cast<TList>(static_cast<int>(FList) + 1);
        if (FJson && FList != TList::Done) FWriter.Break("\n  ").Key(kKeys[static_cast<int>(FList)]).BeginArray();
    }
}

void TDifferenceWriter::Listed(TList List, std::string_view Label, const nimra_hardware::TDifferenceEntry& E) {
    Reach(List);
    FAny = true;
    if (FJson) {
        FWriter.Break("\n    ").BeginObject().Key("type").Unsigned(E.Type).Key("handle").Unsigned(E.Handle);
        FWriter.Key("name").String(AnsiToUtf8(E.Name)).End();
    } else {
        std::string& out = FOut.Text();
        out += Label;
        Plain(out, E.Name);
        out += '\n';
    }
    FOut.Drain();
}

void TDifferenceWriter::Added(const nimra_hardware::TDifferenceEntry& E) { Listed(TList::Added, "Added: ", E); }

void TDifferenceWriter::Removed(const nimra_hardware::TDifferenceEntry& E) { Listed(TList::Removed, "Removed: ", E); }

void TDifferenceWriter::Changed(const nimra_hardware::TDifferenceEntry& E) {
    Reach(TList::Changed);
    FAny = true;
    if (FJson) {
        FWriter.Break("\n    ").BeginObject().Key("type").Unsigned(E.Type).Key("handle").Unsigned(E.Handle);
        FWriter.Key("name").String(AnsiToUtf8(E.Name));
        FWriter.Key("field").String(E.Field);
        FWriter.Key("old").String(AnsiToUtf8(E.Old)).Key("new").String(AnsiToUtf8(E.New));
        if (!E.Offsets.empty()) {
            FWriter.Key("offsets").BeginArray();
            for (const std::string& run : E.Offsets) FWriter.String(run);
            FWriter.End();
        }
        FWriter.End();
    } else {
        std::string& out = FOut.Text();
        out += "Changed: ";
        Plain(out, E.Name);
        out += ": ";
        Plain(out, E.Field);
        out += ": ";
        Plain(out, E.Old.empty() ? std::string("(none)") : E.Old);
        out += kArrow;
        Plain(out, E.New.empty() ? std::string("(none)") : E.New);
        out += '\n';
    }
    FOut.Drain();
}

void TDifferenceWriter::Finish(const nimra_hardware::TDifference& D) {
    Reach(TList::Done);
    std::string& out = FOut.Text();
    if (FJson) {
        TJsonWriter& json = FWriter;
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
    if (!FAny) out += "No structure differs.\n";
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
                out += kArrow;
                Plain(out, f.New);
                out += '\n';
            }
    }
    out += "Machine ID: ";
    out += D.MachineIdChanged ? "changed\n" : "unchanged\n";
}

void WriteDifference(const nimra_hardware::TDifference& D, bool Json, TOutputSink& Out, const TReportSource& Source) {
    TDifferenceWriter writer(Json, Out, Source);
    for (const auto& e : D.Added) writer.Added(e);
    for (const auto& e : D.Removed) writer.Removed(e);
    for (const auto& e : D.Changed) writer.Changed(e);
    writer.Finish(D);
}

}  // namespace usmbios::render
