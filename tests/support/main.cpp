// The entry point of every test program. It keeps the tests away from the user's display,
// settings, cache and running viewer.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/scratch_folder.h"

namespace {

void pointVariableAt(const char* variable, const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    setenv(variable, folder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    const test::ScratchFolder home;
    pointVariableAt("XDG_CONFIG_HOME", home.path() / "config");
    pointVariableAt("XDG_CACHE_HOME", home.path() / "cache");
    pointVariableAt("XDG_DATA_HOME", home.path() / "data");
    pointVariableAt("XDG_STATE_HOME", home.path() / "state");
    pointVariableAt("XDG_RUNTIME_DIR", home.path() / "run");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
