#pragma once

// Code tables of the connector and slot family: port connector (type 8),
// system slot (type 9) and on-board devices (types 10 and 41).

#include "smbios/catalog/codes.h"

namespace usmbios::catalog {

// Internal and external connector types.
inline constexpr TCode kConnectorTypesRows[] = {
    {0x00, "None"},
    {0x01, "Centronics"},
    {0x02, "Mini Centronics"},
    {0x03, "Proprietary"},
    {0x04, "DB-25 male", "DB-25 pin male"},
    {0x05, "DB-25 female", "DB-25 pin female"},
    {0x06, "DB-15 male", "DB-15 pin male"},
    {0x07, "DB-15 female", "DB-15 pin female"},
    {0x08, "DB-9 male", "DB-9 pin male"},
    {0x09, "DB-9 female", "DB-9 pin female"},
    {0x0A, "RJ-11"},
    {0x0B, "RJ-45"},
    {0x0C, "50 Pin MiniSCSI", "50-pin MiniSCSI"},
    {0x0D, "Mini DIN", "Mini-DIN"},
    {0x0E, "Micro DIN", "Micro-DIN"},
    {0x0F, "PS/2"},
    {0x10, "Infrared"},
    {0x11, "HP-HIL"},
    {0x12, "Access Bus (USB)"},
    {0x13, "SSA SCSI"},
    {0x14, "Circular DIN-8 male"},
    {0x15, "Circular DIN-8 female"},
    {0x16, "On Board IDE"},
    {0x17, "On Board Floppy"},
    {0x18, "9 Pin Dual Inline (pin 10 cut)", "9-pin Dual Inline (pin 10 cut)"},
    {0x19, "25 Pin Dual Inline (pin 26 cut)", "25-pin Dual Inline (pin 26 cut)"},
    {0x1A, "50 Pin Dual Inline", "50-pin Dual Inline"},
    {0x1B, "68 Pin Dual Inline", "68-pin Dual Inline"},
    {0x1C, "On Board Sound Input From CD-ROM", "On Board Sound Input from CD-ROM"},
    {0x1D, "Mini Centronics Type-14", "Mini-Centronics Type-14"},
    {0x1E, "Mini Centronics Type-26", "Mini-Centronics Type-26"},
    {0x1F, "Mini Jack (headphones)", "Mini-jack (headphones)"},
    {0x20, "BNC"},
    {0x21, "IEEE 1394", "1394"},
    {0x22, "SAS/SATA Plug Receptacle"},
    {0x23, "USB Type-C Receptacle", kUnknown},
    {0xA0, "PC-98"},
    {0xA1, "PC-98 Hireso", "PC-98Hireso"},
    {0xA2, "PC-H98"},
    {0xA3, "PC-98 Note", "PC-98Note"},
    {0xA4, "PC-98 Full", "PC-98Full"},
    {0xFF, "Other", "Other  Use Reference Designator Strings to supply information"},
};
inline constexpr TCodeTable kConnectorTypes{.Codes = kConnectorTypesRows};
static_assert(IsWellFormed(kConnectorTypes));

// Port types.
inline constexpr TCode kPortTypesRows[] = {
    {0x00, "None"},
    {0x01, "Parallel Port XT/AT Compatible"},
    {0x02, "Parallel Port PS/2"},
    {0x03, "Parallel Port ECP"},
    {0x04, "Parallel Port EPP"},
    {0x05, "Parallel Port ECP/EPP"},
    {0x06, "Serial Port XT/AT Compatible"},
    {0x07, "Serial Port 16450 Compatible"},
    {0x08, "Serial Port 16550 Compatible"},
    {0x09, "Serial Port 16550A Compatible"},
    {0x0A, "SCSI Port"},
    {0x0B, "MIDI Port"},
    {0x0C, "Joystick Port", "Joy Stick Port"},
    {0x0D, "Keyboard Port"},
    {0x0E, "Mouse Port"},
    {0x0F, "SSA SCSI"},
    {0x10, "USB"},
    {0x11, "Firewire (IEEE P1394)", "FireWire (IEEE P1394)"},
    {0x12, "PCMCIA Type I", "PCMCIA Type I2"},
    {0x13, "PCMCIA Type II"},
    {0x14, "PCMCIA Type III"},
    {0x15, "Cardbus"},
    {0x16, "Access Bus Port"},
    {0x17, "SCSI II"},
    {0x18, "SCSI Wide"},
    {0x19, "PC-98"},
    {0x1A, "PC-98 Hireso", "PC-98-Hireso"},
    {0x1B, "PC-H98"},
    {0x1C, "Video Port"},
    {0x1D, "Audio Port"},
    {0x1E, "Modem Port"},
    {0x1F, "Network Port"},
    {0x20, "SATA"},
    {0x21, "SAS"},
    {0x22, "MFDP (Multi-Function Display Port)", kUnknown},
    {0x23, "Thunderbolt", kUnknown},
    {0xA0, "8251 Compatible"},
    {0xA1, "8251 FIFO Compatible"},
    {0xFF, "Other"},
};
inline constexpr TCodeTable kPortTypes{.Codes = kPortTypesRows};
static_assert(IsWellFormed(kPortTypes));

// System slot types (offset 05h).
inline constexpr TCode kSlotTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "ISA"},
    {0x04, "MCA"},
    {0x05, "EISA"},
    {0x06, "PCI"},
    {0x07, "PC Card (PCMCIA)"},
    {0x08, "VLB", "VL-VESA"},
    {0x09, "Proprietary"},
    {0x0A, "Processor Card", "Processor Card Slot"},
    {0x0B, "Proprietary Memory Card", "Proprietary Memory Card Slot"},
    {0x0C, "I/O Riser Card", "I/O Riser Card Slot"},
    {0x0D, "NuBus"},
    {0x0E, "PCI-66", "PCI  66MHz Capable"},
    {0x0F, "AGP"},
    {0x10, "AGP 2x", "AGP 2X"},
    {0x11, "AGP 4x", "AGP 4X"},
    {0x12, "PCI-X"},
    {0x13, "AGP 8x", "AGP 8X"},
    {0x14, "M.2 Socket 1-DP", kUnknown},
    {0x15, "M.2 Socket 1-SD", kUnknown},
    {0x16, "M.2 Socket 2", kUnknown},
    {0x17, "M.2 Socket 3", kUnknown},
    {0x18, "MXM Type I", kUnknown},
    {0x19, "MXM Type II", kUnknown},
    {0x1A, "MXM Type III", kUnknown},
    {0x1B, "MXM Type III-HE", kUnknown},
    {0x1C, "MXM Type IV", kUnknown},
    {0x1D, "MXM 3.0 Type A", kUnknown},
    {0x1E, "MXM 3.0 Type B", kUnknown},
    {0x1F, "PCI Express 2 SFF-8639 (U.2)", kUnknown},
    {0x20, "PCI Express 3 SFF-8639 (U.2)", kUnknown},
    {0x21, "PCI Express Mini 52-pin with bottom-side keep-outs", kUnknown},
    {0x22, "PCI Express Mini 52-pin without bottom-side keep-outs", kUnknown},
    {0x23, "PCI Express Mini 76-pin", kUnknown},
    {0x24, "PCI Express 4 SFF-8639 (U.2)", kUnknown},
    {0x25, "PCI Express 5 SFF-8639 (U.2)", kUnknown},
    {0x26, "OCP NIC 3.0 Small Form Factor (SFF)", kUnknown},
    {0x27, "OCP NIC 3.0 Large Form Factor (LFF)", kUnknown},
    {0x28, "OCP NIC Prior to 3.0", kUnknown},
    {0x30, "CXL FLexbus 1.0", kUnknown},
    {0xA0, "PC-98/C20"},
    {0xA1, "PC-98/C24"},
    {0xA2, "PC-98/E"},
    {0xA3, "PC-98/Local Bus"},
    {0xA4, "PC-98/Card"},
    {0xA5, "PCI Express"},
    {0xA6, "PCI Express x1"},
    {0xA7, "PCI Express x2"},
    {0xA8, "PCI Express x4"},
    {0xA9, "PCI Express x8"},
    {0xAA, "PCI Express x16"},
    {0xAB, "PCI Express 2", "PCI Express Gen 2"},
    {0xAC, "PCI Express 2 x1", "PCI Express Gen 2 x1"},
    {0xAD, "PCI Express 2 x2", "PCI Express Gen 2 x2"},
    {0xAE, "PCI Express 2 x4", "PCI Express Gen 2 x4"},
    {0xAF, "PCI Express 2 x8", "PCI Express Gen 2 x8"},
    {0xB0, "PCI Express 2 x16", "PCI Express Gen 2 x16"},
    {0xB1, "PCI Express 3", "PCI Express Gen 3"},
    {0xB2, "PCI Express 3 x1", "PCI Express Gen 3 x1"},
    {0xB3, "PCI Express 3 x2", "PCI Express Gen 3 x2"},
    {0xB4, "PCI Express 3 x4", "PCI Express Gen 3 x4"},
    {0xB5, "PCI Express 3 x8", "PCI Express Gen 3 x8"},
    {0xB6, "PCI Express 3 x16", "PCI Express Gen 3 x16"},
    {0xB8, "PCI Express 4"},
    {0xB9, "PCI Express 4 x1"},
    {0xBA, "PCI Express 4 x2"},
    {0xBB, "PCI Express 4 x4"},
    {0xBC, "PCI Express 4 x8"},
    {0xBD, "PCI Express 4 x16"},
    {0xBE, "PCI Express 5"},
    {0xBF, "PCI Express 5 x1"},
    {0xC0, "PCI Express 5 x2"},
    {0xC1, "PCI Express 5 x4"},
    {0xC2, "PCI Express 5 x8"},
    {0xC3, "PCI Express 5 x16"},
    {0xC4, "PCI Express 6+"},
    {0xC5, "EDSFF E1"},
    {0xC6, "EDSFF E3"},
};
inline constexpr TCodeTable kSlotTypes{.Codes = kSlotTypesRows, .ClassLast = 0xB6};
static_assert(IsWellFormed(kSlotTypes));

