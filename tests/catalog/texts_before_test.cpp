// Every code table gives, for every code 0000h to FFFFh, the texts it gave
// before the tables moved to the catalog (texts_before.tsv): for the
// tables the classes and the descriptions share, the class text and the
// standard text that their two separate tables gave.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "smbios/catalog/battery_probe_codes.h"
#include "smbios/catalog/cache_codes.h"
#include "smbios/catalog/common_codes.h"
#include "smbios/catalog/event_log_codes.h"
#include "smbios/catalog/firmware_system_codes.h"
#include "smbios/catalog/host_interface_codes.h"
#include "smbios/catalog/memory_codes.h"
#include "smbios/catalog/oem_codes.h"
#include "smbios/catalog/processor_codes.h"
#include "smbios/catalog/slot_connector_codes.h"
#include "smbios/catalog/system_codes.h"

using namespace usmbios::catalog;

namespace {

struct Row {
    uint32_t First;
    uint32_t Last;
    std::string Text;
};

struct Before {
    std::vector<Row> Class;
    std::vector<Row> Standard;
};

// "\xHH" is the byte HH, "\"" a quote.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x') {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        } else if (s[i] == '\\' && i + 1 < s.size()) {
            out.push_back(s[++i]);
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::map<std::string, Before> ReadBefore() {
    std::map<std::string, Before> tables;
    std::ifstream in(NIMRA_SOURCE_DIR "/tests/catalog/texts_before.tsv", std::ios::binary);
    EXPECT_TRUE(in.is_open());
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        if (cells.size() != 5) {
            ADD_FAILURE() << "not a row: " << line;
            continue;
        }
        Before& table = tables[cells[0]];
        (cells[1] == "class" ? table.Class : table.Standard)
            .push_back({static_cast<uint32_t>(std::stoul(cells[2], nullptr, 16)),
                        static_cast<uint32_t>(std::stoul(cells[3], nullptr, 16)), Unescape(cells[4])});
    }
    return tables;
}

std::string TextOf(const std::vector<Row>& Rows, uint32_t Code, const std::string& Fallback) {
    for (const Row& row : Rows)
        if (Code >= row.First && Code <= row.Last) return row.Text;
    return Fallback;
}

