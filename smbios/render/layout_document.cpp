#include "smbios/render/layout_document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/digits.h"
#include "base/errors.h"
#include "base/utf.h"
#include "smbios/describe/format.h"
#include "smbios/describe/table.h"
#include "smbios/describe/walk.h"
#include "smbios/render/escape.h"
#include "smbios/render/json_writer.h"
#include "smbios/render/structure.h"
#include "smbios/sources/sources.h"

namespace usmbios::render {

namespace d = usmbios::describe;
using TAnchor = TTableEntryPoint::TAnchor;

namespace {

std::string Format(const char* Pattern, unsigned long long A, unsigned long long B = 0, unsigned long long C = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, Pattern, A, B, C);
    return buf;
}

std::string VersionText(const TTableEntryPoint& Ep) {
    if (Ep.Anchor == TAnchor::SM3) return Format("%llu.%llu.%llu", Ep.Major, Ep.Minor, Ep.DocRevision);
    return Format("%llu.%llu", Ep.Major, Ep.Minor);
}

// A line of the source's own (it may name a file) and a line break.
void AppendLine(std::string& Out, std::string_view Line) {
    AppendPlainText(Out, Line);
    Out += '\n';
}

}  // namespace

// The first keys of every JSON document: the tool, its version, where the
// table came from and its entry point.
void JsonStart(TJsonWriter& Json, std::string_view Tool, const TTableSource& Table) {
    JsonTool(Json, Tool);
    JsonSource(Json, Table.Source);
    JsonEntryPoint(Json, Table);
}

void JsonTool(TJsonWriter& Json, std::string_view Tool) {
    const size_t space = Tool.rfind(' ');
    Json.BeginObject().Key("tool").String(Tool.substr(0, space));
    Json.Key("version").String(space == std::string_view::npos ? std::string_view() : Tool.substr(space + 1));
}

void JsonSource(TJsonWriter& Json, const TSourceInfo& Source) {
    Json.Key("source").BeginObject().Key("kind").String(Source.Kind);
    if (!Source.Path.empty()) Json.Key("path").String(Source.Path);
    if (!Source.Note.empty()) Json.Key("note").String(Source.Note);
    Json.End();
}

void JsonEntryPoint(TJsonWriter& Json, const TTableSource& Table) {
    Json.Key("entryPoint");
    JsonEntryPointValue(Json, Table);
}

void JsonEntryPointValue(TJsonWriter& Json, const TTableSource& Table) {
    if (!Table.Entry) {
        Json.Null();
        return;
    }
    const TTableEntryPoint& ep = *Table.Entry;
    static constexpr const char* kAnchors[] = {"_SM3_", "_SM_", "_DMI_"};
    Json.BeginObject().Key("anchor").String(kAnchors[static_cast<int>(ep.Anchor)]);
    Json.Key("version").String(VersionText(ep));
    Json.Key("major").Unsigned(ep.Major).Key("minor").Unsigned(ep.Minor).Key("docRevision").Unsigned(ep.DocRevision);
    Json.NumberWithText("tableAddress", ep.TableAddress);
    Json.Key("tableLength").Unsigned(ep.TableLength);
    if (Table.AnnouncedCount) Json.Key("structureCount").Unsigned(*Table.AnnouncedCount);
    Json.End();
}

