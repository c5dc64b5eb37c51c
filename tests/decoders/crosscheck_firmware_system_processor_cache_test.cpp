// Cross-check against an independent decoder: on every real table, the fields
// that both render alike agree with the dmidecode text beside the table.
//
// dmidecode prints "Not Specified" for string number 0, "<BAD INDEX>" for a number
// past the last string, and shows bytes below 20h and from 7Fh up as '.'. Fields it
// does not print (a structure too short for them) are not compared.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "support/dmidecode.h"
#include "support/fixtures.h"

using namespace usmbios;
using namespace nimra_test;

namespace {

// Texts of this system that differ from dmidecode's by design: (field, ours, theirs).
struct KnownDifference {
    std::string_view Field;
    std::string_view Ours;
    std::string_view Theirs;
};
constexpr KnownDifference kKnownDifferences[] = {
    // dmidecode writes "associative" in lower case after "Set-".
    {"Associativity", "2-way Set-Associative", "2-way Set-associative"},
    {"Associativity", "4-way Set-Associative", "4-way Set-associative"},
    {"Associativity", "8-way Set-Associative", "8-way Set-associative"},
    {"Associativity", "12-way Set-Associative", "12-way Set-associative"},
    {"Associativity", "16-way Set-Associative", "16-way Set-associative"},
    {"Associativity", "20-way Set-Associative", "20-way Set-associative"},
    {"Associativity", "24-way Set-Associative", "24-way Set-associative"},
    {"Associativity", "32-way Set-Associative", "32-way Set-associative"},
    {"Associativity", "48-way Set-Associative", "48-way Set-associative"},
    {"Associativity", "64-way Set-Associative", "64-way Set-associative"},
};

bool IsKnownDifference(std::string_view field, std::string_view ours, std::string_view theirs) {
    for (const auto& d : kKnownDifferences)
        if (d.Field == field && d.Ours == ours && d.Theirs == theirs) return true;
    return false;
}

// What dmidecode prints for string number Number whose text we decoded as Ours.
std::string AsDmidecodePrints(const std::string& ours, int number) {
    if (number == 0) return "Not Specified";
    std::string out = ours;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) c = '.';
    }
    return out;
}

struct Checker {
    std::string Fixture;
    int Compared = 0;
    int BadIndex = 0;

    // One string field: dmidecode's text (when it printed the field) against ours.
    void String(const DmiRecord& rec, const std::string& key, int number, const std::string& ours) {
        const auto theirs = rec.Value(key);
        if (!theirs) return;
        Item(rec, key, *theirs, number, ours);
    }

    void Item(const DmiRecord& rec, const std::string& key, const std::string& theirs, int number,
              const std::string& ours) {
        SCOPED_TRACE(Fixture + " handle " + std::to_string(rec.Handle) + " " + key);
        if (theirs == "<BAD INDEX>") {
            // The number names no string of the set: ours is the empty string.
            EXPECT_EQ(ours, "");
            ++BadIndex;
            return;
        }
        EXPECT_EQ(theirs, AsDmidecodePrints(ours, number));
        ++Compared;
    }

    void Text(const DmiRecord& rec, const std::string& key, const std::string& ours) {
        const auto theirs = rec.Value(key);
        if (!theirs) return;
        SCOPED_TRACE(Fixture + " handle " + std::to_string(rec.Handle) + " " + key);
        if (*theirs != ours) {
            EXPECT_TRUE(IsKnownDifference(key, ours, *theirs)) << ours << " vs " << *theirs;
        }
        ++Compared;
    }
};

// A copy of the handle: the packed field cannot bind to a reference.
template <class Record>
uint16_t HandleOf(const Record* raw) {
    return raw->Header.Handle;
}

// "256 kB", "1 MB", "Not Installed" in kilobytes.
std::optional<int64_t> SizeKB(const std::string& text) {
    if (text == "Not Installed") return 0;
    long long n = 0;
    char unit[8] = {};
    if (std::sscanf(text.c_str(), "%lld %7s", &n, unit) != 2) return std::nullopt;
    const std::string u = unit;
    if (u == "kB") return n;
    if (u == "MB") return n * 1024;
    if (u == "GB") return n * 1024 * 1024;
    return std::nullopt;
}

// dmidecode's voltage: "1.2 V", "Unknown", or every legacy value set ("5.0 V 3.3 V");
// ours is the first legacy value.
std::string VoltageAsDmidecodePrints(double volts, uint8_t code) {
    if ((code & 0x80) == 0 && (code & 0x07) == 0) return "Unknown";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f V", volts);
    return buf;
}

std::string FirstVoltage(const std::string& theirs) {
    const auto v = theirs.find(" V");
    return v == std::string::npos ? theirs : theirs.substr(0, v + 2);
}

