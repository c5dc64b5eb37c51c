#pragma once

// Collects the load and unload steps that a traced build of the library
// reports; lives in its own shared object so the record survives dlclose.

#include <string>

extern "C" void nimra_lifecycle_trace(const char* Step);

namespace nimra_dll_test {
// The steps so far, separated by spaces; Clear() forgets them.
std::string LifecycleSteps();
void ClearLifecycleSteps();
}  // namespace nimra_dll_test