namespace {

// The walk's health as facts: why it ended, what was announced and found.
void JsonHealth(TJsonWriter& Json, const d::TTableHealth& H) {
    static constexpr const char* kStops[] = {"none", "tableEnd", "endOfTable", "countReached", "badLength",
                                             "truncated"};
    Json.Key("health").BeginObject().Key("stop").String(kStops[static_cast<int>(H.Stop)]);
    Json.Key("structures").Unsigned(H.Structures);
    if (H.AnnouncedCount) Json.Key("announcedCount").Unsigned(*H.AnnouncedCount);
    Json.Key("announcedLength").Unsigned(H.AnnouncedLength);
    Json.Key("occupiedLength").Unsigned(H.OccupiedLength);
    Json.Key("countMismatch").Bool(H.CountMismatch).Key("lengthMismatch").Bool(H.LengthMismatch);
    if (H.Stop == d::TWalkStop::BadLength)
        Json.Key("badLength").Unsigned(H.BadLength).Key("badLengthOffset").Unsigned(H.BadLengthOffset);
    Json.End();
}

void JsonLines(TJsonWriter& Json, std::string_view Key, const std::vector<std::string>& Lines) {
    Json.Key(Key).BeginArray();
    for (const std::string& line : Lines) Json.String(line);
    Json.End();
}

// The messages the text form writes on the error stream before the structures.
std::vector<std::string> LeadingWarnings(const TTableSource& Table) {
    std::vector<std::string> out;
    if (Table.Entry && Table.Entry->Fixup) out.push_back(*Table.Entry->Fixup);
    return out;
}

// dmidecode's header: the source, the version, the announced size and the
// table's address (not with -t), then a blank line. The version fixup goes to
// Err. False when there is no entry point.
bool WriteHeader(std::string_view Tool, const TTableSource& Table, bool Filtered, std::string& Out,
                 TMessageSink& Err) {
    Out += "# ";
    Out += Tool;
    Out += '\n';
    AppendLine(Out, Table.SourceLine);
    if (!Table.Entry) {
        Out += "# No SMBIOS nor DMI entry point found, sorry.\n";
        return false;
    }
    const TTableEntryPoint& ep = *Table.Entry;
    if (ep.Fixup) Err << *ep.Fixup << '\n';
    Out += (ep.Anchor == TAnchor::DMI ? "Legacy DMI " : "SMBIOS ") + VersionText(ep) + " present.\n";
    if (ep.Anchor == TAnchor::SM3 && (ep.Major > 3 || (ep.Major == 3 && ep.Minor > 8)))
        Out += "# SMBIOS implementations newer than version 3.8.0 are not\n"
               "# fully supported by this version of nimra-smbios.\n";
    if (!Filtered) {
        if (Table.AnnouncedCount && ep.Anchor != TAnchor::SM3)
            Out += Format("%llu structures occupying %llu bytes.\n", *Table.AnnouncedCount, ep.TableLength);
        if (Table.ShowAddress) Out += Format("Table at 0x%08llX.\n", ep.TableAddress);
    }
    for (const std::string& note : Table.Notes) AppendLine(Out, note);
    Out += '\n';
    return true;
}

// Bytes as lines of up to 16 hex pairs, each after Indent.
void AppendHexLines(std::string& Out, std::span<const uint8_t> Bytes, std::string_view Indent) {
    for (size_t at = 0; at < Bytes.size(); at += 16) {
        const size_t n = std::min<size_t>(16, Bytes.size() - at);
        Out += Indent;
        const size_t start = Out.size();
        Out.resize(start + n * 3);
        char* p = Out.data() + start;
        for (size_t i = 0; i < n; ++i) {
            p = digits::HexByte(p, Bytes[at + i]);
            *p++ = i + 1 < n ? ' ' : '\n';
        }
    }
}

// The strings of a set, each with its terminating NUL (the set's final NUL excluded).
std::vector<std::span<const uint8_t>> StringsOf(const d::TRawStructure& S) {
    std::vector<std::span<const uint8_t>> out;
    const auto set = S.Strings;
    size_t at = 0;
    while (at < set.size() && set[at] != 0) {
        size_t end = at;
        while (end < set.size() && set[end] != 0) ++end;
        out.push_back(set.subspan(at, std::min(end + 1, set.size()) - at));
        at = end + 1;
    }
    return out;
}

// A string of a set (up to its NUL) as dmidecode prints it.
std::string Printable(std::span<const uint8_t> Bytes) {
    const std::string_view text(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
    return d::detail::PrintableText(text.substr(0, text.find('\0')));
}

void HandleLine(std::string& Out, uint16_t Handle, uint8_t Type, uint8_t Length) {
    Out += "Handle 0x";
    digits::AppendHex(Out, Handle, 4);
    Out += ", DMI type ";
    digits::AppendDecimal(Out, Type);
    Out += ", ";
    digits::AppendDecimal(Out, Length);
    Out += " bytes\n";
}

// -u: header and data as hex, then every string as hex and as text.
void RawText(const d::TRawStructure& S, std::string& Out) {
    HandleLine(Out, S.Handle(), S.Type(), S.Length());
    Out += "\tHeader and Data:\n";
    AppendHexLines(Out, S.Formatted, "\t\t");
    // The heading comes with any byte in the set's first two, as dmidecode
    // has it: a set that starts with a NUL but goes on shows an empty list.
    const auto set = S.Strings;
    if ((!set.empty() && set[0] != 0) || (set.size() > 1 && set[1] != 0)) {
        Out += "\tStrings:\n";
        for (const auto& string : StringsOf(S)) {
            AppendHexLines(Out, string, "\t\t");
            Out += "\t\t" + Printable(string) + '\n';
        }
    }
    Out += '\n';
}

void RawJson(const d::TRawStructure& S, TJsonWriter& Json) {
    std::string handle;
    AppendHex(handle, S.Handle(), 4);
    Json.BeginObject().Key("handle").Unsigned(S.Handle()).Key("handleHex").String(handle);
    Json.Key("type").Unsigned(S.Type()).Key("length").Unsigned(S.Length()).Key("offset").Unsigned(S.Offset);
    std::string data;
    for (const std::string& line : d::HexLines(S.Formatted)) {
        if (!data.empty()) data += ' ';
        data += line;
    }
    Json.Key("data").String(data);
    Json.Key("strings").BeginArray();
    for (const auto& string : StringsOf(S)) {
        const auto text = string.first(string.size() - (string.back() == 0 ? 1 : 0));
        Json.String(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    }
    Json.End().End();
}

// The walk as dmidecode does it: the announced number of structures when the
// entry point gives one, else up to the end-of-table structure.
class TLayoutWalk {
public:
    // Quiet: the system's maker as quiet output finds it (see IdentifySystem).
    explicit TLayoutWalk(const TTableSource& Table, bool Quiet = false)
        : FDescriber(Table.Table, Table.AnnouncedCount, Quiet) {}

    std::optional<d::TRawStructure> Next() { return FDescriber.NextRaw(); }
    d::TStructure Describe(const d::TRawStructure& S) { return FDescriber.Describe(S); }
    bool Describes(const d::TRawStructure& S) { return FDescriber.Describes(S); }
    const d::TTableHealth& Health() const { return FDescriber.Walk().Health(); }

private:
    d::TTableDescriber FDescriber;
};

// Quiet output leaves out handle references and a processor's raw ID.
void DropQuietFields(d::TStructure& S) {
    for (d::TSection& section : S.Sections)
        std::erase_if(section.Fields, [&](const d::TField& f) {
            return f.Kind == d::TFieldKind::Handle || f.Kind == d::TFieldKind::HandleList ||
                   (S.Type == 4 && f.Name == "ID");
        });
}

bool Shown(const TLayoutOptions& O, const d::TRawStructure& S) {
    if (O.Types && !O.Types->test(S.Type())) return false;
    if (O.Handle && *O.Handle != S.Handle()) return false;
    if (O.Quiet && (S.Type() == 126 || S.Type() == 127)) return false;
    return true;
}

}  // namespace

bool WriteDescription(const TTableSource& Table, const TLayoutOptions& O, TOutputSink& Out, TMessageSink& Err) {
    std::string& out = Out.Text();
    TJsonWriter json(out);
    std::vector<std::string> notices;  // said on Err as the structures come
    if (O.Json) {
        JsonStart(json, O.Tool, Table);
        JsonLines(json, "notes", Table.Notes);
        json.Key("structures").BeginArray();
        if (!O.Quiet) notices = LeadingWarnings(Table);
    } else if (!O.Quiet) {
        if (!WriteHeader(O.Tool, Table, O.Types.has_value(), out, Err)) return false;
    }
    if (!Table.Entry) {
        if (O.Json) {
            json.End();
            JsonLines(json, "warnings", {"No SMBIOS nor DMI entry point found, sorry."});
            json.End();
            out += '\n';
        }
        return false;
    }
    // What reading the table said: even when quiet, that there is no table.
    if (!Table.TableRead) {
        if (O.Json) {
            json.End();
            JsonLines(json, "warnings", Table.ReadMessages);
            json.End();
            out += '\n';
            return true;
        }
        Out.Flush();
        for (const std::string& line : Table.ReadMessages) Err << line << '\n';
        return true;
    }
    if (!O.Quiet) notices.insert(notices.end(), Table.ReadMessages.begin(), Table.ReadMessages.end());
    TLayoutWalk walk(Table, O.Quiet);
    std::string& piece = out;  // text is appended directly; JSON goes through the writer
    while (auto s = walk.Next()) {
        // Quiet output ends at the end-of-table structure, whatever the count.
        if (O.Quiet && s->Type() == 127) break;
        // Every structure is described, so the context follows the table.
        const bool shown = Shown(O, *s);
        if (!shown) {
            // A structure cut off by the table's end leaves a blank line even unshown.
            if (s->Truncated && !O.Json) piece += '\n';
            else if (s->Type() == 1) walk.Describe(*s);
        } else if (s->Truncated && O.Quiet && !O.Json) {
            // Quiet, a cut-off structure is a blank line, after its handle line in -u.
            if (O.RawDump) HandleLine(piece, s->Handle(), s->Type(), s->Length());
            piece += '\n';
        } else if (O.RawDump && !s->Truncated) {
            if (O.Json) RawJson(*s, json);
            else RawText(*s, piece);
            // A fixed-up length is said here too, the structure shown raw.
            if (s->LengthFixed && !O.Quiet)
                notices.push_back("Invalid entry length (" + std::to_string(s->Length()) + "). Fixed up to " +
                                  std::to_string(s->Formatted.size()) + ".");
        } else if (O.Quiet && !walk.Describes(*s)) {
            // Quiet output drops the raw form unseen: nothing to describe.
            continue;
        } else {
            d::TStructure described = walk.Describe(*s);
            // Quiet decoded output has no undescribed or additional-information
            // structures; one too short for any entry is a blank line, as in dmidecode.
            if (O.Quiet && (described.Undescribed || (s->Type() == 40 && !described.Sections.empty()))) continue;
            if (O.Quiet) DropQuietFields(described);
            for (const auto& notice : described.Notices)
                if (!O.Quiet || notice.EvenWhenQuiet) notices.push_back(notice.Text);
            if (O.Json) {
                RenderJson(described, json);
            } else if (O.Quiet) {
                // Without its handle line.
                const size_t start = piece.size();
                RenderText(described, piece);
                const size_t nl = piece.find('\n', start);
                if (nl != std::string::npos) piece.erase(start, nl + 1 - start);
            } else {
                RenderText(described, piece);
            }
        }
        Out.Drain();
    }
    const d::TTableHealth& health = walk.Health();
    const std::string warnings = O.Quiet ? std::string() : d::HealthText(health);
    if (O.Json) {
        json.End();
        json.Key("decodedStructures").Unsigned(health.Structures);
        json.Key("structuresLength").Unsigned(health.OccupiedLength);
        JsonHealth(json, health);
        for (size_t at = 0; at < warnings.size();) {
            const size_t nl = warnings.find('\n', at);
            if (nl > at) notices.push_back(warnings.substr(at, nl - at));
            at = nl + 1;
        }
        JsonLines(json, "warnings", notices);
        json.End();
        out += '\n';
    } else if (!warnings.empty() || !notices.empty()) {
        Out.Flush();  // the structures before the warnings, as on a terminal
        for (const std::string& notice : notices) Err << notice << '\n';
        Err << warnings;
    }
    return true;
}

void WriteStringValues(const TTableSource& Table, std::string_view Tool, std::string_view Keyword, uint8_t Type,
                       std::string_view Field, bool Json, TOutputSink& Out) {
    std::string& out = Out.Text();
    TJsonWriter json(out);
    if (Json) {
        JsonStart(json, Tool, Table);
        json.Key("keyword").String(Keyword).Key("values").BeginArray();
    }
    if (Table.Entry) {
        TLayoutWalk walk(Table);
        while (auto s = walk.Next()) {
            if (s->Type() == 127) break;
            if (s->Truncated && !Json) out += '\n';  // as after any cut-off structure
            if (s->Type() != Type && s->Type() != 1) continue;
            const d::TStructure described = walk.Describe(*s);
            if (s->Type() != Type) continue;
            const d::TField* field = described.Find(Field);
            if (!field) continue;
            if (Json) {
                json.String(field->Text);
            } else {
                out += field->Text;
                out += '\n';
            }
            Out.Drain();
        }
    }
    if (Json) {
        json.End().End();
        out += '\n';
    }
}

void WriteOemString(const TTableSource& Table, std::string_view Tool, uint8_t Number, bool Count, bool Json,
                    TOutputSink& Out, TMessageSink& Err) {
    std::string& out = Out.Text();
    TJsonWriter json(out);
    if (Json) {
        JsonStart(json, Tool, Table);
        json.Key("oemString");
        if (Count) json.String("count");
        else json.Unsigned(Number);
        json.Key("values").BeginArray();
    }
    std::vector<std::string> warnings;
    if (Table.Entry) {
        TLayoutWalk walk(Table);
        while (auto s = walk.Next()) {
            if (s->Type() == 127) break;
            if (s->Truncated && !Json) out += '\n';  // as after any cut-off structure
            if (s->Type() != 11 || s->Length() < 5 || s->Truncated) continue;
            const auto strings = StringsOf(*s);
            std::string value;
            if (Count) {
                value = std::to_string(s->Formatted[4]);
            } else if (Number <= s->Formatted[4] && Number <= strings.size()) {
                value = Printable(strings[Number - 1]);
            } else {
                const std::string warning = "No OEM string number " + std::to_string(Number);
                if (Json) warnings.push_back(warning);
                else Err << warning << '\n';
                continue;
            }
            if (Json) json.String(value);
            else out += value + '\n';
        }
    }
    if (Json) {
        json.End();
        if (!warnings.empty()) JsonLines(json, "warnings", warnings);
        json.End();
        out += '\n';
    }
}

namespace {

// A 2.x entry point records the table's length in 16 bits.
bool NeedsLongEntryPoint(const TTableSource& Table) {
    return Table.Entry && Table.Entry->Anchor != TAnchor::SM3 && Table.Table.Bytes.size() > 0xFFFF;
}

}  // namespace

std::vector<uint8_t> DumpBinBytes(const TTableSource& Table) {
    std::vector<uint8_t> entry;
    const TTableEntryPoint& ep = *Table.Entry;
    const auto table = Table.Table.Bytes;
    const auto sum = [&](size_t From, size_t Count, size_t At) {
        entry[At] = 0;
        uint8_t s = 0;
        for (size_t i = From; i < From + Count && i < entry.size(); ++i) s = static_cast<uint8_t>(s + entry[i]);
        entry[At] = static_cast<uint8_t>(-s);
    };
    const auto put = [&](size_t At, uint64_t Value, int Bytes) {
        for (int i = 0; i < Bytes; ++i) entry[At + i] = static_cast<uint8_t>(Value >> (8 * i));
    };
    const bool longTable = NeedsLongEntryPoint(Table);
    const TAnchor anchor = longTable ? TAnchor::SM3 : ep.Anchor;
    if (!ep.Bytes.empty() && !longTable) {
        entry = ep.Bytes;
    } else if (anchor == TAnchor::SM3) {
        // A source without an entry point (or a 2.x table too long for one):
        // the one dmidecode would have read.
        entry.assign(0x18, 0);
        std::memcpy(entry.data(), "_SM3_", 5);
        entry[6] = 0x18, entry[7] = ep.Major, entry[8] = ep.Minor, entry[9] = ep.DocRevision, entry[0x0A] = 1;
        put(0x0C, table.size(), 4);
    } else {
        entry.assign(0x1F, 0);
        std::memcpy(entry.data(), "_SM_", 4);
        entry[5] = 0x1F, entry[6] = ep.Major, entry[7] = ep.Minor;
        std::memcpy(&entry[0x10], "_DMI_", 5);
        put(0x16, table.size(), 2);
        put(0x1C, Table.AnnouncedCount.value_or(0), 2);
        entry[0x1E] = static_cast<uint8_t>(ep.Major << 4 | (ep.Minor & 0x0F));
    }
    switch (anchor) {
        case TAnchor::SM3:
            put(0x10, 0x20, 8);
            sum(0, entry[6], 5);
            break;
        case TAnchor::SM:
            put(0x18, 0x20, 4);
            sum(0x10, 0x0F, 0x15);
            sum(0, entry[5], 4);
            break;
        case TAnchor::DMI:
            put(0x08, 0x20, 4);
            sum(0, 0x0F, 5);
            break;
    }
    std::vector<uint8_t> out(0x20 + table.size(), 0);
    std::copy(entry.begin(), entry.begin() + std::min<size_t>(entry.size(), 0x20), out.begin());
    if (!table.empty()) std::memcpy(out.data() + 0x20, table.data(), table.size());
    return out;
}

void WriteDumpBin(const TTableSource& Table, std::string_view Tool, const std::string& Path, bool Quiet, bool Json,
                  TOutputSink& Out) {
    std::string& out = Out.Text();
    TJsonWriter json(out);
    TNoMessages ignored;
    if (Json) {
        JsonStart(json, Tool, Table);
    } else if (!Quiet && !WriteHeader(Tool, Table, false, out, ignored)) {
        return;
    }
    if (!Table.Entry) {
        if (Json) {
            json.Key("dumpBin").Null().End();
            out += '\n';
        }
        return;
    }
    const std::vector<uint8_t> bytes = DumpBinBytes(Table);
    // As --save writes: a failure leaves an existing file as it was.
    platform::WriteWholeFile(platform::NameOfPath(sources::PathOf(Path)), {bytes});
    const size_t tableBytes = bytes.size() - 0x20;
    const bool longTable = NeedsLongEntryPoint(Table);
    const size_t entryBytes = longTable || Table.Entry->Bytes.empty()
                                  ? (longTable || Table.Entry->Anchor == TAnchor::SM3 ? 0x18 : 0x1F)
                                  : Table.Entry->Bytes.size();
    std::vector<std::string> notes = Table.Notes;
    if (longTable)
        notes.push_back("# " + std::to_string(tableBytes) +
                        " bytes are more than an SMBIOS 2.x entry point can record: writing an SMBIOS 3.x "
                        "entry point.");
    if (Json) {
        if (!notes.empty()) JsonLines(json, "notes", notes);
        json.Key("dumpBin").BeginObject().Key("path").String(Path);
        json.Key("tableBytes").Unsigned(tableBytes).Key("entryPointBytes").Unsigned(entryBytes).End();
        json.End();
        out += '\n';
    } else if (!Quiet) {
        if (longTable) AppendLine(out, notes.back());
        for (const size_t count : {tableBytes, entryBytes}) {
            std::string line = "# Writing " + std::to_string(count) + " bytes to " + Path + ".";
            AppendLine(out, line);
        }
    }
}

}  // namespace usmbios::render
