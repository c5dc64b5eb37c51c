#pragma once

// Files: the small layer under the dump-file sources and the kernel's table
// files. Names are std::filesystem::path, so a Linux name reaches the system as
// its own bytes (UTF-8 or not) and a Windows name as its wide form; UTF-16
// names are converted once, by NameOfUtf16. Texts returned for messages are UTF-8 on
// Windows and the name's own bytes on Linux.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/entry_point.h"
#include "base/table_block.h"

namespace usmbios::platform {

// An operating-system error code: errno on Linux, GetLastError() on Windows.
using TSystemError = uint32_t;

// A file name as the file operations take it, and its text for messages.
struct TFileName {
    std::filesystem::path Path;
    std::string Text;          // the name as given
    TSystemError Invalid = 0;  // the error an open reports at once, when the name cannot reach the system
};

// Linux: the UTF-8 form; an unpaired surrogate, which UTF-8 cannot carry, makes
// the name invalid (EILSEQ) rather than naming another file. Windows: as it is.
TFileName NameOfUtf16(std::u16string_view Name);
TFileName NameOfPath(const std::filesystem::path& Name);

// An open file, closed when the object goes (RAII). Move-only.
class TFile {
public:
    TFile() = default;
    TFile(TFile&& Other) noexcept : FHandle(std::exchange(Other.FHandle, kInvalid)) {}
    TFile& operator=(TFile&& Other) noexcept {
        if (this != &Other) {
            Close();
            FHandle = std::exchange(Other.FHandle, kInvalid);
        }
        return *this;
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile() { Close(); }

    // Opens an existing file for reading (a directory is refused). On failure
    // the result is closed and Error holds the system's code. A name holding a
    // NUL (which would cut it short and name another file) is refused.
    static TFile OpenRead(const TFileName& Name, TSystemError& Error);
    // Creates a file for writing, truncating an existing one. Failure as above.
    static TFile Create(const TFileName& Name, TSystemError& Error);

    bool IsOpen() const { return FHandle != kInvalid; }
    // Reads up to Count bytes from the current position, retrying short reads.
    // Returns the number read: fewer than Count only at end of file or on an
    // error, which Failed() then tells.
    size_t Read(void* Buffer, size_t Count);
    bool Failed() const { return FFailed; }
    // Writes Count bytes at the current position; false when not all could be written.
    bool Write(const void* Buffer, size_t Count);
    // Sets the position, counted from the start; false on an error.
    bool Seek(uint64_t Position);
    // Size in bytes of a regular file; empty for devices, pipes and on an error.
    std::optional<uint64_t> Size() const;
    void Close();

private:
    friend class TReplacement;
    // A file descriptor on Linux, a HANDLE on Windows (INVALID_HANDLE_VALUE is -1).
    static constexpr intptr_t kInvalid = -1;
    explicit TFile(intptr_t Handle) : FHandle(Handle) {}
    intptr_t FHandle = kInvalid;
    bool FFailed = false;
};

// New content for the file Name, written to a temporary file in Name's folder
// and renamed over Name by Commit, after it is flushed to the disk: Name holds
// either its old content or the whole new one. Until Commit, Name is untouched;
// a replacement destroyed uncommitted removes its temporary file. The new file
// keeps the mode of the one it replaces. Where no file can be put in Name's
// place, Name is written in place: a device or a pipe; a file with further
// hard links (which a rename would part from it), one in a folder that takes
// no new file, or one reached by a link with no path behind it (a
// /proc/self/fd entry). Such a file is opened without being cut and Reserve
// gets it the room for the whole new content before a byte is written; when
// that fails, the file stays as it was. Another link is followed, so the file
// it names is replaced.
class TReplacement {
public:
    TReplacement() = default;
    TReplacement(TReplacement&& Other) noexcept
        : FFile(std::move(Other.FFile)),
          FTemporary(std::exchange(Other.FTemporary, {})),
          FTarget(std::exchange(Other.FTarget, {})),
          FInPlace(Other.FInPlace),
          FWriteError(Other.FWriteError) {}
    TReplacement& operator=(TReplacement&&) = delete;
    TReplacement(const TReplacement&) = delete;
    TReplacement& operator=(const TReplacement&) = delete;
    ~TReplacement();

