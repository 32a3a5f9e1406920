#pragma once

#include "viewer/support/form_dialog.h"

class QLineEdit;

/// Says why a file has no program of its own, and offers to choose one.
class CTextPromptDlg : public FormDialog {
public:
    enum Mode { kViewerIsAssociated = 1, kNothingIsAssociated = 2 };

    CTextPromptDlg(const QString& text, QWidget* parent, Mode mode);
    QString text() const;

private:
    QLineEdit* m_edit;
};
