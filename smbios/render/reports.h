#pragma once

// --identity and --diff: the identity report of a table (identity_report.h)
// and the difference report of two, as text or JSON.

#include "smbios/identity/difference.h"
#include "smbios/render/output_sink.h"
#include "smbios/identity/identity.h"
#include "smbios/render/identity_report.h"
#include "smbios/render/json_writer.h"
#include "smbios/sources/table_source.h"

namespace usmbios::render {

// The JSON starts with the keys every document has (layout_document.h's
// JsonStart) when the tables' sources are given: Tool is "nimra-smbios 1.0.0";
// each of "source" and "entryPoint" holds "old" and "new".
struct TReportSource {
    std::string_view Tool;
    const TTableSource* Table = nullptr;  // the old table
    const TTableSource* New = nullptr;    // the new table
};

// The difference report written as Compare finds the structures that differ
// (pass the writer to Compare as its report), then Finish with Compare's
// result for the fingerprint and the machine ID.
class TDifferenceWriter final : public nimra_hardware::TDifferenceReport {
public:
    TDifferenceWriter(bool Json, TOutputSink& Out, const TReportSource& Source = {});
    void Added(const nimra_hardware::TDifferenceEntry& Entry) override;
    void Removed(const nimra_hardware::TDifferenceEntry& Entry) override;
    void Changed(const nimra_hardware::TDifferenceEntry& Entry) override;
    void Finish(const nimra_hardware::TDifference& Difference);

private:
    enum class TList : uint8_t { Added, Removed, Changed, Done };
    // Closes the JSON lists before List and opens List.
    void Reach(TList List);
    // An added or removed structure.
    void Listed(TList List, std::string_view Label, const nimra_hardware::TDifferenceEntry& Entry);
    bool FJson;
    TOutputSink& FOut;
    TJsonWriter FWriter;
    TList FList = TList::Added;
    bool FAny = false;  // a structure was written
};

// The whole report of a collected difference.
void WriteDifference(const nimra_hardware::TDifference& Difference, bool Json, TOutputSink& Out,
                     const TReportSource& Source = {});

}  // namespace usmbios::render
