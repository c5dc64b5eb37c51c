// Connector, slot and on-board device decoders: port connector (type 8), system
// slot (type 9) and on-board devices (type 10, first device only).

#include "smbios/catalog/slot_connector_codes.h"
#include "smbios/decoders/struct_access.h"
#include "smbios/information.h"

namespace usmbios {

namespace {

using catalog::ClassString;
using decoders::Fields;
using decoders::StructString;

constexpr uint8_t kDeviceEnabled = 0x80;   // bit 7
constexpr uint8_t kDeviceTypeBits = 0x7F;  // bits 6 to 0

}  // namespace

// --- TPortConnectorInformation ---

std::string TPortConnectorInformation::InternalReferenceDesignatorStr() const {
    return StructString(RAWPortConnectorInformation, Fields(RAWPortConnectorInformation).InternalReferenceDesignator);
}

std::string TPortConnectorInformation::GetConnectorType(uint8_t Connector) const {
    return ClassString(catalog::kConnectorTypes, Connector);
}

std::string TPortConnectorInformation::ExternalReferenceDesignatorStr() const {
    return StructString(RAWPortConnectorInformation, Fields(RAWPortConnectorInformation).ExternalReferenceDesignator);
}

std::string TPortConnectorInformation::PortTypeStr() const {
    return ClassString(catalog::kPortTypes, Fields(RAWPortConnectorInformation).PortType);
}

// --- TSystemSlotInformation ---

std::string TSystemSlotInformation::SlotDesignationStr() const {
    return StructString(RAWSystemSlotInformation, Fields(RAWSystemSlotInformation).SlotDesignation);
}

std::string TSystemSlotInformation::GetSlotType() const {
    return ClassString(catalog::kSlotTypes, Fields(RAWSystemSlotInformation).SlotType);
}

std::string TSystemSlotInformation::GetSlotDataBusWidth() const {
    return ClassString(catalog::kSlotDataBusWidths, Fields(RAWSystemSlotInformation).SlotDataBusWidth);
}

std::string TSystemSlotInformation::GetCurrentUsage() const {
    return ClassString(catalog::kSlotUsages, Fields(RAWSystemSlotInformation).CurrentUsage);
}

std::string TSystemSlotInformation::GetSlotLength() const {
    return ClassString(catalog::kSlotLengths, Fields(RAWSystemSlotInformation).SlotLength);
}

// --- TOnBoardSystemInformation ---

std::string TOnBoardSystemInformation::GetDescription() const {
    return StructString(RAWOnBoardSystemInfo, Fields(RAWOnBoardSystemInfo).DescriptionString);
}

bool TOnBoardSystemInformation::Enabled() const {
    return (Fields(RAWOnBoardSystemInfo).DeviceType & kDeviceEnabled) != 0;
}

// The enabled flag is cleared first, so an enabled and a disabled device of one
// type give the same text.
std::string TOnBoardSystemInformation::GetTypeDescription() const {
    return ClassString(catalog::kOnboardDeviceTypes, Fields(RAWOnBoardSystemInfo).DeviceType & kDeviceTypeBits);
}

}  // namespace usmbios