    // Opens the temporary file (or Name itself, in place). On failure the
    // result is closed and Error holds the system's code, as creating Name
    // would give it.
    static TReplacement Create(const TFileName& Name, TSystemError& Error);
    bool IsOpen() const { return FFile.IsOpen(); }
    // Room on the disk for Size bytes of a file written in place (nothing to
    // do for a temporary file, a device or a pipe). False, with Error holding
    // why (no space left), when there is none; the file is then unchanged.
    bool Reserve(uint64_t Size, TSystemError& Error);
    // False when not all could be written; WriteError() then tells why.
    bool Write(const void* Buffer, size_t Count);
    TSystemError WriteError() const { return FWriteError; }

    enum class TCommit { Done, FlushFailed, ReplaceFailed };
    // Flushes the content to the disk and renames it over Name (in place: cuts
    // what is left of the old content). FlushFailed: the content could not be
    // stored; ReplaceFailed: it could not be put in Name's place. Error holds
    // why. Name is unchanged unless Done.
    TCommit Commit(TSystemError& Error);

private:
    TFile FFile;
    std::filesystem::path FTemporary;  // empty when writing in place, or once committed
    std::filesystem::path FTarget;
    bool FInPlace = false;  // a disk file written in place: its old tail is cut at Commit
    TSystemError FWriteError = 0;
};

// Opens Name for reading; throws EFileOpenError "Cannot open file "<full
// path>". <system text>" when it cannot.
TFile OpenForReading(const TFileName& Name);
// Writes Pieces, one after another, as the whole content of Name through a
// TReplacement: the one way the library and the tool write a file. Throws
// EFileCreateError "Cannot create file "<full path>". <system text>" when the
// file cannot be made or put in place, EStreamWriteError (its Reason the
// system's text, such as "No space left on device") when its content cannot
// be stored; Name is then as it was.
void WriteWholeFile(const TFileName& Name, std::initializer_list<std::span<const uint8_t>> Pieces);
// The most bytes taken from an input of unknown size (base/table_block.h).
using detail::kUnsizedInputLimit;

// Reads on from File's position, at most MaxBytes: the buffer grows as bytes
// arrive, so memory follows the input rather than the bound. Beyond tells
// whether File holds more. A read error throws EStreamReadError.
std::vector<uint8_t> ReadUpTo(TFile& File, uint64_t MaxBytes, bool& Beyond);
// The whole content of Name: a regular file up to 4 GiB (no table is that
// long), any other input up to kUnsizedInputLimit; a longer one, or a read
// error, throws EStreamReadError. Open failures as OpenForReading.
std::vector<uint8_t> ReadWholeFile(const TFileName& Name);
// The entry point file Name (its first 255 bytes, the most an entry point
// spans), parsed; empty when it holds no valid entry point. Bytes, when given,
// receives what was read.
std::optional<TEntryPoint> ReadEntryPointFile(const TFileName& Name, std::vector<uint8_t>* Bytes = nullptr);
// The kernel's table file Name beside Entry (its entry point, or null): at most
// the table length or maximum size Entry gives, else as ReadWholeFile reads.
std::vector<uint8_t> ReadTableFile(const TFileName& Name, const TEntryPoint* Entry);

// The absolute form of Name (relative to the current directory; "." and ".."
// resolved by their text, links not followed), for messages.
std::string FullPath(const std::filesystem::path& Name);
// The system's own text for Error, as UTF-8, without trailing dots and spaces.
std::string SystemErrorText(TSystemError Error);

}  // namespace usmbios::platform
