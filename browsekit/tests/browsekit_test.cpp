/*
 * Drives the browse field inside a real dialog and runs the file operations on real files in
 * scratch folders. The dialog tests install a driver that answers the picker while the button's
 * click is still running, and take it away again afterwards. The file tests check what is left on
 * disk as well as the returned value, since a refused copy or move must also leave its target
 * alone. The process-wide current directory is put back by the test that changes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLayout>

#include "browsekit/browse_edit.h"
#include "browsekit/file_pieces.h"
#include "browsekit/file_system.h"
#include "platform/desktop/boxes.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(BrowseEdit, TheButtonPutsTheChosenFolderInTheFieldAndFollowsItsState) {
    const test::ScratchFolder folder;
    QWidget dialog;
    auto* edit = new DirectoryBrowseEdit;
    dialog.setLayout(edit->attach());
    edit->setText(folder.path().c_str());
    // The button can be found once setLayout has made the widgets of the layout children of the
    // dialog.
    auto* button = dialog.findChild<QToolButton*>();
    // The driver must be in place before the click, or nobody would answer the picker.
    desktop::setDialogDriver([](QDialog& picker) { picker.accept(); });
    button->click();
    desktop::setDialogDriver({});
    // Accepting the picker unchanged still shows that the text was replaced: the chosen folder
    // comes back with a slash at its end.
    EXPECT_EQ(edit->text().toStdString(), folder.path().string() + '/');
    edit->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

TEST(BrowseEdit, TheFolderBrowserStaysClosedForATextThatNamesNoFolder) {
    QWidget dialog;
    auto* edit = new DirectoryBrowseEdit;
    dialog.setLayout(edit->attach());
    EXPECT_EQ(edit->setBrowseStyle(DirectoryBrowseEdit::kFolderBrowser),
              DirectoryBrowseEdit::kFolderBrowser);
    edit->setText("/no/such/folder");
    bool isShown = false;
    // Rejecting the dialog keeps a failing test from hanging. The lambda refers to the local
    // `isShown`, so the driver has to be removed before the test ends.
    desktop::setDialogDriver([&](QDialog& browser) {
        isShown = true;
        browser.reject();
    });
    dialog.findChild<QToolButton*>()->click();
    desktop::setDialogDriver({});
    EXPECT_FALSE(isShown);
    EXPECT_EQ(edit->text(), "/no/such/folder");
}

TEST(FileSystem, SplitsPaths) {
    EXPECT_EQ(FileSystem::joinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(FileSystem::joinPath("/a", "b"), "/a/b");
    EXPECT_EQ(FileSystem::joinPath("", "b"), "b");
    // The odd dots: one in a folder's name, one leading, one at the end, and two in one name,
    // where the last one counts.
    const struct {
        const char* path;
        const char* extension;
        const char* baseName;
    } names[] = {
        {"/a/b.c.d", "d", "b.c"}, {"/a.b/c", "", "c"},          {"/a/.profile", "", ""},
        {"/a/name.", "", "name"}, {"C:\\x\\y.txt", "txt", "y"},
    };
    for (const auto& [path, extension, baseName] : names) {
        EXPECT_EQ(FileSystem::extension(path), extension) << path;
        EXPECT_EQ(FileSystem::baseName(path), baseName) << path;
    }
    EXPECT_EQ(FileSystem::drivePart("C:a"), "C:");
    EXPECT_EQ(FileSystem::drivePart("C:\\a\\b"), "C:\\");
    EXPECT_EQ(FileSystem::drivePart("/a/b"), "");
    // Without the drive, the text after the colon stays, separators included.
    EXPECT_EQ(FileSystem::directoryPart("C:\\a\\b.txt", false), "\\a\\");
    EXPECT_EQ(FileSystem::fileName("/a/b.txt"), "b.txt");
}

TEST(FileSystem, LooksIntoADirectoryAndComesBack) {
    const test::ScratchFolder folder;
    folder.write("inner/a", "");
    const std::string before = std::filesystem::current_path();
    // The current directory is reported with links resolved, so the expected path must be resolved
    // too in case the scratch folder lies behind a link.
    const std::string inner = std::filesystem::canonical(folder.file("inner"));
    EXPECT_EQ(FileSystem::currentDirectoryOf(folder.file("inner")), inner);
    EXPECT_EQ(FileSystem::currentDirectoryOf(folder.file("none")), "");
    EXPECT_EQ(FileSystem::currentDirectoryOf(""), before);
    // Neither the successful look nor the failed one may have moved the process.
    EXPECT_EQ(std::filesystem::current_path(), before);

    ASSERT_TRUE(FileSystem::changeDirectoryTrimmed(folder.file("inner/")));
    EXPECT_EQ(std::filesystem::current_path(), inner);
    // Taking the slash away here would leave an empty path, and the change would fail.
    EXPECT_TRUE(FileSystem::changeDirectoryTrimmed("/"));
    EXPECT_EQ(std::filesystem::current_path(), "/");
    // Later tests share this process, so the starting directory is restored.
    ASSERT_TRUE(FileSystem::changeDirectory(before));
}

TEST(FileSystem, CreatesEveryLevelAndAnswersForTheLast) {
    const test::ScratchFolder folder;
    EXPECT_TRUE(FileSystem::createDirectoryPath(folder.file("a/b/c")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a/b/c")));
    // All levels exist by now, so the last one is not newly made and the answer is false.
    EXPECT_FALSE(FileSystem::createDirectoryPath(folder.file("a/b/c/")));
    folder.write("file", "");
    // A file stands where a folder is needed, so "d" cannot be made below it.
    EXPECT_FALSE(FileSystem::createDirectoryPath(folder.file("file/d")));
}

TEST(FileSystem, FindsEntriesOneByOne) {
    const test::ScratchFolder folder;
    folder.write("a.txt", "");
    folder.write("sub/b.txt", "");
    FileSystem search;
    std::vector<std::string> found;
    // The first call carries the pattern; the empty ones continue the same search on the same
    // object.
    for (auto name = search.find(folder.file("*"), FileSystem::kDirectory); name;
         name = search.find("", FileSystem::kDirectory)) {
        found.push_back(*name);
    }
    FileSystem::sort(found, true);
    // a.txt matches the pattern but not the mask, so it shows up as an empty name, which sorts
    // first. The dots are listed by find, while entries below leaves them out.
    EXPECT_EQ(found, (FileSystem::List{"", ".", "..", "sub"})) << "a.txt is no directory";
    // A new pattern starts afresh on the used object, and its capitals match the small letters of
    // the file.
    EXPECT_EQ(search.nextMatch(folder.file("*.TXT"), FileSystem::kAnyFile), "a.txt");
    EXPECT_EQ(FileSystem::entries(folder.file("*"), FileSystem::kDirectory),
              FileSystem::List{folder.file("sub")});

    FileSystem::List names{"b", "C", "a"};
    EXPECT_EQ(FileSystem::sort(names, false), 2);
    // By character value "C" would come before "a"; ignoring case puts it last.
    EXPECT_EQ(names, (FileSystem::List{"a", "b", "C"}));
    // Starting at 1 skips "a", leaves two strings to give, and then nothing.
    std::size_t position = 1;
    EXPECT_EQ(FileSystem::nextString(names, position), "b");
    EXPECT_EQ(FileSystem::nextString(names, position), "C");
    EXPECT_EQ(FileSystem::nextString(names, position), std::nullopt);
}

TEST(FileSystem, CopiesAndComparesWithoutOverwriting) {
    const test::ScratchFolder folder;
    folder.write("from/a.TXT", "one");
    folder.write("from/sub/b.txt", "two");
    const std::string from = folder.file("from/*.txt");
    const std::string to = folder.file("to/*.txt");
    ASSERT_TRUE(FileSystem::createDirectory(folder.file("to")));
    EXPECT_TRUE(FileSystem::copyMatching(from, FileSystem::kAnyFile, folder.file("to"), false));
    EXPECT_TRUE(FileSystem::compareDirectories(from, to, false, true, FileSystem::kAnyFile));
    // Recursion finds sub/b.txt on one side alone, because copyMatching does not enter subfolders.
    // The name lists differ before any content matters.
    EXPECT_FALSE(FileSystem::compareDirectories(from, to, true, false, FileSystem::kAnyFile));
    // The name is taken, so the copy must fail and the old content "one" must survive.
    EXPECT_FALSE(FileSystem::copyFile(folder.file("from/sub/b.txt"), folder.file("to/a.TXT")));
    EXPECT_EQ(test::contentOf(folder.file("to/a.TXT")), "one");
    // Three bytes of a.TXT and three of sub/b.txt; the folder itself adds nothing.
    EXPECT_EQ(FileSystem::contentSize(folder.file("from"), "*.*", true), 6);
}

TEST(FileSystem, CopiesAndComparesInPieces) {
    const test::ScratchFolder folder;
    const std::string source = folder.write("source", "0123456789");
    const std::string copy = folder.file("copy");
    EXPECT_FALSE(FileSystem::copyFile(source, copy, 0));
    // Ten bytes in pieces of three end with a piece of one byte; the comparison in fours below
    // ends with two.
    ASSERT_TRUE(FileSystem::copyFile(source, copy, 3));
    EXPECT_EQ(test::contentOf(copy), "0123456789");
    EXPECT_TRUE(FileSystem::compareFiles(source, copy, 4));
    const struct {
        const char* content;
        // The changed X sits in that last short piece, so a comparison that skipped it would fail
        // here. The shorter contents already differ in size.
        bool isSame;
    } others[] = {{"0123456789", true}, {"012345678X", false}, {"012345678", false}, {"", false}};
    for (const auto& [content, isSame] : others) {
        const std::string other = folder.write("other", content);
        EXPECT_EQ(FileSystem::compareFiles(source, other, 3), isSame) << content;
    }
    EXPECT_FALSE(FileSystem::copyFile(folder.file("none"), folder.file("none copy")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("none copy")));
}

TEST(FileSystem, ACopyWhoseSourceEndsEarlyFailsAndLeavesNothing) {
    // A source that claims more bytes than it gives, as some system files do.
    constexpr std::size_t kPieceSize = 4;
    // Three more than the seven bytes given: after a full piece of four and the remaining three,
    // the source is at its end.
    constexpr std::int64_t kClaimedLength = 10;
    const std::string given = "0123456";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const platform::Descriptor readEnd(ends[0]);
    {
        // Closing the write end with this block lets the reader see the end of the data; with it
        // open, the read would wait for more.
        const platform::Descriptor writeEnd(ends[1]);
        ASSERT_EQ(write(writeEnd.number(), given.data(), given.size()),
                  static_cast<ssize_t>(given.size()));
    }
    const test::ScratchFolder folder;
    // The helper is called directly because copyFile refuses anything but a regular file, and a
    // pipe is none.
    EXPECT_FALSE(browse::copyIntoNewFile(readEnd, kClaimedLength, folder.file("copy"), kPieceSize));
    EXPECT_FALSE(std::filesystem::exists(folder.file("copy")));
}

TEST(FileSystem, MovesOnlyToAFreeName) {
    const test::ScratchFolder folder;
    const std::string from = folder.write("from", "a");
    const std::string taken = folder.write("taken", "b");
    EXPECT_FALSE(FileSystem::movePath(from, taken));
    EXPECT_EQ(test::contentOf(taken), "b");
    EXPECT_TRUE(FileSystem::renameFile(from, folder.file("to")));
    EXPECT_EQ(test::contentOf(folder.file("to")), "a");
    // Moving a path onto itself succeeds without doing anything.
    EXPECT_TRUE(FileSystem::movePath(folder.file("to"), folder.file("to")));

    std::filesystem::create_symlink(folder.file("nowhere"), folder.file("link"));
    // renameFile looks through the link, finds no file and refuses. movePath looks at the link
    // itself and moves it, still as a link.
    EXPECT_FALSE(FileSystem::renameFile(folder.file("link"), folder.file("moved link")));
    EXPECT_TRUE(FileSystem::movePath(folder.file("link"), folder.file("moved link")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("moved link")));

    std::FILE* file = std::fopen(folder.file("to").c_str(), "r");
    ASSERT_TRUE(file);
    EXPECT_TRUE(FileSystem::closeFile(file));
}

TEST(FileSystem, ProbingAndRemovingTouchNothingElse) {
    const test::ScratchFolder folder;
    // The name resembles the probe's without its random letters, to show that a user's file of
    // that kind survives.
    const std::string kept = folder.write("kept/xxxxtest.999", "mine");
    EXPECT_FALSE(FileSystem::isDirectoryReadOnly(folder.file("kept")));
    // One entry means the kept file alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("kept")), {}), 1)
        << "the probe is gone";
    // No probe can be made in a missing folder, so it counts as read-only.
    EXPECT_TRUE(FileSystem::isDirectoryReadOnly(folder.file("none")));
    folder.write("doomed/a", "");
    // The link points out of the doomed tree; removing the tree must take the link and spare the
    // folder behind it.
    std::filesystem::create_directory_symlink(folder.file("kept"), folder.file("doomed/link"));
    EXPECT_TRUE(FileSystem::removeDirectoryTree(folder.file("doomed"), true));
    EXPECT_EQ(test::contentOf(kept), "mine");
}

}  // namespace
