#pragma once

// A whole table through the description layer: structure after structure in
// table order, and a field looked up by structure type and field name.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "smbios/describe/describe.h"
#include "smbios/describe/walk.h"
#include "smbios/sources/table_source.h"

namespace usmbios::describe {

// A table's bytes and the version it claims (smbios/sources/table_source.h).
using TTableBytes = usmbios::TTableBytes;

// Describes a table structure by structure, passing one context through.
// The walk is TTableWalk's: with an announced count (2.x entry points) that
// many structures, else up to the first end-of-table structure (type 127).
// The system's maker and product are known before the first structure is
// described (IdentifySystem; Quiet: as quiet output finds them).
class TTableDescriber {
public:
    explicit TTableDescriber(const TTableBytes& Table, std::optional<uint32_t> AnnouncedCount = std::nullopt,
                             bool Quiet = false);

    // The next structure as found (undescribed), or nothing at the end.
    std::optional<TRawStructure> NextRaw();
    // The next structure described, or nothing at the end.
    std::optional<TStructure> Next();
    // Describes a structure NextRaw gave, in order (the context follows it).
    TStructure Describe(const TRawStructure& Structure);
    // False when Describe would give Structure only in the raw form whatever
    // its bytes (see HasDescription), so a caller that drops those need not
    // describe it.
    bool Describes(const TRawStructure& Structure);

    // Structures walked so far.
    uint32_t Count() const { return FWalk.Health().Structures; }
    // The walk, for its health once it has ended.
    const TTableWalk& Walk() const { return FWalk; }
    // The context; the system's maker is known from the first Describe on.
    const TContext& Context() const { return FContext; }

private:
    TTableWalk FWalk;
    TContext FContext;
    // For IdentifySystem, run by the first Describe: a walk that only counts
    // (NextRaw alone) walks the table once.
    std::span<const uint8_t> FTable;
    std::optional<uint32_t> FAnnouncedCount;
    bool FQuiet = false;
};

// Every structure of the table, described.
std::vector<TStructure> DescribeTable(const TTableBytes& Table);

// One field found by FindFields, with the structure it belongs to.
struct TFoundField {
    uint16_t Handle = 0;
    uint32_t Offset = 0;
    TField Field;
};

// The field FieldName ("Size") of every structure of Type (17) in table
// order; structures that lack it are skipped.
std::vector<TFoundField> FindFields(const TTableBytes& Table, uint8_t Type, std::string_view FieldName);
// The first such field, or nothing.
std::optional<TFoundField> FindField(const TTableBytes& Table, uint8_t Type, std::string_view FieldName);

}  // namespace usmbios::describe
