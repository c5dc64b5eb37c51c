#include "identity_view.h"

#include "text.h"

namespace nimra_tool {

namespace {

using usmbios::identity::TComponent;

void Plain(std::string& Out, std::string_view TableText) { AppendPlainText(Out, AnsiToUtf8(TableText)); }

void JsonTableString(std::string& Out, std::string_view TableText) { AppendJsonString(Out, AnsiToUtf8(TableText)); }

void JsonOptional(std::string& Out, const std::optional<std::string>& Value) {
    if (Value) JsonTableString(Out, *Value);
    else Out += "null";
}

void JsonBool(std::string& Out, bool Value) { Out += Value ? "true" : "false"; }

}  // namespace

void WriteIdentity(const usmbios::identity::TIdentity& Id, bool Json, TOutputSink& Out) {
    std::string& out = Out.Text();
    if (Json) {
        out += "{\n  \"uuid\": ";
        JsonOptional(out, Id.Uuid);
        out += ",\n  \"machineId\": ";
        JsonOptional(out, Id.MachineId);
        out += ",\n  \"machineIdReason\": ";
        JsonOptional(out, Id.MachineId ? std::nullopt : std::optional(Id.NoMachineIdReason));
        out += ",\n  \"virtualMachine\": ";
        JsonOptional(out, Id.VirtualMachine);
        out += ",\n  \"components\": [";
        for (size_t i = 0; i < Id.Components.size(); ++i) {
            const TComponent& c = Id.Components[i];
            out += i ? ",\n    {\"name\": " : "\n    {\"name\": ";
            AppendJsonString(out, c.Name);
            out += ", \"value\": ";
            JsonOptional(out, c.Verdict == usmbios::identity::TVerdict::Absent ? std::nullopt : std::optional(c.Value));
            out += ", \"usable\": ";
            JsonBool(out, c.Usable());
            out += ", \"reason\": ";
            if (c.Usable()) out += "null";
            else AppendJsonString(out, usmbios::identity::VerdictText(c.Verdict));
            out += ", \"stable\": ";
            JsonBool(out, c.Stable);
            out += '}';
            Out.Drain();
        }
        out += "\n  ]\n}\n";
        return;
    }
    out += "Machine ID: ";
    if (Id.MachineId) out += *Id.MachineId;
    else out += "none (" + Id.NoMachineIdReason + ")";
    out += "\nUUID: ";
    if (Id.Uuid) Plain(out, *Id.Uuid);
    else out += "none";
    out += "\nVirtual machine: ";
    if (Id.VirtualMachine) out += *Id.VirtualMachine;
    else out += "none detected";
    out += "\n\nComponents (* the machine ID is computed over these):\n";
    for (const TComponent& c : Id.Components) {
        out += c.Stable ? "  * " : "    ";
        out += c.Name;
        out += ": ";
        if (c.Verdict == usmbios::identity::TVerdict::Absent) out += "-";
        else Plain(out, c.Value);
        out += " (";
        out += usmbios::identity::VerdictText(c.Verdict);
        out += ")\n";
        Out.Drain();
    }
}

void WriteDifference(const nimra_hardware::TDifference& D, bool Json, TOutputSink& Out) {
    std::string& out = Out.Text();
    if (Json) {
        auto entries = [&](const char* Key, const std::vector<nimra_hardware::TDifferenceEntry>& List, bool Fields) {
            out += "  \"";
            out += Key;
            out += "\": [";
            for (size_t i = 0; i < List.size(); ++i) {
                const auto& e = List[i];
                out += i ? ",\n    {\"type\": " : "\n    {\"type\": ";
                AppendUnsigned(out, e.Type);
                out += ", \"handle\": ";
                AppendUnsigned(out, e.Handle);
                out += ", \"name\": ";
                JsonTableString(out, e.Name);
                if (Fields) {
                    out += ", \"field\": ";
                    AppendJsonString(out, e.Field);
                    out += ", \"old\": ";
                    JsonTableString(out, e.Old);
                    out += ", \"new\": ";
                    JsonTableString(out, e.New);
                }
                out += '}';
                Out.Drain();
            }
            out += List.empty() ? "],\n" : "\n  ],\n";
        };
        out += "{\n";
        entries("added", D.Added, false);
        entries("removed", D.Removed, false);
        entries("changed", D.Changed, true);
        out += "  \"fingerprintChanged\": ";
        if (D.FingerprintChanged) JsonBool(out, *D.FingerprintChanged);
        else out += "null";
        out += ",\n  \"fingerprintPieces\": [";
        for (size_t i = 0; i < D.Pieces.size(); ++i) {
            if (i) out += ", ";
            AppendJsonString(out, D.Pieces[i].Piece);
        }
        out += "],\n  \"fingerprintFields\": [";
        bool first = true;
        for (const auto& piece : D.Pieces)
            for (const auto& f : piece.Fields) {
                out += first ? "\n    {\"piece\": " : ",\n    {\"piece\": ";
                first = false;
                AppendJsonString(out, piece.Piece);
                out += ", \"structure\": ";
                AppendJsonString(out, f.Structure);
                out += ", \"field\": ";
                AppendJsonString(out, f.Field);
                out += ", \"old\": ";
                JsonTableString(out, f.Old);
                out += ", \"new\": ";
                JsonTableString(out, f.New);
                out += '}';
            }
        out += first ? "],\n  \"machineIdChanged\": " : "\n  ],\n  \"machineIdChanged\": ";
        JsonBool(out, D.MachineIdChanged);
        out += "\n}\n";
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

}  // namespace nimra_tool
