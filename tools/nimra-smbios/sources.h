#pragma once

// Where the tool takes a table from.

#include <memory>
#include <string>

#include "document.h"
#include "smbios/dump_recognition.h"
#include "smbios/smbios.h"

namespace nimra_tool {

// The forms of file --file accepts, told apart by their content (the library's
// recognition).
using TFileForm = usmbios::TDumpForm;

struct TLoaded {
    std::unique_ptr<usmbios::TSMBios> Reader;
    TSourceInfo Source;
};

TLoaded LoadLocalMachine();
TLoaded LoadFile(const std::string& Path);
TLoaded LoadImage(const std::string& Path);
TLoaded LoadSample();

}  // namespace nimra_tool
