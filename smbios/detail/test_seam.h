#pragma once

// Internal: the reader's test seam. Tests, fuzzers and benchmarks hand a reader
// a table without a file, and run its listing and building steps one by one.
// Not installed, not for clients.

#include <cstdint>
#include <span>
#include <vector>

#include "base/table_block.h"
#include "smbios/reader.h"

namespace usmbios::detail {

struct TReaderTestSeam {
    // Copies Table into a new block with the version bytes of Header, then (when
    // Build) lists and builds, as a loading constructor does.
    static void Load(TSMBios& Reader, const TRawSMBIOSData& Header, std::span<const uint8_t> Table, bool Build = true);
    static void ListAndBuild(TSMBios& Reader) { Reader.ListAndBuild(); }
    static int32_t GetSMBiosTablesCount(const TSMBios& Reader) { return Reader.GetSMBiosTablesCount(); }
    static std::vector<TSMBiosTableEntry> GetSMBiosTablesList(const TSMBios& Reader) {
        return Reader.GetSMBiosTablesList();
    }
};

}  // namespace usmbios::detail
