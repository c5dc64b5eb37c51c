#pragma once

// The tool's command line: one table of options (dmidecode's names and
// meanings, and the tool's own), parsed getopt-style into TOptions.

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nimra_tool {

// A wrong command line. Details, when given, are further lines (such as the
// valid keywords) printed after the one-line message.
class TUsageError : public std::runtime_error {
public:
    explicit TUsageError(const std::string& Message, std::string Details = {})
        : std::runtime_error(Message), FDetails(std::move(Details)) {}
    const std::string& Details() const { return FDetails; }

private:
    std::string FDetails;
};

// Types to show; all set means every type.
using TTypeFilter = std::bitset<256>;

enum class TSource { Local, File, Image, Sample, FromDump, DevMem, Remote };
enum class TMode {
    Describe,   // every structure in the described layout (default)
    String,     // -s KEYWORD
    OemString,  // --oem-string N
    DumpBin,    // --dump-bin FILE
    List,       // --list
    Hash,       // --hash
    Classes,    // --classes: the information-class view
    Identity,   // --identity
    Diff,       // --diff OLD NEW
    Summary,    // --summary
};

struct TOptions {
    TSource Source = TSource::Local;
    std::string Path;  // the file; with --remote the machine
    TMode Mode = TMode::Describe;
    bool ModeGiven = false;
    bool Json = false;
    bool JsonPretty = false;  // --json=pretty: indented
    bool Sanitize = false;    // --sanitize: identifying values scrubbed
    bool Help = false;
    bool Version = false;
    bool Quiet = false;
    bool RawDump = false;  // -u
    bool NoSysfs = false;  // --no-sysfs: this machine's table searched in /dev/mem
    bool PhysicalOnly = false;  // --physical-only: no machine ID for a virtual machine
    std::string LiveSource;  // --source wmi|firmware (Windows); empty: either, in that order
    std::string User;          // --user, with --remote (Windows); empty: the caller's own account
    std::string PasswordFile;  // --password-file, with --user
    std::optional<TTypeFilter> Types;
    std::optional<uint16_t> Handle;
    std::string StringKeyword;   // -s, lower case
    uint8_t OemString = 0;       // --oem-string N; 0 with OemCount
    bool OemCount = false;       // --oem-string count
    std::string DumpBinPath;
    std::optional<std::string> Save;
    std::string DiffOld, DiffNew;  // --diff OLD NEW
};

// Parses the arguments after the program name. Throws TUsageError.
TOptions ParseOptions(const std::vector<std::string>& Args);

// -t keywords and the types each stands for, in dmidecode's order.
struct TTypeKeyword {
    std::string_view Keyword;
    uint8_t Count;
    uint8_t Types[5];
};
std::span<const TTypeKeyword> TypeKeywords();

// -s keywords: the field (by its described name) of the structures of a type.
struct TStringKeyword {
    std::string_view Keyword;
    uint8_t Type;
    std::string_view Field;
};
std::span<const TStringKeyword> StringKeywords();

}  // namespace nimra_tool
