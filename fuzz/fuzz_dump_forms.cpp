// Arbitrary bytes as the further dump forms: a dmidecode --dump-bin file and the
// kernel's table file with its entry point file (the first byte chooses how many
// leading bytes form the entry point). Entry points are also tried with their
// checksums made valid, so the table paths are reached. Whatever loads is read
// completely; only the library's own errors may come out.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "smbios/smbios.h"
#include "support/touch.h"

namespace {

struct MemFile {
    int Fd;
    std::u16string Name;
    explicit MemFile(const char* Label) : Fd(::memfd_create(Label, MFD_CLOEXEC)) {
        if (Fd < 0) std::abort();
        const std::string path = "/proc/self/fd/" + std::to_string(Fd);
        Name.assign(path.begin(), path.end());
    }
    void Store(const uint8_t* Data, size_t Size) const {
        if (::ftruncate(Fd, 0) != 0) std::abort();
        for (size_t done = 0; done < Size;) {
            const ssize_t n = ::pwrite(Fd, Data + done, Size - done, static_cast<off_t>(done));
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
    }
};

// Makes the entry point at the start of Bytes pass its anchors and checksums.
void MakeValid(std::vector<uint8_t>& Bytes, bool ThreeX) {
    auto fix = [&](size_t first, size_t length, size_t checksumAt) {
        if (first + length > Bytes.size() || checksumAt >= first + length) return;
        Bytes[checksumAt] = 0;
        uint8_t sum = 0;
        for (size_t i = first; i < first + length; ++i) sum = static_cast<uint8_t>(sum + Bytes[i]);
        Bytes[checksumAt] = static_cast<uint8_t>(0x100 - sum);
    };
    if (ThreeX && Bytes.size() >= 0x18) {
        std::memcpy(Bytes.data(), "_SM3_", 5);
        Bytes[6] = 0x18;
        fix(0, 0x18, 5);
    } else if (!ThreeX && Bytes.size() >= 0x1F) {
        std::memcpy(Bytes.data(), "_SM_", 4);
        std::memcpy(Bytes.data() + 0x10, "_DMI_", 5);
        Bytes[5] = 0x1F;
        fix(0x10, 0x0F, 0x15);
        fix(0, 0x1F, 4);
    }
}

template <class Load>
void TryLoad(Load&& load) {
    usmbios::TSMBios reader(false);
    try {
        load(reader);
    } catch (const usmbios::ESMBiosError&) {
        return;
    }
    volatile size_t sink = nimra_test::TouchEverything(reader);
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MemFile first("fuzz_dump_forms_a");
    static const MemFile second("fuzz_dump_forms_b");
    const std::vector<uint8_t> input(data, data + size);

    for (int variant = 0; variant < 3; ++variant) {
        std::vector<uint8_t> bytes = input;
        if (variant > 0) MakeValid(bytes, variant == 2);

        // A dmidecode --dump-bin file.
        first.Store(bytes.data(), bytes.size());
        TryLoad([&](usmbios::TSMBios& r) { r.LoadFromDmidecodeDump(first.Name); });

        // Entry point file and table file.
        const size_t split = bytes.empty() ? 0 : std::min<size_t>(bytes.size(), 0x18 + bytes[0] % 16);
        std::vector<uint8_t> entry(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(split));
        if (variant > 0) MakeValid(entry, variant == 2);
        first.Store(entry.data(), entry.size());
        second.Store(bytes.data() + split, bytes.size() - split);
        TryLoad([&](usmbios::TSMBios& r) { r.LoadFromKernelTables(second.Name, first.Name); });
    }
    return 0;
}
