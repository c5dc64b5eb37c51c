#pragma once

// What the tool prints, independent of the form: the table's summary and one
// view per structure with its fields. Rendered as text or as one JSON document.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimra_tool {

struct TField {
    enum class TKind : uint8_t { Text, Code, Signed, Unsigned, Hex, Real, Boolean, List };
    std::string_view Key;  // a literal of the describer
    TKind Kind = TKind::Text;
    std::string Text;      // UTF-8: Text, Code (the decoded text)
    std::vector<std::string> Items;  // UTF-8: List
    int64_t Signed = 0;
    uint64_t Unsigned = 0;  // Unsigned, Hex, Code (the raw code)
    double Real = 0;
    bool Boolean = false;
    int HexDigits = 0;     // Hex: digits shown in the text form
    std::string_view Unit; // shown after numbers in the text form ("MHz", "KB")
};

struct TStructureView {
    int32_t Offset = 0;
    uint8_t Type = 0;
    uint8_t Length = 0;
    uint16_t Handle = 0;
    bool Wrapped = false;  // an information object of the reader describes it
    std::vector<TField> Fields;
};

// Where the table came from, as the tool says it.
struct TSourceInfo {
    std::string Kind;  // "local machine", "dump file", ...
    std::string Path;  // UTF-8; empty for the local machine and the sample
    std::string Note;  // e.g. "SMBIOS version not recorded; 3.0 assumed"
};

struct TTableSummary {
    TSourceInfo Source;
    std::string Version;      // "2.4"
    uint32_t Length = 0;      // table bytes
    size_t StructureCount = 0;
};

// The structure list: offset, type, length, handle, type name.
struct TListEntry {
    int32_t Offset;
    uint8_t Type;
    uint8_t Length;
    uint16_t Handle;
};

struct THashResult {
    std::vector<uint8_t> Fingerprint;
    int64_t ProcessorID = 0;
};

void RenderStructuresText(std::string& Out, const TTableSummary& Summary,
                          const std::vector<TStructureView>& Views);
void RenderStructuresJson(std::string& Out, const TTableSummary& Summary,
                          const std::vector<TStructureView>& Views);
void RenderListText(std::string& Out, const TTableSummary& Summary, const std::vector<TListEntry>& List);
void RenderListJson(std::string& Out, const TTableSummary& Summary, const std::vector<TListEntry>& List);
void RenderHashText(std::string& Out, const THashResult& Hash);
void RenderHashJson(std::string& Out, const TTableSummary& Summary, const THashResult& Hash);

}  // namespace nimra_tool
