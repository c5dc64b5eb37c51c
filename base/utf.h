#pragma once

// Unicode conversions: the one UTF-8 encoder of the tree and the UTF-16 <->
// UTF-8 conversions built on it.

#include <cstddef>
#include <string>
#include <string_view>

namespace usmbios {

// Appends the UTF-8 form of the code point Cp (at most U+10FFFF).
void AppendUtf8(std::string& Out, char32_t Cp);

// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view Text);
// UTF-16 as UTF-8 into Out; false (and Out empty) when Text holds an unpaired
// surrogate, which UTF-8 cannot carry.
bool Utf16ToUtf8Strict(std::u16string_view Text, std::string& Out);
// UTF-8 as UTF-16; a byte that starts no well-formed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view Text);
// The well-formed UTF-8 sequence at Text[At] (At < size): its length, with its
// code point in CodePoint; 0 for a byte that starts none (overlong forms and
// surrogates included).
size_t DecodeUtf8(std::string_view Text, size_t At, char32_t& CodePoint);

}  // namespace usmbios
