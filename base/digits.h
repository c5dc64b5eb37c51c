#pragma once

// The one hexadecimal and the one decimal formatter: digits from a table into
// a caller's buffer or string, with no format string to parse and no locale.
// The description, identity, difference and raw-dump paths all format
// through these.

#include <cstdint>
#include <span>
#include <string>

namespace usmbios::digits {

inline constexpr char kUpper[] = "0123456789ABCDEF";
inline constexpr char kLower[] = "0123456789abcdef";

// The two-digit decimal pairs "00" to "99", so a decimal takes one division by
// 100 for two digits.
inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Value in hexadecimal, zero-padded to at least Digits digits (at most 16),
// written at Out; returns the end. Upper-case unless Lower.
inline char* Hex(char* Out, uint64_t Value, int Digits, bool Lower = false) {
    const char* table = Lower ? kLower : kUpper;
    int n = 1;
    while (n < 16 && (Value >> (4 * n)) != 0) ++n;
    if (Digits > 16) Digits = 16;
    if (n < Digits) n = Digits;
    for (int i = n - 1; i >= 0; --i) {
        Out[i] = table[Value & 15];
        Value >>= 4;
    }
    return Out + n;
}

// One byte as two hex digits at Out; returns the end.
inline char* HexByte(char* Out, uint8_t Byte, bool Lower = false) {
    const char* table = Lower ? kLower : kUpper;
    Out[0] = table[Byte >> 4];
    Out[1] = table[Byte & 15];
    return Out + 2;
}

// Value in decimal at Out (at least 20 bytes); returns the end.
inline char* Decimal(char* Out, uint64_t Value) {
    char buffer[20];
    char* p = buffer + sizeof buffer;
    while (Value >= 100) {
        const unsigned pair = static_cast<unsigned>(Value % 100) * 2;
        Value /= 100;
        *--p = kPairs[pair + 1];
        *--p = kPairs[pair];
    }
    if (Value >= 10) {
        *--p = kPairs[Value * 2 + 1];
        *--p = kPairs[Value * 2];
    } else {
        *--p = static_cast<char>('0' + Value);
    }
    const size_t n = static_cast<size_t>(buffer + sizeof buffer - p);
    for (size_t i = 0; i < n; ++i) Out[i] = p[i];
    return Out + n;
}

// Signed Value in decimal at Out (at least 20 bytes); returns the end.
inline char* Decimal(char* Out, int64_t Value) {
    if (Value >= 0) return Decimal(Out, static_cast<uint64_t>(Value));
    *Out = '-';
    return Decimal(Out + 1, 0 - static_cast<uint64_t>(Value));
}

// Appending forms of the above.
inline void AppendHex(std::string& Out, uint64_t Value, int Digits, bool Lower = false) {
    char buffer[16];
    Out.append(buffer, Hex(buffer, Value, Digits, Lower));
}

inline void AppendDecimal(std::string& Out, uint64_t Value) {
    char buffer[20];
    Out.append(buffer, Decimal(buffer, Value));
}

// "0x" and Value in upper-case hex, zero-padded to Digits digits ("0x00A4").
inline std::string HexText(uint64_t Value, int Digits) {
    char buffer[18] = {'0', 'x'};
    return std::string(buffer, Hex(buffer + 2, Value, Digits));
}

// Value in decimal ("620").
inline std::string DecimalText(uint64_t Value) {
    char buffer[20];
    return std::string(buffer, Decimal(buffer, Value));
}

// The bytes as upper-case hex pairs separated by single spaces ("01 A0 FF").
inline std::string HexBytes(std::span<const uint8_t> Bytes) {
    std::string out(Bytes.empty() ? 0 : Bytes.size() * 3 - 1, ' ');
    char* p = out.data();
    for (size_t i = 0; i < Bytes.size(); ++i) {
        HexByte(p, Bytes[i]);
        p += 3;
    }
    return out;
}

}  // namespace usmbios::digits
