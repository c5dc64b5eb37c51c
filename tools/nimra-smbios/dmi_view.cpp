#include "dmi_view.h"

#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>

#include "smbios/describe/render.h"
#include "smbios/describe/walk.h"
#include "text.h"
#include "tool.h"

namespace nimra_tool {

namespace d = usmbios::describe;
using TAnchor = TDmiEntryPoint::TAnchor;

namespace {

std::string Format(const char* Pattern, unsigned long long A, unsigned long long B = 0, unsigned long long C = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, Pattern, A, B, C);
    return buf;
}

void Json(std::string& Out, std::string_view Text) { d::AppendJsonString(Out, Text); }

std::string VersionText(const TDmiEntryPoint& Ep) {
    if (Ep.Anchor == TAnchor::SM3) return Format("%llu.%llu.%llu", Ep.Major, Ep.Minor, Ep.DocRevision);
    return Format("%llu.%llu", Ep.Major, Ep.Minor);
}

// The first keys of every JSON document: the tool and where the table came from.
void JsonStart(std::string& Out, const TDmiTable& Table) {
    Out += "{\"tool\":\"nimra-smbios ";
    Out += kVersion;
    Out += "\",\"source\":{\"kind\":";
    Json(Out, Table.Source.Kind);
    if (!Table.Source.Path.empty()) {
        Out += ",\"path\":";
        Json(Out, Table.Source.Path);
    }
    Out += '}';
}

void JsonEntryPoint(std::string& Out, const TDmiTable& Table) {
    Out += ",\"entryPoint\":";
    if (!Table.Entry) {
        Out += "null";
        return;
    }
    const TDmiEntryPoint& ep = *Table.Entry;
    static constexpr const char* kAnchors[] = {"_SM3_", "_SM_", "_DMI_"};
    Out += "{\"anchor\":\"";
    Out += kAnchors[static_cast<int>(ep.Anchor)];
    Out += "\",\"version\":\"" + VersionText(ep) + "\"";
    Out += ",\"major\":" + std::to_string(ep.Major) + ",\"minor\":" + std::to_string(ep.Minor) +
           ",\"docRevision\":" + std::to_string(ep.DocRevision);
    const std::string address = std::to_string(ep.TableAddress);
    Out += ",\"tableAddress\":" + address + ",\"tableAddressString\":\"" + address + "\"";
    Out += ",\"tableLength\":" + std::to_string(ep.TableLength);
    if (Table.AnnouncedCount) Out += ",\"structureCount\":" + std::to_string(*Table.AnnouncedCount);
    Out += '}';
}

// The walk's health as facts: why it ended, what was announced and found.
void JsonHealth(std::string& Out, const d::TTableHealth& H) {
    static constexpr const char* kStops[] = {"none", "tableEnd", "endOfTable", "countReached", "badLength",
                                             "truncated"};
    Out += ",\"health\":{\"stop\":\"";
    Out += kStops[static_cast<int>(H.Stop)];
    Out += "\",\"structures\":" + std::to_string(H.Structures);
    if (H.AnnouncedCount) Out += ",\"announcedCount\":" + std::to_string(*H.AnnouncedCount);
    Out += ",\"announcedLength\":" + std::to_string(H.AnnouncedLength);
    Out += ",\"occupiedLength\":" + std::to_string(H.OccupiedLength);
    Out += std::string(",\"countMismatch\":") + (H.CountMismatch ? "true" : "false");
    Out += std::string(",\"lengthMismatch\":") + (H.LengthMismatch ? "true" : "false");
    if (H.Stop == d::TWalkStop::BadLength)
        Out += ",\"badLength\":" + std::to_string(H.BadLength) + ",\"badLengthOffset\":" +
               std::to_string(H.BadLengthOffset);
    Out += '}';
}

void JsonLines(std::string& Out, std::string_view Key, const std::vector<std::string>& Lines) {
    Out += ",\"";
    Out += Key;
    Out += "\":[";
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i) Out += ',';
        Json(Out, Lines[i]);
    }
    Out += ']';
}

