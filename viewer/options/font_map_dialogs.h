#pragma once

#include "viewer/support/form_dialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;

/// Edits the engine's font map.
class CFontMapDlg : public FormDialog {
public:
    explicit CFontMapDlg(QWidget* parent = nullptr);
    void accept() override;

private:
    void editEntry(const QString& entry);
    void updateButtons();

    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
};

/// Edits one entry. A font name that is given cannot be changed.
class CFontMapEntryDlg : public FormDialog {
public:
    CFontMapEntryDlg(QWidget* parent, const QString& fontName, const QString& replacement);

    QString fontName() const;
    QString replacement() const;

private:
    void browse();

    QLineEdit* m_fontName;
    QComboBox* m_replacement;
};

/// Splits "name = replacement". False, with nothing changed, when either is missing.
bool QvSplitFontMapEntry(const QString& text, QString& fontName, QString& replacement);
