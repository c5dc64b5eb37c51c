#include "support/builder.h"

#include "smbios/detail/test_seam.h"

namespace nimra_test {

Bytes Encode(const Structure& s) {
    Bytes out{s.Type, static_cast<uint8_t>(s.Length >= 0 ? s.Length : 4 + s.Body.size()),
              static_cast<uint8_t>(s.Handle & 0xFF), static_cast<uint8_t>(s.Handle >> 8)};
    out.insert(out.end(), s.Body.begin(), s.Body.end());
    for (const auto& str : s.Strings) {
        out.insert(out.end(), str.begin(), str.end());
        out.push_back(0);
    }
    if (s.Strings.empty()) out.push_back(0);
    out.push_back(0);
    return out;
}

Bytes Table(const std::vector<Structure>& structures, bool EndOfTable) {
    Bytes out;
    for (const auto& s : structures) {
        const Bytes e = Encode(s);
        out.insert(out.end(), e.begin(), e.end());
    }
    if (EndOfTable) {
        const Bytes e = Encode(Structure{127, 0xFEFF, {}, {}});
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

Bytes Table(std::initializer_list<Structure> structures, bool EndOfTable) {
    return Table(std::vector<Structure>(structures), EndOfTable);
}

void PutU16(Bytes& b, size_t at, uint16_t v) {
    b.at(at) = v & 0xFF;
    b.at(at + 1) = v >> 8;
}
void PutU32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = (v >> (8 * i)) & 0xFF;
}
void PutU64(Bytes& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.at(at + i) = (v >> (8 * i)) & 0xFF;
}

Bytes Body(size_t FormattedLength) { return Bytes(FormattedLength - 4, 0); }

std::unique_ptr<usmbios::TSMBios> Reader(const Bytes& table, uint8_t Major, uint8_t Minor) {
    auto reader = std::make_unique<usmbios::TSMBios>(false);
    usmbios::TRawSMBIOSData header{};
    header.SMBIOSMajorVersion = Major;
    header.SMBIOSMinorVersion = Minor;
    usmbios::detail::TReaderTestSeam::Load(*reader, header, table);
    return reader;
}

}  // namespace nimra_test
