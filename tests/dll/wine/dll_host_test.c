/* A C host that loads nimra-hardware-api.dll at run time, as hosts in any
 * language do, and checks the export frame: names and ordinals, imports, the
 * version resource, the GUID, the unit entries and COM on the loading thread,
 * a failure as a structured exception, and the stack after a stdcall call.
 * Exits 0 when every check holds. */
#include <windows.h>
#include <objbase.h>

#include <stdio.h>
#include <string.h>

#include "hardware_api/hardware_api.h"
#include "seh_guard.h"

static int Failures = 0;

#define CHECK(cond)                                                          \
    do {                                                                     \
        if (!(cond)) {                                                       \
            printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++Failures;                                                      \
        }                                                                    \
    } while (0)

static const char* const kDll = NIMRA_DLL_NAME;
static const char* const kGuid = "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}";

typedef void (*TUnitEntry)(void);
typedef const char* (*TGuid)(void);

static const struct {
    const char* Name;
    WORD Ordinal;
} kFixed[] = {
    {"nimra_hardware_guid", 1},          {"@@Hardwareutils@Initialize", 2},
    {"@@Hardwareutils@Finalize", 3},     {"get_hash", 4},
    {"get_str_hash", 5},                 {"get_str_hashA", 6},
    {"nimra_get_cpu_id", 7},             {"@@Makehash@Initialize", 8},
    {"@@Makehash@Finalize", 9},          {"@Usmbios@initialization$qqrv", 10},
    {"@Usmbios@Finalization$qqrv", 11},
};

typedef void (*TAnyFunction)(void);

static TAnyFunction Export(HMODULE dll, const char* name) {
    TAnyFunction p = (TAnyFunction)GetProcAddress(dll, name);
    if (!p) printf("missing export %s\n", name);
    return p;
}

static void CallUnit(HMODULE dll, const char* name) {
    TUnitEntry entry = (TUnitEntry)Export(dll, name);
    if (entry) entry();
}

/* Answers CoInitialize(NULL) gives now, balanced so the thread's COM state
 * stays as it was. */
static HRESULT ProbeCom(void) {
    HRESULT hr = CoInitialize(NULL);
    if (SUCCEEDED(hr)) CoUninitialize();
    return hr;
}

static void CheckExports(HMODULE dll) {
    size_t i;
    for (i = 0; i < sizeof kFixed / sizeof kFixed[0]; ++i) {
        FARPROC byName = GetProcAddress(dll, kFixed[i].Name);
        FARPROC byOrdinal = GetProcAddress(dll, MAKEINTRESOURCEA(kFixed[i].Ordinal));
        if (!byName || byName != byOrdinal)
            printf("export %s: by name %lx, by ordinal %u %lx\n", kFixed[i].Name,
                   (unsigned long)(ULONG_PTR)byName, kFixed[i].Ordinal,
                   (unsigned long)(ULONG_PTR)byOrdinal);
        CHECK(byName != NULL && byName == byOrdinal);
    }
    /* Undecorated only: no stdcall or C-identifier forms. */
    CHECK(GetProcAddress(dll, "get_hash@4") == NULL);
    CHECK(GetProcAddress(dll, "_get_hash@4") == NULL);
    CHECK(GetProcAddress(dll, "nimra_makehash_initialize") == NULL);
}

/* Only system DLLs in the import table. */
static void CheckImports(HMODULE dll) {
    static const char* const allowed[] = {"kernel32.dll", "msvcrt.dll", "ole32.dll",
                                          "oleaut32.dll", "user32.dll", "advapi32.dll",
                                          "ntdll.dll"};
    const BYTE* base = (const BYTE*)dll;
    /* The host's own kind: PE32 for x86, PE32+ for x64. */
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY* dir = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const IMAGE_IMPORT_DESCRIPTOR* d = (const IMAGE_IMPORT_DESCRIPTOR*)(base + dir->VirtualAddress);
    int count = 0;
#if defined(_WIN64)
    CHECK(nt->FileHeader.Machine == IMAGE_FILE_MACHINE_AMD64);
    CHECK(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC);
#else
    CHECK(nt->FileHeader.Machine == IMAGE_FILE_MACHINE_I386);
    CHECK(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC);
#endif
    for (; d->Name; ++d, ++count) {
        const char* name = (const char*)(base + d->Name);
        size_t i;
        int ok = 0;
        for (i = 0; i < sizeof allowed / sizeof allowed[0]; ++i) ok |= lstrcmpiA(name, allowed[i]) == 0;
        if (!ok) printf("imports a non-system DLL: %s\n", name);
        CHECK(ok);
    }
    CHECK(count > 0);
}

