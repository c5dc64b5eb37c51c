// The identity report: placeholders, verdicts, virtual machines and the machine
// ID, on constructed tables and on every real table.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <tuple>

#include "smbios/identity/identity.h"
#include "support/builder.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

using usmbios::identity::IdentityOf;
using usmbios::identity::IsPlaceholder;
using usmbios::identity::TIdentity;
using usmbios::identity::TIdentityOptions;
using usmbios::identity::TVerdict;

const usmbios::identity::TComponent& Component(const TIdentity& Id, const std::string& Name) {
    for (const auto& c : Id.Components)
        if (c.Name == Name) return c;
    static const usmbios::identity::TComponent none{"<none>", "", ""};
    ADD_FAILURE() << "no component " << Name;
    return none;
}

TEST(Placeholders, Table) {
    const std::pair<const char*, bool> cases[] = {
        {"To Be Filled By O.E.M.", true}, {"to be filled by o.e.m.", true}, {"  Default string  ", true},
        {"System Serial Number", true},   {"Not Specified", true},          {"None", true},
        {"0123456789", true},             {"00000000", true},               {"XXXXXXXXXX", true},
        {"0", true},                      {"N/A", true},                    {"PF0ABC12", false},
        {"VMware-56 4d", false},          {"CZC1234XYZ", false},            {"", false},
        {"Defaults string", false},       {"1234567", false},               {"BSN12345678901234567", true},
        {"87654321", true},               {"/       /              /", true},
        {".XXXXXXX.XXXXXXXXXXXXXX.", true}, {"OEM Chassis Serial Number", true},
        {"A1-B2", false},                 {"00-00", true},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(IsPlaceholder(value), expected) << value;
}

// System (UUID, serial), board and chassis structures with the given (non-empty) strings.
Bytes IdentityTable(const Bytes& Uuid, const std::string& SystemSerial, const std::string& BoardSerial,
                    const std::string& ChassisSerial, const std::string& Manufacturer = "Nimra Works") {
    Structure system{1, 0x100, Body(27), {Manufacturer, "Model 7", "1.0", SystemSerial}};
    system.Body[0] = 1; system.Body[1] = 2; system.Body[2] = 3; system.Body[3] = 4;
    std::copy(Uuid.begin(), Uuid.end(), system.Body.begin() + 4);
    Structure board{2, 0x200, Body(15), {"Nimra Works", "Board 7", "A", BoardSerial}};
    board.Body[0] = 1; board.Body[1] = 2; board.Body[2] = 3; board.Body[3] = 4;
    Structure chassis{3, 0x300, Body(21), {"Nimra Works", "1", ChassisSerial, "Asset 9"}};
    chassis.Body[0] = 1; chassis.Body[1] = 3; chassis.Body[2] = 2; chassis.Body[3] = 3; chassis.Body[4] = 4;
    return Table({system, board, chassis});
}

const Bytes kUuid = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};

TEST(Placeholders, TemplateUuids) {
    for (const char* uuid : {"03000200-0400-0500-0006-000700080009", "00020003-0004-0005-0006-000700080009",
                             "00112233-4455-6677-8899-aabbccddeeff", "4c4c4544-0000-0010-8000-00c04f000000"})
        EXPECT_TRUE(usmbios::identity::IsPlaceholderUuid(uuid)) << uuid;
    EXPECT_FALSE(usmbios::identity::IsPlaceholderUuid("4c4c4544-0052-3010-8051-b2c04f324732"));
}

TEST(Identity, UuidByteOrderFollowsVersion) {
    const Bytes table = IdentityTable(kUuid, "S1", "B1", "C1");
    // 2.31 and 2.33 mean 2.3, 2.51 means 2.6.
    const std::tuple<int, int, const char*> cases[] = {
        {2, 6, "04030201-0605-0807-090a-0b0c0d0e0f10"},  {3, 0, "04030201-0605-0807-090a-0b0c0d0e0f10"},
        {2, 51, "04030201-0605-0807-090a-0b0c0d0e0f10"}, {2, 5, "01020304-0506-0708-090a-0b0c0d0e0f10"},
        {2, 31, "01020304-0506-0708-090a-0b0c0d0e0f10"}, {2, 33, "01020304-0506-0708-090a-0b0c0d0e0f10"},
    };
    for (const auto& [major, minor, uuid] : cases)
        EXPECT_EQ(IdentityOf(table, static_cast<uint8_t>(major), static_cast<uint8_t>(minor)).Uuid, uuid)
            << major << "." << minor;
}

