/*
 * Lets the user edit margins, print size, frame, shadow, stamps and unit, and warns while typing
 * when the printed area runs past the printable part of the page. The constructor copies the print
 * options into the public members, showEvent() copies the members into the fields, and accept()
 * copies the fields back once every number is valid. The application's options are only read here.
 * The size fields hold text in the unit m_shownUnit, which has to change together with that text.
 */
#include "viewer/docview/dialogs/page_layout_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QShowEvent>
#include <cmath>
#include <limits>
#include <optional>

#include "viewer/resources/text/printing.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"
#include "viewer/support/number_field.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937008;
/// Less than a printer dot: an area that ends on the page's edge fits.
constexpr double kFitToleranceInches = 0.001;

/// Written as "%-g" writes it, whatever the locale.
QString shortNumber(double value) {
    return QString::number(value, 'g', 6);
}

/// A size of the page, to a hundredth of its unit.
QString pageNumber(double value) {
    // For example 8.2677 becomes 826.77, rounds to 827 and is shown as 8.27.
    constexpr double kHundredths = 100;
    return shortNumber(std::round(value * kHundredths) / kHundredths);
}

/// A number that a float can hold.
std::optional<double> numberIn(const QLineEdit& field) {
    const std::optional<double> value = QvNumberIn(field);
    // The limit keeps the later cast to float in accept() within range; a NaN fails the comparison
    // too and counts as no number.
    const bool fits = value && std::abs(*value) <= std::numeric_limits<float>::max();
    return fits ? value : std::nullopt;
}

/// The size of the part of the paper that the printer prints, in inches, with the paper turned as
/// the print options say.
QSizeF printableInches() {
    // This is a copy, so turning it leaves the printer's own layout as it was.
    QPageLayout layout = QvApp().printer().pageLayout();
    layout.setOrientation(QvApp().m_printOptions.m_nLandscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    return layout.paintRect(QPageLayout::Inch).size();
}

}  // namespace

CPageLayoutDlg::CPageLayoutDlg(QWidget* parent)
    : FormDialog(text::kPageLayoutTitle, parent),
      m_frame(new QCheckBox("&Frame: a line around the printed area")),
      m_shadow(new QCheckBox("&Shadow: a dark edge right of and below the frame")),
      m_sizeFields{new QLineEdit, new QLineEdit, new QLineEdit, new QLineEdit},
      m_upperStamp(new QLineEdit),
      m_lowerStamp(new QLineEdit),
      m_units(new QButtonGroup(this)) {
    const CPrintOptGroup& options = QvApp().m_printOptions;
    m_nFrame = options.m_nFrame;
    m_nShadow = options.m_nShadow;
    m_fLeftMargin = options.m_fLeftMargin;
    m_fTopMargin = options.m_fTopMargin;
    m_fHeight = options.m_fHeight;
    m_fWidth = options.m_fWidth;
    m_strUpperStamp = options.m_strUpperStamp;
    m_strLowerStamp = options.m_strLowerStamp;
    // Any nonzero option becomes kMillimetres, because the value is used as a button id in
    // showEvent().
    m_nMillimetres = options.m_nMillimetres ? kMillimetres : kInches;

    auto* unitRow = new QHBoxLayout;
    const char* unitLabels[] = {"&Inches", "&Millimetres"};
    // The unit's value serves both as index into the labels and as button id, so the labels must
    // follow the order of the enum.
    for (int unit = kInches; unit <= kMillimetres; ++unit) {
        auto* button = new QRadioButton(unitLabels[unit]);
        m_units->addButton(button, unit);
        unitRow->addWidget(button);
    }
    auto* form = new QFormLayout;
    form->addRow("Units:", unitRow);
    // The same order as sizes(), which pairs each field with its member by position.
    const char* sizeLabels[] = {"&Left margin:", "&Top margin:", "&Width:", "&Height:"};
    for (std::size_t field = 0; field < m_sizeFields.size(); ++field) {
        form->addRow(sizeLabels[field], m_sizeFields[field]);
    }
    form->addRow("&Upper stamp:", m_upperStamp);
    form->addRow("Lo&wer stamp:", m_lowerStamp);
    body().addLayout(form);
    addParagraph("A stamp may hold %DATE%, %TIME%, %FILE% and %SCALE%.");
    body().addWidget(m_frame);
    body().addWidget(m_shadow);
    // A wide drawing on an upright page prints small: say which way the page lies, and where it
    // is turned.
    addParagraph(options.m_nLandscape ? text::kPagesLieLandscape : text::kPagesStandUpright);
    // Created before the fields are connected, since showPageFit() uses the label on every change
    // of their text.
    m_pageFit = addParagraph(QString());
    connect(m_units, &QButtonGroup::idClicked, this, [this](int unit) { onUnitClicked(unit); });
    for (QLineEdit* field : m_sizeFields) {
        connect(field, &QLineEdit::textChanged, this, [this] { showPageFit(); });
    }
}