// System slot data bus width (offset 06h) and physical width.
inline constexpr TCode kSlotDataBusWidthsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "8-bit", "8 bit"},
    {0x04, "16-bit", "16 bit"},
    {0x05, "32-bit", "32 bit"},
    {0x06, "64-bit", "64 bit"},
    {0x07, "128-bit", "128 bit"},
    {0x08, "x1", "1x or x1"},
    {0x09, "x2", "2x or x2"},
    {0x0A, "x4", "4x or x4"},
    {0x0B, "x8", "8x or x8"},
    {0x0C, "x12", "12x or x12"},
    {0x0D, "x16", "16x or x16"},
    {0x0E, "x32", "32x or x32"},
};
inline constexpr TCodeTable kSlotDataBusWidths{.Codes = kSlotDataBusWidthsRows};
static_assert(IsWellFormed(kSlotDataBusWidths));

// System slot current usage (offset 07h).
inline constexpr TCode kSlotUsagesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Available"},
    {0x04, "In Use", "In use"},
    {0x05, "Unavailable"},
};
inline constexpr TCodeTable kSlotUsages{.Codes = kSlotUsagesRows, .ClassLast = 0x04};
static_assert(IsWellFormed(kSlotUsages));

// System slot length (offset 08h).
inline constexpr TCode kSlotLengthsRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Short", "Short Length"},
    {0x04, "Long", "Long Length"},
    {0x05, "2.5\" drive form factor"},
    {0x06, "3.5\" drive form factor"},
};
inline constexpr TCodeTable kSlotLengths{.Codes = kSlotLengthsRows, .ClassLast = 0x04};
static_assert(IsWellFormed(kSlotLengths));