// Values are shown without the firmware's padding, kept as stored beside, and
// the machine ID is the one their trimmed text always gave.
TEST(Identity, PaddingTrimmed) {
    const TIdentity padded = IdentityOf(IdentityTable(kUuid, "  S-1\t ", "B-1    ", "C-1", "Nimra Works   "), 3, 0);
    const auto& serial = Component(padded, "system serial number");
    EXPECT_EQ(serial.Value, "S-1");
    EXPECT_EQ(serial.Raw, "  S-1\t ");
    EXPECT_EQ(Component(padded, "system manufacturer").Value, "Nimra Works");
    EXPECT_EQ(Component(padded, "chassis serial number").Raw, "C-1");
    EXPECT_EQ(padded.MachineId, IdentityOf(IdentityTable(kUuid, "S-1", "B-1", "C-1"), 3, 0).MachineId);
}

// The table with its end at the first byte of Text: the structure holding it
// runs past the end.
Bytes CutAt(Bytes Table, const std::string& Text) {
    const auto at = std::search(Table.begin(), Table.end(), Text.begin(), Text.end());
    EXPECT_NE(at, Table.end()) << Text;
    Table.erase(at, Table.end());
    return Table;
}

// A structure cut off by the table's end, or a UUID whose byte order is not
// known (the version assumed), contributes nothing to the identity.
TEST(Identity, CutStructuresAndAssumedVersions) {
    Structure system{1, 0x100, Body(27), {"Nimra Works", "Model 7", "1.0", "BLVX13J"}};
    system.Body[0] = 1; system.Body[1] = 2; system.Body[2] = 3; system.Body[3] = 4;
    std::copy(kUuid.begin(), kUuid.end(), system.Body.begin() + 4);
    Structure vm = system;
    vm.Strings[0] = "VMware, Inc.";
    Structure board{2, 0x200, Body(15), {"Nimra Works", "Board 7", "A", "B-7"}};
    board.Body[0] = 1; board.Body[1] = 2; board.Body[2] = 3; board.Body[3] = 4;
    Structure chassis{3, 0x300, Body(21), {"Nimra Works", "1", "C-7"}};
    chassis.Body[0] = 1; chassis.Body[1] = 3; chassis.Body[2] = 2; chassis.Body[3] = 3;
    Structure memory{17, 0x1100, Body(0x1B), {"DIMM 0", "BANK 0", "Maker", "M-1234", "0"}};
    PutU16(memory.Body, 0x0C - 4, 8192);
    memory.Body[0x10 - 4] = 1; memory.Body[0x11 - 4] = 2; memory.Body[0x17 - 4] = 3; memory.Body[0x18 - 4] = 4;
    memory.Body[0x1A - 4] = 5;
    Bytes template_ = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    Structure templated = system;
    std::copy(template_.begin(), template_.end(), templated.Body.begin() + 4);

    const auto boardAndChassis = IdentityOf(Table({board, chassis}), 3, 0).MachineId;
    const auto whole = IdentityOf(Table({system, board, chassis}), 3, 0).MachineId;
    ASSERT_TRUE(boardAndChassis && whole);
    struct TCase {
        const char* Name;
        Bytes Table;
        bool VersionAssumed;
        const char* Component;   // and its verdict
        TVerdict Verdict;
        std::optional<std::string> MachineId;
    };
    const TCase cases[] = {
        {"system cut in its serial", CutAt(Table({board, chassis, system}, false), "X13J"), false,
         "system serial number", TVerdict::Cut, boardAndChassis},
        {"system cut in its UUID", CutAt(Table({board, chassis, system}, false), "\x05\x06"), false, "system uuid",
         TVerdict::Cut, boardAndChassis},
        {"memory device cut", CutAt(Table({system, board, chassis, memory}), "1234"), false,
         "memory device 0 serial number", TVerdict::Cut, whole},
        {"version assumed", Table({system, board, chassis}), true, "system uuid", TVerdict::ByteOrderUnknown,
         std::nullopt},
        {"version assumed, template UUID in the other order", Table({templated, board, chassis}), true,
         "system uuid", TVerdict::Placeholder, IdentityOf(Table({templated, board, chassis}), 2, 5).MachineId},
        {"version assumed, system cut", CutAt(Table({board, chassis, system}, false), "X13J"), true, "system uuid",
         TVerdict::Cut, boardAndChassis},
        // A cut structure names no virtual machine either.
        {"virtual machine cut", CutAt(Table({board, chassis, vm}, false), "X13J"), false, "system manufacturer",
         TVerdict::Cut, boardAndChassis},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        const TIdentity id = IdentityOf(k.Table, 3, 0, {.VersionAssumed = k.VersionAssumed});
        const auto& c = Component(id, k.Component);
        EXPECT_EQ(c.Verdict, k.Verdict);
        if (k.Verdict != TVerdict::Placeholder) {
            EXPECT_EQ(c.Value.find("BLV"), std::string::npos);
        }
        EXPECT_EQ(id.MachineId, k.MachineId);
        EXPECT_EQ(id.MachineId.has_value(), id.NoMachineIdReason.empty());
        EXPECT_FALSE(id.VirtualMachine);
        if (k.Verdict == TVerdict::ByteOrderUnknown) {
            EXPECT_FALSE(id.Uuid);
            EXPECT_NE(id.NoMachineIdReason.find("byte order"), std::string::npos);
        }
    }
}

