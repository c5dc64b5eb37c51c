// Management Controller Host Interface (type 42): the interface type, the
// network interface's device descriptor, and the protocol records with the
// Redfish-over-IP details. Before SMBIOS 3.2 the structure had the older
// layout (interface type and, for OEM interfaces, a vendor ID).

#include <cstdio>

#include "smbios/catalog/host_interface_codes.h"
#include "smbios/describe/format.h"
#include "smbios/describe/system_rows.h"

namespace usmbios::describe::detail {

namespace {

constexpr uint8_t kNetworkInterface = 0x40;
constexpr uint8_t kOemInterface = 0xF0;
constexpr uint8_t kRedfishOverIp = 0x04;
constexpr size_t kRedfishFixedPart = 91;  // the Redfish data up to the hostname

// Codes 00h-3Fh are MCTP host interfaces; those named here are their kinds.
constexpr const TCodeTable& kInterfaceType = catalog::kHostInterfaceTypes;

std::string InterfaceTypeText(uint8_t Code) {
    const std::string_view text = FindCode(kInterfaceType, Code);
    if (!text.empty()) return std::string(text);
    return std::string(Code <= 0x3F ? std::string_view("MCTP") : catalog::kUndefinedText);
}

constexpr const TCodeTable& kDeviceType = catalog::kHostInterfaceDeviceTypes;
constexpr const TCodeTable& kProtocol = catalog::kHostInterfaceProtocols;
constexpr const TCodeTable& kIpAssignment = catalog::kHostInterfaceIpAssignments;
constexpr const TCodeTable& kIpFormat = catalog::kHostInterfaceIpFormats;

constexpr TBitRow kDeviceCharacteristicRows[] = {{0, "Credential bootstrapping via IPMI is supported"}};
constexpr TBitTable kDeviceCharacteristics{kDeviceCharacteristicRows};

std::string Hex4(uint16_t Value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04x", Value);
    return text;
}

std::string MacText(std::span<const uint8_t> Bytes) {
    std::string out;
    for (uint8_t b : Bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%s%02x", out.empty() ? "" : ":", b);
        out += two;
    }
    return out;
}

// IPv6 in the usual compressed form: the first longest run of two or more zero
// groups as "::", and IPv4-compatible or -mapped addresses ending in a dotted quad.
std::string Ipv6Text(std::span<const uint8_t> A) {
    uint16_t words[8];
    for (int i = 0; i < 8; ++i) words[i] = static_cast<uint16_t>(A[2 * i] << 8 | A[2 * i + 1]);
    int best = -1, bestLength = 0;
    for (int i = 0; i < 8;) {
        if (words[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && words[j] == 0) ++j;
        if (j - i > bestLength) best = i, bestLength = j - i;
        i = j;
    }
    if (bestLength < 2) best = -1;
    std::string out;
    char part[24];
    for (int i = 0; i < 8; ++i) {
        if (best >= 0 && i >= best && i < best + bestLength) {
            if (i == best) out += ':';
            continue;
        }
        if (i != 0) out += ':';
        if (i == 6 && best == 0 && (bestLength == 6 || (bestLength == 5 && words[5] == 0xFFFF))) {
            std::snprintf(part, sizeof part, "%u.%u.%u.%u", A[12], A[13], A[14], A[15]);
            out += part;
            return out;
        }
        std::snprintf(part, sizeof part, "%x", words[i]);
        out += part;
    }
    if (best >= 0 && best + bestLength == 8) out += ':';
    return out;
}

std::string IpText(uint8_t Format, std::span<const uint8_t> Address) {
    if (Format == 1) {
        char text[20];
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", Address[0], Address[1], Address[2], Address[3]);
        return text;
    }
    if (Format == 2) return Ipv6Text(Address);
    return std::string(catalog::kUndefinedText);
}

// Addresses (and the service's port and VLAN) are meaningful only for static
// and auto-configured assignments.
bool HasAddresses(uint8_t Assignment) { return Assignment == 1 || Assignment == 3; }

void AddAddressPair(std::vector<TField>& Out, uint8_t Format, std::string_view Label,
                    std::span<const uint8_t> Address, std::span<const uint8_t> Mask) {
    const std::string prefix = std::string(CodeText(kIpFormat, Format)) + " ";
    Out.push_back(TextField(StaticName(prefix + std::string(Label) + "Address"), IpText(Format, Address)));
    Out.push_back(TextField(StaticName(prefix + std::string(Label) + "Mask"), IpText(Format, Mask)));
}

// The Redfish-over-IP data of a protocol record (Data: its P bytes).
void DescribeRedfish(std::span<const uint8_t> Data, std::vector<TField>& Out) {
    if (Data.size() < kRedfishFixedPart) return;
    Out.push_back(TextField("Service UUID", UuidText(Data.first<16>(), true)));
    const uint8_t assignment = Data[16], format = Data[17];
    Out.push_back(TextField("Host IP Assignment Type", std::string(CodeText(kIpAssignment, assignment)), assignment));
    Out.push_back(TextField("Host IP Address Format", std::string(CodeText(kIpFormat, format)), format));
    if (HasAddresses(assignment)) AddAddressPair(Out, format, "", Data.subspan(18, 16), Data.subspan(34, 16));
    const uint8_t discovery = Data[50], serviceFormat = Data[51];
    Out.push_back(TextField("Redfish Service IP Discovery Type", std::string(CodeText(kIpAssignment, discovery)),
                            discovery));
    Out.push_back(TextField("Redfish Service IP Address Format", std::string(CodeText(kIpFormat, serviceFormat)),
                            serviceFormat));
    if (HasAddresses(discovery)) {
        AddAddressPair(Out, serviceFormat, "Redfish Service ", Data.subspan(52, 16), Data.subspan(68, 16));
        const uint16_t port = LoadLE16(&Data[84]);
        const uint32_t vlan = LoadLE32(&Data[86]);
        Out.push_back(TextField("Redfish Service Port", std::to_string(port), port));
        Out.push_back(TextField("Redfish Service Vlan", std::to_string(vlan), vlan));
    }
    const size_t hostLength = Data[90];
    if (kRedfishFixedPart + hostLength > Data.size()) {
        Out.push_back(TextField("Redfish Service Hostname", std::string(catalog::kUndefinedText)));
    } else {
        const auto* host = reinterpret_cast<const char*>(&Data[kRedfishFixedPart]);
        Out.push_back(TextField("Redfish Service Hostname", PrintableText(std::string_view(host, hostLength))));
        Out.back().EmptyValue = true;
    }
}

// The network interface's device descriptor (Data: the N interface bytes).
void DescribeNetworkDevice(const TView& View, std::span<const uint8_t> Data, TSection& Section) {
    if (Data.empty()) return;
    const uint8_t type = Data[0];
    Section.Fields.push_back(TextField("Device Type", std::string(CodeText(kDeviceType, type)), type));
    auto word = [&](size_t At) { return static_cast<uint16_t>(LoadLE16(&Data[At])); };
    auto add = [&](std::string_view Name, uint16_t Value, TFieldKind Kind = TFieldKind::Other) {
        Section.Fields.push_back(TextField(Name, Hex4(Value), Value, Kind));
    };
    if (type == 0x02 && Data.size() >= 5) {
        add("idVendor", word(1));
        add("idProduct", word(3));
    } else if (type == 0x03 && Data.size() >= 9) {
        add("VendorID", word(1));
        add("DeviceID", word(3));
        add("SubVendorID", word(5));
        add("SubDeviceID", word(7));
    } else if (type == 0x04 && Data.size() >= 14) {
        add("idVendor", word(2));
        add("idProduct", word(4));
        Section.Fields.push_back(TextField("Serial Number", View.String(Data[6])));
        Section.Fields.push_back(TextField("MAC Address", MacText(Data.subspan(7, 6))));
        if (Data.size() >= 17) {
            TField characteristics = TextField("Device Characteristics", "", word(13));
            BitItems(kDeviceCharacteristics, word(13), characteristics.Items);
            Section.Fields.push_back(std::move(characteristics));
            add("Credential Bootstrapping Handle", word(15), TFieldKind::Handle);
        }
    } else if (type == 0x05 && Data.size() >= 20) {
        add("VendorID", word(2));
        add("DeviceID", word(4));
        add("SubVendorID", word(6));
        add("SubDeviceID", word(8));
        Section.Fields.push_back(TextField("MAC Address", MacText(Data.subspan(10, 6))));
        char bus[32];
        std::snprintf(bus, sizeof bus, "%04x:%02x:%02x.%x", word(16), Data[18], Data[19] >> 3, Data[19] & 7);
        Section.Fields.push_back(TextField("Bus Address", bus));
        if (Data.size() >= 24) {
            TField characteristics = TextField("Device Characteristics", "", word(20));
            BitItems(kDeviceCharacteristics, word(20), characteristics.Items);
            Section.Fields.push_back(std::move(characteristics));
            add("Credential Bootstrapping Handle", word(22), TFieldKind::Handle);
        }
    }
}

std::string ReadPastEnd(const TView& View, size_t Read, int Record) {
    char text[128];
    if (Record > 0)
        std::snprintf(text, sizeof text, "Total read length %zu exceeds total structure length %u (handle 0x%04x, record %d)",
                      Read, View.Length(), View.Handle(), Record);
    else
        std::snprintf(text, sizeof text, "Total read length %zu exceeds total structure length %u (handle 0x%04x)", Read,
                      View.Length(), View.Handle());
    return text;
}

uint8_t SizeByteAnywhere(const TView& View, size_t Offset) {
    const auto& raw = View.Raw();
    if (Offset < raw.Formatted.size()) return raw.Formatted[Offset];
    const size_t inStrings = Offset - raw.Formatted.size();
    return inStrings < raw.Strings.size() ? raw.Strings[inStrings] : 0;
}

void DescribeHostInterface(const TView& View, TStructure& Structure) {
    TSection& section = Structure.Sections.emplace_back();
    section.Title = std::string(TypeName(View.Type()));
    const size_t length = View.Length();
    const uint8_t type = View.U8(0x04);
    if (!View.VersionAtLeast(3, 2)) {
        if (length < 0x05) return;
        section.Fields.push_back(TextField("Interface Type", InterfaceTypeText(type), type));
        if (type == kOemInterface && length >= 0x09) {
            char vendor[16];
            std::snprintf(vendor, sizeof vendor, "0x%02X%02X%02X%02X", View.U8(5), View.U8(6), View.U8(7), View.U8(8));
            section.Fields.push_back(TextField("Vendor ID", vendor, View.U32(5)));
        }
        return;
    }
    const size_t specific = View.U8(0x05);
    if (length < 0x0B || 0x06 + specific > length) return;
    section.Fields.push_back(TextField("Host Interface Type", InterfaceTypeText(type), type));
    if (type != kNetworkInterface) return;
    DescribeNetworkDevice(View, View.Bytes(0x06, specific), section);
    size_t at = 0x06 + specific;
    if (at + 1 > length) {
        Structure.Notices.push_back({ReadPastEnd(View, at + 1, 0), true});
        return;
    }
    const unsigned records = View.U8(at++);
    for (unsigned i = 1; i <= records; ++i) {
        const uint8_t protocol = View.U8(at);
        // The classic decoder reports the size a record header would give even
        // when the header itself lies past the formatted area (in the strings).
        const size_t size = SizeByteAnywhere(View, at + 1);
        if (at + 2 + size > length) {
            Structure.Notices.push_back({ReadPastEnd(View, at + 2 + size, static_cast<int>(i)), true});
            return;
        }
        char id[48];
        std::snprintf(id, sizeof id, "%02x (%s)", protocol, std::string(CodeText(kProtocol, protocol)).c_str());
        TField record = TextField("Protocol ID", id, protocol);
        if (protocol == kRedfishOverIp) DescribeRedfish(View.Bytes(at + 2, size), record.Children);
        section.Fields.push_back(std::move(record));
        at += 2 + size;
    }
}

constexpr TTypeEntry kHostInterfaceTypes[] = {
    {.Type = 42, .Fields = {}, .Custom = DescribeHostInterface},
};

}  // namespace

std::span<const TTypeEntry> HostInterfaceTypes() { return kHostInterfaceTypes; }

}  // namespace usmbios::describe::detail
