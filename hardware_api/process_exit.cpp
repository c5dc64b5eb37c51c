#include "hardware_api/process_exit.h"

#include <atomic>

#if !defined(_WIN32)
#include <stdlib.h>

#include <mutex>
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
void NoteExit() {
    Exiting.store(true);
}
}  // namespace

void WatchProcessExit() noexcept {
    std::call_once(Registered, [] { atexit(NoteExit); });
}

bool ProcessExiting() noexcept {
    return Exiting.load();
}

#endif

}  // namespace nimra::units
