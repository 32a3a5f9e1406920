/*
 * Checks, from the built libraries' own lists of needed names, that the engine can run without a
 * window system. One test looks at direct needs only, another follows them through the libraries
 * in the build's folder, and the last tests the ELF reader that both rely on. Names are matched by
 * prefix, so version suffixes do not matter.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "tests/headless/tests/dynamic_section.h"
#include "tests/support/scratch_folder.h"

namespace {

const std::filesystem::path kBinFolder = BRISCA_BIN_FOLDER;

/// The libraries that run with no window system, from the view engine down.
constexpr const char* kHeadlessLibraries[] = {
    "libtarvos32.so", "libkxdb20.so", "libkxge.so", "libvelith5.so", "libdlspan5.so",
};

/// Qt libraries that these may reach only through the drawing surface, which draws on images.
bool isQtGuiLibrary(const std::string& name) {
    // The dot matters: "libQt6Core.so.6" is allowed, while "libQt6Core5Compat.so.6" counts as a
    // GUI library.
    return name.starts_with("libQt6") && !name.starts_with("libQt6Core.");
}

/// Libraries that need a window system, which nothing below the viewer may reach at all.
bool isWindowLibrary(const std::string& name) {
    // "libxcb" has no dot, so that it also covers its companions such as "libxcb-shm.so.0".
    constexpr const char* kPrefixes[] = {
        "libQt6Widgets.",    "libQt6PrintSupport.", "libQt6OpenGLWidgets.",
        "libQt6SvgWidgets.", "libQt6XcbQpa.",       "libxcb",
        "libX11.",
    };
    return std::ranges::any_of(kPrefixes,
                               [&](const char* prefix) { return name.starts_with(prefix); });
}

std::vector<std::string> neededOrFail(const std::filesystem::path& file) {
    const std::optional<std::vector<std::string>> needed = test::neededLibraries(file);
    // A failed expectation does not stop the test, so the empty list lets the loops go on to the
    // remaining libraries.
    EXPECT_TRUE(needed) << file << " is no ELF library";
    return needed.value_or(std::vector<std::string>());
}

/// Every library that this one needs, directly or through the libraries of our own folder.
std::set<std::string> neededThroughOurOwn(const std::string& library) {
    std::set<std::string> reached;
    std::vector<std::string> waiting = {library};
    while (!waiting.empty()) {
        const std::filesystem::path file = kBinFolder / waiting.back();
        waiting.pop_back();
        for (const std::string& name : neededOrFail(file)) {
            const bool isOurOwn = std::filesystem::exists(kBinFolder / name);
            // The insert comes first so that outside libraries are recorded too, though they are
            // not opened: what they need in turn is not seen. A name already reached is not queued
            // again, which ends the walk when two libraries need each other.
            if (reached.insert(name).second && isOurOwn) waiting.push_back(name);
        }
    }
    return reached;
}

TEST(Headless, NoEngineLibraryLinksQtGuiItself) {
    for (const char* library : kHeadlessLibraries) {
        for (const std::string& name : neededOrFail(kBinFolder / library)) {
            EXPECT_FALSE(isQtGuiLibrary(name)) << library << " needs " << name;
        }
    }
}

TEST(Headless, NoEngineLibraryReachesAWindowSystem) {
    for (const char* library : kHeadlessLibraries) {
        for (const std::string& name : neededThroughOurOwn(library)) {
            EXPECT_FALSE(isWindowLibrary(name)) << library << " reaches " << name;
        }
    }
}

TEST(DynamicSection, ListsTheNeededLibrariesAndRefusesOtherFiles) {
    const test::ScratchFolder folder;
    const std::filesystem::path library = kBinFolder / "libkxge.so";
    EXPECT_THAT(test::neededLibraries(library).value_or(std::vector<std::string>()),
                testing::Contains("libstdc++.so.6"));

    // These 13 bytes are shorter than an ELF header, so the length check refuses them before the
    // magic is compared.
    EXPECT_EQ(test::neededLibraries(folder.write("text.so", "not a library")), std::nullopt);
    EXPECT_EQ(test::neededLibraries(folder.file("absent.so")), std::nullopt);

    std::ifstream stream(library, std::ios::binary);
    // An ELF64 header takes 64 bytes, so the cut file keeps a whole, valid header. The refusal
    // then comes from the first section header, which lies beyond the 74 bytes.
    std::string head(64 + 10, '\0');
    stream.read(head.data(), std::streamsize(head.size()));
    EXPECT_EQ(test::neededLibraries(folder.write("cut.so", head)), std::nullopt);
}

}  // namespace
