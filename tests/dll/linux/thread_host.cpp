// A host whose 16 threads call every export at once over the same served
// machine and over their own dump files, checking each result: the fixed
// exports' kept buffers, the status exports' bytes and each thread's own last
// error. Run natively, under the sanitizers, and built with ThreadSanitizer as
// a suite of its own. Exits 0 when every result agrees.

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hardware_api/hardware_api.h"
#include "platform/live_table.h"
#include "support/entry_points.h"

namespace {

constexpr int kThreads = 16;
constexpr int kRounds = 200;

using Bytes = std::vector<uint8_t>;

std::atomic<int> Failures{0};

void Check(bool Condition, int Thread, const char* What) {
    if (Condition) return;
    std::fprintf(stderr, "thread %d: wrong result: %s\n", Thread, What);
    Failures.fetch_add(1);
}

Bytes ReadFile(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TDump {
    std::string Path;
    Bytes Fingerprint;  // empty: the table gives none
    int32_t Status = 0;
};

void Caller(int Thread, const Bytes& Machine, const std::vector<TDump>& Dumps, const std::string& Missing) {
    const uint8_t* firstData = nullptr;
    const int64_t cpu = nimra_get_cpu_id();
    for (int round = 0; round < kRounds; ++round) {
        THardwareHash hash{};
        Check(get_hash(&hash) == &hash && hash.Length == 133, Thread, "get_hash");
        Check(Bytes(hash.Data, hash.Data + 133) == Machine, Thread, "get_hash bytes");
        if (!firstData) firstData = hash.Data;
        Check(hash.Data == firstData, Thread, "one kept buffer for one machine");
        const char* text = get_str_hash();
        Check(Bytes(text, text + 133) == Machine && text[133] == '\0', Thread, "get_str_hash");
        const uint8_t* bufferA = get_str_hashA();
        Check(Bytes(bufferA, bufferA + 133) == Machine, Thread, "get_str_hashA");
        Check(nimra_get_cpu_id() == cpu, Thread, "nimra_get_cpu_id");
        Check(std::strcmp(nimra_hardware_guid(), "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}") == 0, Thread, "guid");

        uint8_t bytes[133];
        int32_t length = 0;
        Check(nimra_fingerprint(bytes, sizeof bytes, &length) == NIMRA_STATUS_OK, Thread, "nimra_fingerprint");
        Check(Bytes(bytes, bytes + 133) == Machine, Thread, "nimra_fingerprint bytes");
        int64_t id = 0;
        Check(nimra_processor_id(&id) == NIMRA_STATUS_OK && id == cpu, Thread, "nimra_processor_id");

        // Each thread its own file in turn, so that different tables are read at once.
        const TDump& dump = Dumps[static_cast<size_t>(Thread + round) % Dumps.size()];
        std::memset(bytes, 0, sizeof bytes);
        const int32_t status = nimra_fingerprint_from_file(dump.Path.c_str(), bytes, sizeof bytes, &length);
        Check(status == dump.Status, Thread, "nimra_fingerprint_from_file status");
        if (status == NIMRA_STATUS_OK) Check(Bytes(bytes, bytes + 133) == dump.Fingerprint, Thread, "file bytes");

        // A failure of this thread's own: its message, whatever the others do.
        Check(nimra_fingerprint_from_file(Missing.c_str(), bytes, sizeof bytes, &length) ==
                  NIMRA_STATUS_FILE_OPEN_FAILED, Thread, "failure status");
        char message[512];
        Check(nimra_last_error(message, sizeof message) > 0 &&
                  std::strstr(message, Missing.c_str()) != nullptr, Thread, "own last error");

        nimra_makehash_initialize();
        nimra_hardwareutils_initialize();
        nimra_hardwareutils_finalize();
        nimra_makehash_finalize();
    }
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::unique_ptr<nimra_test::TKernelTables> tables;

    // Every fixture as a dump file of its own; the first with a fingerprint is the machine.
    std::vector<TDump> dumps;
    Bytes machine;
    for (const auto& entry : fs::directory_iterator(NIMRA_FIXTURES_DIR "/tables")) {
        TDump dump{entry.path().string(), {}, 0};
        uint8_t bytes[133];
        dump.Status = nimra_fingerprint_from_file(dump.Path.c_str(), bytes, sizeof bytes, nullptr);
        if (dump.Status == NIMRA_STATUS_OK) dump.Fingerprint.assign(bytes, bytes + 133);
        if (machine.empty() && dump.Status == NIMRA_STATUS_OK) {
            const Bytes file = ReadFile(entry.path());
            tables = std::make_unique<nimra_test::TKernelTables>(Bytes(file.begin() + 8, file.end()), file[1], file[2]);
            machine = dump.Fingerprint;
        }
        dumps.push_back(dump);
    }
    if (machine.empty()) {
        std::fprintf(stderr, "thread_host: no fixture with a fingerprint\n");
        return 2;
    }
    usmbios::detail::SetKernelTablesDirectory(tables->Directory());

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(Caller, t, std::cref(machine), std::cref(dumps),
                             (tables->Path() / ("absent-" + std::to_string(t) + ".dump")).string());
    for (auto& t : threads) t.join();

    usmbios::detail::SetKernelTablesDirectory("");
    std::printf("%d threads x %d rounds: %d wrong results\n", kThreads, kRounds, Failures.load());
    return Failures.load() == 0 ? 0 : 1;
}
