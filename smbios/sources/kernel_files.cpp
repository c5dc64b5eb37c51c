// The kernel's table files (a raw table and its entry point file, as in
// /sys/firmware/dmi/tables) and the machine's own table. No read goes beyond
// what the entry point allows or, for an input of unknown size, the platform's
// limit.

#include <cstring>
#include <optional>
#include <vector>

#include "base/entry_point.h"
#include "platform/file_io.h"
#include "platform/live_table.h"
#include "smbios/sources/sources.h"

namespace usmbios::sources {

TTableSource ReadKernelTables(const platform::TFileName& TableFile, const platform::TFileName* EntryPointFile) {
    TTableSource source;
    TRawSMBIOSData& header = source.Header;
    std::optional<TEntryPoint> entry;
    if (EntryPointFile == nullptr) {
        // Without an entry point the version is not recorded; assume 3.0.
        header.SMBIOSMajorVersion = 3;
        header.SMBIOSMinorVersion = 0;
        header.DmiRevision = 0;
        source.VersionAssumed = true;
    } else {
        std::vector<uint8_t> bytes;
        entry = platform::ReadEntryPointFile(*EntryPointFile, &bytes);
        if (!entry) throw ESMBiosNotFoundError("SMBIOS information not found in file " + EntryPointFile->Text);
        header.SMBIOSMajorVersion = entry->MajorVersion;
        header.SMBIOSMinorVersion = entry->MinorVersion;
        header.DmiRevision = DmiRevisionOf(*entry);
        SetEntryPoint(source, *entry, bytes);
    }
    source.Owned = platform::ReadTableFile(TableFile, entry ? &*entry : nullptr);
    source.Table.Bytes = source.Owned;
    return source;
}

namespace {

// A live table as a source; the kernel's entry point (Linux) when there is one.
TTableSource SourceOfLive(const detail::TLiveTable& Live) {
    TTableSource source;
    source.Header = Live.Header;
    source.HasCallingMethod = true;
    if (Live.Block) source.Owned.assign(Live.Block.get(), Live.Block.get() + Live.Header.Length);
    source.Table.Bytes = source.Owned;
    if (const auto entry = ParseEntryPoint(Live.EntryPoint)) {
        SetEntryPoint(source, *entry, Live.EntryPoint);
        source.ShowAddress = true;
    }
    return source;
}

}  // namespace

TTableSource ReadLocalMachine(detail::TLiveSource Live, std::string* Served) {
    const detail::TLiveTable live = detail::AcquireMachineTable(u"", u"", u"", Live);
    if (Served) *Served = live.Served;
    return SourceOfLive(live);
}

TTableSource ReadRemoteMachine(const std::u16string& Machine, const std::u16string& UserName,
                               const std::u16string& Password) {
    return SourceOfLive(
        detail::AcquireMachineTable(Machine, UserName, Password, detail::TLiveSource::ManagementService));
}

}  // namespace usmbios::sources
