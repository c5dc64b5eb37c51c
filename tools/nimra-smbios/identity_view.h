#pragma once

// --identity and --diff: the identity report of a table and the difference
// report of two, as text or JSON.

#include "smbios/identity/difference.h"
#include "output_sink.h"
#include "smbios/identity/identity.h"

namespace nimra_tool {

void WriteIdentity(const usmbios::identity::TIdentity& Identity, bool Json, TOutputSink& Out);
void WriteDifference(const nimra_hardware::TDifference& Difference, bool Json, TOutputSink& Out);

}  // namespace nimra_tool
