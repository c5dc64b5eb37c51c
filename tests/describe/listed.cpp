#include "listed.h"

#include <gtest/gtest.h>

#include "oracle.h"
#include "support/builder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace nimra_test {

namespace {

// Lines of each structure, keyed by handle, leading tabs removed.
std::map<unsigned, std::vector<std::string>> Blocks(const std::string& Text) {
    std::map<unsigned, std::vector<std::string>> blocks;
    std::istringstream in(Text);
    std::string line;
    std::vector<std::string>* current = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("Handle 0x", 0) == 0) {
            current = &blocks[static_cast<unsigned>(std::stoul(line.substr(7, 6), nullptr, 16))];
            continue;
        }
        if (!current || line.empty()) continue;
        current->push_back(line.substr(line.find_first_not_of('\t') == std::string::npos
                                           ? line.size()
                                           : line.find_first_not_of('\t')));
    }
    return blocks;
}

// Removes the first line equal to "Field: Text" or, for list items, "Text".
bool TakeLine(std::vector<std::string>& Lines, const std::string& Field, const std::string& Text) {
    for (const std::string& candidate : {Field + ": " + Text, Text}) {
        const auto it = std::find(Lines.begin(), Lines.end(), candidate);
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
        std::vector<std::string> missing, extra;  // oracle lines we lack, our lines it lacks
        const auto& a = oracle[handle];
        const auto& b = ours[handle];
        std::vector<std::string> rest = b;
        for (const std::string& line : a) {
            const auto it = std::find(rest.begin(), rest.end(), line);
            if (it == rest.end()) missing.push_back(line);
            else rest.erase(it);
        }
        extra = rest;
        for (size_t i = 0; i < Listed.size(); ++i) {
            const TListedDifference& d = Listed[i];
            if (d.Type != Type || d.Code != Codes[handle]) continue;
            const bool a1 = d.Oracle.empty() || TakeLine(missing, d.Field, d.Oracle);
            const bool b1 = d.Ours.empty() || TakeLine(extra, d.Field, d.Ours);
            if (a1 && b1) used[i] = true;
        }
        char where[48];
        std::snprintf(where, sizeof where, "handle %u (code 0x%X): ", handle, Codes[handle]);
        for (const std::string& line : missing) result.Unlisted.push_back(where + ("oracle only: " + line));
        for (const std::string& line : extra) result.Unlisted.push_back(where + ("ours only: " + line));
    }
    for (size_t i = 0; i < Listed.size(); ++i) {
        const TListedDifference& d = Listed[i];
        if (d.Type != Type) continue;
        const bool shown = std::find(Codes.begin(), Codes.end(), d.Code) != Codes.end();
        if (shown && !used[i]) result.Unused.push_back(d.Field + " " + std::to_string(d.Code) + ": " + d.Ours);
    }
    return result;
}

std::vector<uint32_t> CodesUpTo(uint32_t Last) {
    std::vector<uint32_t> codes;
    for (uint32_t c = 0; c <= Last; ++c) codes.push_back(c);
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

void ExpectOnlyListed(const TListedComparison& Result, const std::string& Field) {
    for (const std::string& line : Result.Unlisted) ADD_FAILURE() << Field << ": " << line;
    for (const std::string& entry : Result.Unused) ADD_FAILURE() << "listed but equal: " << entry;
}

}  // namespace nimra_test
