// The machine's table on Linux: the kernel exports the firmware's SMBIOS table
// and its entry point as two files under /sys/firmware/dmi/tables, read here
// directly. Only the local machine can be read; the connection arguments are
// checked as the management service checks them, with its messages and codes.
// Most systems let only root read these files.

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/entry_point.h"
#include "base/errors.h"
#include "base/table_block.h"
#include "platform/file_io.h"
#include "platform/live_table.h"

namespace usmbios::detail {

namespace {

constexpr char kDefaultDirectory[] = "/sys/firmware/dmi/tables";
// A plain array, without a destructor: host threads may still read the tables
// while the process exits and its static destructors run.
char GDirectory[4096] = "/sys/firmware/dmi/tables";  // as kDefaultDirectory

// Status codes as the management service reports them.
constexpr int32_t kNotSupported = static_cast<int32_t>(0x8004100C);      // WBEM_E_NOT_SUPPORTED
constexpr int32_t kLocalCredentials = static_cast<int32_t>(0x80041064);  // WBEM_E_LOCAL_CREDENTIALS

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// An empty machine name is the local machine, and its credentials are not used.
// "localhost" and "." name it too, but then credentials are refused.
void CheckConnection(const std::u16string& RemoteMachine, const std::u16string& UserName,
                     const std::u16string& Password) {
    if (RemoteMachine.empty()) return;
    if (!EqualsIgnoreCase(RemoteMachine, u"localhost") && RemoteMachine != u".")
        throw EAutomationError(
            "No management service on this system: remote machine \"" + Narrow(RemoteMachine) + "\" cannot be queried",
            kNotSupported);
    if (!UserName.empty() || !Password.empty())
        throw EAutomationError("User credentials cannot be used for local connections", kLocalCredentials);
}

}  // namespace

TLiveTable AcquireSystemTable(const std::u16string& RemoteMachine, const std::u16string& UserName,
                              const std::u16string& Password) {
    CheckConnection(RemoteMachine, UserName, Password);
    const std::string entryPath = std::string(GDirectory) + "/smbios_entry_point";
    std::vector<uint8_t> entryBytes;
    const auto ep = platform::ReadEntryPointFile(platform::NameOfPath(std::filesystem::path(entryPath)), &entryBytes);
    if (!ep) throw ESMBiosNotFoundError("SMBIOS information not found in file " + entryPath);
    const std::vector<uint8_t> table =
        platform::ReadTableFile(platform::NameOfPath(std::filesystem::path(std::string(GDirectory) + "/DMI")), &*ep);

    TLiveTable result;
    TRawSMBIOSData& header = result.Header;
    header.SMBIOSMajorVersion = ep->MajorVersion;
    header.SMBIOSMinorVersion = ep->MinorVersion;
    // The 3.x entry point carries the standard's document revision, which the
    // service reports as DmiRevision; a 2.x entry point has only its own revision.
    header.DmiRevision = DmiRevisionOf(*ep);
    header.Length = static_cast<uint32_t>(table.size());
    if (header.Length) {
        result.Block = AllocateBlock(header.Length);
        std::memcpy(result.Block.get(), table.data(), table.size());
    }
    AppendPrintable(result.DataString, table);
    result.EntryPoint = std::move(entryBytes);
    result.Served = "kernel files";
    return result;
}

void SetKernelTablesDirectory(const std::string& Directory) {
    const std::string& directory = Directory.empty() ? std::string(kDefaultDirectory) : Directory;
    if (directory.size() >= sizeof GDirectory) throw std::length_error("kernel tables directory too long");
    std::memcpy(GDirectory, directory.c_str(), directory.size() + 1);
}

}  // namespace usmbios::detail

namespace usmbios::detail {

// Linux has no firmware-table interface; the kernel files serve instead.
TFirmwareTableCall SystemFirmwareTableCall() { return nullptr; }

}  // namespace usmbios::detail
