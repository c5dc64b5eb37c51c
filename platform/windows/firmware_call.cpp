// The firmware-table interface on Windows: the raw SMBIOS provider ('RSMB') of
// GetSystemFirmwareTable.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/live_table.h"

namespace usmbios::detail {

namespace {

constexpr DWORD kRawSMBiosProvider = 0x52534D42;  // 'RSMB'

uint32_t RawSMBiosTable(void* Buffer, uint32_t Size, uint32_t* Error) {
    const UINT n = GetSystemFirmwareTable(kRawSMBiosProvider, 0, Buffer, Size);
    *Error = n == 0 ? GetLastError() : 0;
    return n;
}

}  // namespace

TFirmwareTableCall SystemFirmwareTableCall() { return RawSMBiosTable; }

}  // namespace usmbios::detail
