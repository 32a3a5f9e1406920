/*
 * Places the directory tree and a preview pane side by side and loads the selected file into the
 * pane. A preview is a real document made by the drawing or the document viewer template, but its
 * view goes into this frame's pane instead of a window of its own. Settings that a preview changes
 * are rolled back when the call ends. The frame restores its placement when it is first shown and
 * saves it before the tree view is destroyed.
 */
#include "viewer/shell/browser/tree_frame.h"

#include <QMdiArea>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QVBoxLayout>

#include "viewer/docview/document.h"
#include "viewer/docview/file_identification.h"
#include "viewer/resources/icons.h"
#include "viewer/shell/frames/main_frame.h"
#include "viewer/shell/frames/window_placement.h"

namespace {

constexpr char kPlacementKey[] = "TreeViewPos";
constexpr char kTreeWidthKey[] = "SplitterWidth";
constexpr char kThumbnailKey[] = "UseThumbnail";

/// What fills the pane while nothing is previewed.
class CDrawingPreviewView : public QFrame {
public:
    CDrawingPreviewView() {
        setBackgroundRole(QPalette::Midlight);
        setAutoFillBackground(true);
        (new QVBoxLayout(this))->setContentsMargins({});
    }
};

CQvBaseDoc* loadWith(TemplateIndex index, const std::string& path) {
    auto* document = static_cast<CQvBaseDoc*>(QvApp().GetTemplate(index).CreateNewDocument());
    // The flag is set before loading so that the document is already marked as a preview while it
    // reads the file.
    document->m_bPreview = true;
    if (document->OnOpenDocument(path)) return document;
    // A document that failed to load is closed here, so callers get either a loaded document or
    // null and have nothing to clean up.
    document->OnCloseDocument();
    return nullptr;
}

CQvBaseDoc* loadPreview(const std::string& path) {
    // Looking at a file is not opening it.
    const QScopedValueRollback recentFiles(QvApp().m_recentFiles);
    const FileKind kind = QvIdentifyFile(path);
    if (kind != kFileUnknown) {
        CQvBaseDoc* drawing = loadWith(kDrawingTemplate, path);
        // An image that does not load as a drawing gets a second try in the document viewer. Any
        // other recognised kind ends here with null, and an unknown kind goes straight to the
        // viewer.
        if (drawing || kind != kFileImage) return drawing;
    }
    return loadWith(kDocumentViewerTemplate, path);
}

}  // namespace

CDirTreeFrame::CDirTreeFrame()
    : m_usesThumbnail(QvApp().m_profile.GetInt(kApplicationSection, kThumbnailKey, 0)) {
    setWindowIcon(res::icon("tree"));
    // The command changes only the flag. A preview already on show stays as it is, and the next
    // `ShowPreview` uses the new value.
    on(cmd::kThumbnail, [this] { m_usesThumbnail = !m_usesThumbnail; }).checkedIf([this] {
        return m_usesThumbnail;
    });
}

QWidget* CDirTreeFrame::OnCreateClient(DocumentView* tree) {
    m_previewPane = new CDrawingPreviewView;
    m_splitter = new QSplitter;
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(tree);
    m_splitter->addWidget(m_previewPane);
    // Index 1 is the preview pane, so it takes the extra width when the frame grows.
    m_splitter->setStretchFactor(1, 1);
    return m_splitter;
}

void CDirTreeFrame::ActivateFrame(ShowCommand command) {
    // The stored layout is applied only while the frame is hidden. Later activations must not undo
    // what the user has moved or resized since.
    if (!isHidden()) return DocumentFrame::ActivateFrame(command);
    const Profile& profile = QvApp().m_profile;
    const auto stored =
        WindowPlacement::parse(profile.GetString(kApplicationSection, kPlacementKey));
    // A placement whose corner lies outside the present main window is ignored, as its title bar
    // could be out of reach.
    if (stored && mdiArea()->rect().contains(stored->normalArea.topLeft())) {
        setGeometry(stored->normalArea);
    }
    const bool fillsArea = stored && stored->showCommand == kShowMaximized;
    DocumentFrame::ActivateFrame(fillsArea ? kShowMaximized : command);

    const int storedWidth = profile.GetInt(kApplicationSection, kTreeWidthKey, 0);
    const int treeWidth = storedWidth > 0 ? storedWidth : width() / 2;
    // The widths are set after activation, when the splitter has its real size. With a splitter of
    // 780 and a stored width of 300 the preview gets 480; with 900 stored the difference is
    // negative and becomes 1.
    m_splitter->setSizes({treeWidth, std::max(m_splitter->width() - treeWidth, 1)});
}

void CDirTreeFrame::destroyView(DocumentView* view) {
    if (view == ownView()) {
        // `saveLayout` reads the width of the tree view, so it has to run before the base class
        // destroys that view.
        saveLayout();
        ClosePreview();
    }
    DocumentFrame::destroyView(view);
}

void CDirTreeFrame::saveLayout() const {
    Profile& profile = QvApp().m_profile;
    profile.WriteString(kApplicationSection, kPlacementKey,
                        WindowPlacement::of(*this, geometry()).text());
    profile.WriteInt(kApplicationSection, kTreeWidthKey, ownView()->width());
    profile.WriteInt(kApplicationSection, kThumbnailKey, m_usesThumbnail);
}

CommandRoute CDirTreeFrame::commandRoute() {
    CommandRoute route = DocumentFrame::commandRoute();
    route.insert(route.end(), {ownView(), m_preview.get()});
    return route;
}

CQvBaseDoc* CDirTreeFrame::previewDocument() const {
    // `m_preview` is a guarded pointer that turns null when the view is destroyed, so a closed
    // preview is not mistaken for a current one.
    return m_preview ? static_cast<CQvBaseDoc*>(m_preview->GetDocument()) : nullptr;
}

CQvBaseDoc* CDirTreeFrame::ShowPreview(const std::string& path) {
    const CMainFrame::BusyScope busy;
    const QScopedValueRollback usualOptions(QvApp().m_dwgOptions);
    // The old preview goes before the new file is loaded, so the pane stays empty when loading
    // fails.
    ClosePreview();
    CQvBaseDoc* document = loadPreview(path);
    if (!document) return nullptr;
    document->SetPathName(path, false);
    if (auto* drawing = dynamic_cast<CQvDoc*>(document)) drawing->m_bReadOnly = true;

    // These options must be in place before the view is created and updated. `usualOptions` puts
    // the user's own back on every way out.
    QvApp().m_dwgOptions.m_nInitialView = kInitialViewExtents;
    QvApp().m_dwgOptions.m_nUseThumbnail = m_usesThumbnail;
    m_preview = document->GetDocTemplate()->createView(*document);
    m_previewPane->layout()->addWidget(m_preview);
    m_preview->show();
    m_preview->OnInitialUpdate();
    return document;
}

bool CDirTreeFrame::ClosePreview() {
    if (Document* document = previewDocument()) document->OnCloseDocument();
    return true;
}
