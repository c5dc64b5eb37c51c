#include "smbios/render/sanitize.h"

#include <algorithm>
#include <set>

#include "smbios/describe/table.h"

namespace usmbios::render {

namespace d = usmbios::describe;

namespace {

bool Identifying(std::string_view FieldName) {
    return FieldName == "Serial Number" || FieldName == "Asset Tag" || FieldName.ends_with(" Serial Number");
}

std::vector<std::pair<size_t, size_t>> StringSpans(std::span<const uint8_t> Strings);

// The identifying fields' strings; a field its structure builds itself names
// a string of the set when its text is one.
void Collect(const d::TField& F, const std::vector<std::string>& Strings, std::set<std::string>& Values) {
    if (Identifying(F.Name)) {
        if (F.StringBytes && !F.StringBytes->empty()) Values.insert(*F.StringBytes);
        else if (std::find(Strings.begin(), Strings.end(), F.Text) != Strings.end()) Values.insert(F.Text);
    }
    for (const d::TField& child : F.Children) Collect(child, Strings, Values);
}

// One word of letters and digits (and - _ .), long enough and mixing both.
bool SerialLike(std::string_view S) {
    if (S.size() < 6) return false;
    bool letter = false, digit = false;
    for (const char c : S) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letter = true;
        else if (c >= '0' && c <= '9') digit = true;
        else if (c != '-' && c != '_' && c != '.') return false;
    }
    return letter && digit;
}

// Where each string of a structure's set starts and how long it is.
std::vector<std::pair<size_t, size_t>> StringSpans(std::span<const uint8_t> Strings) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t at = 0;
    while (at < Strings.size() && Strings[at] != 0) {
        size_t end = at;
        while (end < Strings.size() && Strings[end] != 0) ++end;
        out.emplace_back(at, end - at);
        at = end + 1;
    }
    return out;
}

template <size_t N>
bool Uniform(const std::array<uint8_t, N>& Bytes, uint8_t Value) {
    return std::all_of(Bytes.begin(), Bytes.end(), [&](uint8_t b) { return b == Value; });
}

}  // namespace

std::string TSanitizer::Placeholder(const std::string& Value) {
    auto found = FStrings.find(Value);
    if (found != FStrings.end()) return found->second;
    // "S" and the value's number, padded with 'X' to the value's length.
    std::string text = "S" + std::to_string(FStrings.size() + 1);
    if (text.size() > Value.size()) text.assign(Value.size(), 'X');
    text.resize(Value.size(), 'X');
    FStrings.emplace(Value, text);
    return text;
}

