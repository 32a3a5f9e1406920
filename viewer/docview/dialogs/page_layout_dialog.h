#pragma once

#include <array>
#include <string>

#include "viewer/support/form_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

/// Where on the paper the print goes, its frame, shadow and stamps. Starts from the application's
/// print options; the caller stores the public members after OK.
class CPageLayoutDlg : public FormDialog {
public:
    enum Unit { kInches = 0, kMillimetres = 1 };

    explicit CPageLayoutDlg(QWidget* parent = nullptr);

    void accept() override;

    int m_nFrame = 0;
    int m_nShadow = 0;
    float m_fLeftMargin = 0;
    float m_fTopMargin = 0;
    float m_fHeight = 0;
    float m_fWidth = 0;
    std::string m_strUpperStamp;
    std::string m_strLowerStamp;
    int m_nMillimetres = kInches;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The margins and the size, in the order of the form.
    std::array<float*, 4> sizes();
    void onUnitClicked(int unit);
    /// Says, while the fields are edited, when the printed area reaches past what the page
    /// prints in its orientation, so that the frame and the shadow would be cut off.
    void showPageFit();

    QCheckBox* m_frame;
    QCheckBox* m_shadow;
    std::array<QLineEdit*, 4> m_sizeFields;
    QLineEdit* m_upperStamp;
    QLineEdit* m_lowerStamp;
    QButtonGroup* m_units;
    QLabel* m_pageFit = nullptr;
    int m_shownUnit = kInches;
};
