// Load and unload of the library: the units' initialisation at process attach
// (ELF constructor on Linux), their finalisation in reverse order and the
// release of the fingerprint state at process detach (ELF destructor).
//
// Process exit is not an unload. Windows reports it as process detach with a
// non-null lpReserved: the other threads are gone, maybe in the middle of a
// call holding the library's lock, and the platform's rule is to do no work.
// On Linux, exit() runs the exit handlers while other threads still run, and
// the ELF destructor after them; threads may still be reading the kept
// buffers, so in an exiting process the release leaves them to the system
// (process_exit.h).

#include "hardware_api/hardware_api.h"
#include "hardware_api/units.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(NIMRA_LIFECYCLE_TRACE)
// Test builds only: each step is reported to the host program, which must
// define this function.
extern "C" void nimra_lifecycle_trace(const char* Step);
#define NIMRA_TRACE(step) nimra_lifecycle_trace(step)
#else
#define NIMRA_TRACE(step) ((void)0)
#endif

namespace {

// The library's own entry hook: nothing to do for any notification.
bool EntryHook() {
    NIMRA_TRACE("entry");
    return true;
}

void LoadUnits() {
    nimra_hardwareutils_initialize();
    NIMRA_TRACE("Hardwareutils+");
    nimra_usmbios_initialization();
    NIMRA_TRACE("uSMBIOS+");
    nimra_makehash_initialize();
    NIMRA_TRACE("Makehash+");
}

void UnloadUnits() {
    nimra_makehash_finalize();
    NIMRA_TRACE("Makehash-");
    nimra_usmbios_finalization();
    NIMRA_TRACE("uSMBIOS-");
    nimra_hardwareutils_finalize();
    NIMRA_TRACE("Hardwareutils-");
    if (nimra::units::ReleaseFingerprintState()) NIMRA_TRACE("released");
}

}  // namespace

#if defined(_WIN32)

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD Reason, LPVOID Reserved) {
    switch (Reason) {
    case DLL_PROCESS_ATTACH:
        LoadUnits();
        return EntryHook();
    case DLL_PROCESS_DETACH: {
        const bool result = EntryHook();
        if (Reserved == nullptr) UnloadUnits();  // FreeLibrary, not process termination
        return result;
    }
    default:
        return EntryHook();
    }
}

#else

__attribute__((constructor)) static void LibraryLoad() {
    LoadUnits();
    EntryHook();
}

__attribute__((destructor)) static void LibraryUnload() {
    EntryHook();
    UnloadUnits();
}

#endif
