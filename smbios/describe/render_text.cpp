#include <cstdio>

#include "smbios/describe/render.h"

namespace usmbios::describe {

namespace {

// A field with neither name nor text groups its sub-fields without a line of its own.
void RenderField(const TField& Field, int Depth, std::string& Out) {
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
    for (const TField& child : Field.Children) RenderField(child, Depth + 1, Out);
}

}  // namespace

void RenderText(const TStructure& Structure, std::string& Out) {
    char head[64];
    std::snprintf(head, sizeof head, "Handle 0x%04X, DMI type %u, %u bytes\n", Structure.Handle,
                  static_cast<unsigned>(Structure.Type), static_cast<unsigned>(Structure.Length));
    Out += head;
    if (Structure.Truncated) Out += "\t<TRUNCATED>\n";
    for (const TSection& section : Structure.Sections) {
        Out += section.Title;
        Out += '\n';
        for (const TField& field : section.Fields) RenderField(field, 1, Out);
    }
    Out += '\n';
}

}  // namespace usmbios::describe
