#include "tool.h"

#include <charconv>
#include <exception>
#include <new>
#include <optional>

#include "hardware_api/fingerprint.h"
#include "sources.h"
#include "structures.h"
#include "text.h"

namespace nimra_tool {

namespace {

constexpr std::string_view kHelp =
    "Usage: nimra-smbios [SOURCE] [OUTPUT] [--save PATH]\n"
    "Shows the SMBIOS tables of this machine, of a dump file or of a firmware image.\n"
    "\n"
    "Source (default: this machine's tables; root is needed on most Linux systems):\n"
    "  --file PATH    a dump file, recognised by its content: this library's dump\n"
    "                 (8 header bytes, then the table), a dmidecode --dump-bin file\n"
    "                 (entry point at offset 0, table at 20h), or the kernel's DMI\n"
    "                 table with or without smbios_entry_point beside it\n"
    "  --image PATH   search a firmware or memory image for an SMBIOS 2.x entry point\n"
    "  --sample       the sample machine built into the tool (every wrapped type)\n"
    "\n"
    "Output (default: every structure with its decoded fields and strings):\n"
    "  --list         the structure list: offset, type, length, handle, type name\n"
    "  --type N[,N]   only structures of these types (0-255); with --list too\n"
    "  --hash         the 133-byte fingerprint as hex and the processor ID\n"
    "  --json         the same output as one JSON document\n"
    "  --save PATH    also write the table as a dump file; alone, prints one line\n"
    "\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Exit status: 0 on success, 1 on any error (one line on stderr).\n";

class TUsageError : public std::exception {
public:
    explicit TUsageError(std::string Message) : FMessage(std::move(Message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

enum class TSource { Local, File, Image, Sample };
enum class TMode { Structures, List, Hash };

struct TOptions {
    TSource Source = TSource::Local;
    std::string Path;
    TMode Mode = TMode::Structures;
    bool ModeGiven = false;
    bool Json = false;
    bool Help = false;
    bool Version = false;
    std::optional<TTypeFilter> Types;
    std::optional<std::string> Save;
};

TTypeFilter ParseTypes(std::string_view Text) {
    TTypeFilter types;
    size_t start = 0;
    for (;;) {
        const size_t comma = Text.find(',', start);
        const std::string_view item = Text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                         : comma - start);
        unsigned value = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), value);
        if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size() || value > 255)
            throw TUsageError("--type expects structure types 0 to 255 separated by commas, not \"" +
                              std::string(Text) + "\"");
        types.set(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return types;
}

TOptions ParseOptions(const std::vector<std::string>& Args) {
    TOptions o;
    bool sourceGiven = false;
    for (size_t i = 0; i < Args.size(); ++i) {
        std::string arg = Args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg.resize(eq);
            }
        }
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= Args.size()) throw TUsageError(arg + " needs a value (see --help)");
            return Args[++i];
        };
        auto flag = [&]() {
            if (inlineValue) throw TUsageError(arg + " takes no value");
        };
        auto source = [&](TSource s) {
            if (sourceGiven) throw TUsageError("give only one of --file, --image and --sample");
            sourceGiven = true;
            o.Source = s;
        };
        auto mode = [&](TMode m) {
            if (o.ModeGiven && o.Mode != m) throw TUsageError("--list and --hash exclude each other");
            o.ModeGiven = true;
            o.Mode = m;
        };
        if (arg == "--file") {
            source(TSource::File);
            o.Path = value();
        } else if (arg == "--image") {
            source(TSource::Image);
            o.Path = value();
        } else if (arg == "--sample") {
            flag();
            source(TSource::Sample);
        } else if (arg == "--list") {
            flag();
            mode(TMode::List);
        } else if (arg == "--hash") {
            flag();
            mode(TMode::Hash);
        } else if (arg == "--type") {
            const TTypeFilter t = ParseTypes(value());
            o.Types = o.Types ? (*o.Types | t) : t;
        } else if (arg == "--json") {
            flag();
            o.Json = true;
        } else if (arg == "--save") {
            o.Save = value();
        } else if (arg == "--help" || arg == "-h") {
            flag();
            o.Help = true;
        } else if (arg == "--version") {
            flag();
            o.Version = true;
        } else if (arg.rfind("-", 0) == 0) {
            throw TUsageError("unknown option \"" + arg + "\" (see --help)");
        } else {
            throw TUsageError("unexpected argument \"" + arg + "\" (use --file PATH for a dump file)");
        }
        if ((arg == "--file" || arg == "--image") && o.Path.empty()) throw TUsageError(arg + " needs a file name");
    }
    if (o.Types && o.Mode == TMode::Hash) throw TUsageError("--type does not apply to --hash");
    if (o.Save && o.Save->empty()) throw TUsageError("--save needs a file name");
    return o;
}

// A message as one safe line: trailing white space dropped, controls and bytes
// that are not UTF-8 (in file names and table strings) escaped.
std::string ErrorLine(std::string_view Text) {
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\n' || Text.back() == '\r' || Text.back() == '\t'))
        Text.remove_suffix(1);
    std::string line;
    AppendPlainText(line, Text);
    return line;
}

TTableSummary Summarise(const usmbios::TSMBios& Reader, const TSourceInfo& Source) {
    TTableSummary s;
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

void RunChecked(const std::vector<std::string>& Args, TOutputSink& Out) {
    const TOptions o = ParseOptions(Args);
    std::string& out = Out.Text();
    if (o.Help) {
        out += kHelp;
        return;
    }
    if (o.Version) {
        out += "nimra-smbios ";
        out += kVersion;
        out += '\n';
        return;
    }
    const TLoaded loaded = Load(o);
    const usmbios::TSMBios& reader = *loaded.Reader;
    if (o.Save) reader.SaveToFile(Utf8ToUtf16(*o.Save));

    const TTableSummary summary = Summarise(reader, loaded.Source);
    const TTypeFilter types = o.Types ? *o.Types : TTypeFilter().set();
    if (o.Save && !o.ModeGiven && !o.Types && !o.Json) {
        out += "Saved ";
        AppendUnsigned(out, summary.Length);
        out += " bytes of SMBIOS " + summary.Version + " to ";
        AppendPlainText(out, *o.Save);
        out += '\n';
    } else if (o.Mode == TMode::Hash) {
        THashResult hash;
        hash.Fingerprint = nimra_hardware::Fingerprint(reader);
        hash.ProcessorID = nimra_hardware::ProcessorID(reader);
        if (o.Json) RenderHashJson(Out, summary, hash);
        else RenderHashText(Out, hash);
    } else if (o.Mode == TMode::List) {
        TListEntries list(reader, types);
        if (o.Json) RenderListJson(Out, summary, list);
        else RenderListText(Out, summary, list);
    } else {
        TStructureViews views(reader, types);
        if (o.Json) RenderStructuresJson(Out, summary, views);
        else RenderStructuresText(Out, summary, views);
    }
}

}  // namespace

std::string_view HelpText() { return kHelp; }

int Run(const std::vector<std::string>& Args, TOutputSink& Out, std::ostream& Err) {
    try {
        RunChecked(Args, Out);
        Out.Flush();
        return 0;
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
