/*
 * Asks which part of a drawing to print and at what scale. QvAskPrintArea copies the stored print
 * options into the dialog's members, setUp puts them into the controls when the dialog is shown,
 * accept checks and reads the controls, and QvAskPrintArea stores the result. The page layout and
 * pen dialogs opened from here write to the application's settings as soon as they are accepted,
 * so cancelling this dialog afterwards does not take those changes back.
 */
#include "viewer/docview/print_area_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <cmath>
#include <functional>
#include <limits>

#include "viewer/docview/dialogs/page_layout_dialog.h"
#include "viewer/docview/dialogs/pen_dialog.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/resources/text/printing.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"
#include "viewer/support/messages.h"
#include "viewer/support/number_field.h"

namespace {

constexpr float kLeastScale = 0.0f;
constexpr int kLimitPrecision = 6;

/// A list that tells when it gets the focus.
class FocusComboBox : public QComboBox {
public:
    explicit FocusComboBox(std::function<void()> onFocus) : m_onFocus(std::move(onFocus)) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QComboBox::focusInEvent(event);
        if (m_onFocus) m_onFocus();
    }

private:
    std::function<void()> m_onFocus;
};

QString written(float value) {
    // Six digits are what a float surely holds, so 0.1f is written as 0.1 and not as 0.100000001.
    return QString::number(value, 'g', std::numeric_limits<float>::digits10);
}

/// The tool bars show what the print settings are.
void redrawToolBars() {
    for (QToolBar* bar : QvMainFrame().findChildren<QToolBar*>()) bar->repaint();
}

}  // namespace

// The view may be null. The methods that use it test for that, and printing to scale and named
// views are then disabled.
CListComboDlg::CListComboDlg(CQvView* view, QWidget* parent)
    : FormDialog(text::kPrintAreaTitle, parent), m_view(view), m_areas(new QButtonGroup(this)) {
    body().addWidget(makeAreas());
    body().addWidget(makeButtons());
}

QWidget* CListComboDlg::makeAreas() {
    auto* box = new QGroupBox("Print");
    auto* layout = new QGridLayout(box);
    const char* labels[] = {"The &current view", "The drawing's &extents", "The &window",
                            "A &named view:", "To &scale:"};
    // The area constant serves as the button's id, its row and its place in the labels, so the
    // labels must stay in the order of the constants.
    for (int area = kPrintView; area <= kPrintToScale; ++area) {
        auto* button = new QRadioButton(labels[area]);
        m_areas->addButton(button, area);
        layout->addWidget(button, area, 0);
    }
    m_viewNames = new FocusComboBox([this] { onViewListFocused(); });
    m_viewNames->setAccessibleName("Named view");
    layout->addWidget(m_viewNames, kPrintNamedView, 1);
    layout->addWidget(makeScale(), kPrintToScale, 1);
    layout->setColumnStretch(1, 1);
    // idClicked comes from the user's clicks and not from setChecked, so code that checks a button
    // has to call updateEnabling itself.
    connect(m_areas, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    return box;
}

QWidget* CListComboDlg::makeScale() {
    // The labels and fields share one parent widget, so that a single setEnabled switches the
    // whole row.
    m_scale = new QWidget;
    auto* row = new QHBoxLayout(m_scale);
    row->setContentsMargins({});
    m_numerator = new QLineEdit;
    m_denominator = new QLineEdit;
    auto* numeratorLabel = new QLabel("Drawin&g units:");
    numeratorLabel->setBuddy(m_numerator);
    auto* denominatorLabel = new QLabel("&Paper units:");
    denominatorLabel->setBuddy(m_denominator);
    row->addWidget(numeratorLabel);
    row->addWidget(m_numerator);
    row->addWidget(denominatorLabel);
    row->addWidget(m_denominator);
    return m_scale;
}

QWidget* CListComboDlg::makeButtons() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins({});
    const std::pair<const char*, void (CListComboDlg::*)()> buttons[] = {
        {"P&rinter...", &CListComboDlg::onPrinterSetup},
        {"Page &Layout...", &CListComboDlg::onPageLayout},
        {"Pens and C&olours...", &CListComboDlg::onPens},
    };
    for (const auto& [label, handler] : buttons) {
        auto* button = new QPushButton(label);
        // Otherwise one of these buttons could become the default and open its dialog when Enter
        // is pressed.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        layout->addWidget(button);
    }
    return row;
}

void CListComboDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // The members are filled in after construction, so the controls can be set up no earlier than
    // this. Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and must not overwrite what the user has entered.
    if (!event->spontaneous()) setUp();
}

bool CListComboDlg::showsImage() const {
    CQvSheetVw* sheetView = m_view ? m_view->GetFirstSheetVw() : nullptr;
    CQvEngView* engineView = sheetView ? sheetView->GetEngView() : nullptr;
    return engineView && engineView->view && viewGetType(engineView->view) == kImageType;
}

// The order matters: updateEnabling reads which areas are available and which one is checked, so
// both are settled before it runs. An m_nArea that matches no button leaves the selection as it
// is.
void CListComboDlg::setUp() {
    m_areas->button(kPrintToScale)->setEnabled(m_view && !showsImage());
    fillViewNames();
    m_numerator->setText(written(m_fScaleNumerator));
    m_denominator->setText(written(m_fScaleDenominator));
    if (QAbstractButton* area = m_areas->button(m_nArea)) area->setChecked(true);
    updateEnabling();
    if (m_areas->checkedButton()) m_areas->checkedButton()->setFocus();
}

void CListComboDlg::fillViewNames() {
    m_viewNames->clear();
    CQvSheetVw* sheetView = m_view ? m_view->GetFirstSheetVw() : nullptr;
    NameList names;
    if (sheetView && sheetView->FillNamedList(names, kNamedViews, {}) == 0) {
        for (const NameListItem& name : names) {
            // A drawing without named views can yield a line that says so; it is text for the user
            // and must not be offered as a view.
            if (name.text != text::kNoNamedViews) m_viewNames->addItem(name.text);
        }
    }
    const bool hasNames = m_viewNames->count() > 0;
    m_areas->button(kPrintNamedView)->setEnabled(hasNames);
    if (!hasNames) return;
    const int stored = m_viewNames->findText(
        QString::fromStdString(QvApp().m_printOptions.m_strViewName), Qt::MatchExactly);
    // findText gives -1 if the stored view is not in this drawing, and the first name is then
    // chosen.
    m_viewNames->setCurrentIndex(std::max(stored, 0));
}

// The enabled state of the radio buttons records which areas are available. The list and the scale
// fields can be used only while their own area is both available and checked.
void CListComboDlg::updateEnabling() {
    const int area = m_areas->checkedId();
    const bool hasNames = m_areas->button(kPrintNamedView)->isEnabled();
    m_viewNames->setEnabled(hasNames && area == kPrintNamedView);
    const bool canScale = m_areas->button(kPrintToScale)->isEnabled();
    m_scale->setEnabled(canScale && area == kPrintToScale);
}

// Makes the named view the chosen area. The scale fields go back to the values that the dialog
// holds, so figures typed but not yet accepted are dropped.
void CListComboDlg::onViewListFocused() {
    m_nArea = kPrintNamedView;
    m_areas->button(kPrintNamedView)->setChecked(true);
    m_numerator->setText(written(m_fScaleNumerator));
    m_denominator->setText(written(m_fScaleDenominator));
    updateEnabling();
}

void CListComboDlg::onPrinterSetup() {
    runCommand({&QvApp()}, cmd::kPrintSetup);
}

