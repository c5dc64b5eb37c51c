// Arbitrary bytes as a raw block: walk, list, build, then read every record
// field, string and decoder result of every object.

#include <cstddef>
#include <cstdint>

#include "smbios/detail/test_seam.h"
#include "support/touch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    usmbios::TSMBios reader(false);
    usmbios::TRawSMBIOSData header{};
    header.SMBIOSMajorVersion = 3;
    usmbios::detail::TReaderTestSeam::Load(reader, header, {data, size});
    volatile size_t sink = nimra_test::TouchEverything(reader);
    (void)sink;
    return 0;
}