void TSanitizer::Scrub(std::vector<uint8_t>& Table, uint8_t Major, uint8_t Minor,
                       std::optional<uint32_t> AnnouncedCount) {
    const std::span<const uint8_t> bytes(Table);
    // The structures as either walk finds them, each once.
    std::vector<d::TRawStructure> structures;
    std::set<std::string> values;
    std::set<uint32_t> seen;
    for (const std::optional<uint32_t> count : {AnnouncedCount, std::optional<uint32_t>()}) {
        d::TTableDescriber describer({bytes, Major, Minor, 0}, count);
        while (auto raw = describer.NextRaw()) {
            if (!seen.insert(raw->Offset).second) continue;
            structures.push_back(*raw);
            if (raw->Truncated) continue;
            const d::TStructure described = describer.Describe(*raw);
            std::vector<std::string> strings;
            for (const auto& [at, length] : StringSpans(raw->Strings))
                strings.emplace_back(reinterpret_cast<const char*>(raw->Strings.data() + at), length);
            for (const d::TSection& section : described.Sections)
                for (const d::TField& field : section.Fields) Collect(field, strings, values);
        }
    }
    // Serial-like OEM strings.
    for (const d::TRawStructure& s : structures) {
        if (s.Type() != 11 || s.Truncated) continue;
        for (const auto& [at, length] : StringSpans(s.Strings)) {
            const std::string text(reinterpret_cast<const char*>(s.Strings.data() + at), length);
            if (SerialLike(text)) values.insert(text);
        }
    }
    // Longest first, so a value holding another is replaced whole.
    std::vector<std::string> ordered(values.begin(), values.end());
    std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    for (const d::TRawStructure& s : structures) {
        const size_t base = static_cast<size_t>(s.Strings.data() - bytes.data());
        for (const auto& [at, length] : StringSpans(s.Strings)) {
            std::string text(reinterpret_cast<const char*>(s.Strings.data() + at), length);
            if (values.count(text)) {
                text = Placeholder(text);
            } else {
                for (const std::string& v : ordered) {
                    if (v.size() < 5) continue;
                    for (size_t hit = text.find(v); hit != std::string::npos; hit = text.find(v, hit + v.size()))
                        text.replace(hit, v.size(), Placeholder(v));
                }
            }
            std::copy(text.begin(), text.end(), Table.begin() + static_cast<std::ptrdiff_t>(base + at));
        }
        if (s.Truncated) continue;
        const size_t start = s.Offset;
        const size_t formatted = s.Formatted.size();
        // A value stored again in a structure's own bytes (a vendor's copy of the service tag).
        if (formatted > 4) {
            const auto first = Table.begin() + static_cast<std::ptrdiff_t>(start + 4);
            const auto last = Table.begin() + static_cast<std::ptrdiff_t>(start + formatted);
            for (const std::string& v : ordered) {
                if (v.size() < 5) continue;
                for (auto hit = std::search(first, last, v.begin(), v.end()); hit != last;
                     hit = std::search(hit + static_cast<std::ptrdiff_t>(v.size()), last, v.begin(), v.end())) {
                    const std::string placeholder = Placeholder(v);
                    std::copy(placeholder.begin(), placeholder.end(), hit);
                }
            }
        }
        if (s.Type() == 1 && formatted >= 0x19) {
            std::array<uint8_t, 16> uuid;
            std::copy_n(Table.begin() + static_cast<std::ptrdiff_t>(start + 8), 16, uuid.begin());
            if (!Uniform(uuid, 0x00) && !Uniform(uuid, 0xFF)) {
                auto [it, added] = FUuids.try_emplace(uuid);
                if (added) {
                    it->second.fill(0x5A);
                    const auto n = static_cast<uint32_t>(FUuids.size());
                    for (int i = 0; i < 4; ++i) it->second[15 - i] = static_cast<uint8_t>(n >> (8 * i));
                }
                std::copy(it->second.begin(), it->second.end(), Table.begin() + static_cast<std::ptrdiff_t>(start + 8));
            }
        }
        // A battery's SBDS serial number (shown where its serial number string is missing), numbered.
        if (s.Type() == 22 && formatted >= 0x12) {
            const auto at = Table.begin() + static_cast<std::ptrdiff_t>(start + 0x10);
            const uint16_t serial = static_cast<uint16_t>(at[0] | (at[1] << 8));
            auto [it, added] = FWords.try_emplace(serial, static_cast<uint16_t>(0x5A00 + FWords.size() + 1));
            at[0] = static_cast<uint8_t>(it->second);
            at[1] = static_cast<uint8_t>(it->second >> 8);
        }
        // A network host interface's USB (04h) or PCI (05h) device descriptor: its MAC address.
        if (s.Type() == 42 && formatted >= 7 && s.Formatted[4] == 0x40) {
            const size_t n = std::min<size_t>(s.Formatted[5], formatted - 6);
            const uint8_t device = n ? s.Formatted[6] : 0;
            const size_t mac = device == 0x04 && n >= 14 ? 7 : device == 0x05 && n >= 20 ? 10 : 0;
            if (mac) {
                std::array<uint8_t, 6> address;
                std::copy_n(Table.begin() + static_cast<std::ptrdiff_t>(start + 6 + mac), 6, address.begin());
                auto [it, added] = FMacs.try_emplace(address);
                if (added) {
                    // Locally administered, numbered.
                    const auto k = static_cast<uint32_t>(FMacs.size());
                    it->second = {0x02, 0x00, static_cast<uint8_t>(k >> 24), static_cast<uint8_t>(k >> 16),
                                  static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k)};
                }
                std::copy(it->second.begin(), it->second.end(),
                          Table.begin() + static_cast<std::ptrdiff_t>(start + 6 + mac));
            }
        }
    }
}

}  // namespace usmbios::render