void CListComboDlg::onPageLayout() {
    CPageLayoutDlg layout(this);
    if (!layout.DoModal()) return;
    CPrintOptGroup& options = QvApp().m_printOptions;
    options.m_nFrame = layout.m_nFrame;
    options.m_nShadow = layout.m_nShadow;
    options.m_fLeftMargin = layout.m_fLeftMargin;
    options.m_fTopMargin = layout.m_fTopMargin;
    options.m_fWidth = layout.m_fWidth;
    options.m_fHeight = layout.m_fHeight;
    options.m_strUpperStamp = layout.m_strUpperStamp;
    options.m_strLowerStamp = layout.m_strLowerStamp;
    options.m_nMillimetres = layout.m_nMillimetres;
    redrawToolBars();
}

void CListComboDlg::onPens() {
    CQvAppServices& app = QvApp();
    CPenAssignDlg pens(this);
    // The pen dialog edits copies, which go back to the application only on OK.
    pens.m_pens = app.m_pens;
    pens.m_nBlackBackground = app.m_printOptions.m_nBlackBackground;
    pens.m_nColorMode = app.m_printOptions.m_nColorMode;
    CQvSheetVw* sheetView = m_view ? m_view->GetFirstSheetVw() : nullptr;
    CQvEngView* engineView = sheetView ? sheetView->GetEngView() : nullptr;
    pens.m_bHpglView =
        engineView && engineView->view && viewGetType(engineView->view) == VIEW_TYPE_HPGL;
    if (!pens.DoModal()) return;
    app.m_pens = pens.m_pens;
    app.m_printOptions.m_nColorMode = pens.m_nColorMode;
    app.m_printOptions.m_nBlackBackground = pens.m_nBlackBackground;
    redrawToolBars();
}

// Checks both fields, whichever area is chosen, before it stores either. If the second is wrong,
// the first is not taken over and the dialog stays open.
void CListComboDlg::accept() {
    const std::pair<QLineEdit*, const res::Text*> fields[] = {
        {m_numerator, &text::kNumeratorName}, {m_denominator, &text::kDenominatorName}};
    float values[2] = {};
    for (int field = 0; field < 2; ++field) {
        QLineEdit& edit = *fields[field].first;
        const std::optional<double> value = QvNumberIn(edit);
        // Zero itself is accepted. The upper limit keeps the conversion to float below within
        // range, since a field can hold a double such as 1e300.
        if (!value || *value < kLeastScale || *value > std::numeric_limits<float>::max()) {
            const QString limit = QString::number(kLeastScale, 'g', kLimitPrecision);
            QvMessageBox(platform::Severity::Warning,
                         text::kNotBelow(QString(*fields[field].second), limit));
            edit.selectAll();
            // Leaves without calling FormDialog::accept, with the wrong entry selected so that
            // typing replaces it.
            return edit.setFocus();
        }
        values[field] = static_cast<float>(*value);
    }
    m_fScaleNumerator = values[0];
    m_fScaleDenominator = values[1];
    // checkedId is -1 when no button is checked, and the current view is then printed.
    m_nArea = m_areas->checkedId() < 0 ? kPrintView : m_areas->checkedId();
    FormDialog::accept();
    QvApp().m_printOptions.m_strViewName = m_viewNames->currentText().toStdString();
}

// True only if the area or the scale now differs from the stored one. OK with the same values
// gives false, just as Cancel does.
bool QvAskPrintArea(CQvView* view) {
    CPrintOptGroup& options = QvApp().m_printOptions;
    CListComboDlg dialog(view);
    dialog.m_nArea = options.m_nArea;
    dialog.m_fScaleNumerator = options.m_fScaleNumerator;
    dialog.m_fScaleDenominator = options.m_fScaleDenominator;
    if (!dialog.DoModal()) return false;
    // Has to be worked out before the options are overwritten below.
    const bool isChanged = dialog.m_nArea != options.m_nArea ||
                           dialog.m_fScaleNumerator != options.m_fScaleNumerator ||
                           dialog.m_fScaleDenominator != options.m_fScaleDenominator;
    options.m_nArea = dialog.m_nArea;
    options.m_fScaleNumerator = dialog.m_fScaleNumerator;
    options.m_fScaleDenominator = dialog.m_fScaleDenominator;
    return isChanged;
}
