/*
 * Checks path lookup, file replacement, temporary paths and module loading on real files. Steps
 * that would harm the test process, such as a kill or a file size limit, run in the child process
 * of an exit test. The parent then looks at what the child left on disk.
 */
#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

#include "platform/system/module.h"
#include "platform/system/paths.h"
#include "platform/system/temporary.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// Counts one level only; the tests use it to notice temporary files left behind.
std::ptrdiff_t entryCount(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

TEST(Paths, ResolvesNamesAsDrawingsStoreThem) {
    const test::ScratchFolder folder;
    const std::string font = folder.write("Fonts/Simple.shx", "");
    // The two names differ only in case, so this test needs a file system that tells them apart.
    const std::string lower = folder.write("plan.dwg", "");
    const std::string upper = folder.write("PLAN.DWG", "");
    // Opening a pipe to read waits for a writer, so code that took it for a file would hang here.
    mkfifo(folder.file("pipe").c_str(), S_IRWXU);

    // Names that exist but are no regular file (a folder, a pipe, a device) give nothing. The one
    // after `C:` is absolute once the drive is gone.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"FONTS\\SIMPLE.SHX", font},
        {"C:" + folder.file("fonts\\simple.shx"), font},
        {"plan.dwg", lower},
        {"PLAN.DWG", upper},
        {"Fonts", {}},
        {"pipe", {}},
        {"/dev/zero", {}},
        {"", {}},
    };
    for (const auto& [name, path] : cases) {
        EXPECT_EQ(resolveFile(name, folder.path().native()), path) << name;
    }
    EXPECT_FALSE(readFile(folder.file("pipe")));
}

TEST(Paths, SplitNamesWithDrivesAndBackslashes) {
    // A colon after a digit is part of the name, and a dot in a folder's name starts no extension.
    const struct {
        std::string_view path;
        bool hasDrive;
        std::string_view fileName;
        std::string_view extension;
    } cases[] = {
        {"C:plan.dwg", true, "plan.dwg", ".dwg"},
        {"d:\\fonts\\txt.shx", true, "txt.shx", ".shx"},
        {"1:plan", false, "1:plan", ""},
        {"/home/plan.v2/notes", false, "notes", ""},
        {"C", false, "C", ""},
    };
    for (const auto& [path, hasDrive, fileName, extension] : cases) {
        EXPECT_EQ(hasDriveLetter(path), hasDrive) << path;
        EXPECT_EQ(fileNameOf(path), fileName) << path;
        EXPECT_EQ(extensionOf(path), extension) << path;
    }
}

TEST(FileReplacement, ReplacesThroughALinkAndKeepsThePermissions) {
    const test::ScratchFolder folder;
    const std::string file = folder.write("file", "old");
    // Differs from the 0600 of a fresh temporary file, so permissions that were not carried over
    // would show.
    fs::permissions(file, fs::perms(0640));
    fs::create_symlink(file, folder.file("link"));

    // False is an error code that holds no error. Had the link itself been replaced, `file` would
    // still read "old".
    EXPECT_FALSE(replaceFile(folder.file("link"), "new"));
    EXPECT_EQ(readTextFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    EXPECT_EQ(entryCount(folder.path()), 2);
}

TEST(FileReplacement, ASaveThatFailsLeavesTheOldFileWhole) {
    const test::ScratchFolder folder;
    const std::string file = folder.write("file", "old");
    {
        // Goes out of scope after nothing but a write to its path(), which must not touch `file`.
        const FileReplacement dropped(file);
        std::ofstream(dropped.path()) << "half";
    }
    const auto saveOnAFullDisk = [&] {
        const rlimit limit{1000, 1000};
        // By default this signal ends the process at the size limit; ignored, it lets the write
        // fail with file_too_large instead.
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 1 is the success here: it is the comparison's `true`. The limit of 1000 bytes
        // ends with the child.
        _exit(replaceFile(file, std::string(5000, 'x')) == std::errc::file_too_large);
    };
    EXPECT_EXIT(saveOnAFullDisk(), testing::ExitedWithCode(1), "");
    EXPECT_EQ(readTextFile(file), "old");
    // The dropped and the failed save have both cleared away their temporary files.
    EXPECT_EQ(entryCount(folder.path()), 1);

    const auto killedWhileSaving = [&] {
        const FileReplacement replacement(file);
        std::ofstream(replacement.path()) << "half";
        // No destructor runs after SIGKILL, so only the old content is checked afterwards, not the
        // number of entries.
        std::raise(SIGKILL);
    };
    EXPECT_EXIT(killedWhileSaving(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(readTextFile(file), "old");

    EXPECT_EQ(replaceFile(folder.file("absent/file"), "x"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(replaceFile(folder.path(), "x"), std::errc::is_a_directory);
}

TEST(TemporaryPath, IsPrivateAndGoesAway) {
    std::optional<TemporaryPath> file = TemporaryPath::makeFile(".dxf");
    const std::string path = file->path();
    EXPECT_EQ(extensionOf(path), ".dxf");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));
    // Destroys the TemporaryPath, and the file with it.
    file.reset();
    EXPECT_FALSE(fs::exists(path));
}

TEST(Module, LoadsFromTheProgramsFolderOnly) {
    const std::optional<Module> module = Module::load("PLATFORM_TEST_MODULE.SO");
    ASSERT_TRUE(module);
    EXPECT_EQ(module->function<int(int)>("doubled")(21), 42);
    EXPECT_EQ(module->version()->productVersion, (ModuleVersion::Number{0, 5, 1, 2}));
    // malloc comes from the C library, which a plain dlsym on this handle would also search.
    EXPECT_EQ(Module::load("libplatform_system.so")->symbol("malloc"), nullptr);

    const test::ScratchFolder folder;
    // A copy of the module that has just loaded, so only its place can be the reason for the
    // refusal.
    fs::copy(module->path(), folder.file("planted.so"));
    std::string whyNot;
    EXPECT_FALSE(Module::load(folder.file("planted.so"), &whyNot));
    EXPECT_NE(whyNot, "");
    // The system's loader would find this name by its own search, outside the program's folder.
    EXPECT_FALSE(Module::load("libc.so.6"));
    EXPECT_FALSE(Module::loadRegistered(folder.write("damaged.so", "not a library")));
}

}  // namespace
}  // namespace platform
