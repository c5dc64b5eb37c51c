#include "smbios/dump_recognition.h"

#include "smbios/describe/walk.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/byte_order.h"
#include "platform/file_io.h"

namespace usmbios {

namespace {

bool IsFile(const std::filesystem::path& Path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Path, ec);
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

std::string Utf8Of(const std::filesystem::path& Path) {
    const std::u8string s = Path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

EUnknownDumpFormError UnknownForm(const std::filesystem::path& Path) {
    return EUnknownDumpFormError("\"" + Utf8Of(Path) + "\" is no dump file, dmidecode dump or kernel DMI table");
}

// The whole file walks as a table: to an end-of-table structure, or to the
// file's end on a structure boundary (random bytes and programs do not).
bool FileWalksSoundly(const std::filesystem::path& Path) {
    constexpr uint64_t kLargestTable = uint64_t{64} << 20;
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(Path, ec);
    if (ec || size > kLargestTable) return false;
    std::vector<unsigned char> table(static_cast<size_t>(size));
    platform::TSystemError error = 0;
    platform::TFile file = platform::TFile::OpenRead(platform::NameOfPath(Path), error);
    return file.IsOpen() && file.Read(table.data(), table.size()) == size && describe::WalksSoundly(table);
}

}  // namespace

TDumpFile RecogniseDumpFile(const std::filesystem::path& Path) {
    TDumpFile d;
    d.TableFile = Path;
    d.Form = TDumpForm::Dump;
    // Through the reader's file layer (no iostreams in the library).
    platform::TSystemError error = 0;
    platform::TFile in = platform::TFile::OpenRead(platform::NameOfPath(Path), error);
    if (!in.IsOpen()) return d;
    // The start of the file: enough for an entry point and the first structure.
    std::vector<unsigned char> start(65536);
    const size_t got = in.Read(start.data(), start.size());
    start.resize(std::max<size_t>(got, 32));
    const unsigned char* head = start.data();
    const std::optional<uint64_t> fileSize = in.Size();
    if (!fileSize) return d;
    const uint64_t size = *fileSize;

    const bool sm3 = got >= 5 && std::memcmp(head, "_SM3_", 5) == 0;
    const bool sm2 = !sm3 && got >= 4 && std::memcmp(head, "_SM_", 4) == 0;
    if (sm3 || sm2) {
        d.EntryPoint3 = sm3;
        if (size > 0x20) {
            d.Form = TDumpForm::DmidecodeDump;
            return d;
        }
        // An entry point alone: the kernel's smbios_entry_point, with DMI beside it.
        const auto table = Path.parent_path() / "DMI";
        if (!IsFile(table)) {
            d.Form = TDumpForm::Unknown;
            return d;
        }
        d.Form = TDumpForm::KernelEntryPoint;
        d.TableFile = table;
        d.EntryPointFile = Path;
        return d;
    }
    // A dump: Used20CallingMethod 0 or 1, a major version below 16 and a table
    // length the file holds. A raw table starts with a structure header whose
    // second byte, the structure's length, is at least 4 (18 or more for the
    // BIOS and system structures that come first).
    if (size < 8) return d;  // too short for anything: the loader reports it
    if (head[0] <= 1 && head[1] < 16 && 8 + uint64_t(LoadLE32(head + 4)) <= size) return d;
    // Without an entry point beside it, the whole file must walk as a table.
    const auto entry = Path.parent_path() / "smbios_entry_point";
    const bool withEntry = IsFile(entry);
    if (head[1] >= 4 && FirstStructureEnds(start.data(), got) && (withEntry || FileWalksSoundly(Path))) {
        d.Form = TDumpForm::KernelTable;
        if (withEntry) d.EntryPointFile = entry;
        return d;
    }
    d.Form = TDumpForm::Unknown;
    return d;
}

TDumpFile LoadAnyDumpForm(TSMBios& Reader, const std::filesystem::path& Path) {
    TDumpFile d = RecogniseDumpFile(Path);
    switch (d.Form) {
        case TDumpForm::Dump:
            Reader.LoadFromFile(d.TableFile, true);
            break;
        case TDumpForm::DmidecodeDump:
            Reader.LoadFromDmidecodeDump(d.TableFile);
            break;
        case TDumpForm::KernelTable:
        case TDumpForm::KernelEntryPoint:
            try {
                Reader.LoadFromKernelTables(d.TableFile, d.EntryPointFile);
            } catch (const ESMBiosNotFoundError&) {
                if (d.Form != TDumpForm::KernelTable) throw;
                if (!FileWalksSoundly(d.TableFile)) throw UnknownForm(Path);
                Reader.LoadFromKernelTables(d.TableFile, std::filesystem::path());
                d.EntryPointDamaged = true;
            }
            break;
        case TDumpForm::Unknown:
            throw UnknownForm(Path);
    }
    return d;
}

}  // namespace usmbios
