/*
 * Starts the library before the first test and shuts it down after the last; googletest owns the
 * environment.
 */
#include <gtest/gtest.h>

#include "database/include/library.h"

namespace {

class StartedLibrary : public testing::Environment {
    void SetUp() override { kxdbStartUp(); }
    void TearDown() override { kxdbShutDown(); }
};

[[maybe_unused]] const auto* const kStartedLibrary =
    testing::AddGlobalTestEnvironment(new StartedLibrary);

}  // namespace
