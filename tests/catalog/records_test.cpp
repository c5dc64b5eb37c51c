// The packed records against the standard's offsets, the bounds view of one
// structure, and the type registry against the names each layer shows.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "base/records.h"
#include "base/structure_bytes.h"
#include "base/structure_types.h"
#include "base/types.h"
#include "smbios/describe/describe.h"
#include "smbios/wrapped_types.h"
#include "support/builder.h"

using namespace usmbios;

// A member placed wrong (a field of the wrong width, one left out) moves every
// later offset: one row per family where a slip would show, at the last
// fields of each version.
TEST(Records, OffsetsAreTheStandards) {
    struct Case {
        const char* Field;
        size_t Offset, Standard;
    };
    const Case cases[] = {
        {"BIOS extended ROM size", USMBIOS_OFFSET(TBiosRecord, ExtendedBiosRomSize), 0x18},
        {"BIOS characteristics extension 2", USMBIOS_OFFSET(TBiosInfo, ExtensionBytes[1]), 0x13},
        {"system family", USMBIOS_OFFSET(TSysInfo, Family), 0x1A},
        {"chassis contained elements", USMBIOS_OFFSET(TEnclosureRecord, ContainedElements), 0x15},
        {"processor thread count 2", USMBIOS_OFFSET(TProcessorRecord, ThreadCount2), 0x2E},
        {"processor socket type", USMBIOS_OFFSET(TProcessorRecord, SocketType), 0x32},
        {"cache installed size 2", USMBIOS_OFFSET(TCacheRecord, InstalledCacheSize2), 0x17},
        {"slot peer grouping count", USMBIOS_OFFSET(TSystemSlotRecord, PeerGroupingCount), 0x12},
        {"slot height (no peer groups)", USMBIOS_OFFSET(TSystemSlotRecord, Height), 0x17},
        {"event log descriptor length", USMBIOS_OFFSET(TSystemEventLogRecord, LogTypeDescriptorLength), 0x16},
        {"memory device extended size", USMBIOS_OFFSET(TMemoryDeviceInfo, ExtendedSize), 0x1C},
        {"memory device technology", USMBIOS_OFFSET(TMemoryDeviceRecord, MemoryTechnology), 0x28},
        {"memory device logical size", USMBIOS_OFFSET(TMemoryDeviceRecord, LogicalSize), 0x4C},
        {"memory device extended speed", USMBIOS_OFFSET(TMemoryDeviceRecord, ExtendedSpeed), 0x54},
        {"memory device RCD revision", USMBIOS_OFFSET(TMemoryDeviceRecord, RCDRevisionNumber), 0x62},
        {"64-bit error resolution", USMBIOS_OFFSET(TMemoryError64Record, Resolution), 0x1B},
        {"system reset timeout", USMBIOS_OFFSET(TSystemResetRecord, Timeout), 0x0B},
        {"threshold upper non-recoverable", USMBIOS_OFFSET(TManagementDeviceThresholdRecord, UpperNonRecoverable), 0x0E},
        {"IPMI base address modifier", USMBIOS_OFFSET(TIpmiDeviceRecord, BaseAddressModifier), 0x10},
        {"power supply current probe", USMBIOS_OFFSET(TSystemPowerSupplyRecord, InputCurrentProbeHandle), 0x14},
        {"TPM OEM information", USMBIOS_OFFSET(TTpmDeviceRecord, OEMSpecificInformation), 0x1B},
        {"firmware inventory components", USMBIOS_OFFSET(TFirmwareInventoryRecord, AssociatedComponents), 0x17},
        {"string property parent", USMBIOS_OFFSET(TStringPropertyRecord, ParentHandle), 0x07},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Offset, c.Standard) << c.Field;
    EXPECT_EQ(sizeof(TMemoryDeviceRecord), 0x64u);
    EXPECT_EQ(sizeof(TProcessorRecord), 0x33u);
}

