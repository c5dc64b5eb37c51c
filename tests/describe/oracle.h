#pragma once

// Comparing the description layer with the oracle decoder: a table is written
// as a --dump-bin image, decoded by both, and the structure lines compared.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimra_test {

using Bytes = std::vector<uint8_t>;

// The table as a --dump-bin image: an entry point of the version at offset 0
// ("_SM3_" from 3.0 on, else "_SM_" with the structure count), the table at 20h.
Bytes DumpBinImage(const Bytes& Table, uint8_t Major, uint8_t Minor, uint8_t DocRevision = 0);

// The structure count a --dump-bin image announces for the table: for 2.x
// versions the structures up to the first end-of-table one, none for 3.x.
std::optional<uint32_t> AnnouncedCount(const Bytes& Table, uint8_t Major);

// True when the oracle (dmidecode) can be run.
bool OracleAvailable();

// Everything the oracle prints for the table (standard output and errors).
std::string OracleOutput(const Bytes& Table, uint8_t Major, uint8_t Minor,
                         const std::vector<std::string>& Args = {});

// What the oracle prints for the table, from its first "Handle" line on.
// Args are further options, such as {"-t", "4"}.
std::string OracleText(const Bytes& Table, uint8_t Major, uint8_t Minor,
                       const std::vector<std::string>& Args = {});

// The oracle's stdout and stderr apart, run on an image as it is.
struct TOracleOutput {
    std::string Out;
    std::string Err;
};
TOracleOutput OracleRun(const Bytes& Image, const std::vector<std::string>& Args = {});

// OracleRun's output after the header lines (from the first blank line on).
TOracleOutput OracleBody(const Bytes& Image, const std::vector<std::string>& Args = {});

// What the tool prints for the table as the oracle's body: the structures of
// Types (all when empty), their notices and the table's health on Err. Count:
// the structure count a 2.x entry point announces (see TTableWalk).
TOracleOutput DescribedRun(const Bytes& Table, uint8_t Major, std::optional<uint32_t> Count,
                           const std::set<int>& Types = {}, uint8_t Minor = 0);

// The description layer's text for the table's structures (only these types
// when Types is not empty), in the same layout.
std::string DescribedText(const Bytes& Table, uint8_t Major, uint8_t Minor, const std::set<int>& Types = {});

}  // namespace nimra_test
