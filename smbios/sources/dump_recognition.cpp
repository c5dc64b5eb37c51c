#include "smbios/sources/dump_recognition.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/byte_order.h"
#include "base/entry_point.h"
#include "base/table_block.h"
#include "platform/file_io.h"
#include "smbios/sources/sources.h"
#include "smbios/table/walk.h"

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

EUnknownDumpFormError UnknownForm(const std::filesystem::path& Path) {
    return EUnknownDumpFormError("\"" + sources::TextOf(Path) + "\" is no dump file, dmidecode dump or kernel DMI table");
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
    if (got) std::memcpy(head, Start.data(), std::min(got, sizeof head));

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

constexpr size_t kRecognitionBytes = 65536;
// A raw table without an entry point beside it is recognised only up to this size.
constexpr uint64_t kLargestTable = uint64_t{64} << 20;

[[noreturn]] void NotFound(const std::filesystem::path& Path) {
    throw ESMBiosNotFoundError("SMBIOS information not found in file " + sources::TextOf(Path));
}

// What the tool says about a source of form D.
TSourceInfo InfoOf(const TDumpFile& D, const std::filesystem::path& Name) {
    TSourceInfo info;
    info.Path = sources::TextOf(Name);
    switch (D.Form) {
        case TDumpForm::Dump: info.Kind = "dump file"; break;
        case TDumpForm::DmidecodeDump:
            info.Kind = D.EntryPoint3 ? "dmidecode dump file, SMBIOS 3.x entry point"
                                      : "dmidecode dump file, SMBIOS 2.x entry point";
            break;
        case TDumpForm::KernelTable:
        case TDumpForm::KernelEntryPoint:
            if (D.EntryPointFile.empty() || D.EntryPointDamaged) {
                info.Kind = "kernel DMI table without entry point";
                info.Note = D.EntryPointFile.empty() ? "no smbios_entry_point file beside the table"
                                                     : sources::TextOf(D.EntryPointFile) + " holds no valid entry point";
                info.Note += "; SMBIOS version 3.0 assumed";
            } else {
                info.Kind = "kernel DMI table with entry point";
                info.Note = "entry point: " + sources::TextOf(D.EntryPointFile);
                if (D.Form == TDumpForm::KernelEntryPoint) info.Path = sources::TextOf(D.TableFile);
            }
            break;
        case TDumpForm::Unknown: break;
    }
    return info;
}

// A table without an entry point: version 3.0 assumed.
TTableSource KernelTableAlone(std::vector<uint8_t> Bytes) {
    TTableSource source;
    source.Header.SMBIOSMajorVersion = 3;
    source.Header.SMBIOSMinorVersion = 0;
    source.VersionAssumed = true;
    source.Owned = std::move(Bytes);
    return source;
}

// The whole of an open regular file, from its start.
std::vector<uint8_t> ReadAll(platform::TFile& File, uint64_t Limit) {
    if (!File.Seek(0)) throw EStreamReadError();
    bool beyond = false;
    std::vector<uint8_t> bytes = platform::ReadUpTo(File, Limit, beyond);
    if (beyond) throw EStreamReadError();
    return bytes;
}

}  // namespace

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
    std::vector<uint8_t> start(kRecognitionBytes);
    start.resize(in.Read(start.data(), start.size()));
    return Recognise(start, *size, Path, true, [&] {
        if (*size > kLargestTable) return false;
        std::vector<uint8_t> whole = start;
        if (whole.size() < *size) {
            bool beyond = false;
            const std::vector<uint8_t> rest = platform::ReadUpTo(in, *size - whole.size(), beyond);
            whole.insert(whole.end(), rest.begin(), rest.end());
        }
        return whole.size() == *size && table::WalksSoundly(whole);
    });
}

