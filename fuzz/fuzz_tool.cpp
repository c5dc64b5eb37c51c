// Arbitrary bytes as the tool's input file, run in-process through every mode
// of the command line. Whatever the bytes: the exit status is 0, 1 or 3 (only
// --diff gives 3), a failure says exactly one error line, every output is
// valid UTF-8 without raw control bytes but line breaks and tabs, and every
// JSON output that succeeded is one well-formed document.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "mem_file.h"
#include "tool.h"

namespace {

// Valid UTF-8 (no overlong forms, surrogates or code points past U+10FFFF)
// holding no control character but '\n' and '\t': C0 and DEL, and in text
// (not in JSON, whose strings carry U+0080..U+009F as they are) C1.
bool CleanText(std::string_view Text, bool Json = false) {
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* end = p + Text.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return false;
            ++p;
            continue;
        }
        size_t more;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) more = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) more = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) more = 3, cp = c & 0x07;
        else return false;
        if (static_cast<size_t>(end - p) <= more) return false;
        for (size_t i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF) || (!Json && cp >= 0x80 && cp <= 0x9F))
            return false;
        p += more + 1;
    }
    return true;
}

// A strict JSON reader that only tells whether the text is one document
// (RFC 8259), optionally followed by white space.
class TJsonCheck {
public:
    explicit TJsonCheck(std::string_view Text) : FText(Text) {}
    bool Document() {
        Space();
        if (!Value(0)) return false;
        Space();
        return FPos == FText.size();
    }

private:
    std::string_view FText;
    size_t FPos = 0;

