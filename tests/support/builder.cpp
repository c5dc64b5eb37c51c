#include "support/builder.h"

#include "base/byte_order.h"
#include "base/structure_bytes.h"
#include "smbios/detail/test_seam.h"

namespace nimra_test {

Bytes Encode(const Structure& s) {
    Bytes formatted{s.Type, static_cast<uint8_t>(s.Length >= 0 ? s.Length : 4 + s.Body.size()), 0, 0};
    usmbios::StoreLE16(formatted.data() + 2, s.Handle);
    formatted.insert(formatted.end(), s.Body.begin(), s.Body.end());
    Bytes out;
    usmbios::AppendStructure(out, formatted, s.Strings);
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

namespace {

// The Count bytes at At; throws std::out_of_range when b does not hold them all.
uint8_t* Place(Bytes& b, size_t At, size_t Count) {
    (void)b.at(At + Count - 1);
    return b.data() + At;
}

}  // namespace

void PutU16(Bytes& b, size_t at, uint16_t v) { usmbios::StoreLE16(Place(b, at, 2), v); }
void PutU32(Bytes& b, size_t at, uint32_t v) { usmbios::StoreLE32(Place(b, at, 4), v); }
void PutU64(Bytes& b, size_t at, uint64_t v) { usmbios::StoreLE64(Place(b, at, 8), v); }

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