namespace sources {

TTableSource ReadAnyDumpForm(std::span<const uint8_t> Bytes, const std::filesystem::path& Name, TDumpFile& Form) {
    TDumpFile& d = Form;
    d = Recognise(Bytes.first(std::min<size_t>(Bytes.size(), kRecognitionBytes)), Bytes.size(), Name, false,
                  [&] { return table::WalksSoundly(Bytes); });
    TTableSource source;
    switch (d.Form) {
        case TDumpForm::Dump: {
            if (Bytes.size() < 8) throw EStreamReadError();
            const uint32_t length = LoadLE32(Bytes.data() + 4);
            if (Bytes.size() - 8 < length) throw EStreamReadError();
            source.Header = TRawSMBIOSData{Bytes[0], Bytes[1], Bytes[2], Bytes[3], 0, nullptr};
            source.HasCallingMethod = true;
            const auto table = Bytes.subspan(8, length);
            source.Owned.assign(table.begin(), table.end());
            break;
        }
        case TDumpForm::DmidecodeDump:
            source = ReadDmidecodeDump(Bytes, sources::TextOf(Name));
            if (!source.Entry) NotFound(Name);
            break;
        case TDumpForm::KernelTable: source = KernelTableAlone(std::vector<uint8_t>(Bytes.begin(), Bytes.end())); break;
        case TDumpForm::KernelEntryPoint:
        case TDumpForm::Unknown: throw UnknownForm(Name);
    }
    Complete(source, InfoOf(d, Name));
    return source;
}

TTableSource ReadAnyDumpForm(const std::filesystem::path& Path, TDumpFile& Form) {
    // A pipe or a FIFO cannot be opened twice, once to recognise and once to load.
    if (ReadOnce(Path)) return ReadAnyDumpForm(platform::ReadWholeFile(platform::NameOfPath(Path)), Path, Form);
    platform::TFile file = platform::OpenForReading(platform::NameOfPath(Path));
    TDumpFile& d = Form;
    const std::optional<uint64_t> size = file.Size();
    std::vector<uint8_t> start(kRecognitionBytes);
    start.resize(file.Read(start.data(), start.size()));
    if (file.Failed()) throw EStreamReadError();
    // The whole file, read once when the form needs it.
    std::optional<std::vector<uint8_t>> whole;
    const auto wholeFile = [&]() -> const std::vector<uint8_t>& {
        if (!whole) whole = size && *size <= start.size() ? start : ReadAll(file, UINT32_MAX);
        return *whole;
    };
    d = Recognise(start, size.value_or(start.size()), Path, true, [&] {
        return size && *size <= kLargestTable && table::WalksSoundly(wholeFile());
    });
    TTableSource source;
    switch (d.Form) {
        case TDumpForm::Dump:
            if (!file.Seek(0)) throw EStreamReadError();
            source = ReadDump(file);
            break;
        case TDumpForm::DmidecodeDump:
            if (!file.Seek(0)) throw EStreamReadError();
            source = ReadDmidecodeDump(file, sources::TextOf(Path));
            if (!source.Entry) NotFound(Path);
            break;
        case TDumpForm::KernelTable: {
            if (d.EntryPointFile.empty()) {
                source = KernelTableAlone(wholeFile());
                break;
            }
            std::vector<uint8_t> entryBytes;
            const auto entry = platform::ReadEntryPointFile(platform::NameOfPath(d.EntryPointFile), &entryBytes);
            if (!entry) {
                // A damaged entry point beside a sound table: the table alone.
                if (!size || *size > kLargestTable || !table::WalksSoundly(wholeFile())) throw UnknownForm(Path);
                d.EntryPointDamaged = true;
                source = KernelTableAlone(wholeFile());
                break;
            }
            if (!file.Seek(0)) throw EStreamReadError();
            bool beyond = false;
            source.Owned = platform::ReadUpTo(file, entry->TableLength, beyond);
            source.Header.SMBIOSMajorVersion = entry->MajorVersion;
            source.Header.SMBIOSMinorVersion = entry->MinorVersion;
            source.Header.DmiRevision = DmiRevisionOf(*entry);
            SetEntryPoint(source, *entry, entryBytes);
            break;
        }
        case TDumpForm::KernelEntryPoint: {
            // Path is the entry point file, read whole above; the table beside it.
            const auto entry = ParseEntryPoint(start);
            if (!entry) NotFound(Path);
            source.Owned = platform::ReadTableFile(platform::NameOfPath(d.TableFile), &*entry);
            source.Header.SMBIOSMajorVersion = entry->MajorVersion;
            source.Header.SMBIOSMinorVersion = entry->MinorVersion;
            source.Header.DmiRevision = DmiRevisionOf(*entry);
            SetEntryPoint(source, *entry, start);
            break;
        }
        case TDumpForm::Unknown: throw UnknownForm(Path);
    }
    Complete(source, InfoOf(d, Path));
    return source;
}

}  // namespace sources

}  // namespace usmbios
