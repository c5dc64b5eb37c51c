// The shared object as a host sees it: dlopen, dlsym, the load and unload
// steps of the ELF constructor and destructor, and the flat functions over
// real tables through the library's own copy of the reader.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/fingerprint_model.h"
#include "hardware_api/hardware_api.h"
#include "lifecycle_sink.h"
#include "smbios/errors.h"
#include "support/entry_points.h"
#include "traced_library.h"

using nimra_dll_test::Bytes;

using nimra_dll_test::kFlatAndUnitNames;
using nimra_dll_test::kSeamSymbol;
using nimra_dll_test::TLibrary;

TEST(SharedObject, ExportsTheFlatFunctionsAndUnitEntriesOnly) {
    TLibrary library(NIMRA_SO_PATH);
    ASSERT_NE(library.Handle(), nullptr) << dlerror();
    for (const char* name : kFlatAndUnitNames)
        EXPECT_NE(dlsym(library.Handle(), name), nullptr) << name;
    // Internals of the reader stay hidden.
    EXPECT_EQ(dlsym(library.Handle(), kSeamSymbol), nullptr);

    auto* guid = library.Symbol<const char*()>("nimra_hardware_guid");
    ASSERT_NE(guid, nullptr);
    const char* text = guid();
    EXPECT_STREQ(text, "{69ADE9D4-3053-4B61-AC63-AA0D0BF4E59E}");
    EXPECT_EQ(guid(), text);
}

TEST(SharedObject, LoadAndUnloadRunTheUnitsInOrder) {
    nimra_dll_test::ClearLifecycleSteps();
    TLibrary library(NIMRA_TRACED_SO_PATH);
    ASSERT_NE(library.Handle(), nullptr) << dlerror();
    EXPECT_EQ(nimra_dll_test::LifecycleSteps(), "Hardwareutils+ uSMBIOS+ Makehash+ entry");

    // A host's own calls of the unit entries only count: nothing of the frame runs.
    nimra_dll_test::ClearLifecycleSteps();
    for (const char* name : kFlatAndUnitNames)
        if (std::strstr(name, "initiali") || std::strstr(name, "finali"))
            library.Symbol<void()>(name)();
    EXPECT_EQ(nimra_dll_test::LifecycleSteps(), "");

    library.Close();
    EXPECT_EQ(nimra_dll_test::LifecycleSteps(),
              "entry Makehash- uSMBIOS- Hardwareutils- released");
}

// Every fingerprint form through the library over each real table; the last
// fingerprint is still held when the library is closed, so a leak there shows
// under LeakSanitizer.
TEST(SharedObject, FingerprintsOfRealTables) {
    TLibrary library(NIMRA_TRACED_SO_PATH);
    ASSERT_NE(library.Handle(), nullptr) << dlerror();
    auto* setDirectory = library.Symbol<void(const std::string&)>(kSeamSymbol);
    auto* hash = library.Symbol<THardwareHash*(THardwareHash*)>("get_hash");
    auto* strHash = library.Symbol<const char*()>("get_str_hash");
    auto* strHashA = library.Symbol<const uint8_t*()>("get_str_hashA");
    auto* cpuId = library.Symbol<int64_t()>("nimra_get_cpu_id");
    ASSERT_TRUE(setDirectory && hash && strHash && strHashA && cpuId);

    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NIMRA_FIXTURES_DIR "/tables")) {
        SCOPED_TRACE(entry.path().filename().string());
        const auto fixture = nimra_dll_test::ReadFixtureTable(entry.path().string());
        const auto expected = nimra_dll_test::ExpectedFingerprint(fixture.Table);
        nimra_test::TKernelTables tables(fixture.Table, fixture.Major, fixture.Minor);
        setDirectory(tables.Directory());
        if (expected.CpuId) {
            EXPECT_EQ(static_cast<uint64_t>(cpuId()), *expected.CpuId);
        }
        if (!expected.Missing.empty()) {
            THardwareHash record{};
            EXPECT_THROW(hash(&record), usmbios::ESMBiosError) << expected.Missing;
            continue;
        }
        THardwareHash record{};
        ASSERT_EQ(hash(&record), &record);
        ASSERT_EQ(record.Length, 133);
        EXPECT_EQ(Bytes(record.Data, record.Data + 133), expected.Fingerprint);
        const char* text = strHash();
        EXPECT_EQ(Bytes(text, text + 133), expected.Fingerprint);
        const uint8_t* buffer = strHashA();
        EXPECT_EQ(Bytes(buffer, buffer + 133), expected.Fingerprint);
        EXPECT_EQ(Bytes(buffer + 133, buffer + 144), Bytes(11, 0));
        ++compared;
    }
    EXPECT_GT(compared, 0);
    setDirectory("");
}

// A C++ host catches the library's exception, with its index and count.
TEST(SharedObject, FailureReachesACppHost) {
    TLibrary library(NIMRA_TRACED_SO_PATH);
    ASSERT_NE(library.Handle(), nullptr) << dlerror();
    auto* setDirectory = library.Symbol<void(const std::string&)>(kSeamSymbol);
    auto* hash = library.Symbol<THardwareHash*(THardwareHash*)>("get_hash");
    ASSERT_TRUE(setDirectory && hash);
    // A table with nothing but a BIOS structure.
    const Bytes table = {0, 4, 0, 0, 0, 0, 127, 4, 0xFF, 0xFE, 0, 0};
    nimra_test::TKernelTables tables(table, 3, 0);
    setDirectory(tables.Directory());
    try {
        THardwareHash record{};
        hash(&record);
        ADD_FAILURE() << "no error";
    } catch (const usmbios::EIndexOutOfRangeError& e) {
        EXPECT_EQ(e.Index, 0);
        EXPECT_EQ(e.Count, 0);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "other error: " << e.what();
    }
    setDirectory("");
}
