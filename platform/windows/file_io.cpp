// Files by UTF-16 name on Windows: the wide API throughout, so every name the
// file system holds can be opened whatever the ANSI code page.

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

namespace usmbios::platform {

namespace {

HANDLE AsHandle(intptr_t Handle) { return reinterpret_cast<HANDLE>(Handle); }

// A NUL inside the name would cut it short and name another file.
bool CheckName(std::u16string_view Name, std::u16string& Out, TSystemError& Error) {
    if (Name.find(u'\0') != std::u16string_view::npos) {
        Error = ERROR_INVALID_NAME;
        return false;
    }
    Out.assign(Name);
    return true;
}

const wchar_t* Wide(const std::u16string& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }

// At most this many bytes per ReadFile/WriteFile call.
constexpr DWORD kMaxTransfer = 1u << 30;

}  // namespace

TFile& TFile::operator=(TFile&& Other) noexcept {
    if (this != &Other) {
        Close();
        FHandle = std::exchange(Other.FHandle, kInvalid);
    }
    return *this;
}

TFile TFile::OpenRead(std::u16string_view Name, TSystemError& Error) {
    std::u16string name;
    if (!CheckName(Name, name, Error)) return TFile();
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory fails with access denied.
    const HANDLE h = ::CreateFileW(Wide(name), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Error = ::GetLastError();
        return TFile();
    }
    return TFile(reinterpret_cast<intptr_t>(h));
}

TFile TFile::Create(std::u16string_view Name, TSystemError& Error) {
    std::u16string name;
    if (!CheckName(Name, name, Error)) return TFile();
    const HANDLE h = ::CreateFileW(Wide(name), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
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
        if (!::ReadFile(AsHandle(FHandle), out + done, want, &got, nullptr) || got == 0) break;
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
    if (!IsOpen() || ::GetFileType(AsHandle(FHandle)) != FILE_TYPE_DISK ||
        !::GetFileSizeEx(AsHandle(FHandle), &size) || size.QuadPart < 0)
        return std::nullopt;
    return static_cast<uint64_t>(size.QuadPart);
}

void TFile::Close() {
    if (IsOpen()) ::CloseHandle(AsHandle(std::exchange(FHandle, kInvalid)));
}

std::string FullPath(std::u16string_view Name) {
    std::u16string name(Name);
    if (name.empty() || name.find(u'\0') != std::u16string::npos) return ToUtf8(Name);
    DWORD size = ::GetFullPathNameW(Wide(name), 0, nullptr, nullptr);
    for (int attempt = 0; size != 0 && attempt < 3; ++attempt) {
        std::vector<wchar_t> buffer(size);
        const DWORD length = ::GetFullPathNameW(Wide(name), size, buffer.data(), nullptr);
        if (length == 0) break;
        if (length < size)
            return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), length));
        size = length;  // the current directory changed in between: retry
    }
    return ToUtf8(Name);
}

std::string SystemErrorText(TSystemError Error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        Error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (length != 0 && text != nullptr)
        out = ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
    if (text != nullptr) ::LocalFree(text);
    while (!out.empty() && (out.back() == '.' || static_cast<unsigned char>(out.back()) <= ' '))
        out.pop_back();
    if (out.empty()) out = "Unknown error " + std::to_string(Error);
    return out;
}

std::string ToUtf8(std::u16string_view Text) {
    if (Text.empty()) return {};
    if (Text.size() > static_cast<size_t>(std::numeric_limits<int>::max() / 3)) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(Text.data());
    const int count = static_cast<int>(Text.size());
    // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, count, out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace usmbios::platform
