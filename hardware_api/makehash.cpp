// Unit Makehash: the hardware fingerprint, its string forms and the processor ID.
//
// The fingerprint is not a digest: it is 133 raw bytes copied from the start of
// six structures of the machine's table. Stored fingerprints depend on the exact
// counts and order below.

#include "hardware_api/hardware_api.h"
#include "hardware_api/units.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "smbios/block.h"
#include "smbios/errors.h"
#include "smbios/reader.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// Byte counts of the six pieces, in fingerprint order.
constexpr size_t kProcessorBytes = 42;     // sizeof(TProcessorInfo)
constexpr size_t kCacheBytes = 19;         // sizeof(TCacheInfo), for L1 and L2
constexpr size_t kOnBoardBytes = 6;        // header, first device's type and string
constexpr size_t kOEMStringsBytes = 5;     // header and string count
constexpr size_t kMemoryDeviceBytes = 42;  // two more than the 2.8 record
constexpr size_t kFingerprintBytes =
    kProcessorBytes + 2 * kCacheBytes + kOnBoardBytes + kOEMStringsBytes + kMemoryDeviceBytes;
static_assert(kFingerprintBytes == 133);
static_assert(sizeof(usmbios::TProcessorInfo) == kProcessorBytes);
static_assert(sizeof(usmbios::TCacheInfo) == kCacheBytes);
static_assert(kMemoryDeviceBytes <= usmbios::detail::kBlockGuardBytes);

constexpr size_t kHashBufferBytes = 144;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(THardwareHash) == 8, "the record crosses the export interface");
#endif

// Processor structure 0 names no level-1 or level-2 cache structure. The
// fingerprint has no defined bytes for it, so the call fails like one whose
// needed structure is absent.
class ECacheNotLinked : public usmbios::ESMBiosError {
public:
    explicit ECacheNotLinked(int ALevel)
        : ESMBiosError("Processor structure 0 has no linked level-" + std::to_string(ALevel) +
                       " cache structure"),
          Level(ALevel) {}
    int Level;
};

// Unit state; all of it zero at load.
int32_t Counter = 0;
THardwareHash LastHash{};
constinit std::unique_ptr<uint8_t[]> LastHashData;
uint8_t HashBufferA[kHashBufferBytes]{};
constinit std::unique_ptr<char[]> KeptText;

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
        uint64_t value = 0;
        for (size_t i = 8; i-- > 0;) value = value << 8 | bytes[i];
        return value;
    }

private:
    size_t OffsetOf(const void* Structure) const {
        const auto* p = static_cast<const uint8_t*>(Structure);
        if (!FData || p < FData) return FSize;
        return static_cast<size_t>(p - FData);
    }

    const uint8_t* FData;
    size_t FSize;
};

// The 133 fingerprint bytes of the local machine's current tables. The reader
// lives only for this call.
std::vector<uint8_t> ReadFingerprint() {
    usmbios::TSMBios reader(true);
    const TBlockView block(reader);

    const auto* processor = reader.ProcessorInfo().at(0);
    const auto* onBoard = reader.OnBoardSystemInfo().at(0);
    const auto* memoryDevice = reader.MemoryDeviceInfo().at(0);

    std::vector<uint8_t> sequence;
    sequence.reserve(kFingerprintBytes);
    block.Append(sequence, processor->RAWProcessorInformation, kProcessorBytes);
    if (!processor->L1Chache) throw ECacheNotLinked(1);
    block.Append(sequence, processor->L1Chache->RAWCacheInformation, kCacheBytes);
    if (!processor->L2Chache) throw ECacheNotLinked(2);
    block.Append(sequence, processor->L2Chache->RAWCacheInformation, kCacheBytes);
    block.Append(sequence, onBoard->RAWOnBoardSystemInfo, kOnBoardBytes);

    const auto* oemStrings = reader.OEMStringsInfo().at(0);
    block.Append(sequence, oemStrings->RAWOEMStringsInformation, kOEMStringsBytes);
    block.Append(sequence, memoryDevice->RAWMemoryDeviceInfo, kMemoryDeviceBytes);
    return sequence;
}

THardwareHash* GetHash(THardwareHash* hash) {
    const std::vector<uint8_t> sequence = ReadFingerprint();
    auto data = std::make_unique<uint8_t[]>(sequence.size());
    std::memcpy(data.get(), sequence.data(), sequence.size());
    LastHashData = std::move(data);  // releases the previous fingerprint
    LastHash.Length = static_cast<int32_t>(sequence.size());
    LastHash.Data = LastHashData.get();
    if (hash) *hash = LastHash;
    return hash;
}

