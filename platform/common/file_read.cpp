// The file operations both systems share: opening with the reader's messages
// and reading a whole file.

#include <algorithm>
#include <limits>

#include "base/errors.h"
#include "platform/file_io.h"

namespace usmbios::platform {

TFile OpenForReading(const TFileName& Name) {
    TSystemError error = Name.Invalid;
    TFile file;
    if (error == 0) file = TFile::OpenRead(Name, error);
    if (!file.IsOpen())
        throw EFileOpenError("Cannot open file \"" + FullPath(Name.Path) + "\". " + SystemErrorText(error));
    return file;
}

TReplacement CreateReplacement(const TFileName& Name) {
    TSystemError error = Name.Invalid;
    if (error == 0) {
        TReplacement file = TReplacement::Create(Name, error);
        if (file.IsOpen()) return file;
    }
    throw EFileCreateError("Cannot create file \"" + FullPath(Name.Path) + "\". " + SystemErrorText(error));
}

void CommitReplacement(TReplacement& Replacement, const TFileName& Name) {
    TSystemError error = 0;
    switch (Replacement.Commit(error)) {
        case TReplacement::TCommit::Done: return;
        case TReplacement::TCommit::FlushFailed: throw EStreamWriteError();
        case TReplacement::TCommit::ReplaceFailed:
            throw EFileCreateError("Cannot create file \"" + FullPath(Name.Path) + "\". " + SystemErrorText(error));
    }
}

std::vector<uint8_t> ReadWholeFile(const TFileName& Name) {
    // 4 GiB, or what a size_t can count on a 32-bit system.
    constexpr uint64_t kMaxBytes =
        std::min<uint64_t>(std::numeric_limits<uint32_t>::max(), std::numeric_limits<size_t>::max() - 1);
    TFile file = OpenForReading(Name);
    // A regular file's size lets the bytes be read straight into place; the
    // read goes on to the end all the same, in case the file is longer
    // (the kernel's files may report another size).
    const uint64_t expected = file.Size().value_or(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(expected, kMaxBytes)) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > kMaxBytes) throw EStreamReadError();
            bytes.resize(std::min<uint64_t>(bytes.size() * 2 + 16384, kMaxBytes + 1));
        }
        const size_t n = file.Read(bytes.data() + used, bytes.size() - used);
        used += n;
        if (file.Failed()) throw EStreamReadError();
        if (used < bytes.size()) break;
    }
    if (used > kMaxBytes) throw EStreamReadError();
    bytes.resize(used);
    return bytes;
}

}  // namespace usmbios::platform
