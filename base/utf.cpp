#include "base/utf.h"

namespace usmbios {

namespace {

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code points of Text in order; an unpaired surrogate is passed on as it is.
template <class Visit>
void ForEachCodePoint(std::u16string_view Text, Visit&& visit) {
    for (size_t i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i];
        if (IsHighSurrogate(c) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
            ++i;
        }
        if (!visit(c)) return;
    }
}

}  // namespace

void AppendUtf8(std::string& Out, char32_t Cp) {
    if (Cp < 0x80) {
        Out += static_cast<char>(Cp);
    } else if (Cp < 0x800) {
        Out += static_cast<char>(0xC0 | (Cp >> 6));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else if (Cp < 0x10000) {
        Out += static_cast<char>(0xE0 | (Cp >> 12));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Cp >> 18));
        Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string out;
    out.reserve(Text.size());
    ForEachCodePoint(Text, [&](char32_t c) {
        AppendUtf8(out, IsSurrogate(c) ? char32_t{0xFFFD} : c);
        return true;
    });
    return out;
}

bool Utf16ToUtf8Strict(std::u16string_view Text, std::string& Out) {
    Out.clear();
    Out.reserve(Text.size());
    bool ok = true;
    ForEachCodePoint(Text, [&](char32_t c) {
        if (IsSurrogate(c)) return ok = false;
        AppendUtf8(Out, c);
        return true;
    });
    if (!ok) Out.clear();
    return ok;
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
    if (c < 0x80) {
        CodePoint = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        n = 1;
        cp = c & 0x1F;
        least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2;
        cp = c & 0x0F;
        least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3;
        cp = c & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (At + n >= s.size()) return 0;
    for (size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[At + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || IsSurrogate(cp)) return 0;
    CodePoint = cp;
    return n + 1;
}

}  // namespace usmbios
