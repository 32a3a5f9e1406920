/*
 * Shows the optional file types in two lists, those that open with the viewer and the others, and
 * lets the user move them across. Moving changes only the lists; the record is written in OnOK,
 * which compares each list with it and then publishes the result. Each item carries its type's
 * place in QvOptionalFileTypes, and every look-up goes through that number.
 */
#include "viewer/shell/registration/file_types_page.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "viewer/shell/registration/file_types.h"

namespace {

constexpr int kListWidth = 120;

// The lists are sorted and items change sides, so a row says nothing about the type; the number
// stored by LoadEntries does.
const FileType& typeOf(const QListWidgetItem& item) {
    return QvOptionalFileTypes()[item.data(Qt::UserRole).toInt()];
}

QLayout* titled(const QString& title, QListWidget* list) {
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSortingEnabled(true);
    list->setMinimumWidth(kListWidth);
    // With the width hint ignored and equal stretch given by the page, both lists share the width
    // evenly, whatever their texts.
    list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    auto* label = new QLabel(title);
    // Makes the letter marked in the title move the focus to the list.
    label->setBuddy(list);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(list);
    return column;
}

}  // namespace

CPageRegistry::CPageRegistry()
    : OptionPage("File Types"),
      m_associated(new QListWidget),
      m_others(new QListWidget),
      m_add(new QPushButton("< &Add")),
      m_remove(new QPushButton("&Remove >")),
      m_description(new QLabel),
      m_program(new QLabel) {
    auto* refresh = new QPushButton("Refresh &Desktop");
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(refresh);
    auto* columns = new QHBoxLayout;
    columns->addLayout(titled("Open with &Brisca:", m_associated), 1);
    columns->addLayout(buttons);
    columns->addLayout(titled("&Other types:", m_others), 1);
    addNote("Drawings and redlines can always be opened with Brisca.");
    form().addRow(columns);
    form().addRow("Type:", m_description);
    form().addRow("Opens with:", m_program);

    connect(m_add, &QPushButton::clicked, [this] { moveSelection(*m_others, *m_associated); });
    connect(m_remove, &QPushButton::clicked, [this] { moveSelection(*m_associated, *m_others); });
    // Works at once and does not wait for OK, so it refreshes what was last published and not the
    // moves made on the page.
    connect(refresh, &QPushButton::clicked, QvRefreshDesktop);
    for (QListWidget* list : {m_associated, m_others}) {
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            QListWidget* other = list == m_others ? m_associated : m_others;
            // Keeps a selection in one list at a time. Clearing the other list calls this handler
            // for it in turn, and the test for an empty selection stops that call from clearing
            // the first.
            if (!list->selectedItems().isEmpty()) other->clearSelection();
            showSelection();
        });
    }
    // Comes before showSelection, which sets the buttons by the number of items in the lists.
    LoadEntries();
    showSelection();
}

void CPageRegistry::LoadEntries() {
    int index = 0;
    for (const FileType& type : QvOptionalFileTypes()) {
        auto* item = new QListWidgetItem(QString::fromStdString(type.extension));
        item->setData(Qt::UserRole, index++);
        (IsAssociated(type.extension) ? m_associated : m_others)->addItem(item);
    }
}

void CPageRegistry::moveSelection(QListWidget& from, QListWidget& to) {
    // takeItem gives the item up without deleting it, and addItem hands it to the other list. The
    // row is asked for anew each time because every removal shifts those below.
    for (QListWidgetItem* item : from.selectedItems()) to.addItem(from.takeItem(from.row(item)));
    from.clearSelection();
    showSelection();
}

void CPageRegistry::showSelection() {
    m_add->setEnabled(m_others->count() > 0);
    m_remove->setEnabled(m_associated->count() > 0);
    const QList<QListWidgetItem*> selected =
        m_associated->selectedItems() + m_others->selectedItems();
    m_description->clear();
    m_program->clear();
    // With none or several selected, both texts stay empty.
    if (selected.size() != 1) return;
    const FileType& type = typeOf(*selected.first());
    m_description->setText(QString::fromStdString(type.description));
    // Read from the record, so a type that was just moved still shows its registered program until
    // OK.
    m_program->setText(QString::fromStdString(QvProgramOfExtension(type.extension)));
}

void CPageRegistry::OnOK() {
    ApplyAssociations();
    RemoveAssociations();
    // Has to come last, as it writes out the associations that the two calls before it have
    // settled.
    QvPublishFileTypes();
}

void CPageRegistry::ApplyAssociations() {
    for (int row = 0; row < m_associated->count(); ++row) {
        const FileType& type = typeOf(*m_associated->item(row));
        // Types that the viewer already has are skipped, so their record is not written again.
        if (!IsAssociated(type.extension)) QvAssociate(type);
    }
}

void CPageRegistry::RemoveAssociations() {
    for (int row = 0; row < m_others->count(); ++row) {
        const FileType& type = typeOf(*m_others->item(row));
        // Without this test, a type that belongs to another program would lose its default verb.
        if (IsAssociated(type.extension)) QvDissociate(type);
    }
}
