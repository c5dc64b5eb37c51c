#pragma once

/* Calls a 32-bit stdcall function through a plain pointer, as a host that
 * found it with GetProcAddress does, and measures what the call did to ESP. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pushes Count 32-bit arguments (Arguments[0] last, so it is first on the
 * stack), calls Function and returns its EAX. *EspChange receives ESP after the
 * call minus ESP before the pushes: 0 when the callee removed its arguments,
 * as stdcall requires. */
uint32_t nimra_call_stdcall(const void* Function, const uint32_t* Arguments, int Count,
                            int32_t* EspChange);

#ifdef __cplusplus
}
#endif
