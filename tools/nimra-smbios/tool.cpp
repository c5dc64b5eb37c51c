#include "tool.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

#include "base/utf.h"
#include "dmi_source.h"
#include "smbios/identity/difference.h"
#include "smbios/identity/fingerprint.h"
#include "options.h"
#include "smbios/render/classes_view.h"
#include "smbios/render/escape.h"
#include "smbios/render/layout_document.h"
#include "smbios/render/reports.h"
#include "sources.h"

namespace nimra_tool {

namespace {

namespace r = usmbios::render;
using usmbios::Utf16ToUtf8;
using usmbios::Utf8ToUtf16;

constexpr std::string_view kTool = "nimra-smbios " NIMRA_VERSION;

constexpr std::string_view kHelp =
    "Usage: nimra-smbios [SOURCE] [OUTPUT] [OPTIONS]\n"
    "Shows the SMBIOS tables of this machine, of a dump file or of a firmware image,\n"
    "every structure decoded in dmidecode's layout.\n"
    "\n"
    "Source (default: this machine's tables; root is needed on most Linux systems):\n"
    "  --file PATH          a dump file, recognised by its content: this library's\n"
    "                       dump (8 header bytes, then the table), a dmidecode\n"
    "                       --dump-bin file, or the kernel's DMI table with or\n"
    "                       without smbios_entry_point beside it; - reads\n"
    "                       standard input (pipes and FIFOs too are read once)\n"
    "      --from-dump FILE a dmidecode --dump-bin file, read as dmidecode reads it\n"
    "  -d, --dev-mem FILE   a memory or firmware image: the table at the address its\n"
    "                       entry point names (or behind the entry point)\n"
    "  --image PATH         search a firmware or memory image for an SMBIOS 2.x entry\n"
    "                       point (the library's own search)\n"
    "  --sample             the sample machine built into the tool\n"
    "\n"
    "Output (default: every structure decoded, as dmidecode prints it):\n"
    "  -t, --type TYPE      only structures of these types: numbers (0-255, comma\n"
    "                       separated) or bios, system, baseboard, chassis,\n"
    "                       processor, memory, cache, connector, slot\n"
    "  -H, --handle HANDLE  only the structure of this handle\n"
    "  -s, --string KEYWORD only the value of this field (-s alone lists them)\n"
    "      --oem-string N   only OEM string N (or \"count\")\n"
    "  -u, --dump           header and data as hex, then the strings\n"
    "  -q, --quiet          no header lines, handles or warnings\n"
    "      --dump-bin FILE  write the table as dmidecode --dump-bin writes it\n"
    "  --classes            every structure as the library's information classes\n"
    "                       show it (the fields their operations decode)\n"
    "  --list               the structure list: offset, type, length, handle, name\n"
    "  --hash               the 133-byte fingerprint as hex and the processor ID\n"
    "  --identity           the machine ID, UUID, virtual machine and each identifying\n"
    "                       component with whether it can identify the machine\n"
    "  --diff OLD NEW       what changed between two dump files: structures added,\n"
    "                       removed and changed, fingerprint pieces, machine ID\n"
    "  --json               the same output as one JSON document\n"
    "  --save PATH          also write the table as a dump file; alone, prints one line\n"
    "\n"
    "  -h, --help           this text\n"
    "  -V, --version        the version\n"
    "\n"
    "Short options combine (-qt 4). Exit status: 0 on success, 1 on any error\n"
    "(one line on stderr), 3 when --diff finds the tables differ.\n";

// A message as one safe line: trailing white space dropped, controls and bytes
// that are not UTF-8 (in file names and table strings) escaped.
std::string ErrorLine(std::string_view Text) {
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\n' || Text.back() == '\r' || Text.back() == '\t'))
        Text.remove_suffix(1);
    return r::PlainText(Text);
}

r::TTableSummary Summarise(const usmbios::TSMBios& Reader, const TSourceInfo& Source) {
    r::TTableSummary s;
    s.Source = Source;
    s.Version = Utf16ToUtf8(Reader.SmbiosVersion());
    s.Length = Reader.RawSMBIOSData().Length;
    s.StructureCount = Reader.SMBiosTablesList().size();
    return s;
}

TLoaded Load(const TOptions& o) {
    switch (o.Source) {
        case TSource::File: return LoadFile(o.Path);
        case TSource::Image: return LoadImage(o.Path);
        case TSource::Sample: return LoadSample();
        case TSource::Local: break;
        case TSource::FromDump:
        case TSource::DevMem: throw std::logic_error("read by the described view");
    }
    TLoaded loaded;
    try {
        loaded = LoadLocalMachine();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const std::string why = e.what();
        const bool denied = why.find("ermission denied") != std::string::npos ||
                            why.find("ccess is denied") != std::string::npos;
        throw usmbios::ESMBiosError("cannot read this machine's SMBIOS tables: " + why +
                                    (denied ? " (run as root or administrator, or try --sample)"
                                            : " (try --sample)"));
    }
    if (loaded.Reader->SMBiosTablesList().empty())
        throw usmbios::ESMBiosError(
            "this machine has no SMBIOS tables to read (a container or virtual machine without "
            "firmware tables?); try --sample");
    return loaded;
}

// The table of the source as the described view reads it.
TDmiTable DmiTableOf(const TOptions& o, std::unique_ptr<usmbios::TSMBios>& Reader) {
    if (o.Source == TSource::FromDump) return ReadDmidecodeDump(o.Path);
    if (o.Source == TSource::DevMem) return ReadMemoryImage(o.Path);
    TLoaded loaded = Load(o);
    Reader = std::move(loaded.Reader);
    std::filesystem::path entryPoint;
    if (o.Source == TSource::File) {
        const usmbios::TDumpFile form = usmbios::RecogniseDumpFile(std::filesystem::path(Utf8ToUtf16(o.Path)));
        // A dmidecode dump is read as dmidecode reads it; the reader's copy serves --save.
        if (form.Form == usmbios::TDumpForm::DmidecodeDump) {
            TDmiTable table = ReadDmidecodeDump(o.Path);
            table.Source = loaded.Source;
            return table;
        }
        entryPoint = form.EntryPointFile;
    }
#ifndef _WIN32
    if (o.Source == TSource::Local) entryPoint = "/sys/firmware/dmi/tables/smbios_entry_point";
#endif
    return TableOfReader(*Reader, loaded.Source, entryPoint);
}

// The described view and the modes built on it (-s, --oem-string, --dump-bin).
// False when the source held no table.
bool RunDescribed(const TOptions& o, TOutputSink& Out, std::ostream& Err) {
    std::unique_ptr<usmbios::TSMBios> reader;
    const TDmiTable table = DmiTableOf(o, reader);
    if (o.Save) {
        if (!reader) throw TUsageError("--save needs --file, --image, --sample or this machine as the source");
        reader->SaveToFile(Utf8ToUtf16(*o.Save));
    }
    switch (o.Mode) {
        case TMode::String:
            for (const TStringKeyword& k : StringKeywords())
                if (k.Keyword == o.StringKeyword)
                    r::WriteStringValues(table, kTool, k.Keyword, k.Type, k.Field, o.Json, Out);
            return table.Entry.has_value();
        case TMode::OemString:
            r::WriteOemString(table, kTool, o.OemString, o.OemCount, o.Json, Out, Err);
            return table.Entry.has_value();
        case TMode::DumpBin:
            r::WriteDumpBin(table, kTool, o.DumpBinPath, o.Quiet, o.Json, Out);
            return table.Entry.has_value();
        default: {
            r::TLayoutOptions view;
            view.Tool = kTool;
            view.Quiet = o.Quiet;
            view.RawDump = o.RawDump;
            view.Json = o.Json;
            view.Types = o.Types;
            view.Handle = o.Handle;
            return r::WriteDescription(table, view, Out, Err);
        }
    }
}

// Exit status 0, or 3 when --diff finds differences.
int RunChecked(const std::vector<std::string>& Args, TOutputSink& Out, std::ostream& Err) {
    const TOptions o = ParseOptions(Args);
    std::string& out = Out.Text();
    if (o.Help) {
        out += kHelp;
        return 0;
    }
    if (o.Version) {
        out += "nimra-smbios ";
        out += kVersion;
        out += '\n';
        return 0;
    }
    if (o.Mode == TMode::Diff) {
        const TLoaded before = LoadFile(o.DiffOld);
        const TLoaded after = LoadFile(o.DiffNew);
        const nimra_hardware::TDifference difference = nimra_hardware::Compare(*before.Reader, *after.Reader);
        r::WriteDifference(difference, o.Json, Out);
        return difference.Any() ? 3 : 0;
    }
    if (o.Mode == TMode::Identity) {
        std::unique_ptr<usmbios::TSMBios> reader;
        const TDmiTable table = DmiTableOf(o, reader);
        if (o.Save && reader) reader->SaveToFile(Utf8ToUtf16(*o.Save));
        r::WriteIdentity(usmbios::identity::IdentityOf(table.Table.Bytes, table.Table.Major, table.Table.Minor), o.Json,
                      Out);
        return 0;
    }
    const bool classic = o.Mode == TMode::List || o.Mode == TMode::Hash || o.Mode == TMode::Classes ||
                         (o.Save && !o.ModeGiven && !o.Types && !o.Json && !o.Handle && !o.Quiet && !o.RawDump &&
                          o.Source != TSource::FromDump && o.Source != TSource::DevMem);
    if (!classic) {
        if (!RunDescribed(o, Out, Err)) {
            Out.Flush();
            throw usmbios::ESMBiosNotFoundError("no SMBIOS or DMI entry point found in " + o.Path);
        }
        return 0;
    }
    if (o.Source == TSource::FromDump || o.Source == TSource::DevMem)
        throw TUsageError("--list, --hash, --classes and --save read --file, --image, --sample or this machine");
    const TLoaded loaded = Load(o);
    const usmbios::TSMBios& reader = *loaded.Reader;
    if (o.Save) reader.SaveToFile(PathOf(*o.Save));

    const r::TTableSummary summary = Summarise(reader, loaded.Source);
    const TTypeFilter types = o.Types ? *o.Types : TTypeFilter().set();
    if (o.Mode == TMode::Hash) {
        r::THashResult hash;
        hash.Fingerprint = nimra_hardware::Fingerprint(reader);
        hash.ProcessorID = nimra_hardware::ProcessorID(reader);
        if (o.Json) r::RenderHashJson(Out, summary, hash);
        else r::RenderHashText(Out, hash);
    } else if (o.Mode == TMode::List) {
        r::TListEntries list(reader, types);
        if (o.Json) r::RenderListJson(Out, summary, list);
        else r::RenderListText(Out, summary, list);
    } else if (o.Mode == TMode::Classes) {
        r::TStructureViews views(reader, types);
        if (o.Json) r::RenderStructuresJson(Out, summary, views);
        else r::RenderStructuresText(Out, summary, views);
    } else {
        out += "Saved " + std::to_string(summary.Length) + " bytes of SMBIOS " + summary.Version + " to ";
        r::AppendPlainText(out, *o.Save);
        out += '\n';
    }
    return 0;
}

}  // namespace

std::string_view HelpText() { return kHelp; }

int Run(const std::vector<std::string>& Args, TOutputSink& Out, std::ostream& Err) {
    try {
        const int status = RunChecked(Args, Out, Err);
        Out.Flush();
        return status;
    } catch (const TUsageError& e) {
        Err << "nimra-smbios: " << ErrorLine(e.what()) << '\n' << e.Details();
    } catch (const std::bad_alloc&) {
        Err << "nimra-smbios: out of memory\n";
    } catch (const std::exception& e) {
        Err << "nimra-smbios: " << ErrorLine(e.what()) << '\n';
    } catch (...) {
        Err << "nimra-smbios: unexpected error\n";
    }
    Err.flush();
    return 1;
}

int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    TStreamSink sink(Out);
    return Run(Args, sink, Err);
}

}  // namespace nimra_tool
