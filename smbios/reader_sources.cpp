// The reader's file operations: each source (smbios/sources/) reads its input
// once into a table source, and the reader takes the table from there.
//
// A load changes the reader only once the whole table is in memory, so a
// failed load leaves the reader as it was. On commit the typed objects and the
// structure list are released before the old block, so nothing ever points
// into a released block (a load without the rebuild leaves them empty until
// the caller rebuilds).

#include <cstring>
#include <limits>
#include <memory>

#include "base/byte_order.h"
#include "base/table_block.h"
#include "platform/file_io.h"
#include "smbios/dump_recognition.h"
#include "smbios/reader.h"
#include "smbios/sources/sources.h"

namespace usmbios {

namespace {

constexpr size_t kDumpHeaderBytes = 8;

// A new block holding a copy of Bytes.
std::unique_ptr<uint8_t[]> BlockOf(std::span<const uint8_t> Bytes) {
    if (Bytes.size() > std::numeric_limits<uint32_t>::max()) throw EStreamReadError();
    auto block = detail::AllocateBlock(static_cast<uint32_t>(Bytes.size()));
    if (!Bytes.empty()) std::memcpy(block.get(), Bytes.data(), Bytes.size());
    return block;
}

}  // namespace

TSMBios::TSMBios(const std::u16string& FileName) {
    Init();
    LoadFromName(platform::NameOfUtf16(FileName), false);
    ListAndBuild();
}

void TSMBios::LoadDumpAndBuild(const std::filesystem::path& FileName) {
    LoadFromName(platform::NameOfPath(FileName), false);
    ListAndBuild();
}

void TSMBios::LoadFromSource(const TTableSource& Source, bool Build) {
    auto block = BlockOf(Source.Owned);
    TRawSMBIOSData header = FRawSMBIOSData;
    if (Source.HasCallingMethod) header.Used20CallingMethod = Source.Header.Used20CallingMethod;
    header.SMBIOSMajorVersion = Source.Header.SMBIOSMajorVersion;
    header.SMBIOSMinorVersion = Source.Header.SMBIOSMinorVersion;
    header.DmiRevision = Source.Header.DmiRevision;
    header.Length = static_cast<uint32_t>(Source.Owned.size());
    Adopt(header, std::move(block), Build);
}

void TSMBios::SaveToFile(const std::u16string& FileName) const { SaveToName(platform::NameOfUtf16(FileName)); }
void TSMBios::SaveToPath(const std::filesystem::path& FileName) const { SaveToName(platform::NameOfPath(FileName)); }

void TSMBios::SaveToName(const platform::TFileName& Name) const {
    // Written beside the file and renamed over it once complete (or in place
    // once room for it is had): a failure leaves the file it was to replace as it was.
    const uint32_t length = FRawSMBIOSData.Length;
    uint8_t header[kDumpHeaderBytes] = {FRawSMBIOSData.Used20CallingMethod, FRawSMBIOSData.SMBIOSMajorVersion,
                                        FRawSMBIOSData.SMBIOSMinorVersion, FRawSMBIOSData.DmiRevision};
    StoreLE32(header + 4, length);
    std::span<const uint8_t> table;
    if (length != 0 && FRawSMBIOSData.SMBIOSTableData != nullptr) table = {FRawSMBIOSData.SMBIOSTableData, length};
    platform::WriteWholeFile(Name, {header, table});
}

void TSMBios::LoadFromFile(const std::u16string& FileName, bool LoadSMBIOSTables) {
    LoadFromName(platform::NameOfUtf16(FileName), LoadSMBIOSTables);
}
void TSMBios::LoadFromPath(const std::filesystem::path& FileName, bool LoadSMBIOSTables) {
    LoadFromName(platform::NameOfPath(FileName), LoadSMBIOSTables);
}

void TSMBios::LoadFromName(const platform::TFileName& Name, bool LoadSMBIOSTables) {
    platform::TFile file = platform::OpenForReading(Name);
    LoadFromSource(sources::ReadDump(file), LoadSMBIOSTables);
}

void TSMBios::FindAndLoadFromFile(const std::u16string& FileName) {
    FindAndLoadFromName(platform::NameOfUtf16(FileName));
}
void TSMBios::FindAndLoadFromPath(const std::filesystem::path& FileName) {
    FindAndLoadFromName(platform::NameOfPath(FileName));
}

void TSMBios::FindAndLoadFromName(const platform::TFileName& Name) {
    platform::TFile file = platform::OpenForReading(Name);
    LoadFromSource(sources::SearchImage(file, Name.Text));
}

void TSMBios::LoadFromDmidecodeDump(const std::u16string& FileName) {
    LoadFromDmidecodeName(platform::NameOfUtf16(FileName));
}
void TSMBios::LoadFromDmidecodePath(const std::filesystem::path& FileName) {
    LoadFromDmidecodeName(platform::NameOfPath(FileName));
}

void TSMBios::LoadFromDmidecodeName(const platform::TFileName& Name) {
    platform::TFile file = platform::OpenForReading(Name);
    const TTableSource source = sources::ReadDmidecodeDump(file, Name.Text);
    if (!source.Entry) throw ESMBiosNotFoundError("SMBIOS information not found in file " + Name.Text);
    // The table at the address the entry point names; a 2.x one gives its
    // length, which the file must hold, a 3.x one its maximum size.
    if (!sources::HoldsWholeTable(source)) throw EStreamReadError();
    LoadFromSource(source);
}

void TSMBios::LoadFromKernelTables(const std::u16string& TableFile, const std::u16string& EntryPointFile) {
    const platform::TFileName entryPoint = platform::NameOfUtf16(EntryPointFile);
    LoadFromKernelNames(platform::NameOfUtf16(TableFile), EntryPointFile.empty() ? nullptr : &entryPoint);
}
void TSMBios::LoadFromKernelPaths(const std::filesystem::path& TableFile, const std::filesystem::path& EntryPointFile) {
    const platform::TFileName entryPoint = platform::NameOfPath(EntryPointFile);
    LoadFromKernelNames(platform::NameOfPath(TableFile), EntryPointFile.empty() ? nullptr : &entryPoint);
}

void TSMBios::LoadFromKernelNames(const platform::TFileName& TableFile, const platform::TFileName* EntryPointFile) {
    LoadFromSource(sources::ReadKernelTables(TableFile, EntryPointFile));
}

void TSMBios::LoadFromMemory(std::span<const uint8_t> Table, uint8_t MajorVersion, uint8_t MinorVersion,
                             uint8_t DmiRevision) {
    auto block = BlockOf(Table);
    TRawSMBIOSData header = FRawSMBIOSData;
    header.SMBIOSMajorVersion = MajorVersion;
    header.SMBIOSMinorVersion = MinorVersion;
    header.DmiRevision = DmiRevision;
    header.Length = static_cast<uint32_t>(Table.size());
    Adopt(header, std::move(block), true);
}

TDumpFile LoadAnyDumpForm(TSMBios& Reader, const std::filesystem::path& Path) {
    TDumpFile form;
    const TTableSource source = sources::ReadAnyDumpForm(Path, form);
    if (!sources::HoldsWholeTable(source)) throw EStreamReadError();
    Reader.LoadFromSource(source);
    return form;
}

TDumpFile LoadAnyDumpForm(TSMBios& Reader, std::span<const uint8_t> Bytes, const std::filesystem::path& Name) {
    TDumpFile form;
    const TTableSource source = sources::ReadAnyDumpForm(Bytes, Name, form);
    if (!sources::HoldsWholeTable(source)) throw EStreamReadError();
    Reader.LoadFromSource(source);
    return form;
}

}  // namespace usmbios
