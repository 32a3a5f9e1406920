/*
 * Shows drives, folders and files as a tree that reads a folder from disk when it is expanded.
 * Each item carries its full path, and its child indicator tells folders from files, so no
 * separate model is kept. `SetFilter` and `Refresh` rebuild the tree from the drives and then use
 * `SelectPath` to walk back down to the earlier selection, filling folders on the way. Filling
 * deletes the old child items, so item pointers do not survive it; the path is what is kept.
 */
#include "viewer/shell/browser/tree_control.h"

#include <unistd.h>

#include <QDir>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStorageInfo>
#include <QUrl>
#include <cstring>

#include "browsekit/file_system.h"
#include "viewer/resources/icons.h"
#include "viewer/resources/text/shell.h"
#include "viewer/support/messages.h"

namespace {

constexpr int kPathRole = Qt::UserRole;

void addItem(QTreeWidgetItem& parent, const QString& name, const QString& path, const QIcon& icon,
             bool isFolder) {
    auto* item = new QTreeWidgetItem(&parent, {name});
    item->setIcon(0, icon);
    item->setData(0, kPathRole, path);
    // The indicator lets a folder be expanded before it has children, and `IsFolder` reads the
    // same policy to recognise it. An item added without it counts as a file.
    if (isFolder) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

const char* iconOfDrive(FileSystem::DriveType type) {
    switch (type) {
        case FileSystem::kRemovableDrive:
            return "removable";
        case FileSystem::kRemoteDrive:
            return "network";
        case FileSystem::kDiscDrive:
            return "disc";
        default:
            return "drive";
    }
}

bool contains(const QString& folder, const QString& path) {
    // The slash keeps "/media/ab" from counting as inside "/media/a". The root "/" already ends
    // with one and must not get a second.
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

/// Drives lie within each other, so the longest match counts.
QTreeWidgetItem* childLeadingTo(const QTreeWidgetItem& parent, const QString& path) {
    QTreeWidgetItem* best = nullptr;
    for (int i = 0; i < parent.childCount(); ++i) {
        const QString start = CDirTreeCtrl::GetItemPath(parent.child(i));
        // A null `best` has an empty path, so the first match is longer. For "/media/backup/a.dwg"
        // both "/" and "/media/backup" match, and the second wins with 13 characters against 1.
        const bool isCloser = start.size() > CDirTreeCtrl::GetItemPath(best).size();
        if (isCloser && contains(start, path)) best = parent.child(i);
    }
    return best;
}

}  // namespace

bool QvGetVolumeLabel(const QStorageInfo& drive, QString& label) {
    if (!drive.isValid()) return false;
    label = drive.name();
    return true;
}

QString QvGetDriveDisplayName(const QStorageInfo& drive) {
    const FileSystem::DriveType type = FileSystem::driveType(drive.rootPath().toStdString());
    QString name;
    // A remote drive is named by its device, which tells where it comes from; other drives use
    // their label. The fallbacks below apply only while the name is still empty.
    if (type == FileSystem::kRemoteDrive) {
        name = QString(drive.device());
    } else {
        QvGetVolumeLabel(drive, name);
    }
    if (name.isEmpty() && type == FileSystem::kRemoteDrive) name = text::kNetworkDrive;
    if (name.isEmpty() && type == FileSystem::kRemovableDrive) name = text::kRemovableDrive;
    if (name.isEmpty()) name = drive.isRoot() ? "Computer" : "Disk";
    return name + " (" + drive.rootPath() + ')';
}

CDirTreeCtrl::CDirTreeCtrl() {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setDragEnabled(true);
    // Together with sizing to the contents, this lets the column grow wider than the widget, so
    // that long names can be scrolled to and are not cut off.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemExpanded, this, &CDirTreeCtrl::onExpanded);
}

void CDirTreeCtrl::FillDrives() {
    QTreeWidgetItem& root = *invisibleRootItem();
    addItem(root, "Home", QDir::homePath(), res::icon("home"), true);
    for (const std::string& path : FileSystem::driveList()) {
        const QString mount = QString::fromStdString(path);
        addItem(root, QvGetDriveDisplayName(QStorageInfo(mount)), mount,
                res::icon(iconOfDrive(FileSystem::driveType(path))), true);
    }
}

void CDirTreeCtrl::FillFolder(QTreeWidgetItem& folder) {
    // The old children go first, so a folder that can no longer be read ends up empty under the
    // message.
    qDeleteAll(folder.takeChildren());
    const QString path = GetItemPath(&folder);
    // Listing a folder needs the right to read it, and reaching its entries needs the right to
    // search it. `errno` is fetched straight after the failed call, before anything else can
    // change it.
    if (access(qUtf8Printable(path), R_OK | X_OK) != 0) {
        const char* cause = std::strerror(errno);
        return QvMessageBox(platform::Severity::Error, text::kFolderUnreadable(path, cause));
    }
    const QIcon folderIcon = res::icon("folder");
    const QIcon fileIcon = res::icon("file");
    const QFileInfoList entries =
        QDir(path).entryInfoList(m_patterns, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
                                 QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        addItem(folder, entry.fileName(), entry.absoluteFilePath(),
                entry.isDir() ? folderIcon : fileIcon, entry.isDir());
    }
}

void CDirTreeCtrl::onExpanded(QTreeWidgetItem* folder) {
    // Making the folder current first moves the selection off its children, which `FillFolder`
    // deletes next. During `SelectPath` the selection is left alone, because that method sets it
    // at the end.
    if (!m_isBusy) setCurrentItem(folder);
    FillFolder(*folder);
}

void CDirTreeCtrl::SetFilter(const QString& filter) {
    m_patterns = filter.split(';', Qt::SkipEmptyParts);
    // "*.*" would leave out names without a dot, so it is turned into "*", and so is an empty
    // filter.
    if (m_patterns.isEmpty() || m_patterns.contains("*.*")) m_patterns = QStringList{"*"};
    Refresh();
}

void CDirTreeCtrl::Refresh() {
    // The path is copied because `clear` deletes the item. If the path no longer exists, the
    // nearest surviving folder takes over the selection and the expanded state.
    const QString path = GetItemPath(currentItem());
    const bool wasExpanded = currentItem() && currentItem()->isExpanded();
    setCurrentItem(nullptr);
    clear();
    FillDrives();
    SelectPath(path);
    if (wasExpanded && currentItem()) currentItem()->setExpanded(true);
}

void CDirTreeCtrl::SelectPath(const QString& path) {
    const QScopedValueRollback busy(m_isBusy, true);
    QTreeWidgetItem* item = childLeadingTo(*invisibleRootItem(), path);
    if (!item) return;
    // The current item may be among the children deleted below. Clearing it also makes the final
    // `setCurrentItem` a real change that listeners hear of.
    setCurrentItem(nullptr);
    while (GetItemPath(item) != path && IsFolder(item)) {
        // With signals on, expanding would call `onExpanded` and read the folder a second time.
        // The blocker ends with each round, so the final selection is still announced.
        const QSignalBlocker filledHere(this);
        FillFolder(*item);
        item->setExpanded(true);
        // For "/media/backup/plans/a.dwg" the walk goes from the drive to "plans" and then to the
        // file, where the paths are equal and the loop ends. If "plans" is missing, the drive
        // stays selected.
        QTreeWidgetItem* child = childLeadingTo(*item, path);
        if (!child) break;
        item = child;
    }
    setCurrentItem(item);
    scrollToItem(item);
}

QString CDirTreeCtrl::GetItemPath(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPathRole).toString() : QString();
}

bool CDirTreeCtrl::IsFolder(const QTreeWidgetItem* item) {
    return item && item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void CDirTreeCtrl::keyPressEvent(QKeyEvent* event) {
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isEnter && IsFolder(currentItem())) {
        currentItem()->setExpanded(!currentItem()->isExpanded());
    } else {
        QTreeWidget::keyPressEvent(event);
    }
}

void CDirTreeCtrl::startDrag(Qt::DropActions) {
    auto* file = new QMimeData;
    file->setUrls({QUrl::fromLocalFile(GetItemPath(currentItem()))});
    auto* drag = new QDrag(this);
    drag->setMimeData(file);
    // Only copy and link are offered, so a drop target is never told that it may move the file out
    // of its folder.
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}
