// The live source: the local or a remote machine's management service.

#include "smbios/reader.h"

namespace usmbios {

void TSMBios::LoadSMBIOSWMI(const std::u16string&, const std::u16string&, const std::u16string&) {
    throw EAutomationError("The management service is not available in this build", 0);
}

}  // namespace usmbios
