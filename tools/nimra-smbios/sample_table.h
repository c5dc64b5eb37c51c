#pragma once

// The sample machine of --sample: a table composed here, with one or more
// structures of each of the 25 wrapped types and plausible values and strings.

#include <cstdint>
#include <vector>

namespace nimra_tool {

// The table's SMBIOS version.
inline constexpr uint8_t kSampleMajorVersion = 2;
inline constexpr uint8_t kSampleMinorVersion = 8;

// The structure table ending in an end-of-table structure.
std::vector<uint8_t> SampleTable();

}  // namespace nimra_tool
