// Files by UTF-16 name on Linux: the name is converted to UTF-8, the file
// system's encoding of file names.

#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace usmbios::platform {

namespace {

void AppendUtf8(std::string& Out, char32_t c) {
    if (c < 0x80) {
        Out += static_cast<char>(c);
    } else if (c < 0x800) {
        Out += static_cast<char>(0xC0 | (c >> 6));
        Out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        Out += static_cast<char>(0xE0 | (c >> 12));
        Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (c >> 18));
        Out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8. Strict: an unpaired surrogate makes the result empty and
// returns false; otherwise it becomes U+FFFD.
bool Utf16ToUtf8(std::u16string_view Text, bool Strict, std::string& Out) {
    Out.clear();
    Out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        char32_t c = Text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
            Text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (Strict) {
                Out.clear();
                return false;
            }
            c = 0xFFFD;
        }
        AppendUtf8(Out, c);
    }
    return true;
}

// The name as the file system takes it. A name that UTF-8 cannot carry (an
// unpaired surrogate) or that holds a NUL (which would cut it short and name
// another file) is refused.
bool NativeName(std::u16string_view Name, std::string& Out, TSystemError& Error) {
    if (Name.find(u'\0') != std::u16string_view::npos) {
        Error = EINVAL;
        return false;
    }
    if (!Utf16ToUtf8(Name, true, Out)) {
        Error = EILSEQ;
        return false;
    }
    return true;
}

int OpenRetrying(const char* Path, int Flags, mode_t Mode) {
    int fd;
    do fd = ::open(Path, Flags, Mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

TFile& TFile::operator=(TFile&& Other) noexcept {
    if (this != &Other) {
        Close();
        FHandle = std::exchange(Other.FHandle, kInvalid);
    }
    return *this;
}

TFile TFile::OpenRead(std::u16string_view Name, TSystemError& Error) {
    std::string path;
    if (!NativeName(Name, path, Error)) return TFile();
    const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) {
        Error = static_cast<TSystemError>(errno);
        return TFile();
    }
    TFile file(fd);
    // open() accepts a directory for reading; refuse it here, as Windows does.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        Error = EISDIR;
        return TFile();
    }
    return file;
}

TFile TFile::Create(std::u16string_view Name, TSystemError& Error) {
    std::string path;
    if (!NativeName(Name, path, Error)) return TFile();
    const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        Error = static_cast<TSystemError>(errno);
        return TFile();
    }
    return TFile(fd);
}

size_t TFile::Read(void* Buffer, size_t Count) {
    if (!IsOpen()) return 0;
    auto* out = static_cast<char*>(Buffer);
    size_t done = 0;
    while (done < Count) {
        const ssize_t n = ::read(static_cast<int>(FHandle), out + done, Count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool TFile::Write(const void* Buffer, size_t Count) {
    if (!IsOpen()) return false;
    const auto* in = static_cast<const char*>(Buffer);
    size_t done = 0;
    while (done < Count) {
        const ssize_t n = ::write(static_cast<int>(FHandle), in + done, Count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool TFile::Seek(uint64_t Position) {
    if (!IsOpen() || Position > static_cast<uint64_t>(INT64_MAX)) return false;
    return ::lseek(static_cast<int>(FHandle), static_cast<off_t>(Position), SEEK_SET) >= 0;
}

std::optional<uint64_t> TFile::Size() const {
    struct stat st;
    if (!IsOpen() || ::fstat(static_cast<int>(FHandle), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

void TFile::Close() {
    if (IsOpen()) ::close(static_cast<int>(std::exchange(FHandle, kInvalid)));
}

std::string FullPath(std::u16string_view Name) {
    std::string name;
    Utf16ToUtf8(Name, false, name);
    if (name.empty()) return name;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(name, error);
    if (error) return name;
    return full.lexically_normal().string();
}

std::string SystemErrorText(TSystemError Error) {
    std::string text = std::system_category().message(static_cast<int>(Error));
    while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' '))
        text.pop_back();
    return text;
}

std::string ToUtf8(std::u16string_view Text) {
    std::string out;
    Utf16ToUtf8(Text, false, out);
    return out;
}

}  // namespace usmbios::platform
