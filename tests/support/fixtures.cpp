#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "smbios/detail/test_seam.h"

namespace nimra_test {

std::string FixturesDir() {
#ifdef NIMRA_FIXTURES_DIR
    return NIMRA_FIXTURES_DIR;
#else
    return {};
#endif
}

static std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FixtureNames() {
    std::vector<std::string> names;
    const std::string dir = FixturesDir();
    if (!dir.empty() && std::filesystem::is_directory(dir + "/tables"))
        for (const auto& e : std::filesystem::directory_iterator(dir + "/tables"))
            if (e.path().extension() == ".rsmb") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    EXPECT_FALSE(names.empty()) << "no SMBIOS fixtures found (set NIMRA_FIXTURES_DIR)";
    return names;
}

Fixture LoadFixture(const std::string& Name) {
    const auto bytes = ReadAll(FixturesDir() + "/tables/" + Name + ".rsmb");
    if (bytes.size() < 8) throw std::runtime_error("short fixture " + Name);
    Fixture f;
    f.Name = Name;
    f.Header.Used20CallingMethod = bytes[0];
    f.Header.SMBIOSMajorVersion = bytes[1];
    f.Header.SMBIOSMinorVersion = bytes[2];
    f.Header.DmiRevision = bytes[3];
    f.Header.Length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    f.Table.assign(bytes.begin() + 8, bytes.end());
    if (f.Table.size() != f.Header.Length) throw std::runtime_error("bad fixture length " + Name);
    return f;
}

std::string FixtureDmidecode(const std::string& Name) {
    const auto bytes = ReadAll(FixturesDir() + "/dmidecode/" + Name + ".txt");
    return std::string(bytes.begin(), bytes.end());
}

std::unique_ptr<usmbios::TSMBios> FixtureReader(const std::string& Name) {
    const Fixture f = LoadFixture(Name);
    auto reader = std::make_unique<usmbios::TSMBios>(false);
    usmbios::detail::TReaderTestSeam::Load(*reader, f.Header, f.Table);
    return reader;
}

}  // namespace nimra_test
