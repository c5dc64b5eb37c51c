#pragma once

// --identity and --diff: the identity report of a table (identity_report.h)
// and the difference report of two, as text or JSON.

#include "smbios/identity/difference.h"
#include "smbios/render/output_sink.h"
#include "smbios/identity/identity.h"
#include "smbios/render/identity_report.h"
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

void WriteDifference(const nimra_hardware::TDifference& Difference, bool Json, TOutputSink& Out,
                     const TReportSource& Source = {});

}  // namespace usmbios::render
