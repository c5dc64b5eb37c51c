#pragma once

// The dump-file forms the reader knows, told apart by their content, and one
// loader that takes any of them.

#include <filesystem>
#include <span>
#include <string>

#include "smbios/errors.h"
#include "smbios/export.h"
#include "smbios/reader.h"

namespace usmbios {

enum class TDumpForm {
    Dump,              // 8 header bytes, then the table (SaveToFile)
    DmidecodeDump,     // an entry point at offset 0, the table at offset 20h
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

// Recognises Path and loads it into Reader with the form's loader (LoadFromFile,
// LoadFromDmidecodeDump or LoadFromKernelTables); returns what it recognised.
// A kernel table beside a damaged entry point file is read as one without
// (version 3.0); an entry point file named as Path must be valid. Unknown forms
// throw EUnknownDumpFormError. A failure leaves Reader as it was. An input that
// is no regular file (a pipe, a FIFO, a device) is read once, up to 64 MiB, and
// taken as the bytes overload below takes it.
USMBIOS_API TDumpFile LoadAnyDumpForm(TSMBios& Reader, const std::filesystem::path& Path);
// The same for the whole content of an input already read (standard input, a
// pipe): its form is decided from these bytes alone, and a kernel table has no
// entry point file beside it (version 3.0 assumed). Name is how messages and the
// result call the input. Same errors; a dump header or entry point claiming
// more table than Bytes holds throws EStreamReadError.
USMBIOS_API TDumpFile LoadAnyDumpForm(TSMBios& Reader, std::span<const uint8_t> Bytes,
                                      const std::filesystem::path& Name);

}  // namespace usmbios
