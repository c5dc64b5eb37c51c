// Processor decoders: family (byte and word tables, short structures), type,
// upgrade, voltage and the string accessors.

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

Structure Processor(int length = 42) {
    Bytes b = Body(48);
    b.resize(static_cast<size_t>(length) - 4);
    return {4, 0x0400, b, {}};
}

Structure Family(uint8_t family, uint16_t family2, int length = 42) {
    Structure s = Processor(length < 42 ? 42 : length);
    s.Body[0x06 - 4] = family;
    PutU16(s.Body, 0x28 - 4, family2);
    s.Body.resize(static_cast<size_t>(length) - 4);
    return s;
}

std::string FamilyText(const Structure& s) {
    const auto r = Reader(Table({s}));
    return r->ProcessorInfo()[0]->ProcessorFamilyStr();
}

const char* const kAvailable = "Available for assignment";
const char* const kTheseAvailable = "These values are available for assignment";

}  // namespace

TEST(ProcessorFamily, ByteTableWhenFamily2BelowFFh) {
    const struct {
        uint8_t Code;
        const char* Text;
    } cases[] = {
        {0x00, "Unknown"},
        {0x01, "Other"},
        {0x02, "Unknown"},
        {0x03, "8086"},
        {0x0B, "Intel\xAE Pentium\xAE processor"},
        {0x15, "Intel\xAE Pentium\xAE 4 HT processor"},
        {0x16, kAvailable},
        {0x17, kAvailable},
        {0x18, "AMD Duron Processor Family"},
        {0x2B, "Intel\xAE Atom processor"},
        {0x2C, kAvailable},
        {0x2F, kAvailable},
        {0x3E, "AMD Opteron 4200 Series Processor"},
        {0x3F, kAvailable},
        {0x49, "AMD G-Series Processor"},
        {0x4A, kAvailable},
        {0x58, "UltraSPARC IIIi"},
        {0x5F, kAvailable},
        {0x65, "68030"},
        {0x70, "Hobbit Family"},
        {0x77, kAvailable},
        {0x7A, "Efficeon TM8000 Family"},
        {0x7F, kAvailable},
        {0x80, "Weitek"},
        {0x81, kAvailable},
        {0x8F, "AMD Athlon X2 Dual-Core Processor"},
        {0x96, "PA-RISC 7100"},
        {0x9F, kAvailable},
        {0xA0, "V30 Family"},
        {0xA8, "Dual-Core Intel\xAE Xeon\xAE processor"},
        {0xA9, "Quad-Core Intel\xAE Xeon\xAE processor"},
        {0xAA, "Quad-Core Intel\xAE Xeon\xAE processor"},
        {0xAB, "Dual-Core Intel\xAE Xeon\xAE processor"},
        {0xAC, "Dual-Core Intel\xAE Xeon\xAE processor"},
        {0xAD, "Quad-Core Intel\xAE Xeon\xAE processor"},
        {0xAE, "Quad-Core Intel\xAE Xeon\xAE processor"},
        {0xAF, "Multi-Core Intel\xAE Xeon\xAE processor"},
        {0xB1, "Pentium\xAE III Processor with Intel"},
        {0xB5, "Intel\xAE Xeon processor MP"},
        {0xBE, "Reserved"},
        {0xBF, "Intel\xAE Core 2 Duo Processor"},
        {0xC6, "Intel\xAE Core i7 processor"},
        {0xCC, "z/Architectur base"},
        {0xCE, "Intel\xAE Core i3 processor"},
        {0xCF, kAvailable},
        {0xD1, kAvailable},
        {0xD2, "VIA C7-M Processor Family"},
        {0xDC, kAvailable},
        {0xE0, "Multi-Core Intel\xAE Xeon\xAE processor 3400 Series"},
        {0xE1, kAvailable},
        {0xE5, kAvailable},
        {0xE6, "Embedded AMD Opteron Quad-Core Processor Family"},
        {0xEF, "AMD Sempron M Processor Family"},
        {0xF0, kAvailable},
        {0xF9, kAvailable},
        {0xFA, "i860"},
        {0xFB, "i960"},
        {0xFC, kAvailable},
        {0xFD, kAvailable},
        {0xFE, "Indicator to obtain the processor family from the Processor"},
        {0xFF, "Reserved"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FamilyText(Family(c.Code, 0x0000)), c.Text) << std::hex << int(c.Code);
        EXPECT_EQ(FamilyText(Family(c.Code, 0x00FE)), c.Text) << std::hex << int(c.Code);
    }
}

