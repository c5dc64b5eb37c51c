// Replacing a file on Linux: a temporary file beside it, fsync, rename; or, in
// place, room reserved (fallocate) before the file is written over.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>

#include "platform/file_io.h"

namespace usmbios::platform {

namespace {

int OpenRetrying(const char* Path, int Flags, mode_t Mode) {
    int fd;
    do fd = ::open(Path, Flags, Mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The longest name Folder takes.
size_t NameMax(const std::filesystem::path& Folder) {
    const long max = ::pathconf(Folder.empty() ? "." : Folder.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<size_t>(max) : NAME_MAX;
}

// A fresh name in Name's folder: ".<name>.<random>.tmp", its stem cut (at a
// UTF-8 character's start) so that the whole fits the folder's longest name;
// the random part and the exclusive create keep it unique.
std::filesystem::path TemporaryName(const std::filesystem::path& Name) {
    static std::minstd_rand random(static_cast<unsigned>(std::random_device()() ^ static_cast<unsigned>(::getpid())));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string suffix = ".";
    for (uint32_t bits = static_cast<uint32_t>(random()), i = 0; i < 7; ++i, bits >>= 4) suffix += kDigits[bits & 15];
    suffix += ".tmp";
    std::string stem = Name.filename().native();
    const size_t max = NameMax(Name.parent_path()), fixed = 1 + suffix.size();  // the dot before, the suffix
    if (stem.size() + fixed > max) {
        size_t cut = max > fixed ? max - fixed : 0;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return Name.parent_path() / ("." + stem + suffix);
}

// The folder entry of Name synced, so that the rename itself is on the disk.
void SyncFolderOf(const std::filesystem::path& Name) {
    const std::filesystem::path folder = Name.parent_path().empty() ? "." : Name.parent_path();
    const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TReplacement TReplacement::Create(const TFileName& Name, TSystemError& Error) {
    TReplacement r;
    if (Name.Path.native().find('\0') != std::string::npos) {
        Error = EINVAL;
        return r;
    }
    r.FTarget = Name.Path;
    struct stat st {
    }, link{};
    const bool exists = ::stat(r.FTarget.c_str(), &st) == 0;
    const bool linked = ::lstat(r.FTarget.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    const bool regular = exists && S_ISREG(st.st_mode);
    if (regular && ::faccessat(AT_FDCWD, r.FTarget.c_str(), W_OK, AT_EACCESS) != 0) {
        Error = static_cast<TSystemError>(errno);  // as opening it for writing would fail
        return r;
    }
    // Written in place as before, for want of a name to put a file in its place:
    // a link that names no file by a path (a /proc/self/fd entry of an unlinked
    // file, a dangling link), or a file with further hard links, which a rename
    // would part from it.
    bool inPlace = (linked && !exists) || (regular && st.st_nlink > 1);
    if (regular && linked) {
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(r.FTarget, ec);
        struct stat target {};
        if (!ec && ::stat(real.c_str(), &target) == 0 && target.st_dev == st.st_dev && target.st_ino == st.st_ino)
            r.FTarget = real;
        else
            inPlace = true;
    }
    if (!inPlace && (!exists || regular)) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::filesystem::path temporary = TemporaryName(r.FTarget);
            const int fd = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd >= 0) {
                r.FFile = TFile(fd);
                r.FTemporary = temporary;
                if (regular) {
                    // The replaced file's mode and, where the system allows it, owner;
                    // a file this process may not give away stays its own.
                    ::fchmod(fd, st.st_mode & 07777);
                    [[maybe_unused]] const int owned = ::fchown(fd, st.st_uid, st.st_gid);
                }
                return r;
            }
            if (errno != EEXIST) break;
        }
        Error = static_cast<TSystemError>(errno);
        // A folder that takes no new file, holding a file that may be written:
        // write that file in place, as it always could be.
        if (!regular || (errno != EACCES && errno != EPERM)) return r;
    }
    // In place: opened without cutting it, so that nothing changes until
    // Reserve has found room.
    const int fd = OpenRetrying(r.FTarget.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        Error = static_cast<TSystemError>(errno);
        return r;
    }
    r.FFile = TFile(fd);
    struct stat opened {};
    r.FInPlace = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    return r;
}

bool TReplacement::Reserve(uint64_t Size, TSystemError& Error) {
    if (!FInPlace || Size == 0) return true;
    if (Size > static_cast<uint64_t>(INT64_MAX)) {
        Error = EFBIG;
        return false;
    }
    const int fd = static_cast<int>(FFile.FHandle);
    const auto length = static_cast<off_t>(Size);
    int failed;
    do failed = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length) != 0 ? errno : 0;
    while (failed == EINTR);
    if (failed == EOPNOTSUPP || failed == ENOSYS) {
        // No reservation beside the content here: posix_fallocate grows the file
        // into the room (block by block where the file system has no other
        // way), and a failure takes the growth back.
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            Error = static_cast<TSystemError>(errno);
            return false;
        }
        failed = ::posix_fallocate(fd, 0, length);
        if (failed != 0 && st.st_size < length) {
            [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
        }
    }
    if (failed == 0) return true;
    Error = static_cast<TSystemError>(failed);
    return false;
}

bool TReplacement::Write(const void* Buffer, size_t Count) {
    errno = 0;
    if (FFile.Write(Buffer, Count)) return true;
    FWriteError = static_cast<TSystemError>(errno != 0 ? errno : EIO);
    return false;
}

TReplacement::TCommit TReplacement::Commit(TSystemError& Error) {
    if (!FFile.IsOpen()) return TCommit::FlushFailed;
    const int fd = static_cast<int>(FFile.FHandle);
    if (FTemporary.empty()) {
        // In place: what is left of a longer old content goes. A device or a
        // pipe may not sync, which is no failure.
        if (FInPlace) {
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            if (end < 0 || ::ftruncate(fd, end) != 0) {
                Error = static_cast<TSystemError>(errno);
                return TCommit::FlushFailed;
            }
        }
        if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
            Error = static_cast<TSystemError>(errno);
            return TCommit::FlushFailed;
        }
        FFile.Close();
        return TCommit::Done;
    }
    if (::fsync(fd) != 0) {
        Error = static_cast<TSystemError>(errno);
        return TCommit::FlushFailed;
    }
    const int closed = ::close(static_cast<int>(std::exchange(FFile.FHandle, TFile::kInvalid)));
    if (closed != 0 && errno != EINTR) {
        Error = static_cast<TSystemError>(errno);
        return TCommit::FlushFailed;
    }
    if (::rename(FTemporary.c_str(), FTarget.c_str()) != 0) {
        Error = static_cast<TSystemError>(errno);
        return TCommit::ReplaceFailed;
    }
    FTemporary.clear();
    SyncFolderOf(FTarget);
    return TCommit::Done;
}

TReplacement::~TReplacement() {
    FFile.Close();
    if (!FTemporary.empty()) ::unlink(FTemporary.c_str());
}

}  // namespace usmbios::platform
