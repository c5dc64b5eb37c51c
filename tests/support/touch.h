#pragma once

#include <cstddef>

#include "smbios/reader.h"

namespace nimra_test {

// Reads every record byte, every string and every decoder result of every
// information object of a built reader, and returns a sum so that nothing is
// optimised away. Used by the robustness tests and the fuzz targets.
size_t TouchEverything(const usmbios::TSMBios& Reader);

// Every decoder of the firmware and system, processor and cache classes (touch_firmware_system_processor_cache.cpp)
// and of the memory, connector, slot, device, battery, probe and cooling classes
// (touch_memory_devices_probes.cpp), adding to Sum.
void TouchFirmwareSystemProcessorCacheDecoders(const usmbios::TSMBios& Reader, size_t& Sum);
void TouchMemoryDeviceProbeDecoders(const usmbios::TSMBios& Reader, size_t& Sum);

}  // namespace nimra_test
