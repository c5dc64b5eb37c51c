#include "support/dmidecode.h"

#include <cstdio>
#include <sstream>

namespace nimra_test {

const DmiField* DmiRecord::Field(const std::string& Key) const {
    for (const auto& f : Fields)
        if (f.Key == Key) return &f;
    return nullptr;
}

std::optional<std::string> DmiRecord::Value(const std::string& Key) const {
    const DmiField* f = Field(Key);
    if (!f) return std::nullopt;
    return f->Value;
}

std::vector<DmiRecord> ParseDmidecode(const std::string& Text) {
    std::vector<DmiRecord> out;
    std::istringstream in(Text);
    std::string line;
    DmiRecord* current = nullptr;
    bool wantTitle = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        unsigned handle = 0;
        int type = 0, size = 0;
        if (line.rfind("Handle 0x", 0) == 0 &&
            std::sscanf(line.c_str(), "Handle 0x%x, DMI type %d, %d bytes", &handle, &type, &size) == 3) {
            out.push_back({});
            current = &out.back();
            current->Handle = static_cast<uint16_t>(handle);
            current->Type = type;
            current->Size = size;
            wantTitle = true;
            continue;
        }
        if (!current) continue;
        if (line.empty()) {
            current = nullptr;
            continue;
        }
        if (wantTitle) {
            current->Title = line;
            wantTitle = false;
            continue;
        }
        if (line.rfind("\t\t", 0) == 0) {
            if (!current->Fields.empty()) current->Fields.back().Items.push_back(line.substr(2));
        } else if (line.rfind("\t", 0) == 0) {
            DmiField f;
            const std::string body = line.substr(1);
            const auto colon = body.find(':');
            if (colon == std::string::npos) {
                f.Key = body;
            } else {
                f.Key = body.substr(0, colon);
                f.Value = colon + 2 <= body.size() ? body.substr(colon + 2) : std::string();
            }
            current->Fields.push_back(std::move(f));
        }
    }
    return out;
}

std::vector<DmiRecord> RecordsOfType(const std::vector<DmiRecord>& All, int Type) {
    std::vector<DmiRecord> out;
    for (const auto& r : All)
        if (r.Type == Type) out.push_back(r);
    return out;
}

}  // namespace nimra_test
