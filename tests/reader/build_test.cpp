// The reader object: empty state, typed build, links and index checks.

#include <gtest/gtest.h>

#include "smbios/wrapped_types.h"
#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

Structure Cache(uint16_t handle) { return {7, handle, Body(19), {}}; }

Structure Processor(uint16_t handle, uint16_t l1, uint16_t l2, uint16_t l3) {
    Bytes b = Body(42);
    PutU16(b, 0x1A - 4, l1);
    PutU16(b, 0x1C - 4, l2);
    PutU16(b, 0x1E - 4, l3);
    return {4, handle, b, {}};
}

Structure MemoryDevice(uint16_t handle, uint16_t array) {
    Bytes b = Body(40);
    PutU16(b, 0, array);
    return {17, handle, b, {}};
}

}  // namespace

TEST(Reader, EmptyReader) {
    TSMBios r(false);
    EXPECT_EQ(r.BiosInfo(), nullptr);
    EXPECT_EQ(r.SysInfo(), nullptr);
    EXPECT_TRUE(r.DataString().empty());
    EXPECT_TRUE(r.SMBiosTablesList().empty());
    EXPECT_EQ(r.RawSMBIOSData().Length, 0u);
    EXPECT_EQ(r.RawSMBIOSData().SMBIOSTableData, nullptr);
    EXPECT_FALSE(r.HasProcessorInfo() || r.HasCacheInfo() || r.HasBaseBoardInfo() ||
                 r.HasEnclosureInfo() || r.HasMemoryControllerInfo() || r.HasPortConnectorInfo() ||
                 r.HasSystemSlotInfo() || r.HasOnBoardSystemInfo() || r.HasOEMStringsInfo() ||
                 r.HasBIOSLanguageInfo() || r.HasSystemConfInfo() || r.HasPhysicalMemoryArrayInfo() ||
                 r.HasMemoryDeviceInfo() || r.HasMemoryModuleInfo() || r.HasBatteryInfo() ||
                 r.HasMemoryArrayMappedAddressInfo() || r.HasMemoryDeviceMappedAddressInfo() ||
                 r.HasBuiltInPointingDeviceInfo() || r.HasVoltageProbeInfo() ||
                 r.HasCoolingDeviceInfo() || r.HasTemperatureProbeInfo() ||
                 r.HasElectricalCurrentProbeInfo() || r.HasGroupAssociationsInfo());
    EXPECT_THROW(r.ProcessorInfo().at(0), EIndexOutOfRangeError);
}

TEST(Reader, IndexErrorCarriesIndexAndCount) {
    TSMBios r(false);
    try {
        r.OEMStringsInfo().at(0);
        FAIL();
    } catch (const EIndexOutOfRangeError& e) {
        EXPECT_EQ(e.Index, 0);
        EXPECT_EQ(e.Count, 0);
        EXPECT_STREQ(e.what(), "Index out of range: index 0, count 0");
    }
}

TEST(Reader, EveryWrappedTypeLandsInItsTableInBlockOrder) {
    std::vector<Structure> all;
    uint16_t handle = 0x100;
    for (int round = 0; round < 2; ++round)
        for (uint8_t t : usmbios::detail::kWrappedTableTypes) all.push_back({t, handle++, Body(t == 17 ? 40 : 23), {}});
    auto r = Reader(Table(all));
    const uint8_t* block = r->RawSMBIOSData().SMBIOSTableData;
    auto check = [&](const auto& table, auto raw, uint8_t type) {
        ASSERT_EQ(table.size(), 2u) << int(type);
        int32_t offset = -1;
        for (auto* object : table) {
            offset = r->GetSMBiosTableNextIndex(static_cast<TSMBiosTablesTypes>(type), offset);
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(object->*raw), block + offset) << int(type);
        }
    };
    check(r->BaseBoardInfo(), &TBaseBoardInformation::RAWBaseBoardInformation, 2);
    check(r->EnclosureInfo(), &TEnclosureInformation::RAWEnclosureInformation, 3);
    check(r->ProcessorInfo(), &TProcessorInformation::RAWProcessorInformation, 4);
    check(r->MemoryControllerInfo(), &TMemoryControllerInformation::RAWMemoryControllerInformation, 5);
    check(r->MemoryModuleInfo(), &TMemoryModuleInformation::RAWMemoryModuleInformation, 6);
    check(r->CacheInfo(), &TCacheInformation::RAWCacheInformation, 7);
    check(r->PortConnectorInfo(), &TPortConnectorInformation::RAWPortConnectorInformation, 8);
    check(r->SystemSlotInfo(), &TSystemSlotInformation::RAWSystemSlotInformation, 9);
    check(r->OnBoardSystemInfo(), &TOnBoardSystemInformation::RAWOnBoardSystemInfo, 10);
    check(r->OEMStringsInfo(), &TOEMStringsInformation::RAWOEMStringsInformation, 11);
    check(r->SystemConfInfo(), &TSystemConfInformation::RAWSystemConfInformation, 12);
    check(r->BIOSLanguageInfo(), &TBIOSLanguageInformation::RAWBIOSLanguageInformation, 13);
    check(r->GroupAssociationsInformation(), &TGroupAssociationsInformation::RAWGroupAssociationsInformation, 14);
    check(r->PhysicalMemoryArrayInfo(), &TPhysicalMemoryArrayInformation::RAWPhysicalMemoryArrayInformation, 16);
    check(r->MemoryDeviceInfo(), &TMemoryDeviceInformation::RAWMemoryDeviceInfo, 17);
    check(r->MemoryArrayMappedAddressInformation(), &TMemoryArrayMappedAddressInformation::RAWMemoryArrayMappedAddressInfo, 19);
    check(r->MemoryDeviceMappedAddressInformation(), &TMemoryDeviceMappedAddressInformation::RAWMemoryDeviceMappedAddressInfo, 20);
    check(r->BuiltInPointingDeviceInformation(), &TBuiltInPointingDeviceInformation::RAWBuiltInPointingDeviceInfo, 21);
    check(r->BatteryInformation(), &TBatteryInformation::RAWBatteryInfo, 22);
    check(r->VoltageProbeInformation(), &TVoltageProbeInformation::RAWVoltageProbeInfo, 26);
    check(r->CoolingDeviceInformation(), &TCoolingDeviceInformation::RAWCoolingDeviceInfo, 27);
    check(r->TemperatureProbeInformation(), &TTemperatureProbeInformation::RAWTemperatureProbeInfo, 28);
    check(r->ElectricalCurrentProbeInformation(), &TElectricalCurrentProbeInformation::RAWElectricalCurrentProbeInfo, 29);
    // Without type 0 and 1 structures both single objects exist with null records.
    ASSERT_NE(r->BiosInfo(), nullptr);
    ASSERT_NE(r->SysInfo(), nullptr);
    EXPECT_EQ(r->BiosInfo()->RAWBiosInformation, nullptr);
    EXPECT_EQ(r->SysInfo()->RAWSystemInformation, nullptr);
}

