// Further dump forms: dmidecode's --dump-bin files (an entry point at offset 0,
// the table at offset 20h) and the kernel's raw table with its entry point file.
// Both read everything into temporaries first, so a failure leaves the reader
// as it was.

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/file_io.h"
#include "smbios/block.h"
#include "smbios/entry_point.h"
#include "smbios/reader.h"

namespace usmbios {

namespace {

constexpr size_t kDmidecodeTableOffset = 0x20;

// The whole content of FileName, through the platform file layer. An open
// failure gives the file layer's message; a file over 4 GiB cannot be a table.
std::vector<uint8_t> ReadWholeFile(const std::u16string& FileName) {
    platform::TSystemError error = 0;
    platform::TFile file = platform::TFile::OpenRead(FileName, error);
    if (!file.IsOpen())
        throw EFileOpenError("Cannot open file \"" + platform::FullPath(FileName) + "\". " +
                             platform::SystemErrorText(error));
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    for (;;) {
        const size_t n = file.Read(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > std::numeric_limits<uint32_t>::max()) throw EStreamReadError();
        if (n < sizeof chunk) break;
    }
    return bytes;
}

[[noreturn]] void NotFound(const std::u16string& FileName) {
    throw ESMBiosNotFoundError("SMBIOS information not found in file " + platform::ToUtf8(FileName));
}

}  // namespace

void TSMBios::LoadFromDmidecodeDump(const std::u16string& FileName) {
    const std::vector<uint8_t> bytes = ReadWholeFile(FileName);
    const auto entry = ParseEntryPoint(std::span<const uint8_t>(bytes).first(std::min(bytes.size(), kDmidecodeTableOffset)));
    if (!entry || bytes.size() < kDmidecodeTableOffset) NotFound(FileName);
    const size_t available = bytes.size() - kDmidecodeTableOffset;
    size_t length = entry->TableLength;
    if (entry->Is64Bit) {
        // A 3.x entry point gives the table's maximum size; the file holds the table.
        length = std::min(length, available);
    } else if (length > available) {
        throw EStreamReadError();
    }
    auto block = detail::AllocateBlock(static_cast<uint32_t>(length));
    if (length) std::memcpy(block.get(), bytes.data() + kDmidecodeTableOffset, length);
    TRawSMBIOSData header = FRawSMBIOSData;
    header.SMBIOSMajorVersion = entry->MajorVersion;
    header.SMBIOSMinorVersion = entry->MinorVersion;
    header.DmiRevision = entry->Revision;
    header.Length = static_cast<uint32_t>(length);
    ReplaceBlock(header, std::move(block));
    ListAndBuild();
}

void TSMBios::LoadFromKernelTables(const std::u16string& TableFile, const std::u16string& EntryPointFile) {
    TRawSMBIOSData header = FRawSMBIOSData;
    if (EntryPointFile.empty()) {
        // Without an entry point the version is not recorded; assume 3.0.
        header.SMBIOSMajorVersion = 3;
        header.SMBIOSMinorVersion = 0;
        header.DmiRevision = 0;
    } else {
        const std::vector<uint8_t> entryBytes = ReadWholeFile(EntryPointFile);
        const auto entry = ParseEntryPoint(entryBytes);
        if (!entry) NotFound(EntryPointFile);
        header.SMBIOSMajorVersion = entry->MajorVersion;
        header.SMBIOSMinorVersion = entry->MinorVersion;
        header.DmiRevision = entry->Revision;
    }
    const std::vector<uint8_t> table = ReadWholeFile(TableFile);
    const auto length = static_cast<uint32_t>(table.size());
    auto block = detail::AllocateBlock(length);
    if (length) std::memcpy(block.get(), table.data(), length);
    header.Length = length;
    ReplaceBlock(header, std::move(block));
    ListAndBuild();
}

}  // namespace usmbios
