// Unit Hardwareutils: the library's GUID.

#include "hardware_api/hardware_api.h"
#include "hardware_api/units.h"

#include <atomic>
#include <cstdint>

namespace {

constexpr char kGuid[] = "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}";
static_assert(sizeof(kGuid) == 39);

// Atomic: hosts may call the unit entries from any thread.
std::atomic<int32_t> Counter{0};

}  // namespace

extern "C" const char* nimra_hardware_guid(void) {
    return kGuid;
}

// The unit's static data is constant, so its one-time work does nothing.
extern "C" void nimra_hardwareutils_initialize(void) {
    --Counter;
}

extern "C" void nimra_hardwareutils_finalize(void) {
    ++Counter;
}

int nimra::units::HardwareutilsCounter() {
    return Counter;
}
