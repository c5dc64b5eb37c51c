// 32-bit Windows: a frame-based handler (the exception chain at FS:[0]) around
// the call. When an exception reaches it, the handler unwinds the frames
// registered above it (their handlers run, the chain is restored to this
// record) and jumps back into RunGuarded, which takes the record off the chain.
// x64: a function whose unwind table names a handler; when an exception
// reaches that frame, the handler unwinds to a landing point in it, which
// reports the code.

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

#elif defined(_WIN32) && defined(__x86_64__)

#include <windows.h>

extern "C" {

// int nimra_run_guarded(void (*Call)(void*), void* Context, uint32_t* Code):
// 1 when Call returned; 0 when a structured exception left it, with its code
// in *Code. nimra_guard_caught is where the handler's unwind lands, with the
// code in EAX.
int nimra_run_guarded(void (*Call)(void*), void* Context, uint32_t* Code);
extern char nimra_guard_caught[];

EXCEPTION_DISPOSITION nimra_guard_handler(EXCEPTION_RECORD* Exception, void* Establisher, CONTEXT*,
                                          DISPATCHER_CONTEXT* Dispatcher) {
    if (Exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    // The C++ runtime raises its exceptions as structured ones with the code
    // "GCC" in the low bytes; they belong to its own handlers.
    if ((Exception->ExceptionCode & 0x00FFFFFF) == 0x00474343) return ExceptionContinueSearch;
    RtlUnwindEx(Establisher, nimra_guard_caught, Exception,
                reinterpret_cast<void*>(static_cast<uintptr_t>(Exception->ExceptionCode)), Dispatcher->ContextRecord,
                Dispatcher->HistoryTable);
    return ExceptionContinueSearch;  // RtlUnwindEx does not return
}

}  // extern "C"

// The frame: 32 bytes of home space for the callee, Code at 40(%rsp), RSP
// 16-byte aligned at the call.
__asm__(
    ".text\n"
    ".globl nimra_run_guarded\n"
    ".def nimra_run_guarded; .scl 2; .type 32; .endef\n"
    ".seh_proc nimra_run_guarded\n"
    "nimra_run_guarded:\n"
    "  subq $56, %rsp\n"
    "  .seh_stackalloc 56\n"
    "  .seh_endprologue\n"
    "  .seh_handler nimra_guard_handler, @except\n"
    "  movq %r8, 40(%rsp)\n"
    "  movq %rcx, %rax\n"
    "  movq %rdx, %rcx\n"
    "  callq *%rax\n"
    "  movl $1, %eax\n"
    "  jmp 1f\n"
    ".globl nimra_guard_caught\n"
    "nimra_guard_caught:\n"
    "  movq 40(%rsp), %rdx\n"
    "  movl %eax, (%rdx)\n"
    "  xorl %eax, %eax\n"
    "1:\n"
    "  addq $56, %rsp\n"
    "  ret\n"
    ".seh_endproc\n");

namespace nimra::flat {

bool RunGuarded(void (*Call)(void*), void* Context, uint32_t& Code) noexcept {
    return nimra_run_guarded(Call, Context, &Code) != 0;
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
