/*
 * Edits the table that gives each drawing colour a pen, a line style and a width, with a second
 * small dialog for picking a colour number. Callers set the public members first; the widgets are
 * filled from them when the dialog is shown. Selecting lines loads the fields from the first
 * selected colour, and apply() writes the fields to every selected one. Apply and Defaults change
 * m_pens at once, ahead of OK, whereas the black background is read only in accept(). Widths are
 * stored in inches and converted on the way to and from the screen when the print options ask for
 * millimetres.
 */
#include "viewer/docview/dialogs/pen_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTreeWidget>

#include "viewer/docview/dialogs/color_buttons.h"
#include "viewer/resources/text/printing.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"
#include "viewer/support/number_field.h"

namespace {

constexpr int kGridSide = 16;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937008;
constexpr char kUseStyleKey[] = "UseStyle";
constexpr int kColorColumn = 0;
constexpr int kPenColumn = 1;
constexpr int kStyleColumn = 2;
constexpr int kWidthColumn = 3;
constexpr int kWidthDecimals = 6;

bool inMillimetres() {
    return QvApp().m_printOptions.m_nMillimetres != 0;
}

// A style number outside the table gives an empty name instead of reading past its end.
QString styleName(int style) {
    const int count = static_cast<int>(std::size(text::kLineStyleNames));
    return style >= 0 && style < count ? QString(text::kLineStyleNames[style]) : QString();
}

constexpr int kSwatchSide = 12;

QIcon swatchIcon(int colorNumber) {
    // Numbers outside the palette get a black swatch, so the palette is never indexed out of
    // range.
    const bool isKnown = colorNumber >= 0 && colorNumber < CQvPalette::kColorCount;
    QPixmap swatch(kSwatchSide, kSwatchSide);
    swatch.fill(isKnown ? QColor((*QvApp().GetPalette())[colorNumber]) : QColor(Qt::black));
    return QIcon(swatch);
}

void refuse(QLineEdit& field, const QString& message) {
    QvMessageBox(platform::Severity::Warning, message);
    field.selectAll();
    field.setFocus();
}

/// A whole number within the range, whatever the locale.
std::optional<int> wholeIn(const QLineEdit& field, int minimum, int maximum) {
    bool isNumber = false;
    // toInt() also reports failure for a number too large for an int, so the range test sees only
    // real values.
    const int value = field.text().trimmed().toInt(&isNumber);
    if (!isNumber || value < minimum || value > maximum) return std::nullopt;
    return value;
}

std::optional<double> decimalIn(const QLineEdit& field, double minimum, double maximum) {
    const std::optional<double> value = QvNumberIn(field);
    if (!value || *value < minimum || *value > maximum) return std::nullopt;
    return value;
}

}  // namespace

CColorPickDlg::CColorPickDlg(QWidget* parent)
    : FormDialog(text::kColorPickTitle, parent),
      m_grid(new CColorGridButton),
      m_swatch(new CColorSwatchButton),
      m_number(new QLineEdit) {
    m_grid->SetGrid(kGridSide, kGridSide);
    m_grid->setAccessibleName("Colours");
    body().addWidget(m_grid, 1);
    auto* form = new QFormLayout;
    auto* row = new QHBoxLayout;
    row->addWidget(m_number);
    row->addWidget(m_swatch);
    auto* numberLabel = new QLabel("Colour &number:");
    numberLabel->setBuddy(m_number);
    form->addRow(numberLabel, row);
    body().addLayout(form);
    // Cells are numbered row by row: column 3 of row 2 is colour 2 * 16 + 3 = 35.
    m_grid->SetCellHandler([this](int column, int row) { showColor(row * kGridSide + column); });
    // textEdited fires for typing but not for setText(), so showColor() does not lead back here.
    connect(m_number, &QLineEdit::textEdited, this, [this] { onNumberEdited(); });
}

void CColorPickDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // Only the first kind of show fills the dialog; one from the window system would throw away
    // the number being typed.
    if (event->spontaneous()) return;
    m_grid->SetPalette(QvApp().GetPalette());
    m_swatch->SetPalette(QvApp().GetPalette());
    showColor(m_nColor);
    m_number->selectAll();
    m_number->setFocus();
}

void CColorPickDlg::showColor(int colorNumber) {
    m_number->setText(QString::number(colorNumber));
    m_grid->SetCurrentIndex(colorNumber);
    m_swatch->SetColorIndex(colorNumber);
}

