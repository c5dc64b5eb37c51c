#include "listed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>

#include "oracle.h"

namespace nimra_test {

namespace {

// Lines of each structure (its handle line first), keyed by handle.
std::map<unsigned, std::vector<std::string>> Blocks(const std::string& Text) {
    std::map<unsigned, std::vector<std::string>> blocks;
    std::istringstream in(Text);
    std::string line;
    std::vector<std::string>* current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("Handle 0x", 0) == 0)
            current = &blocks[static_cast<unsigned>(std::stoul(line.substr(7, 6), nullptr, 16))];
        if (current && !line.empty()) current->push_back(line);
    }
    return blocks;
}

// Lines of A that B lacks (as multisets), in A's order.
std::vector<std::string> Lacking(const std::vector<std::string>& A, std::vector<std::string> B) {
    std::vector<std::string> out;
    for (const std::string& line : A) {
        const auto it = std::find(B.begin(), B.end(), line);
        if (it == B.end()) out.push_back(line);
        else B.erase(it);
    }
    return out;
}

// A without the lines of Drop (as multisets).
std::vector<std::string> Without(const std::vector<std::string>& A, std::vector<std::string> Drop) {
    std::vector<std::string> out;
    for (const std::string& line : A) {
        const auto it = std::find(Drop.begin(), Drop.end(), line);
        if (it == Drop.end()) out.push_back(line);
        else Drop.erase(it);
    }
    return out;
}

