#pragma once

// Files named by UTF-16 strings: the small layer under the dump-file sources.
// Windows uses the wide API; Linux converts the name to UTF-8. Texts returned
// for messages are UTF-8 on both systems.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace usmbios::platform {

// An operating-system error code: errno on Linux, GetLastError() on Windows.
using TSystemError = uint32_t;

// An open file, closed when the object goes (RAII). Move-only.
class TFile {
public:
    TFile() = default;
    TFile(TFile&& Other) noexcept : FHandle(Other.FHandle) { Other.FHandle = kInvalid; }
    TFile& operator=(TFile&& Other) noexcept;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    ~TFile() { Close(); }

    // Opens an existing file for reading (a directory is refused). On failure
    // the result is closed and Error holds the system's code.
    static TFile OpenRead(std::u16string_view Name, TSystemError& Error);
    // Creates a file for writing, truncating an existing one. Failure as above.
    static TFile Create(std::u16string_view Name, TSystemError& Error);

    bool IsOpen() const { return FHandle != kInvalid; }
    // Reads up to Count bytes from the current position, retrying short reads.
    // Returns the number read: fewer than Count only at end of file or on an error.
    size_t Read(void* Buffer, size_t Count);
    // Writes Count bytes at the current position; false when not all could be written.
    bool Write(const void* Buffer, size_t Count);
    // Sets the position, counted from the start; false on an error.
    bool Seek(uint64_t Position);
    // Size in bytes of a regular file; empty for devices, pipes and on an error.
    std::optional<uint64_t> Size() const;
    void Close();

private:
    // A file descriptor on Linux, a HANDLE on Windows (INVALID_HANDLE_VALUE is -1).
    static constexpr intptr_t kInvalid = -1;
    explicit TFile(intptr_t Handle) : FHandle(Handle) {}
    intptr_t FHandle = kInvalid;
};

// The absolute form of Name (relative to the current directory; "." and ".."
// resolved by their text, links not followed), as UTF-8.
std::string FullPath(std::u16string_view Name);
// The system's own text for Error, as UTF-8, without trailing dots and spaces.
std::string SystemErrorText(TSystemError Error);
// Text as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view Text);

}  // namespace usmbios::platform
