// Unit uSMBIOS: initialisation and finalisation of the reader unit. The
// management-service source needs COM on the calling thread; the unit sets it
// up for the thread that loads the library.

#include "hardware_api/hardware_api.h"
#include "hardware_api/units.h"

#include <atomic>
#include <cstdint>

#if defined(_WIN32)
#include <objbase.h>
#endif

namespace {

// Atomic: hosts may call the unit entries from any thread.
std::atomic<int32_t> Counter{0};

}  // namespace

extern "C" void nimra_usmbios_initialization(void) {
    if (Counter.fetch_sub(1) == 0) {
#if defined(_WIN32)
        // The outcome is not examined: S_FALSE or a mode clash leave COM usable
        // enough for the reader, and loading must not fail.
        (void)CoInitialize(nullptr);
#endif
    }
}

extern "C" void nimra_usmbios_finalization(void) {
    if (Counter.fetch_add(1) + 1 == 0) {
#if defined(_WIN32)
        CoUninitialize();
#endif
    }
}

int nimra::units::UsmbiosCounter() {
    return Counter;
}
