#include "dmi_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/byte_order.h"
#include "base/checksum.h"
#include "smbios/describe/reader_table.h"
#include "base/utf.h"

namespace nimra_tool {

namespace {

using usmbios::SumsToZero;

uint32_t U16(const uint8_t* p) { return usmbios::LoadLE16(p); }
uint32_t U32(const uint8_t* p) { return usmbios::LoadLE32(p); }

std::string Hex8(uint64_t Value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(Value));
    return buf;
}

// The whole file. Throws with the system's reason when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& Path) {
    const std::filesystem::path path(usmbios::Utf8ToUtf16(Path));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw usmbios::EFileOpenError("Cannot open file \"" + Path + "\". " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) throw usmbios::EStreamReadError();
    return bytes;
}

// The 2.x versions dmidecode corrects, as it says on standard error.
void FixVersion(TDmiEntryPoint& Ep) {
    if (Ep.Major != 2) return;
    uint8_t fixed = 0;
    if (Ep.Minor == 31 || Ep.Minor == 33) fixed = 3;
    else if (Ep.Minor == 51) fixed = 6;
    if (!fixed) return;
    Ep.Fixup = "SMBIOS version fixup (2." + std::to_string(Ep.Minor) + " -> 2." + std::to_string(fixed) + ").";
    Ep.Minor = fixed;
}

// Out.Owned as the table of Out.Entry.
void SetTable(TDmiTable& Out) {
    const TDmiEntryPoint& ep = *Out.Entry;
    Out.Table.Bytes = Out.Owned;
    Out.Table.Major = ep.Major;
    Out.Table.Minor = ep.Minor;
    Out.Table.DocRevision = ep.DocRevision;
    if (ep.Anchor != TDmiEntryPoint::TAnchor::SM3) Out.AnnouncedCount = ep.StructureCount;
}

}  // namespace

std::optional<TDmiEntryPoint> ParseDmiEntryPoint(std::span<const uint8_t> b) {
    TDmiEntryPoint ep;
    if (b.size() >= 0x18 && std::memcmp(b.data(), "_SM3_", 5) == 0) {
        const uint8_t length = b[6];
        if (length < 0x18 || length > b.size() || !SumsToZero(b.first(length))) return std::nullopt;
        ep.Anchor = TDmiEntryPoint::TAnchor::SM3;
        ep.Major = b[7];
        ep.Minor = b[8];
        ep.DocRevision = b[9];
        ep.TableLength = U32(&b[0x0C]);
        ep.TableAddress = U32(&b[0x10]) | uint64_t(U32(&b[0x14])) << 32;
        ep.Bytes.assign(b.begin(), b.begin() + length);
        return ep;
    }
    if (b.size() >= 0x1F && std::memcmp(b.data(), "_SM_", 4) == 0) {
        const uint8_t length = b[5];
        if (length < 0x1E || length > b.size() || !SumsToZero(b.first(length))) return std::nullopt;
        if (std::memcmp(&b[0x10], "_DMI_", 5) != 0 || !SumsToZero(b.subspan(0x10, 0x0F))) return std::nullopt;
        ep.Anchor = TDmiEntryPoint::TAnchor::SM;
        ep.Major = b[6];
        ep.Minor = b[7];
        FixVersion(ep);
        ep.TableLength = U16(&b[0x16]);
        ep.TableAddress = U32(&b[0x18]);
        ep.StructureCount = static_cast<uint16_t>(U16(&b[0x1C]));
        ep.Bytes.assign(b.begin(), b.begin() + length);
        return ep;
    }
    if (b.size() >= 0x0F && std::memcmp(b.data(), "_DMI_", 5) == 0) {
        if (!SumsToZero(b.first(0x0F))) return std::nullopt;
        ep.Anchor = TDmiEntryPoint::TAnchor::DMI;
        ep.Major = b[0x0E] >> 4;
        ep.Minor = b[0x0E] & 0x0F;
        ep.TableLength = U16(&b[0x06]);
        ep.TableAddress = U32(&b[0x08]);
        ep.StructureCount = static_cast<uint16_t>(U16(&b[0x0C]));
        ep.Bytes.assign(b.begin(), b.begin() + 0x0F);
        return ep;
    }
    return std::nullopt;
}

TDmiTable ReadDmidecodeDump(const std::string& Path) {
    TDmiTable out;
    out.SourceLine = "Reading SMBIOS/DMI data from file " + Path + ".";
    out.Source = {"dmidecode dump file", Path, ""};
    const std::vector<uint8_t> file = ReadWholeFile(Path);
    out.Entry = ParseDmiEntryPoint(std::span<const uint8_t>(file).first(std::min<size_t>(file.size(), 0x20)));
    if (out.Entry) {
        // The table at the address the entry point names, as a file offset.
        const uint64_t at = out.Entry->TableAddress;
        if (at < file.size()) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(out.Entry->TableLength, file.size() - at));
            out.Owned.assign(file.begin() + static_cast<std::ptrdiff_t>(at),
                             file.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        SetTable(out);
    }
    return out;
}

