#pragma once

/* Calls a 32-bit stdcall function through a plain pointer, as a host that
 * found it with GetProcAddress does, and measures what the call did to ESP.
 * On x64, where there is one calling convention and the caller removes the
 * arguments, the function is called through a pointer of as many arguments. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pushes Count 32-bit arguments (Arguments[0] last, so it is first on the
 * stack), calls Function and returns its EAX. *EspChange receives ESP after the
 * call minus ESP before the pushes: 0 when the callee removed its arguments,
 * as stdcall requires. On x64 (Count 0 to 6) the arguments are pointer-sized
 * and *EspChange is 0. */
uint32_t nimra_call_stdcall(const void* Function, const uintptr_t* Arguments, int Count, int32_t* EspChange);

#ifdef __cplusplus
}
#endif
