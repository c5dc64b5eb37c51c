#pragma once

// Where the tool takes a table from, and how it tells the dump forms apart.

#include <memory>
#include <string>

#include "document.h"
#include "smbios/smbios.h"

namespace nimra_tool {

// The forms of file --file accepts, told apart by their content.
enum class TFileForm {
    Dump,              // 8 header bytes, then the table (SaveToFile)
    DmidecodeDump,     // an entry point at offset 0, the table at offset 20h
    KernelTable,       // the kernel's raw table (as /sys/firmware/dmi/tables/DMI)
    KernelEntryPoint,  // the kernel's smbios_entry_point file, a DMI file beside it
    Unknown,
};

struct TDetectedFile {
    TFileForm Form = TFileForm::Unknown;
    bool EntryPoint3 = false;     // DmidecodeDump: a "_SM3_" entry point
    std::u16string TableFile;     // the file holding the table
    std::u16string EntryPointFile;  // the entry point file beside it, or empty
    std::string EntryPointPath;   // the same, UTF-8
};

// Reads the start of Path (UTF-8) and decides its form. An unreadable file is
// reported as Dump, so that the loader gives the file layer's own error.
TDetectedFile DetectFileForm(const std::string& Path);

struct TLoaded {
    std::unique_ptr<usmbios::TSMBios> Reader;
    TSourceInfo Source;
};

TLoaded LoadLocalMachine();
TLoaded LoadFile(const std::string& Path);
TLoaded LoadImage(const std::string& Path);
TLoaded LoadSample();

}  // namespace nimra_tool
