// This library's dump files and its firmware-image search. Both read the table
// into memory the source owns; the reader takes it from there.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/byte_order.h"
#include "base/checksum.h"
#include "base/table_block.h"
#include "platform/file_io.h"
#include "smbios/sources/sources.h"

namespace usmbios::sources {

namespace {

using platform::TFile;

constexpr size_t kDumpHeaderBytes = 8;
// The search holds this many bytes of a candidate; its table follows them.
constexpr size_t kEntryPointBytes = 31;
// The image is read in chunks of this size (a multiple of 16), so memory stays
// bounded and the search costs one system call per chunk, not per candidate.
constexpr size_t kSearchChunkBytes = 256 * 1024;

// Reads the Length table bytes that follow a dump header. Throws
// EStreamReadError when the file holds fewer, before memory of a size the file
// cannot back is allocated.
std::vector<uint8_t> ReadDumpTable(TFile& File, uint32_t Length) {
    if (const auto size = File.Size()) {
        if (*size < kDumpHeaderBytes || *size - kDumpHeaderBytes < Length) throw EStreamReadError();
        std::vector<uint8_t> bytes(Length);
        if (File.Read(bytes.data(), Length) != Length) throw EStreamReadError();
        return bytes;
    }
    // No size to check against (a device or a pipe): no more than the limit is
    // taken, gathered in steps, so memory follows what the file delivers rather
    // than what the header claims.
    if (Length > platform::kUnsizedInputLimit) throw EStreamReadError();
    constexpr size_t kStep = 1 << 20;
    std::vector<uint8_t> bytes;
    while (bytes.size() < Length) {
        const size_t at = bytes.size();
        const size_t step = std::min<size_t>(Length - at, kStep);
        bytes.resize(at + step);
        if (File.Read(bytes.data() + at, step) != step) throw EStreamReadError();
    }
    return bytes;
}

// Candidates are first screened in blocks of this many bytes (64 candidates).
constexpr size_t kScanBlockBytes = 1024;

// The four anchor bytes "_SM_" as one word in memory order, and a candidate's.
uint32_t AnchorWord() {
    static constexpr char kAnchor[4] = {'_', 'S', 'M', '_'};
    uint32_t word;
    std::memcpy(&word, kAnchor, 4);
    return word;
}
uint32_t WordAt(const uint8_t* Candidate) {
    uint32_t word;
    std::memcpy(&word, Candidate, 4);
    return word;
}
bool HasAnchor(const uint8_t* Candidate) { return WordAt(Candidate) == AnchorWord(); }

// Whether any of the 64 candidates of the block at Block starts with the anchor.
// Branch-free; with GCC 12+ and clang four candidates' words are gathered into one
// vector and compared at once, which keeps the screen well below the cost of
// reading the file.
bool BlockHasAnchor(const uint8_t* Block) {
    const uint32_t anchor = AnchorWord();
#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)
    typedef uint32_t TWords __attribute__((vector_size(16)));
    const TWords anchors = {anchor, anchor, anchor, anchor};
    TWords found = {0, 0, 0, 0};
    for (size_t i = 0; i < kScanBlockBytes; i += 64) {
        TWords a, b, c, d;  // four 16-byte slots; word 0 of each is a candidate's
        std::memcpy(&a, Block + i, 16);
        std::memcpy(&b, Block + i + 16, 16);
        std::memcpy(&c, Block + i + 32, 16);
        std::memcpy(&d, Block + i + 48, 16);
        const TWords ab = __builtin_shufflevector(a, b, 0, 2, 4, 6);
        const TWords cd = __builtin_shufflevector(c, d, 0, 2, 4, 6);
        const TWords words = __builtin_shufflevector(ab, cd, 0, 2, 4, 6);
        found |= (TWords)(words == anchors);
    }
    return (found[0] | found[1] | found[2] | found[3]) != 0;
#else
    unsigned found = 0;
    for (size_t i = 0; i < kScanBlockBytes; i += 16) found |= WordAt(Block + i) == anchor;
    return found != 0;
#endif
}

// Tests 1 and 2 of a candidate whose 31 bytes are held: the "_DMI_" anchor,
// then the checksum over the entry point length. A length above 31 would sum
// bytes the search does not hold; such a candidate is rejected.
bool PassesAnchorAndChecksum(const uint8_t* Candidate) {
    if (std::memcmp(Candidate + 0x10, "_DMI_", 5) != 0) return false;
    const uint8_t length = Candidate[0x05];
    return length <= kEntryPointBytes && SumsToZero(std::span<const uint8_t>(Candidate, length));
}

// The accepted entry point at Entry and the table behind its 31 bytes: Held of
// them are in memory, the rest (unless AtEnd) still in the file. A shorter
// remainder leaves the rest of the table zero.
TTableSource TakeTable(TFile& File, const uint8_t* Entry, size_t Held, bool AtEnd) {
    TTableSource found;
    found.Header.SMBIOSMajorVersion = Entry[0x06];
    found.Header.SMBIOSMinorVersion = Entry[0x07];
    found.Header.DmiRevision = Entry[0x0A];
    found.Owned.assign(LoadLE16(Entry + 0x16), 0);
    const size_t inBuffer = std::min<size_t>(Held, found.Owned.size());
    if (inBuffer) std::memcpy(found.Owned.data(), Entry + kEntryPointBytes, inBuffer);
    if (inBuffer < found.Owned.size() && !AtEnd) File.Read(found.Owned.data() + inBuffer, found.Owned.size() - inBuffer);
    return found;
}

// Visits the 16-byte boundaries of the file in order and loads the table behind
// the first accepted entry point. A read error ends the search as the end of
// the file does.
std::optional<TTableSource> Search(TFile& File) {
    // The chunk is read to a 64-byte aligned address with a carry area before
    // it, where the undecided bytes of the previous chunk (fewer than 32) are
    // kept: every read then fills whole aligned chunks at chunk-multiple offsets.
    constexpr size_t kCarryBytes = 64;
    const auto storage = std::make_unique_for_overwrite<uint8_t[]>(kCarryBytes + kSearchChunkBytes + 64);
    const auto base = reinterpret_cast<uintptr_t>(storage.get()) + kCarryBytes;
    uint8_t* const chunk = storage.get() + kCarryBytes + ((64 - base % 64) % 64);
    const uint8_t* data = chunk;  // the bytes held; data[0] lies on a 16-byte boundary of the file
    size_t held = 0;
    size_t p = 0;  // next candidate, counted from data
    bool atEnd = false;
    // An input of unknown size (/dev/zero) is searched up to the limit only.
    uint64_t budget = File.Size() ? UINT64_MAX : platform::kUnsizedInputLimit;
    for (;;) {
        // A candidate is decided once 32 bytes from it are held: its 31 bytes
        // and the one byte that must follow them.
        if (held - p < kEntryPointBytes + 1) {
            if (atEnd) return std::nullopt;  // what is left is too short to be accepted
            const size_t carry = held - p;
            std::memmove(chunk - carry, data + p, carry);
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kSearchChunkBytes, budget));
            const size_t got = want ? File.Read(chunk, want) : 0;
            budget -= got;
            data = chunk - carry;
            held = carry + got;
            p = 0;
            atEnd = got < kSearchChunkBytes;
            continue;
        }
        const size_t last = held - (kEntryPointBytes + 1);  // the last candidate decidable now
        while (p <= last) {
            // Skip a whole block of candidates without an anchor in one pass.
            if (last - p >= kScanBlockBytes - 16 && !BlockHasAnchor(data + p)) {
                p += kScanBlockBytes;
                continue;
            }
            const size_t blockLast = std::min(last, p + (kScanBlockBytes - 16));
            for (; p <= blockLast; p += 16)
                if (HasAnchor(data + p) && PassesAnchorAndChecksum(data + p))
                    return TakeTable(File, data + p, held - (p + kEntryPointBytes), atEnd);
        }
    }
}

}  // namespace

TTableSource ReadDump(platform::TFile& File) {
    TTableSource source;
    uint8_t bytes[kDumpHeaderBytes];
    if (File.Read(bytes, sizeof bytes) != sizeof bytes) throw EStreamReadError();
    TRawSMBIOSData& header = source.Header;
    header.Used20CallingMethod = bytes[0];
    header.SMBIOSMajorVersion = bytes[1];
    header.SMBIOSMinorVersion = bytes[2];
    header.DmiRevision = bytes[3];
    source.HasCallingMethod = true;
    source.Owned = ReadDumpTable(File, LoadLE32(bytes + 4));
    source.Table.Bytes = source.Owned;
    return source;
}

TTableSource SearchImage(platform::TFile& File, const std::string& Name) {
    std::optional<TTableSource> found = Search(File);
    if (!found) throw ESMBiosNotFoundError("SMBIOS information not found in file " + Name);
    found->Table.Bytes = found->Owned;
    return std::move(*found);
}

}  // namespace usmbios::sources