TEST(Identity, VerdictsAndMachineId) {
    const TIdentity id = IdentityOf(IdentityTable(Bytes(16, 0xFF), "To Be Filled By O.E.M.", "   ", "C-42"), 3, 0);
    EXPECT_EQ(Component(id, "system uuid").Verdict, TVerdict::Placeholder);
    EXPECT_FALSE(id.Uuid);
    EXPECT_EQ(Component(id, "system serial number").Verdict, TVerdict::Placeholder);
    EXPECT_EQ(Component(id, "baseboard serial number").Verdict, TVerdict::Empty);
    EXPECT_EQ(Component(id, "chassis serial number").Verdict, TVerdict::Usable);
    ASSERT_TRUE(id.MachineId);
    EXPECT_TRUE(std::regex_match(*id.MachineId, std::regex("[0-9a-f]{64}")));
    // Only the usable stable components count: changing a placeholder keeps the ID.
    EXPECT_EQ(IdentityOf(IdentityTable(Bytes(16, 0), "Default string", "   ", "C-42"), 3, 0).MachineId, id.MachineId);
    EXPECT_NE(IdentityOf(IdentityTable(Bytes(16, 0), "Default string", "   ", "C-43"), 3, 0).MachineId, id.MachineId);
}

TEST(Identity, NoMachineIdWithoutStableComponents) {
    const TIdentity id = IdentityOf(IdentityTable(Bytes(16, 0), "0000", "None", "Not Specified"), 3, 0);
    EXPECT_FALSE(id.MachineId);
    EXPECT_FALSE(id.NoMachineIdReason.empty());
    const TIdentity empty = IdentityOf(Table({}), 3, 0);
    EXPECT_FALSE(empty.MachineId);
    EXPECT_EQ(Component(empty, "system uuid").Verdict, TVerdict::Absent);
}

// A virtual machine's ID is its UUID (and system serial), under a label of its
// own; asked for physical machines only, its values are shared by clones.
TEST(Identity, VirtualMachineIdFromUuidAndSerial) {
    const Bytes table = IdentityTable(kUuid, "VMware-42 1a", "B1", "C1", "VMware, Inc.");
    const TIdentity id = IdentityOf(table, 3, 0);
    EXPECT_EQ(id.VirtualMachine, "VMware");
    EXPECT_EQ(id.Kind(), "virtual");
    EXPECT_TRUE(id.CloneRisk);
    EXPECT_EQ(Component(id, "system uuid").Verdict, TVerdict::Usable);
    EXPECT_FALSE(Component(id, "chassis serial number").Stable);
    ASSERT_TRUE(id.MachineId);
    // Board and chassis serials are the hypervisor's: they do not count.
    EXPECT_EQ(IdentityOf(IdentityTable(kUuid, "VMware-42 1a", "B2", "C2", "VMware, Inc."), 3, 0).MachineId,
              id.MachineId);
    EXPECT_NE(IdentityOf(IdentityTable(kUuid, "VMware-42 1b", "B1", "C1", "VMware, Inc."), 3, 0).MachineId,
              id.MachineId);
    // The same values on a physical machine give the physical form, not this one.
    const Bytes lookalike = IdentityTable(kUuid, "Q-42", "None", "None", "Nimra Works");
    EXPECT_NE(IdentityOf(lookalike, 3, 0).MachineId,
              IdentityOf(IdentityTable(kUuid, "Q-42", "None", "None", "VMware, Inc."), 3, 0).MachineId);

    // A placeholder UUID gives none, whatever the serial.
    const TIdentity zero = IdentityOf(IdentityTable(Bytes(16, 0), "VMware-42 1a", "B1", "C1", "VMware, Inc."), 3, 0);
    EXPECT_FALSE(zero.MachineId);
    EXPECT_NE(zero.NoMachineIdReason.find("UUID"), std::string::npos);

    const TIdentity physical = IdentityOf(table, 3, 0, {.PhysicalOnly = true});
    EXPECT_EQ(Component(physical, "system uuid").Verdict, TVerdict::SharedByClones);
    EXPECT_EQ(Component(physical, "chassis serial number").Verdict, TVerdict::SharedByClones);
    EXPECT_FALSE(physical.MachineId);

    EXPECT_EQ(IdentityOf(IdentityTable(kUuid, "S1", "B1", "C1"), 3, 0).Kind(), "physical");
    EXPECT_FALSE(IdentityOf(IdentityTable(kUuid, "S1", "B1", "C1"), 3, 0).CloneRisk);
}

