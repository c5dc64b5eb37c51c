#pragma once

// --identity: the identity report of a table, as text or JSON.

#include <string>

#include "smbios/identity/identity.h"
#include "smbios/render/output_sink.h"

namespace usmbios::render {

void WriteIdentity(const usmbios::identity::TIdentity& Identity, bool Json, TOutputSink& Out);
// The JSON document of WriteIdentity, as one string (the --identity --json output).
std::string IdentityJson(const usmbios::identity::TIdentity& Identity);

}  // namespace usmbios::render
