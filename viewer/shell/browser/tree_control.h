#pragma once

#include <QTreeWidget>

class QStorageInfo;

/// Drives, folders and files. A folder is read each time it is opened.
class CDirTreeCtrl : public QTreeWidget {
public:
    CDirTreeCtrl();

    /// Patterns separated by ';', such as "*.dwg;*.dxf". Case does not matter.
    void SetFilter(const QString& filter);
    void Refresh();
    /// Selects the item of the path, or of as much of it as exists.
    void SelectPath(const QString& path);

    /// These take a null item too.
    static QString GetItemPath(const QTreeWidgetItem* item);
    static bool IsFolder(const QTreeWidgetItem* item);
    static bool IsFile(const QTreeWidgetItem* item) { return item && !IsFolder(item); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    void FillDrives();
    void FillFolder(QTreeWidgetItem& folder);
    void onExpanded(QTreeWidgetItem* folder);

    QStringList m_patterns{"*"};
    bool m_isBusy = false;
};

/// Such as "Backup (/media/backup)".
QString QvGetDriveDisplayName(const QStorageInfo& drive);
/// The name that the file system gives the drive; false, and `label` unchanged, when it is unknown.
bool QvGetVolumeLabel(const QStorageInfo& drive, QString& label);
