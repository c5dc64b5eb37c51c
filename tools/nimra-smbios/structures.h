#pragma once

// Turns a loaded reader into the views the tool prints: one pass over the
// structure list, each entry matched to its information object by the running
// count of its type (the k-th structure of a type is element k of its table).

#include <bitset>
#include <vector>

#include "document.h"
#include "smbios/smbios.h"

namespace nimra_tool {

// Types to show; all set means every type.
using TTypeFilter = std::bitset<256>;

std::vector<TStructureView> DescribeStructures(const usmbios::TSMBios& Reader, const TTypeFilter& Types);
std::vector<TListEntry> ListStructures(const usmbios::TSMBios& Reader, const TTypeFilter& Types);

// The string set of the structure at Offset, bounded by the block's end.
std::vector<std::string> StructureStrings(const usmbios::TSMBios& Reader, int32_t Offset);

}  // namespace nimra_tool
