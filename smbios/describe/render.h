#pragma once

// Renderings of described structures. Each appends one structure, so a caller
// can write structure by structure and keep memory flat.

#include <string>
#include <string_view>

#include "smbios/describe/describe.h"

namespace usmbios::describe {

// The structure in the classic text layout: "Handle 0x0000, DMI type 0, 24 bytes",
// the section titles, fields indented by tabs ("\tName: Text"), list items and
// sub-fields one tab deeper, then a blank line.
void RenderText(const TStructure& Structure, std::string& Out);

// The structure as one JSON object: handle (and handleHex), type, length,
// offset, truncated (true only for a structure the table's end cuts off),
// name, then sections[] of {title, fields[]}; a field has name and
// text, and where present raw/value as numbers with decimal string twins
// (rawString, valueString), unit, items[] and children[].
void RenderJson(const TStructure& Structure, std::string& Out);

// Appends Bytes as a JSON string literal. Valid UTF-8 passes unchanged, any
// other byte of 80h and above is read as Latin-1; controls become escapes.
void AppendJsonString(std::string& Out, std::string_view Bytes);

}  // namespace usmbios::describe