TEST(ProcessorFamily, EveryByteCodeHasARow) {
    for (int code = 0; code <= 0xFF; ++code) {
        const std::string text = FamilyText(Family(static_cast<uint8_t>(code), 0));
        if (code == 0x00 || code == 0x02)
            EXPECT_EQ(text, "Unknown");
        else
            EXPECT_NE(text, "Unknown") << std::hex << code;
    }
}

TEST(ProcessorFamily, WordTableFromFFh) {
    const struct {
        uint16_t Code;
        const char* Text;
    } cases[] = {
        {0x00FF, "Unknown"},
        {0x0100, kTheseAvailable},
        {0x0103, kTheseAvailable},
        {0x0104, "SH-3"},
        {0x0105, "SH-4"},
        {0x0106, kTheseAvailable},
        {0x0117, kTheseAvailable},
        {0x0118, "ARM"},
        {0x0119, "StrongARM"},
        {0x011A, kTheseAvailable},
        {0x012B, kTheseAvailable},
        {0x012C, "6x86"},
        {0x012D, "MediaGX"},
        {0x012E, "MII"},
        {0x012F, kTheseAvailable},
        {0x0140, "WinChip"},
        {0x0141, kTheseAvailable},
        {0x015E, "DSP"},
        {0x015F, kTheseAvailable},
        {0x01F4, "Video Processor"},
        {0x01F5, kTheseAvailable},
        {0x01FF, kTheseAvailable},
        {0x0200, kAvailable},
        {0x8000, kAvailable},
        {0xFFFD, kAvailable},
        {0xFFFE, "Reserved"},
        {0xFFFF, "Reserved"},
    };
    for (const auto& c : cases)
        for (uint8_t family : {0x00, 0xC6, 0xFE})  // the byte plays no part
            EXPECT_EQ(FamilyText(Family(family, c.Code)), c.Text) << std::hex << c.Code << " " << int(family);
}

TEST(ProcessorFamily, IndicatorByteWithFamily2) {
    EXPECT_EQ(FamilyText(Family(0xC6, 0x00C6)), "Intel\xAE Core i7 processor");
    EXPECT_EQ(FamilyText(Family(0xC6, 0x0000)), "Intel\xAE Core i7 processor");
    EXPECT_EQ(FamilyText(Family(0xFE, 0x0104)), "SH-3");
    EXPECT_EQ(FamilyText(Family(0xFE, 0x0118)), "ARM");
    EXPECT_EQ(FamilyText(Family(0xFE, 0x01F4)), "Video Processor");
    EXPECT_EQ(FamilyText(Family(0xFE, 0x00FE)), "Indicator to obtain the processor family from the Processor");
}

TEST(ProcessorFamily, RegisteredSignIsByteAEh) {
    const std::string text = FamilyText(Family(0x0F, 0));
    EXPECT_EQ(text, std::string("Intel") + char(0xAE) + " Celeron" + char(0xAE) + " processor");
    EXPECT_EQ(text.size(), 25u);
}

// Without ProcessorFamily2 in the formatted area the word at 28h is string
// text; the byte alone decides.
TEST(ProcessorFamily, ShortStructureUsesTheByteAlone) {
    Structure s = Processor(40);
    s.Body[0x06 - 4] = 0xC6;
    s.Body[0x04 - 4] = 1;
    s.Strings = {"Intel"};  // 'I','n' at 28h would read as word 6E49h
    EXPECT_EQ(FamilyText(s), "Intel\xAE Core i7 processor");

    for (int length : {26, 32, 35, 40, 41}) {
        Structure t = Family(0x0B, 0x0104, length);  // Family2 bytes cut off
        t.Strings = {"\xFF\xFF\xFF"};
        EXPECT_EQ(FamilyText(t), "Intel\xAE Pentium\xAE processor") << length;
    }
    EXPECT_EQ(FamilyText(Family(0x0B, 0x0104, 42)), "SH-3");
    EXPECT_EQ(FamilyText(Family(0x0B, 0x0104, 48)), "SH-3");
}

TEST(ProcessorType, Codes) {
    const struct {
        uint8_t Code;
        const char* Text;
    } cases[] = {
        {0x00, "Unknown"},         {0x01, "Other"},          {0x02, "Unknown"},
        {0x03, "Central Processor"}, {0x04, "Math Processor"}, {0x05, "DSP Processor"},
        {0x06, "Video Processor"}, {0x07, "Unknown"},        {0xFF, "Unknown"},
    };
    for (const auto& c : cases) {
        Structure s = Processor();
        s.Body[0x05 - 4] = c.Code;
        const auto r = Reader(Table({s}));
        EXPECT_EQ(r->ProcessorInfo()[0]->ProcessorTypeStr(), c.Text) << int(c.Code);
    }
}

