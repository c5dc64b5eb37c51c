// A C++ host: prints the library's GUID, the machine's fingerprint and its
// processor ID. On Linux a failure is a C++ exception derived from
// std::exception; on Windows it is the structured exception
// NIMRA_HARDWARE_EXCEPTION, reported here by the unhandled-exception filter.
#include <cstdio>
#include <exception>

#include "hardware_api/hardware_api.h"

#if defined(_WIN32)
#include <windows.h>

static LONG WINAPI ReportFailure(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == NIMRA_HARDWARE_EXCEPTION && record->NumberParameters >= 2) {
        std::fprintf(stderr, "error: %s\n", reinterpret_cast<const char*>(record->ExceptionInformation[0]));
        std::fflush(stderr);
        ExitProcess(2);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
#endif

int main() {
#if defined(_WIN32)
    SetUnhandledExceptionFilter(ReportFailure);
#endif
    std::printf("guid %s\n", nimra_hardware_guid());
    try {
        THardwareHash hash{};
        get_hash(&hash);
        std::printf("hash %d bytes: ", static_cast<int>(hash.Length));
        for (int32_t i = 0; i < hash.Length; ++i) std::printf("%02x", hash.Data[i]);
        std::printf("\ncpu id %016llx\n", static_cast<unsigned long long>(nimra_get_cpu_id()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    return 0;
}
