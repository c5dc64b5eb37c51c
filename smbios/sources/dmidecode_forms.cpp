// The sources as dmidecode reads them: its --dump-bin files and memory or
// firmware images, and the entry point view the dmidecode layout shows.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "base/entry_point.h"
#include "smbios/sources/sources.h"

namespace usmbios::sources {

namespace {

using TAnchor = TTableEntryPoint::TAnchor;

std::string Hex8(uint64_t Value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(Value));
    return buf;
}

// The bytes of an input at an offset: read from the file where it can seek,
// else from its content read once (a pipe, a FIFO). An input of unknown size
// yields nothing at or beyond Limit.
class TImageInput {
public:
    explicit TImageInput(platform::TFile& File) : FFile(File) {
        const auto size = File.Size();
        FLimit = size ? *size : platform::kUnsizedInputLimit;
        if (!File.Seek(0)) {
            bool beyond = false;
            FBytes = platform::ReadUpTo(File, FLimit, beyond);
            FInMemory = true;
        }
    }
    uint64_t Limit() const { return FLimit; }

    // Count bytes at Offset, fewer at the end of the input; read in pieces, so
    // that a length no file holds costs no memory.
    std::vector<uint8_t> ReadAt(uint64_t Offset, uint64_t Count) {
        std::vector<uint8_t> bytes;
        if (Offset >= FLimit) return bytes;
        Count = std::min(Count, FLimit - Offset);
        if (FInMemory) {
            if (Offset < FBytes.size())
                bytes.assign(FBytes.begin() + static_cast<std::ptrdiff_t>(Offset),
                             FBytes.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(FBytes.size(), Offset + Count)));
            return bytes;
        }
        if (!FFile.Seek(Offset)) return bytes;
        while (bytes.size() < Count) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(Count - bytes.size(), 1 << 20));
            const size_t have = bytes.size();
            bytes.resize(have + piece);
            const size_t got = FFile.Read(bytes.data() + have, piece);
            bytes.resize(have + got);
            if (got < piece) break;
        }
        return bytes;
    }

private:
    platform::TFile& FFile;
    uint64_t FLimit = 0;
    bool FInMemory = false;
    std::vector<uint8_t> FBytes;
};

// The table of a dmidecode dump whose entry point is in Out, at the address it
// names: Read(Offset, Count) gives what the input holds there, Size its size.
template <class TRead>
void ReadDumpTable(TTableSource& Out, const TEntryPoint& Entry, uint64_t Size, const std::string& Name, TRead&& Read) {
    const uint64_t at = Entry.TableAddress;
    if (at >= Size) {
        Out.TableRead = false;
        Out.ReadMessages = {Name + ": Can't read data beyond EOF", "Failed to read table, sorry."};
    } else {
        Out.Owned = Read(at, std::min<uint64_t>(Entry.TableLength, Size - at));
        // A 3.x entry point gives the table's maximum size, the others its length.
        if (!Entry.Is64Bit && Out.Owned.size() < Entry.TableLength)
            Out.ReadMessages.push_back("Wrong DMI structures length: " + std::to_string(Entry.TableLength) +
                                       " bytes announced, only " + std::to_string(Out.Owned.size()) +
                                       " bytes available.");
    }
    Out.Table.Bytes = Out.Owned;
}

// What every dmidecode dump source starts with.
TTableSource DumpSource(const std::string& Name) {
    TTableSource out;
    out.SourceLine = "Reading SMBIOS/DMI data from file " + Name + ".";
    out.Source = {"dmidecode dump file", Name, ""};
    return out;
}

constexpr size_t kDumpEntryBytes = 0x20;

// The entry point at the start of a dump, or nothing; sets Out's entry point and header.
std::optional<TEntryPoint> DumpEntryPoint(TTableSource& Out, std::span<const uint8_t> Head) {
    auto entry = ParseEntryPoint(Head, TEntryPointForms::WithLegacy);
    if (!entry) return entry;
    SetEntryPoint(Out, *entry, Head);
    Out.Header.SMBIOSMajorVersion = entry->MajorVersion;
    Out.Header.SMBIOSMinorVersion = entry->MinorVersion;
    Out.Header.DmiRevision = DmiRevisionOf(*entry);
    return entry;
}

}  // namespace

