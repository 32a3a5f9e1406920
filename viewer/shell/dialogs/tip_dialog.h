#pragma once

#include <string>

#include "viewer/support/form_dialog.h"

/// Shows the tips of tips.txt, going on where the last run stopped.
class CQvTipDlg : public FormDialog {
public:
    explicit CQvTipDlg(QWidget* parent = nullptr);
    ~CQvTipDlg() override;

    static bool showsAtStartup();

private:
    bool readTipsFile();
    QString nextTip();

    std::string m_tips;
    std::size_t m_position = 0;
};
