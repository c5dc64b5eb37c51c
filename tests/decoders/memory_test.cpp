// Memory decoders: the device size rule, string accessors and short structures.

#include <gtest/gtest.h>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

Structure MemoryDevice(uint16_t size, uint32_t extended, int length = 40) {
    Bytes b = Body(40);
    PutU16(b, 0x0C - 4, size);
    PutU32(b, 0x1C - 4, extended);
    b.resize(static_cast<size_t>(length) - 4);
    return {17, 0x0020, b, {}};
}

}  // namespace

TEST(MemoryDevice, Size) {
    struct Case {
        uint16_t Size;
        uint32_t Extended;
        uint32_t Megabytes;
    };
    const Case cases[] = {
        {0x0000, 0x12345678, 0},        // empty socket, ExtendedSize ignored
        {0x0001, 0, 1},
        {0x0400, 0, 1024},
        {0x7FFE, 0, 32766},             // largest megabyte value
        {0x7FFF, 0x00010000, 65536},    // extended size
        {0x7FFF, 0, 0},
        {0x7FFF, 0xFFFFFFFF, 0xFFFFFFFF},  // all 32 bits as stored
        {0x8400, 0, 1},                 // 1024 KB
        {0x8200, 0, 0},                 // 512 KB rounds down
        {0x8000, 0, 0},
        {0x87FF, 0, 1},                 // 2047 KB
        {0xFFFE, 0, 31},                // 32766 KB
        {0xFFFF, 0x00010000, 0},        // firmware's "size unknown": no size, not 31 MB
        {0x0400, 0xFFFFFFFF, 1024},     // ExtendedSize only counts with 7FFFh
    };
    for (const Case& c : cases) {
        const auto r = Reader(Table({MemoryDevice(c.Size, c.Extended)}));
        EXPECT_EQ(r->MemoryDeviceInfo()[0]->GetSize(), c.Megabytes) << std::hex << c.Size;
    }
}

TEST(MemoryDevice, Strings) {
    Structure s = MemoryDevice(0x0400, 0);
    s.Body[0x10 - 4] = 1;  // DeviceLocator
    s.Body[0x11 - 4] = 2;  // BankLocator
    s.Body[0x17 - 4] = 3;  // Manufacturer
    s.Body[0x18 - 4] = 4;  // SerialNumber
    s.Body[0x19 - 4] = 0;  // AssetTag: no string
    s.Body[0x1A - 4] = 5;  // PartNumber
    s.Strings = {"DIMM 0", "P0 CHANNEL A", "Kingston", "501C661C", "KHX2933C17D4/16G    "};
    const auto r = Reader(Table({s}));
    const auto* d = r->MemoryDeviceInfo()[0];
    EXPECT_EQ(d->GetDeviceLocatorStr(), "DIMM 0");
    EXPECT_EQ(d->GetBankLocatorStr(), "P0 CHANNEL A");
    EXPECT_EQ(d->ManufacturerStr(), "Kingston");
    EXPECT_EQ(d->SerialNumberStr(), "501C661C");
    EXPECT_EQ(d->AssetTagStr(), "");
    EXPECT_EQ(d->PartNumberStr(), "KHX2933C17D4/16G    ");  // returned as stored, no trimming
}

TEST(MemoryDevice, StringNumberPastTheLastStringIsEmpty) {
    Structure s = MemoryDevice(0x0400, 0);
    s.Body[0x17 - 4] = 3;
    s.Strings = {"one", "two"};
    const auto r = Reader(Table({s}));
    EXPECT_EQ(r->MemoryDeviceInfo()[0]->ManufacturerStr(), "");
}

// A 2.1-era device of 21 bytes ends after MemoryType: its strings still start at
// Header.Length, and the fields beyond read the string set.
TEST(MemoryDevice, ShortStructure) {
    Structure s = MemoryDevice(0x0200, 0, 0x15);
    s.Body[0x10 - 4] = 1;
    s.Body[0x12 - 4] = 0x12;
    s.Strings = {"DIMM1"};
    const auto r = Reader(Table({s}));
    const auto* d = r->MemoryDeviceInfo()[0];
    EXPECT_EQ(d->GetSize(), 512u);
    EXPECT_EQ(d->GetDeviceLocatorStr(), "DIMM1");
    EXPECT_EQ(d->GetMemoryTypeStr(), "DDR");
    // Manufacturer (offset 17h) reads 'M' of "DIMM1" as its string number: no such string.
    EXPECT_EQ(d->ManufacturerStr(), "");
}

TEST(MemoryModule, SocketDesignation) {
    Bytes b = Body(12);
    b[0] = 2;
    const auto r = Reader(Table({Structure{6, 0x0008, b, {"DIMM Slot 1", "DIMM Slot 2"}},
                                 Structure{6, 0x0009, Body(12), {"unused"}}}));
    EXPECT_EQ(r->MemoryModuleInfo()[0]->GetSocketDesignationDescr(), "DIMM Slot 2");
    EXPECT_EQ(r->MemoryModuleInfo()[1]->GetSocketDesignationDescr(), "");
}

// The controller's texts are UTF-16.
TEST(MemoryController, TextsAreUtf16) {
    Bytes b = Body(18);
    b[0x04 - 4] = 0x05;
    b[0x06 - 4] = 0x04;
    b[0x07 - 4] = 0x03;
    const auto r = Reader(Table({Structure{5, 0x0007, b, {}}}));
    const auto* mc = r->MemoryControllerInfo()[0];
    const std::u16string method = mc->GetErrorDetectingMethodDescr();
    EXPECT_EQ(method, u"32-bit ECC");
    EXPECT_EQ(mc->GetSupportedInterleaveDescr(), u"Two-Way Interleave");
    EXPECT_EQ(mc->GetCurrentInterleaveDescr(), u"One-Way Interleave");
}

// An object without a record (never built by the reader, but constructible)
// decodes as an all-zero record.
TEST(MemoryDecoders, NullRecordReadsAsZero) {
    const TMemoryDeviceInformation device;
    EXPECT_EQ(device.GetSize(), 0u);
    EXPECT_EQ(device.GetFormFactor(), "Unknown");
    EXPECT_EQ(device.ManufacturerStr(), "");
    const TMemoryControllerInformation controller;
    EXPECT_EQ(controller.GetErrorDetectingMethodDescr(), u"Unknown");
    const TPhysicalMemoryArrayInformation array;
    EXPECT_EQ(array.GetUseStr(), "Unknown");
    const TMemoryModuleInformation module;
    EXPECT_EQ(module.GetSocketDesignationDescr(), "");
}
