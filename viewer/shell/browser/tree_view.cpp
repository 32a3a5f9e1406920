/*
 * Joins the list of file types and the tree to the preview, the commands and the context menu. A
 * change of selection sets the window title at once and starts a short timer, and only when that
 * runs out is the frame asked to load or close a preview. Opening a file goes through the
 * application and cancels the waiting preview. The filter and the folder are read from the profile
 * in `OnInitialUpdate` and written back by the destructor.
 */
#include "viewer/shell/browser/tree_view.h"

#include <QComboBox>
#include <QKeyEvent>

#include "platform/desktop/opener.h"
#include "platform/system/paths.h"
#include "viewer/docview/dialogs/file_properties.h"
#include "viewer/docview/document.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/other_programs.h"
#include "viewer/resources/text/shell.h"
#include "viewer/shell/application.h"
#include "viewer/shell/browser/tree_control.h"
#include "viewer/shell/browser/tree_frame.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/support/messages.h"
#include "viewer/support/popup_menu.h"

namespace {

constexpr char kFilterKey[] = "TVFilter";
constexpr char kPathKey[] = "TVPath";

/// Long enough to pass over a file with the arrow keys without loading it.
constexpr int kPreviewDelayMilliseconds = 200;

bool isDrawing(FileKind kind) {
    return kind == kFileOldDwg || kind == kFileDxf || kind == kFileDwg;
}

}  // namespace

CDirTreeView::CDirTreeView() : m_filters(new QComboBox), m_tree(new CDirTreeCtrl) {
    // Ignoring the preferred width keeps a long file type description from setting a minimum width
    // for the whole tree pane.
    m_filters->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filters);
    layout->addWidget(m_tree);
    // The combo box and the tree cover the view, so the scroll area's own viewport is not needed.
    viewport()->hide();
    setFocusProxy(m_tree);

    m_previewDelay.setSingleShot(true);
    m_previewDelay.setInterval(kPreviewDelayMilliseconds);
    connect(&m_previewDelay, &QTimer::timeout, this, &CDirTreeView::previewSelection);
    // `activated` comes only from a choice by the user. Setting the index in code does not send
    // it, which is why `OnInitialUpdate` calls `SetFilter` itself.
    connect(m_filters, &QComboBox::activated,
            [this] { m_tree->SetFilter(m_filters->currentData().toString()); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CDirTreeView::onSelectionChanged);
    connect(m_tree, &QTreeWidget::itemActivated, this, &CDirTreeView::openSelectedFile);
    connect(m_tree, &QWidget::customContextMenuRequested, [this](const QPoint& point) {
        CQvPopupMenu::TrackAt(m_tree->viewport()->mapToGlobal(point), res::kTreeMenu,
                              [this](QMenu& menu) { return adjustContextMenu(menu); });
    });
    bindCommands();
}

CDirTreeView::~CDirTreeView() {
    // The tree is a child widget and is destroyed after this body has run. Its signals must not
    // reach a view that is already half gone.
    m_tree->disconnect(this);
    const std::string path = selectedPath();
    const bool isFile = CDirTreeCtrl::IsFile(m_tree->currentItem());
    Profile& profile = QvApp().m_profile;
    profile.WriteInt(kApplicationSection, kFilterKey, m_filters->currentIndex());
    // For a file its folder is stored, so the next start selects the folder and does not load a
    // preview at once.
    profile.WriteString(kApplicationSection, kPathKey, isFile ? platform::folderOf(path) : path);
}

void CDirTreeView::bindCommands() {
    const auto hasItem = [this] { return m_tree->currentItem() != nullptr; };
    const auto hasFile = [this] { return CDirTreeCtrl::IsFile(m_tree->currentItem()); };
    on(cmd::kTreeOpen, [this] {
        // `openSelectedFile` answers false for a folder, which is then expanded instead.
        if (!openSelectedFile()) m_tree->currentItem()->setExpanded(true);
    }).enabledIf(hasItem);
    on(cmd::kTreeCollapse, [this] {
        m_tree->currentItem()->setExpanded(false);
    }).enabledIf(hasItem);
    on(cmd::kTreeExplore, [this] { std::ignore = desktop::openDocument(selectedPath()); });
    on(cmd::kConvert, [this] {
        // The file is opened first and the same command is then sent through the main frame, so
        // that it runs with the drawing open.
        if (openSelectedFile()) QvMainFrame().SendCommand(cmd::kConvert);
    }).enabledIf(hasFile);
    on(cmd::kOpenInOwnProgram, [this] { openInOwnProgram(); }).enabledIf(hasFile);
    on(cmd::kRedraw, [this] { m_tree->Refresh(); });
    // This one needs no condition, because `showProperties` answers a missing selection with a
    // message.
    on(cmd::kTreeProperties, [this] { showProperties(); });
    on(cmd::kFileProperties, [this] { showProperties(); }).enabledIf(hasItem);
}

