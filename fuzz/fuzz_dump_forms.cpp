// Arbitrary bytes as the further dump forms: a dmidecode --dump-bin file and the
// kernel's table file with its entry point file (the first byte chooses how many
// leading bytes form the entry point). Entry points are also tried with their
// checksums made valid, so the table paths are reached. Whatever loads is read
// completely; only the library's own errors may come out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mem_file.h"
#include "smbios/smbios.h"
#include "support/entry_points.h"
#include "support/touch.h"

namespace {

// Makes the entry point at the start of Bytes pass its anchors and checksums.
void MakeValid(std::vector<uint8_t>& Bytes, bool ThreeX) {
    if (ThreeX && Bytes.size() >= 0x18) {
        std::memcpy(Bytes.data(), "_SM3_", 5);
        Bytes[6] = 0x18;
        nimra_test::FixChecksum(Bytes, 0, 0x18, 5);
    } else if (!ThreeX && Bytes.size() >= 0x1F) {
        std::memcpy(Bytes.data(), "_SM_", 4);
        std::memcpy(Bytes.data() + 0x10, "_DMI_", 5);
        Bytes[5] = 0x1F;
        nimra_test::FixChecksum(Bytes, 0x10, 0x0F, 0x15);
        nimra_test::FixChecksum(Bytes, 0, 0x1F, 4);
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
