#include "smbios/render/escape.h"

#include <array>
#include <charconv>
#include <cstring>

#include "base/digits.h"
#include "base/utf.h"

namespace usmbios::render {

namespace {

// Windows-1252 80h..9Fh; 0 marks the five undefined bytes (kept as Latin-1).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& Out, std::string_view Prefix, uint32_t Byte) {
    Out += Prefix;
    Out += kHexDigits[(Byte >> 4) & 15];
    Out += kHexDigits[Byte & 15];
}

// True for the bytes a JSON string carries as they are without a look at
// their neighbours: printable ASCII but the quote and the backslash.
constexpr auto kPlainJsonBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();
constexpr bool PlainJsonByte(char C) { return kPlainJsonBytes[static_cast<unsigned char>(C)]; }

// True when none of the 8 bytes of Word needs a look: each is printable ASCII
// but the quote and the backslash (no byte below 20h, none at or above 7Fh,
// no 22h, no 5Ch).
constexpr bool PlainJsonWord(uint64_t Word) {
    constexpr uint64_t ones = 0x0101010101010101, highs = 0x8080808080808080;
    auto zeroByte = [](uint64_t V) { return (V - ones) & ~V & highs; };
    const uint64_t below = (Word - 0x20 * ones) & ~Word & highs;
    const uint64_t high = (Word | (Word + ones)) & highs;  // 7Fh and up: the top bit set, or set by adding 1
    return !(below | high | zeroByte(Word ^ (0x22 * ones)) | zeroByte(Word ^ (0x5C * ones)));
}

// The length of the run of plain bytes at the start of Bytes.
size_t PlainRun(std::string_view Bytes) {
    size_t at = 0;
    for (uint64_t word; at + 8 <= Bytes.size(); at += 8) {
        std::memcpy(&word, Bytes.data() + at, 8);
        if (!PlainJsonWord(word)) break;
    }
    while (at < Bytes.size() && PlainJsonByte(Bytes[at])) ++at;
    return at;
}

}  // namespace

void AppendJsonEscaped(std::string& Out, std::string_view Bytes) {
    for (size_t i = 0; i < Bytes.size();) {
        // Runs of plain bytes (most strings are nothing else) go in at once.
        const size_t plain = i + PlainRun(Bytes.substr(i));
        if (plain > i) {
            Out.append(Bytes.data() + i, plain - i);
            i = plain;
            if (i == Bytes.size()) break;
        }
        char32_t cp = 0;
        const size_t n = DecodeUtf8(Bytes, i, cp);
        if (n == 0) {  // not UTF-8: JSON cannot carry the byte
            Out += "\\ufffd";
            ++i;
            continue;
        }
        switch (cp) {
            case '"': Out += "\\\""; break;
            case '\\': Out += "\\\\"; break;
            case '\n': Out += "\\n"; break;
            case '\r': Out += "\\r"; break;
            case '\t': Out += "\\t"; break;
            default:
                if (cp < 0x20 || cp == 0x7F) AppendByteEscape(Out, "\\u00", cp);
                else Out.append(Bytes, i, n);
        }
        i += n;
    }
}

bool IsUtf8(std::string_view Bytes) {
    for (size_t i = 0; i < Bytes.size();) {
        if (static_cast<unsigned char>(Bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t n = DecodeUtf8(Bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void AppendJsonString(std::string& Out, std::string_view Bytes) {
    Out += '"';
    AppendJsonEscaped(Out, Bytes);
    Out += '"';
}

void AppendPlainText(std::string& Out, std::string_view Bytes) {
    for (size_t i = 0; i < Bytes.size();) {
        char32_t cp = 0;
        size_t n = DecodeUtf8(Bytes, i, cp);
        if (n == 0) {  // a byte that is not UTF-8 stands for itself
            cp = static_cast<unsigned char>(Bytes[i]);
            n = 1;
        } else if (cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp > 0x9F)) {
            Out.append(Bytes, i, n);
            i += n;
            continue;
        }
        // C0, DEL, C1 and stray bytes: a terminal must not act on them.
        AppendByteEscape(Out, "\\x", cp);
        i += n;
    }
}

std::string PlainText(std::string_view Bytes) {
    std::string out;
    AppendPlainText(out, Bytes);
    return out;
}

std::string AnsiToUtf8(std::string_view Bytes) {
    std::string out;
    out.reserve(Bytes.size());
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else if (b < 0xA0 && kCp1252High[b - 0x80] != 0) AppendUtf8(out, kCp1252High[b - 0x80]);
        else AppendUtf8(out, b);
    }
    return out;
}

void AppendDecimal(std::string& Out, int64_t Value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    Out.append(buffer, r.ptr);
}

void AppendUnsigned(std::string& Out, uint64_t Value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    Out.append(buffer, r.ptr);
}

void AppendHex(std::string& Out, uint64_t Value, int Digits) {
    Out += "0x";
    digits::AppendHex(Out, Value, Digits);
}

void AppendReal(std::string& Out, double Value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    Out.append(buffer, r.ptr);
}

}  // namespace usmbios::render
