#pragma once

#include <QPointer>
#include <vector>

#include "viewer/support/form_dialog.h"

class OptionPage;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

using CTreeOptionsNode = QTreeWidgetItem;

/// Shows option pages one at a time, beside a tree of them. The pages stay their caller's.
class CTreeOptionsDlg : public FormDialog {
public:
    explicit CTreeOptionsDlg(const QString& caption, int startPage = 0, QWidget* parent = nullptr);
    ~CTreeOptionsDlg() override;

    CTreeOptionsNode* AddGroup(const QString& caption, CTreeOptionsNode* parent = nullptr,
                               bool isExpanded = true);
    CTreeOptionsNode* AddPage(OptionPage& page, CTreeOptionsNode* parent = nullptr);
    void RemovePage(OptionPage& page);

    /// Does what a click on the page's item does.
    void showPage(const QString& caption);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        OptionPage* page;
        CTreeOptionsNode* node;
        bool wasVisited = false;
    };

    void switchTo(const CTreeOptionsNode* node);

    QTreeWidget* m_tree;
    QLabel* m_heading;
    QStackedWidget* m_stack;
    std::vector<Entry> m_entries;
    int m_startPage;
    int m_current = -1;
};
