// Files on Windows: the wide API throughout, so every name the file system holds
// can be opened whatever the ANSI code page. A UTF-16 name is the wide name.

#include "platform/file_io.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/utf.h"

namespace usmbios::platform {

namespace {

HANDLE AsHandle(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

// A NUL inside the name would cut it short and name another file.
bool HasNul(const std::filesystem::path& Name) { return Name.native().find(L'\0') != std::wstring::npos; }

std::u16string_view View(const std::wstring& Text) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(Text.data()), Text.size());
}

// At most this many bytes per ReadFile/WriteFile call.
constexpr DWORD kMaxTransfer = 1u << 30;

}  // namespace

TFileName NameOfUtf16(std::u16string_view Name) {
    std::wstring wide(reinterpret_cast<const wchar_t*>(Name.data()), Name.size());
    return TFileName{std::filesystem::path(std::move(wide)), Utf16ToUtf8(Name), 0};
}

TFileName NameOfPath(const std::filesystem::path& Name) { return TFileName{Name, Utf16ToUtf8(View(Name.native())), 0}; }

TFile TFile::OpenRead(const TFileName& Name, TSystemError& Error) {
    if (HasNul(Name.Path)) {
        Error = ERROR_INVALID_NAME;
        return TFile();
    }
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory fails with access denied.
    const HANDLE h = ::CreateFileW(Name.Path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Error = ::GetLastError();
        return TFile();
    }
    return TFile(reinterpret_cast<intptr_t>(h));
}

TFile TFile::Create(const TFileName& Name, TSystemError& Error) {
    if (HasNul(Name.Path)) {
        Error = ERROR_INVALID_NAME;
        return TFile();
    }
    const HANDLE h = ::CreateFileW(Name.Path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Error = ::GetLastError();
        return TFile();
    }
    return TFile(reinterpret_cast<intptr_t>(h));
}

size_t TFile::Read(void* Buffer, size_t Count) {
    if (!IsOpen()) return 0;
    auto* out = static_cast<char*>(Buffer);
    size_t done = 0;
    while (done < Count) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(Count - done, kMaxTransfer));
        DWORD got = 0;
        if (!::ReadFile(AsHandle(FHandle), out + done, want, &got, nullptr)) {
            // A pipe whose writer has gone reports its end this way.
            if (::GetLastError() != ERROR_BROKEN_PIPE) FFailed = true;
            break;
        }
        if (got == 0) break;
        done += got;
    }
    return done;
}

bool TFile::Write(const void* Buffer, size_t Count) {
    if (!IsOpen()) return false;
    const auto* in = static_cast<const char*>(Buffer);
    size_t done = 0;
    while (done < Count) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(Count - done, kMaxTransfer));
        DWORD put = 0;
        if (!::WriteFile(AsHandle(FHandle), in + done, want, &put, nullptr) || put == 0) return false;
        done += put;
    }
    return true;
}

bool TFile::Seek(uint64_t Position) {
    if (!IsOpen() || Position > static_cast<uint64_t>(std::numeric_limits<LONGLONG>::max())) return false;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(Position);
    return ::SetFilePointerEx(AsHandle(FHandle), to, nullptr, FILE_BEGIN) != 0;
}

std::optional<uint64_t> TFile::Size() const {
    LARGE_INTEGER size;
    if (!IsOpen() || ::GetFileType(AsHandle(FHandle)) != FILE_TYPE_DISK || !::GetFileSizeEx(AsHandle(FHandle), &size) ||
        size.QuadPart < 0)
        return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
}

void TFile::Close() {
    if (IsOpen()) ::CloseHandle(AsHandle(std::exchange(FHandle, kInvalid)));
}

std::string FullPath(const std::filesystem::path& Name) {
    const std::wstring& name = Name.native();
    if (name.empty() || HasNul(Name)) return Utf16ToUtf8(View(name));
    DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; size != 0 && attempt < 3; ++attempt) {
        std::vector<wchar_t> buffer(size);
        const DWORD length = ::GetFullPathNameW(name.c_str(), size, buffer.data(), nullptr);
        if (length == 0) break;
        if (length < size)
            return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), length));
        size = length;  // the current directory changed in between: retry
    }
    return Utf16ToUtf8(View(name));
}

std::string SystemErrorText(TSystemError Error) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, Error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (length != 0 && text != nullptr)
        out = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    if (text != nullptr) ::LocalFree(text);
    while (!out.empty() && (out.back() == '.' || static_cast<unsigned char>(out.back()) <= ' ')) out.pop_back();
    if (out.empty()) out = "Unknown error " + std::to_string(Error);
    return out;
}

}  // namespace usmbios::platform
