// Development driver for the description layer: describes a table file in the
// classic text layout and can rewrite it as a --dump-bin image, so a decoder
// can be compared with the oracle structure by structure.
//   describe_dev FILE [-t TYPE]... [--bin OUT]
// FILE is a library dump (8 header bytes, then the table) or a --dump-bin image.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "smbios/describe/describe.h"
#include "smbios/render/structure.h"
#include "smbios/describe/walk.h"
#include "oracle.h"

namespace d = usmbios::describe;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: describe_dev FILE [-t TYPE]... [--bin OUT]\n";
        return 2;
    }
    std::set<int> types;
    std::string binOut;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-t") && i + 1 < argc) types.insert(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--bin") && i + 1 < argc) binOut = argv[++i];
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    d::TContext context;
    std::vector<uint8_t> table;
    if (file.size() >= 0x20 && !std::memcmp(file.data(), "_SM3_", 5)) {
        context.Major = file[7]; context.Minor = file[8]; context.DocRevision = file[9];
        table.assign(file.begin() + 0x20, file.end());
    } else if (file.size() >= 0x20 && !std::memcmp(file.data(), "_SM_", 4)) {
        context.Major = file[6]; context.Minor = file[7];
        table.assign(file.begin() + 0x20, file.end());
    } else if (file.size() >= 8) {
        context.Major = file[1]; context.Minor = file[2]; context.DocRevision = file[3];
        const uint32_t length = usmbios::LoadLE32(&file[4]);
        table.assign(file.begin() + 8, file.begin() + 8 + std::min<size_t>(length, file.size() - 8));
    }
    if (!binOut.empty()) {
        const nimra_test::Bytes image = nimra_test::DumpBinImage(table, context.Major, context.Minor,
                                                                 context.DocRevision);
        std::ofstream(binOut, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                       static_cast<std::streamsize>(image.size()));
    }
    d::IdentifySystem(table, context, nimra_test::AnnouncedCount(table, context.Major));
    d::TTableWalk walk(table, nimra_test::AnnouncedCount(table, context.Major));
    std::string out;
    while (auto s = walk.Next()) {
        d::TStructure described = d::Describe(*s, context);
        const bool shown = types.empty() || types.count(s->Type());
        if (shown) {
            for (const auto& notice : described.Notices) std::fprintf(stderr, "%s\n", notice.Text.c_str());
            usmbios::render::RenderText(described, out);
        } else if (s->Truncated) {
            out += '\n';
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputs(d::HealthText(walk.Health()).c_str(), stderr);
    return 0;
}
