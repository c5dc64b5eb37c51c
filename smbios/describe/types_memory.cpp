// Descriptions of the memory structures: physical memory arrays (16), memory
// devices (17, in types_memory_device.cpp), 32-bit memory errors (18) and the
// mapped address ranges of arrays (19) and devices (20).

#include "smbios/catalog/memory_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/shared_codes.h"
#include "smbios/describe/types_memory.h"

namespace usmbios::describe::detail {

bool ErrorInformationHandle(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint16_t handle = View.U16(Row.Offset);
    Field.Raw = handle;
    Field.Kind = TFieldKind::Handle;
    Field.Text = handle == 0xFFFE ? "Not Provided" : handle == 0xFFFF ? "No Error" : HexText(handle, 4);
    return true;
}

namespace {

// --- 16: Physical Memory Array -----------------------------------------------

constexpr const TCodeTable& ArrayLocations = catalog::kMemoryArrayLocations;
constexpr const TCodeTable& ArrayUses = catalog::kMemoryArrayUses;
constexpr const TCodeTable& ErrorCorrections = catalog::kMemoryArrayErrorCorrections;

// In kB; 80000000h defers to the extended capacity in bytes, unknown where
// the structure is too short to hold it.
bool MaximumCapacity(const TView& View, const TFieldRow&, TField& Field) {
    const uint32_t capacity = View.U32(USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, MaximumCapacity));
    Field.Raw = capacity;
    constexpr size_t kExtended = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, ExtendedMaximumCapacity);
    if (capacity != 0x80000000) SetSize(Field, capacity, 1);
    else if (View.Has(kExtended, 8)) SetSize(Field, View.U64(kExtended));
    else Field.Text = "Unknown";
    return true;
}

constexpr TFieldRow ArrayFields[] = {
    {.Name = "Location", .Offset = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, Location), .Kind = TKind::Code,
     .Codes = &ArrayLocations, .MinLength = 0x0F},
    {.Name = "Use", .Offset = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, Use), .Kind = TKind::Code, .Codes = &ArrayUses,
     .MinLength = 0x0F},
    {.Name = "Error Correction Type", .Offset = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, MemoryErrorCorrection),
     .Kind = TKind::Code, .Codes = &ErrorCorrections, .MinLength = 0x0F},
    {.Name = "Maximum Capacity", .Offset = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, MaximumCapacity), .Width = 4,
     .Kind = TKind::Custom, .Custom = MaximumCapacity, .MinLength = 0x0F},
    {.Name = "Error Information Handle",
     .Offset = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, MemoryErrorInformationHandle), .Width = 2,
     .Kind = TKind::Custom, .Custom = ErrorInformationHandle, .MinLength = 0x0F},
    {.Name = "Number Of Devices", .Offset = USMBIOS_OFFSET(TPhysicalMemoryArrayInfo, NumberofMemoryDevices), .Width = 2,
     .MinLength = 0x0F},
};

// --- 18: 32-bit Memory Error Information -------------------------------------

constexpr TFieldRow ErrorFields[] = {
    {.Name = "Type", .Offset = USMBIOS_OFFSET(TMemoryError32Record, Type), .Kind = TKind::Code,
     .Codes = &kMemoryErrorType, .MinLength = 0x17},
    {.Name = "Granularity", .Offset = USMBIOS_OFFSET(TMemoryError32Record, Granularity), .Kind = TKind::Code,
     .Codes = &kMemoryErrorGranularity, .MinLength = 0x17},
    {.Name = "Operation", .Offset = USMBIOS_OFFSET(TMemoryError32Record, Operation), .Kind = TKind::Code,
     .Codes = &kMemoryErrorOperation, .MinLength = 0x17},
    {.Name = "Vendor Syndrome", .Offset = USMBIOS_OFFSET(TMemoryError32Record, VendorSyndrome), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x17, .Sentinel = 0, .SentinelText = "Unknown"},
    {.Name = "Memory Array Address", .Offset = USMBIOS_OFFSET(TMemoryError32Record, MemoryArrayAddress), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x17, .Sentinel = 0x80000000, .SentinelText = "Unknown"},
    {.Name = "Device Address", .Offset = USMBIOS_OFFSET(TMemoryError32Record, DeviceAddress), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x17, .Sentinel = 0x80000000, .SentinelText = "Unknown"},
    {.Name = "Resolution", .Offset = USMBIOS_OFFSET(TMemoryError32Record, Resolution), .Width = 4, .Kind = TKind::Hex,
     .MinLength = 0x17, .Sentinel = 0x80000000, .SentinelText = "Unknown"},
};

// --- 19, 20: mapped address ranges -------------------------------------------

// Where a range's addresses are: the 32-bit kB pair at 04h/08h, or the 64-bit
// byte pair (at 0Fh in type 19, 13h in type 20) when the structure has it and
// the 32-bit start is FFFFFFFFh.
struct TRange {
    bool Extended;
    uint64_t Start, End;  // kB for the 32-bit pair, bytes for the extended one
};

TRange ReadRange(const TView& View) {
    // Both records start alike; their extended addresses lie at different offsets.
    static_assert(USMBIOS_OFFSET(TMemoryArrayMappedAddress, StartingAddress) == USMBIOS_OFFSET(TMemoryDeviceMappedAddress, StartingAddress) && USMBIOS_OFFSET(TMemoryArrayMappedAddress, EndingAddress) == USMBIOS_OFFSET(TMemoryDeviceMappedAddress, EndingAddress));
    const size_t extended = View.Type() == 19 ? USMBIOS_OFFSET(TMemoryArrayMappedAddress, ExtendedStartingAddress) : USMBIOS_OFFSET(TMemoryDeviceMappedAddress, ExtendedStartingAddress);
    const uint32_t start = View.U32(USMBIOS_OFFSET(TMemoryArrayMappedAddress, StartingAddress));
    if (start == 0xFFFFFFFF && View.Has(extended, 16)) return {true, View.U64(extended), View.U64(extended + 8)};
    return {false, start, View.U32(USMBIOS_OFFSET(TMemoryArrayMappedAddress, EndingAddress))};
}

