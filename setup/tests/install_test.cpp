/*
 * Runs the built installer as a separate process on a small distribution in a scratch folder, and
 * checks what it leaves in a scratch home. The fixture lays out both folders and lists the home's
 * paths in `before`; a test then calls run() with the installer's arguments and looks at the exit
 * code and the files. After a removal or a refusal, the home must list the same paths as `before`.
 * A test that adds files of its own to the home takes that list again before its first run.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <set>

#include "tests/support/scratch_folder.h"

namespace test {
namespace {

namespace fs = std::filesystem;

/// Every path below a folder, relative to it.
std::set<std::string> everythingIn(const fs::path& folder) {
    // Folders count as well as files, so an empty folder left behind shows up in a comparison.
    // Contents do not: a file that was overwritten under its old name leaves the set equal.
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        paths.insert(fs::relative(entry.path(), folder).string());
    }
    return paths;
}

/// A distribution folder with the installer of the build, a viewer and its data, and a home for
/// the user who installs it.
class Installation : public testing::Test {
protected:
    // The installer is copied into the distribution's view folder and started from there, since no
    // argument of run() tells it where the distribution is. The two programs are scripts that do
    // nothing; they just have to exist and be executable.
    void SetUp() override {
        const fs::path installer = fs::path(BRISCA_BIN_FOLDER) / "view" / "setup";
        fs::create_directories(distribution / "view");
        fs::copy_file(installer, distribution / "view" / "setup");
        for (const char* program : {"brisca", "brisca-dde"}) {
            const std::string path = (distribution / program).string();
            scratch.write(fs::relative(path, scratch.path()).string(), "#!/bin/sh\n");
            fs::permissions(path, fs::perms::owner_all);
        }
        fs::copy_file(fs::path(BRISCA_BIN_FOLDER) / "brisca.png", distribution / "brisca.png");
        scratch.write("dist/libtarvos32.so", "library");
        scratch.write("dist/didedi32.eng", "template");
        // These folders stand for a home in use. They are empty, so a removal that cleared away
        // empty folders too eagerly would be caught by the comparison with `before`.
        fs::create_directories(home / ".config");
        fs::create_directories(home / "Documents");
        before = everythingIn(home);
    }

    int run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!tools.empty()) {
            environment.insert(
                "PATH", QString::fromStdString(tools.string()) + ":" + environment.value("PATH"));
        }
        // The rest of the environment is that of whoever runs the tests. Both variables are
        // replaced, since an XDG_DATA_HOME of that user's own would otherwise reach the installer
        // and point it outside the scratch home.
        environment.insert("HOME", QString::fromStdString(home.string()));
        environment.insert("XDG_DATA_HOME",
                           QString::fromStdString((home / ".local/share").string()));
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((distribution / "view" / "setup").string()),
                      arguments);
        process.waitForFinished();
        output = process.readAllStandardError().toStdString();
        // A crash gives -1, which differs from the exit codes 0, 1 and 2 that the tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Must stay ahead of `distribution` and `home`: members are initialized in the order of their
    // declaration, and both take their paths from it.
    ScratchFolder scratch;
    fs::path tools;  ///< Put before the PATH where not empty.
    fs::path distribution = scratch.path() / "dist";
    fs::path home = scratch.path() / "home";
    std::set<std::string> before;
    std::string output;
};

TEST_F(Installation, InstallsUpdatesAndRemovesAllOfItAndNothingElse) {
    ASSERT_EQ(run({}), 0) << output;
    EXPECT_TRUE(fs::exists(home / ".local/lib/brisca/brisca"));
    EXPECT_TRUE(fs::exists(home / ".local/lib/brisca/libtarvos32.so"));
    EXPECT_FALSE(fs::exists(home / ".local/lib/brisca/view"));
    EXPECT_EQ(fs::read_symlink(home / ".local/bin/brisca"), home / ".local/lib/brisca/brisca");
    EXPECT_TRUE(fs::is_symlink(home / ".local/bin/brisca-dde"));
    const std::string entry = contentOf(home / ".local/share/applications/brisca.desktop");
    EXPECT_NE(entry.find("Exec=\"" + (home / ".local/lib/brisca/brisca").string() + "\" %f"),
              std::string::npos)
        << entry;
    EXPECT_NE(contentOf(home / ".local/share/mime/packages/brisca.xml").find("*.dwf"),
              std::string::npos);

    // An update replaces what changed, and drops what the distribution no longer has.
    fs::remove(distribution / "didedi32.eng");
    scratch.write("dist/plotdev.eng", "devices");
    ASSERT_EQ(run({}), 0) << output;
    EXPECT_TRUE(fs::exists(home / ".local/lib/brisca/plotdev.eng"));
    EXPECT_FALSE(fs::exists(home / ".local/lib/brisca/didedi32.eng"));

    ASSERT_EQ(run({"--remove"}), 0) << output;
    // The home had no .local at the start, so the removal has to take away the folders that the
    // installer made, not just the files in them.
    EXPECT_EQ(everythingIn(home), before);
}

TEST_F(Installation, QuotesTheProgramOfTheEntryAsTheViewerDoes) {
    // The quoting's own characters escaped, then every backslash and per cent sign once more.
    home = scratch.path() / "a \"b$c`d\\e%f";
    // This home was named after SetUp had run, so the folder does not exist until the installer
    // makes it.
    ASSERT_EQ(run({}), 0) << output;
    const std::string escaped = scratch.path().string() + R"(/a \\"b\\$c\\`d\\\\e%%f)";
    const std::string entry = contentOf(home / ".local/share/applications/brisca.desktop");
    EXPECT_NE(entry.find("Exec=\"" + escaped + "/.local/lib/brisca/brisca\" %f\n"),
              std::string::npos)
        << entry;
}

// The distribution's icon is the viewer's own: tests/distribution holds it to that.
TEST_F(Installation, GivesTheDesktopTheDistributionsIcon) {
    ASSERT_EQ(run({}), 0) << output;
    const std::string installed =
        contentOf(home / ".local/share/icons/hicolor/128x128/apps/brisca.png");
    // Two empty strings would compare equal below, so the installed icon has to hold something
    // first.
    ASSERT_FALSE(installed.empty());
    EXPECT_EQ(installed, contentOf(BRISCA_BIN_FOLDER "/brisca.png"));
}

TEST_F(Installation, KeepsWhatWasThereBefore) {
    scratch.write("home/.local/bin/other-tool", "#!/bin/sh\n");
    scratch.write("home/.local/share/applications/other.desktop", "[Desktop Entry]\n");
    // A program of the user's own under the viewer's name.
    scratch.write("home/.local/bin/brisca", "mine");
    // Taken again, because the list from SetUp lacks the files written just now and the last
    // comparison would fail on them.
    before = everythingIn(home);
    ASSERT_EQ(run({}), 0) << output;
    // The name is taken by a regular file, so the installer leaves it alone, yet still links the
    // other program and reports success.
    EXPECT_EQ(contentOf(home / ".local/bin/brisca"), "mine");
    EXPECT_TRUE(fs::is_symlink(home / ".local/bin/brisca-dde"));
    ASSERT_EQ(run({"--remove"}), 0) << output;
    EXPECT_EQ(everythingIn(home), before);
    // The comparison of paths would not notice a file with other contents, so the text is checked
    // by itself.
    EXPECT_EQ(contentOf(home / ".local/bin/brisca"), "mine");
}

TEST_F(Installation, LeavesTheDesktopsDatabasesAsTheyWere) {
    // The desktop's own tools keep their caches beside the entries and types of other programs.
    tools = scratch.path() / "tools";
    // Takes the place of the desktop's tool, as `tools` comes first in the PATH. It collects the
    // MimeType lines of all entries in the folder into mimeinfo.cache, so the cache depends on
    // which entries are there when it runs.
    const std::string cacheTool = scratch.write("tools/update-desktop-database",
                                                "#!/bin/sh\n"
                                                "cat \"$1\"/*.desktop | grep ^MimeType= | sed "
                                                "'s/^/[MIME Cache] /' > \"$1/mimeinfo.cache\"\n");
    fs::permissions(cacheTool, fs::perms::owner_all);
    scratch.write("home/.local/share/applications/other.desktop", "[Desktop Entry]\n");
    const std::string otherTypes =
        "<?xml version=\"1.0\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/></mime-type>\n"
        "</mime-info>\n";
    scratch.write("home/.local/share/mime/packages/other.xml", otherTypes);
    QProcess typeDatabase;
    typeDatabase.setStandardOutputFile(QProcess::nullDevice());
    typeDatabase.setStandardErrorFile(QProcess::nullDevice());
    typeDatabase.start("update-mime-database",
                       {QString::fromStdString((home / ".local/share/mime").string())});
    typeDatabase.waitForFinished();
    // The type database has been built by now, so its generated files belong to the state to
    // return to. The entry cache does not exist yet, and must therefore be gone after the removal.
    before = everythingIn(home);

    ASSERT_EQ(run({}), 0) << output;
    EXPECT_TRUE(fs::exists(home / ".local/share/applications/mimeinfo.cache"));
    // This run finds a cache already there, left by the first one. The removal must still take it
    // away instead of keeping it as something the user had before.
    ASSERT_EQ(run({}), 0) << output;
    ASSERT_EQ(run({"--remove"}), 0) << output;
    EXPECT_EQ(everythingIn(home), before);
}

TEST_F(Installation, RefusesAFolderWithoutAViewerAndUnknownSwitches) {
    fs::remove(distribution / "brisca");
    EXPECT_EQ(run({}), 1);
    // The viewer is still missing here, so 2 instead of 1 shows that the unknown switch decides
    // the exit code.
    EXPECT_EQ(run({"--everything"}), 2);
    EXPECT_EQ(everythingIn(home), before);
}

}  // namespace
}  // namespace test
