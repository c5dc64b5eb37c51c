// System Event Log (15): the log area, how it is reached, its status, and the
// list of log type descriptors the log supports.

#include <cstdio>

#include "smbios/catalog/event_log_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/types_devices.h"

namespace usmbios::describe::detail {

namespace {

constexpr const TCodeTable& AccessMethods = catalog::kEventLogAccessMethods;
constexpr const TCodeTable& HeaderFormats = catalog::kEventLogHeaderFormats;
constexpr const TCodeTable& LogTypes = catalog::kEventLogTypes;
constexpr const TCodeTable& DataFormats = catalog::kEventLogDataFormats;

// The distance from header to data, when there is a header.
bool HeaderLength(const TView& View, const TFieldRow&, TField& Field) {
    const int length = View.U16(USMBIOS_OFFSET(TSystemEventLogRecord, DataStartOffset)) - View.U16(USMBIOS_OFFSET(TSystemEventLogRecord, HeaderStartOffset));
    if (length == 0) return false;
    // A data area before the header shows as its 32-bit two's complement.
    const uint32_t shown = static_cast<uint32_t>(length);
    Field.Raw = shown;
    Field.Value = length;
    Field.Unit = "bytes";
    Field.Text = std::to_string(shown) + (length > 1 ? " bytes" : " byte");
    return true;
}

// Index and data ports for indexed I/O, a physical address, or a GPNV handle.
bool AccessAddress(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint32_t address = View.U32(Row.Offset);
    Field.Raw = address;
    switch (View.U8(USMBIOS_OFFSET(TSystemEventLogRecord, AccessMethod))) {
        case 0x00:
        case 0x01:
        case 0x02:
            Field.Text = "Index " + HexText(address & 0xFFFF, 4) + ", Data " + HexText(address >> 16, 4);
            break;
        case 0x03: Field.Text = HexText(address, 8); break;
        case 0x04: Field.Text = HexText(address & 0xFFFF, 4); break;
        default: Field.Text = "Unknown"; break;
    }
    return true;
}

bool LogStatus(const TView& View, const TFieldRow& Row, TField& Field) {
    const uint8_t status = View.U8(Row.Offset);
    Field.Raw = status;
    Field.Text = std::string(status & 0x01 ? "Valid" : "Invalid") + ", " + (status & 0x02 ? "Full" : "Not Full");
    return true;
}

constexpr TFieldRow EventLogFields[] = {
    {.Name = "Area Length", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, AreaLength), .Width = 2, .Unit = "bytes",
     .MinLength = 0x14},
    {.Name = "Header Start Offset", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, HeaderStartOffset), .Width = 2,
     .Kind = TKind::Hex, .MinLength = 0x14},
    {.Name = "Header Length", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, HeaderStartOffset), .Width = 4,
     .Kind = TKind::Custom, .Custom = HeaderLength, .MinLength = 0x14},
    {.Name = "Data Start Offset", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, DataStartOffset), .Width = 2,
     .Kind = TKind::Hex, .MinLength = 0x14},
    {.Name = "Access Method", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, AccessMethod), .Kind = TKind::Code,
     .Codes = &AccessMethods, .MinLength = 0x14},
    {.Name = "Access Address", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, AccessAddress), .Width = 4,
     .Kind = TKind::Custom, .Custom = AccessAddress},
    {.Name = "Status", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, Status), .Kind = TKind::Custom,
     .Custom = LogStatus, .MinLength = 0x14},
    {.Name = "Change Token", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, ChangeToken), .Width = 4,
     .Kind = TKind::Hex, .MinLength = 0x14},
    {.Name = "Header Format", .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, HeaderFormat), .Kind = TKind::Code,
     .Codes = &HeaderFormats, .MinLength = 0x17},
    {.Name = "Supported Log Type Descriptors",
     .Offset = USMBIOS_OFFSET(TSystemEventLogRecord, SupportedLogTypeDescriptors), .MinLength = 0x17},
};

// Descriptor N (from 1): its log type and variable data format, the first two
// bytes of each descriptor of the size given at 16h.
void DescribeEventLog(const TView& View, TStructure& Structure) {
    TSection section;
    section.Title = std::string(TypeName(View.Type()));
    DescribeFields(View, EventLogFields, section);
    constexpr size_t kDescriptors = sizeof(TSystemEventLogRecord);
    if (View.Has(0, kDescriptors)) {
        const unsigned count = View.U8(USMBIOS_OFFSET(TSystemEventLogRecord, SupportedLogTypeDescriptors));
        const unsigned size = View.U8(USMBIOS_OFFSET(TSystemEventLogRecord, LogTypeDescriptorLength));
        if (size >= 2 && View.Has(kDescriptors, count * size)) {
            for (unsigned i = 0; i < count; ++i) {
                const size_t at = kDescriptors + i * size;
                const std::string number = std::to_string(i + 1);
                TField type;
                type.Name = StaticName("Descriptor " + number);
                type.Raw = View.U8(at);
                type.Text = std::string(CodeText(LogTypes, View.U8(at)));
                section.Fields.push_back(std::move(type));
                TField format;
                format.Name = StaticName("Data Format " + number);
                format.Raw = View.U8(at + 1);
                format.Text = std::string(CodeText(DataFormats, View.U8(at + 1)));
                section.Fields.push_back(std::move(format));
            }
        }
    }
    Structure.Sections.push_back(std::move(section));
}

constexpr TTypeEntry Row{.Type = 15, .Fields = EventLogFields,
                         .Custom = DescribeEventLog};

}  // namespace

const TTypeEntry& EventLogEntry() { return Row; }

}  // namespace usmbios::describe::detail
