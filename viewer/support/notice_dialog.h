#pragma once

#include "viewer/support/form_dialog.h"
#include "viewer/support/help.h"

/// Tells about something that came up while drawing.
class CQvNoticeDlg : public FormDialog {
public:
    explicit CQvNoticeDlg(const QString& text, QWidget* parent = nullptr)
        : FormDialog("Notice", parent, QDialogButtonBox::Ok) {
        addParagraph(text);
        addHelpButton(kHelpOptions);
    }
};
