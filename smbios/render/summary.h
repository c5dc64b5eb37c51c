#pragma once

// --summary: what the machine is in a dozen lines (maker, product, serial,
// chassis, board, firmware, virtual machine, processors, memory), taken from
// the described view's fields, as text or JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/render/output_sink.h"
#include "smbios/sources/table_source.h"

namespace usmbios::render {

// Each text as the described view shows it; absent when the table lacks it.
struct TSummary {
    std::optional<std::string> Maker, Product, Serial;  // the first System Information
    std::optional<std::string> Chassis;                 // the first chassis' type
    std::optional<std::string> BoardMaker, BoardProduct;
    std::optional<std::string> FirmwareVendor, FirmwareVersion, FirmwareDate;
    std::optional<std::string> VirtualMachine;
    // Populated processor sockets; version and maximum speed of the first,
    // cores and threads summed over them (where they say).
    unsigned Processors = 0;
    std::optional<std::string> ProcessorVersion, MaxSpeed;
    std::optional<int64_t> MaxSpeedMhz;
    std::optional<uint64_t> Cores, Threads;
    // Memory devices: all slots, those with a module of known size, their
    // total and their distinct types and speeds in table order.
    unsigned Slots = 0, Populated = 0;
    uint64_t TotalBytes = 0;
    std::vector<std::string> MemoryTypes, MemorySpeeds;
};

TSummary SummaryOf(const TTableSource& Table);

// The summary as text lines, or as the JSON document's "summary" object.
void WriteSummary(const TSummary& Summary, std::string& Out);
class TJsonWriter;
void WriteSummaryJson(const TSummary& Summary, TJsonWriter& Json);

}  // namespace usmbios::render
