// Unit Makehash: the hardware fingerprint, its string forms and the processor ID,
// with the buffers they return (the pieces themselves: fingerprint.h).

#include "hardware_api/hardware_api.h"
#include "hardware_api/fingerprint.h"
#include "hardware_api/units.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "smbios/errors.h"
#include "smbios/reader.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr size_t kHashBufferBytes = 144;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(THardwareHash) == 8, "the record crosses the export interface");
#endif

// Unit state; all of it zero at load.
int32_t Counter = 0;
THardwareHash LastHash{};
constinit std::unique_ptr<uint8_t[]> LastHashData;
uint8_t HashBufferA[kHashBufferBytes]{};
constinit std::unique_ptr<char[]> KeptText;

THardwareHash* GetHash(THardwareHash* hash) {
    // A fresh reader of the local machine's tables, released with this call.
    const std::vector<uint8_t> sequence = nimra_hardware::Fingerprint(usmbios::TSMBios(true));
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
    return nimra_hardware::ProcessorID(usmbios::TSMBios(true));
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
    } catch (const nimra_hardware::ECacheNotLinked& e) {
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