TTableEntryPoint EntryPointView(const TEntryPoint& Entry, std::span<const uint8_t> Bytes) {
    TTableEntryPoint ep;
    switch (Entry.Anchor) {
        case TEntryPoint::TAnchor::SM3: ep.Anchor = TAnchor::SM3; break;
        case TEntryPoint::TAnchor::SM: ep.Anchor = TAnchor::SM; break;
        case TEntryPoint::TAnchor::DMI: ep.Anchor = TAnchor::DMI; break;
    }
    TFixedVersion version = FixedVersion(Entry.MajorVersion, Entry.MinorVersion);
    ep.Major = version.Major;
    ep.Minor = version.Minor;
    ep.Fixup = std::move(version.Fixup);
    ep.DocRevision = Entry.DocRevision;
    ep.TableLength = Entry.TableLength;
    ep.TableAddress = Entry.TableAddress;
    ep.StructureCount = Entry.StructureCount;
    const size_t length = std::min<size_t>(Entry.Length, Bytes.size());
    ep.Bytes.assign(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return ep;
}

void SetEntryPoint(TTableSource& Source, const TEntryPoint& Entry, std::span<const uint8_t> Bytes) {
    Source.Entry = EntryPointView(Entry, Bytes);
    Source.Table.Major = Source.Entry->Major;
    Source.Table.Minor = Source.Entry->Minor;
    Source.Table.DocRevision = Source.Entry->DocRevision;
    if (Source.Entry->Anchor != TAnchor::SM3) Source.AnnouncedCount = Source.Entry->StructureCount;
}

bool HoldsWholeTable(const TTableSource& Source) {
    if (!Source.TableRead) return false;
    if (!Source.Entry || Source.Entry->Anchor == TAnchor::SM3) return true;
    return Source.Owned.size() >= Source.Entry->TableLength;
}

TTableSource ReadDmidecodeDump(platform::TFile& File, const std::string& Name) {
    TTableSource out = DumpSource(Name);
    uint8_t head[kDumpEntryBytes];
    const size_t got = File.Read(head, sizeof head);
    if (File.Failed()) throw EStreamReadError();
    const auto entry = DumpEntryPoint(out, std::span<const uint8_t>(head, got));
    if (!entry) return out;
    if (const auto size = File.Size()) {
        // Only the table is read, wherever the entry point puts it.
        ReadDumpTable(out, *entry, *size, Name, [&](uint64_t At, uint64_t Count) {
            std::vector<uint8_t> bytes;
            if (!File.Seek(At)) throw EStreamReadError();
            bytes.resize(static_cast<size_t>(Count));
            bytes.resize(File.Read(bytes.data(), bytes.size()));
            if (File.Failed()) throw EStreamReadError();
            return bytes;
        });
        return out;
    }
    // An input of unknown size is read on, up to the limit, and taken whole.
    std::vector<uint8_t> bytes(head, head + got);
    bool beyond = false;
    const std::vector<uint8_t> rest = platform::ReadUpTo(File, platform::kUnsizedInputLimit - got, beyond);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return ReadDmidecodeDump(bytes, Name);
}

TTableSource ReadDmidecodeDump(std::span<const uint8_t> Bytes, const std::string& Name) {
    TTableSource out = DumpSource(Name);
    const auto entry = DumpEntryPoint(out, Bytes.first(std::min(Bytes.size(), kDumpEntryBytes)));
    if (!entry) return out;
    ReadDumpTable(out, *entry, Bytes.size(), Name, [&](uint64_t At, uint64_t Count) {
        const auto part = Bytes.subspan(static_cast<size_t>(At), static_cast<size_t>(Count));
        return std::vector<uint8_t>(part.begin(), part.end());
    });
    return out;
}

TTableSource ReadMemoryImage(platform::TFile& File, const std::string& Name) {
    TTableSource out;
    out.SourceLine = "Scanning " + Name + " for entry point.";
    out.Source = {"memory or firmware image", Name, ""};
    out.ShowAddress = true;
    TImageInput in(File);
    struct TFound {
        uint64_t At;
        TEntryPoint Entry;
        std::vector<uint8_t> Bytes;
    };
    // The first valid entry point of Bytes (read at Base) on a 16-byte boundary
    // below Limit; "_SM3_" ones only, or "_SM_" and "_DMI_" ones.
    const auto search = [&](const std::vector<uint8_t>& Bytes, uint64_t Base, size_t Limit,
                            bool Sm3) -> std::optional<TFound> {
        for (size_t i = 0; i + 16 <= Bytes.size() && i < Limit; i += 16) {
            const uint8_t* p = &Bytes[i];
            const bool anchor = Sm3 ? std::memcmp(p, "_SM3_", 5) == 0
                                    : std::memcmp(p, "_SM_", 4) == 0 || std::memcmp(p, "_DMI_", 5) == 0;
            if (!anchor) continue;
            const auto candidate = std::span<const uint8_t>(Bytes).subspan(i, std::min<size_t>(0x20, Bytes.size() - i));
            if (auto ep = ParseEntryPoint(candidate, TEntryPointForms::WithLegacy))
                return TFound{Base + i, *ep, std::vector<uint8_t>(candidate.begin(), candidate.end())};
        }
        return std::nullopt;
    };
    // Where firmware keeps the entry point in memory first, then the whole
    // input in chunks (overlapping by an entry point's length), "_SM3_" first.
    std::optional<TFound> found;
    const std::vector<uint8_t> window = in.ReadAt(0xF0000, 0x10000);
    for (const bool sm3 : {true, false})
        if (!found) found = search(window, 0xF0000, window.size(), sm3);
    constexpr size_t kChunk = 1 << 20;
    std::optional<TFound> legacy;
    for (uint64_t base = 0; !found && base < in.Limit(); base += kChunk) {
        const std::vector<uint8_t> chunk = in.ReadAt(base, kChunk + 0x20);
        if (chunk.empty()) break;
        found = search(chunk, base, kChunk, true);
        if (!legacy) legacy = search(chunk, base, kChunk, false);
        if (chunk.size() < kChunk + 0x20) break;
    }
    if (!found) found = std::move(legacy);
    if (!found) return out;
    const TEntryPoint& ep = found->Entry;
    SetEntryPoint(out, ep, found->Bytes);
    out.Header.SMBIOSMajorVersion = ep.MajorVersion;
    out.Header.SMBIOSMinorVersion = ep.MinorVersion;
    out.Header.DmiRevision = DmiRevisionOf(ep);
    out.Owned = in.ReadAt(ep.TableAddress, ep.TableLength);
    if (out.Owned.empty() && ep.TableLength != 0) {
        const uint64_t behind = found->At + out.Entry->Bytes.size();
        out.Notes.push_back("# Table address " + Hex8(ep.TableAddress) + " lies outside " + Name +
                            "; reading the table stored behind the entry point at " + Hex8(behind) + ".");
        out.Owned = in.ReadAt(behind, ep.TableLength);
    }
    out.Table.Bytes = out.Owned;
    return out;
}

}  // namespace usmbios::sources
