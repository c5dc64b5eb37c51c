#pragma once

// Comparing described structures with the oracle's text where the current
// SMBIOS standard knows codes the oracle does not: each such case is listed once
// (type, field, code, the oracle's text, ours) and everything else must match.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/builder.h"

namespace nimra_test {

struct TListedDifference {
    int Type;
    std::string Field;   // the swept field's name (item lines belong to their heading's)
    uint32_t Code;       // the code (in length sweeps, the Length) that shows the difference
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

// Compares the two texts structure by structure, handle line included, lines
// and their order. Structure N of the table (its handle is N) shows code
// Codes[N]; a listed entry of that type and code explains an oracle line
// "Field: Oracle" (or a line "Oracle", such as a list item) missing from ours
// and a line "Field: Ours" (or "Ours") found only in ours, whatever their
// indentation. Every entry of Listed whose code the table shows must explain
// a difference.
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
// For a bit list of Width (1-4) bytes: none, all, then each bit alone.
std::vector<uint32_t> BitCodes(int Width);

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

// The structure Body cut at every Length from 4 up to its full size (handle
// N has Length N + 4), compared as CompareListed does with LengthListed, whose
// entries name a Length as their code.
TListedComparison SweepLengths(uint8_t Type, const std::vector<uint8_t>& Body, const std::vector<std::string>& Strings,
                               uint8_t Major, uint8_t Minor, const std::vector<TListedDifference>& LengthListed);

// Adds a test failure for each unlisted difference and each listed entry that
// did not show.
void ExpectOnlyListed(const TListedComparison& Result, const std::string& Field);

// One structure per code (Make(code)) compared as SweepStructures does, with
// a test failure for each unlisted difference or unneeded entry.
void ExpectCodesMatch(const std::vector<TListedDifference>& Listed, const std::string& Field,
                      const std::vector<uint32_t>& Codes, const std::function<Structure(uint32_t)>& Make,
                      uint8_t Major = 3, uint8_t Minor = 8);

// PerLength structures of Type at every Length from 4 to MaxLength, their bytes
// random but leaning to 0, FFh, 80h and small codes, with up to three strings.
std::vector<Structure> RandomStructures(uint8_t Type, size_t MaxLength, int PerLength, uint32_t Seed);

// The structures (of one type; handles are set to 0..n-1) described and
// decoded by the oracle alike, with nothing listed.
void ExpectEqualToOracle(std::vector<Structure> Structures, uint8_t Major = 3, uint8_t Minor = 0);

// A body of Length - 4 random bytes leaning to 0, FFh and small codes, for
// seeded differential runs against the oracle.
std::vector<uint8_t> RandomBody(std::mt19937& Random, size_t Length);

// The oracle comparisons of one test file: the strings its structures carry
// and its listed differences (by code, and by Length for length sweeps). Each
// call fails the current test on any unlisted difference.
struct TOracleSweeps {
    std::vector<std::string> Strings;
    std::vector<TListedDifference> Listed;
    std::vector<TListedDifference> LengthListed;

    // Body cut at every Length (see SweepLengths).
    void Lengths(uint8_t Type, const std::vector<uint8_t>& Body, uint8_t Major = 3, uint8_t Minor = 0) const;
    // The field's codes at Offset of Body (every byte value unless given).
    void Codes(uint8_t Type, const std::vector<uint8_t>& Body, size_t Offset, const std::string& Field,
               std::vector<uint32_t> Codes = CodesUpTo(0xFF), int Width = 1) const;
    // Each bit of a Width-byte (1-4) list alone, none and all.
    void Bits(uint8_t Type, const std::vector<uint8_t>& Body, size_t Offset, int Width,
              const std::string& Field) const;
};

}  // namespace nimra_test
