#include "hardware_api/process_exit.h"

#include <atomic>

#if !defined(_WIN32)
#include <mutex>

// The C++ runtime's exit registration, tied to a loaded image: the handlers
// of an image run and go at its dlclose, where plain atexit's may not (a
// sanitizer's interceptor keeps them to the end of the process, after the
// image is gone).
extern "C" int __cxa_atexit(void (*Function)(void*), void* Argument, void* Image);
extern "C" void* __dso_handle;
#endif

namespace nimra::units {

#if defined(_WIN32)

void WatchProcessExit() noexcept {}
bool ProcessExiting() noexcept {
    return false;
}

#else

namespace {
std::atomic<bool> Exiting{false};
std::once_flag Registered;
void NoteExit(void*) {
    Exiting.store(true);
}
}  // namespace

void WatchProcessExit() noexcept {
    std::call_once(Registered, [] { __cxa_atexit(NoteExit, nullptr, &__dso_handle); });
}

bool ProcessExiting() noexcept {
    return Exiting.load();
}

#endif

}  // namespace nimra::units
