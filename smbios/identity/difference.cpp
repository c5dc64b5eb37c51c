#include "smbios/identity/difference.h"

#include <algorithm>
#include <map>
#include <span>

#include "base/digits.h"
#include "smbios/describe/reader_table.h"
#include "smbios/identity/fingerprint.h"
#include "smbios/identity/identity.h"

namespace nimra_hardware {

namespace {

namespace d = usmbios::describe;

// Strings that tell structures of one type apart, most specific first.
constexpr const char* kKeyFields[] = {
    "Locator", "Bank Locator", "Socket Designation", "Designation", "Internal Reference Designator",
    "External Reference Designator", "Reference Designation", "Description", "Location", "Name",
};

struct TEntry {
    d::TStructure S;
    std::string Key;  // identifying strings, "" when none
    int Ordinal = 0;  // among the structures of its type
    int KeyOrdinal = 0;  // among the structures of its type and key
};

struct TTable {
    d::TTableBytes Bytes;
    std::vector<TEntry> Entries;
};

// The structures up to end-of-table, described as the tool describes them.
TTable Describe(const usmbios::TSMBios& Reader) {
    TTable t{d::TableOf(Reader), {}};
    std::map<int, int> perType;
    std::map<std::pair<int, std::string>, int> perKey;
    d::TTableDescriber walk(t.Bytes);
    while (auto s = walk.Next()) {
        if (s->Type == 127) break;
        TEntry e{std::move(*s), {}, 0, 0};
        for (const char* name : kKeyFields)
            if (const d::TField* f = e.S.Find(name)) {
                if (!e.Key.empty()) e.Key += ", ";
                e.Key += f->Text;
            }
        e.Ordinal = perType[e.S.Type]++;
        e.KeyOrdinal = perKey[{e.S.Type, e.Key}]++;
        t.Entries.push_back(std::move(e));
    }
    return t;
}

std::string HandleText(uint16_t Handle) { return usmbios::digits::HexText(Handle, 4); }

std::string Label(const TEntry& E) {
    std::string label = E.S.Name() + " " + std::to_string(E.Ordinal);
    if (!E.Key.empty()) label += " (" + E.Key + ")";
    return label;
}

// A structure's fields as (name, shown value) pairs in order; repeated names
// are numbered. Handle references pass through Map.
// A handle field's value shows the handle unless it is FFFEh or FFFFh, the
// values meaning none ("Not Provided", "No Error"); a list item shows its
// handle first, as 0xHHHH.
template <class TMap>
std::vector<std::pair<std::string, std::string>> Flatten(const d::TStructure& S, const TMap& Map) {
    std::vector<std::pair<std::string, std::string>> out;
    std::map<std::string, int> seen;
    auto add = [&](const std::string& Prefix, const d::TField& F, auto& Self) -> void {
        std::string name = Prefix + std::string(F.Name);
        if (const int n = seen[name]++) name += " #" + std::to_string(n + 1);
        std::string value = F.Kind == d::TFieldKind::Handle && F.Raw && *F.Raw < 0xFFFE
                                ? Map(static_cast<uint16_t>(*F.Raw))
                                : F.Text;
        const bool itemHandles = F.ItemHandles.size() == F.Items.size();
        for (size_t i = 0; i < F.Items.size(); ++i) {
            std::string item = F.Items[i];
            if (F.Name == "Header and Data" && i == 0 && item.size() >= 11) item.replace(6, 5, "-- --");
            else if (itemHandles && item.size() >= 6) item = Map(F.ItemHandles[i]) + item.substr(6);
            value += (value.empty() ? "" : "; ") + item;
        }
        out.emplace_back(name, value);
        for (const d::TField& child : F.Children) Self(name + ": ", child, Self);
    };
    for (size_t i = 0; i < S.Sections.size(); ++i) {
        const std::string prefix = i == 0 ? std::string() : S.Sections[i].Title + ": ";
        for (const d::TField& f : S.Sections[i].Fields) add(prefix, f, add);
    }
    return out;
}

// Changed fields of two structures: (name, old, new).
template <class TMap>
std::vector<std::tuple<std::string, std::string, std::string>> ChangedFields(const d::TStructure& Old,
                                                                             const d::TStructure& New,
                                                                             const TMap& Map) {
    const auto identity = [](uint16_t h) { return HandleText(h); };
    const auto a = Flatten(Old, Map);
    const auto b = Flatten(New, identity);
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    for (const auto& [name, value] : a) {
        auto it = std::find_if(b.begin(), b.end(), [&n = name](const auto& p) { return p.first == n; });
        if (it == b.end()) out.emplace_back(name, value, "");
        else if (it->second != value) out.emplace_back(name, value, it->second);
    }
    for (const auto& [name, value] : b)
        if (std::none_of(a.begin(), a.end(), [&n = name](const auto& p) { return p.first == n; }))
            out.emplace_back(name, "", value);
    return out;
}

// The strings of the structure whose header is at Offset, as stored (the
// description leaves some out, such as an empty memory slot's serial number).
std::vector<std::string_view> StringsOf(std::span<const uint8_t> Table, uint32_t Offset, uint8_t Length) {
    std::vector<std::string_view> strings;
    size_t at = static_cast<size_t>(Offset) + Length;
    const auto* text = reinterpret_cast<const char*>(Table.data());
    while (at < Table.size() && Table[at] != 0) {
        const size_t start = at;
        while (at < Table.size() && Table[at] != 0) ++at;
        strings.emplace_back(text + start, at - start);
        ++at;
    }
    return strings;
}

const TEntry* AtOffset(const TTable& T, uint32_t Offset) {
    for (const TEntry& e : T.Entries)
        if (e.S.Offset == Offset) return &e;
    return nullptr;
}

std::optional<std::vector<TFingerprintPiece>> PiecesOf(const usmbios::TSMBios& Reader) {
    try {
        return FingerprintPieces(Reader);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool TDifference::Any() const {
    return !Added.empty() || !Removed.empty() || !Changed.empty() || FingerprintChanged.value_or(false) ||
           MachineIdChanged;
}

TDifference Compare(const usmbios::TSMBios& OldReader, const usmbios::TSMBios& NewReader) {
    const TTable oldT = Describe(OldReader);
    const TTable newT = Describe(NewReader);
    TDifference diff;

    // Pair by type, key and the position among equal keys.
    std::vector<int> partner(oldT.Entries.size(), -1);
    std::vector<bool> taken(newT.Entries.size(), false);
    std::map<uint16_t, uint16_t> handleMap;
    for (size_t i = 0; i < oldT.Entries.size(); ++i) {
        const TEntry& o = oldT.Entries[i];
        for (size_t j = 0; j < newT.Entries.size(); ++j) {
            const TEntry& n = newT.Entries[j];
            if (!taken[j] && n.S.Type == o.S.Type && n.Key == o.Key && n.KeyOrdinal == o.KeyOrdinal) {
                partner[i] = static_cast<int>(j);
                taken[j] = true;
                handleMap[o.S.Handle] = n.S.Handle;
                break;
            }
        }
    }
    const auto mapHandle = [&](uint16_t h) {
        const auto it = handleMap.find(h);
        return HandleText(it == handleMap.end() ? h : it->second);
    };

    for (size_t i = 0; i < oldT.Entries.size(); ++i) {
        const TEntry& o = oldT.Entries[i];
        if (partner[i] < 0) {
            diff.Removed.push_back({o.S.Type, o.S.Handle, Label(o), {}, {}, {}});
            continue;
        }
        const TEntry& n = newT.Entries[static_cast<size_t>(partner[i])];
        const size_t shown = diff.Changed.size();
        for (auto& [field, before, after] : ChangedFields(o.S, n.S, mapHandle))
            diff.Changed.push_back({n.S.Type, n.S.Handle, Label(n), field, before, after});
        if (diff.Changed.size() != shown) continue;
        // No shown field changed: a stored string may still have.
        const auto a = StringsOf(oldT.Bytes.Bytes, o.S.Offset, o.S.Length);
        const auto b = StringsOf(newT.Bytes.Bytes, n.S.Offset, n.S.Length);
        for (size_t k = 0; k < a.size() || k < b.size(); ++k) {
            const std::string_view before = k < a.size() ? a[k] : std::string_view();
            const std::string_view after = k < b.size() ? b[k] : std::string_view();
            if (before != after)
                diff.Changed.push_back({n.S.Type, n.S.Handle, Label(n), "String " + std::to_string(k + 1),
                                        std::string(before), std::string(after)});
        }
    }
    for (size_t j = 0; j < newT.Entries.size(); ++j)
        if (!taken[j]) diff.Added.push_back({newT.Entries[j].S.Type, newT.Entries[j].S.Handle, Label(newT.Entries[j]), {}, {}, {}});

    const auto oldPieces = PiecesOf(OldReader);
    const auto newPieces = PiecesOf(NewReader);
    if (oldPieces && newPieces) {
        diff.FingerprintChanged = false;
        for (size_t k = 0; k < oldPieces->size() && k < newPieces->size(); ++k) {
            const TFingerprintPiece& a = (*oldPieces)[k];
            const TFingerprintPiece& b = (*newPieces)[k];
            if (a.Bytes == b.Bytes) continue;
            diff.FingerprintChanged = true;
            TPieceChange change{a.Name, {}};
            const TEntry* oe = AtOffset(oldT, a.Offset);
            const TEntry* ne = AtOffset(newT, b.Offset);
            const std::string label = std::string(a.Name) + (oe ? " " + std::to_string(oe->Ordinal) : "");
            if (oe && ne) {
                // Inside a piece the stored bytes count, handles included.
                if (oe->S.Handle != ne->S.Handle)
                    change.Fields.push_back({label, "Handle", HandleText(oe->S.Handle), HandleText(ne->S.Handle)});
                for (auto& [field, before, after] : ChangedFields(oe->S, ne->S, [](uint16_t h) { return HandleText(h); }))
                    change.Fields.push_back({label, field, before, after});
            }
            if (change.Fields.empty()) change.Fields.push_back({label, {}, {}, {}});
            diff.Pieces.push_back(std::move(change));
        }
    } else if (oldPieces || newPieces) {
        diff.FingerprintChanged = std::nullopt;
    }

    const auto oldId = usmbios::identity::IdentityOf(oldT.Bytes.Bytes, oldT.Bytes.Major, oldT.Bytes.Minor);
    const auto newId = usmbios::identity::IdentityOf(newT.Bytes.Bytes, newT.Bytes.Major, newT.Bytes.Minor);
    diff.MachineIdChanged = oldId.MachineId != newId.MachineId;
    return diff;
}

}  // namespace nimra_hardware
