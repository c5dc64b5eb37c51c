// Replacing a file on Windows: a temporary file beside it, FlushFileBuffers,
// then ReplaceFileW over an existing file (which keeps its attributes and
// security) or MoveFileExW for a new one; or, in place, room reserved (zeros
// written past the old end) before the file is written over.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/file_io.h"

namespace usmbios::platform {

namespace {

HANDLE AsHandle(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

// The longest file name (UTF-16 units) of the usual file systems.
constexpr size_t kNameMax = 255;

// A fresh name in Name's folder: "<name>.<random>.tmp", its stem cut (not
// inside a surrogate pair) so that the whole fits kNameMax; the random part and
// the exclusive create keep it unique.
std::filesystem::path TemporaryName(const std::filesystem::path& Name) {
    static std::minstd_rand random(static_cast<unsigned>(std::random_device()() ^ ::GetCurrentProcessId()));
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring suffix = L".";
    for (uint32_t bits = static_cast<uint32_t>(random()), i = 0; i < 7; ++i, bits >>= 4) suffix += kDigits[bits & 15];
    suffix += L".tmp";
    std::wstring stem = Name.filename().native();
    if (stem.size() + suffix.size() > kNameMax) {
        size_t cut = kNameMax - suffix.size();
        if (cut > 0 && stem[cut - 1] >= 0xD800 && stem[cut - 1] <= 0xDBFF) --cut;
        stem.resize(cut);
    }
    return Name.parent_path() / (stem + suffix);
}

// Opens Name to be written in place, without cutting it.
HANDLE OpenInPlace(const std::filesystem::path& Name) {
    return ::CreateFileW(Name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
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
        // A file with further hard links, which a replacement would part from it.
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(existing, &info) && info.nNumberOfLinks > 1) {
            r.FFile = TFile(reinterpret_cast<intptr_t>(existing));
            r.FInPlace = true;
            return r;
        }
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
    if (exists && Error == ERROR_ACCESS_DENIED) {
        const HANDLE h = OpenInPlace(r.FTarget);
        if (h == INVALID_HANDLE_VALUE) {
            Error = ::GetLastError();
        } else {
            r.FFile = TFile(reinterpret_cast<intptr_t>(h));
            r.FInPlace = true;
        }
    }
    return r;
}

bool TReplacement::Reserve(uint64_t Size, TSystemError& Error) {
    if (!FInPlace || Size == 0) return true;
    const HANDLE h = AsHandle(FFile.FHandle);
    LARGE_INTEGER old{};
    if (!::GetFileSizeEx(h, &old)) {
        Error = ::GetLastError();
        return false;
    }
    if (Size <= static_cast<uint64_t>(old.QuadPart)) return true;  // the old content's room is enough
    // The room past the old end is taken by writing zeros there, which every
    // file system counts (a file's allocation or end, when set, may be left
    // sparse); a failure cuts the file back to its old end.
    static const char kZeros[4096] = {};
    bool written = ::SetFilePointerEx(h, old, nullptr, FILE_BEGIN) != 0;
    for (uint64_t left = Size - static_cast<uint64_t>(old.QuadPart); written && left > 0;) {
        const DWORD want = static_cast<DWORD>(std::min<uint64_t>(left, sizeof kZeros));
        DWORD done = 0;
        written = ::WriteFile(h, kZeros, want, &done, nullptr) && done == want;
        left -= want;
    }
    if (!written) {
        Error = ::GetLastError() != 0 ? ::GetLastError() : ERROR_DISK_FULL;
        ::SetFilePointerEx(h, old, nullptr, FILE_BEGIN);
        ::SetEndOfFile(h);
    }
    const LARGE_INTEGER start{};
    ::SetFilePointerEx(h, start, nullptr, FILE_BEGIN);
    return written;
}

bool TReplacement::Write(const void* Buffer, size_t Count) {
    ::SetLastError(0);
    if (FFile.Write(Buffer, Count)) return true;
    FWriteError = ::GetLastError() != 0 ? ::GetLastError() : ERROR_WRITE_FAULT;
    return false;
}

TReplacement::TCommit TReplacement::Commit(TSystemError& Error) {
    if (!FFile.IsOpen()) return TCommit::FlushFailed;
    if (FTemporary.empty()) {
        // In place: what is left of a longer old content goes. A device or a
        // pipe may not flush, which is no failure.
        if (FInPlace && !::SetEndOfFile(AsHandle(FFile.FHandle))) {
            Error = ::GetLastError();
            return TCommit::FlushFailed;
        }
        ::FlushFileBuffers(AsHandle(FFile.FHandle));
        FFile.Close();
        return TCommit::Done;
    }
    if (!::FlushFileBuffers(AsHandle(FFile.FHandle))) {
        Error = ::GetLastError();
        return TCommit::FlushFailed;
    }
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
