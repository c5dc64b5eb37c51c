#include "smbios/dump_recognition.h"

#include "smbios/describe/walk.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/byte_order.h"
#include "base/entry_point.h"
#include "base/table_block.h"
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

// The form of a file whose first bytes are Start and whose size is Size.
// Beside: the kernel's files beside Path are looked for (not for bytes in hand).
// WalksSoundly: whether the whole content walks as a table.
template <class Sound>
TDumpFile Recognise(std::span<const uint8_t> Start, uint64_t Size, const std::filesystem::path& Path, bool Beside,
                    Sound&& WalksSoundly) {
    TDumpFile d;
    d.TableFile = Path;
    d.Form = TDumpForm::Dump;
    const size_t got = Start.size();
    uint8_t head[32] = {};
    std::memcpy(head, Start.data(), std::min(got, sizeof head));

    const bool sm3 = got >= 5 && std::memcmp(head, "_SM3_", 5) == 0;
    const bool sm2 = !sm3 && got >= 4 && std::memcmp(head, "_SM_", 4) == 0;
    if (sm3 || sm2) {
        d.EntryPoint3 = sm3;
        if (Size > 0x20) {
            d.Form = TDumpForm::DmidecodeDump;
            return d;
        }
        // An entry point alone: the kernel's smbios_entry_point, with DMI beside it.
        const auto table = Path.parent_path() / "DMI";
        if (!Beside || !IsFile(table)) {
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
    if (Size < 8) return d;  // too short for anything: the loader reports it
    if (head[0] <= 1 && head[1] < 16 && 8 + uint64_t(LoadLE32(head + 4)) <= Size) return d;
    // Without an entry point beside it, the whole file must walk as a table.
    const auto entry = Path.parent_path() / "smbios_entry_point";
    const bool withEntry = Beside && IsFile(entry);
    if (head[1] >= 4 && FirstStructureEnds(Start.data(), got) && (withEntry || WalksSoundly())) {
        d.Form = TDumpForm::KernelTable;
        if (withEntry) d.EntryPointFile = entry;
        return d;
    }
    d.Form = TDumpForm::Unknown;
    return d;
}


// An input to read once: it exists and is no regular file or folder.
bool ReadOnce(const std::filesystem::path& Path) {
    std::error_code ec;
    const auto status = std::filesystem::status(Path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

}  // namespace

namespace detail {

// Loads from bytes in hand, with the header fields a file loader would set.
struct TDumpBytes {
    static void Load(TSMBios& Reader, const TRawSMBIOSData& Header, std::span<const uint8_t> Table) {
        auto block = AllocateBlock(static_cast<uint32_t>(Table.size()));
        if (!Table.empty()) std::memcpy(block.get(), Table.data(), Table.size());
        TRawSMBIOSData header = Header;
        header.Length = static_cast<uint32_t>(Table.size());
        Reader.Adopt(header, std::move(block), true);
    }
};

}  // namespace detail

TDumpFile RecogniseDumpFile(const std::filesystem::path& Path) {
    // Through the reader's file layer (no iostreams in the library).
    platform::TSystemError error = 0;
    platform::TFile in = platform::TFile::OpenRead(platform::NameOfPath(Path), error);
    const std::optional<uint64_t> size = in.IsOpen() ? in.Size() : std::nullopt;
    if (!size) {
        TDumpFile d;
        d.TableFile = Path;
        d.Form = TDumpForm::Dump;
        return d;
    }
    // The start of the file: enough for an entry point and the first structure.
    std::vector<uint8_t> start(65536);
    start.resize(in.Read(start.data(), start.size()));
    return Recognise(start, *size, Path, true, [&] { return FileWalksSoundly(Path); });
}

TDumpFile LoadAnyDumpForm(TSMBios& Reader, std::span<const uint8_t> Bytes, const std::filesystem::path& Name) {
    TDumpFile d = Recognise(Bytes.first(std::min<size_t>(Bytes.size(), 65536)), Bytes.size(), Name, false,
                            [&] { return describe::WalksSoundly(Bytes); });
    TRawSMBIOSData header = Reader.RawSMBIOSData();
    switch (d.Form) {
        case TDumpForm::Dump: {
            if (Bytes.size() < 8) throw EStreamReadError();
            const uint32_t length = LoadLE32(Bytes.data() + 4);
            if (Bytes.size() - 8 < length) throw EStreamReadError();
            header = TRawSMBIOSData{Bytes[0], Bytes[1], Bytes[2], Bytes[3], 0, nullptr};
            detail::TDumpBytes::Load(Reader, header, Bytes.subspan(8, length));
            break;
        }
        case TDumpForm::DmidecodeDump: {
            const auto entry = ParseEntryPoint(Bytes.first(0x20));
            if (!entry) throw ESMBiosNotFoundError("SMBIOS information not found in file " + Utf8Of(Name));
            // A 2.x entry point gives the table's length, a 3.x one its maximum size.
            const size_t held = Bytes.size() - 0x20;
            if (!entry->Is64Bit && held < entry->TableLength) throw EStreamReadError();
            header.SMBIOSMajorVersion = entry->MajorVersion;
            header.SMBIOSMinorVersion = entry->MinorVersion;
            header.DmiRevision = entry->Revision;
            detail::TDumpBytes::Load(Reader, header,
                                     Bytes.subspan(0x20, std::min<uint64_t>(held, entry->TableLength)));
            break;
        }
        case TDumpForm::KernelTable:
            header.SMBIOSMajorVersion = 3;
            header.SMBIOSMinorVersion = 0;
            header.DmiRevision = 0;
            detail::TDumpBytes::Load(Reader, header, Bytes);
            break;
        case TDumpForm::KernelEntryPoint:
        case TDumpForm::Unknown: throw UnknownForm(Name);
    }
    return d;
}

TDumpFile LoadAnyDumpForm(TSMBios& Reader, const std::filesystem::path& Path) {
    // A pipe or a FIFO cannot be opened twice, once to recognise and once to load.
    if (ReadOnce(Path)) return LoadAnyDumpForm(Reader, platform::ReadWholeFile(platform::NameOfPath(Path)), Path);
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
