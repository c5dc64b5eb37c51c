// Arbitrary bytes as a table for the description layer: the first two bytes
// give the SMBIOS version (and, when the third is odd, an announced structure
// count), the rest is the table. Every structure is described, every field
// touched, rendered as text and JSON, and looked up by name; the JSON must be
// valid UTF-8 without raw control characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "smbios/render/structure.h"
#include "smbios/describe/table.h"

namespace {

void Touch(const usmbios::describe::TField& Field, size_t& Sink) {
    Sink += Field.Name.size() + Field.Text.size() + Field.Unit.size() + Field.Raw.value_or(0) +
            static_cast<size_t>(Field.Value.value_or(0));
    for (const std::string& item : Field.Items) Sink += item.size();
    for (const auto& child : Field.Children) Touch(child, Sink);
}

// Valid UTF-8, and no byte below 20h: JSON keeps controls as escapes.
void CheckJson(const std::string& Json) {
    const auto* p = reinterpret_cast<const unsigned char*>(Json.data());
    const size_t n = Json.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x20) std::abort();
        size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > n) std::abort();
        for (size_t k = 1; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) std::abort();
        i += len;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace d = usmbios::describe;
    if (size < 3) return 0;
    d::TTableBytes table;
    table.Major = data[0] & 7;
    table.Minor = data[1];
    table.Bytes = std::span<const uint8_t>(data + 3, size - 3);
    const std::optional<uint32_t> count = data[2] & 1 ? std::optional<uint32_t>(data[2] >> 1) : std::nullopt;
    d::TTableDescriber describer(table, count);
    std::string text, json;
    size_t sink = 0;
    while (auto s = describer.Next()) {
        for (const auto& section : s->Sections)
            for (const auto& field : section.Fields) Touch(field, sink);
        text.clear();
        usmbios::render::RenderText(*s, text);
        json.clear();
        usmbios::render::RenderJson(*s, json);
        CheckJson(json);
        sink += text.size() + json.size();
    }
    sink += d::HealthText(describer.Walk().Health()).size();
    for (const auto& found : d::FindFields(table, 17, "Size")) sink += found.Field.Text.size();
    volatile size_t keep = sink;
    (void)keep;
    return 0;
}
