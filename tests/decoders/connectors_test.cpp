// Port connector, system slot and on-board device decoders: strings, the
// enabled flag and the device type without it.

#include <gtest/gtest.h>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

Structure OnBoard(std::initializer_list<uint8_t> devices, std::vector<std::string> strings) {
    return {10, 0x0075, Bytes(devices), std::move(strings)};
}

}  // namespace

TEST(OnBoardDevice, EnabledFlagAndType) {
    struct Case {
        uint8_t DeviceType;
        bool Enabled;
        const char* Text;
    };
    const Case cases[] = {
        {0x85, true, "Ethernet"},  {0x05, false, "Ethernet"}, {0x80, true, "Unknown"},
        {0x00, false, "Unknown"},  {0x81, true, "Other"},     {0x02, false, "Unknown"},
        {0x8A, true, "SAS Controller"}, {0x0B, false, "Unknown"}, {0xFF, true, "Unknown"},
        {0x7F, false, "Unknown"},  {0x83, true, "Video"},
    };
    for (const Case& c : cases) {
        const auto r = Reader(Table({OnBoard({c.DeviceType, 1}, {"Onboard LAN"})}));
        const auto* d = r->OnBoardSystemInfo()[0];
        EXPECT_EQ(d->Enabled(), c.Enabled) << int(c.DeviceType);
        EXPECT_EQ(d->GetTypeDescription(), c.Text) << int(c.DeviceType);
        EXPECT_EQ(d->GetDescription(), "Onboard LAN");
    }
}

// A structure listing three devices gives one object that decodes the first.
TEST(OnBoardDevice, SeveralDevicesDecodeTheFirst) {
    const auto r = Reader(Table({OnBoard({0x03, 2, 0x85, 1, 0x87, 3}, {"GLAN", " VGA", "Audio"})}));
    ASSERT_EQ(r->OnBoardSystemInfo().size(), 1u);
    const auto* d = r->OnBoardSystemInfo()[0];
    EXPECT_FALSE(d->Enabled());
    EXPECT_EQ(d->GetTypeDescription(), "Video");
    EXPECT_EQ(d->GetDescription(), " VGA");
}

TEST(OnBoardDevice, DescriptionNumberZeroIsEmpty) {
    const auto r = Reader(Table({OnBoard({0x83, 0}, {"VGA"})}));
    EXPECT_EQ(r->OnBoardSystemInfo()[0]->GetDescription(), "");
}

TEST(PortConnector, Strings) {
    Bytes b = Body(9);
    b[0x04 - 4] = 1;
    b[0x06 - 4] = 2;
    b[0x08 - 4] = 0x0E;
    const auto r = Reader(Table({Structure{8, 0x0008, b, {"J1A1", "PS2Mouse"}},
                                 Structure{8, 0x0009, Body(9), {"J1A2"}}}));
    const auto* p = r->PortConnectorInfo()[0];
    EXPECT_EQ(p->InternalReferenceDesignatorStr(), "J1A1");
    EXPECT_EQ(p->ExternalReferenceDesignatorStr(), "PS2Mouse");
    EXPECT_EQ(p->PortTypeStr(), "Mouse Port");
    const auto* q = r->PortConnectorInfo()[1];
    EXPECT_EQ(q->InternalReferenceDesignatorStr(), "");
    EXPECT_EQ(q->ExternalReferenceDesignatorStr(), "");
    EXPECT_EQ(q->PortTypeStr(), "None");
}

TEST(SystemSlot, Strings) {
    Bytes b = Body(17);
    b[0x04 - 4] = 1;
    b[0x05 - 4] = 0xAA;
    b[0x06 - 4] = 0x0D;
    b[0x07 - 4] = 0x04;
    b[0x08 - 4] = 0x04;
    const auto r = Reader(Table({Structure{9, 0x0020, b, {"J6B2"}}}));
    const auto* s = r->SystemSlotInfo()[0];
    EXPECT_EQ(s->SlotDesignationStr(), "J6B2");
    EXPECT_EQ(s->GetSlotType(), "PCI Express x16");
    EXPECT_EQ(s->GetSlotDataBusWidth(), "16x or x16");
    EXPECT_EQ(s->GetCurrentUsage(), "In use");
    EXPECT_EQ(s->GetSlotLength(), "Long Length");
}

TEST(ConnectorDecoders, NullRecordReadsAsZero) {
    const TPortConnectorInformation port;
    EXPECT_EQ(port.PortTypeStr(), "None");
    EXPECT_EQ(port.InternalReferenceDesignatorStr(), "");
    EXPECT_EQ(port.GetConnectorType(0xFF), "Other  Use Reference Designator Strings to supply information");
    const TSystemSlotInformation slot;
    EXPECT_EQ(slot.GetSlotType(), "Unknown");
    const TOnBoardSystemInformation device;
    EXPECT_FALSE(device.Enabled());
    EXPECT_EQ(device.GetTypeDescription(), "Unknown");
}