// Hypervisors and clouds named from the table's strings alone.
TEST(Identity, CloudsAndHypervisors) {
    struct TCase {
        const char* Vendor;  // BIOS vendor
        const char* BiosVersion;
        const char* Manufacturer;  // system
        const char* Product;
        const char* AssetTag;  // chassis
        const char* Expected;
    };
    const TCase cases[] = {
        {"Xen", "4.11.amazon", "Xen", "HVM domU", "", "Amazon EC2"},
        {"Amazon EC2", "1.0", "Amazon EC2", "m5.large", "Amazon EC2", "Amazon EC2"},
        {"Google", "Google", "Google", "Google Compute Engine", "", "Google Compute Engine"},
        {"American Megatrends Inc.", "090008", "Microsoft Corporation", "Virtual Machine",
         "7783-7084-3265-9085-8269-3286-77", "Microsoft Azure"},
        {"SeaBIOS", "1.0", "QEMU", "Standard PC (i440FX + PIIX, 1996)", "OracleCloud.com", "Oracle Cloud"},
        {"SeaBIOS", "1.0", "Alibaba Cloud", "Alibaba Cloud ECS", "", "Alibaba Cloud"},
        {"DigitalOcean", "20171212", "DigitalOcean", "Droplet", "", "DigitalOcean"},
        {"SeaBIOS", "1.0", "Hetzner", "vServer", "", "Hetzner Cloud"},
        {"SeaBIOS", "1.0", "OpenStack Foundation", "OpenStack Nova", "", "OpenStack"},
        {"SeaBIOS", "1.0", "RDO", "OpenStack Compute", "", "OpenStack"},
        {"innotek GmbH", "VirtualBox", "innotek GmbH", "VirtualBox", "", "VirtualBox"},
        {"Parallels Software International Inc.", "1.0", "Parallels Software International Inc.",
         "Parallels Virtual Platform", "", "Parallels"},
        {"Nimra", "1.0", "Nimra Works", "Model 7", "Asset 9", nullptr},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Product);
        Structure bios{0, 0x10, Body(18), {k.Vendor, k.BiosVersion, "01/01/2020"}};
        bios.Body[0] = 1; bios.Body[1] = 2; bios.Body[4] = 3;
        Structure system{1, 0x100, Body(27), {k.Manufacturer, k.Product, "1.0", "S-1"}};
        system.Body[0] = 1; system.Body[1] = 2; system.Body[2] = 3; system.Body[3] = 4;
        std::copy(kUuid.begin(), kUuid.end(), system.Body.begin() + 4);
        Structure chassis{3, 0x300, Body(21), {"Maker", "1", "C-1", k.AssetTag}};
        chassis.Body[0] = 1; chassis.Body[1] = 3; chassis.Body[2] = 2; chassis.Body[3] = 3;
        chassis.Body[4] = *k.AssetTag ? 4 : 0;
        const TIdentity id = IdentityOf(Table({bios, system, chassis}), 3, 0);
        EXPECT_EQ(id.VirtualMachine.value_or("-"), k.Expected ? k.Expected : "-");
        EXPECT_EQ(id.MachineId.has_value(), true);
    }
}

