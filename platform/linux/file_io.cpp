// Files on Linux: a name is a byte string, passed to the system as it is. A
// UTF-16 name is converted to UTF-8, the file system's encoding of file names.

#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "base/utf.h"

namespace usmbios::platform {

namespace {

// A NUL inside the name would cut it short and name another file.
bool HasNul(const std::filesystem::path& Name) { return Name.native().find('\0') != std::string::npos; }

int OpenRetrying(const char* Path, int Flags, mode_t Mode) {
    int fd;
    do fd = ::open(Path, Flags, Mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

TFileName NameOfUtf16(std::u16string_view Name) {
    TFileName name;
    name.Text = Utf16ToUtf8(Name);
    std::string strict;
    // A NUL is refused by the open itself, before the encoding is looked at.
    if (Name.find(u'\0') == std::u16string_view::npos && !Utf16ToUtf8Strict(Name, strict)) name.Invalid = EILSEQ;
    name.Path = name.Text;
    return name;
}

TFileName NameOfPath(const std::filesystem::path& Name) { return TFileName{Name, Name.native(), 0}; }

TFile TFile::OpenRead(const TFileName& Name, TSystemError& Error) {
    if (HasNul(Name.Path)) {
        Error = EINVAL;
        return TFile();
    }
    const int fd = OpenRetrying(Name.Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY, 0);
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

TFile TFile::Create(const TFileName& Name, TSystemError& Error) {
    if (HasNul(Name.Path)) {
        Error = EINVAL;
        return TFile();
    }
    const int fd = OpenRetrying(Name.Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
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
        if (n < 0) FFailed = true;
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
    if (!IsOpen() || ::fstat(static_cast<int>(FHandle), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

void TFile::Close() {
    if (IsOpen()) ::close(static_cast<int>(std::exchange(FHandle, kInvalid)));
}

std::string FullPath(const std::filesystem::path& Name) {
    if (Name.empty()) return {};
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(Name, error);
    if (error) return Name.native();
    return full.lexically_normal().native();
}

std::string SystemErrorText(TSystemError Error) {
    std::string text = std::system_category().message(static_cast<int>(Error));
    while (!text.empty() && (text.back() == '.' || static_cast<unsigned char>(text.back()) <= ' ')) text.pop_back();
    return text;
}

}  // namespace usmbios::platform
