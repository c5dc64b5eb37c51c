#include "smbios/render/summary.h"

#include <algorithm>

#include "smbios/describe/format.h"
#include "smbios/describe/table.h"
#include "smbios/identity/identity.h"
#include "smbios/render/json_writer.h"

namespace usmbios::render {

namespace d = usmbios::describe;

namespace {

std::optional<std::string> TextOf(const d::TStructure& S, std::string_view Field) {
    if (const d::TField* f = S.Find(Field)) return f->Text;
    return std::nullopt;
}

void AddDistinct(std::vector<std::string>& Values, const std::optional<std::string>& Value) {
    if (Value && std::find(Values.begin(), Values.end(), *Value) == Values.end()) Values.push_back(*Value);
}

void Sum(std::optional<uint64_t>& Total, const d::TField* Field) {
    if (Field && Field->Raw) Total = Total.value_or(0) + *Field->Raw;
}

// " label: value" when there is a value (the label capitalised first on its line).
void Part(std::string& Line, std::string_view Label, const std::optional<std::string>& Value) {
    if (!Value) return;
    const bool first = Line.empty();
    if (!first) Line += ' ';
    Line += Label;
    if (first && Line[0] >= 'a' && Line[0] <= 'z') Line[0] = static_cast<char>(Line[0] - 'a' + 'A');
    Line += ": ";
    Line += *Value;
}

void Emit(std::string& Out, std::string& Line) {
    if (Line.empty()) return;
    Out += "  ";
    Out += Line;
    Out += '\n';
    Line.clear();
}

void Optional(TJsonWriter& Json, std::string_view Key, const std::optional<std::string>& Value) {
    if (Value) Json.Key(Key).String(*Value);
}

void Texts(TJsonWriter& Json, std::string_view Key, const std::vector<std::string>& Values) {
    Json.Key(Key).BeginArray();
    for (const std::string& v : Values) Json.String(v);
    Json.End();
}

}  // namespace

TSummary SummaryOf(const TTableSource& Table) {
    TSummary s;
    d::TTableDescriber describer(Table.Table, Table.AnnouncedCount);
    bool system = false, chassis = false, board = false, firmware = false, processor = false;
    while (auto raw = describer.NextRaw()) {
        if (raw->Truncated) continue;
        const uint8_t type = raw->Type();
        if (type > 4 && type != 17) continue;
        const d::TStructure st = describer.Describe(*raw);
        if (type == 0 && !firmware) {
            firmware = true;
            s.FirmwareVendor = TextOf(st, "Vendor");
            s.FirmwareVersion = TextOf(st, "Version");
            s.FirmwareDate = TextOf(st, "Release Date");
        } else if (type == 1 && !system) {
            system = true;
            s.Maker = TextOf(st, "Manufacturer");
            s.Product = TextOf(st, "Product Name");
            s.Serial = TextOf(st, "Serial Number");
        } else if (type == 2 && !board) {
            board = true;
            s.BoardMaker = TextOf(st, "Manufacturer");
            s.BoardProduct = TextOf(st, "Product Name");
        } else if (type == 3 && !chassis) {
            chassis = true;
            s.Chassis = TextOf(st, "Type");
        } else if (type == 4) {
            const auto status = TextOf(st, "Status");
            if (!status || status->rfind("Populated", 0) != 0) continue;
            ++s.Processors;
            Sum(s.Cores, st.Find("Core Count"));
            Sum(s.Threads, st.Find("Thread Count"));
            if (processor) continue;
            processor = true;
            s.ProcessorVersion = TextOf(st, "Version");
            if (const d::TField* f = st.Find("Max Speed")) {
                s.MaxSpeed = f->Text;
                if (f->Value) s.MaxSpeedMhz = *f->Value;
            }
        } else if (type == 17) {
            ++s.Slots;
            const d::TField* size = st.Find("Size");
            if (!size || !size->Value || *size->Value <= 0) continue;
            ++s.Populated;
            s.TotalBytes += static_cast<uint64_t>(*size->Value);
            AddDistinct(s.MemoryTypes, TextOf(st, "Type"));
            AddDistinct(s.MemorySpeeds, TextOf(st, "Speed"));
        }
    }
    s.VirtualMachine = identity::IdentityOf(Table.Table.Bytes, Table.Table.Major, Table.Table.Minor).VirtualMachine;
    return s;
}

void WriteSummary(const TSummary& S, std::string& Out) {
    std::string line;
    Out += "Machine:\n";
    Part(line, "System", S.Maker);
    Part(line, "product", S.Product);
    Part(line, "serial", S.Serial);
    Emit(Out, line);
    Part(line, "Chassis", S.Chassis);
    Emit(Out, line);
    Part(line, "Board", S.BoardMaker);
    Part(line, "product", S.BoardProduct);
    Emit(Out, line);
    Part(line, "Firmware", S.FirmwareVendor);
    Part(line, "version", S.FirmwareVersion);
    Part(line, "date", S.FirmwareDate);
    Emit(Out, line);
    Part(line, "Virtual machine", S.VirtualMachine);
    Emit(Out, line);
    Out += "Processors: " + std::to_string(S.Processors) + '\n';
    Part(line, "Version", S.ProcessorVersion);
    Emit(Out, line);
    Part(line, "Cores", S.Cores ? std::optional(std::to_string(*S.Cores)) : std::nullopt);
    Part(line, "threads", S.Threads ? std::optional(std::to_string(*S.Threads)) : std::nullopt);
    Part(line, "max speed", S.MaxSpeed);
    Emit(Out, line);
    Out += "Memory: " + (S.Populated ? d::detail::SizeText(S.TotalBytes) : std::string("none")) + '\n';
    Out += "  Slots: " + std::to_string(S.Populated) + " populated of " + std::to_string(S.Slots) + '\n';
    auto joined = [](const std::vector<std::string>& Values) -> std::optional<std::string> {
        if (Values.empty()) return std::nullopt;
        std::string text;
        for (const std::string& v : Values) text += (text.empty() ? "" : ", ") + v;
        return text;
    };
    Part(line, "Type", joined(S.MemoryTypes));
    Part(line, "speed", joined(S.MemorySpeeds));
    Emit(Out, line);
}

void WriteSummaryJson(const TSummary& S, TJsonWriter& Json) {
    Json.BeginObject();
    Optional(Json, "manufacturer", S.Maker);
    Optional(Json, "product_name", S.Product);
    Optional(Json, "serial_number", S.Serial);
    Optional(Json, "chassis_type", S.Chassis);
    if (S.BoardMaker || S.BoardProduct) {
        Json.Key("board").BeginObject();
        Optional(Json, "manufacturer", S.BoardMaker);
        Optional(Json, "product_name", S.BoardProduct);
        Json.End();
    }
    if (S.FirmwareVendor || S.FirmwareVersion || S.FirmwareDate) {
        Json.Key("firmware").BeginObject();
        Optional(Json, "vendor", S.FirmwareVendor);
        Optional(Json, "version", S.FirmwareVersion);
        Optional(Json, "release_date", S.FirmwareDate);
        Json.End();
    }
    Optional(Json, "virtual_machine", S.VirtualMachine);
    Json.Key("processors").BeginObject().Key("count").Unsigned(S.Processors);
    Optional(Json, "version", S.ProcessorVersion);
    if (S.Cores) Json.Key("cores").Unsigned(*S.Cores);
    if (S.Threads) Json.Key("threads").Unsigned(*S.Threads);
    Optional(Json, "max_speed", S.MaxSpeed);
    if (S.MaxSpeedMhz) Json.Key("max_speed_mhz").Signed(*S.MaxSpeedMhz);
    Json.End();
    Json.Key("memory").BeginObject();
    Json.Key("total_bytes").Unsigned(S.TotalBytes);
    if (S.Populated) Json.Key("total").String(d::detail::SizeText(S.TotalBytes));
    Json.Key("slots").Unsigned(S.Slots).Key("populated_slots").Unsigned(S.Populated);
    Texts(Json, "types", S.MemoryTypes);
    Texts(Json, "speeds", S.MemorySpeeds);
    Json.End();
    Json.End();
}

}  // namespace usmbios::render
