#include "support/touch.h"

namespace nimra_test {

void TouchIdentityProcessorCacheDecoders(const usmbios::TSMBios& Reader, size_t& Sum) {
    (void)Reader;
    (void)Sum;
}

}  // namespace nimra_test
