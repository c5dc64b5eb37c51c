#pragma once

// The hardware fingerprint and processor ID of a loaded reader, computed as the
// flat exports compute them for the local machine.

#include "document.h"
#include "smbios/smbios.h"

namespace nimra_tool {

// 133 bytes: 42 of processor 0, 19 of its level-1 and 19 of its level-2 cache,
// 6 of on-board devices 0, 5 of OEM strings 0, 42 of memory device 0, each from
// the structure's first byte. A missing processor, on-board devices or memory
// device structure fails with the index error before anything is taken, a
// missing OEM strings structure after the first four pieces. A processor without
// a linked level-1 or level-2 cache fails with ESMBiosError.
std::vector<uint8_t> ComputeFingerprint(const usmbios::TSMBios& Reader);
// The 8 bytes at offset 8 of processor 0, little-endian signed.
int64_t ComputeProcessorID(const usmbios::TSMBios& Reader);

}  // namespace nimra_tool
