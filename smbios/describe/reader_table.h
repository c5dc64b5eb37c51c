#pragma once

// The table a reader has loaded, for the description layer:
//   for (auto& s : usmbios::describe::DescribeTable(usmbios::describe::TableOf(reader))) ...
// The bytes stay owned by the reader; the view is valid until its next load.

#include "smbios/describe/table.h"
#include "smbios/reader.h"

namespace usmbios::describe {

inline TTableBytes TableOf(const usmbios::TSMBios& Reader) {
    const usmbios::TRawSMBIOSData raw = Reader.RawSMBIOSData();
    TTableBytes table;
    if (raw.SMBIOSTableData) table.Bytes = std::span<const uint8_t>(raw.SMBIOSTableData, raw.Length);
    table.Major = raw.SMBIOSMajorVersion;
    table.Minor = raw.SMBIOSMinorVersion;
    table.DocRevision = raw.DmiRevision;
    return table;
}

}  // namespace usmbios::describe
