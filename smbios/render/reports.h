#pragma once

// --identity and --diff: the identity report of a table and the difference
// report of two, as text or JSON.

#include "smbios/identity/difference.h"
#include "smbios/render/output_sink.h"
#include "smbios/identity/identity.h"

namespace usmbios::render {

void WriteIdentity(const usmbios::identity::TIdentity& Identity, bool Json, TOutputSink& Out);
void WriteDifference(const nimra_hardware::TDifference& Difference, bool Json, TOutputSink& Out);

}  // namespace usmbios::render
