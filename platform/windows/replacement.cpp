// Replacing a file on Windows: a temporary file beside it, FlushFileBuffers,
// then ReplaceFileW over an existing file (which keeps its attributes and
// security) or MoveFileExW for a new one.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <random>
#include <string>

#include "platform/file_io.h"

namespace usmbios::platform {

namespace {

HANDLE AsHandle(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

// A fresh name in Name's folder: "<name>.<random>.tmp".
std::filesystem::path TemporaryName(const std::filesystem::path& Name) {
    static std::minstd_rand random(static_cast<unsigned>(std::random_device()() ^ ::GetCurrentProcessId()));
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring suffix;
    for (uint32_t bits = static_cast<uint32_t>(random()), i = 0; i < 7; ++i, bits >>= 4) suffix += kDigits[bits & 15];
    return Name.parent_path() / (Name.filename().native() + L"." + suffix + L".tmp");
}

}  // namespace

TReplacement TReplacement::Create(const TFileName& Name, TSystemError& Error) {
    TReplacement r;
    if (Name.Path.native().find(L'\0') != std::wstring::npos) {
        Error = ERROR_INVALID_NAME;
        return r;
    }
    r.FTarget = Name.Path;
    // An existing name is opened as creating it would open it, so that a file
    // that may not be written fails as before; what is no disk file (NUL, CON,
    // a pipe) is then written in place.
    const HANDLE existing = ::CreateFileW(r.FTarget.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool exists = existing != INVALID_HANDLE_VALUE;
    if (!exists) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Error = error;
            return r;
        }
    } else if (::GetFileType(existing) != FILE_TYPE_DISK) {
        r.FFile = TFile(reinterpret_cast<intptr_t>(existing));
        return r;
    } else {
        ::CloseHandle(existing);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path temporary = TemporaryName(r.FTarget);
        const HANDLE h =
            ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            r.FFile = TFile(reinterpret_cast<intptr_t>(h));
            r.FTemporary = temporary;
            return r;
        }
        Error = ::GetLastError();
        if (Error != ERROR_FILE_EXISTS && Error != ERROR_ALREADY_EXISTS) break;
    }
    // A folder that takes no new file, holding a file that may be written:
    // write that file in place, as it always could be.
    if (exists && Error == ERROR_ACCESS_DENIED) r.FFile = TFile::Create(TFileName{r.FTarget, Name.Text, 0}, Error);
    return r;
}

TReplacement::TCommit TReplacement::Commit(TSystemError& Error) {
    if (!FFile.IsOpen()) return TCommit::FlushFailed;
    if (FTemporary.empty()) {
        // In place: a device or a pipe may not flush, which is no failure.
        ::FlushFileBuffers(AsHandle(FFile.FHandle));
        FFile.Close();
        return TCommit::Done;
    }
    if (!::FlushFileBuffers(AsHandle(FFile.FHandle))) return TCommit::FlushFailed;
    FFile.Close();
    const DWORD attributes = ::GetFileAttributesW(FTarget.c_str());
    bool replaced =
        attributes != INVALID_FILE_ATTRIBUTES &&
        ::ReplaceFileW(FTarget.c_str(), FTemporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced)
        replaced =
            ::MoveFileExW(FTemporary.c_str(), FTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        Error = ::GetLastError();
        return TCommit::ReplaceFailed;
    }
    FTemporary.clear();
    return TCommit::Done;
}

TReplacement::~TReplacement() {
    FFile.Close();
    if (!FTemporary.empty()) ::DeleteFileW(FTemporary.c_str());
}

}  // namespace usmbios::platform
