// Every code list of the memory, connector, slot, on-board device, battery and
// pointing device decoders, checked for every code 00h to FFh: the row's text,
// or "Unknown" where the list has no row.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/builder.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

// The decoder texts are ASCII; the UTF-16 ones are narrowed for comparison.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct CodeList {
    const char* Name;
    uint8_t Type;           // structure type
    size_t Length;          // formatted length of the test structure
    size_t Offset;          // offset of the code byte (from the header's start)
    std::function<std::string(const TSMBios&, uint8_t Code)> Decode;
    std::map<int, std::string> Rows;
};

const std::vector<CodeList>& Lists() {
    static const std::vector<CodeList> lists = {
        {"PhysicalMemoryArray.GetLocationStr", 16, 23, 0x04,
         [](const TSMBios& r, uint8_t) { return r.PhysicalMemoryArrayInfo()[0]->GetLocationStr(); },
         {{0x01, "Other"}, {0x03, "System board or motherboard"}, {0x04, "ISA add-on card"},
          {0x05, "EISA add-on card"}}},
        {"PhysicalMemoryArray.GetUseStr", 16, 23, 0x05,
         [](const TSMBios& r, uint8_t) { return r.PhysicalMemoryArrayInfo()[0]->GetUseStr(); },
         {{0x01, "Other"}, {0x03, "System memory"}, {0x04, "Video memory"}, {0x05, "Flash memory"},
          {0x06, "Non-volatile RAM"}, {0x07, "Cache memory"}}},
        {"PhysicalMemoryArray.GetErrorCorrectionStr", 16, 23, 0x06,
         [](const TSMBios& r, uint8_t) { return r.PhysicalMemoryArrayInfo()[0]->GetErrorCorrectionStr(); },
         {{0x01, "Other"}, {0x03, "None"}, {0x04, "Parity"}, {0x05, "Single-bit ECC"},
          {0x06, "Multi-bit ECC"}, {0x07, "CRC"}}},
        {"MemoryDevice.GetFormFactor", 17, 40, 0x0E,
         [](const TSMBios& r, uint8_t) { return r.MemoryDeviceInfo()[0]->GetFormFactor(); },
         {{0x01, "Other"}, {0x03, "SIMM"}, {0x04, "SIP"}, {0x05, "Chip"}, {0x06, "DIP"}, {0x07, "ZIP"},
          {0x08, "Proprietary Card"}, {0x09, "DIMM"}, {0x0A, "TSOP"}, {0x0B, "Row of chips"},
          {0x0C, "RIMM"}, {0x0D, "SODIMM"}, {0x0E, "SRIMM"}, {0x0F, "FB-DIMM"}}},
        {"MemoryDevice.GetMemoryTypeStr", 17, 40, 0x12,
         [](const TSMBios& r, uint8_t) { return r.MemoryDeviceInfo()[0]->GetMemoryTypeStr(); },
         {{0x01, "Other"}, {0x03, "DRAM"}, {0x04, "EDRAM"}, {0x05, "VRAM"}, {0x06, "SRAM"}, {0x07, "RAM"},
          {0x08, "ROM"}, {0x09, "FLASH"}, {0x0A, "EEPROM"}, {0x0B, "FEPROM"}, {0x0C, "EPROM"},
          {0x0D, "CDRAM"}, {0x0E, "3DRAM"}, {0x0F, "SDRAM"}, {0x10, "SGRAM"}, {0x11, "RDRAM"},
          {0x12, "DDR"}, {0x13, "DDR2"}, {0x14, "DDR2 FB-DIMM"}, {0x15, "Reserved"}, {0x16, "Reserved"},
          {0x17, "Reserved"}, {0x18, "DDR3"}, {0x19, "FBD2"}}},
        {"MemoryController.GetErrorDetectingMethodDescr", 5, 18, 0x04,
         [](const TSMBios& r, uint8_t) {
             return Narrow(r.MemoryControllerInfo()[0]->GetErrorDetectingMethodDescr());
         },
         {{0x01, "Other"}, {0x03, "None"}, {0x04, "8-bit Parity"}, {0x05, "32-bit ECC"},
          {0x06, "64-bit ECC"}, {0x07, "128-bit ECC"}, {0x08, "CRC"}}},
        {"MemoryController.GetSupportedInterleaveDescr", 5, 18, 0x06,
         [](const TSMBios& r, uint8_t) {
             return Narrow(r.MemoryControllerInfo()[0]->GetSupportedInterleaveDescr());
         },
         {{0x01, "Other"}, {0x03, "One-Way Interleave"}, {0x04, "Two-Way Interleave"},
          {0x05, "Four-Way Interleave"}, {0x06, "Eight-Way Interleave"}, {0x07, "Sixteen-Way Interleave"}}},
        {"MemoryController.GetCurrentInterleaveDescr", 5, 18, 0x07,
         [](const TSMBios& r, uint8_t) {
             return Narrow(r.MemoryControllerInfo()[0]->GetCurrentInterleaveDescr());
         },
         {{0x01, "Other"}, {0x03, "One-Way Interleave"}, {0x04, "Two-Way Interleave"},
          {0x05, "Four-Way Interleave"}, {0x06, "Eight-Way Interleave"}, {0x07, "Sixteen-Way Interleave"}}},
        {"PortConnector.GetConnectorType", 8, 9, 0x05,
         [](const TSMBios& r, uint8_t code) { return r.PortConnectorInfo()[0]->GetConnectorType(code); },
         {{0x00, "None"}, {0x01, "Centronics"}, {0x02, "Mini Centronics"}, {0x03, "Proprietary"},
          {0x04, "DB-25 pin male"}, {0x05, "DB-25 pin female"}, {0x06, "DB-15 pin male"},
          {0x07, "DB-15 pin female"}, {0x08, "DB-9 pin male"}, {0x09, "DB-9 pin female"}, {0x0A, "RJ-11"},
          {0x0B, "RJ-45"}, {0x0C, "50-pin MiniSCSI"}, {0x0D, "Mini-DIN"}, {0x0E, "Micro-DIN"},
          {0x0F, "PS/2"}, {0x10, "Infrared"}, {0x11, "HP-HIL"}, {0x12, "Access Bus (USB)"},
          {0x13, "SSA SCSI"}, {0x14, "Circular DIN-8 male"}, {0x15, "Circular DIN-8 female"},
          {0x16, "On Board IDE"}, {0x17, "On Board Floppy"}, {0x18, "9-pin Dual Inline (pin 10 cut)"},
          {0x19, "25-pin Dual Inline (pin 26 cut)"}, {0x1A, "50-pin Dual Inline"},
          {0x1B, "68-pin Dual Inline"}, {0x1C, "On Board Sound Input from CD-ROM"},
          {0x1D, "Mini-Centronics Type-14"}, {0x1E, "Mini-Centronics Type-26"},
          {0x1F, "Mini-jack (headphones)"}, {0x20, "BNC"}, {0x21, "1394"},
          {0x22, "SAS/SATA Plug Receptacle"}, {0xA0, "PC-98"}, {0xA1, "PC-98Hireso"}, {0xA2, "PC-H98"},
          {0xA3, "PC-98Note"}, {0xA4, "PC-98Full"},
          {0xFF, "Other  Use Reference Designator Strings to supply information"}}},
        {"PortConnector.PortTypeStr", 8, 9, 0x08,
         [](const TSMBios& r, uint8_t) { return r.PortConnectorInfo()[0]->PortTypeStr(); },
         {{0x00, "None"}, {0x01, "Parallel Port XT/AT Compatible"}, {0x02, "Parallel Port PS/2"},
          {0x03, "Parallel Port ECP"}, {0x04, "Parallel Port EPP"}, {0x05, "Parallel Port ECP/EPP"},
          {0x06, "Serial Port XT/AT Compatible"}, {0x07, "Serial Port 16450 Compatible"},
          {0x08, "Serial Port 16550 Compatible"}, {0x09, "Serial Port 16550A Compatible"},
          {0x0A, "SCSI Port"}, {0x0B, "MIDI Port"}, {0x0C, "Joy Stick Port"}, {0x0D, "Keyboard Port"},
          {0x0E, "Mouse Port"}, {0x0F, "SSA SCSI"}, {0x10, "USB"}, {0x11, "FireWire (IEEE P1394)"},
          {0x12, "PCMCIA Type I2"}, {0x13, "PCMCIA Type II"}, {0x14, "PCMCIA Type III"},
          {0x15, "Cardbus"}, {0x16, "Access Bus Port"}, {0x17, "SCSI II"}, {0x18, "SCSI Wide"},
          {0x19, "PC-98"}, {0x1A, "PC-98-Hireso"}, {0x1B, "PC-H98"}, {0x1C, "Video Port"},
          {0x1D, "Audio Port"}, {0x1E, "Modem Port"}, {0x1F, "Network Port"}, {0x20, "SATA"},
          {0x21, "SAS"}, {0xA0, "8251 Compatible"}, {0xA1, "8251 FIFO Compatible"}, {0xFF, "Other"}}},
        {"SystemSlot.GetSlotType", 9, 17, 0x05,
         [](const TSMBios& r, uint8_t) { return r.SystemSlotInfo()[0]->GetSlotType(); },
         {{0x01, "Other"}, {0x02, "Unknown"}, {0x03, "ISA"}, {0x04, "MCA"}, {0x05, "EISA"}, {0x06, "PCI"},
          {0x07, "PC Card (PCMCIA)"}, {0x08, "VL-VESA"}, {0x09, "Proprietary"},
          {0x0A, "Processor Card Slot"}, {0x0B, "Proprietary Memory Card Slot"},
          {0x0C, "I/O Riser Card Slot"}, {0x0D, "NuBus"}, {0x0E, "PCI  66MHz Capable"}, {0x0F, "AGP"},
          {0x10, "AGP 2X"}, {0x11, "AGP 4X"}, {0x12, "PCI-X"}, {0x13, "AGP 8X"}, {0xA0, "PC-98/C20"},
          {0xA1, "PC-98/C24"}, {0xA2, "PC-98/E"}, {0xA3, "PC-98/Local Bus"}, {0xA4, "PC-98/Card"},
          {0xA5, "PCI Express"}, {0xA6, "PCI Express x1"}, {0xA7, "PCI Express x2"},
          {0xA8, "PCI Express x4"}, {0xA9, "PCI Express x8"}, {0xAA, "PCI Express x16"},
          {0xAB, "PCI Express Gen 2"}, {0xAC, "PCI Express Gen 2 x1"}, {0xAD, "PCI Express Gen 2 x2"},
          {0xAE, "PCI Express Gen 2 x4"}, {0xAF, "PCI Express Gen 2 x8"}, {0xB0, "PCI Express Gen 2 x16"},
          {0xB1, "PCI Express Gen 3"}, {0xB2, "PCI Express Gen 3 x1"}, {0xB3, "PCI Express Gen 3 x2"},
          {0xB4, "PCI Express Gen 3 x4"}, {0xB5, "PCI Express Gen 3 x8"}, {0xB6, "PCI Express Gen 3 x16"}}},
        {"SystemSlot.GetSlotDataBusWidth", 9, 17, 0x06,
         [](const TSMBios& r, uint8_t) { return r.SystemSlotInfo()[0]->GetSlotDataBusWidth(); },
         {{0x01, "Other"}, {0x03, "8 bit"}, {0x04, "16 bit"}, {0x05, "32 bit"}, {0x06, "64 bit"},
          {0x07, "128 bit"}, {0x08, "1x or x1"}, {0x09, "2x or x2"}, {0x0A, "4x or x4"},
          {0x0B, "8x or x8"}, {0x0C, "12x or x12"}, {0x0D, "16x or x16"}, {0x0E, "32x or x32"}}},
        {"SystemSlot.GetCurrentUsage", 9, 17, 0x07,
         [](const TSMBios& r, uint8_t) { return r.SystemSlotInfo()[0]->GetCurrentUsage(); },
         {{0x01, "Other"}, {0x03, "Available"}, {0x04, "In use"}}},
        {"SystemSlot.GetSlotLength", 9, 17, 0x08,
         [](const TSMBios& r, uint8_t) { return r.SystemSlotInfo()[0]->GetSlotLength(); },
         {{0x01, "Other"}, {0x03, "Short Length"}, {0x04, "Long Length"}}},
        {"Battery.GetDeviceChemistry", 22, 26, 0x09,
         [](const TSMBios& r, uint8_t) { return r.BatteryInformation()[0]->GetDeviceChemistry(); },
         {{0x01, "Other"}, {0x03, "Lead Acid"}, {0x04, "Nickel Cadmium"}, {0x05, "Nickel metal hydride"},
          {0x06, "Lithium-ion"}, {0x07, "Zinc air"}, {0x08, "Lithium Polymer"}}},
        {"BuiltInPointingDevice.GetType", 21, 7, 0x04,
         [](const TSMBios& r, uint8_t) { return Narrow(r.BuiltInPointingDeviceInformation()[0]->GetType()); },
         {{0x01, "Other"}, {0x03, "Mouse"}, {0x04, "Track Ball"}, {0x05, "Track Point"},
          {0x06, "Glide Point"}, {0x07, "Touch Pad"}, {0x08, "Touch Screen"}, {0x09, "Optical Sensor"}}},
        {"BuiltInPointingDevice.GetInterface", 21, 7, 0x05,
         [](const TSMBios& r, uint8_t) {
             return Narrow(r.BuiltInPointingDeviceInformation()[0]->GetInterface());
         },
         {{0x01, "Other"}, {0x03, "Serial"}, {0x04, "PS/2"}, {0x05, "Infrared"}, {0x06, "HP-HIL"},
          {0x07, "Bus mouse"}, {0x08, "ADB (Apple Desktop Bus)"}, {0xA0, "Bus mouse DB-9"},
          {0xA1, "Bus mouse micro-DIN"}, {0xA2, "USB"}}},
    };
    return lists;
}

