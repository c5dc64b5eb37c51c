#include "sources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "sample_table.h"
#include "text.h"

namespace nimra_tool {

using usmbios::TSMBios;

namespace {

std::filesystem::path PathOf(const std::string& Utf8) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(Utf8.data()), Utf8.size()));
}

std::string Utf8Of(const std::filesystem::path& Path) {
    const std::u8string s = Path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

bool IsFile(const std::filesystem::path& Path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Path, ec);
}

uint32_t U32(const unsigned char* p) {
    return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A raw table starts with a structure: a formatted area of at least 4 bytes and
// a string set ending in two NULs, all inside Size bytes. Text files fail here.
bool FirstStructureEnds(const unsigned char* Bytes, size_t Size) {
    const size_t length = Bytes[1];
    if (length < 4 || length + 2 > Size) return false;
    for (size_t p = length; p + 1 < Size; ++p)
        if (Bytes[p] == 0 && Bytes[p + 1] == 0) return true;
    return false;
}

}  // namespace

TDetectedFile DetectFileForm(const std::string& Path) {
    TDetectedFile d;
    const std::filesystem::path path = PathOf(Path);
    d.TableFile = Utf8ToUtf16(Path);
    d.Form = TFileForm::Dump;
    std::ifstream in(path, std::ios::binary);
    if (!in) return d;
    // The start of the file: enough for an entry point and the first structure.
    std::vector<unsigned char> start(65536);
    in.read(reinterpret_cast<char*>(start.data()), static_cast<std::streamsize>(start.size()));
    const auto got = static_cast<size_t>(in.gcount());
    start.resize(std::max<size_t>(got, 32));
    const unsigned char* head = start.data();
    in.clear();
    in.seekg(0, std::ios::end);
    const auto endPos = in.tellg();
    if (endPos < 0) return d;
    const auto size = static_cast<uint64_t>(endPos);

    const bool sm3 = got >= 5 && std::memcmp(head, "_SM3_", 5) == 0;
    const bool sm2 = !sm3 && got >= 4 && std::memcmp(head, "_SM_", 4) == 0;
    if (sm3 || sm2) {
        if (size > 0x20) {
            d.Form = TFileForm::DmidecodeDump;
            d.EntryPoint3 = sm3;
            return d;
        }
        // An entry point alone: the kernel's smbios_entry_point, with DMI beside it.
        const auto table = path.parent_path() / "DMI";
        if (!IsFile(table)) {
            d.Form = TFileForm::Unknown;
            return d;
        }
        d.Form = TFileForm::KernelEntryPoint;
        d.TableFile = table.u16string();
        d.EntryPointFile = Utf8ToUtf16(Path);
        d.EntryPointPath = Path;
        d.EntryPoint3 = sm3;
        return d;
    }
    // A dump: Used20CallingMethod 0 or 1, a major version below 16 and a table
    // length the file holds. A raw table starts with a structure header whose
    // second byte, the structure's length, is at least 4 (18 or more for the
    // BIOS and system structures that come first).
    if (size < 8) return d;  // too short for anything: the loader reports it
    if (head[0] <= 1 && head[1] < 16 && 8 + uint64_t(U32(head + 4)) <= size) return d;
    if (head[1] >= 4 && FirstStructureEnds(start.data(), got)) {
        d.Form = TFileForm::KernelTable;
        const auto entry = path.parent_path() / "smbios_entry_point";
        if (IsFile(entry)) {
            d.EntryPointFile = entry.u16string();
            d.EntryPointPath = Utf8Of(entry);
        }
        return d;
    }
    d.Form = TFileForm::Unknown;
    return d;
}

TLoaded LoadLocalMachine() {
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(true);
    loaded.Source.Kind = "local machine";
    return loaded;
}

TLoaded LoadFile(const std::string& Path) {
    const TDetectedFile d = DetectFileForm(Path);
    TLoaded loaded;
    loaded.Source.Path = Path;
    switch (d.Form) {
        case TFileForm::Dump:
            loaded.Reader = std::make_unique<TSMBios>(d.TableFile);
            loaded.Source.Kind = "dump file";
            break;
        case TFileForm::DmidecodeDump:
            loaded.Reader = std::make_unique<TSMBios>(false);
            loaded.Reader->LoadFromDmidecodeDump(d.TableFile);
            loaded.Source.Kind = d.EntryPoint3 ? "dmidecode dump file, SMBIOS 3.x entry point"
                                               : "dmidecode dump file, SMBIOS 2.x entry point";
            break;
        case TFileForm::KernelTable:
        case TFileForm::KernelEntryPoint: {
            loaded.Reader = std::make_unique<TSMBios>(false);
            bool entryPointValid = !d.EntryPointFile.empty();
            try {
                loaded.Reader->LoadFromKernelTables(d.TableFile, d.EntryPointFile);
            } catch (const usmbios::ESMBiosNotFoundError&) {
                // A damaged entry point beside the table counts as none; one named
                // on the command line is an error.
                if (d.Form != TFileForm::KernelTable) throw;
                entryPointValid = false;
                loaded.Reader->LoadFromKernelTables(d.TableFile, u"");
            }
            if (!entryPointValid) {
                loaded.Source.Kind = "kernel DMI table without entry point";
                loaded.Source.Note = d.EntryPointFile.empty()
                                         ? "no smbios_entry_point file beside the table"
                                         : d.EntryPointPath + " holds no valid entry point";
                loaded.Source.Note += "; SMBIOS version 3.0 assumed";
            } else {
                loaded.Source.Kind = "kernel DMI table with entry point";
                loaded.Source.Note = "entry point: " + d.EntryPointPath;
                if (d.Form == TFileForm::KernelEntryPoint) loaded.Source.Path = Utf16ToUtf8(d.TableFile);
            }
            break;
        }
        case TFileForm::Unknown:
            throw usmbios::ESMBiosError(
                "\"" + Path +
                "\" is no dump file, dmidecode dump or kernel DMI table (use --image to search a firmware or memory image)");
    }
    return loaded;
}

TLoaded LoadImage(const std::string& Path) {
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(false);
    loaded.Reader->FindAndLoadFromFile(Utf8ToUtf16(Path));
    loaded.Source.Kind = "firmware or memory image";
    loaded.Source.Path = Path;
    return loaded;
}

TLoaded LoadSample() {
    // The reader loads tables only from files: the sample passes through a
    // dump file of a random name in the temporary folder, removed at once.
    const std::vector<uint8_t> dump = SampleDumpFile();
    std::random_device random;
    const auto name = "nimra-smbios-sample-" + std::to_string(random()) + std::to_string(random()) + ".dump";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / name;
    struct TRemove {
        std::filesystem::path Path;
        ~TRemove() {
            std::error_code ec;
            std::filesystem::remove(Path, ec);
        }
    } remove{file};
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(dump.data()), static_cast<std::streamsize>(dump.size()));
        if (!out.flush()) throw usmbios::ESMBiosError("cannot write the sample table to " + Utf8Of(file));
    }
    TLoaded loaded;
    loaded.Reader = std::make_unique<TSMBios>(file.u16string());
    loaded.Source.Kind = "sample table built into nimra-smbios";
    return loaded;
}

}  // namespace nimra_tool
