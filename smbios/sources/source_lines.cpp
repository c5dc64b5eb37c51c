// Names of inputs, standard input, and what a source says about itself in the
// dmidecode layout.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "smbios/sources/sources.h"
#include "smbios/table/walk.h"

namespace usmbios::sources {

using TAnchor = TTableEntryPoint::TAnchor;

std::filesystem::path PathOf(std::string_view Argument) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(Argument.data()), Argument.size()));
#else
    return std::filesystem::path(std::string(Argument));
#endif
}

std::string TextOf(const std::filesystem::path& Path) {
#ifdef _WIN32
    const std::u8string s = Path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
#else
    return Path.native();
#endif
}

platform::TFile OpenAsGiven(const std::filesystem::path& Path) {
    platform::TSystemError error = 0;
    platform::TFile file = platform::TFile::OpenRead(platform::NameOfPath(Path), error);
    if (file.IsOpen()) return file;
    std::error_code ec;
    if (std::filesystem::is_directory(Path, ec)) throw EFileOpenError(TextOf(Path) + ": Is a directory");
    throw EFileOpenError("Cannot open file \"" + TextOf(Path) + "\". " + platform::SystemErrorText(error));
}

std::vector<uint8_t> ReadStandardInput() {
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (bytes.size() > platform::kUnsizedInputLimit || std::ferror(stdin)) throw EStreamReadError();
        if (n < sizeof chunk) return bytes;
    }
}

void Complete(TTableSource& Source, const TSourceInfo& Info) {
    Source.Source = Info;
    Source.Table.Bytes = Source.Owned;
    if (!Source.SourceLine.empty()) return;  // a dmidecode form: it says what it read
    const bool local = Info.Kind == "local machine";
    if (Info.Path.empty()) {
        Source.SourceLine = local ?
#ifdef _WIN32
            "Getting SMBIOS data from the firmware table service."
#else
            "Getting SMBIOS data from sysfs."
#endif
            : "Reading SMBIOS/DMI data from the " + Info.Kind + ".";
    } else if (Info.Kind == "remote machine") {
        Source.SourceLine = "Getting SMBIOS data from the management service of " + Info.Path + ".";
    } else if (Info.Kind.find("image") != std::string::npos) {
        Source.SourceLine = "Scanning " + Info.Path + " for entry point.";
    } else {
        Source.SourceLine = "Reading SMBIOS/DMI data from file " + Info.Path + ".";
    }
    if (Source.Entry) return;
    // Without an entry point, what the source says about the table (an assumed
    // version), and the entry point a dump of it would hold.
    Source.ShowAddress = false;
    Source.Table.Major = Source.Header.SMBIOSMajorVersion;
    Source.Table.Minor = Source.Header.SMBIOSMinorVersion;
    Source.Table.DocRevision = Source.Header.DmiRevision;
    if (!Info.Note.empty()) Source.Notes.push_back("# " + Info.Note + ".");
    TTableEntryPoint ep;
    ep.Major = Source.Table.Major;
    ep.Minor = Source.Table.Minor;
    ep.DocRevision = Source.Table.DocRevision;
    ep.TableLength = static_cast<uint32_t>(Source.Owned.size());
    if (ep.Major >= 3) {
        ep.Anchor = TAnchor::SM3;
    } else {
        ep.Anchor = TAnchor::SM;
        TFixedVersion version = FixedVersion(ep.Major, ep.Minor);
        ep.Minor = version.Minor;
        ep.Fixup = std::move(version.Fixup);
        Source.Table.Minor = ep.Minor;
        table::TTableWalk walk(Source.Table.Bytes);
        while (walk.Next()) {
        }
        ep.StructureCount = static_cast<uint16_t>(walk.Health().Structures);
        Source.AnnouncedCount = ep.StructureCount;
    }
    Source.Entry = std::move(ep);
}

TTableSource SourceOfTable(std::span<const uint8_t> Table, uint8_t Major, uint8_t Minor, const TSourceInfo& Info) {
    TTableSource source;
    source.Owned.assign(Table.begin(), Table.end());
    source.Header.SMBIOSMajorVersion = Major;
    source.Header.SMBIOSMinorVersion = Minor;
    Complete(source, Info);
    return source;
}

}  // namespace usmbios::sources
