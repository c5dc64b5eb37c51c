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

// Where a component's structure is: a view of it, or Cut when the only one
// runs past the table's end; neither when the table has none.
struct TSlot {
    const TView* View = nullptr;
    bool Cut = false;
};

// A component whose structure is cut off by the table's end: no value counts.
TComponent CutComponent(std::string Name) {
    TComponent c;
    c.Name = std::move(Name);
    c.Verdict = TVerdict::Cut;
    return c;
}

// A string component: the string whose number is at Offset of a structure
// that holds Offset.
TComponent StringComponent(std::string Name, TSlot Slot, size_t Offset) {
    if (Slot.Cut) return CutComponent(std::move(Name));
    TComponent c;
    c.Name = std::move(Name);
    const TView* view = Slot.View;
    if (!view || !view->Has(Offset, 1)) return c;
    const uint8_t number = view->U8(Offset);
    const std::string_view raw = view->RawString(number);
    c.Raw = std::string(raw);
    c.Value = std::string(Trimmed(raw));
    if (c.Value.empty()) c.Verdict = TVerdict::Empty;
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
// as stored before; lower-case hex as usually shown. With the version assumed
// the byte order is unknown: shown as the assumed version reads it, a
// placeholder in either order.
TComponent UuidComponent(TSlot Slot, bool VersionAssumed) {
    if (Slot.Cut) {
        TComponent c = CutComponent("system uuid");
        c.Stable = true;
        return c;
    }
    TComponent c;
    c.Name = "system uuid";
    c.Stable = true;
    const TView* view = Slot.View;
    constexpr size_t kUuid = USMBIOS_OFFSET(TSysInfo, UUID);
    if (!view || !view->Has(kUuid, sizeof(TSysInfo::UUID))) return c;
    const auto u = view->Bytes(kUuid, sizeof(TSysInfo::UUID)).first<16>();
    const bool littleEndian = view->VersionAtLeast(2, 6);
    c.Value = catalog::UuidText(u, littleEndian, false);
    c.Raw = c.Value;
    const bool placeholder = AllBytes(u, 0x00) || AllBytes(u, 0xFF) || IsPlaceholderUuid(c.Value) ||
                             (VersionAssumed && IsPlaceholderUuid(catalog::UuidText(u, !littleEndian, false)));
    c.Verdict = placeholder ? TVerdict::Placeholder : VersionAssumed ? TVerdict::ByteOrderUnknown : TVerdict::Usable;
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
        case TVerdict::Cut: return "cut off by the table's end";
        case TVerdict::ByteOrderUnknown: return "byte order unknown";
    }
    return "absent";
}

TIdentity IdentityOf(const TTableSource& Source, TIdentityOptions Options) {
    Options.VersionAssumed = Options.VersionAssumed || Source.VersionAssumed;
    return IdentityOf(Source.Table.Bytes, Source.Table.Major, Source.Table.Minor, Options);
}

