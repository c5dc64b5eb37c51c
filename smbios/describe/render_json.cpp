// The JSON rendering of a described structure (keys documented in
// tools/nimra-smbios/nimra-smbios.schema.json).

#include <cstdio>

#include "base/utf.h"
#include "smbios/describe/render.h"

namespace usmbios::describe {

namespace {

// Length of the valid UTF-8 sequence at P (at most N bytes), 0 when invalid.
size_t Utf8SequenceLength(const unsigned char* P, size_t N) {
    const unsigned char c = P[0];
    size_t len;
    uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000;
    else return 0;
    if (len > N) return 0;
    uint32_t cp = c & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((P[i] & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (P[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void AppendNumberPair(std::string& Out, std::string_view Key, const std::string& Decimal) {
    // A JSON number and its string twin: JavaScript readers round beyond 2^53.
    Out += ",\"";
    Out += Key;
    Out += "\":";
    Out += Decimal;
    Out += ",\"";
    Out += Key;
    Out += "String\":\"";
    Out += Decimal;
    Out += '"';
}

void RenderField(const TField& Field, std::string& Out) {
    Out += "{\"name\":";
    AppendJsonString(Out, Field.Name);
    Out += ",\"text\":";
    AppendJsonString(Out, Field.Text);
    if (Field.Raw) AppendNumberPair(Out, "raw", std::to_string(*Field.Raw));
    if (Field.Value) AppendNumberPair(Out, "value", std::to_string(*Field.Value));
    if (!Field.Unit.empty()) {
        Out += ",\"unit\":";
        AppendJsonString(Out, Field.Unit);
    }
    if (!Field.Items.empty()) {
        Out += ",\"items\":[";
        for (size_t i = 0; i < Field.Items.size(); ++i) {
            if (i) Out += ',';
            AppendJsonString(Out, Field.Items[i]);
        }
        Out += ']';
    }
    if (!Field.Children.empty()) {
        Out += ",\"children\":[";
        for (size_t i = 0; i < Field.Children.size(); ++i) {
            if (i) Out += ',';
            RenderField(Field.Children[i], Out);
        }
        Out += ']';
    }
    Out += '}';
}

}  // namespace

void AppendJsonString(std::string& Out, std::string_view Bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
    const size_t n = Bytes.size();
    Out += '"';
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"': Out += "\\\""; break;
                case '\\': Out += "\\\\"; break;
                case '\n': Out += "\\n"; break;
                case '\t': Out += "\\t"; break;
                case '\r': Out += "\\r"; break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        Out += "\\u00";
                        Out += kHex[c >> 4];
                        Out += kHex[c & 15];
                    } else {
                        Out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        if (const size_t len = Utf8SequenceLength(p + i, n - i)) {
            Out.append(Bytes.data() + i, len);
            i += len;
        } else {
            // Not UTF-8: the byte as the Latin-1 character of its value.
            AppendUtf8(Out, c);
            ++i;
        }
    }
    Out += '"';
}

void RenderJson(const TStructure& Structure, std::string& Out) {
    char handle[8];
    std::snprintf(handle, sizeof handle, "0x%04X", Structure.Handle);
    Out += "{\"handle\":";
    Out += std::to_string(Structure.Handle);
    Out += ",\"handleHex\":\"";
    Out += handle;
    Out += "\",\"type\":";
    Out += std::to_string(Structure.Type);
    Out += ",\"length\":";
    Out += std::to_string(Structure.Length);
    Out += ",\"offset\":";
    Out += std::to_string(Structure.Offset);
    if (Structure.Truncated) Out += ",\"truncated\":true";
    Out += ",\"name\":";
    AppendJsonString(Out, Structure.Name());
    Out += ",\"sections\":[";
    for (size_t s = 0; s < Structure.Sections.size(); ++s) {
        const TSection& section = Structure.Sections[s];
        if (s) Out += ',';
        Out += "{\"title\":";
        AppendJsonString(Out, section.Title);
        Out += ",\"fields\":[";
        for (size_t f = 0; f < section.Fields.size(); ++f) {
            if (f) Out += ',';
            RenderField(section.Fields[f], Out);
        }
        Out += "]}";
    }
    Out += "]}";
}

}  // namespace usmbios::describe