// Leaves the text alone, so the cursor stays where the user types. An empty or unfinished number
// keeps the last valid colour marked. The range starts at 0 here, though accept() takes pens from
// 1 only.
void CColorPickDlg::onNumberEdited() {
    const std::optional<int> number = wholeIn(*m_number, 0, CQvPalette::kColorCount - 1);
    if (!number) return;
    m_grid->SetCurrentIndex(*number);
    m_swatch->SetColorIndex(*number);
}

void CColorPickDlg::accept() {
    const std::optional<int> number = wholeIn(*m_number, 1, CPenAssignDlg::kLastPen);
    if (!number) return refuse(*m_number, text::kNotANumber(1, CPenAssignDlg::kLastPen));
    m_nColor = *number;
    FormDialog::accept();
}

CPenAssignDlg::CPenAssignDlg(QWidget* parent)
    : FormDialog(text::kPensTitle, parent), m_apply(new QPushButton("&Apply")) {
    body().addWidget(makeModes());
    body().addWidget(makeList(), 1);
    body().addWidget(makeByKind());
    body().addWidget(makeFields());
    auto* defaults = new QPushButton("&Defaults");
    // Buttons with the reset and apply roles do not close the dialog, so their work is done by the
    // handlers connected below.
    buttons().addButton(defaults, QDialogButtonBox::ResetRole);
    buttons().addButton(m_apply, QDialogButtonBox::ApplyRole);
    connect(defaults, &QPushButton::clicked, this, [this] { onDefaults(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
}

QWidget* CPenAssignDlg::makeModes() {
    auto* box = new QGroupBox("Colours");
    auto* layout = new QVBoxLayout(box);
    m_modes = new QButtonGroup(box);
    const char* labels[] = {"&One colour", "The drawing's &colours", "The &pens' colours"};
    // The mode is both the label's index and the button's id, so the labels must keep the order of
    // the mode constants.
    for (int mode = kPrintOneColor; mode <= kPrintPenColors; ++mode) {
        auto* button = new QRadioButton(labels[mode]);
        m_modes->addButton(button, mode);
        layout->addWidget(button);
    }
    m_blackBackground = new QCheckBox("Print on &black");
    layout->addWidget(m_blackBackground);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int mode) { onModeChanged(mode); });
    return box;
}

QWidget* CPenAssignDlg::makeList() {
    m_list = new QTreeWidget;
    m_list->setRootIsDecorated(false);
    // Several colours can be selected and given the same pen in one step.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHeaderLabels({"Colour", "Pen", "Line style", "Width"});
    m_list->setAccessibleName("Pens");
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    return m_list;
}

QWidget* CPenAssignDlg::makeByKind() {
    m_byKindBox = new QWidget;
    auto* layout = new QHBoxLayout(m_byKindBox);
    layout->setContentsMargins({});
    m_byStyle = new QRadioButton("Pens by line &style");
    m_byWidth = new QRadioButton("Pens by &width");
    layout->addWidget(m_byStyle);
    layout->addWidget(m_byWidth);
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // either one toggles m_byStyle.
    connect(m_byStyle, &QRadioButton::toggled, this, [this] { onByKindChanged(); });
    return m_byKindBox;
}

QWidget* CPenAssignDlg::makeFields() {
    auto* box = new QGroupBox("Selected colours");
    auto* form = new QFormLayout(box);
    m_penNumber = new QLineEdit;
    m_pick = new QPushButton("C&hoose...");
    m_swatch = new CColorSwatchButton;
    auto* penRow = new QHBoxLayout;
    penRow->addWidget(m_penNumber, 1);
    penRow->addWidget(m_swatch);
    penRow->addWidget(m_pick);
    auto* penLabel = new QLabel("Pe&n:");
    penLabel->setBuddy(m_penNumber);
    form->addRow(penLabel, penRow);
    m_style = new QComboBox;
    // The position in the box is the line style number that apply() stores, so the names must stay
    // in the order of the table.
    for (const res::Text& name : text::kLineStyleNames) m_style->addItem(name);
    form->addRow("&Line style:", m_style);
    m_width = new QLineEdit;
    // The label's unit is settled when the dialog is built, while the other methods ask
    // inMillimetres() each time; the option must not change while the dialog exists.
    form->addRow(inMillimetres() ? "W&idth (mm):" : "W&idth (in.):", m_width);
    connect(m_penNumber, &QLineEdit::textEdited, this, [this] { onFieldEdited(); });
    connect(m_width, &QLineEdit::textEdited, this, [this] { onFieldEdited(); });
    // activated fires only for a choice by the user, so loading the fields from a selection does
    // not enable Apply.
    connect(m_style, &QComboBox::activated, this, [this] { onFieldEdited(); });
    connect(m_pick, &QPushButton::clicked, this, [this] { onPick(); });
    return box;
}

// Gives the four columns of a line, separated by tabs. In millimetres, colour 3 with pen 5 and a
// width of 0.01 inches yields "3", "5", the style's name and "0.254000". In the other colour modes
// the pen column is empty but keeps its tab, so the columns after it do not shift.
QString CPenAssignDlg::PenLine(const CPenEntry& pen, int colorMode, bool inMillimetres) {
    const double width = inMillimetres ? pen.m_fWidth * kMillimetresPerInch : pen.m_fWidth;
    const QString penColumn = colorMode == kPrintPenColors ? QString::number(pen.m_nPen) : "";
    return QString("%1\t%2\t%3\t%4")
        .arg(pen.m_nIndex)
        .arg(penColumn, styleName(pen.m_nLineStyle))
        .arg(width, 0, 'f', kWidthDecimals);
}

void CPenAssignDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (!event->spontaneous()) setUp();
}