// dmidecode's header: the source, the version, the announced size and the
// table's address (not with -t), then a blank line. The version fixup goes to
// Err. False when there is no entry point.
bool WriteHeader(const TDmiTable& Table, bool Filtered, std::string& Out, std::ostream& Err) {
    Out += "# nimra-smbios ";
    Out += kVersion;
    Out += '\n';
    Out += Table.SourceLine;
    Out += '\n';
    if (!Table.Entry) {
        Out += "# No SMBIOS nor DMI entry point found, sorry.\n";
        return false;
    }
    const TDmiEntryPoint& ep = *Table.Entry;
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
    for (const std::string& note : Table.Notes) Out += note + '\n';
    Out += '\n';
    return true;
}

void AppendHexLines(std::string& Out, std::span<const uint8_t> Bytes, std::string_view Indent) {
    for (size_t i = 0; i < Bytes.size(); ++i) {
        if (i % 16 == 0) Out += Indent;
        else Out += ' ';
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", Bytes[i]);
        Out += hex;
        if (i % 16 == 15 || i + 1 == Bytes.size()) Out += '\n';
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

std::string Printable(std::span<const uint8_t> Bytes) {
    std::string s;
    for (uint8_t b : Bytes) {
        if (b == 0) break;
        s += (b < 0x20 || b >= 0x7F) ? '.' : static_cast<char>(b);
    }
    return s;
}

void HandleLine(std::string& Out, uint16_t Handle, uint8_t Type, uint8_t Length) {
    Out += Format("Handle 0x%04llX, DMI type %llu, %llu bytes\n", Handle, Type, Length);
}

// -u: header and data as hex, then every string as hex and as text.
void RenderRaw(const d::TRawStructure& S, bool Json, std::string& Out) {
    if (Json) {
        Out += Format("{\"handle\":%llu,\"handleHex\":\"0x%04llX\",\"type\":%llu", S.Handle(), S.Handle(), S.Type());
        Out += Format(",\"length\":%llu,\"offset\":%llu,\"data\":\"", S.Length(), S.Offset);
        for (size_t i = 0; i < S.Formatted.size(); ++i) {
            if (i) Out += ' ';
            Out += Format("%02llX", S.Formatted[i]);
        }
        Out += "\",\"strings\":[";
        bool first = true;
        for (const auto& string : StringsOf(S)) {
            if (!first) Out += ',';
            first = false;
            const auto text = string.first(string.size() - (string.back() == 0 ? 1 : 0));
            d::AppendJsonString(Out, std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        }
        Out += "]}";
        return;
    }
    HandleLine(Out, S.Handle(), S.Type(), S.Length());
    Out += "\tHeader and Data:\n";
    AppendHexLines(Out, S.Formatted, "\t\t");
    const auto strings = StringsOf(S);
    if (!strings.empty()) {
        Out += "\tStrings:\n";
        for (const auto& string : strings) {
            AppendHexLines(Out, string, "\t\t");
            Out += "\t\t" + Printable(string) + '\n';
        }
    }
    Out += '\n';
}

// True when the layer has no description of the structure (its raw form).
bool Undescribed(const d::TStructure& S) {
    if (S.Sections.size() != 1) return false;
    const d::TSection& section = S.Sections.front();
    return !section.Fields.empty() && section.Fields.front().Name == "Header and Data" &&
           (section.Title == "Unknown Type" || section.Title == "OEM-specific Type");
}

// The walk as dmidecode does it: the announced number of structures when the
// entry point gives one, else up to the end-of-table structure.
class TDmiWalk {
public:
    // Quiet: the system's maker as quiet output finds it (see IdentifySystem).
    explicit TDmiWalk(const TDmiTable& Table, bool Quiet = false)
        : FDescriber(Table.Table, Table.AnnouncedCount, Quiet) {}

    std::optional<d::TRawStructure> Next() { return FDescriber.NextRaw(); }
    d::TStructure Describe(const d::TRawStructure& S) { return FDescriber.Describe(S); }
    const d::TTableHealth& Health() const { return FDescriber.Walk().Health(); }

private:
    d::TTableDescriber FDescriber;
};

// Quiet output leaves out handle references and a processor's raw ID.
void DropQuietFields(d::TStructure& S) {
    for (d::TSection& section : S.Sections)
        std::erase_if(section.Fields, [&](const d::TField& f) {
            const std::string_view name = f.Name;
            return name.ends_with("Handle") || name.ends_with("Handles") || (S.Type == 4 && name == "ID");
        });
}

bool Shown(const TViewOptions& O, const d::TRawStructure& S) {
    if (O.Types && !O.Types->test(S.Type())) return false;
    if (O.Handle && *O.Handle != S.Handle()) return false;
    if (O.Quiet && (S.Type() == 126 || S.Type() == 127)) return false;
    return true;
}

}  // namespace

bool WriteDescription(const TDmiTable& Table, const TViewOptions& O, TOutputSink& Out, std::ostream& Err) {
    std::string& out = Out.Text();
    if (O.Json) {
        JsonStart(out, Table);
        JsonEntryPoint(out, Table);
        JsonLines(out, "notes", Table.Notes);
        out += ",\"structures\":[";
    } else if (!O.Quiet) {
        if (!WriteHeader(Table, O.Types.has_value(), out, Err)) return false;
    }
    if (!Table.Entry) {
        if (O.Json) out += "],\"warnings\":[\"No SMBIOS nor DMI entry point found, sorry.\"]}\n";
        return false;
    }
    TDmiWalk walk(Table, O.Quiet);
    bool first = true;
    std::string piece;
    std::vector<std::string> notices;  // said on Err as the structures come
    while (auto s = walk.Next()) {
        // Quiet output ends at the end-of-table structure, whatever the count.
        if (O.Quiet && s->Type() == 127) break;
        // Every structure is described, so the context follows the table.
        const bool shown = Shown(O, *s);
        piece.clear();
        if (!shown) {
            // A structure cut off by the table's end leaves a blank line even unshown.
            if (s->Truncated && !O.Json) piece = "\n";
            else if (s->Type() == 1) walk.Describe(*s);
        } else if (s->Truncated && O.Quiet && !O.Json) {
            // Quiet, a cut-off structure is a blank line, after its handle line in -u.
            if (O.RawDump) HandleLine(piece, s->Handle(), s->Type(), s->Length());
            piece += '\n';
        } else if (O.RawDump && !s->Truncated) {
            RenderRaw(*s, O.Json, piece);
            // A fixed-up length is said here too, the structure shown raw.
            if (s->LengthFixed && !O.Quiet)
                notices.push_back("Invalid entry length (" + std::to_string(s->Length()) + "). Fixed up to " +
                                  std::to_string(s->Formatted.size()) + ".");
        } else {
            d::TStructure described = walk.Describe(*s);
            // Quiet decoded output has no undescribed or additional-information structures.
            if (O.Quiet && (Undescribed(described) || s->Type() == 40)) continue;
            if (O.Quiet) DropQuietFields(described);
            for (const auto& notice : described.Notices)
                if (!O.Quiet || notice.EvenWhenQuiet) notices.push_back(notice.Text);
            if (O.Json) {
                d::RenderJson(described, piece);
            } else {
                d::RenderText(described, piece);
                if (O.Quiet) piece.erase(0, piece.find('\n') + 1);
            }
        }
        if (piece.empty()) continue;
        if (O.Json && !first) out += ',';
        first = false;
        out += piece;
        Out.Drain();
    }
    const d::TTableHealth& health = walk.Health();
    const std::string warnings = O.Quiet ? std::string() : d::HealthText(health);
    if (O.Json) {
        out += "],\"decodedStructures\":" + std::to_string(health.Structures);
        out += ",\"structuresLength\":" + std::to_string(health.OccupiedLength);
        JsonHealth(out, health);
        for (size_t at = 0; at < warnings.size();) {
            const size_t nl = warnings.find('\n', at);
            if (nl > at) notices.push_back(warnings.substr(at, nl - at));
            at = nl + 1;
        }
        JsonLines(out, "warnings", notices);
        out += "}\n";
    } else if (!warnings.empty() || !notices.empty()) {
        Out.Flush();  // the structures before the warnings, as on a terminal
        for (const std::string& notice : notices) Err << notice << '\n';
        Err << warnings;
    }
    return true;
}

void WriteStringValues(const TDmiTable& Table, const TStringKeyword& Keyword, bool Json, TOutputSink& Out) {
    std::string& out = Out.Text();
    if (Json) {
        JsonStart(out, Table);
        out += ",\"keyword\":";
        d::AppendJsonString(out, Keyword.Keyword);
        out += ",\"values\":[";
    }
    bool first = true;
    if (Table.Entry) {
        TDmiWalk walk(Table);
        while (auto s = walk.Next()) {
            if (s->Type() == 127) break;
            if (s->Truncated && !Json) out += '\n';  // as after any cut-off structure
            if (s->Type() != Keyword.Type && s->Type() != 1) continue;
            const d::TStructure described = walk.Describe(*s);
            if (s->Type() != Keyword.Type) continue;
            const d::TField* field = described.Find(Keyword.Field);
            if (!field) continue;
            if (Json) {
                if (!first) out += ',';
                d::AppendJsonString(out, field->Text);
            } else {
                out += field->Text;
                out += '\n';
            }
            first = false;
            Out.Drain();
        }
    }
    if (Json) out += "]}\n";
}

void WriteOemString(const TDmiTable& Table, uint8_t Number, bool Count, bool Json, TOutputSink& Out,
                    std::ostream& Err) {
    std::string& out = Out.Text();
    if (Json) {
        JsonStart(out, Table);
        out += Count ? ",\"oemString\":\"count\"" : ",\"oemString\":" + std::to_string(Number);
        out += ",\"values\":[";
    }
    bool first = true;
    if (Table.Entry) {
        TDmiWalk walk(Table);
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
                if (!Json) Err << "No OEM string number " << unsigned{Number} << '\n';
                continue;
            }
            if (Json) {
                if (!first) out += ',';
                d::AppendJsonString(out, value);
            } else {
                out += value + '\n';
            }
            first = false;
        }
    }
    if (Json) out += "]}\n";
}

