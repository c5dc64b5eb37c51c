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
#include "text.h"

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
    const std::filesystem::path path(Utf8ToUtf16(Path));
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

// The table of Ep in File: at its address as a file offset, or (Behind set)
// directly behind the entry point at EntryOffset.
void TakeTable(TDmiTable& Out, const std::vector<uint8_t>& File, size_t EntryOffset, bool MayReadBehind,
               const std::string& Path) {
    const TDmiEntryPoint& ep = *Out.Entry;
    uint64_t at = ep.TableAddress;
    if (at >= File.size() && MayReadBehind) {
        at = EntryOffset + ep.Bytes.size();
        Out.Notes.push_back("# Table address " + Hex8(ep.TableAddress) + " lies outside " + Path +
                            "; reading the table stored behind the entry point at " + Hex8(at) + ".");
    }
    if (at < File.size()) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(ep.TableLength, File.size() - at));
        Out.Owned.assign(File.begin() + static_cast<std::ptrdiff_t>(at),
                         File.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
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
    if (out.Entry) TakeTable(out, file, 0, false, Path);
    return out;
}

TDmiTable ReadMemoryImage(const std::string& Path) {
    TDmiTable out;
    out.SourceLine = "Scanning " + Path + " for entry point.";
    out.Source = {"memory or firmware image", Path, ""};
    out.ShowAddress = true;
    const std::vector<uint8_t> file = ReadWholeFile(Path);
    const std::span<const uint8_t> bytes(file);
    // Where firmware keeps the entry point in memory first, then anywhere.
    const auto search = [&](size_t From, size_t To, bool Sm3) -> std::optional<size_t> {
        for (size_t at = From; at + 16 <= To; at += 16) {
            const bool anchor = Sm3 ? std::memcmp(&file[at], "_SM3_", 5) == 0
                                    : std::memcmp(&file[at], "_SM_", 4) == 0 || std::memcmp(&file[at], "_DMI_", 5) == 0;
            if (!anchor) continue;
            if (auto ep = ParseDmiEntryPoint(bytes.subspan(at, std::min<size_t>(0x20, file.size() - at)))) {
                out.Entry = std::move(ep);
                return at;
            }
        }
        return std::nullopt;
    };
    std::optional<size_t> at;
    const size_t windowEnd = std::min<size_t>(file.size(), 0x100000);
    for (const bool sm3 : {true, false})
        if (!at && file.size() > 0xF0000) at = search(0xF0000, windowEnd, sm3);
    for (const bool sm3 : {true, false})
        if (!at) at = search(0, file.size(), sm3);
    if (at) TakeTable(out, file, *at, true, Path);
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
