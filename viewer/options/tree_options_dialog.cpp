/*
 * Shows a tree of captions beside a stack of pages, and lets a page be left only when it agrees. A
 * change of the tree's current node leads to `switchTo`, which has the current page check and
 * store its values through `OnKillActive` and then shows the new one. `m_current` is an index into
 * `m_entries` and is negative while no page is shown. Pages that were shown are marked as visited,
 * and only those get `OnOK`. The dialog does not own its pages and detaches them before it goes.
 */
#include "viewer/options/tree_options_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "viewer/options/option_page.h"
#include "viewer/support/help.h"

namespace {

constexpr int kTreeWidthInCharacters = 26;
constexpr int kColumnGap = 12;

QFont boldFont(const QWidget& widget) {
    QFont font = widget.font();
    font.setBold(true);
    return font;
}

}  // namespace

CTreeOptionsDlg::CTreeOptionsDlg(const QString& caption, int startPage, QWidget* parent)
    : FormDialog(caption, parent),
      m_tree(new QTreeWidget),
      m_heading(new QLabel),
      m_stack(new QStackedWidget),
      m_startPage(startPage) {
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(fontMetrics().averageCharWidth() * kTreeWidthInCharacters);
    m_heading->setFont(boldFont(*this));

    auto* right = new QVBoxLayout;
    right->addWidget(m_heading);
    right->addWidget(m_stack, 1);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(kColumnGap);
    columns->addWidget(m_tree);
    columns->addLayout(right, 1);
    body().addLayout(columns, 1);
    addHelpButton(kHelpOptions);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CTreeOptionsDlg::switchTo);
}

CTreeOptionsDlg::~CTreeOptionsDlg() {
    // Keeps the tree from calling `switchTo` while the dialog is torn down.
    m_tree->disconnect(this);
    for (const Entry& entry : m_entries) {
        // Qt would otherwise delete the page together with the stack that is its parent.
        if (entry.widget) entry.widget->setParent(nullptr);
    }
}

CTreeOptionsNode* CTreeOptionsDlg::AddGroup(const QString& caption, CTreeOptionsNode* parent,
                                            bool isExpanded) {
    auto* node = new QTreeWidgetItem(parent ? parent : m_tree->invisibleRootItem(), {caption});
    node->setFont(0, boldFont(*this));
    node->setExpanded(isExpanded);
    return node;
}

CTreeOptionsNode* CTreeOptionsDlg::AddPage(OptionPage& page, CTreeOptionsNode* parent) {
    auto* node =
        new QTreeWidgetItem(parent ? parent : m_tree->invisibleRootItem(), {page.windowTitle()});
    m_stack->addWidget(&page);
    m_entries.push_back({&page, &page, node});
    return node;
}

void CTreeOptionsDlg::RemovePage(OptionPage& page) {
    const auto entry = std::ranges::find(m_entries, &page, &Entry::page);
    if (entry == m_entries.end()) return;
    // Deleting the current node makes the tree choose another, which would run `switchTo` in the
    // middle of the removal.
    const QSignalBlocker noSwitch(m_tree);
    delete entry->node;
    page.setParent(nullptr);
    m_entries.erase(entry);
    m_current = std::min<int>(m_current, std::ssize(m_entries) - 1);
}

// The change goes through `switchTo`, so the current page can refuse it. A caption that no page
// has changes nothing.
void CTreeOptionsDlg::showPage(const QString& caption) {
    for (const Entry& entry : m_entries) {
        if (entry.node->text(0) == caption) m_tree->setCurrentItem(entry.node);
    }
}

void CTreeOptionsDlg::showEvent(QShowEvent* event) {
    // Applies only while no page is current, so one chosen earlier with `showPage` is kept. Among
    // three pages, a start page of 7 becomes index 2.
    if (m_current < 0 && !m_entries.empty()) {
        const int last = static_cast<int>(m_entries.size()) - 1;
        m_tree->setCurrentItem(m_entries[std::clamp(m_startPage, 0, last)].node);
        m_tree->setFocus();
    }
    FormDialog::showEvent(event);
}

void CTreeOptionsDlg::switchTo(const CTreeOptionsNode* node) {
    const auto entry = std::ranges::find(m_entries, node, &Entry::node);
    const int index = static_cast<int>(entry - m_entries.begin());
    // A group's node has no entry, so choosing it leaves the shown page as it is.
    if (entry == m_entries.end() || index == m_current) return;
    // The page must not add or remove pages in this call, as `entry` would no longer be valid.
    // After a refusal the timer selects the old node again; its index equals `m_current`, so the
    // test above returns and the page is not asked twice.
    if (m_current >= 0 && !m_entries[m_current].page->OnKillActive()) {
        // The tree is still in the middle of selecting the other item.
        QTimer::singleShot(0, this, [this] { m_tree->setCurrentItem(m_entries[m_current].node); });
        return;
    }
    m_current = index;
    entry->wasVisited = true;
    m_heading->setText(entry->page->windowTitle());
    m_stack->setCurrentWidget(entry->page);
    // A page chosen with the mouse is to be worked on next; one chosen with the keys is passed by.
    if (QApplication::mouseButtons() != Qt::NoButton) {
        QApplication::postEvent(m_tree,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    }
}

void CTreeOptionsDlg::accept() {
    // Only the current page is asked here; the other visited ones stored their values when they
    // were left.
    if (m_current >= 0 && !m_entries[m_current].page->OnKillActive()) return;
    for (const Entry& entry : m_entries) {
        if (entry.wasVisited) entry.page->OnOK();
    }
    FormDialog::accept();
}