// The machine IDs of the physical fixtures as issued before virtual machines
// had one: they must never change.
TEST(Identity, PhysicalMachineIdsStay) {
    const std::map<std::string, std::string> issued = {
        {"aaeon-up-cht01", "422ee50cc114c786c92e5ad2cd5cd1f579806aeff22f6b25c015f81e346c5fea"},
        {"asus-ux305la", "ecd5e1752ac05b217bcd6d78a37b37a81afeec16dde07fbdebd0a1e8b37b4823"},
        {"beelink-eq12", "1a78f20d1eab243d76fcdcc4c3759337b54991fc91a00e4e5309605759a6c69c"},
        {"dell-latitude-d610", "0cc6e72dcde8ec70e88a450226646e76329622ded91430cd29d688830eb492b2"},
        {"dell-poweredge-1300", "7d8c905580582fdd2152e43823a98f9b0803a32aeaafe603726a07174d09999c"},
        {"dell-poweredge-8450", "277944f13a248d5af16bd3297639f6fdd1a2b72cfb1148d78919a0ac2af1e1d1"},
        {"dell-xps13-9365", "0db0c4bddbfbfce04427e2d8501be8056bbd9ac460aeb6da4f937170ec594a2f"},
        {"gigabyte-x399-aorus-xtreme", "5ad8e9326c05bd663d191da26f93a8b183fad6e1326154d394dfc2e17e91cd46"},
        {"hp-compaq-6005-pro-sff", "71a45b5cc33e3373aea09830fbf34e2574e88d3e6f76230e9beb93f56f257477"},
        {"hp-proliant-dl380p-gen8", "a2338180497641fea1b0ea924fa73ecc67d33397b5eb08ea0527e570805bf335"},
        {"ibm-x3950-m2", "af0b475914e41401cc747d0d9fe502bcc51a97980efb6f722917ae541af7db4a"},
        {"lenovo-thinkpad-t480", "7b07b187a6b6404c84d815bb38da174df88be13857409c6b3376c2fa3f5900f6"},
        {"lenovo-thinkpad-t61p", "c17d425510f36625ce374db3d13af6497fc7390f15fdb9e3fbd498c37cb824bf"},
        {"msi-ms7816-h87-g43", ""},  // every stable value is a placeholder
        {"supermicro-x9drw", "c129283833689d173788b0723842325f6be1afb7d77fb6bbe54ff4a29c8bf06b"},
        {"surface-laptop-3", "5c74cd8d28fdf5da2e1e928c2fee3d4910fb04b37e82de2ff324f0c859a5b150"},
        // Its chassis serial "OEM Chassis Serial Number" counted until it was known as a placeholder.
        {"toshiba-satellite-pro-l70", "0154a1a4b64154a340e3b155fedd28702a8993fa22a9b431c8083c4fc496fd9a"},
    };
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        const TIdentity id = IdentityOf(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
        const auto it = issued.find(name);
        if (it == issued.end()) {
            EXPECT_EQ(id.Kind(), "virtual");
            continue;
        }
        EXPECT_EQ(id.Kind(), "physical");
        EXPECT_EQ(id.MachineId.value_or(""), it->second);
    }
}

// Every real table: the UUID is the one the other decoder prints, the virtual
// machines are named, and every physical machine either has an ID or says why not.
TEST(Identity, Fixtures) {
    const std::map<std::string, std::string> machines = {
        {"hyperv-vm", "Hyper-V"}, {"qemu-kvm-2007", "QEMU/KVM"}, {"vmware-vm-128cpu", "VMware"}};
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        const Fixture f = LoadFixture(name);
        const TIdentity id = IdentityOf(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion);
        std::smatch m;
        const std::string text = FixtureDmidecode(name);
        const std::regex uuidLine("\nSystem Information\n(?:\t[^\n]*\n)*?\tUUID: ([^\n]*)\n");
        ASSERT_TRUE(std::regex_search(text, m, uuidLine));
        if (m[1] == "Not Present" || m[1] == "Not Settable") EXPECT_FALSE(id.Uuid);
        else EXPECT_EQ(id.Uuid.value_or("<none>"), m[1].str());
        const auto vm = machines.find(name);
        EXPECT_EQ(id.VirtualMachine.value_or(""), vm == machines.end() ? "" : vm->second);
        EXPECT_TRUE(id.MachineId.has_value() != !id.NoMachineIdReason.empty());
        // A virtual machine has an ID unless its UUID is a placeholder; asked
        // for physical machines only, none.
        if (vm != machines.end()) {
            EXPECT_EQ(id.MachineId.has_value(), id.Uuid.has_value());
            EXPECT_TRUE(id.CloneRisk);
            const TIdentityOptions physicalOnly{.PhysicalOnly = true};
            EXPECT_FALSE(IdentityOf(f.Table, f.Header.SMBIOSMajorVersion, f.Header.SMBIOSMinorVersion, physicalOnly)
                             .MachineId);
        }
    }
}

}  // namespace
}  // namespace nimra_test
