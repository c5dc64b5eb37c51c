#include "stdcall_call.h"

#if defined(__x86_64__)

#include <stdlib.h>

uint32_t nimra_call_stdcall(const void* Function, const uintptr_t* a, int Count, int32_t* EspChange) {
    const uintptr_t f = (uintptr_t)Function;
    uint32_t result;
    switch (Count) {
        case 0: result = ((uint32_t(*)(void))f)(); break;
        case 1: result = ((uint32_t(*)(uintptr_t))f)(a[0]); break;
        case 2: result = ((uint32_t(*)(uintptr_t, uintptr_t))f)(a[0], a[1]); break;
        case 3: result = ((uint32_t(*)(uintptr_t, uintptr_t, uintptr_t))f)(a[0], a[1], a[2]); break;
        case 4: result = ((uint32_t(*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t))f)(a[0], a[1], a[2], a[3]); break;
        case 5:
            result =
                ((uint32_t(*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t))f)(a[0], a[1], a[2], a[3], a[4]);
            break;
        case 6:
            result = ((uint32_t(*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t))f)(
                a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        default: abort();
    }
    *EspChange = 0;
    return result;
}

#else

/* cdecl: [ebp+8] Function, [ebp+12] Arguments, [ebp+16] Count, [ebp+20] EspChange. */
__asm__(
    ".text\n"
    ".globl _nimra_call_stdcall\n"
    "_nimra_call_stdcall:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl %esp, %esi\n"         /* ESP before the arguments */
    "  movl 16(%ebp), %ecx\n"
    "  movl 12(%ebp), %edx\n"
    "1:\n"
    "  testl %ecx, %ecx\n"
    "  jz 2f\n"
    "  decl %ecx\n"
    "  pushl (%edx,%ecx,4)\n"
    "  jmp 1b\n"
    "2:\n"
    "  call *8(%ebp)\n"
    "  movl %esp, %ecx\n"
    "  subl %esi, %ecx\n"
    "  movl %esi, %esp\n"
    "  movl 20(%ebp), %edx\n"
    "  movl %ecx, (%edx)\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n");

#endif
