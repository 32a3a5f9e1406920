#pragma once

#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <string>

#include "viewer/support/form_dialog.h"

class QFormLayout;
class QListWidget;
class QTabWidget;
struct DwgRecord;

class CPageGeneralFileProperties : public QWidget {
public:
    CPageGeneralFileProperties();
    void SetStatus(const QFileInfo& file);

private:
    QFormLayout* m_form;
};

class CPageDWGProperties : public QWidget {
public:
    CPageDWGProperties();
    bool FillFromDrawing(DwgRecord* drawing);

private:
    QFormLayout* m_form;
    QListWidget* m_xrefs;
    QListWidget* m_layers;
    QListWidget* m_blocks;
};

/// Made with `new` and shown with `show`; it deletes itself when it is closed.
class CFilePropertySheet : public FormDialog {
public:
    explicit CFilePropertySheet(const QString& caption, QWidget* parent = nullptr);

    /// Nothing changes for a file that does not exist.
    void SetFile(const std::string& path);
    /// Takes the page. Its window title is its tab.
    void AddPage(QWidget* page);

private:
    QTabWidget* m_tabs;
    CPageGeneralFileProperties* m_general;
};

QString QvGetFileTypeName(const QFileInfo& file);
QString QvFormatFileSize(std::int64_t bytes);
QString QvFormatThousands(std::int64_t number);
/// Fills the list with the strings in their order, in place of what it held.
void QvDDXListFromArray(QListWidget& list, const QStringList& strings);
void QvAddNoneIfEmpty(QListWidget& list);
