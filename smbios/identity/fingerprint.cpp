// The fingerprint pieces, cut from the reader's block.

#include "smbios/identity/fingerprint.h"

#include "base/byte_order.h"
#include "base/table_block.h"

namespace nimra_hardware {

namespace {

// Byte counts of the six pieces, in fingerprint order.
constexpr size_t kProcessorBytes = 42;     // sizeof(TProcessorInfo)
constexpr size_t kCacheBytes = 19;         // sizeof(TCacheInfo), for L1 and L2
constexpr size_t kOnBoardBytes = 6;        // header, first device's type and string
constexpr size_t kOEMStringsBytes = 5;     // header and string count
constexpr size_t kMemoryDeviceBytes = 42;  // two more than the 2.8 record
constexpr size_t kSumOfPieces =
    kProcessorBytes + 2 * kCacheBytes + kOnBoardBytes + kOEMStringsBytes + kMemoryDeviceBytes;
static_assert(kSumOfPieces == kFingerprintBytes);
static_assert(sizeof(usmbios::TProcessorInfo) == kProcessorBytes);
static_assert(sizeof(usmbios::TCacheInfo) == kCacheBytes);
static_assert(kMemoryDeviceBytes <= usmbios::detail::kBlockGuardBytes);

// The reader's block: its Length bytes and the zeroed guard tail behind them.
// Every piece is read through this view, so a structure that starts near the
// block's end contributes guard zeros and nothing outside the block.
class TBlockView {
public:
    explicit TBlockView(const usmbios::TSMBios& Reader)
        : FData(static_cast<const uint8_t*>(Reader.RawSMBIOSData().SMBIOSTableData)),
          FSize(FData ? static_cast<size_t>(Reader.RawSMBIOSData().Length) +
                            usmbios::detail::kBlockGuardBytes
                      : 0) {}

    // Appends Count bytes starting at the first byte of Structure (a record
    // pointer into this block); bytes past the owned memory read as 0.
    void Append(std::vector<uint8_t>& Sequence, const void* Structure, size_t Count) const {
        const size_t offset = OffsetOf(Structure);
        const size_t available = offset < FSize ? FSize - offset : 0;
        const size_t copied = Count < available ? Count : available;
        Sequence.insert(Sequence.end(), FData + offset, FData + offset + copied);
        Sequence.insert(Sequence.end(), Count - copied, uint8_t{0});
    }

    // The little-endian u64 at At bytes from the start of Structure.
    uint64_t U64(const void* Structure, size_t At) const {
        std::vector<uint8_t> bytes;
        Append(bytes, static_cast<const uint8_t*>(Structure) + At, 8);
        return usmbios::LoadLE64(bytes.data());
    }

    // Offset of a record pointer into this block (the block's size when outside it).
    uint32_t OffsetOf(const void* Structure) const {
        const auto* p = static_cast<const uint8_t*>(Structure);
        if (!FData || p < FData) return static_cast<uint32_t>(FSize);
        return static_cast<uint32_t>(p - FData);
    }

private:

    const uint8_t* FData;
    size_t FSize;
};

}  // namespace

std::vector<TFingerprintPiece> FingerprintPieces(const usmbios::TSMBios& reader) {
    const TBlockView block(reader);

    const auto* processor = reader.ProcessorInfo().at(0);
    const auto* onBoard = reader.OnBoardSystemInfo().at(0);
    const auto* memoryDevice = reader.MemoryDeviceInfo().at(0);

    std::vector<TFingerprintPiece> pieces;
    pieces.reserve(6);
    auto cut = [&](const char* name, const void* structure, size_t count) {
        TFingerprintPiece piece{name, block.OffsetOf(structure), {}};
        piece.Bytes.reserve(count);
        block.Append(piece.Bytes, structure, count);
        pieces.push_back(std::move(piece));
    };
    cut("processor", processor->RAWProcessorInformation, kProcessorBytes);
    if (!processor->L1Chache) throw ECacheNotLinked(1);
    cut("level-1 cache", processor->L1Chache->RAWCacheInformation, kCacheBytes);
    if (!processor->L2Chache) throw ECacheNotLinked(2);
    cut("level-2 cache", processor->L2Chache->RAWCacheInformation, kCacheBytes);
    cut("on-board devices", onBoard->RAWOnBoardSystemInfo, kOnBoardBytes);

    const auto* oemStrings = reader.OEMStringsInfo().at(0);
    cut("OEM strings", oemStrings->RAWOEMStringsInformation, kOEMStringsBytes);
    cut("memory device", memoryDevice->RAWMemoryDeviceInfo, kMemoryDeviceBytes);
    return pieces;
}

std::string MissingFingerprintPiece(const usmbios::TSMBios& reader) {
    constexpr const char* kNeeds = ": the fingerprint needs one";
    if (reader.ProcessorInfo().empty()) return std::string("no processor structure (type 4)") + kNeeds;
    if (reader.OnBoardSystemInfo().empty())
        return std::string("no on-board devices structure (type 10)") + kNeeds +
               " (newer firmware lists on-board devices in type 41 structures instead)";
    if (reader.MemoryDeviceInfo().empty()) return std::string("no memory device structure (type 17)") + kNeeds;
    const auto* processor = reader.ProcessorInfo().at(0);
    if (!processor->L1Chache)
        return std::string("processor structure 0 links no level-1 cache structure (type 7)") + kNeeds;
    if (!processor->L2Chache)
        return std::string("processor structure 0 links no level-2 cache structure (type 7)") + kNeeds;
    if (reader.OEMStringsInfo().empty()) return std::string("no OEM strings structure (type 11)") + kNeeds;
    return {};
}

std::vector<uint8_t> ExplainedFingerprint(const usmbios::TSMBios& reader) {
    const std::string missing = MissingFingerprintPiece(reader);
    if (!missing.empty())
        throw EFingerprintIncomplete(missing + "; the machine ID identifies a machine without it");
    return Fingerprint(reader);
}

std::vector<uint8_t> Fingerprint(const usmbios::TSMBios& reader) {
    std::vector<uint8_t> sequence;
    sequence.reserve(kFingerprintBytes);
    for (const TFingerprintPiece& piece : FingerprintPieces(reader))
        sequence.insert(sequence.end(), piece.Bytes.begin(), piece.Bytes.end());
    return sequence;
}

int64_t ProcessorID(const usmbios::TSMBios& reader) {
    const auto* processor = reader.ProcessorInfo().at(0);
    return static_cast<int64_t>(TBlockView(reader).U64(processor->RAWProcessorInformation, 8));
}

}  // namespace nimra_hardware