template <class Table>
std::vector<DmiRecord> Matched(Checker& ck, const std::vector<DmiRecord>& all, int type, const Table& ours,
                               bool firstOnly = false) {
    std::vector<DmiRecord> theirs = RecordsOfType(all, type);
    if (firstOnly && theirs.size() > 1) theirs.resize(1);
    // dmidecode stops at a damaged header (hyperv-vm) and may list fewer.
    EXPECT_LE(theirs.size(), ours.size()) << ck.Fixture << " type " << type;
    if (theirs.size() > ours.size()) theirs.resize(ours.size());
    return theirs;
}

void CheckFixture(const std::string& name, Checker& ck) {
    const auto reader = FixtureReader(name);
    const auto all = ParseDmidecode(FixtureDmidecode(name));
    if (const auto* bios = reader->BiosInfo(); bios && bios->RAWBiosInformation) {
        const auto* raw = bios->RAWBiosInformation;
        const auto recs = RecordsOfType(all, 0);
        if (!recs.empty()) {
            ASSERT_EQ(recs[0].Handle, HandleOf(raw)) << name;
            ck.String(recs[0], "Vendor", raw->Vendor, bios->VendorStr());
            ck.String(recs[0], "Version", raw->Version, bios->VersionStr());
            ck.String(recs[0], "Release Date", raw->ReleaseDate, bios->ReleaseDateStr());
        }
    }
    if (const auto* sys = reader->SysInfo(); sys && sys->RAWSystemInformation) {
        const auto* raw = sys->RAWSystemInformation;
        const auto recs = RecordsOfType(all, 1);
        if (!recs.empty()) {
            ASSERT_EQ(recs[0].Handle, HandleOf(raw)) << name;
            ck.String(recs[0], "Manufacturer", raw->Manufacturer, sys->ManufacturerStr());
            ck.String(recs[0], "Product Name", raw->ProductName, sys->ProductNameStr());
            ck.String(recs[0], "Version", raw->Version, sys->VersionStr());
            ck.String(recs[0], "Serial Number", raw->SerialNumber, sys->SerialNumberStr());
            ck.String(recs[0], "SKU Number", raw->SKUNumber, sys->SKUNumberStr());
            ck.String(recs[0], "Family", raw->Family, sys->FamilyStr());
        }
    }
    {
        const auto& table = reader->BaseBoardInfo();
        const auto recs = Matched(ck, all, 2, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            const auto* o = table[k];
            const auto* raw = o->RAWBaseBoardInformation;
            ASSERT_EQ(recs[k].Handle, HandleOf(raw)) << name;
            ck.String(recs[k], "Manufacturer", raw->Manufacturer, o->ManufacturerStr());
            ck.String(recs[k], "Product Name", raw->Product, o->ProductStr());
            ck.String(recs[k], "Version", raw->Version, o->VersionStr());
            ck.String(recs[k], "Serial Number", raw->SerialNumber, o->SerialNumberStr());
            ck.String(recs[k], "Asset Tag", raw->AssetTag, o->AssetTagStr());
            ck.String(recs[k], "Location In Chassis", raw->LocationinChassis, o->LocationinChassisStr());
        }
    }
    {
        const auto& table = reader->EnclosureInfo();
        const auto recs = Matched(ck, all, 3, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            const auto* o = table[k];
            const auto* raw = o->RAWEnclosureInformation;
            ASSERT_EQ(recs[k].Handle, HandleOf(raw)) << name;
            ck.String(recs[k], "Manufacturer", raw->Manufacturer, o->ManufacturerStr());
            ck.String(recs[k], "Version", raw->Version, o->VersionStr());
            ck.String(recs[k], "Serial Number", raw->SerialNumber, o->SerialNumberStr());
            ck.String(recs[k], "Asset Tag", raw->AssetTagNumber, o->AssetTagNumberStr());
        }
    }
    {
        const auto& table = reader->ProcessorInfo();
        const auto recs = Matched(ck, all, 4, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            const auto* o = table[k];
            const auto* raw = o->RAWProcessorInformation;
            ASSERT_EQ(recs[k].Handle, HandleOf(raw)) << name;
            ck.String(recs[k], "Socket Designation", raw->SocketDesignation, o->SocketDesignationStr());
            ck.String(recs[k], "Manufacturer", raw->ProcessorManufacturer, o->ProcessorManufacturerStr());
            ck.String(recs[k], "Version", raw->ProcessorVersion, o->ProcessorVersionStr());
            ck.String(recs[k], "Serial Number", raw->SerialNumber, o->SerialNumberStr());
            ck.String(recs[k], "Asset Tag", raw->AssetTag, o->AssetTagStr());
            ck.String(recs[k], "Part Number", raw->PartNumber, o->PartNumberStr());
            if (const auto v = recs[k].Value("Voltage")) {
                SCOPED_TRACE(name + " handle " + std::to_string(HandleOf(raw)) + " Voltage");
                EXPECT_EQ(FirstVoltage(*v), VoltageAsDmidecodePrints(o->GetProcessorVoltaje(), raw->Voltaje));
                ++ck.Compared;
            }
        }
    }
    {
        const auto& table = reader->CacheInfo();
        const auto recs = Matched(ck, all, 7, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            const auto* o = table[k];
            const auto* raw = o->RAWCacheInformation;
            ASSERT_EQ(recs[k].Handle, HandleOf(raw)) << name;
            ck.String(recs[k], "Socket Designation", raw->SocketDesignation, o->SocketDesignationStr());
            const struct {
                const char* Key;
                uint16_t Field;
                int32_t Ours;
            } sizes[] = {{"Maximum Size", raw->MaximumCacheSize, o->GetMaximumCacheSize()},
                         {"Installed Size", raw->InstalledSize, o->GetInstalledCacheSize()}};
            for (const auto& s : sizes) {
                const auto v = recs[k].Value(s.Key);
                if (!v) continue;
                SCOPED_TRACE(name + " handle " + std::to_string(HandleOf(raw)) + " " + s.Key);
                const auto theirs = SizeKB(*v);
                ASSERT_TRUE(theirs.has_value()) << *v;
                // From SMBIOS 3.1 on dmidecode reads the 32-bit size fields at 13h/17h;
                // the 16-bit field reads FFFFh there when the size does not fit.
                if (*theirs != s.Ours && raw->Header.Length >= 0x1B && s.Field == 0xFFFF) continue;
                EXPECT_EQ(*theirs, s.Ours);
                ++ck.Compared;
            }
            ck.Text(recs[k], "Associativity", o->AssociativityStr());
        }
    }
    {
        const auto& table = reader->OEMStringsInfo();
        const auto recs = Matched(ck, all, 11, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            ASSERT_EQ(recs[k].Handle, HandleOf(table[k]->RAWOEMStringsInformation)) << name;
            for (const auto& f : recs[k].Fields) {
                int n = 0;
                if (std::sscanf(f.Key.c_str(), "String %d", &n) == 1)
                    ck.Item(recs[k], f.Key, f.Value, n, table[k]->GetOEMString(n));
            }
        }
    }
    {
        const auto& table = reader->SystemConfInfo();
        const auto recs = Matched(ck, all, 12, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            ASSERT_EQ(recs[k].Handle, HandleOf(table[k]->RAWSystemConfInformation)) << name;
            for (const auto& f : recs[k].Fields) {
                int n = 0;
                if (std::sscanf(f.Key.c_str(), "Option %d", &n) == 1)
                    ck.Item(recs[k], f.Key, f.Value, n, table[k]->GetConfString(n));
            }
        }
    }
    {
        const auto& table = reader->BIOSLanguageInfo();
        const auto recs = Matched(ck, all, 13, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            const auto* o = table[k];
            const auto* raw = o->RAWBIOSLanguageInformation;
            ASSERT_EQ(recs[k].Handle, HandleOf(raw)) << name;
            if (const auto* f = recs[k].Field("Installable Languages")) {
                for (size_t i = 0; i < f->Items.size(); ++i) {
                    const int n = static_cast<int>(i) + 1;
                    ck.Item(recs[k], "language " + std::to_string(n), f->Items[i], n, o->GetLanguageString(n));
                }
            }
            ck.String(recs[k], "Currently Installed Language", raw->CurrentLanguage, o->GetCurrentLanguageStr());
        }
    }
    {
        const auto& table = reader->GroupAssociationsInformation();
        const auto recs = Matched(ck, all, 14, table);
        for (size_t k = 0; k < recs.size(); ++k) {
            const auto* o = table[k];
            const auto* raw = o->RAWGroupAssociationsInformation;
            ASSERT_EQ(recs[k].Handle, HandleOf(raw)) << name;
            ck.String(recs[k], "Name", raw->GroupName, o->GetGroupName());
        }
    }
}

}  // namespace

TEST(DmidecodeCrossCheck, FirmwareSystemProcessorAndCacheFieldsAgree) {
    int compared = 0;
    for (const std::string& name : FixtureNames()) {
        Checker ck{name};
        CheckFixture(name, ck);
        compared += ck.Compared;
        if (ck.BadIndex)
            std::printf("%s: %d string numbers past the set (dmidecode <BAD INDEX>)\n", name.c_str(), ck.BadIndex);
    }
    EXPECT_GT(compared, 0);
}
