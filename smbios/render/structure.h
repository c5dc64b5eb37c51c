#pragma once

// A described structure rendered: the dmidecode text layout and the JSON
// object. Each appends one structure, so a caller writes structure by
// structure and keeps memory flat.

#include <string>

#include "smbios/describe/describe.h"
#include "smbios/render/json_writer.h"

namespace usmbios::render {

// The classic text layout: "Handle 0x0000, DMI type 0, 24 bytes", the section
// titles, fields indented by tabs ("\tName: Text"), list items and sub-fields
// one tab deeper, then a blank line.
void RenderText(const describe::TStructure& Structure, std::string& Out);

// One JSON object: handle (and handleHex), type, length, offset, truncated
// (true only for a structure the table's end cuts off), name, then sections[]
// of {title, fields[]}; a field has name and text, and where present raw/value
// as numbers with decimal string twins (rawString, valueString), unit, items[]
// and children[].
void RenderJson(const describe::TStructure& Structure, TJsonWriter& Json);
// The same appended to Out as a document of its own.
void RenderJson(const describe::TStructure& Structure, std::string& Out);

}  // namespace usmbios::render
