/*
 * Pairs an edit field with a button whose click runs the field's own browse(). Each browse()
 * starts a modal file dialog from the field's text or a fallback folder, and writes to the field
 * only when the user accepts a choice, so cancelling leaves the text as it was.
 */
#include "browsekit/browse_edit.h"

#include <QEvent>
#include <QHBoxLayout>

#include "platform/desktop/boxes.h"

namespace {

constexpr int kButtonGap = 1;

// Accepting with nothing selected counts as no choice, which lets callers take the first selected
// file without a check.
bool isChosen(QFileDialog& dialog) {
    return desktop::runDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
}

// Turns pairs of description and patterns, parted by '|', into Qt's form: "Sources
// (*.c)|*.c;*.h||" gives "Sources (*.c *.h)". "*.*" becomes "*" because Qt would otherwise leave
// out names without a dot. A last description without patterns is dropped.
QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        filters << parts[i].section(" (", 0, 0) + " (" +
                       patterns.replace("*.*", "*").replace(';', ' ') + ')';
    }
    return filters;
}

}  // namespace

QLayout* BrowseEdit::attach() {
    m_button = new BrowseButton(*this);
    auto* row = new QHBoxLayout;
    row->setSpacing(kButtonGap);
    row->addWidget(this, 1);
    row->addWidget(m_button);
    return row;
}

void BrowseEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // The state can change before attach() has made the button, hence the null test.
    if (event->type() == QEvent::EnabledChange && m_button) m_button->setEnabled(isEnabled());
}

BrowseButton::BrowseButton(BrowseEdit& owner) {
    setText("...");
    // The title is read once here, so a title set after attach() does not reach the tooltip.
    setToolTip(owner.title);
    setEnabled(owner.isEnabled());
    // With the owner as context, Qt drops the connection when the field is destroyed, and the
    // captured reference is not used after that.
    connect(this, &QToolButton::clicked, &owner, [&owner] { owner.browse(); });
}

DirectoryPickerDialog::DirectoryPickerDialog(const QString& title, QWidget* parent,
                                             const QString& initialDirectory)
    : QFileDialog(parent, title, initialDirectory) {
    setFileMode(Directory);
    setOptions(ShowDirsOnly | DontUseNativeDialog);
}

QString DirectoryPickerDialog::chosenDirectory() const {
    const QString path = selectedFiles().value(0);
    return path.endsWith('/') ? path : path + '/';
}

DirectoryBrowseEdit::DirectoryBrowseEdit() {
    title = "Select Directory";
}

void DirectoryBrowseEdit::browse() {
    // The picker wins if both bits are set, and with neither the button does nothing. Only the
    // picker's result is given a closing '/'.
    if (m_style & kDirectoryPicker) {
        DirectoryPickerDialog dialog(title, this, text());
        if (isChosen(dialog)) setText(dialog.chosenDirectory());
    } else if (m_style & kFolderBrowser) {
        browseWithDesktop();
    }
}

void DirectoryBrowseEdit::browseWithDesktop() {
    const QString start = text().isEmpty() ? QDir::currentPath() : text();
    // A text that names no folder gives the browser nowhere to start, so it is not shown.
    if (!QFileInfo(start).isDir()) return;
    QFileDialog dialog(this, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (isChosen(dialog)) setText(dialog.selectedFiles().first());
}

FileBrowseEdit::FileBrowseEdit() {
    title = "Select File";
}

void FileBrowseEdit::browse() {
    const QFileInfo start(initialFileName.isEmpty() ? text() : initialFileName);
    QFileDialog dialog(this, title,
                       start.exists() ? start.absoluteFilePath() : QDir::currentPath());
    dialog.setNameFilters(nameFilters(filter));
    dialog.setDefaultSuffix(defaultExtension);
    dialog.setFileMode(m_flags & kFileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!isChosen(dialog)) return;
    setText(dialog.selectedFiles().first());
    // This moves the whole process, and with it the folder where later dialogs start when their
    // file does not exist.
    if (!(m_flags & kKeepCurrentDirectory)) QDir::setCurrent(dialog.directory().path());
}
