#pragma once

// Text conversions of the tool. Table strings are raw bytes; the tool reads
// bytes 80h and above as Windows-1252 (the code page of the library's fixed
// texts; 81h, 8Dh, 8Fh, 90h and 9Dh, which it leaves undefined, as Latin-1) and
// writes UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace nimra_tool {

// Windows-1252 bytes as UTF-8.
std::string AnsiToUtf8(std::string_view Bytes);
// UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view Text);
// UTF-8 as UTF-16; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view Text);
// The well-formed UTF-8 sequence at Text[At] (At < size): its length, with its
// code point in CodePoint; 0 for a byte that starts none (overlong forms and
// surrogates included).
size_t DecodeUtf8(std::string_view Text, size_t At, char32_t& CodePoint);

// Appends Utf8 as a JSON string literal (quotes, escapes, \u00XX for controls);
// a byte that is not UTF-8 becomes \ufffd, so the document stays valid.
void AppendJsonString(std::string& Out, std::string_view Utf8);
// The same without the quotes, for a string written in pieces.
void AppendJsonEscaped(std::string& Out, std::string_view Utf8);
// Appends Utf8 for the text output and error lines: the controls C0, DEL and
// C1 (U+0080 to U+009F) and bytes that are not UTF-8 become \xNN.
void AppendPlainText(std::string& Out, std::string_view Utf8);

// Number formatting without locale.
void AppendDecimal(std::string& Out, int64_t Value);
void AppendUnsigned(std::string& Out, uint64_t Value);
// "0x" then Digits (or more) upper-case hex digits.
void AppendHex(std::string& Out, uint64_t Value, int Digits);
// Shortest text that reads back as the same double ("1.2", "3.3", "0").
void AppendReal(std::string& Out, double Value);

}  // namespace nimra_tool
