#include "sources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/table_block.h"
#include "sample_table.h"
#include "base/utf.h"

namespace nimra_tool {

using usmbios::TSMBios;

std::filesystem::path PathOf(const std::string& Argument) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(Argument.data()), Argument.size()));
#else
    return std::filesystem::path(Argument);
#endif
}

namespace {

std::string Utf8Of(const std::filesystem::path& Path) {
    const std::u8string s = Path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

TLoaded LoadLocalMachine() {
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(true);
    loaded.Source.Kind = "local machine";
    return loaded;
}

namespace {

// Standard input, read once and whole, up to the library's limit for inputs of
// unknown size; beyond it, or on a read error, "Stream read error".
std::vector<uint8_t> ReadStandardInput() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > usmbios::detail::kUnsizedInputLimit || std::ferror(stdin))
            throw usmbios::EStreamReadError();
        if (n < sizeof chunk) return bytes;
    }
}

}  // namespace

TLoaded LoadFile(const std::string& Path) {
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(false);
    loaded.Source.Path = Path == "-" ? "standard input" : Path;
    usmbios::TDumpFile d;
    try {
        d = Path == "-" ? usmbios::LoadAnyDumpForm(*loaded.Reader, ReadStandardInput(), "standard input")
                        : usmbios::LoadAnyDumpForm(*loaded.Reader, PathOf(Path));
    } catch (const usmbios::EUnknownDumpFormError& e) {
        throw usmbios::ESMBiosError(std::string(e.what()) +
                                    " (use --image to search a firmware or memory image)");
    }
    switch (d.Form) {
        case TFileForm::Dump:
            loaded.Source.Kind = "dump file";
            break;
        case TFileForm::DmidecodeDump:
            loaded.Source.Kind = d.EntryPoint3 ? "dmidecode dump file, SMBIOS 3.x entry point"
                                               : "dmidecode dump file, SMBIOS 2.x entry point";
            break;
        case TFileForm::KernelTable:
        case TFileForm::KernelEntryPoint:
            if (d.EntryPointFile.empty() || d.EntryPointDamaged) {
                loaded.Source.Kind = "kernel DMI table without entry point";
                loaded.Source.Note = d.EntryPointFile.empty()
                                         ? "no smbios_entry_point file beside the table"
                                         : Utf8Of(d.EntryPointFile) + " holds no valid entry point";
                loaded.Source.Note += "; SMBIOS version 3.0 assumed";
            } else {
                loaded.Source.Kind = "kernel DMI table with entry point";
                loaded.Source.Note = "entry point: " + Utf8Of(d.EntryPointFile);
                if (d.Form == TFileForm::KernelEntryPoint) loaded.Source.Path = Utf8Of(d.TableFile);
            }
            break;
        case TFileForm::Unknown:
            break;  // LoadAnyDumpForm threw
    }
    return loaded;
}

TLoaded LoadImage(const std::string& Path) {
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(false);
    loaded.Reader->FindAndLoadFromFile(PathOf(Path));
    loaded.Source.Kind = "firmware or memory image";
    loaded.Source.Path = Path;
    return loaded;
}

TLoaded LoadSample() {
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(false);
    loaded.Reader->LoadFromMemory(SampleTable(), kSampleMajorVersion, kSampleMinorVersion);
    loaded.Source.Kind = "sample table built into nimra-smbios";
    return loaded;
}

}  // namespace nimra_tool
