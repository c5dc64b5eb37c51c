#pragma once

// A kernel-table folder ("DMI" and "smbios_entry_point") built from a table,
// as the live source reads it on Linux.

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/fingerprint_model.h"

namespace nimra_dll_test {

// A fresh folder holding Table as "DMI" and a valid entry point of the given
// version ("_SM3_" from 3.0 on, else "_SM_"); removed with the object.
class TKernelTables {
public:
    TKernelTables(const Bytes& Table, uint8_t Major, uint8_t Minor);
    ~TKernelTables();
    TKernelTables(const TKernelTables&) = delete;
    TKernelTables& operator=(const TKernelTables&) = delete;
    std::string Directory() const { return FDirectory.string(); }

private:
    std::filesystem::path FDirectory;
};

}  // namespace nimra_dll_test
