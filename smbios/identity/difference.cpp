#include "smbios/identity/difference.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <tuple>
#include <unordered_map>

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

constexpr uint32_t kNone = UINT32_MAX;

// The structures of one type with one key, in table order.
struct TGroupKey {
    uint8_t Type = 0;
    std::string Key;  // identifying strings, "" when none
    bool operator==(const TGroupKey&) const = default;
};
struct TGroupHash {
    size_t operator()(const TGroupKey& K) const { return std::hash<std::string>()(K.Key) * 31 + K.Type; }
};
struct TMembers {
    uint32_t First = kNone, Last = kNone;  // entries, linked by TEntry::Next
};
using TGroups = std::unordered_map<TGroupKey, TMembers, TGroupHash>;

// A structure as walked, with what pairs it; described again when needed.
struct TEntry {
    uint32_t Offset = 0;
    uint32_t StringsSize = 0;
    uint32_t Ordinal = 0;  // among the structures of its type
    uint32_t Next = kNone;  // the next structure of its group
    const TGroups::value_type* Group = nullptr;  // its type and key (map elements stay where they are)
    uint8_t FormattedSize = 0;
    uint8_t NicsNumbered = 0;  // the description context's count before it
    bool Truncated = false, LengthFixed = false;
};

// One table's structures up to and with end-of-table, walked once. Only
// where each lies and its pairing key are kept: a structure is described
// again when it is compared or named, in the context it had in the walk.
class TTable {
public:
    explicit TTable(const usmbios::TSMBios& Reader) : FBytes(d::TableOf(Reader)) {
        size_t count = 0;
        for (d::TTableWalk walk(FBytes.Bytes); walk.Next();) ++count;
        FEntries.reserve(count);
        std::array<uint32_t, 256> perType{};
        d::TTableDescriber walk(FBytes);
        while (auto raw = walk.NextRaw()) {
            TEntry e;
            e.Offset = raw->Offset;
            e.FormattedSize = static_cast<uint8_t>(raw->Formatted.size());
            e.StringsSize = static_cast<uint32_t>(raw->Strings.size());
            e.Truncated = raw->Truncated;
            e.LengthFixed = raw->LengthFixed;
            e.NicsNumbered = walk.Context().NicsNumbered;
            const d::TStructure s = walk.Describe(*raw);
            TGroupKey key{s.Type, {}};
            for (const char* name : kKeyFields)
                if (const d::TField* f = s.Find(name)) {
                    if (!key.Key.empty()) key.Key += ", ";
                    key.Key += f->Text;
                }
            auto& group = *FGroups.try_emplace(std::move(key)).first;
            const auto at = static_cast<uint32_t>(FEntries.size());
            if (group.second.Last == kNone) group.second.First = at;
            else FEntries[group.second.Last].Next = at;
            group.second.Last = at;
            e.Group = &group;
            e.Ordinal = perType[s.Type]++;
            FEntries.push_back(e);
            FTail = raw->Offset + raw->Formatted.size() + raw->Strings.size();
        }
        FContext = walk.Context();
    }

    const d::TTableBytes& Bytes() const { return FBytes; }
    const d::TContext& Context() const { return FContext; }
    const std::vector<TEntry>& Entries() const { return FEntries; }
    const TGroups& Groups() const { return FGroups; }
    // The bytes after the last structure: past the end-of-table structure, or
    // from a header that stopped the walk.
    std::span<const uint8_t> Tail() const { return FBytes.Bytes.subspan(std::min(FTail, FBytes.Bytes.size())); }

