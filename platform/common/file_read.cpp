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

void WriteWholeFile(const TFileName& Name, std::initializer_list<std::span<const uint8_t>> Pieces) {
    uint64_t size = 0;
    for (const auto& piece : Pieces) size += piece.size();
    TSystemError error = Name.Invalid;
    auto cannotCreate = [&] {
        return EFileCreateError("Cannot create file \"" + FullPath(Name.Path) + "\". " + SystemErrorText(error));
    };
    if (error != 0) throw cannotCreate();
    TReplacement file = TReplacement::Create(Name, error);
    if (!file.IsOpen()) throw cannotCreate();
    if (!file.Reserve(size, error)) throw EStreamWriteError(SystemErrorText(error));
    for (const auto& piece : Pieces)
        if (!piece.empty() && !file.Write(piece.data(), piece.size()))
            throw EStreamWriteError(SystemErrorText(file.WriteError()));
    switch (file.Commit(error)) {
        case TReplacement::TCommit::Done: return;
        case TReplacement::TCommit::FlushFailed: throw EStreamWriteError(SystemErrorText(error));
        case TReplacement::TCommit::ReplaceFailed: throw cannotCreate();
    }
}

std::vector<uint8_t> ReadUpTo(TFile& File, uint64_t MaxBytes, bool& Beyond) {
    // What a size_t can count on a 32-bit system, less the one byte that tells
    // whether the input goes on.
    MaxBytes = std::min<uint64_t>(MaxBytes, std::numeric_limits<size_t>::max() - 1);
    // A regular file's size lets the bytes be read straight into place; the
    // read goes on all the same, in case the file is longer than it said (the
    // kernel's files may report another size).
    const uint64_t expected = File.Size().value_or(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(std::min(expected, MaxBytes)) + 1);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > MaxBytes) break;
            const auto grown = static_cast<size_t>(std::min<uint64_t>(bytes.size() * 2 + 16384, MaxBytes + 1));
            bytes.reserve(grown);  // exactly: resize alone may double past the bound
            bytes.resize(grown);
        }
        const size_t n = File.Read(bytes.data() + used, bytes.size() - used);
        used += n;
        if (File.Failed()) throw EStreamReadError();
        if (used < bytes.size()) break;
    }
    Beyond = used > MaxBytes;
    bytes.resize(std::min<size_t>(used, static_cast<size_t>(MaxBytes)));
    return bytes;
}

std::vector<uint8_t> ReadWholeFile(const TFileName& Name) {
    TFile file = OpenForReading(Name);
    const uint64_t limit = file.Size() ? std::numeric_limits<uint32_t>::max() : kUnsizedInputLimit;
    bool beyond = false;
    std::vector<uint8_t> bytes = ReadUpTo(file, limit, beyond);
    if (beyond) throw EStreamReadError();
    return bytes;
}

std::optional<TEntryPoint> ReadEntryPointFile(const TFileName& Name, std::vector<uint8_t>* Bytes) {
    TFile file = OpenForReading(Name);
    bool beyond = false;
    std::vector<uint8_t> bytes = ReadUpTo(file, 255, beyond);
    std::optional<TEntryPoint> entry = ParseEntryPoint(bytes);
    if (Bytes) *Bytes = std::move(bytes);
    return entry;
}

std::vector<uint8_t> ReadTableFile(const TFileName& Name, const TEntryPoint* Entry) {
    if (Entry == nullptr) return ReadWholeFile(Name);
    TFile file = OpenForReading(Name);
    // A table of unknown size may not be read beyond the limit even when its
    // entry point allows more: what lies past it cannot be told from a table.
    const bool sized = file.Size().has_value();
    const uint64_t limit = sized ? Entry->TableLength : std::min<uint64_t>(Entry->TableLength, kUnsizedInputLimit);
    bool beyond = false;
    std::vector<uint8_t> bytes = ReadUpTo(file, limit, beyond);
    if (beyond && limit < Entry->TableLength) throw EStreamReadError();
    return bytes;
}

}  // namespace usmbios::platform
