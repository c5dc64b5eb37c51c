// Further dump forms: dmidecode's --dump-bin files and the kernel's raw table.

#include "smbios/reader.h"

namespace usmbios {

void TSMBios::LoadFromDmidecodeDump(const std::u16string&) {
    throw ESMBiosError("dmidecode dump files are not available in this build");
}

void TSMBios::LoadFromKernelTables(const std::u16string&, const std::u16string&) {
    throw ESMBiosError("kernel table files are not available in this build");
}

}  // namespace usmbios
