// Further table sources: dmidecode's --dump-bin files (an entry point at offset
// 0, the table at offset 20h), the kernel's raw table with its entry point file,
// and a table in memory. Each reads everything into temporaries first, so a
// failure leaves the reader as it was, and no read goes beyond what the entry
// point allows or, for an input of unknown size, the platform's limit.

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "base/entry_point.h"
#include "base/table_block.h"
#include "platform/file_io.h"
#include "smbios/reader.h"

namespace usmbios {

namespace {

constexpr size_t kDmidecodeTableOffset = 0x20;

[[noreturn]] void NotFound(const platform::TFileName& Name) {
    throw ESMBiosNotFoundError("SMBIOS information not found in file " + Name.Text);
}

// A new block holding a copy of Bytes.
std::unique_ptr<uint8_t[]> BlockOf(std::span<const uint8_t> Bytes) {
    if (Bytes.size() > std::numeric_limits<uint32_t>::max()) throw EStreamReadError();
    auto block = detail::AllocateBlock(static_cast<uint32_t>(Bytes.size()));
    if (!Bytes.empty()) std::memcpy(block.get(), Bytes.data(), Bytes.size());
    return block;
}

}  // namespace

void TSMBios::LoadFromDmidecodeDump(const std::u16string& FileName) {
    LoadFromDmidecodeName(platform::NameOfUtf16(FileName));
}
void TSMBios::LoadFromDmidecodePath(const std::filesystem::path& FileName) {
    LoadFromDmidecodeName(platform::NameOfPath(FileName));
}

void TSMBios::LoadFromDmidecodeName(const platform::TFileName& Name) {
    platform::TFile file = platform::OpenForReading(Name);
    uint8_t head[kDmidecodeTableOffset];
    const size_t got = file.Read(head, sizeof head);
    if (file.Failed()) throw EStreamReadError();
    const auto entry = ParseEntryPoint(std::span<const uint8_t>(head, got));
    if (!entry || got < kDmidecodeTableOffset) NotFound(Name);
    // The entry point bounds the read: a 2.x one gives the table's length, a 3.x
    // one its maximum size (the file then holds the table). Of an input of
    // unknown size no more than the limit is taken.
    const uint64_t limit =
        file.Size() ? entry->TableLength : std::min<uint64_t>(entry->TableLength, platform::kUnsizedInputLimit);
    bool beyond = false;
    const std::vector<uint8_t> table = platform::ReadUpTo(file, limit, beyond);
    if (entry->Is64Bit ? beyond && limit < entry->TableLength : table.size() < entry->TableLength)
        throw EStreamReadError();
    TRawSMBIOSData header = FRawSMBIOSData;
    header.SMBIOSMajorVersion = entry->MajorVersion;
    header.SMBIOSMinorVersion = entry->MinorVersion;
    header.DmiRevision = entry->Revision;
    header.Length = static_cast<uint32_t>(table.size());
    Adopt(header, BlockOf(table), true);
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
    TRawSMBIOSData header = FRawSMBIOSData;
    std::optional<TEntryPoint> entry;
    if (EntryPointFile == nullptr) {
        // Without an entry point the version is not recorded; assume 3.0.
        header.SMBIOSMajorVersion = 3;
        header.SMBIOSMinorVersion = 0;
        header.DmiRevision = 0;
    } else {
        entry = platform::ReadEntryPointFile(*EntryPointFile);
        if (!entry) NotFound(*EntryPointFile);
        header.SMBIOSMajorVersion = entry->MajorVersion;
        header.SMBIOSMinorVersion = entry->MinorVersion;
        header.DmiRevision = entry->Revision;
    }
    const std::vector<uint8_t> table = platform::ReadTableFile(TableFile, entry ? &*entry : nullptr);
    header.Length = static_cast<uint32_t>(table.size());
    Adopt(header, BlockOf(table), true);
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

}  // namespace usmbios
