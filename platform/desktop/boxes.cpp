/*
 * Runs message boxes and dialogs modally, or settles them without a user. Both entry points ask
 * isUnattended and show their window through runWithPointer, which looks after the cursor. A
 * driver set through setDialogDriver goes first in runDialog, so it also works where the program
 * is unattended; showMessageBox does not consult it.
 */
#include "platform/desktop/boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace desktop {
namespace {

/// A question may come up in the middle of work that shows the wait cursor.
int runWithPointer(QDialog& dialog) {
    const bool isWaiting = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors stack, so the restore after exec brings the wait cursor back. Without a
    // wait cursor nothing is pushed, as an arrow would hide the cursors of the dialog's own
    // widgets.
    if (isWaiting) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (isWaiting) QGuiApplication::restoreOverrideCursor();
    return result;
}

using platform::Answer;
using platform::Buttons;
using platform::Severity;

constexpr std::pair<Answer, QMessageBox::StandardButton> kButtonOfAnswer[] = {
    {Answer::Ok, QMessageBox::Ok},         {Answer::Cancel, QMessageBox::Cancel},
    {Answer::Yes, QMessageBox::Yes},       {Answer::No, QMessageBox::No},
    {Answer::Abort, QMessageBox::Abort},   {Answer::Retry, QMessageBox::Retry},
    {Answer::Ignore, QMessageBox::Ignore},
};

QMessageBox::Icon iconFor(Severity severity) {
    switch (severity) {
        case Severity::Warning:
            return QMessageBox::Warning;
        case Severity::Error:
            return QMessageBox::Critical;
        case Severity::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::Information;
    }
}

QMessageBox::StandardButtons buttonsFor(Buttons buttons) {
    switch (buttons) {
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::AbortRetryIgnore:
            return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        default:
            return QMessageBox::Ok;
    }
}

// The one driver that runDialog reads and setDialogDriver replaces, handed out by reference for
// that exchange. It is empty until one is set.
DialogDriver& dialogDriver() {
    static DialogDriver driver;
    return driver;
}

}  // namespace

bool isUnattended() {
    // The cast gives null both without an application and with one that has no widgets, so the
    // platform's name is asked for only when widgets can be shown.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal";
}

Answer showMessageBox(const platform::Message& message) {
    if (isUnattended()) return platform::answerUnattended(message);

    const QString title = message.title.empty() ? QGuiApplication::applicationDisplayName()
                                                : QString::fromStdString(message.title);
    QMessageBox box(iconFor(message.severity), title, QString::fromStdString(message.text),
                    buttonsFor(message.buttons), QApplication::activeWindow());
    // A text may quote a file, whose content must not be taken for markup.
    box.setTextFormat(Qt::PlainText);
    const int pressed = runWithPointer(box);
    // exec returns the value of the standard button, which the table turns back into an answer; a
    // result that matches no entry falls through to the message's own safeAnswer.
    for (const auto& [answer, button] : kButtonOfAnswer) {
        if (button == pressed) return answer;
    }
    return message.safeAnswer;
}

int runDialog(QDialog& dialog) {
    // Works on a copy, so a driver may call setDialogDriver while it runs.
    if (const DialogDriver driver = dialogDriver()) {
        // Set beforehand, so that a dialog merely hidden by the driver counts as rejected and no
        // result of an earlier run remains.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        driver(dialog);
        // show does not block, so a dialog that the driver leaves open is closed here.
        if (dialog.isVisible()) dialog.reject();
        return dialog.result();
    }
    if (!isUnattended()) return runWithPointer(dialog);
    std::fprintf(stderr, "Brisca: nobody can answer the dialog \"%s\", so it is cancelled.\n",
                 qUtf8Printable(dialog.windowTitle()));
    return QDialog::Rejected;
}

DialogDriver setDialogDriver(DialogDriver driver) {
    // Returns the previous driver, so that a caller can put it back afterwards.
    return std::exchange(dialogDriver(), std::move(driver));
}

}  // namespace desktop
