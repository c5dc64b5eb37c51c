#pragma once

// Composes SMBIOS structures and tables from a few bytes and strings, and hands
// them to a reader through the internal seam.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "smbios/smbios.h"

namespace nimra_test {

using Bytes = std::vector<uint8_t>;

// One structure: header fields, the formatted bytes after the header, and the
// strings (none gives the two-NUL empty set). Length -1 (the default) means "4 + body size".
struct Structure {
    uint8_t Type = 0;
    uint16_t Handle = 0;
    Bytes Body;
    std::vector<std::string> Strings = {};
    int Length = -1;  // header Length to write; -1: 4 + Body.size()
};

Bytes Encode(const Structure& s);
// The structures in order, optionally followed by an end-of-table structure.
Bytes Table(std::initializer_list<Structure> structures, bool EndOfTable = true);
Bytes Table(const std::vector<Structure>& structures, bool EndOfTable = true);

// Little-endian helpers for building bodies.
void PutU16(Bytes& b, size_t at, uint16_t v);
void PutU32(Bytes& b, size_t at, uint32_t v);
void PutU64(Bytes& b, size_t at, uint64_t v);
// A body of Size bytes (the formatted area minus the 4 header bytes), zeroed.
Bytes Body(size_t FormattedLength);

// A reader (constructed empty) loaded with Table and built.
std::unique_ptr<usmbios::TSMBios> Reader(const Bytes& table, uint8_t Major = 3, uint8_t Minor = 0);

}  // namespace nimra_test
