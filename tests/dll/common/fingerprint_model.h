#pragma once

// The fingerprint taken straight from a table's bytes, as the tests expect it,
// on every system. Needs nothing of the library.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nimra_dll_test {

using Bytes = std::vector<uint8_t>;

// One structure of a table: its offset, type and handle.
struct TFound {
    size_t Offset;
    uint8_t Type;
    uint16_t Handle;
};

// The structures in table order, up to and including the first end-of-table
// structure: header Length, then past the string set's double NUL, whatever
// the Length (a damaged header of Length 0 leads into the string-set scan).
std::vector<TFound> Walk(const Bytes& Table);

// What the fingerprint of Table must be: either the 133 bytes or the error.
struct TExpected {
    Bytes Fingerprint;        // empty on failure
    std::string Missing;      // "processor", "on-board", "memory", "oem", "L1", "L2"
    std::optional<uint64_t> CpuId;
};
TExpected ExpectedFingerprint(const Bytes& Table);

// The last error of the status exports for a fingerprint whose piece Missing
// (as TExpected names it) is absent.
std::string MissingPieceMessage(const std::string& Missing);

// A .rsmb fixture: 8 header bytes (version in bytes 1 and 2), then the table.
struct TFixtureTable {
    uint8_t Major = 0, Minor = 0;
    Bytes Table;
};
TFixtureTable ReadFixtureTable(const std::string& Path);

}  // namespace nimra_dll_test
