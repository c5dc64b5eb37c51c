#include "options.h"

#include <algorithm>
#include <cstdlib>

#include "password.h"

namespace nimra_tool {

namespace {

constexpr TTypeKeyword kTypeKeywords[] = {
    {"bios", 2, {0, 13}},
    {"system", 5, {1, 12, 15, 23, 32}},
    {"baseboard", 3, {2, 10, 41}},
    {"chassis", 1, {3}},
    {"processor", 1, {4}},
    {"memory", 4, {5, 6, 16, 17}},
    {"cache", 1, {7}},
    {"connector", 1, {8}},
    {"slot", 1, {9}},
};

constexpr TStringKeyword kStringKeywords[] = {
    {"bios-vendor", 0, "Vendor"},
    {"bios-version", 0, "Version"},
    {"bios-release-date", 0, "Release Date"},
    {"bios-revision", 0, "BIOS Revision"},
    {"firmware-revision", 0, "Firmware Revision"},
    {"system-manufacturer", 1, "Manufacturer"},
    {"system-product-name", 1, "Product Name"},
    {"system-version", 1, "Version"},
    {"system-serial-number", 1, "Serial Number"},
    {"system-uuid", 1, "UUID"},
    {"system-sku-number", 1, "SKU Number"},
    {"system-family", 1, "Family"},
    {"baseboard-manufacturer", 2, "Manufacturer"},
    {"baseboard-product-name", 2, "Product Name"},
    {"baseboard-version", 2, "Version"},
    {"baseboard-serial-number", 2, "Serial Number"},
    {"baseboard-asset-tag", 2, "Asset Tag"},
    {"chassis-manufacturer", 3, "Manufacturer"},
    {"chassis-type", 3, "Type"},
    {"chassis-version", 3, "Version"},
    {"chassis-serial-number", 3, "Serial Number"},
    {"chassis-asset-tag", 3, "Asset Tag"},
    {"processor-family", 4, "Family"},
    {"processor-manufacturer", 4, "Manufacturer"},
    {"processor-version", 4, "Version"},
    {"processor-frequency", 4, "Current Speed"},
};

enum class TId : uint8_t {
    DevMem, Help, Quiet, String, Type, Handle, Dump, DumpBin, FromDump, NoSysfs, OemString, Version,
    File, Image, Sample, List, Hash, Json, Save, Classes, Identity, PhysicalOnly, Diff,
    LiveSource, Summary, Sanitize, Remote, User, PasswordFile,
};

struct TOptionRow {
    std::string_view Long;
    char Short;      // 0: long form only
    bool TakesValue;
    TId Id;
    bool ValueAfterEquals = false;  // a value only as --name=VALUE (--json=pretty)
};

// dmidecode's options first, then the tool's own.
constexpr TOptionRow kOptions[] = {
    {"dev-mem", 'd', true, TId::DevMem},
    {"help", 'h', false, TId::Help},
    {"quiet", 'q', false, TId::Quiet},
    {"string", 's', true, TId::String},
    {"type", 't', true, TId::Type},
    {"handle", 'H', true, TId::Handle},
    {"dump", 'u', false, TId::Dump},
    {"dump-bin", 0, true, TId::DumpBin},
    {"from-dump", 0, true, TId::FromDump},
    {"no-sysfs", 0, false, TId::NoSysfs},
    {"oem-string", 0, true, TId::OemString},
    {"version", 'V', false, TId::Version},
    {"file", 0, true, TId::File},
    {"image", 0, true, TId::Image},
    {"sample", 0, false, TId::Sample},
    {"list", 0, false, TId::List},
    {"hash", 0, false, TId::Hash},
    {"json", 0, false, TId::Json, true},
    {"save", 0, true, TId::Save},
    {"classes", 0, false, TId::Classes},
    {"identity", 0, false, TId::Identity},
    {"physical-only", 0, false, TId::PhysicalOnly},
    {"diff", 0, true, TId::Diff},  // OLD; NEW is the next argument
    {"source", 0, true, TId::LiveSource},  // wmi|firmware: this machine's live source (Windows)
    {"summary", 0, false, TId::Summary},
    {"sanitize", 0, false, TId::Sanitize},
    {"remote", 0, true, TId::Remote},  // HOST: another machine's table (Windows)
    {"user", 0, true, TId::User},
    {"password-file", 0, true, TId::PasswordFile},  // never abbreviated (see ParseOptions)
};

std::string Lower(std::string_view Text) {
    std::string s(Text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

#ifdef _WIN32
// A machine or user name: not empty, without spaces or control characters.
bool Plain(std::string_view Text) {
    if (Text.empty()) return false;
    for (const char c : Text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}
#endif

// A number as strtoul with base 0 reads it (decimal, 0x hex, 0 octal), the
// whole text consumed; nothing for anything else.
std::optional<unsigned long> Number(const std::string& Text) {
    if (Text.empty() || Text[0] < '0' || Text[0] > '9') return std::nullopt;
    char* end = nullptr;
    const unsigned long value = std::strtoul(Text.c_str(), &end, 0);
    if (*end != '\0') return std::nullopt;
    return value;
}

template <class T>
std::string KeywordList(std::string_view Heading, std::span<const T> Rows) {
    std::string list(Heading);
    list += '\n';
    for (const T& row : Rows) {
        list += "  ";
        list += row.Keyword;
        list += '\n';
    }
    return list;
}

std::string TypeKeywordList() { return KeywordList<TTypeKeyword>("Valid type keywords are:", kTypeKeywords); }
std::string StringKeywordList() { return KeywordList<TStringKeyword>("Valid string keywords are:", kStringKeywords); }

// -t: comma-separated numbers, or one keyword.
TTypeFilter ParseTypes(const std::string& Text) {
    TTypeFilter types;
    const std::string lower = Lower(Text);
    for (const TTypeKeyword& k : kTypeKeywords)
        if (k.Keyword == lower) {
            for (uint8_t i = 0; i < k.Count; ++i) types.set(k.Types[i]);
            return types;
        }
    // Numbers as dmidecode reads them: each as strtoul reads it (leading
    // blanks and a sign included), ended by the text's end, a comma or a
    // space; commas and spaces between them skipped.
    const char* at = Text.c_str();
    while (*at != '\0') {
        char* next = nullptr;
        const unsigned long value = std::strtoul(at, &next, 0);
        if (next == at || (*next != '\0' && *next != ',' && *next != ' '))
            throw TUsageError("Invalid type keyword: " + std::string(at), TypeKeywordList());
        if (value > 255) throw TUsageError("Invalid type number: " + std::to_string(value));
        types.set(value);
        at = next;
        while (*at == ',' || *at == ' ') ++at;
    }
    return types;
}

const TOptionRow& FindLong(const std::string& Name) {
    const TOptionRow* prefixMatch = nullptr;
    int prefixes = 0;
    for (const TOptionRow& o : kOptions) {
        if (o.Long == Name) return o;
        if (o.Long.substr(0, Name.size()) == Name) {
            prefixMatch = &o;
            ++prefixes;
        }
    }
    if (prefixes == 1) return *prefixMatch;
    if (prefixes > 1) throw TUsageError("ambiguous option \"--" + Name + "\" (see --help)");
    throw TUsageError("unknown option \"--" + Name + "\" (see --help)");
}

const TOptionRow& FindShort(char Letter) {
    for (const TOptionRow& o : kOptions)
        if (o.Short == Letter && Letter != 0) return o;
    throw TUsageError(std::string("unknown option \"-") + Letter + "\" (see --help)");
}

std::string MissingValue(const TOptionRow& Row, bool Short) {
    if (Short) return std::string("option requires an argument -- '") + Row.Short + "'";
    return "--" + std::string(Row.Long) + " needs a value (see --help)";
}

// What a missing value means, as dmidecode explains it.
std::string MissingValueDetails(TId Id) {
    if (Id == TId::Type) return "Type number or keyword expected\n" + TypeKeywordList();
    if (Id == TId::String) return "String keyword expected\n" + StringKeywordList();
    if (Id == TId::OemString) return "OEM string number expected\n";
    if (Id == TId::Handle) return "Handle number expected\n";
    return {};
}

struct TParser {
    TOptions o;
    bool sourceGiven = false;
    int exclusive = 0;  // -s, --oem-string, -t, -H, --dump-bin given
    int strings = 0;

    void Source(TSource s, std::string Path, std::string_view Name) {
        if (sourceGiven && (o.Source != s || o.Path != Path))
            throw TUsageError(s == TSource::Remote || o.Source == TSource::Remote
                                  ? "--remote reads another machine's tables; give no other source"
                                  : "give only one of --file, --image, --sample, --from-dump and --dev-mem");
        sourceGiven = true;
        o.Source = s;
        o.Path = std::move(Path);
        if ((s != TSource::Sample && s != TSource::Local) && o.Path.empty())
            throw TUsageError("--" + std::string(Name) + " needs a file name");
    }
    void Mode(TMode m) {
        if (o.ModeGiven && o.Mode != m)
            throw TUsageError(
                "give only one of --list, --hash, --classes, --identity, --diff, --summary, --string, --oem-string and "
                "--dump-bin");
        o.ModeGiven = true;
        o.Mode = m;
    }

    void Apply(const TOptionRow& Row, const std::string& Value) {
        switch (Row.Id) {
            case TId::DevMem: Source(TSource::DevMem, Value, Row.Long); break;
            case TId::FromDump: Source(TSource::FromDump, Value, Row.Long); break;
            case TId::File: Source(TSource::File, Value, Row.Long); break;
            case TId::Image: Source(TSource::Image, Value, Row.Long); break;
            case TId::Sample: Source(TSource::Sample, {}, Row.Long); break;
            case TId::NoSysfs: o.NoSysfs = true; break;
            case TId::Help: o.Help = true; break;
            case TId::Version: o.Version = true; break;
            case TId::Quiet: o.Quiet = true; break;
            case TId::Dump: o.RawDump = true; break;
            case TId::Json:
                if (!Value.empty() && Value != "pretty") throw TUsageError("--json takes no value but pretty");
                o.Json = true;
                o.JsonPretty = o.JsonPretty || Value == "pretty";
                break;
            case TId::List: Mode(TMode::List); break;
            case TId::Hash: Mode(TMode::Hash); break;
            case TId::Classes: Mode(TMode::Classes); break;
            case TId::Identity: Mode(TMode::Identity); break;
            case TId::PhysicalOnly: o.PhysicalOnly = true; break;
            case TId::Summary: Mode(TMode::Summary); break;
            case TId::Sanitize: o.Sanitize = true; break;
            case TId::Diff:
                if (Value.empty()) throw TUsageError("--diff needs two file names, OLD and NEW");
                Mode(TMode::Diff);
                o.DiffOld = Value;
                break;
            case TId::Save:
                if (Value.empty()) throw TUsageError("--save needs a file name");
                o.Save = Value;
                break;
            case TId::Type: {
                const TTypeFilter t = ParseTypes(Value);
                if (!o.Types) ++exclusive;
                o.Types = o.Types ? (*o.Types | t) : t;
                break;
            }
            case TId::Handle: {
                const auto value = Number(Value);
                if (!value || *value > 0xFFFF) throw TUsageError("Invalid handle number: " + Value);
                if (!o.Handle) ++exclusive;
                o.Handle = static_cast<uint16_t>(*value);
                break;
            }
            case TId::String: {
                const std::string keyword = Lower(Value);
                const bool known = std::any_of(std::begin(kStringKeywords), std::end(kStringKeywords),
                                               [&](const TStringKeyword& k) { return k.Keyword == keyword; });
                if (!known) throw TUsageError("Invalid string keyword: " + Value, StringKeywordList());
                if (++strings > 1) throw TUsageError("Only one string can be specified");
                ++exclusive;
                Mode(TMode::String);
                o.StringKeyword = keyword;
                break;
            }
            case TId::OemString: {
                const auto value = Number(Value);
                if (Lower(Value) != "count" && (!value || *value == 0 || *value > 255))
                    throw TUsageError("Invalid OEM string number: " + Value);
                if (++strings > 1) throw TUsageError("Only one string can be specified");
                ++exclusive;
                Mode(TMode::OemString);
                o.OemCount = !value;
                o.OemString = value ? static_cast<uint8_t>(*value) : 0;
                break;
            }
            case TId::LiveSource:
#ifdef _WIN32
                if (Value != "wmi" && Value != "firmware")
                    throw TUsageError("--source takes wmi (the management service) or firmware (the firmware table)");
                o.LiveSource = Value;
#else
                throw TUsageError("--source chooses between the live sources of Windows; on this system the "
                                  "kernel's table files are the only one");
#endif
                break;
            case TId::Remote:
            case TId::User:
            case TId::PasswordFile:
#ifdef _WIN32
                if (Row.Id == TId::Remote) {
                    if (!Plain(Value) || Value[0] == '-') throw TUsageError("--remote needs a machine name");
                    Source(TSource::Remote, Value, Row.Long);
                } else if (Row.Id == TId::User) {
                    if (!Plain(Value)) throw TUsageError("--user needs a user name");
                    o.User = Value;
                } else {
                    if (Value.empty()) throw TUsageError("--password-file needs a file name");
                    o.PasswordFile = Value;
                }
#else
                throw TUsageError("--" + std::string(Row.Long) +
                                  " reads another machine's tables through the Windows management service; on "
                                  "this system the kernel's table files of this machine are the only live source");
#endif
                break;
            case TId::DumpBin:
                if (Value.empty()) throw TUsageError("--dump-bin needs a file name");
                ++exclusive;
                Mode(TMode::DumpBin);
                o.DumpBinPath = Value;
                break;
        }
    }
};

}  // namespace

std::span<const TTypeKeyword> TypeKeywords() { return kTypeKeywords; }
std::span<const TStringKeyword> StringKeywords() { return kStringKeywords; }

TOptions ParseOptions(const std::vector<std::string>& Args) {
    TParser p;
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const size_t eq = arg.find('=');
            const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            // No option takes a password: what follows is neither read nor echoed.
            if (name.compare(0, 2, "pa") == 0 && name != "password-file")
                throw TUsageError(std::string("a password is never taken on the command line (others could read it "
                                              "there): give --user USER and type it at the prompt, or set ") +
                                  kPasswordVariable + ", or give --password-file PATH");
            const TOptionRow& option = FindLong(name);
            std::string value;
            if (eq != std::string::npos) {
                if (!option.TakesValue && !option.ValueAfterEquals)
                    throw TUsageError("--" + std::string(option.Long) + " takes no value");
                value = arg.substr(eq + 1);
            } else if (option.TakesValue) {
                if (i + 1 >= Args.size()) throw TUsageError(MissingValue(option, false), MissingValueDetails(option.Id));
                value = Args[++i];
            }
            p.Apply(option, value);
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
            // Short options combine ("-qu", "-qt0", "-uqt 0"); one taking a
            // value takes the rest of the word or the next argument.
            for (size_t k = 1; k < arg.size(); ++k) {
                const TOptionRow& option = FindShort(arg[k]);
                if (!option.TakesValue) {
                    p.Apply(option, {});
                    continue;
                }
                std::string value;
                if (k + 1 < arg.size()) value = arg.substr(k + 1);
                else if (i + 1 < Args.size()) value = Args[++i];
                else throw TUsageError(MissingValue(option, true), MissingValueDetails(option.Id));
                p.Apply(option, value);
                break;
            }
        } else if (p.o.Mode == TMode::Diff && p.o.DiffNew.empty()) {
            p.o.DiffNew = arg;
        } else if (!p.sourceGiven && p.o.Mode != TMode::Diff) {
            p.Apply(FindLong("file"), arg);  // a plain file name is --file's
        } else if (p.o.Source == TSource::Remote || !p.o.User.empty()) {
            // Perhaps a password: not echoed.
            throw TUsageError("unexpected argument after --remote or --user (a password is never taken on the "
                              "command line)");
        } else {
            throw TUsageError("unexpected argument \"" + arg + "\" (give one source: --file PATH or PATH)");
        }
    }
    TOptions& o = p.o;
    if (o.Mode == TMode::Diff && o.DiffNew.empty()) throw TUsageError("--diff needs two file names, OLD and NEW");
    if (o.Mode == TMode::Diff && (p.sourceGiven || o.Save))
        throw TUsageError("--diff reads its two files itself; give no source and no --save");
    if (o.PhysicalOnly && o.Mode != TMode::Identity) throw TUsageError("--physical-only goes with --identity");
    if (p.exclusive > 1) throw TUsageError("Options --string, --type, --handle and --dump-bin are mutually exclusive");
    if (!o.LiveSource.empty() && (o.Source != TSource::Local || o.NoSysfs || o.Mode == TMode::Diff))
        throw TUsageError("--source chooses how this machine's table is read; give no other source");
    if ((!o.User.empty() || !o.PasswordFile.empty()) && o.Source != TSource::Remote)
        throw TUsageError("--user and --password-file go with --remote");
    if (!o.PasswordFile.empty() && o.User.empty())
        throw TUsageError("--password-file goes with --user (without it, your own account connects)");
    if (o.ModeGiven && (o.Mode == TMode::Hash || o.Mode == TMode::Summary) && (o.Types || o.Handle))
        throw TUsageError(std::string("--type and --handle do not apply to ") +
                          (o.Mode == TMode::Hash ? "--hash" : "--summary"));
    return o;
}

}  // namespace nimra_tool
