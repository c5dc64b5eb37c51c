#pragma once

// The structure types the reader wraps in tables of information objects, listed
// once. USMBIOS_WRAPPED_TABLES(X) expands X(Class, Raw, Accessor, Has, Type) for
// each: the information class, its record pointer member, the reader's table
// accessor and presence flag, and the TSMBiosTablesTypes enumerator. The reader's
// members, accessors, clear, reserve and build, the tool and the test helpers are
// all written over this list. BIOS (type 0) and system (type 1) information are
// single objects beside it (TSMBios::BiosInfo, SysInfo).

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