    d::TRawStructure Raw(const TEntry& E) const {
        return {E.Offset, FBytes.Bytes.subspan(E.Offset, E.FormattedSize),
                FBytes.Bytes.subspan(E.Offset + E.FormattedSize, E.StringsSize), E.Truncated, E.LengthFixed};
    }
    d::TStructure Describe(const TEntry& E) const {
        FContext.NicsNumbered = E.NicsNumbered;
        return d::Describe(Raw(E), FContext);
    }
    // The structure whose header is at Offset, or nullptr.
    const TEntry* AtOffset(uint32_t Offset) const {
        const auto it = std::lower_bound(FEntries.begin(), FEntries.end(), Offset,
                                         [](const TEntry& e, uint32_t at) { return e.Offset < at; });
        return it != FEntries.end() && it->Offset == Offset ? &*it : nullptr;
    }

private:
    d::TTableBytes FBytes;
    std::vector<TEntry> FEntries;
    TGroups FGroups;
    size_t FTail = 0;
    mutable d::TContext FContext;  // the system identified; NicsNumbered set per structure
};

std::string HandleText(uint16_t Handle) { return usmbios::digits::HexText(Handle, 4); }

// "Memory Device 0 (DIMM A)"; a structure cut off by the table's end has no
// description, so its type names it.
std::string Label(const TEntry& E, const d::TStructure& S) {
    std::string label = S.Name().empty() ? std::string(d::TypeName(S.Type)) : S.Name();
    label += " " + std::to_string(E.Ordinal);
    if (!E.Group->first.Key.empty()) label += " (" + E.Group->first.Key + ")";
    return label;
}

// Where the old table's handles go in the new one: a paired structure's
// handle becomes its partner's; any other handle stays.
class THandleMap {
public:
    THandleMap() : FTo(0x10000, -1) {}
    void Pair(uint16_t Old, uint16_t New) {
        FTo[Old] = New;
        if (Old != New) FIdentity = false;
    }
    uint16_t operator()(uint16_t Old) const { return FTo[Old] < 0 ? Old : static_cast<uint16_t>(FTo[Old]); }
    // True when no handle moves.
    bool Identity() const { return FIdentity; }

private:
    std::vector<int32_t> FTo;
    bool FIdentity = true;
};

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
                                ? HandleText(Map(static_cast<uint16_t>(*F.Raw)))
                                : F.Text;
        const bool itemHandles = F.ItemHandles.size() == F.Items.size();
        for (size_t i = 0; i < F.Items.size(); ++i) {
            std::string item = F.Items[i];
            if (F.Name == "Header and Data" && i == 0 && item.size() >= 11) item.replace(6, 5, "-- --");
            else if (itemHandles && item.size() >= 6) item = HandleText(Map(F.ItemHandles[i])) + item.substr(6);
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

const auto kSameHandle = [](uint16_t Handle) { return Handle; };

// Changed fields of two structures: (name, old, new), compared with the old
// structure's handles passed through Map and shown as it holds them.
template <class TMap>
std::vector<std::tuple<std::string, std::string, std::string>> ChangedFields(const d::TStructure& Old,
                                                                             const d::TStructure& New,
                                                                             const TMap& Map) {
    const auto a = Flatten(Old, Map);
    const auto shown = Flatten(Old, kSameHandle);
    const auto b = Flatten(New, kSameHandle);
    // Two structures of a type mostly hold the same fields in the same order.
    const auto find = [](const auto& List, size_t At, const std::string& Name) {
        if (At < List.size() && List[At].first == Name) return List.begin() + static_cast<std::ptrdiff_t>(At);
        return std::find_if(List.begin(), List.end(), [&](const auto& p) { return p.first == Name; });
    };
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto it = find(b, i, a[i].first);
        if (it == b.end()) out.emplace_back(a[i].first, shown[i].second, "");
        else if (it->second != a[i].second) out.emplace_back(a[i].first, shown[i].second, it->second);
    }
    for (size_t j = 0; j < b.size(); ++j)
        if (find(a, j, b[j].first) == a.end()) out.emplace_back(b[j].first, "", b[j].second);
    return out;
}

// A structure's strings as stored (the description leaves some out, such as
// an empty memory slot's serial number).
std::vector<std::string_view> StringsOf(const d::TRawStructure& S) {
    std::vector<std::string_view> strings;
    const auto* text = reinterpret_cast<const char*>(S.Strings.data());
    size_t at = 0;
    while (at < S.Strings.size() && S.Strings[at] != 0) {
        const size_t start = at;
        while (at < S.Strings.size() && S.Strings[at] != 0) ++at;
        strings.emplace_back(text + start, at - start);
        ++at;
    }
    return strings;
}

