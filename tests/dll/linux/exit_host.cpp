// A host that uses every export over served tables and then ends in the way
// its first argument names. Built twice: linked to the traced library, and
// opening it with dlopen (NIMRA_EXIT_HOST_DLOPEN). The traced library's steps
// go to standard output as they happen, the last ones after main.
//
//   exit_host MODE TABLES_FOLDER DUMP_FILE
//   MODE  return   return from main
//         exit     exit() from inside a call chain
//         unload   dlclose, then return from main (dlopen build)
//         reload   dlopen, use and dlclose 1000 times, then return (dlopen build)
//         threads  return from main while 8 threads still call every export
//
// Exits 0 when every result agrees; 3 on a wrong result.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hardware_api/hardware_api.h"
#include "lifecycle_sink.h"

#if defined(NIMRA_EXIT_HOST_DLOPEN)
#include "traced_library.h"
#else
#include "platform/live_table.h"
#endif

namespace {

struct TExports {
    THardwareHash* (*GetHash)(THardwareHash*);
    const char* (*GetStrHash)();
    const uint8_t* (*GetStrHashA)();
    int64_t (*GetCpuId)();
    const char* (*Guid)();
    int32_t (*Fingerprint)(uint8_t*, int32_t, int32_t*);
    int32_t (*FingerprintFromFile)(const char*, uint8_t*, int32_t, int32_t*);
    int32_t (*ProcessorId)(int64_t*);
    int32_t (*ProcessorIdFromFile)(const char*, int64_t*);
    int32_t (*LastError)(char*, int32_t);
    void (*SetTables)(const std::string&);
};

[[noreturn]] void Wrong(const char* What) {
    std::fprintf(stderr, "exit_host: wrong result: %s\n", What);
    std::fflush(stderr);
    std::_Exit(3);
}

void Check(bool Condition, const char* What) {
    if (!Condition) Wrong(What);
}

// Every export once; the fingerprint of the served tables is the dump file's.
void UseEveryExport(const TExports& x, const char* DumpFile) {
    uint8_t expected[133];
    int32_t length = 0;
    Check(x.FingerprintFromFile(DumpFile, expected, sizeof expected, &length) == NIMRA_STATUS_OK, "from file");
    uint8_t local[133];
    Check(x.Fingerprint(local, sizeof local, &length) == NIMRA_STATUS_OK && length == 133, "nimra_fingerprint");
    Check(std::memcmp(local, expected, 133) == 0, "nimra_fingerprint bytes");
    THardwareHash hash{};
    Check(x.GetHash(&hash) == &hash && hash.Length == 133, "get_hash");
    Check(std::memcmp(hash.Data, expected, 133) == 0, "get_hash bytes");
    Check(std::memcmp(x.GetStrHash(), expected, 133) == 0, "get_str_hash bytes");
    Check(std::memcmp(x.GetStrHashA(), expected, 133) == 0, "get_str_hashA bytes");
    int64_t id = 0, fileId = 1;
    Check(x.ProcessorId(&id) == NIMRA_STATUS_OK, "nimra_processor_id");
    Check(x.ProcessorIdFromFile(DumpFile, &fileId) == NIMRA_STATUS_OK && fileId == id, "processor id from file");
    Check(x.GetCpuId() == id, "nimra_get_cpu_id");
    Check(std::strcmp(x.Guid(), "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}") == 0, "guid");
    // A failure keeps this thread's message.
    Check(x.FingerprintFromFile("/nonexistent/nimra.dump", local, sizeof local, &length) ==
              NIMRA_STATUS_FILE_OPEN_FAILED, "failure status");
    char text[256];
    Check(x.LastError(text, sizeof text) > 0 && std::strncmp(text, "Cannot open file", 16) == 0, "last error");
}

#if defined(NIMRA_EXIT_HOST_DLOPEN)
template <class F>
F* Need(void* Handle, const char* Name) {
    auto* p = reinterpret_cast<F*>(dlsym(Handle, Name));
    if (!p) Wrong(Name);
    return p;
}

TExports Open(void* Handle) {
    return {Need<THardwareHash*(THardwareHash*)>(Handle, "get_hash"),
            Need<const char*()>(Handle, "get_str_hash"),
            Need<const uint8_t*()>(Handle, "get_str_hashA"),
            Need<int64_t()>(Handle, "nimra_get_cpu_id"),
            Need<const char*()>(Handle, "nimra_hardware_guid"),
            Need<int32_t(uint8_t*, int32_t, int32_t*)>(Handle, "nimra_fingerprint"),
            Need<int32_t(const char*, uint8_t*, int32_t, int32_t*)>(Handle, "nimra_fingerprint_from_file"),
            Need<int32_t(int64_t*)>(Handle, "nimra_processor_id"),
            Need<int32_t(const char*, int64_t*)>(Handle, "nimra_processor_id_from_file"),
            Need<int32_t(char*, int32_t)>(Handle, "nimra_last_error"),
            Need<nimra_dll_test::TSetKernelTablesDirectory>(Handle, nimra_dll_test::kSeamSymbol)};
}

void* Load() {
    void* handle = dlopen(NIMRA_TRACED_SO_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle) Wrong(dlerror());
    return handle;
}
#else
TExports Linked() {
    return {get_hash, get_str_hash, get_str_hashA, nimra_get_cpu_id, nimra_hardware_guid,
            nimra_fingerprint, nimra_fingerprint_from_file, nimra_processor_id,
            nimra_processor_id_from_file, nimra_last_error, usmbios::detail::SetKernelTablesDirectory};
}
#endif

[[noreturn]] void ExitFromDeepInside(int Depth) {
    if (Depth == 0) std::exit(0);
    ExitFromDeepInside(Depth - 1);
}

// Threads that call every export until the process ends under them.
void StartCallers(const TExports& x, const char* DumpFile) {
    static std::atomic<int> rounds{0};
    for (int i = 0; i < 8; ++i)
        std::thread([x, DumpFile] {
            for (;;) {
                UseEveryExport(x, DumpFile);
                rounds.fetch_add(1);
            }
        }).detach();
    while (rounds.load() < 8 * 20) std::this_thread::yield();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: exit_host MODE TABLES_FOLDER DUMP_FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    const char* dumpFile = argv[3];
    nimra_dll_test::EchoLifecycleSteps();
#if defined(NIMRA_EXIT_HOST_DLOPEN)
    if (mode == "reload") {
        for (int i = 0; i < 1000; ++i) {
            void* handle = Load();
            const TExports x = Open(handle);
            x.SetTables(argv[2]);
            UseEveryExport(x, dumpFile);
            x.SetTables("");
            dlclose(handle);
        }
        return 0;
    }
    void* handle = Load();
    const TExports x = Open(handle);
#else
    const TExports x = Linked();
#endif
    x.SetTables(argv[2]);
    UseEveryExport(x, dumpFile);
    if (mode == "return") return 0;
    if (mode == "exit") ExitFromDeepInside(5);
    if (mode == "threads") {
        StartCallers(x, dumpFile);
        return 0;
    }
#if defined(NIMRA_EXIT_HOST_DLOPEN)
    if (mode == "unload") {
        dlclose(handle);
        return 0;
    }
#endif
    std::fprintf(stderr, "exit_host: unknown mode %s\n", argv[1]);
    return 2;
}
