#pragma once

// The described view in dmidecode's layout: its header lines, every structure
// rendered and written as it is walked, the table warnings; and the modes
// built on it (-s, --oem-string, --dump-bin). Text or JSON.

#include <optional>
#include <ostream>
#include <string>

#include "dmi_source.h"
#include "options.h"
#include "output_sink.h"

namespace nimra_tool {

struct TViewOptions {
    bool Quiet = false;      // -q: no header, handles or warnings; no undescribed structures
    bool RawDump = false;    // -u: header and data as hex, then the strings
    bool Json = false;
    std::optional<TTypeFilter> Types;
    std::optional<uint16_t> Handle;
};

// The structures of Table, with dmidecode's header (first line naming this
// tool) and warnings (on Err). Returns false when the source held no entry
// point, after saying so as dmidecode does.
bool WriteDescription(const TDmiTable& Table, const TViewOptions& Options, TOutputSink& Out, std::ostream& Err);

// -s: the field Keyword names, of every structure of its type, one per line.
void WriteStringValues(const TDmiTable& Table, const TStringKeyword& Keyword, bool Json, TOutputSink& Out);

// --oem-string: string Number (or the count, with Count) of each OEM strings
// structure; a missing number is said on Err.
void WriteOemString(const TDmiTable& Table, uint8_t Number, bool Count, bool Json, TOutputSink& Out,
                    std::ostream& Err);

// --dump-bin: the entry point (its table address set to 20h, checksums
// renewed) and the table, as dmidecode writes them; the header and the
// "# Writing" lines unless Quiet. Throws when the file cannot be written.
void WriteDumpBin(const TDmiTable& Table, const std::string& Path, bool Quiet, bool Json, TOutputSink& Out);

// The bytes --dump-bin writes for Table.
std::vector<uint8_t> DumpBinBytes(const TDmiTable& Table);

}  // namespace nimra_tool
