// A frame-based handler (the 32-bit Windows exception chain at FS:[0]) around
// the call. When an exception reaches it, the handler unwinds the frames
// registered above it (their handlers run, the chain is restored to this
// record) and jumps back into RunGuarded, which takes the record off the chain.

#include "hardware_api/structured_guard.h"

#if defined(_WIN32) && defined(__i386__)

#include <windows.h>

namespace nimra::flat {

namespace {

struct TGuardRecord {
    EXCEPTION_REGISTRATION_RECORD Record;  // first: the establisher frame points here
    void* Resume[5];                       // __builtin_setjmp buffer
    DWORD Code;
};

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* Exception, void* Establisher, CONTEXT*, void*) {
    if (Exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    TGuardRecord* volatile guard = static_cast<TGuardRecord*>(Establisher);
    guard->Code = Exception->ExceptionCode;
    RtlUnwind(Establisher, nullptr, Exception, nullptr);
    __builtin_longjmp(guard->Resume, 1);
}

EXCEPTION_REGISTRATION_RECORD* ChainHead() {
    EXCEPTION_REGISTRATION_RECORD* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChainHead(EXCEPTION_REGISTRATION_RECORD* Head) {
    __asm__ volatile("movl %0, %%fs:0" : : "r"(Head) : "memory");
}

}  // namespace

__attribute__((noinline)) bool RunGuarded(void (*Call)(void*), void* Context, uint32_t& Code) noexcept {
    volatile TGuardRecord guard{};
    guard.Record.Handler = reinterpret_cast<PEXCEPTION_ROUTINE>(GuardHandler);
    guard.Record.Next = ChainHead();
    SetChainHead(const_cast<EXCEPTION_REGISTRATION_RECORD*>(&guard.Record));
    if (__builtin_setjmp(const_cast<void**>(guard.Resume)) == 0) {
        Call(Context);
        SetChainHead(guard.Record.Next);
        return true;
    }
    SetChainHead(guard.Record.Next);
    Code = guard.Code;
    return false;
}

}  // namespace nimra::flat

#else

namespace nimra::flat {

bool RunGuarded(void (*Call)(void*), void* Context, uint32_t&) noexcept {
    Call(Context);
    return true;
}

}  // namespace nimra::flat

#endif
