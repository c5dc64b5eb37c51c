// The text and JSON renderings of a described structure (JSON keys documented
// in tools/nimra-smbios/nimra-smbios.schema.json).

#include "smbios/render/structure.h"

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
    Json.Key("name").String(Structure.Name()).Key("sections").BeginArray();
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
