#pragma once

// Reads dmidecode's text output into records, for cross-checks against an
// independent decoder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nimra_test {

struct DmiField {
    std::string Key;
    std::string Value;               // text after "Key: " (may be empty)
    std::vector<std::string> Items;  // lines indented one level deeper
};

struct DmiRecord {
    uint16_t Handle = 0;
    int Type = -1;
    int Size = 0;        // formatted length as dmidecode prints it
    std::string Title;   // e.g. "Memory Device"
    std::vector<DmiField> Fields;

    // The first field named Key, if any.
    const DmiField* Field(const std::string& Key) const;
    std::optional<std::string> Value(const std::string& Key) const;
};

std::vector<DmiRecord> ParseDmidecode(const std::string& Text);
// The records of one type, in output (block) order.
std::vector<DmiRecord> RecordsOfType(const std::vector<DmiRecord>& All, int Type);

}  // namespace nimra_test
