#include "smbios/describe/shared_codes.h"

namespace usmbios::describe::detail {

constexpr TCodeRow kMemoryErrorTypeRows[] = {
    {0x01, "Other"},           {0x02, "Unknown"},           {0x03, "OK"},
    {0x04, "Bad Read"},        {0x05, "Parity Error"},      {0x06, "Single-bit Error"},
    {0x07, "Double-bit Error"}, {0x08, "Multi-bit Error"},  {0x09, "Nibble Error"},
    {0x0A, "Checksum Error"},  {0x0B, "CRC Error"},         {0x0C, "Corrected Single-bit Error"},
    {0x0D, "Corrected Error"}, {0x0E, "Uncorrectable Error"},
};
static_assert(IsSortedRows(kMemoryErrorTypeRows));
const TCodeTable kMemoryErrorType{kMemoryErrorTypeRows};

constexpr TCodeRow kMemoryErrorGranularityRows[] = {
    {1, "Other"}, {2, "Unknown"}, {3, "Device Level"}, {4, "Memory Partition Level"}};
static_assert(IsSortedRows(kMemoryErrorGranularityRows));
const TCodeTable kMemoryErrorGranularity{kMemoryErrorGranularityRows};

constexpr TCodeRow kMemoryErrorOperationRows[] = {
    {1, "Other"}, {2, "Unknown"}, {3, "Read"}, {4, "Write"}, {5, "Partial Write"}};
static_assert(IsSortedRows(kMemoryErrorOperationRows));
const TCodeTable kMemoryErrorOperation{kMemoryErrorOperationRows};

constexpr TCodeRow kOnboardDeviceStatusRows[] = {{0, "Disabled"}, {1, "Enabled"}};
static_assert(IsSortedRows(kOnboardDeviceStatusRows));
const TCodeTable kOnboardDeviceStatus{kOnboardDeviceStatusRows};

}  // namespace usmbios::describe::detail
