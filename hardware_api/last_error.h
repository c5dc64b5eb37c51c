#pragma once

// Internal: a per-thread failure text. Trivially destructible, so threads and
// unload leave nothing to release, and keeping a text never allocates (the
// failure may be out of memory). The thread's storage itself may be allocated
// on its first use (emulated TLS on Windows, a dlopen'ed library on Linux), so
// each call touches its slot before it does any work.

#include <cstddef>
#include <cstdint>

namespace nimra::flat {

class TThreadError {
public:
    // Longest text kept; a longer one is cut at a UTF-8 character boundary.
    static constexpr size_t kCapacity = 4095;

    // Makes sure the calling thread's storage exists (see above).
    void Touch() noexcept { FTouched = true; }
    // Keeps Text (NUL-terminated) as the calling thread's text of this slot.
    void Keep(const char* Text) noexcept;
    // The calling thread's text: NUL-terminated, empty when none was kept.
    const char* Text() const noexcept { return FText; }
    size_t Length() const noexcept { return FLength; }

private:
    size_t FLength = 0;
    volatile bool FTouched = false;
    char FText[kCapacity + 1] = {};
};

// The slot of the fixed exports (Windows' structured exception argument) and
// the one of the status exports (nimra_last_error): separate, so the two
// interfaces share no state.
TThreadError& FixedExportsError() noexcept;
TThreadError& StatusExportsError() noexcept;

// The largest count of whole UTF-8 characters of Text (Length bytes) that fits
// in Room bytes.
size_t Utf8Fit(const char* Text, size_t Length, size_t Room) noexcept;

}  // namespace nimra::flat
