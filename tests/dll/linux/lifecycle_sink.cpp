#include "lifecycle_sink.h"

namespace {
std::string& Steps() {
    static std::string steps;
    return steps;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void nimra_lifecycle_trace(const char* Step) {
    if (!Steps().empty()) Steps() += ' ';
    Steps() += Step;
}

namespace nimra_dll_test {
__attribute__((visibility("default"))) std::string LifecycleSteps() { return Steps(); }
__attribute__((visibility("default"))) void ClearLifecycleSteps() { Steps().clear(); }
}  // namespace nimra_dll_test
