#pragma once

// Comparing a described table with the oracle's text where the current
// reference knows codes the oracle does not: each such case is listed once
// (type, field, code, the oracle's text, ours) and everything else must match.

#include <cstdint>
#include <string>
#include <vector>

#include "support/builder.h"

namespace nimra_test {

struct TListedDifference {
    int Type;
    std::string Field;   // field name; for list items the heading they belong to
    uint32_t Code;       // the code that shows the difference
    std::string Oracle;  // the oracle's text ("" when it prints no such line)
    std::string Ours;    // our text ("" when we print no such line)
};

struct TListedComparison {
    std::vector<std::string> Unlisted;  // differing lines no listed entry explains
    std::vector<std::string> Unused;    // listed entries whose difference did not show
};

// The entries of Listed for this type and field.
std::vector<TListedDifference> ListedFor(const std::vector<TListedDifference>& Listed, int Type,
                                         const std::string& Field);

// Compares the two texts structure by structure. Structure N of the table
// (its handle is N) shows code Codes[N]; a listed entry of that type and code
// explains an oracle line "Field: Oracle" (or an item line "Oracle") missing
// from ours and a line "Field: Ours" (or "Ours") found only in ours. Every
// entry of Listed whose code the table shows must explain a difference.
TListedComparison CompareListed(const std::string& OracleText, const std::string& OurText, int Type,
                                const std::vector<uint32_t>& Codes, const std::vector<TListedDifference>& Listed);

// One structure per code: Body (the formatted area after the header) with the
// code written at Offset (counted from the structure's start) in Width bytes,
// structure N showing Codes[N].
struct TCodeSweep {
    uint8_t Type = 0;
    std::vector<uint8_t> Body;
    std::vector<std::string> Strings;
    size_t Offset = 0;
    int Width = 1;
    std::vector<uint32_t> Codes;
    uint8_t Major = 3, Minor = 0;
};

// Every code 0..Last.
std::vector<uint32_t> CodesUpTo(uint32_t Last);

// Describes the sweep's table and has the oracle decode it (only this type),
// then compares as CompareListed does with the entries listed for this field
// name (Field).
TListedComparison SweepCodes(const TCodeSweep& Sweep, const std::string& Field,
                             const std::vector<TListedDifference>& Listed);

// One structure per code, built by the test (structure N, handle N, shows
// Codes[N]): decoded by both and compared as CompareListed does with the
// entries listed for Field.
TListedComparison SweepStructures(const std::vector<Structure>& Structures, const std::vector<uint32_t>& Codes,
                                  const std::string& Field, const std::vector<TListedDifference>& Listed,
                                  uint8_t Major = 3, uint8_t Minor = 0);

// Adds a test failure for each unlisted difference and each listed entry that
// did not show.
void ExpectOnlyListed(const TListedComparison& Result, const std::string& Field);

}  // namespace nimra_test
