// Cross-check on the real tables: the strings, memory sizes, enabled flags,
// battery dates, probe locations and statuses that these decoders give agree
// with an independent decoder's text output (dmidecode/NAME.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "support/dmidecode.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

// Texts that differ by design, each listed once: what the other decoder prints
// and what these decoders give for the same field.
struct KnownDifference {
    const char* Printed;
    const char* Ours;
    const char* Why;
};
constexpr KnownDifference kNotSpecified{"Not Specified", "", "string number 0 names no string"};
constexpr KnownDifference kBadIndex{"<BAD INDEX>", "", "string number past the last string"};
// The other decoder's marker for a code outside its list, matched by its start.
constexpr KnownDifference kOutOfList{"<OUT OF ", "Unknown",
                                     "location, device type or status code without a row"};
constexpr KnownDifference kSizeUnknown{"Unknown", "0", "memory device Size FFFFh: firmware states no size"};

// A string field as the other decoder prints it.
std::string AsPrinted(const std::string& ours, uint8_t number) {
    if (number == 0) return kNotSpecified.Printed;
    if (ours.empty()) return kBadIndex.Printed;
    return ours;
}

// Tables where the other decoder stops early, so only its first records are
// compared; everywhere else both list the same structures.
struct EarlyStop {
    const char* Fixture;
    const char* Why;
};
constexpr EarlyStop kEarlyStops[] = {
    {"hyperv-vm", "damaged table (a zero-length header): the other decoder stops after 5 structures"},
};

bool StopsEarly(const std::string& fixture) {
    for (const EarlyStop& e : kEarlyStops)
        if (fixture == e.Fixture) return true;
    return false;
}

struct Checker {
    std::string Fixture;
    std::vector<DmiRecord> All;
    int Compared = 0;

    // The other decoder's records of Type; our objects must carry the same handles
    // in the same order (it may stop earlier on a damaged table).
    template <class Table, class Check>
    void Each(int Type, const Table& table, Check check) {
        const auto records = RecordsOfType(All, Type);
        if (StopsEarly(Fixture))
            ASSERT_LE(records.size(), table.size()) << Fixture << " type " << Type;
        else
            ASSERT_EQ(records.size(), table.size()) << Fixture << " type " << Type;
        for (size_t i = 0; i < records.size(); ++i) check(records[i], table[i]);
    }

    void Handle(const DmiRecord& rec, uint16_t handle) {
        EXPECT_EQ(rec.Handle, handle) << Fixture << " type " << rec.Type;
    }

    void Text(const DmiRecord& rec, const std::string& key, const std::string& ours) {
        const auto value = rec.Value(key);
        if (!value) return;
        ++Compared;
        if (value->rfind(kOutOfList.Printed, 0) == 0 && ours == kOutOfList.Ours) return;
        EXPECT_EQ(*value, ours) << Fixture << " handle " << rec.Handle << " " << key;
    }

    void String(const DmiRecord& rec, const std::string& key, const std::string& ours, uint8_t number) {
        const auto value = rec.Value(key);
        if (!value) return;  // not printed for a structure this short
        ++Compared;
        EXPECT_EQ(*value, AsPrinted(ours, number))
            << Fixture << " handle " << rec.Handle << " " << key << " (string " << int(number) << ")";
    }
};

// "16 GB", "512 MB", "2048 kB", "No Module Installed" in megabytes.
long long PrintedMegabytes(const std::string& text) {
    if (text == "No Module Installed") return 0;
    if (text == kSizeUnknown.Printed) return std::stoll(kSizeUnknown.Ours);
    unsigned long long n = 0;
    char unit[8] = {};
    if (std::sscanf(text.c_str(), "%llu %7s", &n, unit) != 2) return -1;
    const std::string u = unit;
    if (u == "TB") return static_cast<long long>(n << 20);
    if (u == "GB") return static_cast<long long>(n << 10);
    if (u == "MB") return static_cast<long long>(n);
    if (u == "kB") return static_cast<long long>(n >> 10);
    return -1;
}

// An OLE date as the other decoder prints the packed date: "YYYY-MM-DD".
std::string PrintedDate(double date) {
    using namespace std::chrono;
    const year_month_day ymd{sys_days{year{1899} / December / 30} + days{std::llround(date)}};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return buf;
}

}  // namespace

TEST(FixtureCrossCheck, PrintedDateHelper) {
    EXPECT_EQ(PrintedDate(0), "1899-12-30");
    EXPECT_EQ(PrintedDate(36585), "2000-02-29");
    EXPECT_EQ(PrintedDate(75971), "2107-12-31");
}

