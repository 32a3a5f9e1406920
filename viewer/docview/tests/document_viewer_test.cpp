/*
 * Tests the viewer for plain documents: how bytes become text or a dump, which commands are
 * enabled, and how long texts page and print. Each test writes a file, opens it through the
 * document template and inspects the editor or scroll bar of the resulting view.
 */
#include "viewer/docview/document_viewer.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSpinBox>

#include "viewer/shell/tests/viewer_fixture.h"

namespace test {
namespace {

class DocumentViewer : public ShellTest {
protected:
    // Closes what an earlier call opened, then lets events run for 20 ms before the view is used.
    // A view returned before is gone after the next call.
    CQvOIView& open(const std::string& content) {
        const std::string path = folder.write("Notes.txt", content);
        app->CloseAllDocuments();
        Document* document = app->GetTemplate(kDocumentViewerTemplate).OpenDocumentFile(path);
        QTest::qWait(20);
        return static_cast<CQvOIView&>(*document->firstView());
    }

    static QPlainTextEdit& editorOf(const CQvOIView& view) {
        return *view.findChild<QPlainTextEdit*>();
    }
};

// A lone E9 is no valid UTF-8 and is read as a single-byte character; CR LF becomes one line feed.
// FF FE marks 16-bit text. A zero byte without such a mark leads to a dump, where 10 + 5 + 44
// characters put the text column at 59. The explicit lengths keep the zero bytes in the strings.
TEST_F(DocumentViewer, DecodesTextAndDumpsTheRest) {
    const std::pair<std::string, QString> cases[] = {
        {"caf\xE9\r\n", "café\n"},
        {"caf\xC3\xA9", "café"},
        {std::string("\xFF\xFEh\0i\0", 6), "hi"},
        {std::string("A\0", 2), "00000000  41 00" + QString(44, ' ') + "A.\n"},
    };
    for (const auto& [content, shown] : cases) {
        EXPECT_EQ(editorOf(open(content)).toPlainText().toStdString(), shown.toStdString());
    }
}

// The extension makes it a picture, so the zero byte does not lead to a dump. The failed document
// must also leave the template's list.
TEST_F(DocumentViewer, AFileNamedAsAPictureButUnreadableIsReportedNotDumped) {
    const std::string path = folder.write("Broken.PNG", std::string("garbage\0\1", 9));
    app->CloseAllDocuments();
    DocumentTemplate& viewers = app->GetTemplate(kDocumentViewerTemplate);
    viewers.OpenDocumentFile(path);
    QTest::qWait(20);
    EXPECT_TRUE(viewers.documents().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("Broken.PNG"), std::string::npos);
}

// Copy needs a selection, which Ctrl+A provides; the paging commands need a second page.
TEST_F(DocumentViewer, AShortTextCopiesButDoesNotPage) {
    CQvOIView& view = open("one line");
    for (const cmd::Id id : {cmd::kCopy, cmd::kNextPage, cmd::kGoToPage, cmd::kZoomIn}) {
        EXPECT_FALSE(run(id)) << id;
    }
    QTest::keyClick(&editorOf(view), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(run(cmd::kCopy));
    EXPECT_EQ(QApplication::clipboard()->text(), "one line");
}

// Form feeds part the three pages. One wheel notch of -120 scrolls three tenths of a page, and
// page 2 of 3 lies halfway to the last position.
TEST_F(DocumentViewer, ALongTextPagesScrollsAndPrints) {
    std::string page;
    for (int line = 0; line < 50; ++line) page += "line\n";
    CQvOIView& view = open(page + '\f' + page + '\f' + page);
    const CQvOIView::Bar& bar = view.verticalBar();
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_FALSE(run(cmd::kPreviousPage));

    view.OnMouseWheel(false, -120);
    EXPECT_EQ(bar.position, bar.page * 3 / 10);
    run(cmd::kGoToPage, [](QDialog& dialog) {
        QTest::keyClicks(&control<QSpinBox>(dialog, "Page:"), "2");
        click(dialog, "OK");
    });
    EXPECT_EQ(bar.position, bar.lastPosition() / 2);
    run(cmd::kLastPage);
    EXPECT_FALSE(run(cmd::kNextPage));

    app->printer().setOutputFileName(QString::fromStdString(folder.file("out.pdf")));
    EXPECT_TRUE(view.PrintDirect());
    // The page tree of a PDF states its number of pages as /Count.
    EXPECT_NE(contentOf(folder.file("out.pdf")).find("/Count 3"), std::string::npos);
}

}  // namespace
}  // namespace test