// On-board device types, bits 6..0 (bit 7 is the enabled flag).
inline constexpr TCode kOnboardDeviceTypesRows[] = {
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Video"},
    {0x04, "SCSI Controller"},
    {0x05, "Ethernet"},
    {0x06, "Token Ring"},
    {0x07, "Sound"},
    {0x08, "PATA Controller"},
    {0x09, "SATA Controller"},
    {0x0A, "SAS Controller"},
    {0x0B, "Wireless LAN"},
    {0x0C, "Bluetooth"},
    {0x0D, "WWAN"},
    {0x0E, "eMMC"},
    {0x0F, "NVMe Controller"},
    {0x10, "UFS Controller"},
};
inline constexpr TCodeTable kOnboardDeviceTypes{.Codes = kOnboardDeviceTypesRows, .ClassLast = 0x0A};
static_assert(IsWellFormed(kOnboardDeviceTypes));

// System slot height.
inline constexpr TCode kSlotHeightsRows[] = {
    {0x00, "Not applicable"},
    {0x01, "Other"},
    {0x02, "Unknown"},
    {0x03, "Full height"},
    {0x04, "Low-profile"},
};
inline constexpr TCodeTable kSlotHeights{.Codes = kSlotHeightsRows};
static_assert(IsWellFormed(kSlotHeights));

}  // namespace usmbios::catalog
