#pragma once

// The shared library as a host opens it (dlopen), its exports by name, and the
// live source's test seam that only the traced test build exports.

#include <dlfcn.h>

#include <cstdint>
#include <string>

#include "hardware_api/hardware_api.h"

namespace nimra_dll_test {

inline constexpr const char* kFlatAndUnitNames[] = {
    "nimra_hardware_guid",          "get_hash",
    "get_str_hash",                 "get_str_hashA",
    "nimra_get_cpu_id",             "nimra_hardwareutils_initialize",
    "nimra_hardwareutils_finalize", "nimra_makehash_initialize",
    "nimra_makehash_finalize",      "nimra_usmbios_initialization",
    "nimra_usmbios_finalization",   "nimra_fingerprint",
    "nimra_fingerprint_from_file",  "nimra_processor_id",
    "nimra_processor_id_from_file", "nimra_last_error",
};

// usmbios::detail::SetKernelTablesDirectory(const std::string&).
inline constexpr const char* kSeamSymbol =
    "_ZN7usmbios6detail24SetKernelTablesDirectoryERKNSt7__cxx1112basic_stringIcSt11char_"
    "traitsIcESaIcEEE";
using TSetKernelTablesDirectory = void(const std::string&);

class TLibrary {
public:
    explicit TLibrary(const char* Path) : FHandle(dlopen(Path, RTLD_NOW | RTLD_LOCAL)) {}
    ~TLibrary() { Close(); }
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;
    void* Handle() const { return FHandle; }
    template <class F>
    F* Symbol(const char* Name) const {
        return reinterpret_cast<F*>(dlsym(FHandle, Name));
    }
    void Close() {
        if (FHandle) dlclose(FHandle);
        FHandle = nullptr;
    }

private:
    void* FHandle;
};

}  // namespace nimra_dll_test
