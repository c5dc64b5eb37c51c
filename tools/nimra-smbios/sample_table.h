#pragma once

// The sample machine of --sample: a table composed here, with one or more
// structures of each of the 25 wrapped types and plausible values and strings.

#include <cstdint>
#include <vector>

namespace nimra_tool {

// The structure table (SMBIOS 2.8) ending in an end-of-table structure.
std::vector<uint8_t> SampleTable();
// The same as a dump file: 8 header bytes, then the table.
std::vector<uint8_t> SampleDumpFile();

}  // namespace nimra_tool
