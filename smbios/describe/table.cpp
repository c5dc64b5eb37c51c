#include "smbios/describe/table.h"

namespace usmbios::describe {

TTableDescriber::TTableDescriber(const TTableBytes& Table, std::optional<uint32_t> AnnouncedCount, bool Quiet)
    : FWalk(Table.Bytes, AnnouncedCount), FTable(Table.Bytes), FAnnouncedCount(AnnouncedCount), FQuiet(Quiet) {
    FContext.Major = Table.Major;
    FContext.Minor = Table.Minor;
    FContext.DocRevision = Table.DocRevision;
}

std::optional<TRawStructure> TTableDescriber::NextRaw() { return FWalk.Next(); }

TStructure TTableDescriber::Describe(const TRawStructure& Structure) {
    if (!FContext.SystemIdentified) IdentifySystem(FTable, FContext, FAnnouncedCount, FQuiet);
    return describe::Describe(Structure, FContext);
}

bool TTableDescriber::Describes(const TRawStructure& Structure) {
    if (!FContext.SystemIdentified) IdentifySystem(FTable, FContext, FAnnouncedCount, FQuiet);
    return Structure.Truncated || HasDescription(Structure.Type(), FContext);
}

std::optional<TStructure> TTableDescriber::Next() {
    const std::optional<TRawStructure> s = NextRaw();
    if (!s) return std::nullopt;
    return Describe(*s);
}

std::vector<TStructure> DescribeTable(const TTableBytes& Table) {
    std::vector<TStructure> out;
    TTableDescriber describer(Table);
    while (auto s = describer.Next()) out.push_back(std::move(*s));
    return out;
}

std::vector<TFoundField> FindFields(const TTableBytes& Table, uint8_t Type, std::string_view FieldName) {
    std::vector<TFoundField> out;
    TTableDescriber describer(Table);
    while (auto raw = describer.NextRaw()) {
        // Every structure passes through the context; only Type's are kept.
        const TStructure s = describer.Describe(*raw);
        if (s.Type != Type) continue;
        if (const TField* field = s.Find(FieldName)) out.push_back({s.Handle, s.Offset, *field});
    }
    return out;
}

std::optional<TFoundField> FindField(const TTableBytes& Table, uint8_t Type, std::string_view FieldName) {
    std::vector<TFoundField> all = FindFields(Table, Type, FieldName);
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

}  // namespace usmbios::describe
