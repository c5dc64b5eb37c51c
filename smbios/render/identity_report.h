#pragma once

// --identity: the identity report of a table, as text or JSON.

#include <functional>
#include <string>

#include "smbios/identity/identity.h"
#include "smbios/render/output_sink.h"

namespace usmbios::render {

class TJsonWriter;
// Open, when given, opens the JSON document's object and writes its first keys
// (the tool's: tool, version, source, entryPoint); else the object starts bare.
void WriteIdentity(const usmbios::identity::TIdentity& Identity, bool Json, TOutputSink& Out,
                   const std::function<void(TJsonWriter&)>& Open = {});
// The JSON document of WriteIdentity, as one string (the --identity --json output).
std::string IdentityJson(const usmbios::identity::TIdentity& Identity);

}  // namespace usmbios::render
