/*
 * Makes the controls of an options page and ties each to a value that it shows at once and writes
 * back on leaving. An operation that adds a control for a value also registers a store, and number
 * fields register a check as well; `OnKillActive` runs both lists. The stores hold references to
 * the values, which must therefore live as long as the page is in use.
 */
#include "viewer/options/option_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

#include "browsekit/browse_edit.h"
#include "viewer/resources/text/shell.h"
#include "viewer/support/color_combo.h"
#include "viewer/support/messages.h"

namespace {

constexpr int kNumberWidth = 80;

void keepSmall(QWidget& field) {
    field.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace

OptionPage::OptionPage(const QString& caption) : m_form(new QFormLayout) {
    setWindowTitle(caption);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addLayout(m_form, 1);
}

// All checks pass before the first store runs, so a refused page has stored nothing. Stores run in
// the order they were added and again at each later leaving, so they must bear repeating.
bool OptionPage::OnKillActive() {
    for (const auto& check : m_checks) {
        if (!check()) return false;
    }
    for (const auto& store : m_stores) store();
    return true;
}

void OptionPage::addNote(const QString& text) {
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    m_form->addRow(note);
}

QCheckBox* OptionPage::addCheck(const QString& label, int& value, int checkedValue) {
    auto* box = new QCheckBox(label);
    // Any value but 0 shows as checked and comes back as `checkedValue`: 1 with a `checkedValue`
    // of 2 is stored as 2.
    box->setChecked(value != 0);
    m_form->addRow(box);
    onLeaving([&value, box, checkedValue] { value = box->isChecked() ? checkedValue : 0; });
    return box;
}

void OptionPage::addDependentCheck(const QString& label, int& value, QCheckBox* master) {
    QCheckBox* box = addCheck(label, value);
    box->setChecked(box->isChecked() && master->isChecked());
    box->setEnabled(master->isChecked());
    // Turning the master on also checks this box, whatever it held before; turning it off unchecks
    // it, so 0 is stored.
    connect(master, &QCheckBox::toggled, box, &QCheckBox::setChecked);
    connect(master, &QCheckBox::toggled, box, &QCheckBox::setEnabled);
}

QButtonGroup* OptionPage::addRadios(const QString& title, int& value,
                                    const std::vector<Choice>& choices) {
    auto* frame = new QGroupBox(title);
    auto* column = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(frame);
    for (const Choice& choice : choices) {
        auto* button = new QRadioButton(choice.label);
        column->addWidget(button);
        // The value serves as the button's id, so it must not be -1, for which Qt picks an id
        // itself.
        group->addButton(button, choice.value);
        // The first button is checked as a fallback and a later match takes over, since the group
        // is exclusive: with choices 1 and 0 and a value of 0, the second ends up checked.
        if (choice.value == value || &choice == &choices.front()) button->setChecked(true);
    }
    m_form->addRow(frame);
    onLeaving([&value, group] { value = group->checkedId(); });
    return group;
}

QComboBox* OptionPage::addList(const QString& label, int& value,
                               const std::vector<Choice>& choices) {
    auto* list = new QComboBox;
    keepSmall(*list);
    for (const Choice& choice : choices) list->addItem(choice.label, choice.value);
    list->setCurrentIndex(std::max(list->findData(value), 0));
    m_form->addRow(label, list);
    onLeaving([&value, list] { value = list->currentData().toInt(); });
    return list;
}

void showNumber(QLineEdit& field, int value) {
    const auto* range = qobject_cast<const QIntValidator*>(field.validator());
    const QString text = QString::number(value);
    qsizetype digits = text.size();
    if (range) {
        digits = std::max({digits, QString::number(range->bottom()).size(),
                           QString::number(range->top()).size()});
    }
    // The limit is set before the text, which it would otherwise cut. With a range of 0 to 8, a
    // value of 12 still gets two characters.
    field.setMaxLength(static_cast<int>(digits));
    field.setText(text);
}

QLineEdit* OptionPage::addNumber(const QString& label, int& value, int minimum, int maximum) {
    auto* number = new QLineEdit;
    number->setFixedWidth(kNumberWidth);
    number->setValidator(new QIntValidator(minimum, maximum, number));
    showNumber(*number, value);
    m_form->addRow(label, number);
    // `setText` does not consult the validator, so a stored value outside the range is caught only
    // here.
    m_checks.push_back([number, minimum, maximum] {
        if (number->hasAcceptableInput()) return true;
        QvMessageBox(platform::Severity::Warning, text::kNotAWholeNumber(minimum, maximum));
        number->setFocus();
        number->selectAll();
        return false;
    });
    onLeaving([&value, number] { value = number->text().toInt(); });
    return number;
}

QLineEdit* OptionPage::addText(const QString& label, std::string& value) {
    auto* edit = new QLineEdit(QString::fromStdString(value));
    m_form->addRow(label, edit);
    onLeaving([&value, edit] { value = edit->text().toStdString(); });
    return edit;
}

void OptionPage::addFolder(const QString& label, std::string& value) {
    auto* edit = new DirectoryBrowseEdit;
    edit->setText(QString::fromStdString(value));
    // The label is made by hand so that its shortcut leads to the edit itself, whatever widget
    // `attach` returns for the row.
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    m_form->addRow(caption, edit->attach());
    onLeaving([&value, edit] { value = edit->text().toStdString(); });
}

CQvColorCombo* OptionPage::addColor(const QString& label, int& colorNumber) {
    auto* list = new CQvColorCombo;
    keepSmall(*list);
    list->AddStandardColors();
    list->setCurrentIndex(colorNumber - 1);
    m_form->addRow(label, list);
    onLeaving([&colorNumber, list] {
        // Colour 1 is row 0. A colour number of 0 selects no row and is kept unless the user picks
        // one.
        if (list->currentIndex() >= 0) colorNumber = list->currentIndex() + 1;
    });
    return list;
}

void OptionPage::addMakeDefault(COptionGroup& group) {
    auto* box = new QCheckBox("Also use for documents opened from no&w on");
    box->setChecked(group.m_nMakeDefault != kMakeDefaultOff);
    layout()->addWidget(box);
    // Comes after the box is in the layout, as showing a box without a parent would open it as a
    // window. A hidden box still stores its state on leaving.
    box->setHidden(group.m_nMakeDefault == kMakeDefaultHidden);
    onLeaving([&group, box] { group.m_nMakeDefault = box->isChecked(); });
}
