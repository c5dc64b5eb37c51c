#include "fingerprint.h"

namespace nimra_tool {

using namespace usmbios;

namespace {

// Count bytes from Start; the reader's block keeps a zeroed guard tail behind
// the table, so a piece that runs past the last structure stays in owned memory.
void Append(std::vector<uint8_t>& Out, const void* Start, size_t Count) {
    const auto* p = static_cast<const uint8_t*>(Start);
    Out.insert(Out.end(), p, p + Count);
}

const TCacheInformation& LinkedCache(const TCacheInformation* Cache, int Level) {
    if (Cache == nullptr)
        throw ESMBiosError("Processor structure 0 has no linked level-" + std::to_string(Level) +
                           " cache structure");
    return *Cache;
}

}  // namespace

std::vector<uint8_t> ComputeFingerprint(const TSMBios& Reader) {
    const TProcessorInformation* processor = Reader.ProcessorInfo().at(0);
    const TOnBoardSystemInformation* onBoard = Reader.OnBoardSystemInfo().at(0);
    const TMemoryDeviceInformation* memory = Reader.MemoryDeviceInfo().at(0);
    const TCacheInformation& l1 = LinkedCache(processor->L1Chache, 1);
    const TCacheInformation& l2 = LinkedCache(processor->L2Chache, 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(133);
    Append(bytes, processor->RAWProcessorInformation, 42);
    Append(bytes, l1.RAWCacheInformation, 19);
    Append(bytes, l2.RAWCacheInformation, 19);
    Append(bytes, onBoard->RAWOnBoardSystemInfo, 6);
    const TOEMStringsInformation* oem = Reader.OEMStringsInfo().at(0);
    Append(bytes, oem->RAWOEMStringsInformation, 5);
    Append(bytes, memory->RAWMemoryDeviceInfo, 42);
    return bytes;
}

int64_t ComputeProcessorID(const TSMBios& Reader) {
    const auto* p = reinterpret_cast<const uint8_t*>(Reader.ProcessorInfo().at(0)->RAWProcessorInformation) + 8;
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

}  // namespace nimra_tool
