#pragma once

// Internal: test seams of the live source. Not installed, not for clients.

#include <string>

namespace usmbios::detail {

// Linux: the folder that holds the kernel's "DMI" and "smbios_entry_point" files
// (normally /sys/firmware/dmi/tables). An empty text restores that default.
void SetKernelTablesDirectory(const std::string& Directory);

}  // namespace usmbios::detail