// Removes the first line reading "Field: Text" or "Text", whatever its indentation.
bool TakeLine(std::vector<std::string>& Lines, const std::string& Field, const std::string& Text) {
    for (const std::string& candidate : {Field + ": " + Text, Text}) {
        const auto it = std::find_if(Lines.begin(), Lines.end(), [&](const std::string& line) {
            const size_t start = line.find_first_not_of('\t');
            return start != std::string::npos && line.compare(start, std::string::npos, candidate) == 0;
        });
        if (it != Lines.end()) {
            Lines.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<TListedDifference> ListedFor(const std::vector<TListedDifference>& Listed, int Type,
                                         const std::string& Field) {
    std::vector<TListedDifference> out;
    for (const TListedDifference& d : Listed)
        if (d.Type == Type && d.Field == Field) out.push_back(d);
    return out;
}

TListedComparison CompareListed(const std::string& OracleText, const std::string& OurText, int Type,
                                const std::vector<uint32_t>& Codes, const std::vector<TListedDifference>& Listed) {
    TListedComparison result;
    auto oracle = Blocks(OracleText);
    auto ours = Blocks(OurText);
    std::vector<bool> used(Listed.size(), false);
    for (unsigned handle = 0; handle < Codes.size(); ++handle) {
        const std::vector<std::string>& a = oracle[handle];
        const std::vector<std::string>& b = ours[handle];
        if (a == b) continue;
        std::vector<std::string> missing = Lacking(a, b);  // oracle lines we lack
        std::vector<std::string> extra = Lacking(b, a);    // our lines it lacks
        const bool sameOrder = Without(a, missing) == Without(b, extra);
        for (size_t i = 0; i < Listed.size(); ++i) {
            const TListedDifference& d = Listed[i];
            if (d.Type != Type || d.Code != Codes[handle]) continue;
            const bool inOracle = d.Oracle.empty() || TakeLine(missing, d.Field, d.Oracle);
            const bool inOurs = d.Ours.empty() || TakeLine(extra, d.Field, d.Ours);
            if (inOracle && inOurs) used[i] = true;
        }
        char where[48];
        std::snprintf(where, sizeof where, "handle %u (code 0x%X): ", handle, Codes[handle]);
        for (const std::string& line : missing) result.Unlisted.push_back(where + ("oracle only: " + line));
        for (const std::string& line : extra) result.Unlisted.push_back(where + ("ours only: " + line));
        if (!sameOrder) result.Unlisted.push_back(where + std::string("the common lines stand in another order"));
    }
    for (size_t i = 0; i < Listed.size(); ++i) {
        const TListedDifference& d = Listed[i];
        if (d.Type != Type || used[i]) continue;
        if (std::find(Codes.begin(), Codes.end(), d.Code) != Codes.end())
            result.Unused.push_back(d.Field + " " + std::to_string(d.Code) + ": " + d.Ours);
    }
    return result;
}

std::vector<uint32_t> CodesUpTo(uint32_t Last) {
    std::vector<uint32_t> codes;
    for (uint32_t c = 0; c <= Last; ++c) codes.push_back(c);
    return codes;
}

std::vector<uint32_t> BitCodes(int Width) {
    std::vector<uint32_t> codes{0, Width >= 4 ? ~uint32_t{0} : (uint32_t{1} << (8 * Width)) - 1};
    for (int bit = 0; bit < 8 * std::min(Width, 4); ++bit) codes.push_back(uint32_t{1} << bit);
    return codes;
}

TListedComparison SweepCodes(const TCodeSweep& Sweep, const std::string& Field,
                             const std::vector<TListedDifference>& Listed) {
    std::vector<Structure> structures;
    for (size_t i = 0; i < Sweep.Codes.size(); ++i) {
        Bytes body = Sweep.Body;
        for (int b = 0; b < Sweep.Width; ++b)
            body.at(Sweep.Offset - 4 + static_cast<size_t>(b)) = static_cast<uint8_t>(Sweep.Codes[i] >> (8 * b));
        structures.push_back({Sweep.Type, static_cast<uint16_t>(i), body, Sweep.Strings});
    }
    return SweepStructures(structures, Sweep.Codes, Field, Listed, Sweep.Major, Sweep.Minor);
}

TListedComparison SweepStructures(const std::vector<Structure>& Structures, const std::vector<uint32_t>& Codes,
                                  const std::string& Field, const std::vector<TListedDifference>& Listed,
                                  uint8_t Major, uint8_t Minor) {
    std::vector<Structure> numbered = Structures;
    for (size_t i = 0; i < numbered.size(); ++i) numbered[i].Handle = static_cast<uint16_t>(i);
    const Bytes table = Table(numbered);
    const uint8_t type = numbered.empty() ? 0 : numbered.front().Type;
    return CompareListed(OracleText(table, Major, Minor, {"-t", std::to_string(type)}),
                         DescribedText(table, Major, Minor, {type}), type, Codes, ListedFor(Listed, type, Field));
}

TListedComparison SweepLengths(uint8_t Type, const Bytes& Body, const std::vector<std::string>& Strings,
                               uint8_t Major, uint8_t Minor, const std::vector<TListedDifference>& LengthListed) {
    std::vector<Structure> structures;
    std::vector<uint32_t> lengths;
    for (size_t length = 4; length <= Body.size() + 4; ++length) {
        structures.push_back({Type, 0, Bytes(Body.begin(), Body.begin() + static_cast<long>(length - 4)), Strings});
        lengths.push_back(static_cast<uint32_t>(length));
    }
    std::vector<TListedDifference> listed;
    for (const TListedDifference& d : LengthListed)
        if (d.Type == Type) listed.push_back(d);
    std::vector<Structure> numbered = structures;
    for (size_t i = 0; i < numbered.size(); ++i) numbered[i].Handle = static_cast<uint16_t>(i);
    const Bytes table = Table(numbered);
    return CompareListed(OracleText(table, Major, Minor, {"-t", std::to_string(Type)}),
                         DescribedText(table, Major, Minor, {Type}), Type, lengths, listed);
}

void ExpectOnlyListed(const TListedComparison& Result, const std::string& Field) {
    for (const std::string& line : Result.Unlisted) ADD_FAILURE() << Field << ": " << line;
    for (const std::string& entry : Result.Unused) ADD_FAILURE() << "listed but equal: " << entry;
}

void ExpectEqualToOracle(std::vector<Structure> Structures, uint8_t Major, uint8_t Minor) {
    if (Structures.empty()) return;
    std::vector<uint32_t> handles;
    for (size_t i = 0; i < Structures.size(); ++i) handles.push_back(static_cast<uint32_t>(i));
    ExpectOnlyListed(SweepStructures(Structures, handles, "", {}, Major, Minor),
                     "type " + std::to_string(Structures.front().Type));
}

Bytes RandomBody(std::mt19937& Random, size_t Length) {
    Bytes body(Length < 4 ? 0 : Length - 4);
    for (uint8_t& v : body) {
        const unsigned r = Random() % 100;
        v = static_cast<uint8_t>(r < 15 ? 0 : r < 25 ? 0xFF : r < 50 ? Random() % 16 : Random() % 256);
    }
    return body;
}

void TOracleSweeps::Lengths(uint8_t Type, const Bytes& Body, uint8_t Major, uint8_t Minor) const {
    ExpectOnlyListed(SweepLengths(Type, Body, Strings, Major, Minor, LengthListed), "lengths");
}

void TOracleSweeps::Codes(uint8_t Type, const Bytes& Body, size_t Offset, const std::string& Field,
                          std::vector<uint32_t> Codes, int Width) const {
    ExpectOnlyListed(SweepCodes({Type, Body, Strings, Offset, Width, std::move(Codes)}, Field, Listed), Field);
}

void TOracleSweeps::Bits(uint8_t Type, const Bytes& Body, size_t Offset, int Width, const std::string& Field) const {
    this->Codes(Type, Body, Offset, Field, BitCodes(Width), Width);
}

void ExpectCodesMatch(const std::vector<TListedDifference>& Listed, const std::string& Field,
                      const std::vector<uint32_t>& Codes, const std::function<Structure(uint32_t)>& Make,
                      uint8_t Major, uint8_t Minor) {
    std::vector<Structure> structures;
    for (const uint32_t code : Codes) structures.push_back(Make(code));
    ExpectOnlyListed(SweepStructures(structures, Codes, Field, Listed, Major, Minor), Field);
}

std::vector<Structure> RandomStructures(uint8_t Type, size_t MaxLength, int PerLength, uint32_t Seed) {
    std::mt19937 random(Seed);
    std::vector<Structure> out;
    for (size_t length = 4; length <= MaxLength; ++length) {
        for (int n = 0; n < PerLength; ++n) {
            Bytes body(length - 4);
            for (uint8_t& v : body) {
                const unsigned r = random() % 100;
                v = static_cast<uint8_t>(r < 15 ? 0 : r < 25 ? 0xFF : r < 30 ? 0x80 : r < 50 ? random() % 12 : random() % 256);
            }
            std::vector<std::string> strings(random() % 4);
            for (size_t i = 0; i < strings.size(); ++i) strings[i] = "S" + std::to_string(i + 1);
            out.push_back({Type, static_cast<uint16_t>(out.size()), body, strings});
        }
    }
    return out;
}

}  // namespace nimra_test
