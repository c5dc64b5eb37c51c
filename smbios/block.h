#pragma once

// Internal: how the reader holds its block, and the seam through which the
// sources and the tests hand a block to a reader. Not installed.

#include <cstdint>
#include <memory>
#include <span>

#include "smbios/reader.h"

namespace usmbios::detail {

// Zero bytes kept behind every block. Longer than any record (42 bytes) plus the
// largest header Length (255), so a read through a record of a structure that
// the block's end cuts off, or a string-set scan that starts past the end, stays
// in owned memory and sees zeros.
inline constexpr uint32_t kBlockGuardBytes = 320;

// A zeroed block of Length bytes plus the guard tail. Throws std::bad_alloc.
std::unique_ptr<uint8_t[]> AllocateBlock(uint32_t Length);

struct TReaderAccess {
    // Copies Table into a new block with the version bytes of Header, then (when
    // Build) lists and builds, as a loading constructor does.
    static void Load(TSMBios& Reader, const TRawSMBIOSData& Header,
                     std::span<const uint8_t> Table, bool Build = true);
    static void ReplaceBlock(TSMBios& Reader, const TRawSMBIOSData& Header,
                             std::unique_ptr<uint8_t[]> Block) {
        Reader.ReplaceBlock(Header, std::move(Block));
    }
    static void ListAndBuild(TSMBios& Reader) { Reader.ListAndBuild(); }
    static int32_t GetSMBiosTablesCount(const TSMBios& Reader) { return Reader.GetSMBiosTablesCount(); }
    static std::vector<TSMBiosTableEntry> GetSMBiosTablesList(const TSMBios& Reader) {
        return Reader.GetSMBiosTablesList();
    }
};

}  // namespace usmbios::detail
