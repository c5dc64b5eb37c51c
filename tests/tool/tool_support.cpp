#include "tool_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include "support/fixtures.h"
#include "tool.h"

namespace tool_test {

TRun RunTool(const std::vector<std::string>& Args) {
    std::ostringstream out, err;
    TRun run;
    run.Status = nimra_tool::Run(Args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

TScratch::TScratch() {
    std::random_device random;
    FPath = std::filesystem::temp_directory_path() /
            ("nimra-tool-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(FPath);
}

TScratch::~TScratch() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

std::string TScratch::File(const std::string& Name) const {
    return Utf8(FPath / std::filesystem::path(std::u8string(Name.begin(), Name.end())));
}

std::string Utf8(const std::filesystem::path& Path) {
    const std::u8string s = Path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes) {
    std::ofstream out(std::filesystem::path(std::u8string(Path.begin(), Path.end())), std::ios::binary);
    out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + Path);
}

std::vector<uint8_t> ReadBytes(const std::string& Path) {
    std::ifstream in(std::filesystem::path(std::u8string(Path.begin(), Path.end())), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + Path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FixtureTable(const std::string& Name) {
    return nimra_test::FixturesDir() + "/tables/" + Name + ".rsmb";
}

std::string Normalize(std::string Text) {
    const std::string dir = nimra_test::FixturesDir();
    if (dir.empty()) return Text;
    for (size_t at = Text.find(dir); at != std::string::npos; at = Text.find(dir, at))
        Text.replace(at, dir.size(), "FIXTURES");
    return Text;
}

std::string SourceDir() { return NIMRA_SOURCE_DIR; }

void ExpectGolden(const std::string& Name, const std::string& Actual) {
    const std::string path = SourceDir() + "/tests/tool/golden/" + Name;
    const char* update = std::getenv("NIMRA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        WriteBytes(path, std::vector<uint8_t>(Actual.begin(), Actual.end()));
        return;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadBytes(path);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << " (NIMRA_UPDATE_GOLDEN=1 writes it)";
        return;
    }
    const std::string expected(bytes.begin(), bytes.end());
    EXPECT_EQ(expected, Actual) << "golden output " << Name << " differs";
}

// --- JSON ---------------------------------------------------------------

namespace {

class TParser {
public:
    explicit TParser(const std::string& Text) : s(Text) {}

    TJson Document() {
        TJson v = Value();
        Space();
        if (p != s.size()) Fail("text after the document");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& Why) {
        throw std::runtime_error("JSON: " + Why + " at byte " + std::to_string(p));
    }
    void Space() {
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n' || s[p] == '\r')) ++p;
    }
    void Expect(char c) {
        if (p >= s.size() || s[p] != c) Fail(std::string("expected '") + c + "'");
        ++p;
    }
    bool Literal(const char* word) {
        const std::string w(word);
        if (s.compare(p, w.size(), w) != 0) return false;
        p += w.size();
        return true;
    }
    TJson Value() {
        if (++depth > 64) Fail("nesting too deep");
        Space();
        if (p >= s.size()) Fail("unexpected end");
        TJson v;
        const char c = s[p];
        if (c == '{') {
            v.Kind = TJson::TKind::Object;
            ++p;
            Space();
            if (p < s.size() && s[p] == '}') {
                ++p;
            } else {
                for (;;) {
                    Space();
                    std::string key = String();
                    for (const auto& m : v.Members)
                        if (m.first == key) Fail("duplicate key " + key);
                    Space();
                    Expect(':');
                    v.Members.emplace_back(std::move(key), Value());
                    Space();
                    if (p < s.size() && s[p] == ',') { ++p; continue; }
                    Expect('}');
                    break;
                }
            }
        } else if (c == '[') {
            v.Kind = TJson::TKind::Array;
            ++p;
            Space();
            if (p < s.size() && s[p] == ']') {
                ++p;
            } else {
                for (;;) {
                    v.Items.push_back(Value());
                    Space();
                    if (p < s.size() && s[p] == ',') { ++p; continue; }
                    Expect(']');
                    break;
                }
            }
        } else if (c == '"') {
            v.Kind = TJson::TKind::String;
            v.String = String();
        } else if (Literal("true")) {
            v.Kind = TJson::TKind::Boolean;
            v.Boolean = true;
        } else if (Literal("false")) {
            v.Kind = TJson::TKind::Boolean;
        } else if (Literal("null")) {
        } else {
            v.Kind = TJson::TKind::Number;
            v.Number = Number();
        }
        --depth;
        return v;
    }
    std::string Number() {
        const size_t start = p;
        auto digits = [&] {
            const size_t d = p;
            while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
            if (p == d) Fail("digit expected");
        };
        if (p < s.size() && s[p] == '-') ++p;
        if (p < s.size() && s[p] == '0') ++p;
        else digits();
        if (p < s.size() && s[p] == '.') { ++p; digits(); }
        if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
            ++p;
            if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
            digits();
        }
        return s.substr(start, p - start);
    }
    unsigned Hex4() {
        if (p + 4 > s.size()) Fail("short \\u escape");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s[p++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= unsigned(c - 'A' + 10);
            else Fail("bad \\u escape");
        }
        return v;
    }
    static void Put(std::string& out, char32_t cp) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | cp >> 6); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out += char(0xE0 | cp >> 12); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | cp >> 18); out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
        }
    }
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (p >= s.size()) Fail("unterminated string");
            const auto c = static_cast<unsigned char>(s[p]);
            if (c == '"') { ++p; return out; }
            if (c < 0x20) Fail("raw control character in a string");
            if (c == '\\') {
                ++p;
                if (p >= s.size()) Fail("unterminated escape");
                const char e = s[p++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        char32_t cp = Hex4();
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            if (!Literal("\\u")) Fail("lone surrogate");
                            const unsigned low = Hex4();
                            if (low < 0xDC00 || low > 0xDFFF) Fail("bad surrogate pair");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            Fail("lone surrogate");
                        }
                        Put(out, cp);
                        break;
                    }
                    default: Fail("bad escape");
                }
                continue;
            }
            // Well-formed UTF-8 only.
            int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
            if (n < 0 || (n == 1 && c < 0xC2)) Fail("bad UTF-8");
            if (p + n >= s.size()) Fail("bad UTF-8");
            for (int k = 1; k <= n; ++k)
                if ((static_cast<unsigned char>(s[p + k]) & 0xC0) != 0x80) Fail("bad UTF-8");
            out.append(s, p, size_t(n) + 1);
            p += size_t(n) + 1;
        }
    }

    const std::string& s;
    size_t p = 0;
    int depth = 0;
};

}  // namespace

const TJson& TJson::operator[](const std::string& Key) const {
    for (const auto& m : Members)
        if (m.first == Key) return m.second;
    throw std::runtime_error("JSON: no member " + Key);
}

bool TJson::Has(const std::string& Key) const {
    for (const auto& m : Members)
        if (m.first == Key) return true;
    return false;
}

int64_t TJson::Integer() const {
    if (Kind != TKind::Number || Number.find_first_of(".eE") != std::string::npos)
        throw std::runtime_error("JSON: not an integer: " + Number);
    return std::stoll(Number);
}

TJson ParseJson(const std::string& Text) { return TParser(Text).Document(); }

}  // namespace tool_test
