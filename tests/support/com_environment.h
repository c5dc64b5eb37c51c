#pragma once

// Windows test programs linked with the static reader initialise COM on the test
// thread themselves (the DLL does it at load). Include once per program.

#include <objbase.h>

#include <gtest/gtest.h>

namespace nimra_test {

class ComEnvironment : public testing::Environment {
public:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

inline const auto* const GComEnvironment = testing::AddGlobalTestEnvironment(new ComEnvironment);

}  // namespace nimra_test
