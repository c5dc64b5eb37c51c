#pragma once

/* Catching the library's structured exception in a mingw-built host, which has
 * no __try/__except: a vectored handler records the exception and resumes at
 * the guarded call's start with __builtin_longjmp. The DLL's frame holds no
 * live C++ object when it raises, so abandoning it is safe. */

#include <windows.h>

#include "hardware_api/hardware_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TCaught {
    DWORD Code;
    DWORD Count;
    ULONG_PTR Arguments[4];
    char Message[1024];
} TCaught;

typedef THardwareHash*(__stdcall* TGetHash)(THardwareHash*);

/* Calls getHash(record) through the stdcall pointer and compares ESP before and
 * after. Returns 1 on success, 0 when the library's exception was caught. */
int GuardedGetHash(TGetHash getHash, THardwareHash* record, int* stackBalanced, TCaught* caught);

/* Calls call(context); same result. */
int GuardedCall(void (*call)(void* context), void* context, TCaught* caught);

#ifdef __cplusplus
}
#endif