TEST(CodeTables, EveryCodeGivesTheTextsItGaveBefore) {
    const std::map<std::string, const TCodeTable*> tables = {
        {"kChassisTypes", &kChassisTypes},
        {"kChassisStates", &kChassisStates},
        {"kBoardTypes", &kBoardTypes},
        {"kProcessorTypes", &kProcessorTypes},
        {"kProcessorUpgrades", &kProcessorUpgrades},
        {"kProcessorFamilies", &kProcessorFamilies},
        {"kCacheAssociativities", &kCacheAssociativities},
        {"kMemoryArrayLocations", &kMemoryArrayLocations},
        {"kMemoryArrayUses", &kMemoryArrayUses},
        {"kMemoryArrayErrorCorrections", &kMemoryArrayErrorCorrections},
        {"kMemoryFormFactors", &kMemoryFormFactors},
        {"kMemoryDeviceTypes", &kMemoryDeviceTypes},
        {"kMemoryErrorDetectingMethods", &kMemoryErrorDetectingMethods},
        {"kMemoryInterleaves", &kMemoryInterleaves},
        {"kConnectorTypes", &kConnectorTypes},
        {"kPortTypes", &kPortTypes},
        {"kSlotTypes", &kSlotTypes},
        {"kSlotDataBusWidths", &kSlotDataBusWidths},
        {"kSlotUsages", &kSlotUsages},
        {"kSlotLengths", &kSlotLengths},
        {"kOnboardDeviceTypes", &kOnboardDeviceTypes},
        {"kBatteryChemistries", &kBatteryChemistries},
        {"kPointingDeviceTypes", &kPointingDeviceTypes},
        {"kPointingDeviceInterfaces", &kPointingDeviceInterfaces},
        {"kProbeLocations", &kProbeLocations},
        {"kCoolingDeviceTypes", &kCoolingDeviceTypes},
        {"kProbeStatuses", &kProbeStatuses},
        {"kVoltageProbeLocations", &kVoltageProbeLocations},
        {"kEnabledDisabled", &kEnabledDisabled},
        {"kYesNo", &kYesNo},
        {"kWakeUpTypes", &kWakeUpTypes},
        {"kChassisSecurityStatuses", &kChassisSecurityStatuses},
        {"kLanguageFormats", &kLanguageFormats},
        {"kFirmwareStates", &kFirmwareStates},
        {"kFirmwareVersionFormats", &kFirmwareVersionFormats},
        {"kFirmwareIdFormats", &kFirmwareIdFormats},
        {"kProcessorStatuses", &kProcessorStatuses},
        {"kProcessorArchitectures", &kProcessorArchitectures},
        {"kCacheModes", &kCacheModes},
        {"kCacheLocations", &kCacheLocations},
        {"kCacheErrorCorrections", &kCacheErrorCorrections},
        {"kCacheSystemTypes", &kCacheSystemTypes},
        {"kMemoryDeviceTechnologies", &kMemoryDeviceTechnologies},
        {"kMemoryErrorTypes", &kMemoryErrorTypes},
        {"kMemoryErrorGranularities", &kMemoryErrorGranularities},
        {"kMemoryErrorOperations", &kMemoryErrorOperations},
        {"kMemoryChannelTypes", &kMemoryChannelTypes},
        {"kMemoryModuleErrorStatuses", &kMemoryModuleErrorStatuses},
        {"kSlotHeights", &kSlotHeights},
        {"kEventLogAccessMethods", &kEventLogAccessMethods},
        {"kEventLogHeaderFormats", &kEventLogHeaderFormats},
        {"kEventLogTypes", &kEventLogTypes},
        {"kEventLogDataFormats", &kEventLogDataFormats},
        {"kResetBootOptions", &kResetBootOptions},
        {"kResetWatchdogPresence", &kResetWatchdogPresence},
        {"kHardwareSecurityStatuses", &kHardwareSecurityStatuses},
        {"kBootStatuses", &kBootStatuses},
        {"kManagementDeviceTypes", &kManagementDeviceTypes},
        {"kManagementDeviceAddressTypes", &kManagementDeviceAddressTypes},
        {"kIpmiInterfaceTypes", &kIpmiInterfaceTypes},
        {"kIpmiRegisterSpacings", &kIpmiRegisterSpacings},
        {"kPowerSupplyStatuses", &kPowerSupplyStatuses},
        {"kPowerSupplyTypes", &kPowerSupplyTypes},
        {"kPowerSupplyInputRanges", &kPowerSupplyInputRanges},
        {"kPowerSupplyUnplugged", &kPowerSupplyUnplugged},
        {"kHostInterfaceTypes", &kHostInterfaceTypes},
        {"kHostInterfaceDeviceTypes", &kHostInterfaceDeviceTypes},
        {"kHostInterfaceProtocols", &kHostInterfaceProtocols},
        {"kHostInterfaceIpAssignments", &kHostInterfaceIpAssignments},
        {"kHostInterfaceIpFormats", &kHostInterfaceIpFormats},
        {"kHpDeviceTypes", &kHpDeviceTypes},
        {"kHpDeviceLocations", &kHpDeviceLocations},
        {"kHpUsbLocations", &kHpUsbLocations},
        {"kHpManagementPorts", &kHpManagementPorts},
        {"kHpPortSpeeds", &kHpPortSpeeds},
        {"kLenovoDiagnostics", &kLenovoDiagnostics},
        {"kLenovoPresence", &kLenovoPresence},
    };
    const std::map<std::string, Before> before = ReadBefore();
    ASSERT_EQ(before.size(), tables.size());
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(before.count(name));
        const Before& texts = before.at(name);
        int wrong = 0;
        for (uint32_t code = 0; code <= 0xFFFF && wrong < 5; ++code) {
            // The descriptions' own tables have no class text.
            const std::string classText = TextOf(texts.Class, code, "Unknown");
            const std::string standardText = TextOf(texts.Standard, code, "");
            const bool classWrong = !texts.Class.empty() && ClassText(*table, code) != classText;
            if (classWrong || StandardText(*table, code) != standardText) {
                ++wrong;
                ADD_FAILURE() << std::hex << "code " << code << ": class \"" << ClassText(*table, code)
                              << "\", was \"" << classText << "\"; standard \"" << StandardText(*table, code)
                              << "\", was \"" << standardText << "\"";
            }
        }
    }
}

}  // namespace
