#pragma once

#include <string>

#include "viewer/support/form_dialog.h"

class CQvView;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

/// Chooses what is printed, and leads to the printer set-up, the page layout and the pens. The
/// caller presets the area and the scale and reads them back after OK, which also stores the view
/// name in the application's print options. The page layout and the pens are stored at once.
class CListComboDlg : public FormDialog {
public:
    /// The view may be null; then no named view can be chosen.
    explicit CListComboDlg(CQvView* view, QWidget* parent = nullptr);

    void accept() override;

    int m_nArea = 0;
    float m_fScaleNumerator = 1.0f;
    float m_fScaleDenominator = 1.0f;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeAreas();
    QWidget* makeScale();
    QWidget* makeButtons();
    void setUp();
    bool showsImage() const;
    void fillViewNames();
    void updateEnabling();
    void onViewListFocused();
    void onPrinterSetup();
    void onPageLayout();
    void onPens();

    CQvView* m_view;
    QButtonGroup* m_areas;
    QComboBox* m_viewNames;
    QLineEdit* m_numerator;
    QLineEdit* m_denominator;
    QWidget* m_scale;
};

/// Asks for the print area and scale of the application's print options, with the dialog above,
/// and stores the answer. True when OK changed the area or the scale.
bool QvAskPrintArea(CQvView* view);