TEST(Reader, OnlyTheFirstBiosAndSystemStructureAreWrapped) {
    auto r = Reader(Table({{1, 5, Body(27), {}}, {0, 1, Body(24), {}}, {0, 2, Body(24), {}},
                           {1, 6, Body(27), {}}}));
    EXPECT_EQ(+r->BiosInfo()->RAWBiosInformation->Header.Handle, 1);
    EXPECT_EQ(+r->SysInfo()->RAWSystemInformation->Header.Handle, 5);
}

TEST(Reader, ProcessorsLinkTheirCachesByHandle) {
    // Caches before and after the processors; two caches share handle 0x20.
    auto r = Reader(Table({Cache(0x10), Processor(0x40, 0, 0xFFFF, 0x30), Cache(0x20), Cache(0x20),
                           Processor(0x41, 0x10, 0x20, 0x99), Cache(0x30), Processor(0x42, 0x30, 0x30, 0x10),
                           Cache(0x50), Cache(0x60)}));
    const auto& caches = r->CacheInfo();
    const auto& cpus = r->ProcessorInfo();
    ASSERT_EQ(caches.size(), 6u);
    ASSERT_EQ(cpus.size(), 3u);
    EXPECT_EQ(cpus[0]->L1Chache, nullptr);  // handle 0 is not looked up
    EXPECT_EQ(cpus[0]->L2Chache, nullptr);  // FFFFh names no cache
    EXPECT_EQ(cpus[0]->L3Chache, caches[3]);
    EXPECT_EQ(cpus[1]->L1Chache, caches[0]);
    EXPECT_EQ(cpus[1]->L2Chache, caches[1]);  // the first of the two
    EXPECT_EQ(cpus[1]->L3Chache, nullptr);
    EXPECT_EQ(cpus[2]->L1Chache, caches[3]);
    EXPECT_EQ(cpus[2]->L2Chache, caches[3]);
    EXPECT_EQ(cpus[2]->L3Chache, caches[0]);
}

TEST(Reader, FFFFHandleLinksACacheThatCarriesIt) {
    auto r = Reader(Table({Cache(0xFFFF), Processor(1, 0xFFFF, 0, 0)}));
    EXPECT_EQ(r->ProcessorInfo()[0]->L1Chache, r->CacheInfo()[0]);
}

TEST(Reader, MemoryDevicesLinkTheirArray) {
    auto r = Reader(Table({MemoryDevice(0x60, 0x50), {16, 0x50, Body(23), {}}, {16, 0x50, Body(23), {}},
                           MemoryDevice(0x61, 0), MemoryDevice(0x62, 0x77)}));
    const auto& devices = r->MemoryDeviceInfo();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0]->PhysicalMemoryArray, r->PhysicalMemoryArrayInfo()[0]);
    EXPECT_EQ(devices[1]->PhysicalMemoryArray, nullptr);
    EXPECT_EQ(devices[2]->PhysicalMemoryArray, nullptr);
}

TEST(Reader, RecordOfAStructureCutByTheEndReadsZeros) {
    // A processor whose formatted area the block's end cuts after 6 bytes.
    auto r = Reader(Bytes{4, 42, 0x34, 0x12, 1, 2});
    ASSERT_EQ(r->ProcessorInfo().size(), 1u);
    const TProcessorInfo& p = *r->ProcessorInfo()[0]->RAWProcessorInformation;
    EXPECT_EQ(+p.Header.Handle, 0x1234);
    EXPECT_EQ(+p.ProcessorType, 2);
    EXPECT_EQ(+p.ProcessorID, 0);
    EXPECT_EQ(+p.ProcessorFamily2, 0);
    EXPECT_EQ(+p.L1CacheHandle, 0);
}

TEST(Reader, TablesAreRandomAccessRanges) {
    auto r = Reader(Table({Cache(1), Cache(2), Cache(3)}));
    const auto& caches = r->CacheInfo();
    std::vector<uint16_t> handles;
    for (const TCacheInformation* c : caches) handles.push_back(+c->RAWCacheInformation->Header.Handle);
    EXPECT_EQ(handles, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(caches.end() - caches.begin(), 3);
    EXPECT_EQ(caches.begin()[2], caches.at(2));
    EXPECT_THROW(caches.at(3), EIndexOutOfRangeError);
}