// Has answers for every offset and size without overflow; loads outside give
// 0 and read nothing there (the buffer is exactly the formatted area, so the
// sanitizer sees any read past it).
TEST(StructureBytes, HasAndLoadsStayInside) {
    const size_t n = 0x0B;
    auto heap = std::make_unique<uint8_t[]>(n);
    for (size_t i = 0; i < n; ++i) heap[i] = static_cast<uint8_t>(0xA0 + i);
    const TStructureBytes bytes(std::span<const uint8_t>(heap.get(), n));

    EXPECT_TRUE(bytes.Has(0, n));
    EXPECT_TRUE(bytes.Has(n, 0));
    EXPECT_FALSE(bytes.Has(n, 1));
    EXPECT_FALSE(bytes.Has(n - 1, 2));
    EXPECT_FALSE(bytes.Has(std::numeric_limits<size_t>::max(), 2));
    EXPECT_FALSE(bytes.Has(2, std::numeric_limits<size_t>::max()));

    EXPECT_EQ(bytes.U16(n - 2), 0xAAA9);
    EXPECT_EQ(bytes.U32(n - 4), 0xAAA9A8A7u);
    EXPECT_EQ(bytes.U64(n - 8), 0xAAA9A8A7A6A5A4A3u);
    for (size_t at = 0; at < n + 9; ++at)
        for (size_t width : {1, 2, 4, 8}) {
            const bool inside = at + width <= n;
            EXPECT_EQ(bytes.Find(at, width).has_value(), inside) << at << " " << width;
            if (!inside) {
                EXPECT_EQ(bytes.Load(at, width), 0u) << at << " " << width;
            }
        }
    EXPECT_FALSE(bytes.Find(0, 3));
    EXPECT_EQ(bytes.Bytes(n - 3, 16).size(), 3u);
    EXPECT_TRUE(bytes.Bytes(n, 1).empty());
    EXPECT_TRUE(bytes.Bytes(std::numeric_limits<size_t>::max(), 1).empty());
}

// A record's view is as long as its header's Length, whatever the record's size.
TEST(StructureBytes, OfARecordTakesItsLength) {
    TMemoryDeviceInfo device{};
    device.Header.Length = 0x15;
    const TStructureBytes bytes = StructureBytesOf(&device);
    EXPECT_EQ(bytes.Length(), 0x15u);
    EXPECT_TRUE(bytes.Has(USMBIOS_OFFSET(TMemoryDeviceInfo, TypeDetail), 2));
    EXPECT_FALSE(bytes.Has(USMBIOS_OFFSET(TMemoryDeviceInfo, Speed), 2));
    EXPECT_EQ(StructureBytesOf(nullptr).Length(), 0u);
}

// The class names, the description titles and the wrapped types all come from
// the one registry.
TEST(StructureTypes, EveryLayerNamesTypesFromTheRegistry) {
    for (int type = 0; type < 256; ++type) {
        const auto t = static_cast<uint8_t>(type);
        EXPECT_EQ(SMBiosTablesDescr[t], StructureClassName(t)) << type;
        const TStructureType* row = FindStructureType(t);
        const std::string_view expected = row ? row->Name : type >= 128 ? "OEM-specific Type" : "Unknown Type";
        EXPECT_EQ(describe::TypeName(t), expected) << type;
    }
    // A described structure's section is titled with the registry's name (but
    // for on-board devices, numbered, additional information, one section per
    // entry, an extended on-board device, "Onboard Device" as the classic
    // decoder titles it, and an end of table, a header only).
    for (const TStructureType& row : kStructureTypes) {
        if (row.Type == 10 || row.Type == 40 || row.Type == 41 || row.Type == 127) continue;
        const auto table = nimra_test::Encode({row.Type, 0x0100, nimra_test::Body(0x80), {}});
        describe::TRawStructure raw;
        raw.Formatted = std::span<const uint8_t>(table).first(0x80);
        raw.Strings = std::span<const uint8_t>(table).subspan(0x80);
        describe::TContext context;
        const describe::TStructure described = describe::Describe(raw, context);
        ASSERT_FALSE(described.Sections.empty()) << int(row.Type);
        EXPECT_EQ(described.Sections.front().Title, row.Name) << int(row.Type);
    }
    size_t wrapped = 0;
    for (const TStructureType& row : kStructureTypes) wrapped += row.Wrapped;
    EXPECT_EQ(wrapped, 25u);  // the information classes
    EXPECT_EQ(std::size(detail::kWrappedTableTypes) + 2, wrapped);
}
