#pragma once

#include "viewer/options/option_page.h"

class QLabel;
class QListWidget;
class QPushButton;

/// Lets the user choose the file types that open with the viewer.
class CPageRegistry : public OptionPage {
public:
    CPageRegistry();
    void OnOK() override;

private:
    void LoadEntries();
    void ApplyAssociations();
    void RemoveAssociations();
    void moveSelection(QListWidget& from, QListWidget& to);
    void showSelection();

    QListWidget* m_associated;
    QListWidget* m_others;
    QPushButton* m_add;
    QPushButton* m_remove;
    QLabel* m_description;
    QLabel* m_program;
};
