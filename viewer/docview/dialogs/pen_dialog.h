#pragma once

#include "viewer/services/option_groups.h"
#include "viewer/support/form_dialog.h"

class CColorGridButton;
class CColorSwatchButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

/// Chooses a colour number of the application's palette.
class CColorPickDlg : public FormDialog {
public:
    explicit CColorPickDlg(QWidget* parent = nullptr);

    void accept() override;

    int m_nColor = 1;  ///< from 1 to 255

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showColor(int colorNumber);
    void onNumberEdited();

    CColorGridButton* m_grid;
    CColorSwatchButton* m_swatch;
    QLineEdit* m_number;
};

/// How each colour number prints: its pen, line style and width. The caller fills the public
/// members, and after OK copies them back.
class CPenAssignDlg : public FormDialog {
public:
    static constexpr int kFirstListedColor = 1;
    static constexpr int kLastPen = 255;
    static constexpr float kMostWidth = 1000.0f;

    explicit CPenAssignDlg(QWidget* parent = nullptr);

    /// The text of one line of the list, with tabs between its columns. The pen column is empty
    /// unless the pens have colours of their own; widths are in millimetres or inches.
    static QString PenLine(const CPenEntry& pen, int colorMode, bool inMillimetres);

    void accept() override;

    CPenOptGroup m_pens;
    int m_nBlackBackground = 0;
    int m_nColorMode = kPrintOneColor;
    bool m_bOldPlatform = false;  ///< chooses pens by line style or by width
    bool m_bHpglView = false;     ///< a plot has no pen colours to choose

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeModes();
    QWidget* makeList();
    QWidget* makeFields();
    QWidget* makeByKind();
    void setUp();
    void fillList();
    void rewriteLine(int colorNumber);
    std::vector<int> selectedColors() const;
    void onSelectionChanged();
    void onModeChanged(int mode);
    void onFieldEdited();
    void onByKindChanged();
    void enablePenNumber();
    /// False, with a message, when a field is out of its range.
    bool apply();
    void onDefaults();
    void onPick();

    QButtonGroup* m_modes;
    QCheckBox* m_blackBackground;
    QTreeWidget* m_list;
    QLineEdit* m_penNumber;
    QPushButton* m_pick;
    QComboBox* m_style;
    QLineEdit* m_width;
    CColorSwatchButton* m_swatch;
    QWidget* m_byKindBox;
    QRadioButton* m_byStyle;
    QRadioButton* m_byWidth;
    QPushButton* m_apply;
    bool m_isFilling = false;
};