static void CheckVersionResource(HMODULE dll) {
    static const struct {
        const char* Key;
        const char* Value;
    } strings[] = {{"FileDescription", "nimra-hardware-api"},
                   {"FileVersion", "1.0.0.0"},
                   {"ProductName", "nimra-hardware-api"},
                   {"ProductVersion", "1.0.0.0"}};
    char path[MAX_PATH];
    static BYTE data[8192];
    DWORD handle = 0, size;
    VS_FIXEDFILEINFO* fixed = NULL;
    WORD* translation = NULL;
    UINT length = 0;
    size_t i;

    GetModuleFileNameA(dll, path, sizeof path);
    size = GetFileVersionInfoSizeA(path, &handle);
    CHECK(size > 0 && size <= sizeof data);
    if (size == 0 || size > sizeof data) return;
    CHECK(GetFileVersionInfoA(path, 0, size, data));

    CHECK(VerQueryValueA(data, "\\", (void**)&fixed, &length) && length == sizeof *fixed);
    if (fixed) {
        CHECK(fixed->dwSignature == 0xFEEF04BD);
        CHECK(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0);
        CHECK(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0);
        CHECK(fixed->dwFileFlags == 0);
        CHECK(fixed->dwFileOS == 4);
        CHECK(fixed->dwFileType == 1);
        CHECK(fixed->dwFileSubtype == 0);
    }
    CHECK(VerQueryValueA(data, "\\VarFileInfo\\Translation", (void**)&translation, &length));
    CHECK(length == 4);
    if (translation && length == 4) CHECK(translation[0] == 0x0409 && translation[1] == 0x04E4);

    for (i = 0; i < sizeof strings / sizeof strings[0]; ++i) {
        char key[128];
        char* value = NULL;
        snprintf(key, sizeof key, "\\StringFileInfo\\040904E4\\%s", strings[i].Key);
        length = 0;
        if (!VerQueryValueA(data, key, (void**)&value, &length) || !value) {
            printf("no version string %s\n", strings[i].Key);
            ++Failures;
            continue;
        }
        if (strcmp(value, strings[i].Value) != 0) printf("%s = \"%s\"\n", strings[i].Key, value);
        CHECK(strcmp(value, strings[i].Value) == 0);
    }
}

static void CheckGuid(HMODULE dll) {
    TGuid guid = (TGuid)Export(dll, "nimra_hardware_guid");
    const char* text;
    if (!guid) return;
    text = guid();
    CHECK(strcmp(text, kGuid) == 0);
    CHECK(strlen(text) == 38);
    CHECK(guid() == text);
}

/* The machine's tables as the system serves them (Wine's own service, or the
 * firmware table where it fails): a fingerprint, or the failure of a table that
 * lacks a structure the fingerprint needs, caught as the library's structured
 * exception; never an error of the service. */
static void CheckFailureOrFingerprint(HMODULE dll) {
    TGetHash getHash = (TGetHash)Export(dll, "get_hash");
    THardwareHash record = {-1, NULL};
    int balanced = 0;
    TCaught caught;
    if (!getHash) return;
    if (GuardedGetHash(getHash, &record, &balanced, &caught)) {
        CHECK(balanced);
        CHECK(record.Length == 133 && record.Data != NULL);
        return;
    }
    CHECK(caught.Code == NIMRA_HARDWARE_EXCEPTION);
    CHECK(caught.Count == 4);
    CHECK(caught.Arguments[1] == NIMRA_ERROR_INDEX_OUT_OF_RANGE || caught.Arguments[1] == NIMRA_ERROR_MISSING_CACHE);
    CHECK(caught.Message[0] != '\0');
    CHECK(record.Length == -1 && record.Data == NULL); /* the record is untouched */
    printf("get_hash failed on this machine: %s\n", caught.Message);
}

