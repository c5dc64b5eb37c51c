#pragma once

// Every source of a table, each giving one TTableSource: a dump file of this
// library, a dmidecode dump, the kernel's table files, a firmware or memory
// image (by either search), standard input and the machine itself. Each input
// is opened and read once; the reader (TSMBios) is loaded from the bytes read
// here. This layer builds on platform/ and base/ only.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/live_table.h"
#include "smbios/sources/dump_recognition.h"
#include "smbios/sources/table_source.h"

namespace usmbios::sources {

// A file name from a command line: UTF-8 on Windows; on Linux the bytes as
// given (a name need not be UTF-8 there). The one conversion of such names.
std::filesystem::path PathOf(std::string_view Argument);
// A path as text for messages: UTF-8 on Windows, its own bytes on Linux.
std::string TextOf(const std::filesystem::path& Path);

// Opens Path for reading with the messages of the dmidecode layout: "<name>:
// Is a directory" for a folder, else "Cannot open file "<name>". <reason>",
// the name as given. Throws EFileOpenError.
platform::TFile OpenAsGiven(const std::filesystem::path& Path);

// The entry point view of Entry (as parsed from Bytes, its first Entry.Length
// bytes kept), with the fix-ups of odd 2.x versions applied.
TTableEntryPoint EntryPointView(const TEntryPoint& Entry, std::span<const uint8_t> Bytes);
// Makes that view Source's entry point: the table's version follows it, and a
// 2.x or legacy one announces its structure count.
void SetEntryPoint(TTableSource& Source, const TEntryPoint& Entry, std::span<const uint8_t> Bytes);

// --- The reader's forms (the library's errors) --------------------------------

// A dump file of this library: 8 header bytes, then the table. Throws
// EStreamReadError when the file holds less table than the header claims.
TTableSource ReadDump(platform::TFile& File);
// The library's image search: the first "_SM_" entry point on a 16-byte
// boundary whose "_DMI_" anchor and checksum hold, and the table stored right
// behind its 31 bytes. Throws ESMBiosNotFoundError (with Name) when none is found.
TTableSource SearchImage(platform::TFile& File, const std::string& Name);
// The kernel's table file with its entry point file (Entry null: none, version
// 3.0 assumed); an entry point file without a valid entry point throws
// ESMBiosNotFoundError.
TTableSource ReadKernelTables(const platform::TFileName& TableFile, const platform::TFileName* EntryPointFile);
// The machine's own table (platform/live_table.h) from Live, with the kernel's
// entry point on Linux; *Served (when given) names the source that served.
TTableSource ReadLocalMachine(detail::TLiveSource Live = detail::TLiveSource::Any, std::string* Served = nullptr);
// A remote machine's table through its management service (Windows), as the
// account UserName with Password, or the caller's own account when both are
// empty. Throws the service's error.
TTableSource ReadRemoteMachine(const std::u16string& Machine, const std::u16string& UserName,
                               const std::u16string& Password);

// --- dmidecode's forms ---------------------------------------------------------

// A dmidecode dump: an entry point at offset 0 (any of the three forms), the
// table at the address it names taken as a file offset, as dmidecode reads
// it. Only the entry point and the table are read. Without an entry point,
// Entry stays empty and the table is empty. A table past the end of the file
// gives TableRead false; one the file ends within gives what it holds, and
// ReadMessages say so (Name names the file in them).
TTableSource ReadDmidecodeDump(platform::TFile& File, const std::string& Name);
// The same from bytes in hand (standard input, a pipe).
TTableSource ReadDmidecodeDump(std::span<const uint8_t> Bytes, const std::string& Name);
// Whether the table a source holds is all its entry point announces (a 3.x
// entry point gives a maximum only, which a shorter table meets).
bool HoldsWholeTable(const TTableSource& Source);

// A memory or firmware image searched on 16-byte boundaries (F0000h-FFFFFh
// first, as in memory, then the whole file; "_SM3_" before "_SM_" and
// "_DMI_"). The table is read at the address the entry point names as a file
// offset, or directly behind the entry point when that lies outside (a note
// says so). An input of unknown size (a device, a pipe) is searched no further
// than platform::kUnsizedInputLimit.
TTableSource ReadMemoryImage(platform::TFile& File, const std::string& Name);

// --- Any dump form ------------------------------------------------------------

// Path recognised by its content and read in its form, opened once: the
// result's Form says which. Kind and Note of the source say the form. A
// kernel table beside a damaged entry point file is read as one without
// (version 3.0); an entry point file named as Path must be valid. Unknown
// forms throw EUnknownDumpFormError. An input that is no regular file is read
// once, up to platform::kUnsizedInputLimit, and taken as the bytes form below.
TTableSource ReadAnyDumpForm(const std::filesystem::path& Path, TDumpFile& Form);
// The whole content of an input already read (standard input, a pipe), its
// form decided from these bytes alone; a kernel table has no entry point file
// beside it (version 3.0 assumed). Name is how messages and the result call
// the input. A dump header or entry point claiming more table than Bytes holds
// throws EStreamReadError.
TTableSource ReadAnyDumpForm(std::span<const uint8_t> Bytes, const std::filesystem::path& Name, TDumpFile& Form);
// Standard input, read once and whole, up to platform::kUnsizedInputLimit;
// beyond it, or on a read error, EStreamReadError.
std::vector<uint8_t> ReadStandardInput();

// --- What a source says ---------------------------------------------------------

// Completes Source as the dmidecode layout shows it: Source.Source = Info, the
// source line, and for a source without an entry point one built from the
// table (a 2.x table announcing its structures up to the first end-of-table
// structure, as a dump of it would) with Info.Note as a note.
void Complete(TTableSource& Source, const TSourceInfo& Info);
// A table in hand (the sample), as a source.
TTableSource SourceOfTable(std::span<const uint8_t> Table, uint8_t Major, uint8_t Minor, const TSourceInfo& Info);

}  // namespace usmbios::sources

namespace usmbios::sources {

// --- The sources a command line names (the path as given, PathOf) ------------

// --file: any dump form, recognised by its content; "-" is standard input only.
// An unknown form throws ESMBiosError saying to search it as an image.
TTableSource ReadFileArgument(std::string_view Path, TDumpFile& Form);
// --from-dump: a dmidecode dump, as dmidecode reads it.
TTableSource ReadDmidecodeDumpArgument(std::string_view Path);
// -d: a memory or firmware image, as dmidecode searches it.
TTableSource ReadMemoryImageArgument(std::string_view Path);
// --image: the library's image search.
TTableSource ReadImageArgument(std::string_view Path);
// This machine's table from Live, with the source line the dmidecode layout
// prints and, on Windows, a note naming the source that served.
TTableSource ReadThisMachine(detail::TLiveSource Live = detail::TLiveSource::Any);
// --remote: Machine's table (see ReadRemoteMachine), with the source line
// naming the machine and its service.
TTableSource ReadRemoteMachineArgument(std::string_view Machine, const std::u16string& UserName,
                                       const std::u16string& Password);

}  // namespace usmbios::sources
