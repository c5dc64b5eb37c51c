#pragma once

// --identity and --diff: the identity report of a table (identity_report.h)
// and the difference report of two, as text or JSON.

#include "smbios/identity/difference.h"
#include "smbios/render/output_sink.h"
#include "smbios/identity/identity.h"
#include "smbios/render/identity_report.h"

namespace usmbios::render {

void WriteDifference(const nimra_hardware::TDifference& Difference, bool Json, TOutputSink& Out);

}  // namespace usmbios::render
