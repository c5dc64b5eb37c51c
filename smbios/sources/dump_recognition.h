#pragma once

// The dump-file forms the library knows, told apart by their content.

#include <filesystem>
#include <span>
#include <string>

#include "base/errors.h"
#include "base/export.h"

namespace usmbios {

enum class TDumpForm {
    Dump,              // 8 header bytes, then the table (SaveToFile)
    DmidecodeDump,     // an entry point at offset 0, the table at the address it names
    KernelTable,       // the kernel's raw table (as /sys/firmware/dmi/tables/DMI)
    KernelEntryPoint,  // the kernel's smbios_entry_point file, a DMI file beside it
    Unknown,
};

struct TDumpFile {
    TDumpForm Form = TDumpForm::Unknown;
    bool EntryPoint3 = false;             // DmidecodeDump, KernelEntryPoint: a "_SM3_" entry point
    std::filesystem::path TableFile;      // the file holding the table
    std::filesystem::path EntryPointFile; // kernel forms: the entry point file, or empty
    bool EntryPointDamaged = false;       // KernelTable: the entry point file beside the
                                          // table holds none, so it was read without
};

// A file of none of the forms: "\"<path>\" is no dump file, dmidecode dump or
// kernel DMI table".
class USMBIOS_API EUnknownDumpFormError : public ESMBiosNotFoundError {
public:
    using ESMBiosNotFoundError::ESMBiosNotFoundError;
};

// Reads the start of Path and decides its form. An unreadable file is reported
// as Dump, so that loading it gives the file layer's own error.
USMBIOS_API TDumpFile RecogniseDumpFile(const std::filesystem::path& Path);

}  // namespace usmbios
