/*
 * Tests boxes, clipboard, printing and opening with no user present. The environment variables and
 * the dialog driver are global to the process, so a test that sets one clears or restores it at
 * its end. The print test needs pdftotext, and the opener test a shell at /bin/sh.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTest>
#include <filesystem>

#include "platform/canvas/qt/painter_surface.h"
#include "platform/desktop/boxes.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/opener.h"
#include "platform/desktop/printers.h"
#include "tests/support/scratch_folder.h"
#include "tests/widgets/program.h"

namespace desktop {
namespace {

using testing::HasSubstr;

TEST(Boxes, UnattendedTheyTakeTheSafeAnswerUnlessATestAnswers) {
    testing::internal::CaptureStderr();
    const platform::Message question{.title = "",
                                     .text = "Discard it?",
                                     .buttons = platform::Buttons::YesNo,
                                     .safeAnswer = platform::Answer::No};
    EXPECT_EQ(showMessageBox(question), platform::Answer::No);
    QDialog dialog;
    EXPECT_EQ(runDialog(dialog), QDialog::Rejected);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("Discard it?"));

    setDialogDriver([](QDialog& shown) { shown.accept(); });
    EXPECT_EQ(runDialog(dialog), QDialog::Accepted);
    // A driver left in place would answer the dialogs of later tests.
    setDialogDriver(nullptr);
}

TEST(Clipboard, HoldsTextsBitmapsAndVectorPictures) {
    const QClipboard& clipboard = *QApplication::clipboard();
    copyText("45°");
    EXPECT_EQ(clipboard.text(), "45°");

    const canvas::Image image(3, 2, canvas::rgb(1, 2, 3));
    copyBitmap(image);
    // Changes the source after the copy: the clipboard must still hold the old colour at column 2,
    // row 1.
    image.row(1)[2] = canvas::kWhite;
    EXPECT_EQ(clipboard.image().pixel(2, 1), canvas::rgb(1, 2, 3));

    copyVectorPicture("<svg/>");
    EXPECT_EQ(clipboard.mimeData()->data(kVectorPictureType), "<svg/>");
}

TEST(Printers, APdfFileCanBeTheDefaultPrinter) {
    const test::ScratchFolder folder;
    const QString file = folder.file("page.pdf").c_str();
    qputenv("BRISCA_PRINTER", file.toUtf8());
    ASSERT_TRUE(hasDefaultPrinter());
    {
        // The block destroys the painter, then the printer, which completes the PDF before
        // pdftotext reads it.
        const std::unique_ptr<QPrinter> printer = makeDefaultPrinter();
        QPainter painter(printer.get());
        canvas::PainterSurface surface(painter);
        surface.rectangle({300, 300, 900, 600});
        surface.state().font = canvas::Font({.height = -50});
        surface.text({320, 320}, u"Ground floor");
    }
    qunsetenv("BRISCA_PRINTER");
    EXPECT_THAT(test::runProgram("pdftotext", {file, "-"}).output, HasSubstr("Ground floor"));
    // With no image in the file, the page was drawn as text and lines and not as a bitmap.
    EXPECT_THAT(test::contentOf(file.toStdString()), Not(HasSubstr("/Subtype /Image")));
}

TEST(Opener, PassesANameAsOneArgumentAndRefusesWhatWouldRun) {
    const test::ScratchFolder folder;
    const std::string log = folder.file("log");
    // Stands in for the opener and logs its argument count and first argument.
    const std::string opener = folder.write("xdg-open", "#!/bin/sh\necho \"$#:$1\" >" + log + "\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const QByteArray searchPath = qgetenv("PATH");
    // With only this folder to search, xdg-email cannot be found, which the check of `composeMail`
    // relies on.
    qputenv("PATH", folder.path().c_str());

    // A shell would split this name and run part of it; the log must show it as one argument.
    const std::string document = folder.write("a; $(b) c.txt", "");
    EXPECT_FALSE(openDocument(document));
    EXPECT_TRUE(QTest::qWaitFor([&] { return test::contentOf(log) == "1:" + document + "\n"; }));
    // An error_code is true when it holds an error, so these two expect a refusal.
    EXPECT_TRUE(openDocument(folder.write("run.desktop", "")));
    EXPECT_TRUE(openAddress("file:///bin/sh"));
    EXPECT_EQ(composeMail({document}), std::errc::no_such_file_or_directory);
    qputenv("PATH", searchPath);
}

}  // namespace
}  // namespace desktop
