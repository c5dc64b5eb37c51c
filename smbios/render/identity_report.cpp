// The identity report, text or JSON. A layer of its own, since the shared
// library hands the same JSON document to hosts (nimra_identity_json).

#include "smbios/render/identity_report.h"

#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"

namespace usmbios::render {

namespace {

using usmbios::identity::TComponent;

void PlainText(std::string& Out, std::string_view TableText) { AppendPlainText(Out, AnsiToUtf8(TableText)); }

// A table string (Windows-1252) in JSON; null when absent.
void JsonText(TJsonWriter& Json, const std::optional<std::string>& Value) {
    if (Value) Json.String(AnsiToUtf8(*Value));
    else Json.Null();
}

}  // namespace

void WriteIdentity(const usmbios::identity::TIdentity& Id, bool Json, TOutputSink& Out,
                   const std::function<void(TJsonWriter&)>& Open) {
    std::string& out = Out.Text();
    if (Json) {
        TJsonWriter json(out, TJsonWriter::TStyle::Spaced);
        if (Open) Open(json);
        else json.BeginObject();
        json.Break("\n  ").Key("uuid");
        JsonText(json, Id.Uuid);
        json.Break("\n  ").Key("machineId");
        JsonText(json, Id.MachineId);
        json.Break("\n  ").Key("machineIdReason");
        JsonText(json, Id.MachineId ? std::nullopt : std::optional(Id.NoMachineIdReason));
        json.Break("\n  ").Key("virtualMachine");
        JsonText(json, Id.VirtualMachine);
        json.Break("\n  ").Key("kind").String(Id.Kind());
        json.Break("\n  ").Key("cloneRisk");
        JsonText(json, Id.CloneRisk);
        json.Break("\n  ").Key("components").BeginArray();
        for (const TComponent& c : Id.Components) {
            json.Break("\n    ").BeginObject().Key("name").String(c.Name).Key("value");
            JsonText(json, c.Verdict == usmbios::identity::TVerdict::Absent ? std::nullopt : std::optional(c.Value));
            json.Key("usable").Bool(c.Usable()).Key("reason");
            if (c.Usable()) json.Null();
            else json.String(usmbios::identity::VerdictText(c.Verdict));
            json.Key("stable").Bool(c.Stable).End();
            Out.Drain();
        }
        json.Break("\n  ").End().Break("\n").End();
        out += '\n';
        return;
    }
    out += "Machine ID: ";
    if (Id.MachineId) out += *Id.MachineId;
    else out += "none (" + Id.NoMachineIdReason + ")";
    out += "\nUUID: ";
    if (Id.Uuid) PlainText(out, *Id.Uuid);
    else out += "none";
    out += "\nVirtual machine: ";
    if (Id.VirtualMachine) out += *Id.VirtualMachine;
    else out += "none detected";
    out += "\nKind: ";
    out += Id.Kind();
    if (Id.CloneRisk) out += "\nClone risk: " + *Id.CloneRisk;
    out += "\n\nComponents (* the machine ID is computed over these):\n";
    for (const TComponent& c : Id.Components) {
        out += c.Stable ? "  * " : "    ";
        out += c.Name;
        out += ": ";
        if (c.Verdict == usmbios::identity::TVerdict::Absent) out += "-";
        else PlainText(out, c.Value);
        out += " (";
        out += usmbios::identity::VerdictText(c.Verdict);
        out += ")\n";
        Out.Drain();
    }
}

std::string IdentityJson(const usmbios::identity::TIdentity& Identity) {
    // Collects the document in memory.
    class TStringSink : public TOutputSink {
    public:
        std::string Document;

    protected:
        void WriteBytes(const char* Data, size_t Size) override { Document.append(Data, Size); }
        void FlushBytes() override {}
    } sink;
    WriteIdentity(Identity, true, sink);
    sink.Flush();
    return std::move(sink.Document);
}

}  // namespace usmbios::render
