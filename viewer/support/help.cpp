/*
 * Shows the guide from the program's folder in a window of its own, scrolled to the topic asked
 * for, or warns when the guide is missing.
 */
#include "viewer/support/help.h"

#include <QPointer>
#include <QTextBrowser>

#include "platform/system/paths.h"
#include "viewer/resources/text/shell.h"
#include "viewer/support/form_dialog.h"
#include "viewer/support/messages.h"

namespace {

constexpr QSize kManualSize(720, 620);
constexpr int kPageMargin = 16;

}  // namespace

std::string QvManualPath() {
    return platform::joinPath(platform::programFolder(), "guide/index.html");
}

void QvShowManual(int context) {
    if (!platform::isRegularFile(QvManualPath())) {
        return QvMessageBox(platform::Severity::Warning, text::kNoManual(QvManualPath()));
    }
    // The window is made anew, because under a modal dialog only that dialog's child can be used.
    static QPointer<FormDialog> window;
    // The pointer is null once the closed window has deleted itself, so this deletes only a window
    // that still exists.
    delete window;
    window = new FormDialog("Brisca Manual", nullptr, QDialogButtonBox::Close);
    window->setAttribute(Qt::WA_DeleteOnClose);

    auto* pages = new QTextBrowser;
    pages->document()->setDocumentMargin(kPageMargin);
    window->body().addWidget(pages, 1);
    window->resize(kManualSize);
    window->show();
    pages->setSource(QUrl::fromLocalFile(QString::fromStdString(QvManualPath())));
    // Works on the page loaded just before, so the source must be set first. Context 2 looks for
    // the anchor "topic2"; if there is none, the page stays at its top.
    pages->scrollToAnchor("topic" + QString::number(context));
    pages->setFocus();
}
