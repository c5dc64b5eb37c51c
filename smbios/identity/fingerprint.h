#pragma once

// The hardware fingerprint and processor ID of a reader's tables, exactly as the
// flat exports compute them for the local machine (get_hash, nimra_get_cpu_id).
// The fingerprint is not a digest: it is 133 raw bytes copied from the start of
// six structures. Stored fingerprints depend on the exact counts and order.
// Not installed: hosts get these through hardware_api/hardware_api.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "smbios/errors.h"
#include "smbios/reader.h"

namespace nimra_hardware {

inline constexpr size_t kFingerprintBytes = 133;

// Processor structure 0 names no level-1 or level-2 cache structure. The
// fingerprint has no defined bytes for it, so it fails like a missing structure.
class ECacheNotLinked : public usmbios::ESMBiosError {
public:
    explicit ECacheNotLinked(int ALevel)
        : ESMBiosError("Processor structure 0 has no linked level-" + std::to_string(ALevel) +
                       " cache structure"),
          Level(ALevel) {}
    int Level;
};

// 42 bytes of processor 0, 19 of its level-1 and 19 of its level-2 cache, 6 of
// on-board devices 0, 5 of OEM strings 0 and 42 of memory device 0, each counted
// from the structure's first byte whatever its own length. The processor,
// on-board devices and memory device lists are index-checked first
// (EIndexOutOfRangeError), then the cache links (ECacheNotLinked), the OEM
// strings list after the first four pieces.
std::vector<uint8_t> Fingerprint(const usmbios::TSMBios& Reader);

// The table lacks a piece the fingerprint needs; the message names it, as
// MissingFingerprintPiece gives it.
class EFingerprintIncomplete : public usmbios::ESMBiosError {
public:
    using ESMBiosError::ESMBiosError;
};

// Why Fingerprint(Reader) fails, naming the structure or cache link that is
// missing ("no OEM strings structure (type 11): the fingerprint needs one");
// empty when it succeeds. Checked in the order Fingerprint checks them.
std::string MissingFingerprintPiece(const usmbios::TSMBios& Reader);

// Fingerprint(Reader), or EFingerprintIncomplete naming the missing piece: for
// the status exports and the tool. The fixed exports keep Fingerprint's errors.
std::vector<uint8_t> ExplainedFingerprint(const usmbios::TSMBios& Reader);

// One of the six pieces: where it was cut and its bytes.
struct TFingerprintPiece {
    const char* Name;       // "processor", "level-1 cache", "level-2 cache", "on-board devices",
                            // "OEM strings", "memory device"
    uint32_t Offset;        // of the structure it is cut from, in the reader's block
    std::vector<uint8_t> Bytes;
};

// The pieces of Fingerprint(Reader), in order; throws as Fingerprint does.
std::vector<TFingerprintPiece> FingerprintPieces(const usmbios::TSMBios& Reader);

// The 8 bytes at offset 8 of processor 0 (ProcessorID), little-endian.
int64_t ProcessorID(const usmbios::TSMBios& Reader);

}  // namespace nimra_hardware