// The 32-bit pair in bytes as 11 hex digits; the extended pair as 16 and a
// "k" after it, as the classic layout prints it.
std::string AddressText(const TRange& Range, uint64_t Value, bool IsEnd) {
    if (Range.Extended) return HexText(Value, 16) + "k";
    return HexText(Value << 10 | (IsEnd ? 0x3FF : 0), 11);
}

bool RangeAddress(const TView& View, TField& Field, bool IsEnd) {
    const TRange range = ReadRange(View);
    const uint64_t value = IsEnd ? range.End : range.Start;
    Field.Raw = value;
    Field.Value = static_cast<int64_t>(range.Extended ? value : value << 10 | (IsEnd ? 0x3FF : 0));
    Field.Unit = "bytes";
    Field.Text = AddressText(range, value, IsEnd);
    return true;
}

bool StartingAddress(const TView& View, const TFieldRow&, TField& Field) {
    return RangeAddress(View, Field, false);
}
bool EndingAddress(const TView& View, const TFieldRow&, TField& Field) {
    return RangeAddress(View, Field, true);
}

// End - start + 1, "Invalid" when that is 0 for the 32-bit pair, or when the
// extended addresses are equal.
bool RangeSize(const TView& View, const TFieldRow&, TField& Field) {
    const TRange range = ReadRange(View);
    if (range.Extended) {
        if (range.Start == range.End) {
            Field.Text = "Invalid";
            return true;
        }
        SetSize(Field, range.End - range.Start + 1);
        return true;
    }
    const uint32_t size = static_cast<uint32_t>(range.End - range.Start + 1);
    if (size == 0) Field.Text = "Invalid";
    else SetSize(Field, size, 1);
    return true;
}

// A position of FFh is unknown; a row position of 0 is not defined.
bool Position(const TView& View, const TFieldRow& Row, TField& Field, std::string_view Zero) {
    const uint8_t position = View.U8(Row.Offset);
    Field.Raw = position;
    if (position == 0xFF) Field.Text = "Unknown";
    else if (position == 0) Field.Text = std::string(Zero);
    else {
        Field.Value = position;
        Field.Text = std::to_string(position);
    }
    return true;
}
bool RowPosition(const TView& View, const TFieldRow& Row, TField& Field) {
    return Position(View, Row, Field, catalog::kUndefinedText);
}
// Not interleaved (0) omits the field, by the row's sentinel.
bool Interleave(const TView& View, const TFieldRow& Row, TField& Field) {
    return Position(View, Row, Field, "0");
}

constexpr TFieldRow ArrayRangeFields[] = {
    {.Name = "Starting Address", .Offset = USMBIOS_OFFSET(TMemoryArrayMappedAddress, StartingAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = StartingAddress, .MinLength = 0x0F},
    {.Name = "Ending Address", .Offset = USMBIOS_OFFSET(TMemoryArrayMappedAddress, EndingAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = EndingAddress, .MinLength = 0x0F},
    {.Name = "Range Size", .Offset = USMBIOS_OFFSET(TMemoryArrayMappedAddress, StartingAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = RangeSize, .MinLength = 0x0F},
    {.Name = "Physical Array Handle", .Offset = USMBIOS_OFFSET(TMemoryArrayMappedAddress, MemoryArrayHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x0F},
    {.Name = "Partition Width", .Offset = USMBIOS_OFFSET(TMemoryArrayMappedAddress, PartitionWidth), .MinLength = 0x0F},
};

constexpr TFieldRow DeviceRangeFields[] = {
    {.Name = "Starting Address", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, StartingAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = StartingAddress, .MinLength = 0x13},
    {.Name = "Ending Address", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, EndingAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = EndingAddress, .MinLength = 0x13},
    {.Name = "Range Size", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, StartingAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = RangeSize, .MinLength = 0x13},
    {.Name = "Physical Device Handle", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, MemoryDeviceHandle),
     .Width = 2, .Kind = TKind::Handle, .MinLength = 0x13},
    {.Name = "Memory Array Mapped Address Handle",
     .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, MemoryArrayMappedAddressHandle), .Width = 2,
     .Kind = TKind::Handle, .MinLength = 0x13},
    {.Name = "Partition Row Position", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, PartitionRowPosition),
     .Kind = TKind::Custom, .Custom = RowPosition, .MinLength = 0x13},
    {.Name = "Interleave Position", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, InterleavePosition),
     .Kind = TKind::Custom, .Custom = Interleave, .MinLength = 0x13, .Sentinel = 0},
    {.Name = "Interleaved Data Depth", .Offset = USMBIOS_OFFSET(TMemoryDeviceMappedAddress, InterleavedDataDepth),
     .Kind = TKind::Custom, .Custom = Interleave, .MinLength = 0x13, .Sentinel = 0},
};

constexpr TTypeEntry Types[] = {
    {.Type = 16, .Fields = ArrayFields},
    {.Type = 18, .Fields = ErrorFields},
    {.Type = 19, .Fields = ArrayRangeFields},
    {.Type = 20, .Fields = DeviceRangeFields},
};

}  // namespace

std::span<const TTypeEntry> MemoryTypes() {
    static const TTypeEntry all[] = {Types[0], MemoryDeviceEntry(), Types[1], Types[2], Types[3]};
    return all;
}

}  // namespace usmbios::describe::detail