uint16_t U16(std::span<const uint8_t> Bytes, size_t At) {
    return static_cast<uint16_t>(Bytes[At] | Bytes[At + 1] << 8);
}

// The formatted bytes that differ between two paired structures, apart from
// the handle (paired structures' handles are mapped, never compared) and
// references that follow a mapped handle. Empty Field when none differ.
TDifferenceEntry ByteDifference(const d::TRawStructure& Old, const d::TRawStructure& New, const THandleMap& Map) {
    const std::span<const uint8_t> a = Old.Formatted, b = New.Formatted;
    const size_t common = std::min(a.size(), b.size()), all = std::max(a.size(), b.size());
    // A reference at At..At+1 that names the old structure's partner.
    const auto mapped = [&](size_t At) {
        return At >= 4 && At + 1 < common && U16(a, At) != U16(b, At) && Map(U16(a, At)) == U16(b, At);
    };
    const auto differs = [&](size_t At) {
        if (At == 2 || At == 3) return false;
        if (At >= common) return true;
        return a[At] != b[At] && !(At > 0 && mapped(At - 1)) && !mapped(At);
    };
    const auto hex = [](std::span<const uint8_t> Bytes, size_t At) {
        return At < Bytes.size() ? usmbios::digits::HexText(Bytes[At], 2).substr(2) : std::string("--");
    };
    TDifferenceEntry e;
    for (size_t at = 0; at < all; ++at) {
        if (!differs(at)) continue;
        size_t last = at;
        while (last + 1 < all && differs(last + 1)) ++last;
        std::string run = usmbios::digits::HexText(at, 2);
        if (last > at) run += "-" + usmbios::digits::HexText(last, 2);
        const std::string separator = e.Offsets.empty() ? "" : ", ";
        e.Old += separator;
        e.New += separator;
        for (size_t k = at; k <= last; ++k) {
            e.Old += (k > at ? " " : "") + hex(a, k);
            e.New += (k > at ? " " : "") + hex(b, k);
        }
        e.Offsets.push_back(std::move(run));
        at = last;
    }
    if (e.Offsets.empty()) return e;
    e.Field = "Bytes";
    for (size_t i = 0; i < e.Offsets.size(); ++i) e.Field += (i ? ", " : " ") + e.Offsets[i];
    return e;
}

// Two tables' bytes after their last structures, when they differ: from the
// first byte that differs, up to 16 bytes of each.
TDifferenceEntry TailDifference(std::span<const uint8_t> Old, std::span<const uint8_t> New) {
    const auto [o, n] = std::mismatch(Old.begin(), Old.end(), New.begin(), New.end());
    if (o == Old.end() && n == New.end()) return {};
    const size_t from = static_cast<size_t>(o - Old.begin());
    constexpr size_t kShown = 16;
    const auto hex = [&](std::span<const uint8_t> Bytes) {
        if (from >= Bytes.size()) return std::string();
        std::string text;
        for (size_t k = from; k < Bytes.size() && k < from + kShown; ++k)
            text += (k > from ? " " : "") + usmbios::digits::HexText(Bytes[k], 2).substr(2);
        if (Bytes.size() > from + kShown) text += " ... (" + std::to_string(Bytes.size()) + " bytes)";
        return text;
    };
    TDifferenceEntry e;
    e.Type = 127;
    e.Handle = 0xFFFF;
    e.Name = "Table";
    e.Field = "Bytes after the last structure, from +" + usmbios::digits::HexText(from, 4);
    e.Old = hex(Old);
    e.New = hex(New);
    return e;
}

