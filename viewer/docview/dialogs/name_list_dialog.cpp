/*
 * Builds a filtered list of names for dialogs that derive from it, and hands back what the user
 * chose. A filter typed by the user is upper-cased, checked and stored, then refill() asks the
 * derived class for the matching names through fill() and showItems() puts them in the list
 * widget. The widget itself holds the ticks from then on, and items() reads them back. The
 * constructor leaves the list empty, because fill() is still pure virtual at that point, so a
 * derived class has to call refill() once it can answer.
 */
#include "viewer/docview/dialogs/name_list_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "platform/system/code_page.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/resources/text/sheets.h"
#include "viewer/support/wildcards.h"

namespace {

constexpr int kLongestFilter = 32;
constexpr char kEverything[] = "*";

bool isChecked(const QListWidgetItem& item) {
    return item.checkState() == Qt::Checked;
}

void setChecked(QListWidgetItem& item, bool checked) {
    item.setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QLabel* labelFor(const QString& text, QWidget* field) {
    auto* label = new QLabel(text);
    label->setBuddy(field);
    return label;
}

}  // namespace

NameListDialog::NameListDialog(const QString& title, const QString& listLabel, Choosing choosing,
                               const std::string& filter, QWidget* parent)
    : FormDialog(title, parent),
      m_list(new QListWidget),
      m_choosing(choosing),
      m_filterField(new QLineEdit) {
    m_list->setUniformItemSizes(true);
    connect(m_list, &QListWidget::itemChanged, [this] { m_bChanged = true; });
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    if (choosing == kChooseShown) row->addLayout(makeCheckButtons());
    body().addWidget(labelFor(listLabel, m_list));
    body().addLayout(row, 1);
    body().addLayout(makeFilterRow());
    setFilter(filter);
    m_list->setFocus();
}

// The handlers ask newState for each row in turn, passing the row's present state, so one loop
// serves all three buttons. m_bChanged is set even when no tick moves, as with Show All on a fully
// ticked list.
QLayout* NameListDialog::makeCheckButtons() {
    auto* column = new QVBoxLayout;
    const auto add = [&](const QString& label, bool (*newState)(const QListWidgetItem&)) {
        auto* button = new QPushButton(label);
        connect(button, &QPushButton::clicked, [this, newState] {
            for (int row = 0; row < m_list->count(); ++row) {
                setChecked(*m_list->item(row), newState(*m_list->item(row)));
            }
            m_bChanged = true;
        });
        column->addWidget(button);
        m_editors.append(button);
    };
    add("Show &All", [](const QListWidgetItem&) { return true; });
    // The line that stands for no entry of a table keeps its state.
    add("&Hide All", [](const QListWidgetItem& item) {
        return item.data(Qt::UserRole) == NameListItem::kNoData && isChecked(item);
    });
    add("&Invert", [](const QListWidgetItem& item) { return !isChecked(item); });
    column->addStretch();
    return column;
}

QLayout* NameListDialog::makeFilterRow() {
    m_filterField->setMaxLength(kLongestFilter);
    m_filterField->setToolTip("* stands for any text, and ? for one character");
    m_filterField->installEventFilter(this);
    auto* apply = new QPushButton("A&pply Filter");
    connect(apply, &QPushButton::clicked, [this] { applyFilter(); });
    m_editors << m_filterField << apply;

    auto* row = new QHBoxLayout;
    row->addWidget(labelFor("&Filter:", m_filterField));
    row->addWidget(m_filterField, 1);
    row->addWidget(apply);
    return row;
}

// Enter in the filter field applies the filter and goes no further; passed on, it could press the
// dialog's default button and close the dialog.
bool NameListDialog::eventFilter(QObject* watched, QEvent* event) {
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (watched != m_filterField || (key != Qt::Key_Return && key != Qt::Key_Enter)) {
        return FormDialog::eventFilter(watched, event);
    }
    applyFilter();
    return true;
}

// A refused pattern leaves the old filter and list in place and the typed text in the field, but
// m_bChanged is already set by then. An empty field means everything. Since setFilter() writes the
// stored pattern back, "wall*" comes back as "WALL*".
void NameListDialog::applyFilter() {
    m_bChanged = true;
    const platform::CodePage& page = platform::CodePage::system();
    std::string pattern = page.upperCased(page.fromWide(m_filterField->text().toStdU16String()));
    if (pattern.empty()) pattern = kEverything;
    if (!QvIsWildPattern(pattern) || !QvIsValidWildPattern(pattern)) {
        return QvErrorBox(text::kBadFilter);
    }
    setFilter(pattern);
    refill();
}

void NameListDialog::setFilter(const std::string& filter) {
    m_filter = filter.empty() ? kEverything : filter;
    m_filterField->setText(QvDrawingText(m_filter));
}

void NameListDialog::refill() {
    NameList list;
    fill(list);
    showItems(std::move(list));
}

void NameListDialog::showItems(NameList list) {
    std::ranges::stable_sort(list, [](const NameListItem& a, const NameListItem& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    // Runs after the sort and is stable, so the kNoData lines come first and both groups stay in
    // alphabetical order.
    std::ranges::stable_partition(list, [](auto& item) { return item.data == item.kNoData; });
    m_list->clear();
    for (const NameListItem& entry : list) {
        auto* item = new QListWidgetItem(iconOf(entry), entry.text);
        // The data and the tick are set before the item joins the list, so itemChanged does not
        // fire and filling does not count as a change by the user.
        item->setData(Qt::UserRole, entry.data);
        if (m_choosing == kChooseShown) setChecked(*item, entry.isSelected);
        m_list->addItem(item);
        if (m_choosing == kChooseOne && entry.isSelected) m_list->setCurrentItem(item);
    }
}

// Covers only the rows now in the list: a name that the filter left out is absent, which is not
// the same as unticked.
NameList NameListDialog::items() const {
    NameList list;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem& item = *m_list->item(row);
        const bool isChosen = m_choosing == kChooseShown ? isChecked(item) : item.isSelected();
        list.push_back({item.text(), item.data(Qt::UserRole).toInt(), isChosen});
    }
    return list;
}

void NameListDialog::disableEditing() {
    for (QWidget* editor : m_editors) editor->setEnabled(false);
    for (int row = 0; row < m_list->count(); ++row) {
        // An empty value removes the check box altogether. It also fires itemChanged, which is why
        // m_bChanged is cleared after the loop.
        m_list->item(row)->setData(Qt::CheckStateRole, {});
    }
    m_bChanged = false;
}
