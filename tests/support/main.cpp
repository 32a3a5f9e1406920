// The entry point of every test program. It keeps the tests away from the user's display,
// settings, cache, fonts, locale, time zone and running viewer, so that they answer the same on
// every machine.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

/// The folders of the font packages that the build installs: Liberation and DejaVu.
constexpr const char* kFontFolders[] = {
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/dejavu",
};

/// The rules that map the families drawings name (Arial, Courier New, Times New Roman) and the
/// generic families (sans-serif, monospace) onto those fonts.
constexpr const char* kFontRules[] = {
    "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf",
    "/usr/share/fontconfig/conf.avail/45-latin.conf",
    "/usr/share/fontconfig/conf.avail/49-sansserif.conf",
    "/usr/share/fontconfig/conf.avail/60-latin.conf",
};

void pointVariableAt(const char* variable, const std::filesystem::path& folder) {
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    setenv(variable, folder.c_str(), 1);
}

/// A font configuration of the tests' own, which sees only the fonts that the build installs,
/// whatever else the machine has.
void useOwnFonts(const test::ScratchFolder& home) {
    std::string configuration = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
    for (const char* folder : kFontFolders)
        configuration += "  <dir>" + std::string(folder) + "</dir>\n";
    for (const char* rules : kFontRules) {
        configuration += "  <include ignore_missing=\"yes\">" + std::string(rules) + "</include>\n";
    }
    configuration += "  <cachedir>" + (home.path() / "cache" / "fontconfig").string() +
                     "</cachedir>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", home.write("config/fontconfig/fonts.conf", configuration).c_str(), 1);
}

/// The plain locale and universal time, whatever the machine's are. Tests that need a decimal
/// comma set it themselves.
void usePlainLocaleAndTime() {
    for (const char* variable :
         {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MESSAGES", "LANGUAGE"}) {
        unsetenv(variable);
    }
    setenv("LANG", "C.UTF-8", 1);
    setenv("TZ", "UTC", 1);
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
    useOwnFonts(home);
    usePlainLocaleAndTime();

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
