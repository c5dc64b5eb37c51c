#include "seh_guard.h"

#include <string.h>

#if defined(__x86_64__)
#define ReadStackPointer(to) __asm__ volatile("movq %%rsp, %0" : "=r"(to))
#else
#define ReadStackPointer(to) __asm__ volatile("movl %%esp, %0" : "=r"(to))
#endif

static void* volatile Resume[5];
static TCaught* volatile Target;

static LONG CALLBACK CatchLibraryException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    TCaught* caught = Target;
    DWORD i;
    if (r->ExceptionCode != NIMRA_HARDWARE_EXCEPTION || !caught) return EXCEPTION_CONTINUE_SEARCH;
    caught->Code = r->ExceptionCode;
    caught->Count = r->NumberParameters;
    for (i = 0; i < 4; ++i) caught->Arguments[i] = i < r->NumberParameters ? r->ExceptionInformation[i] : 0;
    caught->Message[0] = '\0';
    if (r->NumberParameters > 0 && r->ExceptionInformation[0])
        lstrcpynA(caught->Message, (const char*)r->ExceptionInformation[0], sizeof caught->Message);
    __builtin_longjmp((void**)Resume, 1);
}

int GuardedGetHash(TGetHash getHash, THardwareHash* record, int* stackBalanced, TCaught* caught) {
    volatile int succeeded = 0;
    PVOID handler;
    memset(caught, 0, sizeof *caught);
    Target = caught;
    handler = AddVectoredExceptionHandler(1, CatchLibraryException);
    if (__builtin_setjmp((void**)Resume) == 0) {
        void* before;
        void* after;
        ReadStackPointer(before);
        getHash(record);
        ReadStackPointer(after);
        *stackBalanced = before == after;
        succeeded = 1;
    }
    RemoveVectoredExceptionHandler(handler);
    Target = NULL;
    return succeeded;
}

int GuardedCall(void (*call)(void* context), void* context, TCaught* caught) {
    volatile int succeeded = 0;
    PVOID handler;
    memset(caught, 0, sizeof *caught);
    Target = caught;
    handler = AddVectoredExceptionHandler(1, CatchLibraryException);
    if (__builtin_setjmp((void**)Resume) == 0) {
        call(context);
        succeeded = 1;
    }
    RemoveVectoredExceptionHandler(handler);
    Target = NULL;
    return succeeded;
}
