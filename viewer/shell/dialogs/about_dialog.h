#pragma once

#include "viewer/support/form_dialog.h"

class CQvAboutDlg : public FormDialog {
public:
    CQvAboutDlg();
};

/// A picture beside a large title.
QLayout* QvMakeHeading(std::string_view iconName, const QString& title);
