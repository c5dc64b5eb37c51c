// Structures cut off by the end of the block: every decoder reads the zeroed
// tail behind the block (never past it) and gives the results of an all-zero
// record.

#include <gtest/gtest.h>

#include "support/builder.h"
#include "support/touch.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

// Only the 4 header bytes of a structure whose header claims HeaderLength, at
// the very end of the block: no formatted bytes, no string set, no end-of-table.
std::unique_ptr<TSMBios> HeaderOnly(uint8_t type, int headerLength) {
    return Reader(Table({Structure{type, 0x0042, {}, {}, headerLength}}, false));
}

}  // namespace

TEST(CutShort, EveryDecoderOnAHeaderAtTheBlockEnd) {
    const uint8_t types[] = {5, 6, 8, 9, 10, 16, 17, 21, 22, 26, 27, 28, 29};
    for (uint8_t type : types) {
        for (int length : {4, 40, 255}) {
            const auto r = HeaderOnly(type, length);
            size_t sum = 0;
            TouchMemoryDeviceProbeDecoders(*r, sum);
            SUCCEED() << int(type) << " " << length << " " << sum;
        }
    }
}

TEST(CutShort, ResultsOfAZeroRecord) {
    {
        const auto r = HeaderOnly(17, 40);
        ASSERT_EQ(r->MemoryDeviceInfo().size(), 1u);
        const auto* d = r->MemoryDeviceInfo()[0];
        EXPECT_EQ(d->GetSize(), 0u);
        EXPECT_EQ(d->GetFormFactor(), "Unknown");
        EXPECT_EQ(d->GetDeviceLocatorStr(), "");
        EXPECT_EQ(d->PartNumberStr(), "");
    }
    {
        const auto r = HeaderOnly(22, 26);
        ASSERT_EQ(r->BatteryInformation().size(), 1u);
        EXPECT_EQ(r->BatteryInformation()[0]->GetLocationStr(), "");
        EXPECT_THROW(r->BatteryInformation()[0]->GetSBDSManufacturerDate(), EConversionError);
    }
    {
        const auto r = HeaderOnly(8, 9);
        ASSERT_EQ(r->PortConnectorInfo().size(), 1u);
        EXPECT_EQ(r->PortConnectorInfo()[0]->PortTypeStr(), "None");
    }
    {
        const auto r = HeaderOnly(27, 15);
        ASSERT_EQ(r->CoolingDeviceInformation().size(), 1u);
        EXPECT_EQ(r->CoolingDeviceInformation()[0]->GetDeviceType(), "Unknown");
        EXPECT_EQ(r->CoolingDeviceInformation()[0]->GetStatus(), "Unknown");
        EXPECT_EQ(r->CoolingDeviceInformation()[0]->GetDescriptionStr(), "");
    }
}
