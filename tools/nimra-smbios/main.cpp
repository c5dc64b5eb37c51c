// nimra-smbios: see tool.h; this file only adapts the command line and streams.

#include <cstdio>
#include <string>
#include <vector>

#include "base/utf.h"
#include "tool.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    // UTF-8 bytes, unchanged line ends: the same output as on Linux; standard
    // input (--file -) is bytes too.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::wstring w(argv[i]);
        args.push_back(usmbios::Utf16ToUtf8(std::u16string(w.begin(), w.end())));
    }
    // The management service is reached through COM, which the static library
    // leaves to its host on every thread.
    const HRESULT com = CoInitialize(nullptr);
    nimra_tool::TFileSink out(stdout, "standard output");
    nimra_tool::TFileMessages err(stderr);
    const int status = nimra_tool::Run(args, out, err);
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
#else
int main(int argc, char** argv) {
    // Messages go to stderr as C stream: no C++ stream (and no locale) is set up.
    nimra_tool::TFileSink out(stdout, "standard output");
    nimra_tool::TFileMessages err(stderr);
    return nimra_tool::Run(std::vector<std::string>(argv + 1, argv + argc), out, err);
}
#endif
