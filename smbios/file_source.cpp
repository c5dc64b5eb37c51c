// Dump files and firmware-image search.

#include "smbios/block.h"
#include "smbios/reader.h"

namespace usmbios {

TSMBios::TSMBios(const std::u16string& FileName) {
    Init();
    LoadFromFile(FileName, false);
    ListAndBuild();
}

void TSMBios::SaveToFile(const std::u16string&) const {
    throw ESMBiosError("Dump files are not available in this build");
}

void TSMBios::LoadFromFile(const std::u16string&, bool) {
    throw ESMBiosError("Dump files are not available in this build");
}

void TSMBios::FindAndLoadFromFile(const std::u16string&) {
    throw ESMBiosError("Dump files are not available in this build");
}

}  // namespace usmbios
