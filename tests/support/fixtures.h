#pragma once

// The real SMBIOS tables beside the repository (tables/NAME.rsmb: 8 header bytes,
// then the table; dmidecode/NAME.txt: an independent decoder's output).

#include <memory>
#include <string>
#include <vector>

#include "smbios/smbios.h"

namespace nimra_test {

struct Fixture {
    std::string Name;
    usmbios::TRawSMBIOSData Header{};  // SMBIOSTableData unset
    std::vector<uint8_t> Table;
};

// Folder of the fixtures, or "" when the build knows none.
std::string FixturesDir();
// Names (without extension) of every table, sorted. Fails the test when none.
std::vector<std::string> FixtureNames();
Fixture LoadFixture(const std::string& Name);
// The dmidecode text of a fixture.
std::string FixtureDmidecode(const std::string& Name);
// A reader built over a fixture's table, as a loading constructor builds it.
std::unique_ptr<usmbios::TSMBios> FixtureReader(const std::string& Name);

}  // namespace nimra_test
