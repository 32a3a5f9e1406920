#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "viewer/services/option_groups.h"

class CQvColorCombo;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;

/// One page of a `CTreeOptionsDlg`; its window title is its caption. The `add` operations make a
/// control that shows a value, and that stores it back when the page is left.
class OptionPage : public QWidget {
public:
    explicit OptionPage(const QString& caption);

    /// False keeps the user on the page.
    virtual bool OnKillActive();
    /// For each page that was visited, when the dialog is confirmed.
    virtual void OnOK() {}

protected:
    struct Choice {
        QString label;
        int value;
    };

    QFormLayout& form() const { return *m_form; }
    void addNote(const QString& text);
    void onLeaving(std::function<void()> store) { m_stores.push_back(std::move(store)); }

    QCheckBox* addCheck(const QString& label, int& value, int checkedValue = 1);
    /// A box that follows `master` on and off, and can be used only while that is on.
    void addDependentCheck(const QString& label, int& value, QCheckBox* master);
    /// A value that is none of the choices shows as the first.
    QButtonGroup* addRadios(const QString& title, int& value, const std::vector<Choice>& choices);
    QComboBox* addList(const QString& label, int& value, const std::vector<Choice>& choices);
    /// A whole number that takes no more digits than the range needs. It shows the value as it is
    /// stored; one outside the range keeps the user on the page with a message.
    QLineEdit* addNumber(const QString& label, int& value, int minimum, int maximum);
    QLineEdit* addText(const QString& label, std::string& value);
    void addFolder(const QString& label, std::string& value);
    CQvColorCombo* addColor(const QString& label, int& colorNumber);
    void addMakeDefault(COptionGroup& group);

private:
    QFormLayout* m_form;
    /// Each answers false, and has said why, when its control holds no value that can be stored.
    std::vector<std::function<bool()>> m_checks;
    std::vector<std::function<void()>> m_stores;
};

/// Shows a value in a field of `addNumber`, also one outside its range, whose digits may then be
/// more than the range needs.
void showNumber(QLineEdit& field, int value);

/// A page that edits its own copy of a group.
template <class Group>
class GroupPage : public OptionPage {
public:
    GroupPage(const QString& caption, const Group& group) : OptionPage(caption), m_group(group) {}

    bool OnKillActive() override {
        const Group before = m_group;
        if (!OptionPage::OnKillActive()) return false;
        if (changesPicture(before)) m_bChanged = true;
        return true;
    }

    Group m_group;
    /// A value changed that has a bearing on what is drawn.
    bool m_bChanged = false;

protected:
    virtual bool changesPicture(const Group&) const { return false; }
};
