/*
 * Asks in one dialog which files go with a document and in another which folder they are copied
 * to. Both keep their OK button in step with what is entered, so an empty answer cannot be
 * confirmed. The caller fills in what applies before showing a dialog and reads the answers back
 * from it afterwards. The widgets are the store of the answers, so nothing is kept apart from
 * them.
 */
#include "viewer/docview/dialogs/send_dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "browsekit/browse_edit.h"
#include "viewer/resources/text/shell.h"
#include "viewer/support/messages.h"

CSendFilesDlg::CSendFilesDlg(QWidget* parent) : FormDialog("Send Files", parent) {
    addParagraph("Which files are to be sent?");
    m_drawing = addBox("The &document");
    m_redlines = addBox("Its &redline");
    m_xrefs = addBox("Its e&xternal references");
    m_notes = addBox("Its &notes");
    m_all = addBox("&All of these");
    body().addStretch();
    for (QCheckBox* box : {m_redlines, m_xrefs, m_notes}) box->setEnabled(false);

    // Qt sends clicked for the user's own clicks and not for setChecked, so the ticks that "All"
    // sets below do not come back here and clear it.
    for (QCheckBox* box : {m_drawing, m_redlines, m_xrefs}) {
        connect(box, &QCheckBox::clicked, [this] { m_all->setChecked(false); });
    }
    connect(m_all, &QCheckBox::clicked, [this](bool isChecked) {
        if (!isChecked) return;
        for (QCheckBox* box : {m_drawing, m_redlines, m_xrefs, m_notes}) {
            // Disabled boxes stay empty: while only the document's box is enabled, "All" ticks
            // just that one.
            box->setChecked(box->isEnabled());
        }
    });
    updateOk();
}

QCheckBox* CSendFilesDlg::addBox(const QString& label) {
    auto* box = new QCheckBox(label);
    body().addWidget(box);
    // Unlike clicked, toggled also follows setChecked, so OK is right after "All" has ticked the
    // others.
    connect(box, &QCheckBox::toggled, this, &CSendFilesDlg::updateOk);
    return box;
}

void CSendFilesDlg::updateOk() {
    const bool hasChoice = sendsDrawing() || sendsRedlines() || sendsXrefs() || m_all->isChecked();
    buttons().button(QDialogButtonBox::Ok)->setEnabled(hasChoice);
}

void CSendFilesDlg::EnableXrefs(bool enable) {
    m_xrefs->setEnabled(enable);
}

void CSendFilesDlg::EnableRedlines(bool enable) {
    m_redlines->setEnabled(enable);
}

bool CSendFilesDlg::sendsDrawing() const {
    return m_drawing->isChecked();
}

bool CSendFilesDlg::sendsRedlines() const {
    return m_redlines->isChecked();
}

bool CSendFilesDlg::sendsXrefs() const {
    return m_xrefs->isChecked();
}

CSendToFolderDlg::CSendToFolderDlg(QWidget* parent)
    : FormDialog("Send to Folder", parent), m_edit(new DirectoryBrowseEdit) {
    m_edit->setBrowseStyle(DirectoryBrowseEdit::kFolderBrowser);
    addParagraph("Copy the files to this &folder:")->setBuddy(m_edit);
    body().addLayout(m_edit->attach());
    body().addStretch();
    m_edit->setFocus();
    QPushButton* ok = buttons().button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    // Text set by setFolder passes through here too and enables OK; a text of blanks leaves it
    // off.
    connect(m_edit, &QLineEdit::textChanged,
            [ok](const QString& text) { ok->setEnabled(!text.trimmed().isEmpty()); });
}

void CSendToFolderDlg::setFolder(const std::string& folder) {
    m_edit->setText(QString::fromStdString(folder));
    m_edit->selectAll();
}

std::string CSendToFolderDlg::folder() const {
    // Trimmed in the same way as in accept, so the caller gets the very path that was checked.
    return m_edit->text().trimmed().toStdString();
}

void CSendToFolderDlg::accept() {
    // A relative path would lead into whatever folder the program was started in.
    const QFileInfo folder(m_edit->text().trimmed());
    // isDir is false both for a missing path and for a plain file. The dialog then stays open with
    // its text selected, ready to be typed over.
    if (!folder.isAbsolute() || !folder.isDir()) {
        QvMessageBox(platform::Severity::Warning, text::kNoSuchFolder(m_edit->text()));
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    FormDialog::accept();
}