// One structure of the list's type with Code at the list's offset.
std::unique_ptr<TSMBios> WithCode(const CodeList& list, uint8_t code) {
    Bytes body = Body(list.Length);
    body[list.Offset - 4] = code;
    return Reader(Table({Structure{list.Type, 0x0100, body, {}}}));
}

}  // namespace

TEST(CodeTables, EveryCodeGivesItsRowOrUnknown) {
    for (const CodeList& list : Lists()) {
        SCOPED_TRACE(list.Name);
        for (int code = 0; code <= 0xFF; ++code) {
            const auto reader = WithCode(list, static_cast<uint8_t>(code));
            const auto row = list.Rows.find(code);
            const std::string expected = row != list.Rows.end() ? row->second : "Unknown";
            EXPECT_EQ(list.Decode(*reader, static_cast<uint8_t>(code)), expected) << "code " << code;
        }
    }
}

// The connector decoder reads the caller's code, never the record's fields.
TEST(CodeTables, ConnectorTypeDecodesTheCallersCode) {
    Bytes body = Body(9);
    body[0x05 - 4] = 0x0F;  // internal: PS/2
    body[0x07 - 4] = 0x0B;  // external: RJ-45
    const auto r = Reader(Table({Structure{8, 0x0100, body, {}}}));
    const auto* port = r->PortConnectorInfo()[0];
    EXPECT_EQ(port->GetConnectorType(port->RAWPortConnectorInformation->InternalConnectorType), "PS/2");
    EXPECT_EQ(port->GetConnectorType(port->RAWPortConnectorInformation->ExternalConnectorType), "RJ-45");
    EXPECT_EQ(port->GetConnectorType(0x23), "Unknown");
}

TEST(CodeTables, BothInterleaveDecodersShareOneTable) {
    for (int code = 0; code <= 0xFF; ++code) {
        Bytes body = Body(18);
        body[0x06 - 4] = static_cast<uint8_t>(code);
        body[0x07 - 4] = static_cast<uint8_t>(code);
        const auto r = Reader(Table({Structure{5, 0x0100, body, {}}}));
        const auto* mc = r->MemoryControllerInfo()[0];
        EXPECT_EQ(mc->GetSupportedInterleaveDescr(), mc->GetCurrentInterleaveDescr()) << code;
    }
}
