// Arbitrary bytes as a table described and rendered as each vendor's system:
// the last byte picks the manufacturer and product (or those the table itself
// names), so every vendor's OEM descriptions see every input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "smbios/describe/describe.h"
#include "smbios/render/structure.h"
#include "smbios/describe/walk.h"

namespace {

struct TSystem {
    const char* Vendor;
    const char* Product;
};

constexpr TSystem Systems[] = {
    {"HP", "ProLiant DL380p Gen8"},    {"HPE", "ProLiant DL380 Gen10"}, {"HPE", "ProLiant DL325"},
    {"Hewlett-Packard", "Synergy Gen10 Plus"}, {"Acer", "Aspire"},   {"LENOVO", "ThinkPad"},
    {"IBM", "System x"},
};

void Touch(const usmbios::describe::TField& Field, size_t& Sink) {
    Sink += Field.Name.size() + Field.Text.size() + Field.Unit.size() + Field.Raw.value_or(0) +
            static_cast<size_t>(Field.Value.value_or(0));
    for (const std::string& item : Field.Items) Sink += item.size();
    for (const auto& child : Field.Children) Touch(child, Sink);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace d = usmbios::describe;
    if (size == 0) return 0;
    const std::span<const uint8_t> table(data, size - 1);
    const uint8_t pick = data[size - 1];
    d::TContext context;
    if (pick < std::size(Systems)) {
        context.Vendor = Systems[pick].Vendor;
        context.Product = Systems[pick].Product;
        context.SystemIdentified = true;
    } else {
        d::IdentifySystem(table, context);
    }
    d::TTableWalk walk(table);
    std::string text;
    size_t sink = 0;
    while (auto s = walk.Next()) {
        const d::TStructure described = d::Describe(*s, context);
        for (const auto& section : described.Sections)
            for (const auto& field : section.Fields) Touch(field, sink);
        text.clear();
        usmbios::render::RenderText(described, text);
        sink += text.size();
    }
    volatile size_t keep = sink;
    (void)keep;
    return 0;
}
