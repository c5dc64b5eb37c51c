#include "hardware_api/last_error.h"

#include <cstring>
#include <type_traits>

namespace nimra::flat {

static_assert(std::is_trivially_destructible_v<TThreadError>);

size_t Utf8Fit(const char* Text, size_t Length, size_t Room) noexcept {
    if (Length <= Room) return Length;
    size_t cut = Room;
    // Back over continuation bytes (10xxxxxx) to the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void TThreadError::Keep(const char* Text) noexcept {
    const size_t length = Utf8Fit(Text, std::strlen(Text), kCapacity);
    std::memmove(FText, Text, length);
    FText[length] = '\0';
    FLength = length;
}

TThreadError& FixedExportsError() noexcept {
    thread_local TThreadError error;
    return error;
}

TThreadError& StatusExportsError() noexcept {
    thread_local TThreadError error;
    return error;
}

}  // namespace nimra::flat
