// Components of the identity report, read straight from the structures the
// SMBIOS standard defines for them.

#include "smbios/identity/identity.h"

#include <algorithm>

#include "base/digits.h"
#include "base/entry_point.h"
#include "base/sha256.h"
#include "smbios/catalog/uuid.h"
#include "smbios/describe/rows.h"
#include "smbios/describe/walk.h"
#include "smbios/identity/virtual_machine.h"

namespace usmbios::identity {

namespace {

using describe::TContext;
using describe::TRawStructure;
using describe::detail::TView;

// A string component: the string whose number is at Offset of a structure
// that holds Offset.
TComponent StringComponent(std::string Name, const TView* View, size_t Offset) {
    TComponent c;
    c.Name = std::move(Name);
    if (!View || !View->Has(Offset, 1)) return c;
    const uint8_t number = View->U8(Offset);
    const std::string_view raw = View->RawString(number);
    c.Value = std::string(raw);
    if (Trimmed(raw).empty()) c.Verdict = TVerdict::Empty;
    else if (IsPlaceholder(raw)) c.Verdict = TVerdict::Placeholder;
    else c.Verdict = TVerdict::Usable;
    return c;
}


bool AllBytes(std::span<const uint8_t> Bytes, uint8_t Value) {
    for (uint8_t b : Bytes)
        if (b != Value) return false;
    return true;
}

// The system UUID: the first three fields little-endian from version 2.6 on,
// as stored before; lower-case hex as usually shown.
TComponent UuidComponent(const TView* View) {
    TComponent c;
    c.Name = "system uuid";
    c.Stable = true;
    constexpr size_t kUuid = USMBIOS_OFFSET(TSysInfo, UUID);
    if (!View || !View->Has(kUuid, sizeof(TSysInfo::UUID))) return c;
    const auto u = View->Bytes(kUuid, sizeof(TSysInfo::UUID));
    const std::string s = catalog::UuidText(u.first<16>(), View->VersionAtLeast(2, 6), false);
    c.Value = s;
    c.Verdict = AllBytes(u, 0x00) || AllBytes(u, 0xFF) || IsPlaceholderUuid(s) ? TVerdict::Placeholder
                                                                                : TVerdict::Usable;
    return c;
}

}  // namespace

std::string_view VerdictText(TVerdict Verdict) {
    switch (Verdict) {
        case TVerdict::Usable: return "usable";
        case TVerdict::Absent: return "absent";
        case TVerdict::Empty: return "empty";
        case TVerdict::Placeholder: return "firmware placeholder";
        case TVerdict::SharedByClones: return "shared by clones";
    }
    return "absent";
}

TIdentity IdentityOf(std::span<const uint8_t> Table, uint8_t Major, uint8_t Minor, TIdentityOptions Options) {
    // Odd 2.x versions that mean another (2.33 is 2.3) read as what they mean,
    // whoever asks: the UUID's byte order depends on it.
    const TFixedVersion version = FixedVersion(Major, Minor);
    TContext context;
    context.Major = version.Major;
    context.Minor = version.Minor;

    // The structures in table order; the first of types 0-3 and every 4 and 17.
    std::vector<TRawStructure> all;
    describe::TTableWalk walk(Table);
    while (auto s = walk.Next()) {
        if (s->Type() == 127) break;
        all.push_back(*s);
    }
    auto first = [&](uint8_t Type) -> const TRawStructure* {
        for (const auto& s : all)
            if (s.Type() == Type) return &s;
        return nullptr;
    };
    std::optional<TView> bios, system, board, chassis;
    if (auto* s = first(0)) bios.emplace(*s, context);
    if (auto* s = first(1)) system.emplace(*s, context);
    if (auto* s = first(2)) board.emplace(*s, context);
    if (auto* s = first(3)) chassis.emplace(*s, context);
    auto ptr = [](const std::optional<TView>& v) { return v ? &*v : nullptr; };

    TIdentity id;
    id.VirtualMachine = DetectVirtualMachine(ptr(bios), ptr(system), ptr(board), ptr(chassis), all, context);

    auto& c = id.Components;
    c.push_back(UuidComponent(ptr(system)));
    c.push_back(StringComponent("system manufacturer", ptr(system), USMBIOS_OFFSET(TSysInfo, Manufacturer)));
    c.push_back(StringComponent("system product", ptr(system), USMBIOS_OFFSET(TSysInfo, ProductName)));
    c.push_back(StringComponent("system serial number", ptr(system), USMBIOS_OFFSET(TSysInfo, SerialNumber)));
    c.back().Stable = true;
    c.push_back(StringComponent("baseboard manufacturer", ptr(board), USMBIOS_OFFSET(TBaseBoardInfo, Manufacturer)));
    c.push_back(StringComponent("baseboard product", ptr(board), USMBIOS_OFFSET(TBaseBoardInfo, Product)));
    c.push_back(StringComponent("baseboard serial number", ptr(board), USMBIOS_OFFSET(TBaseBoardInfo, SerialNumber)));
    c.back().Stable = true;
    c.push_back(StringComponent("chassis serial number", ptr(chassis), USMBIOS_OFFSET(TEnclosureInfo, SerialNumber)));
    c.back().Stable = true;
    c.push_back(StringComponent("chassis asset tag", ptr(chassis), USMBIOS_OFFSET(TEnclosureInfo, AssetTagNumber)));

    int processor = 0, memory = 0;
    for (const auto& s : all) {
        const TView view(s, context);
        if (s.Type() == 4) {
            TComponent p;
            p.Name = "processor " + std::to_string(processor++) + " id";
            // Status bit 6: the socket holds a processor.
            constexpr size_t kId = USMBIOS_OFFSET(TProcessorInfo, ProcessorID);
            constexpr size_t kStatus = USMBIOS_OFFSET(TProcessorInfo, Status);
            if (view.Has(kId, sizeof(TProcessorInfo::ProcessorID)) &&
                (!view.Has(kStatus, 1) || view.U8(kStatus) & 0x40)) {
                const auto bytes = view.Bytes(kId, sizeof(TProcessorInfo::ProcessorID));
                p.Value = digits::HexBytes(bytes);
                p.Verdict = AllBytes(bytes, 0) || AllBytes(bytes, 0xFF) ? TVerdict::Placeholder : TVerdict::Usable;
            }
            c.push_back(std::move(p));
        } else if (s.Type() == 17) {
            const std::string prefix = "memory device " + std::to_string(memory++);
            // Size 0: an empty slot, whose strings name no module.
            constexpr size_t kSize = USMBIOS_OFFSET(TMemoryDeviceInfo, Size);
            const bool installed = view.Has(kSize, sizeof(TMemoryDeviceInfo::Size)) && view.U16(kSize) != 0;
            const TView* module = installed ? &view : nullptr;
            TComponent serial =
                StringComponent(prefix + " serial number", module, USMBIOS_OFFSET(TMemoryDeviceInfo, SerialNumber));
            TComponent part =
                StringComponent(prefix + " part number", module, USMBIOS_OFFSET(TMemoryDeviceInfo, PartNumber));
            c.push_back(std::move(serial));
            c.push_back(std::move(part));
        }
    }

    // The UUID as the table gives it, unless it is all 00h or FFh (no UUID at all).
    if (c.front().Verdict != TVerdict::Absent && !c.front().Value.empty()) {
        const auto& v = c.front().Value;
        if (v.find_first_not_of("0-") != std::string::npos && v.find_first_not_of("f-") != std::string::npos)
            id.Uuid = v;
    }
    if (id.VirtualMachine && Options.PhysicalOnly) {
        for (auto& component : c)
            if (component.Stable && component.Usable()) component.Verdict = TVerdict::SharedByClones;
    } else if (id.VirtualMachine) {
        // Only the UUID and the system serial are set per instance; the board
        // and chassis serials of a virtual machine are the hypervisor's.
        for (auto& component : c)
            if (component.Name == "baseboard serial number" || component.Name == "chassis serial number")
                component.Stable = false;
        id.CloneRisk = "a copied or cloned image keeps the UUID and serial of its original unless the hypervisor "
                       "gives the copy new ones, so copies may share this machine ID";
    }
    const bool virtualForm = id.VirtualMachine && !Options.PhysicalOnly;
    id.MachineId = virtualForm ? VirtualMachineIdOf(c) : MachineIdOf(c);
    const bool cloned = std::any_of(c.begin(), c.end(), [](const TComponent& x) {
        return x.Verdict == TVerdict::SharedByClones;
    });
    if (!id.MachineId)
        id.NoMachineIdReason =
            virtualForm ? "no stable component is usable: the UUID of this virtual machine is absent or a firmware "
                          "placeholder"
            : cloned
                ? "no stable component is usable: the UUID and serial numbers of a virtual machine are shared by its "
                  "clones"
                : "no stable component is usable: the UUID and the system, baseboard and chassis serial numbers are "
                  "absent, empty or firmware placeholders";
    return id;
}

std::optional<std::string> MachineIdOf(const std::vector<TComponent>& Components) {
    static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
        {"system uuid", "uuid"},
        {"system serial number", "system-serial"},
        {"baseboard serial number", "baseboard-serial"},
        {"chassis serial number", "chassis-serial"},
    };
    TSha256 digest;
    digest.Update("nimra-machine-id/1\n");
    bool any = false;
    for (const auto& [name, label] : kLabels)
        for (const TComponent& c : Components)
            if (c.Name == name && c.Usable()) {
                digest.Update(label);
                digest.Update("=");
                digest.Update(Trimmed(c.Value));
                digest.Update("\n");
                any = true;
                break;
            }
    if (!any) return std::nullopt;
    return TSha256::Hex(digest.Finish());
}

std::optional<std::string> VirtualMachineIdOf(const std::vector<TComponent>& Components) {
    const auto usable = [&](std::string_view Name) -> const TComponent* {
        for (const TComponent& c : Components)
            if (c.Name == Name) return c.Usable() ? &c : nullptr;
        return nullptr;
    };
    const TComponent* uuid = usable("system uuid");
    if (!uuid) return std::nullopt;
    TSha256 digest;
    digest.Update("nimra-machine-id/virtual/1\n");
    digest.Update("uuid=");
    digest.Update(Trimmed(uuid->Value));
    digest.Update("\n");
    if (const TComponent* serial = usable("system serial number")) {
        digest.Update("system-serial=");
        digest.Update(Trimmed(serial->Value));
        digest.Update("\n");
    }
    return TSha256::Hex(digest.Finish());
}

}  // namespace usmbios::identity
