#include "lifecycle_sink.h"

#include <unistd.h>

#include <cstring>

namespace {
std::string& Steps() {
    static std::string* const steps = new std::string;
    return *steps;
}
bool Echo = false;
}  // namespace

extern "C" __attribute__((visibility("default"))) void nimra_lifecycle_trace(const char* Step) {
    if (!Steps().empty()) Steps() += ' ';
    Steps() += Step;
    if (Echo) {
        (void)!write(STDOUT_FILENO, Step, std::strlen(Step));
        (void)!write(STDOUT_FILENO, " ", 1);
    }
}

namespace nimra_dll_test {
__attribute__((visibility("default"))) std::string LifecycleSteps() { return Steps(); }
__attribute__((visibility("default"))) void ClearLifecycleSteps() { Steps().clear(); }
__attribute__((visibility("default"))) void EchoLifecycleSteps() { Echo = true; }
}  // namespace nimra_dll_test
