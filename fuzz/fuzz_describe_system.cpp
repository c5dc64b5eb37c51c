// Arbitrary bytes as a table of the system structures (types 21 and up) and as
// a table whose health is judged: the first byte rewrites every structure's
// type into 21-46, 126 or 127 (or keeps them), the second picks the version and
// an announced structure count, so each description and every walk stop sees
// every input; all described fields and both renderings are touched.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "smbios/describe/describe.h"
#include "smbios/render/structure.h"
#include "smbios/describe/walk.h"

namespace {

void Touch(const usmbios::describe::TField& Field, size_t& Sink) {
    Sink += Field.Name.size() + Field.Text.size() + Field.Unit.size() + Field.Raw.value_or(0) +
            static_cast<size_t>(Field.Value.value_or(0)) + Field.EmptyValue;
    for (const std::string& item : Field.Items) Sink += item.size();
    for (const auto& child : Field.Children) Touch(child, Sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace d = usmbios::describe;
    if (size < 2) return 0;
    const uint8_t pick = data[0], version = data[1];
    std::vector<uint8_t> table(data + 2, data + size);
    d::TContext context;
    context.Major = 2 + (version & 1);
    context.Minor = (version >> 1) & 0x0F;
    context.SystemIdentified = true;
    const std::optional<uint32_t> count =
        (version & 0x20) ? std::optional<uint32_t>(version >> 6) : std::nullopt;
    // Rewrite the types the walk finds, so the input's layout stays.
    if (pick < 28) {
        const uint8_t type = pick < 26 ? static_cast<uint8_t>(21 + pick) : static_cast<uint8_t>(100 + pick);
        d::TTableWalk find(table);
        std::vector<uint32_t> offsets;
        while (auto s = find.Next()) offsets.push_back(s->Offset);
        for (const uint32_t at : offsets) table[at] = type;
    }
    size_t sink = d::WalksSoundly(table);
    d::TTableWalk walk(table, count);
    std::string text;
    while (auto s = walk.Next()) {
        const d::TStructure described = d::Describe(*s, context);
        for (const auto& section : described.Sections)
            for (const auto& field : section.Fields) Touch(field, sink);
        for (const auto& notice : described.Notices) sink += notice.Text.size();
        text.clear();
        usmbios::render::RenderText(described, text);
        sink += text.size();
    }
    sink += d::HealthText(walk.Health()).size();
    volatile size_t keep = sink;
    (void)keep;
    return 0;
}
