// Every decoder of the memory, connector, slot, on-board device, pointing device,
// battery, probe and cooling classes, on every object of a built reader.

#include "smbios/errors.h"
#include "smbios/information.h"
#include "support/touch.h"

using namespace usmbios;

namespace nimra_test {

namespace {

template <class Text>
void Add(size_t& Sum, const Text& s) {
    Sum += s.size();
}

}  // namespace

void TouchMemoryDeviceProbeDecoders(const TSMBios& Reader, size_t& Sum) {
    for (const auto* o : Reader.MemoryControllerInfo()) {
        Add(Sum, o->GetErrorDetectingMethodDescr());
        Add(Sum, o->GetSupportedInterleaveDescr());
        Add(Sum, o->GetCurrentInterleaveDescr());
    }
    for (const auto* o : Reader.MemoryModuleInfo()) Add(Sum, o->GetSocketDesignationDescr());
    for (const auto* o : Reader.PhysicalMemoryArrayInfo()) {
        Add(Sum, o->GetLocationStr());
        Add(Sum, o->GetUseStr());
        Add(Sum, o->GetErrorCorrectionStr());
    }
    for (const auto* o : Reader.MemoryDeviceInfo()) {
        Sum += o->GetSize();
        Add(Sum, o->GetFormFactor());
        Add(Sum, o->GetDeviceLocatorStr());
        Add(Sum, o->GetBankLocatorStr());
        Add(Sum, o->GetMemoryTypeStr());
        Add(Sum, o->ManufacturerStr());
        Add(Sum, o->SerialNumberStr());
        Add(Sum, o->AssetTagStr());
        Add(Sum, o->PartNumberStr());
    }
    for (const auto* o : Reader.PortConnectorInfo()) {
        const auto* raw = o->RAWPortConnectorInformation;
        Add(Sum, o->InternalReferenceDesignatorStr());
        Add(Sum, o->GetConnectorType(raw ? raw->InternalConnectorType : 0));
        Add(Sum, o->ExternalReferenceDesignatorStr());
        Add(Sum, o->GetConnectorType(raw ? raw->ExternalConnectorType : 0));
        Add(Sum, o->PortTypeStr());
    }
    for (const auto* o : Reader.SystemSlotInfo()) {
        Add(Sum, o->SlotDesignationStr());
        Add(Sum, o->GetSlotType());
        Add(Sum, o->GetSlotDataBusWidth());
        Add(Sum, o->GetCurrentUsage());
        Add(Sum, o->GetSlotLength());
    }
    for (const auto* o : Reader.OnBoardSystemInfo()) {
        Add(Sum, o->GetDescription());
        Sum += o->Enabled();
        Add(Sum, o->GetTypeDescription());
    }
    for (const auto* o : Reader.BuiltInPointingDeviceInformation()) {
        Add(Sum, o->GetType());
        Add(Sum, o->GetInterface());
    }
    for (const auto* o : Reader.BatteryInformation()) {
        Add(Sum, o->GetLocationStr());
        Add(Sum, o->GetManufacturerStr());
        Add(Sum, o->GetManufacturerDateStr());
        Add(Sum, o->GetSerialNumberStr());
        Add(Sum, o->GetDeviceNameStr());
        Add(Sum, o->GetDeviceChemistry());
        Add(Sum, o->GetSBDSVersionNumberStr());
        try {
            Sum += static_cast<size_t>(o->GetSBDSManufacturerDate());
        } catch (const EConversionError&) {
            Sum += 1;
        }
        Add(Sum, o->GetSBDSDeviceChemistryStr());
    }
    for (const auto* o : Reader.VoltageProbeInformation()) {
        Add(Sum, o->GetDescriptionStr());
        Add(Sum, o->GetLocation());
        Add(Sum, o->GetStatus());
    }
    for (const auto* o : Reader.CoolingDeviceInformation()) {
        Add(Sum, o->GetDescriptionStr());
        Add(Sum, o->GetDeviceType());
        Add(Sum, o->GetStatus());
    }
    for (const auto* o : Reader.TemperatureProbeInformation()) {
        Add(Sum, o->GetDescriptionStr());
        Add(Sum, o->GetLocation());
        Add(Sum, o->GetStatus());
    }
    for (const auto* o : Reader.ElectricalCurrentProbeInformation()) {
        Add(Sum, o->GetDescriptionStr());
        Add(Sum, o->GetLocation());
        Add(Sum, o->GetStatus());
    }
}

}  // namespace nimra_test
