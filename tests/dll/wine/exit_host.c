/* A Windows host that loads the DLL, uses every export over a table the fake
 * management service serves, and then ends in the way its first argument
 * names:
 *   return   return from main (the C runtime's exit, then process termination)
 *   exit     ExitProcess from inside a call chain
 *   unload   FreeLibrary, then return
 *   reload   LoadLibrary, use and FreeLibrary 1000 times, then return
 *   threads  return from main while 8 threads still call every export
 * Usage: exit_host MODE TABLE_FILE. Exits 0 when every result agrees, 3 on a
 * wrong result; a crash at exit shows as another status. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "hardware_api/hardware_api.h"

typedef THardwareHash*(__stdcall* TGetHash)(THardwareHash*);
typedef const char* (*TGetStrHash)(void);
typedef const uint8_t* (*TGetStrHashA)(void);
typedef int64_t (*TGetCpuId)(void);
typedef int32_t(__stdcall* TFingerprint)(uint8_t*, int32_t, int32_t*);
typedef int32_t(__stdcall* TFingerprintFromFile)(const char*, uint8_t*, int32_t, int32_t*);
typedef int32_t(__stdcall* TProcessorId)(int64_t*);
typedef int32_t(__stdcall* TLastError)(char*, int32_t);

typedef struct TExports {
    TGetHash GetHash;
    TGetStrHash GetStrHash;
    TGetStrHashA GetStrHashA;
    TGetCpuId GetCpuId;
    TFingerprint Fingerprint;
    TFingerprintFromFile FingerprintFromFile;
    TProcessorId ProcessorId;
    TLastError LastError;
} TExports;

static const char* TableFile;
static volatile LONG Rounds = 0;

static void Wrong(const char* what) {
    printf("exit_host: wrong result: %s\n", what);
    fflush(stdout);
    ExitProcess(3);
}

static void Check(int condition, const char* what) {
    if (!condition) Wrong(what);
}

/* The export as void (*)(void), which casts to any function type. */
static void (*Need(HMODULE dll, const char* name))(void) {
    FARPROC p = GetProcAddress(dll, name);
    if (!p) Wrong(name);
    return (void (*)(void))p;
}

static TExports Open(HMODULE dll) {
    TExports x;
    x.GetHash = (TGetHash)Need(dll, "get_hash");
    x.GetStrHash = (TGetStrHash)Need(dll, "get_str_hash");
    x.GetStrHashA = (TGetStrHashA)Need(dll, "get_str_hashA");
    x.GetCpuId = (TGetCpuId)Need(dll, "nimra_get_cpu_id");
    x.Fingerprint = (TFingerprint)Need(dll, "nimra_fingerprint");
    x.FingerprintFromFile = (TFingerprintFromFile)Need(dll, "nimra_fingerprint_from_file");
    x.ProcessorId = (TProcessorId)Need(dll, "nimra_processor_id");
    x.LastError = (TLastError)Need(dll, "nimra_last_error");
    return x;
}

static HMODULE Load(void) {
    HMODULE dll = LoadLibraryA(NIMRA_DLL_NAME);
    if (!dll) Wrong("LoadLibrary");
    return dll;
}

static void UseEveryExport(const TExports* x) {
    uint8_t expected[133], local[133];
    int32_t length = 0;
    int64_t id = 0;
    char text[256];
    THardwareHash hash = {0, NULL};
    Check(x->FingerprintFromFile(TableFile, expected, sizeof expected, &length) == NIMRA_STATUS_OK, "from file");
    Check(x->Fingerprint(local, sizeof local, &length) == NIMRA_STATUS_OK && length == 133, "nimra_fingerprint");
    Check(memcmp(local, expected, 133) == 0, "nimra_fingerprint bytes");
    Check(x->GetHash(&hash) == &hash && hash.Length == 133, "get_hash");
    Check(memcmp(hash.Data, expected, 133) == 0, "get_hash bytes");
    Check(memcmp(x->GetStrHash(), expected, 133) == 0, "get_str_hash bytes");
    Check(memcmp(x->GetStrHashA(), expected, 133) == 0, "get_str_hashA bytes");
    Check(x->ProcessorId(&id) == NIMRA_STATUS_OK && id == x->GetCpuId(), "processor id");
    Check(x->FingerprintFromFile("Z:\\nonexistent\\nimra.dump", local, sizeof local, &length) ==
              NIMRA_STATUS_FILE_OPEN_FAILED, "failure status");
    Check(x->LastError(text, sizeof text) > 0 && strncmp(text, "Cannot open file", 16) == 0, "last error");
}

static void ExitFromDeepInside(int depth) {
    if (depth == 0) ExitProcess(0);
    ExitFromDeepInside(depth - 1);
}

static DWORD WINAPI Caller(LPVOID context) {
    const TExports* x = (const TExports*)context;
    for (;;) {
        UseEveryExport(x);
        InterlockedIncrement(&Rounds);
    }
    return 0;
}

int main(int argc, char** argv) {
    HMODULE dll;
    TExports x;
    int i;
    if (argc != 3) {
        printf("usage: exit_host MODE TABLE_FILE\n");
        return 2;
    }
    TableFile = argv[2];
    SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE", TableFile);
    if (strcmp(argv[1], "reload") == 0) {
        for (i = 0; i < 1000; ++i) {
            dll = Load();
            x = Open(dll);
            UseEveryExport(&x);
            Check(FreeLibrary(dll) != 0, "FreeLibrary");
        }
        Check(GetModuleHandleA(NIMRA_DLL_NAME) == NULL, "unloaded");
        return 0;
    }
    dll = Load();
    x = Open(dll);
    UseEveryExport(&x);
    if (strcmp(argv[1], "return") == 0) return 0;
    if (strcmp(argv[1], "exit") == 0) ExitFromDeepInside(5);
    if (strcmp(argv[1], "unload") == 0) {
        Check(FreeLibrary(dll) != 0, "FreeLibrary");
        return 0;
    }
    if (strcmp(argv[1], "threads") == 0) {
        static TExports shared;
        shared = x;
        for (i = 0; i < 8; ++i) CloseHandle(CreateThread(NULL, 0, Caller, &shared, 0, NULL));
        while (Rounds < 8 * 5) Sleep(1);
        return 0;
    }
    printf("exit_host: unknown mode %s\n", argv[1]);
    return 2;
}
