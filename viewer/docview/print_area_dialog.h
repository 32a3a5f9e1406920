#pragma once

#include "viewer/shell/dialogs/form_dialog.h"

class CQvView;

/// Chooses what is printed, and leads to the page layout, pens and colours.
class CListComboDlg : public FormDialog {
public:
    /// The view may be null.
    explicit CListComboDlg(CQvView* view);

    int m_nArea = 0;
    float m_fScaleNumerator = 1.0f;
    float m_fScaleDenominator = 1.0f;
};