void CDirTreeView::OnInitialUpdate() {
    for (const auto& [description, patterns] : brisio::splitFilter(QvApp().GetFileFilter())) {
        m_filters->addItem(QString::fromStdString(description), QString::fromStdString(patterns));
    }
    const Profile& profile = QvApp().m_profile;
    m_filters->setCurrentIndex(profile.GetInt(kApplicationSection, kFilterKey, 0));
    // The filter comes before the path because `SetFilter` rebuilds the tree, and that is also
    // what first fills in the drives. `SelectPath` would find nothing to walk before it.
    m_tree->SetFilter(m_filters->currentData().toString());
    m_tree->SelectPath(QString::fromStdString(profile.GetString(kApplicationSection, kPathKey)));
    if (m_tree->currentItem()) m_tree->currentItem()->setExpanded(true);
    // Called directly so that the title is set even when no stored path was found and the
    // selection never changed.
    onSelectionChanged();
}

bool CDirTreeView::event(QEvent* event) {
    // Here the arrows and letters move in the tree, and do not scroll the preview or pick a tool.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool isPlain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (isPlain && key->key() < Qt::Key_F1) {
            // Accepting the override makes Qt deliver the key as an ordinary key press and not as
            // a shortcut. Arrows and letters have codes below `Key_F1`; function keys and
            // combinations with Ctrl or Alt still work as shortcuts.
            event->accept();
            return true;
        }
    }
    return DocumentView::event(event);
}

CDirTreeFrame& CDirTreeView::frame() const {
    // The cast relies on this view being placed only in a `CDirTreeFrame`.
    return *static_cast<CDirTreeFrame*>(GetParentFrame());
}

std::string CDirTreeView::selectedPath() const {
    return CDirTreeCtrl::GetItemPath(m_tree->currentItem()).toStdString();
}

void CDirTreeView::onSelectionChanged() {
    const std::string path = selectedPath();
    GetDocument()->SetTitle(text::kDirectoryTree.utf8 + (path.empty() ? "" : " - " + path));
    // Starting a running timer begins its delay again. Five arrow presses 100 ms apart thus load
    // one preview, 200 ms after the last.
    m_previewDelay.start();
}

void CDirTreeView::previewSelection() {
    if (CDirTreeCtrl::IsFile(m_tree->currentItem())) {
        frame().ShowPreview(selectedPath());
    } else {
        frame().ClosePreview();
    }
}

bool CDirTreeView::openSelectedFile() {
    if (!CDirTreeCtrl::IsFile(m_tree->currentItem())) return false;
    // Without this the timer could still load a preview of the file that is being opened.
    m_previewDelay.stop();
    return QvApp().OpenDocumentFile(selectedPath()) != nullptr;
}

void CDirTreeView::openInOwnProgram() {
    const std::string path = selectedPath();
    // Moving to the parent folder makes the timer close the preview of this file. The path is
    // copied beforehand because the selection changes here. A file always has a parent item, since
    // the top level holds only folders.
    m_tree->setCurrentItem(m_tree->currentItem()->parent());
    QvOpenWithAssociatedProgram(path);
}

void CDirTreeView::showProperties() {
    const std::string path = selectedPath();
    // Items without a parent are the drives and the home folder, and these get the message.
    if (!m_tree->currentItem() || !m_tree->currentItem()->parent()) {
        return QvMessageBox(platform::Severity::Warning, text::kDriveHasNoProperties);
    }
    // The tree shows a folder as it was when last read, so the file may have gone since.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        return QvMessageBox(platform::Severity::Warning, text::kStatusUnreadable(path));
    }
    auto* sheet = new CFilePropertySheet(text::kPropertiesOf(path));
    sheet->SetFile(path);
    CQvBaseDoc* preview = frame().previewDocument();
    // The pages come from the loaded document, so they are added only if the preview shows this
    // very file. Before the delay has run out it may still show the previous one.
    if (preview && preview->GetPathName() == path) preview->AddPropertyPages(*sheet);
    sheet->show();
}

bool CDirTreeView::adjustContextMenu(QMenu& menu) const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return false;
    const auto keepIf = [&menu](cmd::Id id, bool applies) {
        if (!applies) menu.removeAction(QvMainFrame().action(id));
    };
    const bool isFolder = CDirTreeCtrl::IsFolder(item);
    // An expanded folder offers collapsing and a closed one opening, so one of the two is left. A
    // file keeps opening and loses collapsing.
    keepIf(cmd::kTreeOpen, !(isFolder && item->isExpanded()));
    keepIf(cmd::kTreeCollapse, isFolder && item->isExpanded());
    keepIf(cmd::kTreeExplore, isFolder);
    keepIf(cmd::kOpenInOwnProgram, !isFolder);
    // The file is identified only when the item is not a folder, as this needs its path to lead to
    // a file. Images and unknown kinds lose the command.
    keepIf(cmd::kConvert, !isFolder && isDrawing(QvIdentifyFile(selectedPath())));
    return true;
}
