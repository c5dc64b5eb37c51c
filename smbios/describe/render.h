#pragma once

// Renderings of described structures. Each appends one structure, so a caller
// can write structure by structure and keep memory flat.

#include <string>

#include "smbios/describe/describe.h"

namespace usmbios::describe {

// The structure in the classic text layout: "Handle 0x0000, DMI type 0, 24 bytes",
// the section titles, fields indented by tabs ("\tName: Text"), list items and
// sub-fields one tab deeper, then a blank line.
void RenderText(const TStructure& Structure, std::string& Out);

}  // namespace usmbios::describe
