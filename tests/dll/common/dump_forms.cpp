#include "common/dump_forms.h"

namespace nimra_dll_test {

using Bytes = std::vector<uint8_t>;
using nimra_test::DmidecodeDumpFile;

std::string Utf8(const std::filesystem::path& Path) {
    const std::u8string s = Path.u8string();
    return std::string(s.begin(), s.end());
}

TDumpForms::TDumpForms(const Bytes& Table, uint8_t Major, uint8_t Minor) : FFolder(Table, Major, Minor) {
    const auto length = static_cast<uint32_t>(Table.size());
    Bytes dump = {0, Major, Minor, 0, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    dump.insert(dump.end(), Table.begin(), Table.end());
    FFolder.WriteFile("table.dump", dump);
    FFiles.push_back({"dump file", FFolder.Path() / "table.dump"});
    if (length <= 0xFFFF) {
        FFolder.WriteFile("dmi2.bin", DmidecodeDumpFile(nimra_test::EntryPoint2(2, 8, static_cast<uint16_t>(length), 0x20), Table));
        FFiles.push_back({"dmidecode dump, 2.x entry point", FFolder.Path() / "dmi2.bin"});
    }
    FFolder.WriteFile("dmi3.bin", DmidecodeDumpFile(nimra_test::EntryPoint3(3, 2, length + 64, 0x20), Table));
    FFiles.push_back({"dmidecode dump, 3.x entry point", FFolder.Path() / "dmi3.bin"});
    FFiles.push_back({"kernel DMI with entry point", FFolder.Path() / "DMI"});
    FFiles.push_back({"kernel entry point with DMI", FFolder.Path() / "smbios_entry_point"});
    std::filesystem::create_directories(FFolder.Path() / "bare");
    FFolder.WriteFile("bare/DMI", Table);
    FFiles.push_back({"kernel DMI alone", FFolder.Path() / "bare" / "DMI"});
    std::filesystem::create_directories(FFolder.Path() / "damaged");
    FFolder.WriteFile("damaged/DMI", Table);
    FFolder.WriteFile("damaged/smbios_entry_point", Bytes(24, 0x5F));  // no valid entry point
    FFiles.push_back({"kernel DMI beside a damaged entry point", FFolder.Path() / "damaged" / "DMI"});
}

}  // namespace nimra_dll_test
