#pragma once

// The described view in dmidecode's layout: its header lines, every structure
// rendered and written as it is walked, the table warnings; and the modes
// built on it (-s, --oem-string, --dump-bin). Text or JSON.

#include <bitset>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/render/output_sink.h"
#include "smbios/sources/table_source.h"

namespace usmbios::render {

struct TLayoutOptions {
    std::string_view Tool;   // "nimra-smbios 1.0.0": the header's first line, JSON's "tool"
    bool Quiet = false;      // -q: no header, handles or warnings; no undescribed structures
    bool RawDump = false;    // -u: header and data as hex, then the strings
    bool Json = false;
    std::optional<std::bitset<256>> Types;
    std::optional<uint16_t> Handle;
};

// The structures of Table, with dmidecode's header (first line naming the
// tool) and warnings (on Err). Returns false when the source held no entry
// point, after saying so as dmidecode does.
bool WriteDescription(const TTableSource& Table, const TLayoutOptions& Options, TOutputSink& Out, TMessageSink& Err);

// -s: the field Field of every structure of Type, one per line (Keyword names it in JSON).
void WriteStringValues(const TTableSource& Table, std::string_view Tool, std::string_view Keyword, uint8_t Type,
                       std::string_view Field, bool Json, TOutputSink& Out);

// --oem-string: string Number (or the count, with Count) of each OEM strings
// structure; a missing number is said on Err (in JSON, among the warnings).
void WriteOemString(const TTableSource& Table, std::string_view Tool, uint8_t Number, bool Count, bool Json,
                    TOutputSink& Out, TMessageSink& Err);

// --dump-bin: the entry point (its table address set to 20h, checksums
// renewed) and the table, as dmidecode writes them; the header and the
// "# Writing" lines unless Quiet. A 2.x table too long for a 2.x entry point
// gets a 3.x entry point, with a note. Throws when the file cannot be written.
void WriteDumpBin(const TTableSource& Table, std::string_view Tool, const std::string& Path, bool Quiet, bool Json,
                  TOutputSink& Out);

class TJsonWriter;
// Every JSON document's first keys, its object opened: "tool" and "version"
// (Tool is "nimra-smbios 1.0.0"), "source" and "entryPoint" (null when none
// was found).
void JsonStart(TJsonWriter& Json, std::string_view Tool, const TTableSource& Table);
// The pieces: the object opened with "tool" and "version"; "source"; "entryPoint".
void JsonTool(TJsonWriter& Json, std::string_view Tool);
void JsonSource(TJsonWriter& Json, const TSourceInfo& Source);
void JsonEntryPoint(TJsonWriter& Json, const TTableSource& Table);
// The entry point's value alone, for a key already written.
void JsonEntryPointValue(TJsonWriter& Json, const TTableSource& Table);

// The bytes --dump-bin writes for Table.
std::vector<uint8_t> DumpBinBytes(const TTableSource& Table);

}  // namespace usmbios::render
