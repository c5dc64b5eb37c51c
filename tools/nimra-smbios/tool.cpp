#include "tool.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

#include "base/errors.h"
#include "base/utf.h"
#include "smbios/identity/difference.h"
#include "smbios/identity/fingerprint.h"
#include "options.h"
#include "password.h"
#include "smbios/render/classes_view.h"
#include "smbios/render/escape.h"
#include "smbios/render/layout_document.h"
#include "smbios/render/json_writer.h"
#include "smbios/render/reports.h"
#include "smbios/render/sanitize.h"
#include "smbios/render/summary.h"
#include "sample_table.h"
#include "smbios/sources/sources.h"

namespace nimra_tool {

namespace {

namespace r = usmbios::render;
using usmbios::Utf16ToUtf8;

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
    "  --source wmi|firmware  Windows: this machine's tables from the management\n"
    "                       service or the firmware table only (default: the\n"
    "                       service, then the firmware table when it fails)\n"
    "  --remote HOST        Windows: another machine's tables, through its management\n"
    "                       service, as your own account or as --user USER\n"
    "      --user USER      the account on HOST; its password is typed at a prompt\n"
    "                       without echo, or taken from NIMRA_SMBIOS_PASSWORD\n"
    "      --password-file PATH  the password: the file's first line\n"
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
    "      --physical-only  with --identity: no machine ID for a virtual machine\n"
    "  --diff OLD NEW       what changed between two dump files: structures added,\n"
    "                       removed and changed, fingerprint pieces, machine ID\n"
    "  --summary            the machine in a dozen lines: maker, product, serial,\n"
    "                       chassis, board, firmware, processors and memory\n"
    "  --json[=pretty]      the same output as one JSON document (pretty: indented)\n"
    "  --save PATH          also write the table as a dump file; alone, prints one line\n"
    "  --sanitize           serial numbers, asset tags, the UUID, serial-like OEM\n"
    "                       strings and host interface MAC addresses replaced by\n"
    "                       placeholders of the same length, in every output and dump\n"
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

r::TTableSummary Summarise(const usmbios::TSMBios& Reader, const usmbios::TTableSource& Source) {
    r::TTableSummary s;
    s.Tool = kTool;
    s.Table = &Source;
    s.Source = Source.Source;
    s.Version = Utf16ToUtf8(Reader.SmbiosVersion());
    s.Length = Reader.RawSMBIOSData().Length;
    s.StructureCount = Reader.SMBiosTablesList().size();
    return s;
}

namespace src = usmbios::sources;
using TDmiTable = usmbios::TTableSource;

// This machine's table, with advice when it cannot be read.
usmbios::TTableSource ThisMachine(const std::string& Live) {
    usmbios::TTableSource source;
    try {
        source = src::ReadThisMachine(Live == "wmi"        ? usmbios::detail::TLiveSource::ManagementService
                                      : Live == "firmware" ? usmbios::detail::TLiveSource::FirmwareTable
                                                           : usmbios::detail::TLiveSource::Any);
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
    if (source.Owned.empty())
        throw usmbios::ESMBiosError(
            "this machine has no SMBIOS tables to read (a container or virtual machine without "
            "firmware tables?); try --sample");
    return source;
}

// What the codes a remote connection commonly fails with mean, for systems
// that have no text for them (the service's own codes often have none).
std::string_view RemoteCodeMeaning(int32_t Code) {
    switch (static_cast<uint32_t>(Code)) {
        case 0x80041015: return "transport failure: the machine's management service could not be reached";
        case 0x800706BA: return "the RPC server is unavailable: the machine, its service or the firewall";
        case 0x80070005:
        case 0x80041003: return "access denied";
        case 0x80041064: return "user credentials cannot be used for local connections";
        case 0x8004100E: return "invalid namespace";
        case 0x80041010: return "invalid class";
        default: return {};
    }
}

// --remote: the machine's table through its management service, as --user
// (the password from its file, the environment or the prompt) or as the
// caller's own account. Errors name the machine and carry the service's message.
usmbios::TTableSource RemoteMachine(const TOptions& o) {
    const TSecret password = o.User.empty() ? TSecret() : RemotePassword(o.User, o.Path, o.PasswordFile);
    usmbios::TTableSource source;
    try {
        source = src::ReadRemoteMachineArgument(o.Path, usmbios::Utf8ToUtf16(o.User), password.Text());
    } catch (const usmbios::EAutomationError& e) {
        std::string why = e.what();
        const std::string_view meaning = RemoteCodeMeaning(e.ErrorCode);
        if (why.rfind("Automation error 0x", 0) == 0 && !meaning.empty()) why += " (" + std::string(meaning) + ")";
        const uint32_t code = static_cast<uint32_t>(e.ErrorCode);
        const bool denied = code == 0x80070005 || code == 0x80041003;
        throw usmbios::ESMBiosError("cannot read the SMBIOS tables of " + o.Path + ": " + why +
                                    (denied ? " (check the user name and password, and the account's rights on "
                                              "root\\WMI there)"
                                            : ""));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw usmbios::ESMBiosError("cannot read the SMBIOS tables of " + o.Path + ": " + e.what());
    }
    if (source.Owned.empty())
        throw usmbios::ESMBiosError("the management service of " + o.Path + " gives no SMBIOS tables");
    return source;
}

// The table of the source the options name, each input read once.
usmbios::TTableSource ReadSource(const TOptions& o) {
    usmbios::TDumpFile form;
    switch (o.Source) {
        case TSource::File: return src::ReadFileArgument(o.Path, form);
        case TSource::FromDump: return src::ReadDmidecodeDumpArgument(o.Path);
        case TSource::DevMem: return src::ReadMemoryImageArgument(o.Path);
        case TSource::Image: return src::ReadImageArgument(o.Path);
        case TSource::Sample:
            return src::SourceOfTable(SampleTable(), kSampleMajorVersion, kSampleMinorVersion,
                                      {"sample table built into nimra-smbios", "", ""});
        case TSource::Remote: return RemoteMachine(o);
        case TSource::Local: break;
    }
    // dmidecode's --no-sysfs: the entry point searched in /dev/mem instead.
    if (o.NoSysfs) return src::ReadMemoryImageArgument("/dev/mem");
    return ThisMachine(o.LiveSource);
}

// With --sanitize, the table's identifying values scrubbed in its bytes (a
// copy), so every view and every dump of it shows them scrubbed.
usmbios::TTableSource Sanitized(usmbios::TTableSource Source, const TOptions& o, r::TSanitizer& Sanitizer) {
    if (!o.Sanitize || !Source.TableRead) return Source;
    std::vector<uint8_t> bytes(Source.Table.Bytes.begin(), Source.Table.Bytes.end());
    Sanitizer.Scrub(bytes, Source.Table.Major, Source.Table.Minor, Source.AnnouncedCount);
    Source.Owned = std::move(bytes);
    Source.Table.Bytes = Source.Owned;
    return Source;
}

usmbios::TTableSource SourceOf(const TOptions& o, r::TSanitizer& Sanitizer) {
    return Sanitized(ReadSource(o), o, Sanitizer);
}

// The sources read as dmidecode reads them, which have no reader.
bool DmidecodeForm(const TOptions& o) {
    return o.Source == TSource::FromDump || o.Source == TSource::DevMem || (o.Source == TSource::Local && o.NoSysfs);
}

// A table the source could not read, said as dmidecode says it.
void RequireTable(const usmbios::TTableSource& Source) {
    if (!Source.TableRead) throw usmbios::ESMBiosError(Source.ReadMessages.front());
}

// A dmidecode form (--from-dump, --dev-mem) in which no entry point was found
// holds no SMBIOS data: the error the described view gives.
void RequireEntryPoint(const usmbios::TTableSource& Source, const TOptions& o) {
    if (!Source.Entry) throw usmbios::ESMBiosNotFoundError("no SMBIOS or DMI entry point found in " + o.Path);
}

// The reader over the table of Source, as the described view reads it; what
// reading it said goes to Err.
std::unique_ptr<usmbios::TSMBios> ReaderOf(const usmbios::TTableSource& Source, TMessageSink& Err) {
    RequireTable(Source);
    for (const std::string& line : Source.ReadMessages) Err << line << '\n';
    auto reader = std::make_unique<usmbios::TSMBios>(false);
    reader->LoadFromSource(Source);
    return reader;
}

void Save(const TOptions& o, const usmbios::TTableSource& Source) {
    r::TNoMessages said;  // the view says it
    if (o.Save) ReaderOf(Source, said)->SaveToFile(src::PathOf(*o.Save));
}

// The described view and the modes built on it (-s, --oem-string, --dump-bin).
// False when the source held no table.
bool RunDescribed(const TOptions& o, r::TSanitizer& Sanitizer, TOutputSink& Out, TMessageSink& Err) {
    const TDmiTable table = SourceOf(o, Sanitizer);
    if (o.Save && DmidecodeForm(o))
        throw TUsageError("--save needs --file, --image, --sample or this machine as the source");
    Save(o, table);
    if (!table.TableRead && o.Mode != TMode::Describe) {
        for (const std::string& line : table.ReadMessages) Err << line << '\n';
        return true;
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
int RunChecked(const std::vector<std::string>& Args, TOutputSink& Out, TMessageSink& Err) {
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
    if (o.JsonPretty) Out.IndentJson();
    r::TSanitizer sanitizer;  // one per run: a value gets one placeholder in every table
    if (o.Mode == TMode::Diff) {
        usmbios::TDumpFile form;
        const usmbios::TTableSource oldTable = Sanitized(src::ReadFileArgument(o.DiffOld, form), o, sanitizer);
        const auto before = ReaderOf(oldTable, Err);
        const usmbios::TTableSource newTable = Sanitized(src::ReadFileArgument(o.DiffNew, form), o, sanitizer);
        const auto after = ReaderOf(newTable, Err);
        r::TDifferenceWriter report(o.Json, Out, {kTool, &oldTable, &newTable});
        const nimra_hardware::TDifference difference = nimra_hardware::Compare(*before, *after, report);
        report.Finish(difference);
        return difference.Any() ? 3 : 0;
    }
    if (o.Mode == TMode::Identity) {
        const TDmiTable table = SourceOf(o, sanitizer);
        RequireTable(table);
        RequireEntryPoint(table, o);
        if (!DmidecodeForm(o)) Save(o, table);
        usmbios::identity::TIdentityOptions options;
        options.PhysicalOnly = o.PhysicalOnly;
        r::WriteIdentity(usmbios::identity::IdentityOf(table, options), o.Json, Out,
                         [&](r::TJsonWriter& Json) { r::JsonStart(Json, kTool, table); });
        return 0;
    }
    if (o.Mode == TMode::Summary) {
        const TDmiTable table = SourceOf(o, sanitizer);
        RequireTable(table);
        RequireEntryPoint(table, o);
        if (!DmidecodeForm(o)) Save(o, table);
        const r::TSummary summary = r::SummaryOf(table);
        if (o.Json) {
            r::TJsonWriter json(out);
            r::JsonStart(json, kTool, table);
            json.Key("summary");
            r::WriteSummaryJson(summary, json);
            json.End();
            out += '\n';
        } else {
            r::WriteSummary(summary, out);
        }
        return 0;
    }
    const bool classic = o.Mode == TMode::List || o.Mode == TMode::Hash || o.Mode == TMode::Classes ||
                         (o.Save && !o.ModeGiven && !o.Types && !o.Json && !o.Handle && !o.Quiet && !o.RawDump &&
                          !DmidecodeForm(o));
    if (!classic) {
        if (!RunDescribed(o, sanitizer, Out, Err)) {
            Out.Flush();
            throw usmbios::ESMBiosNotFoundError("no SMBIOS or DMI entry point found in " + o.Path);
        }
        return 0;
    }
    if (DmidecodeForm(o))
        throw TUsageError("--list, --hash, --classes and --save read --file, --image, --sample or this machine");
    const usmbios::TTableSource source = SourceOf(o, sanitizer);
    const auto loaded = ReaderOf(source, Err);
    const usmbios::TSMBios& reader = *loaded;
    if (o.Save) reader.SaveToFile(src::PathOf(*o.Save));

    const r::TTableSummary summary = Summarise(reader, source);
    const TTypeFilter types = o.Types ? *o.Types : TTypeFilter().set();
    if (o.Mode == TMode::Hash) {
        r::THashResult hash;
        hash.Fingerprint = nimra_hardware::ExplainedFingerprint(reader);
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

int Run(const std::vector<std::string>& Args, TOutputSink& Out, TMessageSink& Err) {
    try {
        const int status = RunChecked(Args, Out, Err);
        Out.Flush();
        return status;
    } catch (const TUsageError& e) {
        Err << "nimra-smbios: " << ErrorLine(e.what()) << '\n' << e.Details();
    } catch (const usmbios::EStreamWriteError& e) {
        // The library's text, then the system's reason (a full disk).
        Err << "nimra-smbios: " << ErrorLine(e.Reason.empty() ? e.what() : std::string(e.what()) + ": " + e.Reason)
            << '\n';
    } catch (const std::bad_alloc&) {
        Err << "nimra-smbios: out of memory\n";
    } catch (const std::exception& e) {
        Err << "nimra-smbios: " << ErrorLine(e.what()) << '\n';
    } catch (...) {
        Err << "nimra-smbios: unexpected error\n";
    }
    return 1;
}

int Run(const std::vector<std::string>& Args, TOutputSink& Out, std::ostream& Err) {
    TStreamMessages messages(Err);
    return Run(Args, Out, messages);
}

int Run(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err) {
    TStreamSink sink(Out);
    return Run(Args, sink, Err);
}

}  // namespace nimra_tool
