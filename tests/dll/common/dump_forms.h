#pragma once

// One table written in every dump form the reader recognises, in a fresh
// folder, for the exports that read files. Standard library only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/entry_points.h"

namespace nimra_dll_test {

struct TDumpFormFile {
    std::string Form;             // what the file is, for messages
    std::filesystem::path Path;
};

class TDumpForms {
public:
    // The library's dump, dmidecode --dump-bin files with a 2.x (tables up to
    // 64 KiB) and a 3.x entry point, the kernel's DMI with smbios_entry_point
    // (named by either file), a DMI alone and one beside a damaged entry point.
    TDumpForms(const std::vector<uint8_t>& Table, uint8_t Major, uint8_t Minor);
    const std::vector<TDumpFormFile>& Files() const { return FFiles; }
    const std::filesystem::path& Folder() const { return FFolder.Path(); }

private:
    nimra_test::TKernelTables FFolder;
    std::vector<TDumpFormFile> FFiles;
};

// The UTF-8 text of Path, as the exports take it.
std::string Utf8(const std::filesystem::path& Path);

}  // namespace nimra_dll_test
