// The status frame's guard against structured exceptions on the Windows DLLs
// (32-bit and x64): an access violation or a raised exception inside a body
// ends the body, not the host; the 32-bit exception chain at FS:[0] is as
// before; the status and the last error say what happened.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hardware_api/last_error.h"
#include "hardware_api/status_call.h"
#include "hardware_api/structured_guard.h"

using nimra::flat::RunGuarded;

namespace {

// The head of the 32-bit exception chain at FS:[0]. x64 has no such chain
// (handlers are found from the unwind tables): nothing to compare there.
void* ChainHead() {
#if defined(__i386__)
    void* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
#else
    return nullptr;
#endif
}

void Raise(void*) {
    RaiseException(0xE0001234, 0, 0, nullptr);
}

void WriteToNull(void* Context) {
    *static_cast<volatile int*>(Context) = 1;
}

void Returns(void* Context) {
    ++*static_cast<int*>(Context);
}

// A guard inside a guard: the inner one stops the exception, the outer body goes on.
void Nested(void* Context) {
    uint32_t code = 0;
    const bool returned = RunGuarded(Raise, nullptr, code);
    *static_cast<uint32_t*>(Context) = returned ? 0 : code;
}

}  // namespace

TEST(StructuredGuard, StopsStructuredExceptionsAndRestoresTheChain) {
    void* const head = ChainHead();
    uint32_t code = 0;
    EXPECT_FALSE(RunGuarded(Raise, nullptr, code));
    EXPECT_EQ(code, 0xE0001234u);
    EXPECT_EQ(ChainHead(), head);

    code = 0;
    EXPECT_FALSE(RunGuarded(WriteToNull, nullptr, code));
    EXPECT_EQ(code, static_cast<uint32_t>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(ChainHead(), head);

    int calls = 0;
    EXPECT_TRUE(RunGuarded(Returns, &calls, code));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ChainHead(), head);

    uint32_t inner = 0;
    EXPECT_TRUE(RunGuarded(Nested, &inner, code));
    EXPECT_EQ(inner, 0xE0001234u);
    EXPECT_EQ(ChainHead(), head);

    // The host's own handlers still work after all that.
    EXPECT_THROW(throw std::runtime_error("host"), std::runtime_error);
}

TEST(StructuredGuard, StatusCallReportsTheException) {
    const int32_t status = nimra::flat::StatusCall([] { WriteToNull(nullptr); });
    EXPECT_EQ(status, NIMRA_STATUS_OTHER_ERROR);
    EXPECT_STREQ(nimra::flat::StatusExportsError().Text(), "Structured exception 0xC0000005");
    EXPECT_EQ(nimra::flat::StatusCall([] { throw std::bad_alloc(); }), NIMRA_STATUS_OUT_OF_MEMORY);
    EXPECT_EQ(nimra::flat::StatusCall([] {}), NIMRA_STATUS_OK);
}
