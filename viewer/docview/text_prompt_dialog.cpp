/*
 * Builds a form from an explanation, an edit field that starts with the given text, and a help
 * button; the mode affects the explanation only, and text() reads the field as it stands.
 */
#include "viewer/docview/text_prompt_dialog.h"

#include <QLineEdit>

#include "viewer/support/help.h"

CTextPromptDlg::CTextPromptDlg(const QString& text, QWidget* parent, Mode mode)
    : FormDialog("Open in Another Program", parent), m_edit(new QLineEdit(text)) {
    addParagraph(mode == kNothingIsAssociated
                     ? "No program is associated with this file. Press OK to choose one."
                     : "Brisca itself is associated with this file. Press OK to choose another "
                       "program.");
    body().addWidget(m_edit);
    addHelpButton(kHelpOtherPrograms);
}

QString CTextPromptDlg::text() const {
    return m_edit->text();
}
