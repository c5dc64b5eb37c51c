#pragma once

// A table served as the machine's through the fake management service
// (tests/com_server) while the object lives.

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace nimra_dll_test {

// Serves a table through the fake service while the object lives.
class TServe {
public:
    // A fixture by name.
    explicit TServe(const std::string& Fixture) {
        SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE",
                                (nimra_test::FixturesDir() + "/tables/" + Fixture + ".rsmb").c_str());
    }
    // A built table, written as a dump file.
    TServe(const std::vector<uint8_t>& TableBytes, uint8_t Major, uint8_t Minor) {
        char directory[MAX_PATH];
        GetTempPathA(sizeof directory, directory);
        FFile = std::string(directory) + "nimra-dll-wine-test-" + std::to_string(GetCurrentProcessId()) + ".rsmb";
        std::ofstream out(FFile, std::ios::binary);
        const uint32_t length = static_cast<uint32_t>(TableBytes.size());
        const char header[8] = {0, static_cast<char>(Major), static_cast<char>(Minor), 0,
                                static_cast<char>(length & 0xFF), static_cast<char>(length >> 8 & 0xFF),
                                static_cast<char>(length >> 16 & 0xFF), static_cast<char>(length >> 24)};
        out.write(header, 8);
        out.write(reinterpret_cast<const char*>(TableBytes.data()), static_cast<std::streamsize>(length));
        out.close();
        SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE", FFile.c_str());
    }
    ~TServe() {
        SetEnvironmentVariableA("NIMRA_FAKE_WMI_TABLE", nullptr);
        if (!FFile.empty()) DeleteFileA(FFile.c_str());
    }
    TServe(const TServe&) = delete;
    TServe& operator=(const TServe&) = delete;

private:
    std::string FFile;
};

}  // namespace nimra_dll_test
