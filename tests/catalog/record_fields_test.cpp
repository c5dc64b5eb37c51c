// HoldsField: a field belongs to a structure only when its header Length covers
// the whole field.

#include <gtest/gtest.h>

#include "base/record_fields.h"

using namespace usmbios;

TEST(RecordFields, HoldsTheFieldsItsLengthCovers) {
    TProcessorInfo cpu{};
    struct Case {
        uint8_t Length;
        bool SerialNumber, CoreCount, Family2;
    };
    const Case cases[] = {
        {0x1A, false, false, false},  // the first version's length
        {0x20, false, false, false},  // one byte short of SerialNumber's end
        {0x21, true, false, false},
        {0x23, true, false, false},   // CoreCount is the byte at 23h
        {0x24, true, true, false},
        {0x29, true, true, false},    // half of ProcessorFamily2
        {0x2A, true, true, true},
        {0x30, true, true, true},     // longer than the record
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Length));
        cpu.Header.Length = c.Length;
        EXPECT_EQ(HoldsField(&cpu, &TProcessorInfo::SerialNumber), c.SerialNumber);
        EXPECT_EQ(HoldsField(&cpu, &TProcessorInfo::CoreCount), c.CoreCount);
        EXPECT_EQ(HoldsField(&cpu, &TProcessorInfo::ProcessorFamily2), c.Family2);
    }
    EXPECT_FALSE(HoldsField(static_cast<const TProcessorInfo*>(nullptr), &TProcessorInfo::Header));

    TSysInfo sys{};
    sys.Header.Length = 0x17;
    EXPECT_FALSE(HoldsField(&sys, &TSysInfo::UUID));  // an array field counts whole
    sys.Header.Length = 0x18;
    EXPECT_TRUE(HoldsField(&sys, &TSysInfo::UUID));
    EXPECT_EQ(HeldField(&sys, &TSysInfo::SKUNumber, uint8_t{7}), 7);
}

TEST(RecordFields, ProcessorFamily2OnlyWhenHeldAndMeaningful) {
    TProcessorInfo cpu{};
    cpu.Header.Length = 0x2A;
    cpu.ProcessorFamily2 = 0x00FE;
    EXPECT_FALSE(UsesProcessorFamily2(&cpu));
    cpu.ProcessorFamily2 = 0x00FF;
    EXPECT_TRUE(UsesProcessorFamily2(&cpu));
    cpu.Header.Length = 0x28;
    EXPECT_FALSE(UsesProcessorFamily2(&cpu));
    EXPECT_FALSE(UsesProcessorFamily2(nullptr));
}
