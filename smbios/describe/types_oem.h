#pragma once

// Internal: the OEM structure descriptions (types 128-255). Which vendor's
// descriptions apply follows from the system manufacturer and product name;
// the helpers here are shared by the vendor files.

#include <span>
#include <string_view>

#include "smbios/describe/rows.h"

namespace usmbios::describe::detail {

// The vendors whose OEM structures are described.
enum class TOemVendor : uint8_t { None, Acer, Hp, Hpe, IbmLenovo };

// HP server generations as far as they change the descriptions: before
// Gen9 (also an HP server whose product names none), Gen9 and Gen10, and
// Gen10 Plus or later (also an HPE server whose product names none).
enum class THpGeneration : uint8_t { Older, Gen9To10, Gen10PlusOrLater };

struct TOemSystem {
    TOemVendor Vendor = TOemVendor::None;
    bool HpServer = false;  // a ProLiant, Synergy, Apollo or Edgeline system
    THpGeneration HpGeneration = THpGeneration::Older;
};

// The vendor (manufacturer without trailing spaces, compared exactly) and,
// for HP, the server line and generation from the product name.
TOemSystem IdentifyOemSystem(const TContext& Context);

// The vendor descriptions of one type, or nullptr.
const TTypeEntry* FindAcerEntry(uint8_t Type);
const TTypeEntry* FindHpEntry(uint8_t Type, const TOemSystem& System);
const TTypeEntry* FindIbmLenovoEntry(uint8_t Type);

// One section titled Title with the fields of Rows the structure holds.
void DescribeRows(const TView& View, std::string_view Title, std::span<const TFieldRow> Rows,
                  TStructure& Structure);
// The raw form under "OEM-specific Type", for structures a vendor
// description does not recognise as its own.
void DescribeUnrecognised(const TView& View, TStructure& Structure);

// "0x" and the Width-byte value in lower-case hex, 2*Width digits.
bool LowerHexField(const TView& View, const TFieldRow& Row, TField& Field);
// A child field "Name: Yes/No".
TField YesNo(std::string_view Name, bool Value);
// A PCI address "bb:dd.f" of a bus number and a device/function byte.
std::string PciAddress(uint8_t Bus, uint8_t DeviceFunction);

}  // namespace usmbios::describe::detail
