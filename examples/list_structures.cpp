// Loads a dump file and prints its structure list: offset, type, length, handle
// and the type's name.

#include <cstdio>
#include <string>

#include "smbios/smbios.h"

// UTF-8 command-line text to UTF-16.
static std::u16string Utf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DUMPFILE\n", argv[0]);
        return 2;
    }
    try {
        usmbios::TSMBios reader(Utf16(argv[1]));
        const auto version = reader.SmbiosVersion();
        std::printf("SMBIOS %s, %u bytes, %zu structures\n", std::string(version.begin(), version.end()).c_str(),
                    reader.RawSMBIOSData().Length, reader.SMBiosTablesList().size());
        std::printf("%8s %4s %6s %6s  %s\n", "offset", "type", "length", "handle", "name");
        for (const auto& e : reader.SMBiosTablesList())
            std::printf("%8d %4u %6u 0x%04X  %s\n", e.index, e.Header.TableType, e.Header.Length,
                        e.Header.Handle, std::string(usmbios::SMBiosTablesDescr[e.Header.TableType]).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
