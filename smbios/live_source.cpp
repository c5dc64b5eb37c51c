// The live source: the local or a remote machine's tables, as the platform
// layer acquires them (live_table.h).

#include <utility>

#include "platform/live_table.h"
#include "smbios/reader.h"

namespace usmbios {

void TSMBios::LoadSMBIOSWMI(const std::u16string& RemoteMachine, const std::u16string& UserName,
                            const std::u16string& Password) {
    FRawSMBIOSData = TRawSMBIOSData{};
    FBlock.reset();
    // Everything is gathered first, so a failure part-way leaves the reader as reset.
    detail::TLiveTable table = detail::AcquireMachineTable(RemoteMachine, UserName, Password);
    ReplaceBlock(table.Header, std::move(table.Block));
    FDataString += table.DataString;
}

}  // namespace usmbios
