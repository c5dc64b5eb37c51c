#pragma once

// Internal: text forms shared by the structure descriptions (sizes in the
// largest fitting unit, hexadecimal values and byte lists, UUIDs, voltages).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "smbios/describe/describe.h"

namespace usmbios::describe::detail {

// Value (in units of 1024^Shift bytes) as "1536 MB", "3 TB", "0 bytes": the unit
// of the highest non-zero 10-bit group, or one unit lower when the next group
// is not zero, so at most two groups of precision are shown.
std::string SizeText(uint64_t Value, unsigned Shift = 0);

// Sets Field's Text to SizeText(Value, Shift), its Value to the size in bytes
// (saturated at the largest int64) and its Unit to "bytes".
void SetSize(TField& Field, uint64_t Value, unsigned Shift = 0);

// A table string as the classic layout shows it: every byte outside 20h-7Eh
// (controls, DEL, bytes of 80h and above) as '.', so no string can act on a
// terminal or start a line of its own.
std::string PrintableText(std::string_view Bytes);

// Name kept for the program's life, for a field's name made up while
// describing ("Descriptor 3", "IPv4 Address"): one copy of each distinct name,
// and the names are few (fixed labels with a number below 256 or a code's text).
std::string_view StaticName(std::string_view Name);

// "0x" and Value in upper-case hexadecimal, zero-padded to Digits digits.
std::string HexText(uint64_t Value, int Digits);

// The bytes as upper-case hex pairs separated by single spaces ("01 A0 FF").
std::string HexBytes(std::span<const uint8_t> Bytes);

// A 16-byte UUID: "Not Present" when all bytes are FFh, "Not Settable" when all
// are 0, else the lower-case 8-4-4-4-12 form. LittleEndianFields reads the
// first three fields as little-endian numbers (the rule from SMBIOS 2.6 on).
std::string UuidText(std::span<const uint8_t, 16> Bytes, bool LittleEndianFields);

// Millivolts as volts with Decimals decimals and " V" ("1.2 V", "3.300 V").
std::string VoltageText(uint32_t Millivolts, int Decimals);

// The short name of a structure type where one structure names the type of
// others ("Processor", "Memory Device"); the undefined-value text for unassigned types.
std::string_view StructureKindName(uint8_t Type);

}  // namespace usmbios::describe::detail
