#pragma once

// The dump-file forms the reader knows (smbios/sources/dump_recognition.h),
// and one loader that takes any of them.

#include <filesystem>
#include <span>

#include "smbios/errors.h"
#include "smbios/export.h"
#include "smbios/reader.h"
#include "smbios/sources/dump_recognition.h"

namespace usmbios {

// Recognises Path and loads it into Reader in its form, the file opened once;
// returns what it recognised. A kernel table beside a damaged entry point file
// is read as one without (version 3.0); an entry point file named as Path must
// be valid. Unknown forms throw EUnknownDumpFormError. A failure leaves Reader
// as it was. An input that is no regular file (a pipe, a FIFO, a device) is
// read once, up to 64 MiB, and taken as the bytes overload below takes it.
USMBIOS_API TDumpFile LoadAnyDumpForm(TSMBios& Reader, const std::filesystem::path& Path);
// The same for the whole content of an input already read (standard input, a
// pipe): its form is decided from these bytes alone, and a kernel table has no
// entry point file beside it (version 3.0 assumed). Name is how messages and the
// result call the input. Same errors; a dump header or entry point claiming
// more table than Bytes holds throws EStreamReadError.
USMBIOS_API TDumpFile LoadAnyDumpForm(TSMBios& Reader, std::span<const uint8_t> Bytes,
                                      const std::filesystem::path& Name);

}  // namespace usmbios