TEST(ProcessorUpgrade, Codes) {
    const struct {
        uint8_t Code;
        const char* Text;
    } cases[] = {
        {0x00, "Unknown"},
        {0x01, "Other"},
        {0x02, "Unknown"},
        {0x03, "Daughter Board"},
        {0x06, "None"},
        {0x0A, "370-pin socket"},
        {0x0E, "Socket A (Socket 462)"},
        {0x13, "Socket mPGA604"},
        {0x18, "Socket F (1207)"},
        {0x21, "Socket rPGA988B"},
        {0x29, "Socket FM1"},
        {0x2A, "Socket FM2"},
        {0x2B, "Unknown"},
        {0xFF, "Unknown"},
    };
    for (const auto& c : cases) {
        Structure s = Processor();
        s.Body[0x19 - 4] = c.Code;
        const auto r = Reader(Table({s}));
        EXPECT_EQ(r->ProcessorInfo()[0]->ProcessorUpgradeStr(), c.Text) << std::hex << int(c.Code);
    }
}

TEST(ProcessorVoltage, ExactValues) {
    const struct {
        uint8_t Code;
        double Volts;
    } cases[] = {
        {0x8C, 1.2}, {0x80, 0.0}, {0x81, 0.1}, {0x8B, 1.1}, {0xFF, 12.7},  // tenths of a volt
        {0x01, 5.0}, {0x03, 5.0}, {0x07, 5.0},                            // bit 0 wins
        {0x02, 3.3}, {0x06, 3.3}, {0x04, 2.9},
        {0x00, 0.0}, {0x78, 0.0}, {0x08, 0.0},  // bits 3 to 6 alone mean nothing
        {0x7A, 3.3},
    };
    for (const auto& c : cases) {
        Structure s = Processor();
        s.Body[0x11 - 4] = c.Code;
        const auto r = Reader(Table({s}));
        EXPECT_EQ(r->ProcessorInfo()[0]->GetProcessorVoltaje(), c.Volts) << std::hex << int(c.Code);
    }
}

// Every code with bit 7: the nearest double to the decimal n/10, on every target.
TEST(ProcessorVoltage, TenthsAreTheNearestDouble) {
    for (int n = 0; n <= 0x7F; ++n) {
        Structure s = Processor();
        s.Body[0x11 - 4] = static_cast<uint8_t>(0x80 | n);
        const auto r = Reader(Table({s}));
        const std::string decimal = std::to_string(n / 10) + "." + std::to_string(n % 10);
        EXPECT_EQ(r->ProcessorInfo()[0]->GetProcessorVoltaje(), std::strtod(decimal.c_str(), nullptr)) << decimal;
    }
}

TEST(ProcessorStrings, EachAccessorReadsItsField) {
    Structure s = Processor(48);
    s.Body[0x04 - 4] = 1;
    s.Body[0x07 - 4] = 2;
    s.Body[0x10 - 4] = 3;
    s.Body[0x20 - 4] = 4;
    s.Body[0x21 - 4] = 5;
    s.Body[0x22 - 4] = 6;
    s.Strings = {"U3E1", "Intel(R) Corporation", "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz", "None",
                 "Asset ", "PN\xAE"};
    const auto r = Reader(Table({s}));
    const auto* p = r->ProcessorInfo()[0];
    EXPECT_EQ(p->SocketDesignationStr(), "U3E1");
    EXPECT_EQ(p->ProcessorManufacturerStr(), "Intel(R) Corporation");
    EXPECT_EQ(p->ProcessorVersionStr(), "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz");
    EXPECT_EQ(p->SerialNumberStr(), "None");
    EXPECT_EQ(p->AssetTagStr(), "Asset ");
    EXPECT_EQ(p->PartNumberStr(), "PN\xAE");

    Structure zero = Processor(48);
    zero.Strings = {"unused"};
    const auto z = Reader(Table({zero}));
    const auto* q = z->ProcessorInfo()[0];
    for (const std::string& text : {q->SocketDesignationStr(), q->ProcessorManufacturerStr(),
                                    q->ProcessorVersionStr(), q->SerialNumberStr(), q->AssetTagStr(),
                                    q->PartNumberStr()})
        EXPECT_EQ(text, "");
}
