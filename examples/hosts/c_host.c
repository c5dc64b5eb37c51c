/* A C host: prints the library's GUID and, with --hash, the machine's
 * fingerprint and processor ID.
 *
 * A failing call cannot be caught in C on Linux (the library raises a C++
 * exception), so this host asks for the fingerprint only when told to. On
 * Windows a failure arrives as the structured exception NIMRA_HARDWARE_EXCEPTION;
 * this host reports it from its unhandled-exception filter. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "hardware_api/hardware_api.h"

#if defined(_WIN32)
#include <windows.h>

static LONG WINAPI ReportFailure(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (record->ExceptionCode == NIMRA_HARDWARE_EXCEPTION && record->NumberParameters >= 2) {
        fprintf(stderr, "error (kind %lu): %s\n", (unsigned long)record->ExceptionInformation[1],
                (const char*)record->ExceptionInformation[0]);
        fflush(stderr);
        ExitProcess(2);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
#endif

int main(int argc, char** argv) {
    THardwareHash hash;
    int i;
#if defined(_WIN32)
    SetUnhandledExceptionFilter(ReportFailure);
#endif
    printf("guid %s\n", nimra_hardware_guid());
    if (argc < 2 || strcmp(argv[1], "--hash") != 0) return 0;

    get_hash(&hash);
    printf("hash %d bytes: ", (int)hash.Length);
    for (i = 0; i < hash.Length; ++i) printf("%02x", hash.Data[i]);
    printf("\ncpu id %016llx\n", (unsigned long long)nimra_get_cpu_id());
    return 0;
}
