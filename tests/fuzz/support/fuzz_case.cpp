/*
 * Gives the process its private environment and one scratch folder, which the input, the output
 * and the redirected user folders all share. Both are set up on first use through function-local
 * statics, so later calls cost nothing.
 */
#include "tests/fuzz/support/fuzz_case.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace fuzz {
namespace {

const test::ScratchFolder& scratch() {
    static const test::ScratchFolder folder;
    return folder;
}

void pointVariableAt(const char* variable, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Replaces the mode with access for the owner alone, which XDG_RUNTIME_DIR requires.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    // The final 1 overwrites a value inherited from the user's session.
    setenv(variable, folder.c_str(), 1);
}

/// The variables that a test program's entry point sets: nothing of the user's is touched.
void keepAwayFromTheUser() {
    const std::filesystem::path home = scratch().path() / "home";
    pointVariableAt("XDG_CONFIG_HOME", home / "config");
    pointVariableAt("XDG_CACHE_HOME", home / "cache");
    pointVariableAt("XDG_DATA_HOME", home / "data");
    pointVariableAt("XDG_STATE_HOME", home / "state");
    pointVariableAt("XDG_RUNTIME_DIR", home / "run");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("TZ", "UTC", 1);
}

}  // namespace

void startOnce() {
    static const bool started = [] {
        keepAwayFromTheUser();
        return true;
    }();
    (void)started;
}

const std::string& scratchFolder() {
    static const std::string folder = scratch().path().string() + "/";
    return folder;
}

std::string writeInput(const uint8_t* data, size_t size, std::string_view name) {
    const std::string path = scratch().file(name);
    // Targets reuse one name for input after input, so truncation matters: 10 bytes written after
    // 100 leave a file of 10. The stream closes on return, before the caller opens the path.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

std::string outputPath(std::string_view name) {
    return scratch().file(name);
}

}  // namespace fuzz
