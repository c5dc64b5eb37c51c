#pragma once

// Where the tool takes a table from.

#include <filesystem>
#include <memory>
#include <string>

#include "smbios/dump_recognition.h"
#include "smbios/smbios.h"
#include "smbios/sources/table_source.h"

namespace nimra_tool {

using TSourceInfo = usmbios::TSourceInfo;

// The forms of file --file accepts, told apart by their content (the library's
// recognition).
using TFileForm = usmbios::TDumpForm;

// A file name from the command line: UTF-8 on Windows; on Linux the bytes as
// given (a name need not be UTF-8 there).
std::filesystem::path PathOf(const std::string& Argument);

struct TLoaded {
    std::unique_ptr<usmbios::TSMBios> Reader;
    TSourceInfo Source;
};

TLoaded LoadLocalMachine();
TLoaded LoadFile(const std::string& Path);
TLoaded LoadImage(const std::string& Path);
TLoaded LoadSample();

}  // namespace nimra_tool
