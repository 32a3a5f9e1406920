/*
 * Three dialogs ask for numbers in the same way. Showing one copies its public members into the
 * fields, and accept writes them back only when every field has passed. A refused value leaves the
 * dialog open with the focus on its field, and the members as they were. Cancelling therefore
 * changes nothing for the caller.
 */
#include "viewer/docview/dialogs/input_dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <cmath>
#include <limits>
#include <optional>

#include "viewer/resources/text/sheets.h"
#include "viewer/support/messages.h"
#include "viewer/support/number_field.h"

namespace {

constexpr int kFullTurn = 360;

void refuse(QWidget& field, const QString& message) {
    // The message comes first, since the focus has to return to the field after it.
    QvMessageBox(platform::Severity::Warning, message);
    field.setFocus();
}

/// Takes a decimal comma too. What is no finite number is reported.
template <class Number>
std::optional<Number> numberIn(QLineEdit& field) {
    const std::optional<double> value = QvNumberIn(field);
    // Checked before the conversion, so a number too large for the type is refused: 1e39 is fine
    // as a double but not as a float. NaN fails the comparison as well.
    if (value && std::abs(*value) <= std::numeric_limits<Number>::max()) return Number(*value);
    field.selectAll();
    refuse(field, text::kNumberNeeded);
    return std::nullopt;
}

QFormLayout& addForm(FormDialog& dialog) {
    auto* form = new QFormLayout;
    dialog.body().addLayout(form);
    return *form;
}

}  // namespace

CPageDlg::CPageDlg(QWidget* parent)
    : FormDialog("Go to Page", parent), m_position(addParagraph({})), m_field(new QSpinBox) {
    addForm(*this).addRow("&Page:", m_field);
}

// The limits must be set first. With the initial range of 1 to 1, page 5 is ignored; after
// SetMax(9) it is taken.
void CPageDlg::SetCurrent(int page) {
    if (page < m_minimum || page > m_maximum) return;
    m_current = page;
    m_nPage = page;
}

void CPageDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // The window system sends such an event when a minimised window returns. Filling the fields
    // again would wipe out what was typed.
    if (event->spontaneous()) return;
    m_position->setText(text::kPageOfPages(m_current, m_maximum));
    m_field->setRange(m_minimum, m_maximum);
    m_field->setValue(m_nPage);
    m_field->selectAll();
    m_field->setFocus();
}

void CPageDlg::accept() {
    // An emptied spin box still has its earlier value, so the text is tested before the value is
    // read.
    if (!m_field->hasAcceptableInput()) {
        return refuse(*m_field, text::kNotANumber(m_minimum, m_maximum));
    }
    m_nPage = m_field->value();
    FormDialog::accept();
}

CValueDlg::CValueDlg(QWidget* parent, const QString& title, const QString& label)
    : FormDialog(title, parent), m_field(new QLineEdit) {
    addForm(*this).addRow(label, m_field);
}

void CValueDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (event->spontaneous()) return;
    // Fifteen digits show 0.1 as typed, without the tail of its binary form.
    m_field->setText(QString::number(m_dValue, 'g', std::numeric_limits<double>::digits10));
    m_field->selectAll();
    m_field->setFocus();
}

void CValueDlg::accept() {
    const std::optional<double> value = numberIn<double>(*m_field);
    if (!value) return;
    m_dValue = *value;
    FormDialog::accept();
}

CViewPointDlg::CViewPointDlg(QWidget* parent)
    : FormDialog(text::kViewPointTitle, parent),
      m_fields{new QLineEdit, new QLineEdit, new QLineEdit},
      m_angleField(new QSpinBox) {
    addParagraph("The direction from the drawing to your eye:");
    m_angleField->setRange(-kFullTurn, kFullTurn);
    m_angleField->setSuffix("°");
    QFormLayout& form = addForm(*this);
    form.addRow("&X:", m_fields[0]);
    form.addRow("&Y:", m_fields[1]);
    form.addRow("&Z:", m_fields[2]);
    form.addRow("&Twist:", m_angleField);
}

void CViewPointDlg::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (event->spontaneous()) return;
    const double values[] = {m_direction.x, m_direction.y, m_direction.z};
    for (std::size_t axis = 0; axis < m_fields.size(); ++axis) {
        m_fields[axis]->setText(QString::number(values[axis], 'g', 7));
    }
    m_angleField->setValue(m_nAngle);
    m_fields[0]->selectAll();
    m_fields[0]->setFocus();
}

void CViewPointDlg::accept() {
    // Collected in a local array, so a bad Z does not leave a direction with a new X and Y.
    std::array<float, 3> values{};
    for (std::size_t axis = 0; axis < values.size(); ++axis) {
        const std::optional<float> value = numberIn<float>(*m_fields[axis]);
        if (!value) return;
        values[axis] = *value;
    }
    // Compared after the conversion to float, so an entry as tiny as 1e-60 has become zero and is
    // refused too.
    if (values == std::array<float, 3>{}) return refuse(*m_fields[0], text::kZeroDirection);
    // A twist left empty is refused, not taken as the one shown before.
    if (!m_angleField->hasAcceptableInput()) {
        return refuse(*m_angleField, text::kNotAWholeNumber(-kFullTurn, kFullTurn));
    }
    m_direction = {values[0], values[1], values[2]};
    m_nAngle = m_angleField->value();
    FormDialog::accept();
}
