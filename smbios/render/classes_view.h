#pragma once

// The classes view (--classes, --list, --hash): what the library's information
// classes give for each structure, the structure list and the fingerprint.
// Independent of the form: the table's summary and one view per structure with
// its fields, rendered as text or as one JSON document, structure by structure
// into an output sink, so no renderer holds more than one structure's view.
// The views come from one pass over the reader's structure list, each entry
// matched to its information object by the running count of its type (the
// k-th structure of a type is element k of its table).

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/render/output_sink.h"
#include "smbios/smbios.h"
#include "smbios/sources/table_source.h"

namespace usmbios::render {

struct TField {
    enum class TKind : uint8_t { Text, Code, Signed, Unsigned, Hex, Real, Boolean, List, StringSet };
    std::string_view Key;  // a literal of the describer
    TKind Kind = TKind::Text;
    std::string Text;      // UTF-8: Text, Code (the decoded text)
    std::vector<std::string> Items;  // UTF-8: List
    // StringSet: a structure's strings as stored, Windows-1252 bytes separated by
    // NULs (a view into the reader's block). Rendered as a list, in slices.
    std::string_view Set;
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

using TSourceInfo = usmbios::TSourceInfo;

struct TTableSummary {
    std::string_view Tool = "nimra-smbios";  // "nimra-smbios 1.0.0": the JSON's "tool" and "version"
    const TTableSource* Table = nullptr;     // the table's source, for the JSON's entry point
    TSourceInfo Source;
    std::string Version;      // "2.4"
    uint32_t Length = 0;      // table bytes
    size_t StructureCount = 0;
};

// The structure list: offset, type, length, handle, type name.
struct TListEntry {
    int32_t Offset = 0;
    uint8_t Type = 0;
    uint8_t Length = 0;
    uint16_t Handle = 0;
};

struct THashResult {
    std::vector<uint8_t> Fingerprint;
    int64_t ProcessorID = 0;
};

// Elements handed over one at a time, in order.
template <class T>
class TSequence {
public:
    virtual ~TSequence() = default;
    // Fills Item with the next element (reusing its storage); false after the last.
    virtual bool Next(T& Item) = 0;
};

void RenderStructuresText(TOutputSink& Out, const TTableSummary& Summary, TSequence<TStructureView>& Views);
void RenderStructuresJson(TOutputSink& Out, const TTableSummary& Summary, TSequence<TStructureView>& Views);
void RenderListText(TOutputSink& Out, const TTableSummary& Summary, TSequence<TListEntry>& List);
void RenderListJson(TOutputSink& Out, const TTableSummary& Summary, TSequence<TListEntry>& List);
void RenderHashText(TOutputSink& Out, const THashResult& Hash);
void RenderHashJson(TOutputSink& Out, const TTableSummary& Summary, const THashResult& Hash);


// Types to show; all set means every type.
using TTypeFilter = std::bitset<256>;

// The structures of Reader in table order, narrowed to Types, one view at a
// time with its decoded fields. Reader must outlive the sequence.
class TStructureViews : public TSequence<TStructureView> {
public:
    TStructureViews(const usmbios::TSMBios& Reader, const TTypeFilter& Types);
    bool Next(TStructureView& View) override;

private:
    const usmbios::TSMBios& FReader;
    TTypeFilter FTypes;
    size_t FNext = 0;
    std::array<uint32_t, 256> FSeen{};  // structures of each type passed so far
};

// The same structures as list entries.
class TListEntries : public TSequence<TListEntry> {
public:
    TListEntries(const usmbios::TSMBios& Reader, const TTypeFilter& Types);
    bool Next(TListEntry& Entry) override;

private:
    const usmbios::TSMBios& FReader;
    TTypeFilter FTypes;
    size_t FNext = 0;
};

// The string set of the structure at Offset as stored (strings separated by
// NULs, without the terminating empty string), bounded by the block's end.
std::string_view StructureStringSet(const usmbios::TSMBios& Reader, int32_t Offset);

}  // namespace usmbios::render
