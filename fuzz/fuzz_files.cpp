// Arbitrary bytes as a file: LoadFromFile (with a save round trip that must
// reproduce the dump), FindAndLoadFromFile on the bytes as they are and behind
// an entry point made valid, then every record, string and decoder of whatever
// loaded. The files live in memory (memfd) and are reached by their /proc path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "mem_file.h"
#include "smbios/smbios.h"
#include "support/entry_points.h"
#include "support/touch.h"

namespace {

void Touch(const usmbios::TSMBios& Reader) {
    volatile size_t sink = nimra_test::TouchEverything(Reader);
    (void)sink;
}

void Find(const MemFile& File) {
    usmbios::TSMBios reader(false);
    try {
        reader.FindAndLoadFromFile(File.Name);
    } catch (const usmbios::ESMBiosNotFoundError&) {
        return;
    }
    Touch(reader);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MemFile input("fuzz_files_input");
    static const MemFile output("fuzz_files_output");

    // The bytes as a dump file.
    input.Store(data, size);
    {
        usmbios::TSMBios reader(false);
        bool loaded = true;
        try {
            reader.LoadFromFile(input.Name, true);
        } catch (const usmbios::EStreamReadError&) {
            loaded = false;
        }
        if (loaded) {
            Touch(reader);
            // Saving reproduces the dump without what followed its table.
            reader.SaveToFile(output.Name);
            const auto saved = output.Content();
            if (saved.size() > size || std::memcmp(saved.data(), data, saved.size()) != 0 ||
                saved.size() != 8 + static_cast<size_t>(reader.RawSMBIOSData().Length))
                std::abort();
        }
    }

    // The bytes as an image, as they are.
    Find(input);

    // The bytes behind a 16-byte prefix, their first 31 bytes turned into an entry
    // point that passes the anchors and (for lengths up to 31) the checksum.
    if (size >= 31) {
        std::vector<uint8_t> image(16, 0xEE);
        image.insert(image.end(), data, data + size);
        uint8_t* ep = image.data() + 16;
        std::memcpy(ep, "_SM_", 4);
        std::memcpy(ep + 0x10, "_DMI_", 5);
        if (ep[0x05] > 4 && ep[0x05] <= 31) nimra_test::FixChecksum(image, 16, ep[0x05], 16 + 0x04);
        input.Store(image.data(), image.size());
        Find(input);
    }
    return 0;
}