void CPenAssignDlg::setUp() {
    m_swatch->SetPalette(QvApp().GetPalette());
    if (m_bHpglView) {
        m_modes->button(kPrintPenColors)->setEnabled(false);
        // The mode must be replaced before the button is checked and the list filled, as both go
        // by m_nColorMode.
        if (m_nColorMode == kPrintPenColors) m_nColorMode = kPrintDrawingColors;
        m_blackBackground->setEnabled(false);
    }
    m_modes->button(m_nColorMode)->setChecked(true);
    m_blackBackground->setChecked(m_nBlackBackground != 0);
    m_byKindBox->setVisible(m_bOldPlatform);
    if (m_bOldPlatform) {
        // Without a saved choice the pens go by line style. The fields are enabled to match in
        // fillList(), which ends in onByKindChanged(), so this does not depend on a toggled
        // signal.
        const bool byStyle = QvApp().m_profile.GetInt(kApplicationSection, kUseStyleKey, 1) != 0;
        (byStyle ? m_byStyle : m_byWidth)->setChecked(true);
    }
    fillList();
    m_apply->setEnabled(false);
    m_list->setFocus();
}

void CPenAssignDlg::fillList() {
    // Clearing and adding lines can change the selection; the flag keeps onSelectionChanged() from
    // loading the fields out of a half-built list.
    m_isFilling = true;
    m_list->clear();
    for (int color = kFirstListedColor; color < CPenOptGroup::kPenCount; ++color) {
        // The item joins the list on construction, which rewriteLine() needs, as it finds the line
        // by its row. Row and colour differ by kFirstListedColor throughout, so the lines must
        // stay in this order and the list must not be sorted.
        auto* item = new QTreeWidgetItem(m_list);
        item->setData(kColorColumn, Qt::UserRole, color);
        rewriteLine(color);
    }
    m_isFilling = false;
    m_list->resizeColumnToContents(kColorColumn);
    m_list->setCurrentItem(m_list->topLevelItem(0));
    onSelectionChanged();
}

void CPenAssignDlg::rewriteLine(int colorNumber) {
    QTreeWidgetItem* item = m_list->topLevelItem(colorNumber - kFirstListedColor);
    const QStringList columns =
        PenLine(m_pens.m_entries[colorNumber], m_nColorMode, inMillimetres()).split('\t');
    // split() keeps empty parts, so there is a text for each column even when the pen column is
    // blank.
    for (int column = kColorColumn; column <= kWidthColumn; ++column) {
        item->setText(column, columns[column]);
    }
    const CPenEntry& pen = m_pens.m_entries[colorNumber];
    item->setIcon(kColorColumn, swatchIcon(colorNumber));
    // Outside the pen colour mode an empty icon takes away the swatch that an earlier mode left.
    item->setIcon(kPenColumn, m_nColorMode == kPrintPenColors ? swatchIcon(pen.m_nPen) : QIcon());
}

// The colours come in ascending order, so the first one, which fills the fields, is the lowest
// selected number.
std::vector<int> CPenAssignDlg::selectedColors() const {
    std::vector<int> colors;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        if (m_list->topLevelItem(row)->isSelected()) colors.push_back(row + kFirstListedColor);
    }
    return colors;
}

void CPenAssignDlg::onSelectionChanged() {
    if (m_isFilling) return;
    const std::vector<int> colors = selectedColors();
    // With nothing selected the fields keep their last contents.
    if (!colors.empty()) {
        const CPenEntry& pen = m_pens.m_entries[colors.front()];
        const double width = inMillimetres() ? pen.m_fWidth * kMillimetresPerInch : pen.m_fWidth;
        m_penNumber->setText(QString::number(pen.m_nPen));
        m_style->setCurrentIndex(pen.m_nLineStyle);
        // With 'g' the constant counts significant digits, not decimals: the field shows 0.254
        // where the list shows 0.254000.
        m_width->setText(QString::number(width, 'g', kWidthDecimals));
        const bool showsPen = m_nColorMode == kPrintPenColors;
        m_swatch->SetColorIndex(showsPen ? pen.m_nPen : colors.front());
    }
    enablePenNumber();
    onByKindChanged();
}

