// Unit Makehash: the hardware fingerprint, its string forms and the processor ID,
// with the buffers they return (the pieces themselves: fingerprint.h).
//
// The kept state has one owner, this unit, and one release, at unload
// (ReleaseFingerprintState). All of it is plain data without destructors, so
// the C++ runtime's exit handlers never touch it, and threads that still call
// while the process exits find it in place.

#include "hardware_api/hardware_api.h"
#include "hardware_api/com_for_call.h"
#include "smbios/identity/fingerprint.h"
#include "hardware_api/last_error.h"
#include "hardware_api/plain_lock.h"
#include "hardware_api/process_exit.h"
#include "hardware_api/units.h"

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "smbios/errors.h"
#include "smbios/reader.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

constexpr size_t kHashBufferBytes = 144;
constexpr size_t kBytes = nimra_hardware::kFingerprintBytes;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(THardwareHash) == 8, "the record crosses the export interface");
#endif
static_assert(std::is_trivially_destructible_v<nimra::flat::TPlainLock>);

// A buffer handed out by get_hash or get_str_hash. Kept until unload, since a
// host thread may still read it after another thread's call moved on.
struct TKeptBlock {
    TKeptBlock* Next;
    void* Memory;
};

// Unit state; all of it zero at load. The counter is atomic (hosts may call the
// unit entries from any thread); StateLock guards the rest.
std::atomic<int32_t> Counter{0};
constinit nimra::flat::TPlainLock StateLock;
TKeptBlock* KeptBlocks = nullptr;
THardwareHash LastHash{};
const char* KeptText = nullptr;
uint8_t HashBufferA[kHashBufferBytes]{};

// A new kept buffer of Size bytes (under StateLock). Throws bad_alloc, leaving
// the state as it was.
void* KeepBlock(size_t Size) {
    nimra::units::WatchProcessExit();
    auto* block = new TKeptBlock{KeptBlocks, nullptr};
    block->Memory = ::operator new(Size, std::nothrow);
    if (!block->Memory) {
        delete block;
        throw std::bad_alloc();
    }
    KeptBlocks = block;
    return block->Memory;
}

// What a call hands out, taken under StateLock from the fingerprint it computed.
struct TPublished {
    THardwareHash Hash;
    const char* Text;
};

// Makes Sequence the kept fingerprint (and, with Text, the kept text; with
// BufferA, the content of HashBufferA). A buffer that already holds these
// bytes is left as it is, so threads reading it never race with a write.
TPublished Publish(const std::vector<uint8_t>& Sequence, bool Text, bool BufferA) {
    const std::lock_guard<nimra::flat::TPlainLock> lock(StateLock);
    if (!LastHash.Data || std::memcmp(LastHash.Data, Sequence.data(), kBytes) != 0) {
        auto* data = static_cast<uint8_t*>(KeepBlock(kBytes));
        std::memcpy(data, Sequence.data(), kBytes);
        LastHash.Length = static_cast<int32_t>(kBytes);
        LastHash.Data = data;
    }
    if (Text && (!KeptText || std::memcmp(KeptText, Sequence.data(), kBytes) != 0)) {
        // Each byte as the one character "%c" makes of it, zero bytes included.
        auto* text = static_cast<char*>(KeepBlock(kBytes + 1));
        std::memcpy(text, Sequence.data(), kBytes);
        text[kBytes] = '\0';
        KeptText = text;
    }
    if (BufferA && std::memcmp(HashBufferA, Sequence.data(), kBytes) != 0)
        std::memcpy(HashBufferA, Sequence.data(), kBytes);
    return {LastHash, KeptText};
}

// The local machine's fingerprint, from a fresh reader released with this call.
std::vector<uint8_t> LocalFingerprint() {
    const nimra::flat::TComForCall com;
    std::vector<uint8_t> sequence = nimra_hardware::Fingerprint(usmbios::TSMBios(true));
    if (sequence.size() != kBytes) throw std::logic_error("fingerprint of unexpected length");
    return sequence;
}

THardwareHash* GetHash(THardwareHash* hash) {
    const TPublished published = Publish(LocalFingerprint(), false, false);
    if (hash) *hash = published.Hash;
    return hash;
}

const char* GetStrHash() {
    return Publish(LocalFingerprint(), true, false).Text;
}

const uint8_t* GetStrHashA() {
    Publish(LocalFingerprint(), false, true);
    return HashBufferA;
}

int64_t GetCpuId() {
    const nimra::flat::TComForCall com;
    return nimra_hardware::ProcessorID(usmbios::TSMBios(true));
}

#if defined(_WIN32)
// Runs Body; a C++ exception becomes the structured exception
// NIMRA_HARDWARE_EXCEPTION (see hardware_api.h), its text kept per thread. The
// exception object is gone before RaiseException, so nothing of the C++ runtime
// is pending when the host's handler unwinds past this frame.
template <class F>
auto Flat(F&& Body) -> decltype(Body()) {
    nimra::flat::TThreadError& error = nimra::flat::FixedExportsError();
    error.Touch();  // the thread's storage now, not when reporting out of memory
    ULONG_PTR arguments[4] = {0, NIMRA_ERROR_OTHER, 0, 0};
    try {
        return Body();
    } catch (const usmbios::EIndexOutOfRangeError& e) {
        error.Keep(e.what());
        arguments[1] = NIMRA_ERROR_INDEX_OUT_OF_RANGE;
        arguments[2] = static_cast<ULONG_PTR>(e.Index);
        arguments[3] = static_cast<ULONG_PTR>(e.Count);
    } catch (const usmbios::EAutomationError& e) {
        error.Keep(e.what());
        arguments[1] = NIMRA_ERROR_AUTOMATION;
        arguments[2] = static_cast<ULONG_PTR>(static_cast<uint32_t>(e.ErrorCode));
    } catch (const nimra_hardware::ECacheNotLinked& e) {
        error.Keep(e.what());
        arguments[1] = NIMRA_ERROR_MISSING_CACHE;
        arguments[2] = static_cast<ULONG_PTR>(e.Level);
    } catch (const std::bad_alloc&) {
        error.Keep("Out of memory");
        arguments[1] = NIMRA_ERROR_OUT_OF_MEMORY;
    } catch (const std::exception& e) {
        error.Keep(e.what());
    } catch (...) {
        error.Keep("Unknown error");
    }
    arguments[0] = reinterpret_cast<ULONG_PTR>(error.Text());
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

bool nimra::units::ReleaseFingerprintState() {
    if (ProcessExiting()) return false;
    const std::lock_guard<nimra::flat::TPlainLock> lock(StateLock);
    while (KeptBlocks) {
        TKeptBlock* block = KeptBlocks;
        KeptBlocks = block->Next;
        ::operator delete(block->Memory);
        delete block;
    }
    LastHash = THardwareHash{};
    KeptText = nullptr;
    return true;
}
