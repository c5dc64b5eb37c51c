// The identity report, text or JSON. A layer of its own, since the shared
// library hands the same JSON document to hosts (nimra_identity_json).

#include "smbios/render/identity_report.h"

#include <algorithm>
#include <vector>

#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"

namespace usmbios::render {

namespace {

using usmbios::identity::TComponent;
using usmbios::identity::TVerdict;

// A table string (Windows-1252) as plain UTF-8 text, controls escaped.
std::string Shown(std::string_view TableText) {
    std::string out;
    AppendPlainText(out, AnsiToUtf8(TableText));
    return out;
}

// A table string (Windows-1252) in JSON; null when absent.
void JsonText(TJsonWriter& Json, const std::optional<std::string>& Value) {
    if (Value) Json.String(AnsiToUtf8(*Value));
    else Json.Null();
}

// Characters a terminal gives UTF-8 text (code points; no wide ones are
// written: controls are escaped).
size_t Width(std::string_view Utf8) {
    return static_cast<size_t>(std::count_if(Utf8.begin(), Utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void Pad(std::string& Out, size_t Written, size_t Column) {
    if (Written < Column) Out.append(Column - Written, ' ');
}

bool HasValue(const TComponent& C) { return C.Verdict != TVerdict::Absent && C.Verdict != TVerdict::Cut; }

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
            JsonText(json, HasValue(c) ? std::optional(c.Value) : std::nullopt);
            // The value as stored, where the firmware padded it.
            if (HasValue(c) && c.Raw != c.Value) json.Key("raw").String(AnsiToUtf8(c.Raw));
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
    // The head's lines as scripts read them ("Machine ID: "), then the
    // components with their values and verdicts each in a column.
    out += "Machine ID: ";
    out += Id.MachineId ? *Id.MachineId : "none (" + Id.NoMachineIdReason + ")";
    out += "\nUUID: ";
    out += Id.Uuid                   ? Shown(*Id.Uuid)
           : Id.UuidByteOrderUnknown() ? "byte order unknown (SMBIOS version assumed)"
                                       : "none";
    out += "\nVirtual machine: ";
    out += Id.VirtualMachine ? *Id.VirtualMachine : "none detected";
    out += "\nKind: ";
    out += Id.Kind();
    if (Id.CloneRisk) out += "\nClone risk: " + *Id.CloneRisk;
    out += '\n';
    out += "\nComponents (* the machine ID is computed over these):\n";
    std::vector<std::string> values;
    size_t nameColumn = 0, valueColumn = 0;
    for (const TComponent& c : Id.Components) {
        values.push_back(HasValue(c) ? Shown(c.Value) : "-");
        nameColumn = std::max(nameColumn, Width(c.Name) + 1);
        valueColumn = std::max(valueColumn, Width(values.back()));
    }
    for (size_t i = 0; i < Id.Components.size(); ++i) {
        const TComponent& c = Id.Components[i];
        out += c.Stable ? "  * " : "    ";
        out += c.Name;
        out += ':';
        Pad(out, Width(c.Name) + 1, nameColumn + 1);
        out += values[i];
        Pad(out, Width(values[i]), valueColumn + 1);
        out += '(';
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
