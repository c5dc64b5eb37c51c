#pragma once

// A table as dmidecode reads it: the entry point (when the source has one),
// the table bytes and the lines dmidecode prints about where they came from.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "smbios/sources/table_source.h"
#include "smbios/describe/table.h"
#include "smbios/sources/table_source.h"
#include "smbios/smbios.h"

namespace nimra_tool {

using TDmiEntryPoint = usmbios::TTableEntryPoint;
using TSourceInfo = usmbios::TSourceInfo;

// Parses an entry point at the start of Bytes: anchor, a valid length and the
// checksums ("_SM_" with its "_DMI_" part, legacy "_DMI_" alone). Reads only Bytes.
std::optional<TDmiEntryPoint> ParseDmiEntryPoint(std::span<const uint8_t> Bytes);

using TDmiTable = usmbios::TTableSource;

// --from-dump FILE: an entry point at offset 0, the table at the address it
// names taken as a file offset. Without an entry point, Entry stays empty and
// the table is empty. Throws on a file that cannot be read.
TDmiTable ReadDmidecodeDump(const std::string& Path);

// -d FILE: a memory or firmware image searched on 16-byte boundaries
// (F0000h-FFFFFh first, as in memory, then the whole file; "_SM3_" before
// "_SM_" and "_DMI_"). The table is read at the address the entry point names
// as a file offset, or directly behind the entry point when that lies outside.
TDmiTable ReadMemoryImage(const std::string& Path);

// A table the reader loaded (--file, --image, --sample, this machine), with
// the entry point of EntryPointFile when it holds one (the kernel's forms);
// without, a 2.x table announces its structures up to the first end-of-table
// structure, as a dump of it would.
TDmiTable TableOfReader(const usmbios::TSMBios& Reader, const TSourceInfo& Source,
                        const std::filesystem::path& EntryPointFile = {});

}  // namespace nimra_tool
