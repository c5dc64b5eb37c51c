#include "support/touch.h"

namespace nimra_test {

void TouchMemoryDeviceProbeDecoders(const usmbios::TSMBios& Reader, size_t& Sum) {
    (void)Reader;
    (void)Sum;
}

}  // namespace nimra_test