    bool At(char C) const { return FPos < FText.size() && FText[FPos] == C; }
    bool Eat(char C) {
        if (!At(C)) return false;
        ++FPos;
        return true;
    }
    void Space() {
        while (FPos < FText.size() &&
               (FText[FPos] == ' ' || FText[FPos] == '\n' || FText[FPos] == '\t' || FText[FPos] == '\r'))
            ++FPos;
    }
    bool Word(std::string_view W) {
        if (FText.substr(FPos, W.size()) != W) return false;
        FPos += W.size();
        return true;
    }
    bool Digits() {
        const size_t start = FPos;
        while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') ++FPos;
        return FPos > start;
    }
    bool Number() {
        Eat('-');
        if (!Eat('0') && !(FPos < FText.size() && FText[FPos] >= '1' && FText[FPos] <= '9' && Digits())) return false;
        if (Eat('.') && !Digits()) return false;
        if (Eat('e') || Eat('E')) {
            if (!Eat('+')) Eat('-');
            if (!Digits()) return false;
        }
        return true;
    }
    bool String() {
        if (!Eat('"')) return false;
        while (FPos < FText.size()) {
            const auto c = static_cast<unsigned char>(FText[FPos++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (FPos >= FText.size()) return false;
            const char e = FText[FPos++];
            if (e == 'u') {
                for (int i = 0; i < 4; ++i, ++FPos)
                    if (FPos >= FText.size() || !std::isxdigit(static_cast<unsigned char>(FText[FPos]))) return false;
            } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool Value(int Depth) {
        if (Depth > 64) return false;
        if (At('{')) {
            ++FPos;
            Space();
            if (Eat('}')) return true;
            do {
                Space();
                if (!String()) return false;
                Space();
                if (!Eat(':')) return false;
                Space();
                if (!Value(Depth + 1)) return false;
                Space();
            } while (Eat(','));
            return Eat('}');
        }
        if (At('[')) {
            ++FPos;
            Space();
            if (Eat(']')) return true;
            do {
                Space();
                if (!Value(Depth + 1)) return false;
                Space();
            } while (Eat(','));
            return Eat(']');
        }
        if (At('"')) return String();
        if (At('t')) return Word("true");
        if (At('f')) return Word("false");
        if (At('n')) return Word("null");
        return Number();
    }
};

bool StartsWith(std::string_view Text, std::string_view Prefix) { return Text.substr(0, Prefix.size()) == Prefix; }

// The tool's own error lines start with its name; a failure says one, last
// (a wrong command line may add details after it, which no run here has).
bool OneErrorLine(std::string_view Err, bool Failed) {
    size_t errors = 0;
    bool lastIsError = false;
    while (!Err.empty()) {
        const size_t eol = Err.find('\n');
        if (eol == std::string_view::npos) return false;  // every line ends
        lastIsError = StartsWith(Err.substr(0, eol), "nimra-smbios: ");
        errors += lastIsError ? 1 : 0;
        Err.remove_prefix(eol + 1);
    }
    return Failed ? errors == 1 && lastIsError : errors == 0;
}

std::string PathOf(const MemFile& File) { return std::string(File.Name.begin(), File.Name.end()); }

struct TCase {
    std::vector<std::string> Args;
    bool Json;
    bool Diff;
};

std::vector<TCase> Cases(const std::string& In, const std::string& Written) {
    const std::string fixture = NIMRA_FUZZ_DIFF_FIXTURE;
    std::vector<TCase> cases;
    auto add = [&](std::vector<std::string> Extra, bool Json = false, bool Diff = false) {
        std::vector<std::string> args{"--file", In};
        if (Diff) args.clear();
        args.insert(args.end(), Extra.begin(), Extra.end());
        cases.push_back({std::move(args), Json, Diff});
    };
    add({});
    add({"-q"});
    add({"-u"});
    for (const char* family :
         {"bios", "system", "baseboard", "chassis", "processor", "memory", "cache", "connector", "slot"})
        add({"-t", family});
    add({"-t", "4,17,200"});
    add({"-H", "0x0000"});
    for (const char* keyword : {"bios-version", "system-uuid", "system-serial-number", "chassis-type",
                                "processor-family", "processor-frequency"})
        add({"-s", keyword});
    add({"-s", "system-uuid", "--json"}, true);
    add({"--oem-string", "1"});
    add({"--oem-string", "count"});
    add({"--json"}, true);
    add({"--json=pretty", "-u"}, true);
    add({"--identity"});
    add({"--identity", "--json"}, true);
    add({"--classes"});
    add({"--classes", "--json"}, true);
    add({"--list"});
    add({"--list", "--json"}, true);
    add({"--hash"});
    add({"--hash", "--json"}, true);
    add({"--summary"});
    add({"--summary", "--json"}, true);
    add({"--sanitize"});
    add({"--sanitize", "-u", "--json"}, true);
    add({"--save", Written});
    add({"--dump-bin", Written});
    add({"--dump-bin", Written, "--json"}, true);
    add({"--diff", fixture, In}, false, true);
    add({"--diff", In, fixture, "--json"}, true, true);
    // The same bytes read as dmidecode reads its own dump.
    cases.push_back({{"--from-dump", In}, false, false});
    cases.push_back({{"--from-dump", In, "--json"}, true, false});
    return cases;
}

// Says which run broke which rule, and what it printed, then stops.
[[noreturn]] void Fail(const TCase& Case, const char* Rule, int Status, const std::string& Printed) {
    std::fprintf(stderr, "fuzz_tool: %s broken (exit status %d) by:", Rule, Status);
    for (const std::string& arg : Case.Args) std::fprintf(stderr, " %s", arg.c_str());
    std::fprintf(stderr, "\n--- printed (%zu bytes):\n", Printed.size());
    std::fwrite(Printed.data(), 1, Printed.size() < 4096 ? Printed.size() : 4096, stderr);
    std::fprintf(stderr, "\n---\n");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MemFile input("fuzz_tool_input");
    static const MemFile written("fuzz_tool_output");
    static const std::vector<TCase> cases = Cases(PathOf(input), PathOf(written));

    input.Store(data, size);
    for (const TCase& c : cases) {
        std::ostringstream out, err;
        const int status = nimra_tool::Run(c.Args, out, err);
        const std::string text = out.str(), errors = err.str();
        if (status != 0 && status != 1 && !(status == 3 && c.Diff)) Fail(c, "exit status", status, errors);
        if (!OneErrorLine(errors, status == 1)) Fail(c, "error lines", status, errors);
        if (!CleanText(text, c.Json)) Fail(c, "output text", status, text);
        if (!CleanText(errors)) Fail(c, "error text", status, errors);
        if (c.Json && status != 1 && !TJsonCheck(text).Document()) Fail(c, "JSON", status, text);
    }
    return 0;
}
