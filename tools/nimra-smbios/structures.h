#pragma once

// Turns a loaded reader into the views the tool prints: one pass over the
// structure list, each entry matched to its information object by the running
// count of its type (the k-th structure of a type is element k of its table).

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

#include "document.h"
#include "smbios/smbios.h"

namespace nimra_tool {

// Types to show; all set means every type.
using TTypeFilter = std::bitset<256>;

// The structures of Reader in table order, narrowed to Types, one view at a
// time with its decoded fields. Reader must outlive the sequence.
class TStructureViews : public TSequence<TStructureView> {
public:
    TStructureViews(const usmbios::TSMBios& Reader, const TTypeFilter& Types);
    bool Next(TStructureView& View) override;

private:
    const usmbios::TSMBios& FReader;
    TTypeFilter FTypes;
    size_t FNext = 0;
    std::array<uint32_t, 256> FSeen{};  // structures of each type passed so far
};

// The same structures as list entries.
class TListEntries : public TSequence<TListEntry> {
public:
    TListEntries(const usmbios::TSMBios& Reader, const TTypeFilter& Types);
    bool Next(TListEntry& Entry) override;

private:
    const usmbios::TSMBios& FReader;
    TTypeFilter FTypes;
    size_t FNext = 0;
};

// The string set of the structure at Offset as stored (strings separated by
// NULs, without the terminating empty string), bounded by the block's end.
std::string_view StructureStringSet(const usmbios::TSMBios& Reader, int32_t Offset);

}  // namespace nimra_tool
