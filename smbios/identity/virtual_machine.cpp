#include "smbios/identity/virtual_machine.h"

#include <algorithm>
#include <cctype>

namespace usmbios::identity {

namespace {

using describe::detail::TView;

enum class TWhere : uint8_t {
    BiosVendor, BiosVersion, SystemManufacturer, SystemProduct, SystemSerial, BoardManufacturer,
    ChassisManufacturer, ChassisAssetTag, OemString
};
enum class TMatch : uint8_t { Equals, StartsWith, Contains };

struct TRule {
    TWhere Where;
    TMatch Match;
    std::string_view Pattern;  // compared without case
    std::string_view Name;
};

// Clouds first: they run on the hypervisors named further down.
constexpr TRule kRules[] = {
    {TWhere::ChassisAssetTag, TMatch::Equals, "7783-7084-3265-9085-8269-3286-77", "Microsoft Azure"},
    {TWhere::SystemManufacturer, TMatch::Equals, "Amazon EC2", "Amazon EC2"},
    {TWhere::BiosVendor, TMatch::Equals, "Amazon EC2", "Amazon EC2"},
    {TWhere::BiosVersion, TMatch::Contains, "amazon", "Amazon EC2"},  // Xen instances
    {TWhere::ChassisAssetTag, TMatch::Equals, "Amazon EC2", "Amazon EC2"},  // Nitro instances
    {TWhere::SystemProduct, TMatch::Equals, "Google Compute Engine", "Google Compute Engine"},
    {TWhere::SystemManufacturer, TMatch::Equals, "Google", "Google Compute Engine"},
    {TWhere::BiosVendor, TMatch::Equals, "Google", "Google Compute Engine"},
    {TWhere::ChassisAssetTag, TMatch::Equals, "OracleCloud.com", "Oracle Cloud"},
    {TWhere::SystemManufacturer, TMatch::Equals, "Alibaba Cloud", "Alibaba Cloud"},
    {TWhere::SystemManufacturer, TMatch::Equals, "DigitalOcean", "DigitalOcean"},
    {TWhere::SystemManufacturer, TMatch::Equals, "Hetzner", "Hetzner Cloud"},
    {TWhere::SystemProduct, TMatch::Equals, "OpenStack Nova", "OpenStack"},
    {TWhere::SystemProduct, TMatch::Equals, "OpenStack Compute", "OpenStack"},
    {TWhere::SystemManufacturer, TMatch::Equals, "OpenStack Foundation", "OpenStack"},
    {TWhere::SystemManufacturer, TMatch::Contains, "VMware", "VMware"},
    {TWhere::SystemProduct, TMatch::Contains, "VMware", "VMware"},
    {TWhere::SystemSerial, TMatch::StartsWith, "VMware-", "VMware"},
    {TWhere::SystemProduct, TMatch::Equals, "Virtual Machine", "Hyper-V"},
    {TWhere::SystemManufacturer, TMatch::Equals, "innotek GmbH", "VirtualBox"},
    {TWhere::SystemProduct, TMatch::Equals, "VirtualBox", "VirtualBox"},
    {TWhere::OemString, TMatch::StartsWith, "vboxVer_", "VirtualBox"},
    {TWhere::SystemManufacturer, TMatch::Contains, "Parallels", "Parallels"},
    {TWhere::SystemManufacturer, TMatch::Equals, "Xen", "Xen"},
    {TWhere::BiosVendor, TMatch::Equals, "Xen", "Xen"},
    {TWhere::SystemProduct, TMatch::Equals, "HVM domU", "Xen"},
    {TWhere::SystemManufacturer, TMatch::Equals, "QEMU", "QEMU/KVM"},
    {TWhere::BiosVendor, TMatch::Equals, "QEMU", "QEMU/KVM"},
    {TWhere::SystemProduct, TMatch::Contains, "KVM", "QEMU/KVM"},
    {TWhere::SystemProduct, TMatch::StartsWith, "Standard PC (", "QEMU/KVM"},
    {TWhere::ChassisManufacturer, TMatch::Equals, "QEMU", "QEMU/KVM"},
    {TWhere::SystemManufacturer, TMatch::Equals, "Bochs", "Bochs"},
    {TWhere::BiosVendor, TMatch::Equals, "Bochs", "Bochs"},
    {TWhere::SystemManufacturer, TMatch::Equals, "BHYVE", "bhyve"},
    {TWhere::BiosVendor, TMatch::Equals, "BHYVE", "bhyve"},
};

char Lower(char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); }

bool Matches(std::string_view Value, const TRule& Rule) {
    const std::string_view p = Rule.Pattern;
    auto eq = [](char a, char b) { return Lower(a) == Lower(b); };
    switch (Rule.Match) {
        case TMatch::Equals:
            return Value.size() == p.size() && std::equal(Value.begin(), Value.end(), p.begin(), eq);
        case TMatch::StartsWith:
            return Value.size() >= p.size() && std::equal(p.begin(), p.end(), Value.begin(), eq);
        case TMatch::Contains:
            return std::search(Value.begin(), Value.end(), p.begin(), p.end(), eq) != Value.end();
    }
    return false;
}

std::string_view StringAt(const TView* View, size_t Offset) {
    if (!View || !View->Has(Offset, 1)) return {};
    std::string_view s = View->RawString(View->U8(Offset));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::string> DetectVirtualMachine(const TView* Bios, const TView* System, const TView* Board,
                                                const TView* Chassis,
                                                const std::vector<describe::TRawStructure>& All,
                                                const describe::TContext& Context) {
    std::vector<std::string_view> oemStrings;
    for (const auto& s : All)
        if (s.Type() == 11) {
            const TView view(s, Context);
            for (int i = 1; i <= view.StringCount(); ++i) oemStrings.push_back(view.RawString(static_cast<uint8_t>(i)));
        }
    for (const TRule& rule : kRules) {
        std::string_view value;
        switch (rule.Where) {
            case TWhere::BiosVendor: value = StringAt(Bios, USMBIOS_OFFSET(TBiosInfo, Vendor)); break;
            case TWhere::BiosVersion: value = StringAt(Bios, USMBIOS_OFFSET(TBiosInfo, Version)); break;
            case TWhere::SystemManufacturer: value = StringAt(System, USMBIOS_OFFSET(TSysInfo, Manufacturer)); break;
            case TWhere::SystemProduct: value = StringAt(System, USMBIOS_OFFSET(TSysInfo, ProductName)); break;
            case TWhere::SystemSerial: value = StringAt(System, USMBIOS_OFFSET(TSysInfo, SerialNumber)); break;
            case TWhere::BoardManufacturer:
                value = StringAt(Board, USMBIOS_OFFSET(TBaseBoardInfo, Manufacturer));
                break;
            case TWhere::ChassisManufacturer:
                value = StringAt(Chassis, USMBIOS_OFFSET(TEnclosureInfo, Manufacturer));
                break;
            case TWhere::ChassisAssetTag:
                value = StringAt(Chassis, USMBIOS_OFFSET(TEnclosureInfo, AssetTagNumber));
                break;
            case TWhere::OemString:
                for (std::string_view s : oemStrings)
                    if (Matches(s, rule)) return std::string(rule.Name);
                continue;
        }
        if (!value.empty() && Matches(value, rule)) return std::string(rule.Name);
    }
    // BIOS characteristics extension byte 2, bit 4: the firmware runs in a virtual machine.
    constexpr size_t kExtension2 = USMBIOS_OFFSET(TBiosInfo, ExtensionBytes[1]);
    if (Bios && Bios->Has(kExtension2, 1) && (Bios->U8(kExtension2) & 0x10)) return std::string("virtual machine");
    return std::nullopt;
}

}  // namespace usmbios::identity