void CPenAssignDlg::enablePenNumber() {
    const bool isEnabled = m_nColorMode == kPrintPenColors;
    m_penNumber->setEnabled(isEnabled);
    m_pick->setEnabled(isEnabled);
    m_swatch->setEnabled(isEnabled);
}

// On the old platform pens are told apart by either style or width, so only the matching field can
// be edited.
void CPenAssignDlg::onByKindChanged() {
    if (!m_bOldPlatform) return;
    m_style->setEnabled(m_byStyle->isChecked());
    m_width->setEnabled(!m_byStyle->isChecked());
}

// The pen column appears or vanishes with the mode, so every line is rewritten; the selection
// stays, and the fields are loaded from it again.
void CPenAssignDlg::onModeChanged(int mode) {
    m_nColorMode = mode;
    for (int color = kFirstListedColor; color < CPenOptGroup::kPenCount; ++color) {
        rewriteLine(color);
    }
    onSelectionChanged();
}

// Any edit enables Apply, even an unfinished number; apply() does the refusing.
void CPenAssignDlg::onFieldEdited() {
    m_apply->setEnabled(true);
    if (const std::optional<int> pen = wholeIn(*m_penNumber, 1, kLastPen)) {
        m_swatch->SetColorIndex(*pen);
    }
}

// Returns false, with the faulty field selected, when a number is refused. Both numbers are
// checked before the first entry is written, so a refusal changes nothing. The pen number matters
// only in the pen colour mode.
bool CPenAssignDlg::apply() {
    const bool setsPen = m_nColorMode == kPrintPenColors;
    const std::optional<int> pen = wholeIn(*m_penNumber, 1, kLastPen);
    if (setsPen && !pen) {
        refuse(*m_penNumber, text::kNotANumber(1, kLastPen));
        return false;
    }
    const std::optional<double> shownWidth = decimalIn(*m_width, 0, kMostWidth);
    if (!shownWidth) {
        refuse(*m_width, text::kNotANumber(0, kMostWidth));
        return false;
    }
    // The range check above applied to the number as typed; from here on it is in inches, so 0.254
    // mm is stored as about 0.01.
    const double width = inMillimetres() ? *shownWidth * kInchesPerMillimetre : *shownWidth;
    // The pen number shows only the first selected colour's, unless it can be edited.
    for (const int color : selectedColors()) {
        CPenEntry& entry = m_pens.m_entries[color];
        if (setsPen) entry.m_nPen = *pen;
        entry.m_nLineStyle = m_style->currentIndex();
        entry.m_fWidth = static_cast<float>(width);
        rewriteLine(color);
    }
    m_apply->setEnabled(false);
    return true;
}

// Resets every entry, not just the selected lines: each colour gets the pen of its own number,
// style 0 and the width of a new CPenEntry.
void CPenAssignDlg::onDefaults() {
    if (!QvAskYesNo(text::kAskDefaultPens)) return;
    for (CPenEntry& entry : m_pens.m_entries) {
        entry.m_nPen = entry.m_nIndex;
        entry.m_nLineStyle = 0;
        entry.m_fWidth = CPenEntry().m_fWidth;
    }
    fillList();
    // fillList() has replaced the fields' contents, so no edit is left to apply.
    m_apply->setEnabled(false);
}

void CPenAssignDlg::onPick() {
    CColorPickDlg picker(this);
    // An empty or invalid pen number opens the picker on colour 1.
    picker.m_nColor = wholeIn(*m_penNumber, 1, kLastPen).value_or(1);
    if (!picker.DoModal()) return;
    m_penNumber->setText(QString::number(picker.m_nColor));
    // setText() does not fire textEdited, so the edit has to be reported by hand.
    onFieldEdited();
}

void CPenAssignDlg::accept() {
    // Edits not yet applied are offered once more. Yes applies them, and a refused number keeps
    // the dialog open; No drops them and closes with OK all the same.
    if (m_apply->isEnabled() && QvAskYesNo(text::kAskApplyPens) && !apply()) return;
    m_nBlackBackground = m_blackBackground->isChecked();
    if (m_bOldPlatform) {
        QvApp().m_profile.WriteInt(kApplicationSection, kUseStyleKey, m_byStyle->isChecked());
    }
    FormDialog::accept();
}