TDmiTable ReadMemoryImage(const std::string& Path) {
    TDmiTable out;
    out.SourceLine = "Scanning " + Path + " for entry point.";
    out.Source = {"memory or firmware image", Path, ""};
    out.ShowAddress = true;
    std::ifstream in(std::filesystem::path(usmbios::Utf8ToUtf16(Path)), std::ios::binary);
    if (!in) throw usmbios::EFileOpenError("Cannot open file \"" + Path + "\". " + std::strerror(errno));
    // Count bytes at Offset, fewer at the end of the file (or of a device); read
    // in pieces, so that a length no file holds costs no memory.
    const auto readAt = [&](uint64_t Offset, uint64_t Count) {
        std::vector<uint8_t> bytes;
        in.clear();
        if (!in.seekg(static_cast<std::streamoff>(Offset))) return bytes;
        while (bytes.size() < Count) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(Count - bytes.size(), 1 << 20));
            const size_t have = bytes.size();
            bytes.resize(have + piece);
            in.read(reinterpret_cast<char*>(bytes.data() + have), static_cast<std::streamsize>(piece));
            const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
            bytes.resize(have + got);
            if (got < piece) break;
        }
        return bytes;
    };
    // The first valid entry point of Bytes (read at Base) on a 16-byte boundary
    // below Limit; "_SM3_" ones only, or "_SM_" and "_DMI_" ones.
    const auto search = [&](const std::vector<uint8_t>& Bytes, uint64_t Base, size_t Limit,
                            bool Sm3) -> std::optional<std::pair<uint64_t, TDmiEntryPoint>> {
        for (size_t i = 0; i + 16 <= Bytes.size() && i < Limit; i += 16) {
            const uint8_t* p = &Bytes[i];
            const bool anchor = Sm3 ? std::memcmp(p, "_SM3_", 5) == 0
                                    : std::memcmp(p, "_SM_", 4) == 0 || std::memcmp(p, "_DMI_", 5) == 0;
            if (!anchor) continue;
            const auto candidate = std::span<const uint8_t>(Bytes).subspan(i, std::min<size_t>(0x20, Bytes.size() - i));
            if (auto ep = ParseDmiEntryPoint(candidate)) return std::make_pair(Base + i, std::move(*ep));
        }
        return std::nullopt;
    };
    // Where firmware keeps the entry point in memory first, then the whole
    // file in chunks (overlapping by an entry point's length), "_SM3_" first.
    std::optional<std::pair<uint64_t, TDmiEntryPoint>> found;
    const std::vector<uint8_t> window = readAt(0xF0000, 0x10000);
    for (const bool sm3 : {true, false})
        if (!found) found = search(window, 0xF0000, window.size(), sm3);
    constexpr size_t kChunk = 1 << 20;
    std::optional<std::pair<uint64_t, TDmiEntryPoint>> legacy;
    for (uint64_t base = 0; !found; base += kChunk) {
        const std::vector<uint8_t> chunk = readAt(base, kChunk + 0x20);
        if (chunk.empty()) break;
        found = search(chunk, base, kChunk, true);
        if (!legacy) legacy = search(chunk, base, kChunk, false);
        if (chunk.size() < kChunk + 0x20) break;
    }
    if (!found) found = std::move(legacy);
    if (!found) return out;
    out.Entry = std::move(found->second);
    const TDmiEntryPoint& ep = *out.Entry;
    out.Owned = readAt(ep.TableAddress, ep.TableLength);
    if (out.Owned.empty() && ep.TableLength != 0) {
        const uint64_t behind = found->first + ep.Bytes.size();
        out.Notes.push_back("# Table address " + Hex8(ep.TableAddress) + " lies outside " + Path +
                            "; reading the table stored behind the entry point at " + Hex8(behind) + ".");
        out.Owned = readAt(behind, ep.TableLength);
    }
    SetTable(out);
    return out;
}

TDmiTable TableOfReader(const usmbios::TSMBios& Reader, const TSourceInfo& Source,
                        const std::filesystem::path& EntryPointFile) {
    TDmiTable out;
    out.Source = Source;
    const bool local = Source.Kind == "local machine";
    if (Source.Path.empty()) {
        out.SourceLine = local ?
#ifdef _WIN32
            "Getting SMBIOS data from the firmware table service."
#else
            "Getting SMBIOS data from sysfs."
#endif
            : "Reading SMBIOS/DMI data from the " + Source.Kind + ".";
    } else if (Source.Kind.find("image") != std::string::npos) {
        out.SourceLine = "Scanning " + Source.Path + " for entry point.";
    } else {
        out.SourceLine = "Reading SMBIOS/DMI data from file " + Source.Path + ".";
    }
    out.Table = usmbios::describe::TableOf(Reader);
    // The entry point file beside the table, when there is one, says what dmidecode would.
    if (!EntryPointFile.empty()) {
        std::ifstream in(EntryPointFile, std::ios::binary);
        std::vector<uint8_t> bytes(0x20, 0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        if (auto ep = ParseDmiEntryPoint(bytes)) {
            out.Entry = std::move(ep);
            if (out.Entry->Anchor != TDmiEntryPoint::TAnchor::SM3) out.AnnouncedCount = out.Entry->StructureCount;
            out.ShowAddress = local;
            out.Table.Major = out.Entry->Major;
            out.Table.Minor = out.Entry->Minor;
            return out;
        }
    }
    // Without one, what the source says about the table (an assumed version).
    if (!Source.Note.empty()) out.Notes.push_back("# " + Source.Note + ".");
    TDmiEntryPoint ep;
    ep.Major = out.Table.Major;
    ep.Minor = out.Table.Minor;
    ep.DocRevision = out.Table.DocRevision;
    ep.TableLength = static_cast<uint32_t>(out.Table.Bytes.size());
    if (ep.Major >= 3) {
        ep.Anchor = TDmiEntryPoint::TAnchor::SM3;
    } else {
        ep.Anchor = TDmiEntryPoint::TAnchor::SM;
        FixVersion(ep);
        out.Table.Minor = ep.Minor;
        usmbios::describe::TTableDescriber walk(out.Table);
        while (walk.NextRaw()) {
        }
        ep.StructureCount = static_cast<uint16_t>(walk.Count());
        out.AnnouncedCount = ep.StructureCount;
    }
    out.Entry = std::move(ep);
    return out;
}

}  // namespace nimra_tool