// Left, top, width, height: showEvent() reads and accept() writes through these pointers, so one
// order rules both directions.
std::array<float*, 4> CPageLayoutDlg::sizes() {
    return {&m_fLeftMargin, &m_fTopMargin, &m_fWidth, &m_fHeight};
}

void CPageLayoutDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; filling the fields again would wipe out what the user has typed.
    if (event->spontaneous()) return;
    m_frame->setChecked(m_nFrame != 0);
    m_shadow->setChecked(m_nShadow != 0);
    const std::array<float*, 4> values = sizes();
    for (std::size_t field = 0; field < m_sizeFields.size(); ++field) {
        m_sizeFields[field]->setText(shortNumber(*values[field]));
    }
    m_upperStamp->setText(QString::fromStdString(m_strUpperStamp));
    m_lowerStamp->setText(QString::fromStdString(m_strLowerStamp));
    // Set after the fields, whose textChanged has already run showPageFit() with the earlier unit;
    // the call below repeats the check with the right one.
    m_shownUnit = m_nMillimetres;
    m_units->button(m_shownUnit)->setChecked(true);
    showPageFit();
    m_sizeFields[0]->setFocus();
}

void CPageLayoutDlg::onUnitClicked(int unit) {
    // Clicking the unit that is already chosen also arrives here, and would convert the numbers a
    // second time.
    if (unit == m_shownUnit) return;
    const double factor = unit == kInches ? kInchesPerMillimetre : kMillimetresPerInch;
    for (QLineEdit* field : m_sizeFields) {
        const std::optional<double> value = numberIn(*field);
        // Text that is no number stays as typed, for accept() to refuse.
        if (!value || *value == 0) continue;
        // Six significant digits hide the rounding of the factors: 0.5 inches becomes 12.7 mm, and
        // 12.7 * 0.03937008 = 0.500000016 goes back to 0.5.
        field->setText(shortNumber(*value * factor));
    }
    m_shownUnit = unit;
    // During the loop the fields hold a mix of units, so the warning is worked out afresh once
    // they agree with m_shownUnit.
    showPageFit();
}

void CPageLayoutDlg::showPageFit() {
    std::array<double, 4> values{};
    for (std::size_t field = 0; field < m_sizeFields.size(); ++field) {
        const std::optional<double> value = numberIn(*m_sizeFields[field]);
        if (!value) return m_pageFit->hide();
        values[field] = *value;
    }
    const auto [left, top, width, height] = values;
    const double toInches = m_shownUnit == kMillimetres ? kInchesPerMillimetre : 1.0;
    const double fromInches = m_shownUnit == kMillimetres ? kMillimetresPerInch : 1.0;
    const QSizeF page = printableInches();
    const double right = left + width;
    const double bottom = top + height;
    // The tolerance absorbs the rounded factor: an edge at 210 mm comes to 8.2677168 inches,
    // slightly more than 210 / 25.4 = 8.2677165.
    const bool fits = right * toInches <= page.width() + kFitToleranceInches &&
                      bottom * toInches <= page.height() + kFitToleranceInches;
    if (fits) return m_pageFit->hide();
    const QString unit = m_shownUnit == kMillimetres ? text::kMillimetresUnit : text::kInchesUnit;
    m_pageFit->setText(text::kPrintedAreaPastPage(shortNumber(right), shortNumber(bottom), unit,
                                                  pageNumber(page.width() * fromInches),
                                                  pageNumber(page.height() * fromInches)));
    m_pageFit->show();
}

void CPageLayoutDlg::accept() {
    // All four numbers are checked before any member is written, so a refused field leaves the
    // members untouched and the dialog open.
    std::array<float, 4> values{};
    for (std::size_t field = 0; field < m_sizeFields.size(); ++field) {
        const std::optional<double> value = numberIn(*m_sizeFields[field]);
        if (!value) {
            QvMessageBox(platform::Severity::Warning, text::kNumberNeeded);
            m_sizeFields[field]->selectAll();
            return m_sizeFields[field]->setFocus();
        }
        values[field] = static_cast<float>(*value);
    }
    const std::array<float*, 4> stored = sizes();
    for (std::size_t field = 0; field < values.size(); ++field) *stored[field] = values[field];
    m_nFrame = m_frame->isChecked();
    m_nShadow = m_shadow->isChecked();
    m_strUpperStamp = m_upperStamp->text().toStdString();
    m_strLowerStamp = m_lowerStamp->text().toStdString();
    // The sizes were stored as typed, in this unit, so the caller must take both together.
    m_nMillimetres = m_units->checkedId();
    FormDialog::accept();
}