/* With the fake management service (tables given on the command line): a
 * table without OEM strings fails with the index error, caught here with its
 * message; a complete table then succeeds with the stack balanced. */
static void CheckServedTables(HMODULE dll, const char* withoutOEMStrings, const char* complete) {
    TGetHash getHash = (TGetHash)Export(dll, "get_hash");
    THardwareHash record = {-1, NULL};
    int balanced = 0;
    TCaught caught;
    if (!getHash) return;
    SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE", withoutOEMStrings);
    CHECK(!GuardedGetHash(getHash, &record, &balanced, &caught));
    CHECK(caught.Code == NIMRA_HARDWARE_EXCEPTION && caught.Count == 4);
    CHECK(caught.Arguments[0] != 0);
    CHECK(caught.Arguments[1] == NIMRA_ERROR_INDEX_OUT_OF_RANGE);
    CHECK(caught.Arguments[2] == 0 && caught.Arguments[3] == 0);
    CHECK(strcmp(caught.Message, "Index out of range: index 0, count 0") == 0);
    if (strcmp(caught.Message, "Index out of range: index 0, count 0") != 0)
        printf("message: %s\n", caught.Message);
    CHECK(record.Length == -1 && record.Data == NULL);

    SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE", complete);
    CHECK(GuardedGetHash(getHash, &record, &balanced, &caught));
    CHECK(balanced);
    CHECK(record.Length == 133 && record.Data != NULL);
    SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE", NULL);
}

int main(int argc, char** argv) {
    HMODULE dll;
    char path[MAX_PATH];

    /* Load 1: the export frame and COM after load. */
    dll = LoadLibraryA(kDll);
    if (!dll) {
        printf("cannot load %s: error %lu\n", kDll, (unsigned long)GetLastError());
        return 1;
    }
    GetModuleFileNameA(dll, path, sizeof path);
    CheckExports(dll);
    CheckImports(dll);
    CheckVersionResource(dll);
    CheckGuid(dll);

    /* The load initialised COM on this thread. */
    CHECK(ProbeCom() == S_FALSE);
    /* Extra initialisations only count. */
    CallUnit(dll, "@@Hardwareutils@Initialize");
    CallUnit(dll, "@@Makehash@Initialize");
    CallUnit(dll, "@Usmbios@initialization$qqrv");
    CallUnit(dll, "@Usmbios@Finalization$qqrv"); /* -2 -> -1: counts */
    CHECK(ProbeCom() == S_FALSE);
    CallUnit(dll, "@@Makehash@Finalize");
    CallUnit(dll, "@@Hardwareutils@Finalize");
    CheckGuid(dll);
    if (argc >= 3)
        CheckServedTables(dll, argv[1], argv[2]);
    else
        CheckFailureOrFingerprint(dll);

    /* One finalisation from the state after load uninitialises COM. */
    CallUnit(dll, "@Usmbios@Finalization$qqrv");
    CHECK(ProbeCom() == S_OK);
    /* The unload now finds the counter at 0 and only counts: COM initialised
     * by this host survives it. */
    CHECK(CoInitialize(NULL) == S_OK);
    CHECK(FreeLibrary(dll));
    CHECK(GetModuleHandleA(kDll) == NULL);
    CHECK(ProbeCom() == S_FALSE);
    CoUninitialize();
    CHECK(ProbeCom() == S_OK);

    /* Load 2: load and unload balance COM. */
    dll = LoadLibraryA(kDll);
    CHECK(dll != NULL);
    if (dll) {
        CHECK(ProbeCom() == S_FALSE);
        CHECK(FreeLibrary(dll));
        CHECK(ProbeCom() == S_OK);
    }

    printf("%s: %d failure(s)\n", path, Failures);
    return Failures ? 1 : 0;
}
