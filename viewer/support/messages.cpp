/*
 * Passes messages and questions on to the platform layer and manages the wait cursor.
 */
#include "viewer/support/messages.h"

#include <QCursor>
#include <QGuiApplication>

void QvMessageBox(platform::Severity severity, const QString& text) {
    platform::showMessage(severity, {}, text.toStdString());
}

bool QvAskYesNo(const QString& question) {
    using namespace platform;
    return ask({Severity::Question, {}, question.toStdString(), Buttons::YesNo, Answer::No}) ==
           Answer::Yes;
}

CWaitCursor::CWaitCursor() {
    // Qt stacks override cursors, so nested objects work as long as each push is matched by one
    // restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}
