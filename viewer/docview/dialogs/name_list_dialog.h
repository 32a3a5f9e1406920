#pragma once

#include <QIcon>
#include <string>

#include "viewer/docview/name_list.h"
#include "viewer/support/form_dialog.h"

class QLineEdit;
class QListWidget;

/// A list of names under a wildcard filter.
class NameListDialog : public FormDialog {
public:
    /// The user has touched the list or its filter.
    bool m_bChanged = false;

protected:
    enum Choosing { kChooseOne, kChooseShown };

    /// `filter` is in the drawing's code page. With kChooseShown each name has a check box.
    NameListDialog(const QString& title, const QString& listLabel, Choosing choosing,
                   const std::string& filter, QWidget* parent);

    /// Fills the list for `filter()`, and reports a failure.
    virtual void fill(NameList& list) = 0;
    /// What an entry shows before its name; nothing by default.
    virtual QIcon iconOf(const NameListItem& /*item*/) const { return {}; }

    void refill();
    void showItems(NameList list);
    NameList items() const;
    const std::string& filter() const { return m_filter; }
    void setFilter(const std::string& filter);
    void disableEditing();

    bool eventFilter(QObject* watched, QEvent* event) override;

    QListWidget* m_list;

private:
    QLayout* makeFilterRow();
    QLayout* makeCheckButtons();
    void applyFilter();

    Choosing m_choosing;
    std::string m_filter;
    QLineEdit* m_filterField;
    QList<QWidget*> m_editors;
};