TIdentity IdentityOf(std::span<const uint8_t> Table, uint8_t Major, uint8_t Minor, TIdentityOptions Options) {
    // Odd 2.x versions that mean another (2.33 is 2.3) read as what they mean,
    // whoever asks: the UUID's byte order depends on it.
    const TFixedVersion version = FixedVersion(Major, Minor);
    TContext context;
    context.Major = version.Major;
    context.Minor = version.Minor;

    // The structures in table order; the first of types 0-3 and every 4 and 17.
    // A structure that runs past the table's end (the walk's last) is kept
    // apart: what it holds may be part of a value ("BLV" of "BLVX13J").
    std::vector<TRawStructure> all;
    std::optional<TRawStructure> cut;
    describe::TTableWalk walk(Table);
    while (auto s = walk.Next()) {
        if (s->Type() == 127) break;
        if (s->Truncated) cut = *s;
        else all.push_back(*s);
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
    auto slot = [&](const std::optional<TView>& View, uint8_t Type) {
        return View ? TSlot{&*View, false} : TSlot{nullptr, cut && cut->Type() == Type};
    };
    auto ptr = [](const std::optional<TView>& v) { return v ? &*v : nullptr; };

    TIdentity id;
    id.VirtualMachine = DetectVirtualMachine(ptr(bios), ptr(system), ptr(board), ptr(chassis), all, context);

    auto& c = id.Components;
    const TSlot sys = slot(system, 1), brd = slot(board, 2), chs = slot(chassis, 3);
    c.push_back(UuidComponent(sys, Options.VersionAssumed));
    c.push_back(StringComponent("system manufacturer", sys, USMBIOS_OFFSET(TSysInfo, Manufacturer)));
    c.push_back(StringComponent("system product", sys, USMBIOS_OFFSET(TSysInfo, ProductName)));
    c.push_back(StringComponent("system serial number", sys, USMBIOS_OFFSET(TSysInfo, SerialNumber)));
    c.back().Stable = true;
    c.push_back(StringComponent("baseboard manufacturer", brd, USMBIOS_OFFSET(TBaseBoardInfo, Manufacturer)));
    c.push_back(StringComponent("baseboard product", brd, USMBIOS_OFFSET(TBaseBoardInfo, Product)));
    c.push_back(StringComponent("baseboard serial number", brd, USMBIOS_OFFSET(TBaseBoardInfo, SerialNumber)));
    c.back().Stable = true;
    c.push_back(StringComponent("chassis serial number", chs, USMBIOS_OFFSET(TEnclosureInfo, SerialNumber)));
    c.back().Stable = true;
    c.push_back(StringComponent("chassis asset tag", chs, USMBIOS_OFFSET(TEnclosureInfo, AssetTagNumber)));

    int processor = 0, memory = 0;
    if (cut && (cut->Type() == 4 || cut->Type() == 17)) all.push_back(*cut);  // listed as cut, in its place
    for (const auto& s : all) {
        const bool isCut = cut && s.Offset == cut->Offset;
        const TView view(s, context);
        if (s.Type() == 4) {
            TComponent p;
            p.Name = "processor " + std::to_string(processor++) + " id";
            if (isCut) {
                c.push_back(CutComponent(std::move(p.Name)));
                continue;
            }
            // Status bit 6: the socket holds a processor.
            constexpr size_t kId = USMBIOS_OFFSET(TProcessorInfo, ProcessorID);
            constexpr size_t kStatus = USMBIOS_OFFSET(TProcessorInfo, Status);
            if (view.Has(kId, sizeof(TProcessorInfo::ProcessorID)) &&
                (!view.Has(kStatus, 1) || view.U8(kStatus) & 0x40)) {
                const auto bytes = view.Bytes(kId, sizeof(TProcessorInfo::ProcessorID));
                p.Value = digits::HexBytes(bytes);
                p.Raw = p.Value;
                p.Verdict = AllBytes(bytes, 0) || AllBytes(bytes, 0xFF) ? TVerdict::Placeholder : TVerdict::Usable;
            }
            c.push_back(std::move(p));
        } else if (s.Type() == 17) {
            const std::string prefix = "memory device " + std::to_string(memory++);
            // Size 0: an empty slot, whose strings name no module.
            constexpr size_t kSize = USMBIOS_OFFSET(TMemoryDeviceInfo, Size);
            const bool installed = view.Has(kSize, sizeof(TMemoryDeviceInfo::Size)) && view.U16(kSize) != 0;
            const TSlot module{installed ? &view : nullptr, isCut};
            TComponent serial =
                StringComponent(prefix + " serial number", module, USMBIOS_OFFSET(TMemoryDeviceInfo, SerialNumber));
            TComponent part =
                StringComponent(prefix + " part number", module, USMBIOS_OFFSET(TMemoryDeviceInfo, PartNumber));
            c.push_back(std::move(serial));
            c.push_back(std::move(part));
        }
    }

    // The UUID as the table gives it, unless it is all 00h or FFh (no UUID at
    // all) or in an unknown byte order.
    if (c.front().Verdict != TVerdict::Absent && c.front().Verdict != TVerdict::ByteOrderUnknown &&
        !c.front().Value.empty()) {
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
    const bool cloned = std::any_of(c.begin(), c.end(), [](const TComponent& x) {
        return x.Verdict == TVerdict::SharedByClones;
    });
    if (id.UuidByteOrderUnknown() && !cloned) {
        // An ID without the UUID would not be the one this machine gets from a
        // table whose version is recorded, nor would one from a UUID read in the
        // wrong order: none rather than another machine's.
        id.NoMachineIdReason = "the SMBIOS version is assumed, since the table comes without its entry point, so "
                               "the UUID's byte order is unknown";
        return id;
    }
    id.MachineId = virtualForm ? VirtualMachineIdOf(c) : MachineIdOf(c);
    const bool cutStable = std::any_of(c.begin(), c.end(), [](const TComponent& x) {
        return x.Stable && x.Verdict == TVerdict::Cut;
    });
    if (!id.MachineId)
        id.NoMachineIdReason =
            virtualForm ? c.front().Verdict == TVerdict::Cut ? "no stable component is usable: the UUID of this virtual machine is cut off by "
                                      "the table's end"
                                    : "no stable component is usable: the UUID of this virtual machine is absent or a "
                                      "firmware placeholder"
            : cloned
                ? "no stable component is usable: the UUID and serial numbers of a virtual machine are shared by its "
                  "clones"
            : cutStable ? "no stable component is usable: the UUID and the system, baseboard and chassis serial "
                          "numbers are absent, empty, cut off by the table's end or firmware placeholders"
                        : "no stable component is usable: the UUID and the system, baseboard and chassis serial "
                          "numbers are absent, empty or firmware placeholders";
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
