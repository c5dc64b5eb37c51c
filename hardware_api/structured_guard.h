#pragma once

// Internal: runs a function so that a structured exception raised inside it
// (an access violation, a stack overflow, RaiseException) ends the function
// instead of the host. Only the Windows builds (32-bit and x64) have such
// exceptions to stop; elsewhere the function is simply called.

#include <cstdint>

namespace nimra::flat {

// Calls Call(Context). Returns true when it returned; false when a structured
// exception left it, with the exception's code in Code. The frames it left
// are abandoned (their C++ objects are not destroyed).
bool RunGuarded(void (*Call)(void* Context), void* Context, uint32_t& Code) noexcept;

}  // namespace nimra::flat
