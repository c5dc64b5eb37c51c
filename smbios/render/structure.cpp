// The text and JSON renderings of a described structure (JSON keys documented
// in tools/nimra-smbios/nimra-smbios.schema.json).

#include "smbios/render/structure.h"

#include <span>

#include "smbios/render/escape.h"

namespace usmbios::render {

namespace {

using describe::TField;
using describe::TSection;
using describe::TStructure;

// A field with neither name nor text groups its sub-fields without a line of its own.
void FieldText(const TField& Field, int Depth, std::string& Out) {
    if (!Field.Name.empty() || !Field.Text.empty() || Field.EmptyValue) {
        Out.append(static_cast<size_t>(Depth), '\t');
        Out += Field.Name;
        if (!Field.Name.empty()) Out += ':';
        if (!Field.Text.empty() || Field.EmptyValue) {
            if (!Field.Name.empty()) Out += ' ';
            Out += Field.Text;
        }
        Out += '\n';
    }
    for (const std::string& item : Field.Items) {
        Out.append(static_cast<size_t>(Depth) + 1, '\t');
        Out += item;
        Out += '\n';
    }
    for (const TField& child : Field.Children) FieldText(child, Depth + 1, Out);
}

void FieldJson(const TField& Field, TJsonWriter& Json) {
    Json.BeginObject().Key("name").String(Field.Name).Key("text").String(Field.Text);
    if (Field.Raw) Json.NumberWithText("raw", *Field.Raw);
    if (Field.Value) Json.NumberWithText("value", *Field.Value);
    if (!Field.Unit.empty()) Json.Key("unit").String(Field.Unit);
    if (!Field.Items.empty()) {
        Json.Key("items").BeginArray();
        for (const std::string& item : Field.Items) Json.String(item);
        Json.End();
    }
    if (!Field.Children.empty()) {
        Json.Key("children").BeginArray();
        for (const TField& child : Field.Children) FieldJson(child, Json);
        Json.End();
    }
    Json.End();
}

// --- keyed fields -----------------------------------------------------------------

// One key of a "fields" object and its value as JSON text.
struct TMember {
    std::string Key;
    std::string Json;
};

std::string JsonOf(std::string_view Bytes) {
    std::string out;
    AppendJsonString(out, Bytes);
    return out;
}

std::string JsonOf(uint64_t Value) {
    std::string out;
    AppendUnsigned(out, Value);
    return out;
}

std::string JsonOf(int64_t Value) {
    std::string out;
    AppendDecimal(out, Value);
    return out;
}

std::string HexOf(std::span<const uint8_t> Bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const uint8_t b : Bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// JavaScript readers round integers beyond 2^53: those get a decimal string twin.
constexpr uint64_t kExactInDouble = uint64_t{1} << 53;

void Number(std::vector<TMember>& Out, const std::string& Key, uint64_t Value) {
    Out.push_back({Key, JsonOf(Value)});
    if (Value > kExactInDouble) Out.push_back({Key + "_decimal", JsonOf(JsonOf(Value))});
}

void Number(std::vector<TMember>& Out, const std::string& Key, int64_t Value) {
    Out.push_back({Key, JsonOf(Value)});
    if (Value > static_cast<int64_t>(kExactInDouble) || Value < -static_cast<int64_t>(kExactInDouble))
        Out.push_back({Key + "_decimal", JsonOf(JsonOf(Value))});
}

std::string Array(const std::vector<std::string>& JsonItems) {
    std::string out = "[";
    for (size_t i = 0; i < JsonItems.size(); ++i) out += (i ? "," : "") + JsonItems[i];
    return out + "]";
}

// "MHz": mhz, "%": percent, "0.01 mm": 0_01_mm.
std::string UnitKey(std::string_view Unit) {
    return Unit == "%" ? "percent" : describe::FieldKey(std::string(Unit) == "0.01 %" ? "0.01 percent" : Unit);
}

void Members(const std::vector<TField>& Fields, std::vector<TMember>& Out);

// A field's keys: its value typed by its kind, and the twins beside it.
void FieldMembers(const TField& F, std::vector<TMember>& Out) {
    if (F.Name.empty()) {  // a group without a line of its own: its fields in its place
        Members(F.Children, Out);
        return;
    }
    std::string key = describe::FieldKey(F.Name);
    if (!F.Children.empty()) {
        std::vector<TMember> inner;
        if (!F.Text.empty()) inner.push_back({"value", JsonOf(F.Text)});
        Members(F.Children, inner);
        std::string object = "{";
        for (size_t i = 0; i < inner.size(); ++i) object += (i ? "," : "") + JsonOf(inner[i].Key) + ":" + inner[i].Json;
        Out.push_back({std::move(key), object + "}"});
        return;
    }
    if (!F.ItemHandles.empty() || F.Kind == describe::TFieldKind::HandleList) {
        std::vector<std::string> numbers, hex;
        for (const uint16_t h : F.ItemHandles) {
            numbers.push_back(JsonOf(uint64_t{h}));
            std::string text;
            AppendHex(text, h, 4);
            hex.push_back(JsonOf(text));
        }
        Out.push_back({key, Array(numbers)});
        Out.push_back({key + "_hex", Array(hex)});
        return;
    }
    if (!F.Items.empty()) {
        std::vector<std::string> items;
        for (const std::string& item : F.Items) items.push_back(JsonOf(item));
        if (F.Text.empty()) {
            Out.push_back({std::move(key), Array(items)});
        } else {
            Out.push_back({key, JsonOf(F.Text)});
            Out.push_back({key + "_items", Array(items)});
        }
        return;
    }
    switch (F.Kind) {
        case describe::TFieldKind::String:
            if (F.StringBytes) {
                Out.push_back({key, JsonOf(*F.StringBytes)});
                if (!IsUtf8(*F.StringBytes)) {
                    const auto* data = reinterpret_cast<const uint8_t*>(F.StringBytes->data());
                    Out.push_back({key + "_raw", JsonOf(HexOf({data, F.StringBytes->size()}))});
                }
            } else {
                Out.push_back({std::move(key), JsonOf(F.Text)});
            }
            return;
        case describe::TFieldKind::Handle:
            if (F.Raw) {
                Number(Out, key, *F.Raw);
                std::string text;
                AppendHex(text, *F.Raw, 4);
                Out.push_back({key + "_hex", JsonOf(text)});
                if (F.Text != text) Out.push_back({key + "_text", JsonOf(F.Text)});
                return;
            }
            break;
        case describe::TFieldKind::Code:
            if (F.Raw) {
                Out.push_back({std::move(key), "{\"value\":" + JsonOf(*F.Raw) + ",\"text\":" + JsonOf(F.Text) + "}"});
                return;
            }
            break;
        default: break;
    }
    // A plain count: the number itself.
    if (F.Value && F.Unit.empty() && F.Text == std::to_string(*F.Value)) {
        Number(Out, key, *F.Value);
        return;
    }
    // A number with its unit: the text as shown, the number beside it.
    if (F.Value) {
        Out.push_back({key, JsonOf(F.Text)});
        Number(Out, key + "_" + (F.Unit.empty() ? std::string("value") : UnitKey(F.Unit)), *F.Value);
        return;
    }
    if (F.Raw && !F.Text.empty() && F.Text == std::to_string(*F.Raw)) {
        Number(Out, key, *F.Raw);
        return;
    }
    Out.push_back({std::move(key), JsonOf(F.Text)});
}

// The fields' members, a key that repeats (one per section, one per entry)
// gathering its values in an array at its first place.
void Members(const std::vector<TField>& Fields, std::vector<TMember>& Out) {
    for (const TField& f : Fields) FieldMembers(f, Out);
}

void Gather(std::vector<TMember>& Members) {
    // Most structures repeat no key: then there is nothing to gather.
    bool repeats = false;
    for (size_t i = 1; i < Members.size() && !repeats; ++i)
        for (size_t j = 0; j < i && !repeats; ++j) repeats = Members[j].Key == Members[i].Key;
    if (!repeats) return;
    std::vector<TMember> gathered;
    std::vector<std::vector<std::string>> values;
    for (TMember& m : Members) {
        size_t at = 0;
        while (at < gathered.size() && gathered[at].Key != m.Key) ++at;
        if (at == gathered.size()) {
            gathered.push_back({m.Key, {}});
            values.emplace_back();
        }
        values[at].push_back(std::move(m.Json));
    }
    for (size_t i = 0; i < gathered.size(); ++i)
        gathered[i].Json = values[i].size() == 1 ? std::move(values[i][0]) : Array(values[i]);
    Members.swap(gathered);
}

}  // namespace

void RenderText(const TStructure& Structure, std::string& Out) {
    Out += "Handle ";
    AppendHex(Out, Structure.Handle, 4);
    Out += ", DMI type ";
    AppendUnsigned(Out, Structure.Type);
    Out += ", ";
    AppendUnsigned(Out, Structure.Length);
    Out += " bytes\n";
    if (Structure.Truncated) Out += "\t<TRUNCATED>\n";
    for (const TSection& section : Structure.Sections) {
        Out += section.Title;
        Out += '\n';
        for (const TField& field : section.Fields) FieldText(field, 1, Out);
    }
    Out += '\n';
}

void RenderJson(const TStructure& Structure, TJsonWriter& Json) {
    std::string handle;
    AppendHex(handle, Structure.Handle, 4);
    Json.BeginObject().Key("handle").Unsigned(Structure.Handle).Key("handleHex").String(handle);
    Json.Key("type").Unsigned(Structure.Type).Key("length").Unsigned(Structure.Length);
    Json.Key("offset").Unsigned(Structure.Offset);
    if (Structure.Truncated) Json.Key("truncated").Bool(true);
    Json.Key("name").String(Structure.Name());
    std::vector<TMember> members;
    size_t fields = 0;
    for (const TSection& section : Structure.Sections) fields += section.Fields.size();
    members.reserve(fields + fields / 2);  // a field gives one member, some a twin too
    for (const TSection& section : Structure.Sections) Members(section.Fields, members);
    Gather(members);
    Json.Key("fields").BeginObject();
    for (const TMember& m : members) Json.Key(m.Key).Json(m.Json);
    Json.End();
    Json.Key("sections").BeginArray();
    for (const TSection& section : Structure.Sections) {
        Json.BeginObject().Key("title").String(section.Title).Key("fields").BeginArray();
        for (const TField& field : section.Fields) FieldJson(field, Json);
        Json.End().End();
    }
    Json.End().End();
}

void RenderJson(const TStructure& Structure, std::string& Out) {
    TJsonWriter json(Out);
    RenderJson(Structure, json);
}

}  // namespace usmbios::render
