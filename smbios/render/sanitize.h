#pragma once

// --sanitize: the values that identify a machine or a person replaced, in the
// table bytes themselves, by placeholders of the same length, so that every
// view of the table (text, JSON, dumps, identity, differences) shows them
// scrubbed and a dump stays a valid table. Scrubbed:
//   - every string a structure names as its Serial Number or Asset Tag, of
//     every type (system, board, chassis, processor, memory, battery, power
//     supply, host interface, ...);
//   - OEM strings (type 11) that look like serials: one word of 6 or more
//     letters, digits, '-', '_' or '.', with both letters and digits;
//   - any other string (part numbers, board serials, OEM strings) wherever it
//     holds one of those values: that part;
//   - the system UUID (type 1), unless all 00h or all FFh;
//   - a battery's SBDS serial number (type 22);
//   - the MAC address of a network host interface (type 42, USB and PCI
//     device descriptors).
// Placeholders are deterministic per value within one TSanitizer: the same
// value gets the same placeholder in every table it scrubs, so two scrubbed
// dumps of one machine still pair in --diff.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace usmbios::render {

class TSanitizer {
public:
    // Scrubs Table (its structures as a walk with AnnouncedCount, and as one
    // up to the end-of-table structure, find them) in place.
    void Scrub(std::vector<uint8_t>& Table, uint8_t Major, uint8_t Minor, std::optional<uint32_t> AnnouncedCount);

private:
    std::string Placeholder(const std::string& Value);
    std::map<std::string, std::string> FStrings;
    std::map<std::array<uint8_t, 16>, std::array<uint8_t, 16>> FUuids;
    std::map<std::array<uint8_t, 6>, std::array<uint8_t, 6>> FMacs;
    std::map<uint16_t, uint16_t> FWords;
};

}  // namespace usmbios::render
