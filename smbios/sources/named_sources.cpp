// The sources as a command line names them.

#include "smbios/sources/sources.h"

#include "base/utf.h"

namespace usmbios::sources {

TTableSource ReadFileArgument(std::string_view Path, TDumpFile& Form) {
    try {
        if (Path == "-") return ReadAnyDumpForm(ReadStandardInput(), "standard input", Form);
        return ReadAnyDumpForm(PathOf(Path), Form);
    } catch (const EUnknownDumpFormError& e) {
        throw ESMBiosError(std::string(e.what()) + " (use --image to search a firmware or memory image)");
    }
}

TTableSource ReadDmidecodeDumpArgument(std::string_view Path) {
    platform::TFile file = OpenAsGiven(PathOf(Path));
    return ReadDmidecodeDump(file, std::string(Path));
}

TTableSource ReadMemoryImageArgument(std::string_view Path) {
    platform::TFile file = OpenAsGiven(PathOf(Path));
    return ReadMemoryImage(file, std::string(Path));
}

TTableSource ReadImageArgument(std::string_view Path) {
    const platform::TFileName name = platform::NameOfPath(PathOf(Path));
    platform::TFile file = platform::OpenForReading(name);
    TTableSource source = SearchImage(file, name.Text);
    Complete(source, {"firmware or memory image", std::string(Path), ""});
    return source;
}

TTableSource ReadThisMachine(detail::TLiveSource Live) {
    std::string served;
    TTableSource source = ReadLocalMachine(Live, &served);
    // The kernel files are the only source on Linux; on Windows two can serve.
    const bool named = served == "management service" || served == "firmware table";
    Complete(source, {"local machine", "", named ? "read through the " + served : ""});
    return source;
}

TTableSource ReadRemoteMachineArgument(std::string_view Machine, const std::u16string& UserName,
                                       const std::u16string& Password) {
    TTableSource source = ReadRemoteMachine(Utf8ToUtf16(Machine), UserName, Password);
    Complete(source, {"remote machine", std::string(Machine), "read through the management service"});
    return source;
}

}  // namespace usmbios::sources
