// The firmware-table interface: the raw SMBIOS provider gives the 8 header bytes
// of TRawSMBIOSData (as a dump file starts) followed by the table.

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/table_block.h"
#include "platform/live_table.h"

namespace usmbios::detail {

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);  // E_FAIL

[[noreturn]] void Fail(const std::string& Why, uint32_t Error) {
    char code[32] = "";
    if (Error) std::snprintf(code, sizeof code, " (system error %lu)", static_cast<unsigned long>(Error));
    // A system error code becomes its HRESULT, as the management service reports them.
    throw EAutomationError("The firmware table interface " + Why + code,
                           Error ? static_cast<int32_t>(0x80070000u | (Error & 0xFFFF)) : kFailed);
}

}  // namespace

TLiveTable AcquireFirmwareTable(TFirmwareTableCall Call) {
    std::vector<uint8_t> buffer;
    uint32_t error = 0;
    uint32_t size = Call(nullptr, 0, &error);
    // The table may grow between the two calls; a few tries, then give up.
    for (int attempt = 0;; ++attempt) {
        if (size == 0) Fail("gave no SMBIOS table", error);
        buffer.assign(size, 0);
        error = 0;
        const uint32_t got = Call(buffer.data(), size, &error);
        if (got == 0) Fail("gave no SMBIOS table", error);
        if (got <= size) {
            buffer.resize(got);
            break;
        }
        if (attempt == 2) Fail("kept changing the table's size", 0);
        size = got;
    }
    if (buffer.size() < 8) Fail("gave " + std::to_string(buffer.size()) + " bytes, less than its header", 0);

    TLiveTable result;
    TRawSMBIOSData& header = result.Header;
    header.Used20CallingMethod = buffer[0];
    header.SMBIOSMajorVersion = buffer[1];
    header.SMBIOSMinorVersion = buffer[2];
    header.DmiRevision = buffer[3];
    uint32_t length = 0;
    std::memcpy(&length, buffer.data() + 4, 4);
    if (length > buffer.size() - 8)
        Fail("announced " + std::to_string(length) + " table bytes but gave " + std::to_string(buffer.size() - 8), 0);
    header.Length = length;
    if (length) {
        result.Block = AllocateBlock(length);
        std::memcpy(result.Block.get(), buffer.data() + 8, length);
    }
    AppendPrintable(result.DataString, {buffer.data() + 8, length});
    result.Served = "firmware table";
    return result;
}

}  // namespace usmbios::detail
