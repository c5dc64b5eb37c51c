#pragma once

// Internal: the local or a remote machine's raw SMBIOS table, as the reader's
// live constructors load it. Windows asks the management service through
// automation (AcquireLiveTable); Linux reads the kernel's two table files, for
// the local machine only. Not installed, not for clients.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/automation.h"

namespace usmbios::detail {

// What one acquisition produced. Header.SMBIOSTableData is unset; Block holds
// Header.Length bytes (from AllocateBlock) or is null when Length is 0.
struct TLiveTable {
    TRawSMBIOSData Header{};
    std::unique_ptr<uint8_t[]> Block;
    std::string DataString;  // to append to the reader's DataString
    std::vector<uint8_t> EntryPoint;  // Linux: the kernel's entry point file as read
    const char* Served = "";  // "management service", "firmware table" or "kernel files"
};

// Which live source the local machine's table comes from: the system's own way
// with the firmware table as fallback (Any), or only the one named.
enum class TLiveSource { Any, ManagementService, FirmwareTable };

// The firmware-table interface for the raw SMBIOS provider: copies up to Size
// bytes (the 8-byte header of TRawSMBIOSData, then the table) into Buffer and
// returns the full size, 0 on failure with the system's error code in *Error.
// Buffer null with Size 0 asks for the size only.
using TFirmwareTableCall = uint32_t (*)(void* Buffer, uint32_t Size, uint32_t* Error);

// The system's call (Windows); nullptr where there is none (Linux).
TFirmwareTableCall SystemFirmwareTableCall();

// The local machine's table through Call. Throws EAutomationError when the
// interface gives no table or a header whose length exceeds what it gave.
TLiveTable AcquireFirmwareTable(TFirmwareTableCall Call);

// The machine's table: through the test override when one is set, else the
// system's own way (see above); for the local machine with Source Any, the
// firmware table when that fails. Throws EAutomationError or the file errors
// (of the first source, with the firmware table's message added).
TLiveTable AcquireMachineTable(const std::u16string& RemoteMachine, const std::u16string& UserName,
                               const std::u16string& Password, TLiveSource Source = TLiveSource::Any);

// The system's own way (platform/windows, platform/linux).
TLiveTable AcquireSystemTable(const std::u16string& RemoteMachine, const std::u16string& UserName,
                              const std::u16string& Password);

// The acquisition over Automation: locator, connection to "root\WMI", the raw
// table query, the first object's five properties. Throws what the layer throws.
TLiveTable AcquireLiveTable(TAutomation& Automation, const std::u16string& RemoteMachine,
                            const std::u16string& UserName, const std::u16string& Password);

// Appends Bytes as DataString renders them: printable ASCII as it is, every
// other byte as '.'.
void AppendPrintable(std::string& Out, std::span<const uint8_t> Bytes);

// Test seam: AcquireMachineTable uses Automation instead of the system's way
// (nullptr restores it). Returns the previous override.
TAutomation* SetAutomationOverride(TAutomation* Automation);

// Test seam: the firmware table is read through Call instead of the system's
// (nullptr restores it; NoFirmwareTable stands for a system without one).
// Returns the previous override.
TFirmwareTableCall SetFirmwareTableOverride(TFirmwareTableCall Call);
uint32_t NoFirmwareTable(void* Buffer, uint32_t Size, uint32_t* Error);

#if !defined(_WIN32)
// Test seam (Linux): the folder that holds the kernel's "DMI" and
// "smbios_entry_point" files (normally /sys/firmware/dmi/tables). An empty text
// restores that default.
void SetKernelTablesDirectory(const std::string& Directory);
#endif

}  // namespace usmbios::detail
