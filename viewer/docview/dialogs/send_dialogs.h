#pragma once

#include <string>

#include "viewer/support/form_dialog.h"

class DirectoryBrowseEdit;
class QCheckBox;

/// Asks which files go with a document that is mailed or copied.
class CSendFilesDlg : public FormDialog {
public:
    explicit CSendFilesDlg(QWidget* parent = nullptr);

    void EnableXrefs(bool enable);
    void EnableRedlines(bool enable);

    bool sendsDrawing() const;
    bool sendsRedlines() const;
    bool sendsXrefs() const;

private:
    QCheckBox* addBox(const QString& label);
    void updateOk();

    QCheckBox* m_drawing;
    QCheckBox* m_redlines;
    QCheckBox* m_xrefs;
    QCheckBox* m_notes;
    QCheckBox* m_all;
};

class CSendToFolderDlg : public FormDialog {
public:
    explicit CSendToFolderDlg(QWidget* parent = nullptr);

    void setFolder(const std::string& folder);
    std::string folder() const;

    /// Only a folder that is there can be confirmed.
    void accept() override;

private:
    DirectoryBrowseEdit* m_edit;
};
