#pragma once

// The structure types the reader wraps in tables of information objects, listed
// once. USMBIOS_WRAPPED_TABLES(X) expands X(Class, Raw, Accessor, Has, Type) for
// each: the information class, its record pointer member, the reader's table
// accessor and presence flag, and the TSMBiosTablesTypes enumerator. The reader's
// members, accessors, clear, reserve and build, the tool and the test helpers are
// all written over this list. BIOS (type 0) and system (type 1) information are
// single objects beside it (TSMBios::BiosInfo, SysInfo). The type registry
// (base/structure_types.h) marks exactly these types and those two as wrapped;
// the checks at the end hold the two together.

#include <iterator>

#include "base/structure_types.h"
#include "base/types.h"

// clang-format off
#define USMBIOS_WRAPPED_TABLES(X)                                                                                  \
    X(TBaseBoardInformation, RAWBaseBoardInformation, BaseBoardInfo, HasBaseBoardInfo, BaseBoardInformation)       \
    X(TEnclosureInformation, RAWEnclosureInformation, EnclosureInfo, HasEnclosureInfo, EnclosureInformation)       \
    X(TProcessorInformation, RAWProcessorInformation, ProcessorInfo, HasProcessorInfo, ProcessorInformation)       \
    X(TMemoryControllerInformation, RAWMemoryControllerInformation, MemoryControllerInfo, HasMemoryControllerInfo, \
      MemoryControllerInformation)                                                                                 \
    X(TMemoryModuleInformation, RAWMemoryModuleInformation, MemoryModuleInfo, HasMemoryModuleInfo,                 \
      MemoryModuleInformation)                                                                                     \
    X(TCacheInformation, RAWCacheInformation, CacheInfo, HasCacheInfo, CacheInformation)                           \
    X(TPortConnectorInformation, RAWPortConnectorInformation, PortConnectorInfo, HasPortConnectorInfo,             \
      PortConnectorInformation)                                                                                    \
    X(TSystemSlotInformation, RAWSystemSlotInformation, SystemSlotInfo, HasSystemSlotInfo, SystemSlotsInformation) \
    X(TOnBoardSystemInformation, RAWOnBoardSystemInfo, OnBoardSystemInfo, HasOnBoardSystemInfo,                    \
      OnBoardDevicesInformation)                                                                                   \
    X(TOEMStringsInformation, RAWOEMStringsInformation, OEMStringsInfo, HasOEMStringsInfo, OEMStrings)             \
    X(TSystemConfInformation, RAWSystemConfInformation, SystemConfInfo, HasSystemConfInfo,                         \
      SystemConfigurationOptions)                                                                                  \
    X(TBIOSLanguageInformation, RAWBIOSLanguageInformation, BIOSLanguageInfo, HasBIOSLanguageInfo,                 \
      BIOSLanguageInformation)                                                                                     \
    X(TGroupAssociationsInformation, RAWGroupAssociationsInformation, GroupAssociationsInformation,                \
      HasGroupAssociationsInfo, GroupAssociations)                                                                 \
    X(TPhysicalMemoryArrayInformation, RAWPhysicalMemoryArrayInformation, PhysicalMemoryArrayInfo,                 \
      HasPhysicalMemoryArrayInfo, PhysicalMemoryArray)                                                             \
    X(TMemoryDeviceInformation, RAWMemoryDeviceInfo, MemoryDeviceInfo, HasMemoryDeviceInfo, MemoryDevice)          \
    X(TMemoryArrayMappedAddressInformation, RAWMemoryArrayMappedAddressInfo, MemoryArrayMappedAddressInformation,  \
      HasMemoryArrayMappedAddressInfo, MemoryArrayMappedAddress)                                                   \
    X(TMemoryDeviceMappedAddressInformation, RAWMemoryDeviceMappedAddressInfo,                                     \
      MemoryDeviceMappedAddressInformation, HasMemoryDeviceMappedAddressInfo, MemoryDeviceMappedAddress)           \
    X(TBuiltInPointingDeviceInformation, RAWBuiltInPointingDeviceInfo, BuiltInPointingDeviceInformation,           \
      HasBuiltInPointingDeviceInfo, BuiltinPointingDevice)                                                         \
    X(TBatteryInformation, RAWBatteryInfo, BatteryInformation, HasBatteryInfo, PortableBattery)                    \
    X(TVoltageProbeInformation, RAWVoltageProbeInfo, VoltageProbeInformation, HasVoltageProbeInfo, VoltageProbe)   \
    X(TCoolingDeviceInformation, RAWCoolingDeviceInfo, CoolingDeviceInformation, HasCoolingDeviceInfo,             \
      CoolingDevice)                                                                                               \
    X(TTemperatureProbeInformation, RAWTemperatureProbeInfo, TemperatureProbeInformation, HasTemperatureProbeInfo, \
      TemperatureProbe)                                                                                            \
    X(TElectricalCurrentProbeInformation, RAWElectricalCurrentProbeInfo, ElectricalCurrentProbeInformation,        \
      HasElectricalCurrentProbeInfo, ElectricalCurrentProbe)
// clang-format on

namespace usmbios::detail {
#define USMBIOS_WRAPPED_TYPE(Class, Raw, Accessor, Has, Type) static_cast<uint8_t>(TSMBiosTablesTypes::Type),
inline constexpr uint8_t kWrappedTableTypes[] = {USMBIOS_WRAPPED_TABLES(USMBIOS_WRAPPED_TYPE)};
#undef USMBIOS_WRAPPED_TYPE

constexpr bool RegistryMarksWrappedTables() {
    size_t marked = 0;
    for (const TStructureType& row : kStructureTypes) marked += row.Wrapped;
    for (uint8_t type : kWrappedTableTypes)
        if (type <= 1 || !IsWrappedType(type)) return false;
    return IsWrappedType(0) && IsWrappedType(1) && marked == std::size(kWrappedTableTypes) + 2;
}
static_assert(RegistryMarksWrappedTables(), "the registry's wrapped types are the wrapped tables plus types 0 and 1");
}  // namespace usmbios::detail