bool SameBytes(const d::TRawStructure& O, const d::TRawStructure& N) {
    const auto same = [](std::span<const uint8_t> A, std::span<const uint8_t> B) {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    };
    return O.Truncated == N.Truncated && O.LengthFixed == N.LengthFixed && same(O.Formatted, N.Formatted) &&
           same(O.Strings, N.Strings);
}

// True when a structure names only handles that Map leaves as they are.
bool ReferencesStay(const d::TStructure& S, const THandleMap& Map) {
    const auto stays = [&](const d::TField& F, auto& Self) -> bool {
        if (F.Kind == d::TFieldKind::Handle && F.Raw && *F.Raw < 0xFFFE &&
            Map(static_cast<uint16_t>(*F.Raw)) != *F.Raw)
            return false;
        for (const uint16_t h : F.ItemHandles)
            if (Map(h) != h) return false;
        return std::all_of(F.Children.begin(), F.Children.end(), [&](const d::TField& c) { return Self(c, Self); });
    };
    return std::all_of(S.Sections.begin(), S.Sections.end(), [&](const d::TSection& section) {
        return std::all_of(section.Fields.begin(), section.Fields.end(),
                           [&](const d::TField& f) { return stays(f, stays); });
    });
}

std::optional<std::vector<TFingerprintPiece>> PiecesOf(const usmbios::TSMBios& Reader) {
    try {
        return FingerprintPieces(Reader);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

class TCollected : public TDifferenceReport {
public:
    explicit TCollected(TDifference& D) : FD(D) {}
    void Added(const TDifferenceEntry& E) override { FD.Added.push_back(E); }
    void Removed(const TDifferenceEntry& E) override { FD.Removed.push_back(E); }
    void Changed(const TDifferenceEntry& E) override { FD.Changed.push_back(E); }

private:
    TDifference& FD;
};

}  // namespace

bool TDifference::Any() const {
    return StructuresDiffer || !Added.empty() || !Removed.empty() || !Changed.empty() ||
           FingerprintChanged.value_or(false) || MachineIdChanged;
}

TDifference Compare(const usmbios::TSMBios& OldReader, const usmbios::TSMBios& NewReader, TDifferenceReport& Report) {
    TDifference diff;
    // First and one table at a time: what an identity takes is given back
    // before the next one and the walks.
    const auto machineId = [](const usmbios::TSMBios& Reader) {
        const d::TTableBytes table = d::TableOf(Reader);
        return usmbios::identity::IdentityOf(table.Bytes, table.Major, table.Minor).MachineId;
    };
    const auto oldId = machineId(OldReader);
    diff.MachineIdChanged = oldId != machineId(NewReader);
    const TTable oldT(OldReader);
    const TTable newT(NewReader);
    const std::vector<TEntry>& olds = oldT.Entries();
    const std::vector<TEntry>& news = newT.Entries();

    // Pair by type, key and the position among equal keys.
    std::vector<uint32_t> partner(olds.size(), kNone);
    std::vector<bool> taken(news.size(), false);
    for (const auto& [key, members] : oldT.Groups()) {
        const auto it = newT.Groups().find(key);
        if (it == newT.Groups().end()) continue;
        for (uint32_t a = members.First, b = it->second.First; a != kNone && b != kNone;
             a = olds[a].Next, b = news[b].Next) {
            partner[a] = b;
            taken[b] = true;
        }
    }
    THandleMap handleMap;
    for (size_t i = 0; i < olds.size(); ++i)
        if (partner[i] != kNone) handleMap.Pair(oldT.Raw(olds[i]).Handle(), newT.Raw(news[partner[i]]).Handle());

    const auto named = [](const TTable& T, const TEntry& E) {
        const d::TStructure s = T.Describe(E);
        return TDifferenceEntry{s.Type, s.Handle, Label(E, s), {}, {}, {}, {}};
    };
    for (size_t j = 0; j < news.size(); ++j)
        if (!taken[j]) {
            diff.StructuresDiffer = true;
            Report.Added(named(newT, news[j]));
        }
    for (size_t i = 0; i < olds.size(); ++i)
        if (partner[i] == kNone) {
            diff.StructuresDiffer = true;
            Report.Removed(named(oldT, olds[i]));
        }

    const d::TContext& oc = oldT.Context();
    const d::TContext& nc = newT.Context();
    const bool sameContext = oc.Major == nc.Major && oc.Minor == nc.Minor && oc.DocRevision == nc.DocRevision &&
                             oc.Vendor == nc.Vendor && oc.Product == nc.Product;
    for (size_t i = 0; i < olds.size(); ++i) {
        if (partner[i] == kNone) continue;
        const TEntry& o = olds[i];
        const TEntry& n = news[partner[i]];
        const d::TRawStructure oRaw = oldT.Raw(o), nRaw = newT.Raw(n);
        // The same bytes in the same context describe alike: only the
        // references can differ, through the handle map.
        const bool sameBytes = sameContext && o.NicsNumbered == n.NicsNumbered && SameBytes(oRaw, nRaw);
        if (sameBytes && handleMap.Identity()) continue;
        const d::TStructure os = oldT.Describe(o);
        if (sameBytes && ReferencesStay(os, handleMap)) continue;
        const d::TStructure ns = newT.Describe(n);
        const std::string label = Label(n, ns);
        const auto report = [&](TDifferenceEntry E) {
            E.Type = ns.Type;
            E.Handle = ns.Handle;
            E.Name = label;
            diff.StructuresDiffer = true;
            Report.Changed(E);
        };
        bool shown = false;
        for (auto& [field, before, after] : ChangedFields(os, ns, handleMap)) {
            report({0, 0, {}, std::move(field), std::move(before), std::move(after), {}});
            shown = true;
        }
        if (shown) continue;
        // No shown field changed: a stored string or a byte may still have.
        const auto a = StringsOf(oRaw);
        const auto b = StringsOf(nRaw);
        for (size_t k = 0; k < a.size() || k < b.size(); ++k) {
            const std::string_view before = k < a.size() ? a[k] : std::string_view();
            const std::string_view after = k < b.size() ? b[k] : std::string_view();
            if (before != after)
                report({0, 0, {}, "String " + std::to_string(k + 1), std::string(before), std::string(after), {}});
        }
        TDifferenceEntry bytes = ByteDifference(oRaw, nRaw, handleMap);
        if (!bytes.Field.empty()) report(std::move(bytes));
    }

    TDifferenceEntry tail = TailDifference(oldT.Tail(), newT.Tail());
    if (!tail.Field.empty()) {
        diff.StructuresDiffer = true;
        Report.Changed(tail);
    }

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
            const TEntry* oe = oldT.AtOffset(a.Offset);
            const TEntry* ne = newT.AtOffset(b.Offset);
            const std::string label = std::string(a.Name) + (oe ? " " + std::to_string(oe->Ordinal) : "");
            if (oe && ne) {
                // Inside a piece the stored bytes count, handles included.
                const uint16_t before = oldT.Raw(*oe).Handle(), after = newT.Raw(*ne).Handle();
                if (before != after) change.Fields.push_back({label, "Handle", HandleText(before), HandleText(after)});
                for (auto& [field, was, is] : ChangedFields(oldT.Describe(*oe), newT.Describe(*ne), kSameHandle))
                    change.Fields.push_back({label, field, was, is});
            }
            if (change.Fields.empty()) change.Fields.push_back({label, {}, {}, {}});
            diff.Pieces.push_back(std::move(change));
        }
    } else if (oldPieces || newPieces) {
        diff.FingerprintChanged = std::nullopt;
    }
    return diff;
}

TDifference Compare(const usmbios::TSMBios& OldReader, const usmbios::TSMBios& NewReader) {
    TDifference diff;
    TCollected collected(diff);
    TDifference rest = Compare(OldReader, NewReader, collected);
    rest.Added = std::move(diff.Added);
    rest.Removed = std::move(diff.Removed);
    rest.Changed = std::move(diff.Changed);
    return rest;
}

}  // namespace nimra_hardware
