#include "text.h"

#include <charconv>

namespace nimra_tool {

namespace {

// Windows-1252 80h..9Fh; 0 marks the five undefined bytes (kept as Latin-1).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

void AppendCodePoint(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string AnsiToUtf8(std::string_view Bytes) {
    std::string out;
    out.reserve(Bytes.size());
    for (const char c : Bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b < 0xA0 && kCp1252High[b - 0x80] != 0) {
            AppendCodePoint(out, kCp1252High[b - 0x80]);
        } else {
            AppendCodePoint(out, b);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        char32_t cp = Text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendCodePoint(out, cp);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t n = DecodeUtf8(s, i, cp);
        if (n == 0) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

size_t DecodeUtf8(std::string_view s, size_t At, char32_t& CodePoint) {
    const auto c = static_cast<unsigned char>(s[At]);
    size_t n = 0;
    char32_t cp = 0, least = 0;
    if (c < 0x80) { CodePoint = c; return 1; }
    if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; least = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; least = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; least = 0x10000; }
    else return 0;
    if (At + n >= s.size()) return 0;
    for (size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[At + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    CodePoint = cp;
    return n + 1;
}

void AppendJsonEscaped(std::string& Out, std::string_view Utf8) {
    for (size_t i = 0; i < Utf8.size();) {
        char32_t cp = 0;
        const size_t n = DecodeUtf8(Utf8, i, cp);
        if (n == 0) {  // not UTF-8 (a file name's raw bytes): JSON cannot carry it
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
                if (cp < 0x20 || cp == 0x7F) {
                    Out += "\\u00";
                    Out += kHexDigits[cp >> 4];
                    Out += kHexDigits[cp & 15];
                } else {
                    Out.append(Utf8, i, n);
                }
        }
        i += n;
    }
}

void AppendJsonString(std::string& Out, std::string_view Utf8) {
    Out += '"';
    AppendJsonEscaped(Out, Utf8);
    Out += '"';
}

void AppendPlainText(std::string& Out, std::string_view Utf8) {
    for (size_t i = 0; i < Utf8.size();) {
        char32_t cp = 0;
        size_t n = DecodeUtf8(Utf8, i, cp);
        if (n == 0) {  // a byte that is not UTF-8 stands for itself
            cp = static_cast<unsigned char>(Utf8[i]);
            n = 1;
        } else if (cp >= 0x20 && cp != 0x7F && (cp < 0x80 || cp > 0x9F)) {
            Out.append(Utf8, i, n);
            i += n;
            continue;
        }
        // C0, DEL, C1 and stray bytes: a terminal must not act on them.
        Out += "\\x";
        Out += kHexDigits[cp >> 4];
        Out += kHexDigits[cp & 15];
        i += n;
    }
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
    char buffer[16];
    int n = 0;
    do {
        buffer[n++] = kHexDigits[Value & 15];
        Value >>= 4;
    } while (Value != 0 && n < 16);
    while (n < Digits && n < 16) buffer[n++] = '0';
    Out += "0x";
    while (n > 0) Out += buffer[--n];
}

void AppendReal(std::string& Out, double Value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, Value);
    Out.append(buffer, r.ptr);
}

}  // namespace nimra_tool
