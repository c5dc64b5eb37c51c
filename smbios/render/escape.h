#pragma once

// The one escaping policy of every output. Table strings and file names are
// bytes; whatever they hold, a JSON document stays valid and a text line stays
// one line a terminal does not act on.
//   JSON: well-formed UTF-8 passes unchanged, a byte that starts no well-formed
//         sequence becomes \ufffd, controls (C0, DEL) become \u00XX (\n, \r,
//         \t, \", \\ as short escapes).
//   Text: the controls C0, DEL and C1 (U+0080 to U+009F) and bytes that are not
//         UTF-8 become \xNN.

#include <cstdint>
#include <string>
#include <string_view>

namespace usmbios::render {

// Appends Bytes as a JSON string literal (with its quotes).
void AppendJsonString(std::string& Out, std::string_view Bytes);
// The same without the quotes, for a string written in pieces.
void AppendJsonEscaped(std::string& Out, std::string_view Bytes);
// Whether Bytes are well-formed UTF-8 (JSON then carries them unchanged).
bool IsUtf8(std::string_view Bytes);
// Appends Bytes for a text line or an error line.
void AppendPlainText(std::string& Out, std::string_view Bytes);
// Bytes as a text line would show them.
std::string PlainText(std::string_view Bytes);

// Windows-1252 bytes (the code page of the library's fixed texts; 81h, 8Dh,
// 8Fh, 90h and 9Dh, which it leaves undefined, as Latin-1) as UTF-8.
std::string AnsiToUtf8(std::string_view Bytes);

// Number formatting without locale.
void AppendDecimal(std::string& Out, int64_t Value);
void AppendUnsigned(std::string& Out, uint64_t Value);
// "0x" then Digits (or more) upper-case hex digits.
void AppendHex(std::string& Out, uint64_t Value, int Digits);
// Shortest text that reads back as the same double ("1.2", "3.3", "0").
void AppendReal(std::string& Out, double Value);

}  // namespace usmbios::render
