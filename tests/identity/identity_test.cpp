// The identity report: placeholders, verdicts, virtual machines and the machine
// ID, on constructed tables and on every real table.

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "smbios/identity/identity.h"
#include "support/builder.h"
#include "support/fixtures.h"

namespace nimra_test {
namespace {

using usmbios::identity::IdentityOf;
using usmbios::identity::IsPlaceholder;
using usmbios::identity::TIdentity;
using usmbios::identity::TVerdict;

const usmbios::identity::TComponent& Component(const TIdentity& Id, const std::string& Name) {
    for (const auto& c : Id.Components)
        if (c.Name == Name) return c;
    static const usmbios::identity::TComponent none{"<none>"};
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
        {"87654321", true},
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

TEST(Identity, UuidByteOrderFollowsVersion) {
    const Bytes table = IdentityTable(kUuid, "S1", "B1", "C1");
    EXPECT_EQ(IdentityOf(table, 2, 6).Uuid, "04030201-0605-0807-090a-0b0c0d0e0f10");
    EXPECT_EQ(IdentityOf(table, 2, 5).Uuid, "01020304-0506-0708-090a-0b0c0d0e0f10");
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

TEST(Identity, VirtualMachineSerialsAreSharedByClones) {
    const TIdentity id = IdentityOf(IdentityTable(kUuid, "VMware-42 1a", "B1", "C1", "VMware, Inc."), 3, 0);
    EXPECT_EQ(id.VirtualMachine, "VMware");
    EXPECT_EQ(Component(id, "system uuid").Verdict, TVerdict::SharedByClones);
    EXPECT_EQ(Component(id, "chassis serial number").Verdict, TVerdict::SharedByClones);
    EXPECT_FALSE(id.MachineId);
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
    }
}

}  // namespace
}  // namespace nimra_test
