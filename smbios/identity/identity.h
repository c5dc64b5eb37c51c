#pragma once

// The identity of a machine from its SMBIOS table: each identifying component
// with a verdict on whether it can identify the machine, the virtual machine
// the table reveals, and a machine ID digest over the stable components.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "smbios/sources/table_source.h"

namespace usmbios::identity {

enum class TVerdict : uint8_t {
    Usable,
    Absent,          // the structure or field is not in the table
    Empty,           // no string, or only spaces
    Placeholder,     // a value firmware writes when nobody filled it in (see IsPlaceholder)
    SharedByClones,  // a serial or UUID of a virtual machine, copied when it is cloned (physical-only answers)
    Cut,             // its structure runs past the table's end: what is there may be part of the value
    ByteOrderUnknown,  // the UUID of a table whose version was assumed, not recorded
};

// "usable", "absent", "empty", "firmware placeholder", "shared by clones",
// "cut off by the table's end", "byte order unknown".
std::string_view VerdictText(TVerdict Verdict);

struct TComponent {
    std::string Name;   // "system uuid", "system serial number", "memory device 0 part number", ...
    std::string Value;  // as shown: without the firmware's padding (surrounding spaces and tabs); UUIDs in
                        // the usual 8-4-4-4-12 lower-case form; "" when absent or cut
    std::string Raw;    // as the table stores it, padding included
    TVerdict Verdict = TVerdict::Absent;
    bool Stable = false;  // one of the components the machine ID is computed over
    bool Usable() const { return Verdict == TVerdict::Usable; }
};

struct TIdentity {
    // The system UUID, when the table has a real one (not all 00h or FFh) in a
    // known byte order.
    std::optional<std::string> Uuid;
    std::optional<std::string> VirtualMachine;  // "VMware", "Hyper-V", "Amazon EC2", ..., when detected
    std::optional<std::string> CloneRisk;       // on a virtual machine: what a copied image shares
    std::optional<std::string> MachineId;       // 64 lower-case hex digits, when a stable component is usable
    std::string NoMachineIdReason;              // why there is none, when MachineId is empty
    std::vector<TComponent> Components;         // in the order of ComponentOrder below

    // "virtual" when a hypervisor or cloud was detected, else "physical".
    std::string_view Kind() const { return VirtualMachine ? "virtual" : "physical"; }
    // True when the table has a UUID whose byte order is unknown (see TIdentityOptions::VersionAssumed).
    bool UuidByteOrderUnknown() const {
        return !Components.empty() && Components.front().Verdict == TVerdict::ByteOrderUnknown;
    }
};

struct TIdentityOptions {
    // Treat a virtual machine's UUID and serials as shared by clones, so that
    // only physical machines get a machine ID.
    bool PhysicalOnly = false;
    // The version was assumed, not recorded (a kernel DMI table without its
    // entry point). The first three UUID fields are stored little-endian from
    // 2.6 on and in network order before, so their byte order is unknown: the
    // UUID gets no verdict of usable, and there is no machine ID while it could
    // count (one without it would differ from this machine's).
    bool VersionAssumed = false;
};

// The identity of a table (the structure bytes, as held by a reader) of SMBIOS
// version Major.Minor. Never throws on malformed tables.
//
// A structure cut off by the table's end contributes nothing: its components
// are Cut, and it tells no virtual machine.
//
// A physical machine's ID is MachineIdOf(Components). A virtual machine's is
// VirtualMachineIdOf(Components): hypervisors and clouds give each instance its
// own UUID, so it is computed over the UUID (and the system serial where
// usable), and there is none when the UUID is a placeholder.
TIdentity IdentityOf(std::span<const uint8_t> Table, uint8_t Major, uint8_t Minor, TIdentityOptions Options = {});
// The identity of the table a source read (smbios/sources/), with the version
// it gives and whether that version was assumed: what nimra-smbios --identity
// and the identity exports compute.
TIdentity IdentityOf(const TTableSource& Source, TIdentityOptions Options = {});

// True for values firmware leaves as placeholders: the documented list
// ("To Be Filled By O.E.M.", "Default string", "System Serial Number",
// "Not Specified", "None", "0123456789", ...; compared without case and
// surrounding spaces), strings of one repeated character, and values holding a
// counting run of digits ("123456789").
bool IsPlaceholder(std::string_view Value);
// Value without surrounding spaces and tabs, as verdicts and the machine ID read it.
std::string_view Trimmed(std::string_view Value);

// True for UUIDs (lower-case text) that firmware kits ship as a template.
bool IsPlaceholderUuid(std::string_view Uuid);

// The machine ID over the usable stable components of a report: SHA-256 of
// "nimra-machine-id/1\n" followed by one "LABEL=VALUE\n" line per usable stable
// component, in the order uuid, system-serial, baseboard-serial, chassis-serial;
// lower-case hex. Empty when none is usable.
std::optional<std::string> MachineIdOf(const std::vector<TComponent>& Components);

// The machine ID of a virtual machine: SHA-256 of "nimra-machine-id/virtual/1\n",
// "uuid=UUID\n" and, when usable, "system-serial=SERIAL\n"; lower-case hex.
// Empty when the UUID is not usable.
std::optional<std::string> VirtualMachineIdOf(const std::vector<TComponent>& Components);

}  // namespace usmbios::identity