std::vector<uint8_t> DumpBinBytes(const TDmiTable& Table) {
    std::vector<uint8_t> entry;
    const TDmiEntryPoint& ep = *Table.Entry;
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
    if (!ep.Bytes.empty()) {
        entry = ep.Bytes;
    } else if (ep.Anchor == TAnchor::SM3) {
        // A source without an entry point: the one dmidecode would have read.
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
    switch (ep.Anchor) {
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
    std::vector<uint8_t> out(0x20, 0);
    std::copy(entry.begin(), entry.begin() + std::min<size_t>(entry.size(), 0x20), out.begin());
    out.insert(out.end(), table.begin(), table.end());
    return out;
}

void WriteDumpBin(const TDmiTable& Table, const std::string& Path, bool Quiet, bool Json, TOutputSink& Out) {
    std::string& out = Out.Text();
    std::ostringstream ignored;
    if (Json) {
        JsonStart(out, Table);
        JsonEntryPoint(out, Table);
    } else if (!Quiet && !WriteHeader(Table, false, out, ignored)) {
        return;
    }
    if (!Table.Entry) {
        if (Json) out += ",\"dumpBin\":null}\n";
        return;
    }
    const std::vector<uint8_t> bytes = DumpBinBytes(Table);
    {
        std::ofstream file(std::filesystem::path(Utf8ToUtf16(Path)), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) throw usmbios::EFileCreateError("Cannot create file \"" + Path + "\"");
    }
    const size_t tableBytes = bytes.size() - 0x20;
    const size_t entryBytes = Table.Entry->Bytes.empty() ? (Table.Entry->Anchor == TAnchor::SM3 ? 0x18 : 0x1F)
                                                         : Table.Entry->Bytes.size();
    if (Json) {
        out += ",\"dumpBin\":{\"path\":";
        d::AppendJsonString(out, Path);
        out += ",\"tableBytes\":" + std::to_string(tableBytes) + ",\"entryPointBytes\":" + std::to_string(entryBytes) + "}}\n";
    } else if (!Quiet) {
        out += "# Writing " + std::to_string(tableBytes) + " bytes to " + Path + ".\n";
        out += "# Writing " + std::to_string(entryBytes) + " bytes to " + Path + ".\n";
    }
}

}  // namespace nimra_tool
