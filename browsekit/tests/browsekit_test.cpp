#include <gtest/gtest.h>

#include <QLayout>

#include "browsekit/browse_edit.h"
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
    auto* button = dialog.findChild<QToolButton*>();
    desktop::setDialogDriver([](QDialog& picker) { picker.accept(); });
    button->click();
    desktop::setDialogDriver({});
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
    EXPECT_EQ(FileSystem::extension(".profile"), "");
    EXPECT_EQ(FileSystem::baseName("/a/b.c.d"), "b.c");
    EXPECT_EQ(FileSystem::drivePart("C:a"), "C:");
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
    EXPECT_FALSE(FileSystem::compareDirectories(from, to, true, false, FileSystem::kAnyFile));
    EXPECT_FALSE(FileSystem::copyFile(folder.file("from/sub/b.txt"), folder.file("to/a.TXT")));
    EXPECT_EQ(test::contentOf(folder.file("to/a.TXT")), "one");
    EXPECT_EQ(FileSystem::contentSize(folder.file("from"), "*.*", true), 6);
}

TEST(FileSystem, ProbingAndRemovingTouchNothingElse) {
    const test::ScratchFolder folder;
    const std::string kept = folder.write("kept/xxxxtest.999", "mine");
    EXPECT_FALSE(FileSystem::isDirectoryReadOnly(folder.file("kept")));
    EXPECT_TRUE(FileSystem::isDirectoryReadOnly(folder.file("none")));
    folder.write("doomed/a", "");
    std::filesystem::create_directory_symlink(folder.file("kept"), folder.file("doomed/link"));
    EXPECT_TRUE(FileSystem::removeDirectoryTree(folder.file("doomed"), true));
    EXPECT_EQ(test::contentOf(kept), "mine");
}

}  // namespace
