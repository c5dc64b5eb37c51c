#pragma once

// Collects the load and unload steps that a traced build of the library
// reports; lives in its own shared object so the record survives dlclose, and
// keeps it in storage that is never destroyed, since the library reports its
// last steps after the process's exit handlers.

#include <string>

extern "C" void nimra_lifecycle_trace(const char* Step);

namespace nimra_dll_test {
// The steps so far, separated by spaces; Clear() forgets them.
std::string LifecycleSteps();
void ClearLifecycleSteps();
// From now on, also writes each step and a space to standard output at once
// (for host programs whose last steps come after main).
void EchoLifecycleSteps();
}  // namespace nimra_dll_test
