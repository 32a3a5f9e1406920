/*
 * Lays out a dialog as a stretching body above its buttons and runs it modally. Callers fill the
 * body between construction and DoModal(), which moves the buttons to the end of the tab order.
 */
#include "viewer/support/form_dialog.h"

#include <QApplication>
#include <QLabel>

#include "platform/desktop/boxes.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

constexpr int kMinimumWidth = 360;

// Under a modal dialog, a window that is not its child gets no input, so the active one is
// preferred to the main frame.
QWidget* usualParent() {
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog ? dialog : QvApp().mainFrame();
}

}  // namespace

FormDialog::FormDialog(const QString& title, QWidget* parent,
                       QDialogButtonBox::StandardButtons buttons)
    : QDialog(parent ? parent : usualParent()),
      m_body(new QVBoxLayout),
      m_buttons(new QDialogButtonBox(buttons)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    // In a vertical layout a strut sets the least width, not a height.
    layout->addStrut(kMinimumWidth);
    layout->addLayout(m_body, 1);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool FormDialog::DoModal() {
    // The buttons were made first, but are to be reached last.
    layout()->removeWidget(m_buttons);
    // Removal from the layout alone keeps the parent and the old tab position; adding the box
    // again makes it the dialog's newest child.
    m_buttons->setParent(nullptr);
    layout()->addWidget(m_buttons);
    return desktop::runDialog(*this) == Accepted;
}

QLabel* FormDialog::addParagraph(const QString& text) {
    auto* label = new QLabel(text);
    // Text with a "<" is shown as it is, not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

void FormDialog::addHelpButton(int helpContext) {
    m_buttons->addButton(QDialogButtonBox::Help);
    connect(m_buttons, &QDialogButtonBox::helpRequested,
            [helpContext] { QvApp().WinHelp(helpContext); });
}
