#pragma once

// A table as one source gives it: the entry point (when the source has one),
// the table bytes, the header the reader takes and the lines the dmidecode
// layout prints about where they came from.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace usmbios {

// A table's bytes and the version it claims.
struct TTableBytes {
    std::span<const uint8_t> Bytes;
    uint8_t Major = 3;
    uint8_t Minor = 0;
    uint8_t DocRevision = 0;
};

// Where the table came from, as the tool says it.
struct TSourceInfo {
    std::string Kind;  // "local machine", "dump file", ...
    std::string Path;  // UTF-8; empty for the local machine and the sample
    std::string Note;  // e.g. "SMBIOS version not recorded; 3.0 assumed"
};

struct TTableEntryPoint {
    enum class TAnchor { SM3, SM, DMI } Anchor = TAnchor::SM3;
    uint8_t Major = 0;            // after the fix-ups of odd 2.x versions
    uint8_t Minor = 0;
    uint8_t DocRevision = 0;      // 3.x only
    std::optional<std::string> Fixup;  // "SMBIOS version fixup (2.33 -> 2.3)."
    uint32_t TableLength = 0;     // 2.x: exact; 3.x: maximum
    uint64_t TableAddress = 0;
    uint16_t StructureCount = 0;  // 2.x and legacy
    std::vector<uint8_t> Bytes;   // as found: 24 (3.x), 31 (2.x) or 15 (legacy) bytes
};

struct TTableSource {
    std::string SourceLine;                  // "Reading SMBIOS/DMI data from file X."
    std::optional<TTableEntryPoint> Entry;
    bool ShowAddress = false;                // "Table at ..." (not for dumps)
    std::vector<std::string> Notes;          // the tool's own "# ..." lines
    std::vector<uint8_t> Owned;              // the table, when not the reader's
    TTableBytes Table;
    std::optional<uint32_t> AnnouncedCount;  // structures the source announces
    TSourceInfo Source;                      // for JSON
    // What reading the table said, as dmidecode says it on standard error: the
    // table's address lies past the end of the file ("X: Can't read data
    // beyond EOF", "Failed to read table, sorry."; TableRead is then false), or
    // the file ends before the announced length ("Wrong DMI structures length:
    // N bytes announced, only M bytes available.").
    std::vector<std::string> ReadMessages;
    bool TableRead = true;
    // The version was not recorded and Header's is assumed (a kernel table
    // without its entry point).
    bool VersionAssumed = false;
    // The reader's header for this table (its version as stored, before any
    // fix-up); SMBIOSTableData and Length are set when a reader takes it.
    // Used20CallingMethod counts only when HasCallingMethod (a dump file of
    // this library records it); else the reader keeps its own.
    TRawSMBIOSData Header{};
    bool HasCallingMethod = false;
};

}  // namespace usmbios