const char* GetStrHash() {
    THardwareHash hash{};
    GetHash(&hash);
    // Each byte as the one character "%c" makes of it, zero bytes included.
    const size_t length = static_cast<size_t>(hash.Length);
    auto text = std::make_unique<char[]>(length + 1);
    std::memcpy(text.get(), hash.Data, length);
    text[length] = '\0';
    KeptText = std::move(text);
    return KeptText.get();
}

const uint8_t* GetStrHashA() {
    THardwareHash hash{};
    GetHash(&hash);
    const size_t length = static_cast<size_t>(hash.Length) < kHashBufferBytes
                              ? static_cast<size_t>(hash.Length)
                              : kHashBufferBytes;
    std::memcpy(HashBufferA, hash.Data, length);
    return HashBufferA;
}

int64_t GetCpuId() {
    usmbios::TSMBios reader(true);
    const auto* processor = reader.ProcessorInfo().at(0);
    return static_cast<int64_t>(TBlockView(reader).U64(processor->RAWProcessorInformation, 8));
}

#if defined(_WIN32)
// Text of the last failure, handed to the host in the structured exception. A
// fixed buffer: reporting must not allocate (the failure may be out of memory).
char ErrorText[1024];

void KeepErrorText(const char* Text) {
    const size_t length = std::strlen(Text) < sizeof(ErrorText) - 1 ? std::strlen(Text)
                                                                     : sizeof(ErrorText) - 1;
    std::memcpy(ErrorText, Text, length);
    ErrorText[length] = '\0';
}

// Runs Body; a C++ exception becomes the structured exception
// NIMRA_HARDWARE_EXCEPTION (see hardware_api.h). The exception object is gone
// before RaiseException, so nothing of the C++ runtime is pending when the host's
// handler unwinds past this frame.
template <class F>
auto Flat(F&& Body) -> decltype(Body()) {
    ULONG_PTR arguments[4] = {reinterpret_cast<ULONG_PTR>(ErrorText), NIMRA_ERROR_OTHER, 0, 0};
    try {
        return Body();
    } catch (const usmbios::EIndexOutOfRangeError& e) {
        KeepErrorText(e.what());
        arguments[1] = NIMRA_ERROR_INDEX_OUT_OF_RANGE;
        arguments[2] = static_cast<ULONG_PTR>(e.Index);
        arguments[3] = static_cast<ULONG_PTR>(e.Count);
    } catch (const usmbios::EAutomationError& e) {
        KeepErrorText(e.what());
        arguments[1] = NIMRA_ERROR_AUTOMATION;
        arguments[2] = static_cast<ULONG_PTR>(static_cast<uint32_t>(e.ErrorCode));
    } catch (const ECacheNotLinked& e) {
        KeepErrorText(e.what());
        arguments[1] = NIMRA_ERROR_MISSING_CACHE;
        arguments[2] = static_cast<ULONG_PTR>(e.Level);
    } catch (const std::bad_alloc&) {
        KeepErrorText("Out of memory");
        arguments[1] = NIMRA_ERROR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        KeepErrorText(e.what());
    } catch (...) {
        KeepErrorText("Unknown error");
    }
    RaiseException(NIMRA_HARDWARE_EXCEPTION, EXCEPTION_NONCONTINUABLE, 4, arguments);
    std::terminate();  // a non-continuable exception never returns here
}
#else
// Linux: the C++ exception reaches the caller unchanged.
template <class F>
auto Flat(F&& Body) -> decltype(Body()) {
    return Body();
}
#endif

}  // namespace

extern "C" THardwareHash* NIMRA_STDCALL get_hash(THardwareHash* hash) {
    return Flat([hash] { return GetHash(hash); });
}

extern "C" const char* get_str_hash(void) {
    return Flat(GetStrHash);
}

extern "C" const uint8_t* get_str_hashA(void) {
    return Flat(GetStrHashA);
}

extern "C" int64_t nimra_get_cpu_id(void) {
    return Flat(GetCpuId);
}

// All unit state starts zeroed, so the one-time work does nothing.
extern "C" void nimra_makehash_initialize(void) {
    --Counter;
}

extern "C" void nimra_makehash_finalize(void) {
    ++Counter;
}

int nimra::units::MakehashCounter() {
    return Counter;
}

void nimra::units::ReleaseFingerprintState() {
    LastHashData.reset();
    LastHash = THardwareHash{};
    KeptText.reset();
#if defined(_WIN32)
    ErrorText[0] = '\0';
#endif
}