TEST(FixtureCrossCheck, AgreesWithDmidecode) {
    int compared = 0;
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const auto reader = FixtureReader(name);
        Checker c{name, ParseDmidecode(FixtureDmidecode(name))};

        c.Each(17, reader->MemoryDeviceInfo(), [&](const DmiRecord& rec, const TMemoryDeviceInformation* o) {
            const auto* raw = o->RAWMemoryDeviceInfo;
            c.Handle(rec, raw->Header.Handle);
            if (const auto size = rec.Value("Size")) {
                ++c.Compared;
                EXPECT_EQ(PrintedMegabytes(*size), static_cast<long long>(o->GetSize()))
                    << name << " handle " << rec.Handle << " Size " << *size;
            }
            c.String(rec, "Locator", o->GetDeviceLocatorStr(), raw->DeviceLocator);
            c.String(rec, "Bank Locator", o->GetBankLocatorStr(), raw->BankLocator);
            c.String(rec, "Manufacturer", o->ManufacturerStr(), raw->Manufacturer);
            c.String(rec, "Serial Number", o->SerialNumberStr(), raw->SerialNumber);
            c.String(rec, "Asset Tag", o->AssetTagStr(), raw->AssetTag);
            c.String(rec, "Part Number", o->PartNumberStr(), raw->PartNumber);
        });
        c.Each(6, reader->MemoryModuleInfo(), [&](const DmiRecord& rec, const TMemoryModuleInformation* o) {
            const auto* raw = o->RAWMemoryModuleInformation;
            c.Handle(rec, raw->Header.Handle);
            c.String(rec, "Socket Designation", o->GetSocketDesignationDescr(), raw->SocketDesignation);
        });
        c.Each(8, reader->PortConnectorInfo(), [&](const DmiRecord& rec, const TPortConnectorInformation* o) {
            const auto* raw = o->RAWPortConnectorInformation;
            c.Handle(rec, raw->Header.Handle);
            c.String(rec, "Internal Reference Designator", o->InternalReferenceDesignatorStr(),
                     raw->InternalReferenceDesignator);
            c.String(rec, "External Reference Designator", o->ExternalReferenceDesignatorStr(),
                     raw->ExternalReferenceDesignator);
        });
        c.Each(9, reader->SystemSlotInfo(), [&](const DmiRecord& rec, const TSystemSlotInformation* o) {
            const auto* raw = o->RAWSystemSlotInformation;
            c.Handle(rec, raw->Header.Handle);
            c.String(rec, "Designation", o->SlotDesignationStr(), raw->SlotDesignation);
        });
        c.Each(10, reader->OnBoardSystemInfo(), [&](const DmiRecord& rec, const TOnBoardSystemInformation* o) {
            const auto* raw = o->RAWOnBoardSystemInfo;
            c.Handle(rec, raw->Header.Handle);
            // The first device's fields come first in the other decoder's record.
            c.String(rec, "Description", o->GetDescription(), raw->DescriptionString);
            if (const auto status = rec.Value("Status")) {
                ++c.Compared;
                EXPECT_EQ(*status, o->Enabled() ? "Enabled" : "Disabled") << name << " handle " << rec.Handle;
            }
        });
        c.Each(22, reader->BatteryInformation(), [&](const DmiRecord& rec, const TBatteryInformation* o) {
            const auto* raw = o->RAWBatteryInfo;
            c.Handle(rec, raw->Header.Handle);
            c.String(rec, "Location", o->GetLocationStr(), raw->Location);
            c.String(rec, "Manufacturer", o->GetManufacturerStr(), raw->Manufacturer);
            c.String(rec, "Manufacture Date", o->GetManufacturerDateStr(), raw->ManufacturerDate);
            c.String(rec, "Serial Number", o->GetSerialNumberStr(), raw->SerialNumber);
            c.String(rec, "Name", o->GetDeviceNameStr(), raw->DeviceName);
            c.String(rec, "SBDS Version", o->GetSBDSVersionNumberStr(), raw->SBDSVersionNumber);
            c.String(rec, "SBDS Chemistry", o->GetSBDSDeviceChemistryStr(), raw->SBDSDeviceChemistry);
            // Printed only when the date string is absent.
            if (const auto date = rec.Value("SBDS Manufacture Date")) {
                ++c.Compared;
                EXPECT_EQ(*date, PrintedDate(o->GetSBDSManufacturerDate())) << name << " handle " << rec.Handle;
            }
        });
        c.Each(26, reader->VoltageProbeInformation(), [&](const DmiRecord& rec, const TVoltageProbeInformation* o) {
            c.Handle(rec, o->RAWVoltageProbeInfo->Header.Handle);
            c.String(rec, "Description", o->GetDescriptionStr(), o->RAWVoltageProbeInfo->Description);
                   c.Text(rec, "Location", o->GetLocation());
                   c.Text(rec, "Status", o->GetStatus());
        });
        c.Each(27, reader->CoolingDeviceInformation(), [&](const DmiRecord& rec, const TCoolingDeviceInformation* o) {
            c.Handle(rec, o->RAWCoolingDeviceInfo->Header.Handle);
            c.String(rec, "Description", o->GetDescriptionStr(), o->RAWCoolingDeviceInfo->Description);
            c.Text(rec, "Type", o->GetDeviceType());
            c.Text(rec, "Status", o->GetStatus());
        });
        c.Each(28, reader->TemperatureProbeInformation(),
               [&](const DmiRecord& rec, const TTemperatureProbeInformation* o) {
                   c.Handle(rec, o->RAWTemperatureProbeInfo->Header.Handle);
                   c.String(rec, "Description", o->GetDescriptionStr(), o->RAWTemperatureProbeInfo->Description);
                   c.Text(rec, "Location", o->GetLocation());
                   c.Text(rec, "Status", o->GetStatus());
               });
        c.Each(29, reader->ElectricalCurrentProbeInformation(),
               [&](const DmiRecord& rec, const TElectricalCurrentProbeInformation* o) {
                   c.Handle(rec, o->RAWElectricalCurrentProbeInfo->Header.Handle);
                   c.String(rec, "Description", o->GetDescriptionStr(),
                            o->RAWElectricalCurrentProbeInfo->Description);
                   c.Text(rec, "Location", o->GetLocation());
                   c.Text(rec, "Status", o->GetStatus());
               });
        compared += c.Compared;
    }
    std::printf("compared %d fields\n", compared);
}
