/*
 * Sets up the window that shows a document, keeps its list of sheet views and switches its tools.
 * OnInitialUpdate makes the window's image, then the devices that draw into it, then the sheet
 * views that need those devices. The first sheet view supplies `m_pEngView`, and the sheets laid
 * over it are created with that engine view's map. Later changes come through OnUpdate, which adds
 * sheet views, asks for repaints or, when the document had no sheet at first, makes the first
 * sheet view late. SetTool ends the running gesture where needed before it changes the current
 * tool and its prompt.
 */
#include "viewer/docview/main_view.h"
#include "viewer/docview/unit_view.h"

#include <QKeyEvent>
#include <QTimer>
#include <cmath>

#include "viewengine/include/display_list.h"
#include "viewengine/include/drawing.h"
#include "viewer/docview/file_identification.h"
#include "viewer/docview/print_preview.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/markup/redline/entity_writer.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

/// The prompt that choosing a tool shows, and whether a redline must be ready for it.
struct ToolPrompt {
    int tool;
    // Null for a tool that is known but has no prompt of its own.
    const res::Text* prompt;
    bool needsRedlineCheck;
};

constexpr ToolPrompt kToolPrompts[] = {
    {cmd::kCopyWindow, &text::kPromptCopyWindow, false},
    {cmd::kZoomWindow, &text::kPromptZoomWindow, false},
    {cmd::kPan, &text::kPromptPan, false},
    {cmd::kMarkLine, &text::kPromptMarkLine, true},
    {cmd::kMarkCircle, &text::kPromptMarkCircle, true},
    {cmd::kMarkRectangle, &text::kPromptMarkBox, true},
    {cmd::kMarkCloud, &text::kPromptMarkCloud, true},
    {cmd::kMarkArrow, &text::kPromptMarkLine, true},
    {cmd::kMarkText, &text::kPromptMarkBox, true},
    {cmd::kMarkTextHeight, &text::kPromptMarkBox, true},
    {cmd::kMarkSketch, &text::kPromptMarkSketch, true},
    {cmd::kMarkNote, &text::kPromptMarkNote, true},
    {cmd::kMarkLink, &text::kPromptMarkLink, true},
    {cmd::kMeasureDistance, &text::kPromptMeasureDistance, false},
    {cmd::kMeasurePerimeter, &text::kPromptMeasurePath, false},
    {cmd::kMeasureArea, &text::kPromptMeasureArea, false},
    {cmd::kEntityInfo, &text::kPromptEntityInfo, false},
    {cmd::kCalibrate, &text::kPromptCalibrate, false},
    {cmd::kSelectMarkup, nullptr, false},
    {cmd::kMeasurePolyline, &text::kPromptMarkPolyline, false},
};

// Answers null for a tool outside the table. SetTool then neither checks for a redline nor shows a
// prompt, which differs from an entry whose `prompt` is null.
const ToolPrompt* promptOf(int tool) {
    for (const ToolPrompt& entry : kToolPrompts) {
        if (entry.tool == tool) return &entry;
    }
    return nullptr;
}

/// The ids whose prompt the tool table gives.
constexpr int kFirstPromptedTool = cmd::kCopyWindow;
// SetTool shows a table prompt only for ids from the first to the last of these two, so the id of
// a new entry must lie between them for its prompt to appear.
constexpr int kLastPromptedTool = cmd::kMeasurePolyline;

// SetTool keeps the redline selection when it changes to one of these tools.
bool isItemDrag(int tool) {
    return tool == cmd::kDragNoteTool || tool == cmd::kDragLinkTool ||
           tool == cmd::kDragSelectionTool;
}

constexpr double kDefaultImageResolution = 150.0;
// createSheetViews multiplies a redline text size up to this by the image's resolution; a larger
// one stays as it is.
constexpr double kLargestPointTextSize = 5.0;
/// What an engine view's extents operation answers for a drawing without extents.
constexpr int kNoExtents = -1;

}  // namespace

CQvView::CQvView()
    : m_savedModelView(QvUnitMapView3D()),
      m_savedPaperView(QvUnitMapView3D()),
      m_nDefaultTool(cmd::kZoomWindow),
      m_nTool(cmd::kZoomWindow),
      m_toolWorkBuffer(6144) {
    const CQvAppServices& app = QvApp();
    m_dwgOptions = app.m_dwgOptions;
    m_solidOptions = app.m_solidOptions;
    m_rasterOptions = app.m_rasterOptions;
    m_displayListOptions = app.m_displayListOptions;
    m_hpglOptions = app.m_hpglOptions;
    m_snapOptions = app.m_snapOptions;
    m_markerOptions = app.m_markerOptions;
    m_bAlternateShown = app.m_dwgOptions.m_nUseThumbnail != 0;
    // An empty pen table stays the application's.
    if (m_hpglOptions.m_pPens && !m_hpglOptions.m_pPens->empty()) m_hpglOptions.DetachPens();

    // Without tracking, Qt reports moves only while a button is held, and a tool could not follow
    // the pointer between two clicks.
    viewport()->setMouseTracking(true);
    // Qt no longer erases the viewport before a paint, so the paint event has to cover all that it
    // is asked to paint.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A bar whose range is empty is hidden.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    bindViewCommands();
    bindNavigationCommands();
    bindToolCommands();
    bindMeasureCommands();
    bindRedlineCommands();
    // After the markup's: Edit Copy and Cut take a measurement as well as markup.
    bindListCommands();
    bindPrintCommands();
    bindSpaceCommands();
    bindViewPointCommands();
    bindSnapCommands();
}

CQvView::~CQvView() {
    m_glideTimer.stop();
    m_wheelTimer.stop();
    // The band ends while the screen device that it is drawn on still exists.
    if (m_polyline.points) rubPolylineEnd(m_screenDevice.device, &m_polyline, 1);
    // The current engine view's map is its sheet view's, and goes with it.
    m_pEngView = nullptr;
    // The sheet views were created on the devices freed below, so they go first.
    m_sheetViews.clear();
    m_pOffListSheetVw.reset();
    if (m_pDisplayListDevice) {
        devFree(m_pDisplayListDevice->device);
        *m_pDisplayListDevice = {};
        m_pDisplayListDevice.reset();
    }
    devFree(m_screenDevice.device);
}

double CQvView::pixelRatio() const {
    return viewport()->devicePixelRatioF();
}

QSize CQvView::clientSize() const {
    // QSize rounds each side to the nearest whole pixel: at a ratio of 1.25, a viewport of 801 by
    // 600 gives 1001 by 750.
    return viewport()->size() * pixelRatio();
}

CQvDoc* CQvView::GetDocument() const {
    // The cast is unchecked, so this view may only be attached to a CQvDoc.
    return static_cast<CQvDoc*>(DocumentView::GetDocument());
}

const CQvDevice& CQvView::displayListDevice() const {
    // One empty device stands in until createDevices has succeeded, because the method has to
    // answer a reference.
    static const CQvDevice kNone;
    return m_pDisplayListDevice ? *m_pDisplayListDevice : kNone;
}

// The sheet views

int CQvView::AddSheetView(std::unique_ptr<CQvSheetVw> view) {
    m_sheetViews.push_back(std::move(view));
    return 1;
}

int CQvView::RemoveSheetView(int index) {
    if (m_sheetViews.empty()) return 1;
    if (index < 0 || index >= GetSheetVwCount()) return 0;
    const bool wasThere = m_sheetViews[index] != nullptr;
    m_sheetViews.erase(m_sheetViews.begin() + index);
    // Keeps the overlay index on the same sheet view. With the overlay at 3, removing 1 moves it
    // to 2, removing 3 sets it to -1 and removing 4 leaves it alone.
    if (m_nRedlineOverlay == index) {
        m_nRedlineOverlay = -1;
    } else if (m_nRedlineOverlay > index) {
        --m_nRedlineOverlay;
    }
    return wasThere ? 1 : 0;
}

CQvSheetVw* CQvView::GetFirstSheetVw() const {
    return m_sheetViews.empty() ? nullptr : m_sheetViews.front().get();
}

CQvSheetVw* CQvView::GetSheetVw(int index) const {
    // This also covers redlineOverlay, whose index of -1 for no overlay gives null here.
    if (index < 0 || index >= GetSheetVwCount()) return nullptr;
    return m_sheetViews[index].get();
}

CQvSheetVw* CQvView::redlineOverlay() const {
    return GetSheetVw(m_nRedlineOverlay);
}

bool CQvView::FillRedlineLayerCombo(QComboBox& combo) {
    // The cast gives null both without an overlay and for one that is not a drawing view, and
    // either way the answer is false.
    auto* overlay = dynamic_cast<CQvOzraVw*>(redlineOverlay());
    return overlay && overlay->FillLayerCombo(combo) == 0;
}

void CQvView::appendSheetView(std::unique_ptr<CQvSheetVw> view) {
    view->m_pView = this;
    AddSheetView(std::move(view));
}

bool CQvView::isDrawingSheetView(const CQvSheetVw* view) const {
    return dynamic_cast<const CQvOzraVw*>(view) != nullptr;
}

bool CQvView::isRedlineSheetView(const CQvSheetVw* view) const {
    return view && view->m_pSheet && view->m_pSheet->IsRedline();
}

bool CQvView::isImageSheetView(const CQvSheetVw* view) const {
    return dynamic_cast<const CQvImgAccVw*>(view) != nullptr;
}

bool CQvView::showsImage() const {
    return m_pEngView && m_pEngView->view && viewGetType(m_pEngView->view) == kImageType;
}

// The initial update

void CQvView::OnInitialUpdate() {
    SetTool(cmd::kDefaultTool);
    const QSize client = clientSize();
    // A window without area still gets an image of one pixel.
    m_window.setImage(canvas::Image(std::max(client.width(), 1), std::max(client.height(), 1)));
    // On a screen with a pixel ratio of 2 the image has twice the pixels each way, and its
    // resolution is doubled to match.
    m_window.setResolution(int(std::lround(canvas::kScreenResolution * pixelRatio())));
    if (!createDevices()) return;
    createSheetViews();
}

bool CQvView::createDevices() {
    const QSize client = clientSize();
    // The edges are inclusive: a client 800 pixels wide runs from 0 to 799.
    const LongRect rect{0, 0, client.width() - 1, client.height() - 1};
    const VelithDevLocal listed{
        &m_window, &m_window, &m_window, rect, 0, m_bForcedBackground ? 1u : 0u, nullptr};
    DevRecord* list = devVelithNew(&listed);
    if (!list) {
        // `m_pDisplayListDevice` stays null and OnInitialUpdate makes no sheet views.
        QvErrorBox(text::kNoDisplayListDevice);
        return false;
    }
    m_pDisplayListDevice = std::make_unique<CQvDevice>();
    m_pDisplayListDevice->Attach(list);

    const devWIN2Local direct{&m_window, &m_window, rect, 0};
    m_screenDevice.Attach(devWIN2New(&direct));
    return true;
}

void CQvView::createSheetViews() {
    CQvDoc* document = GetDocument();
    // The view then stays without an engine view until OnUpdate finds a first sheet and calls
    // addFirstSheetView.
    if (!document || !document->GetFirstSheet()) return;
    CQvSheet& first = *document->GetFirstSheet();

    if (document->m_pThumbnail) {
        m_pOffListSheetVw = document->m_pThumbnail->CreateSheetVw(m_screenDevice);
        if (m_pOffListSheetVw) m_pOffListSheetVw->m_pView = this;
    }
    m_pAlternateSheetVw = m_pOffListSheetVw.get();
    // Without a thumbnail view the option is switched off, or the swap further down would put a
    // null at the front of the list.
    if (!m_pAlternateSheetVw) m_bAlternateShown = false;

    // An image is drawn straight to the screen device, any other first sheet through the display
    // list.
    std::unique_ptr<CQvSheetVw> view =
        first.CreateSheetVw(first.IsImage() ? m_screenDevice : *m_pDisplayListDevice);
    if (!view) return;
    first.m_pSheetVw = view.get();
    appendSheetView(std::move(view));
    CQvSheetVw& shown = *GetFirstSheetVw();
    devVelithSetDC(m_pDisplayListDevice->device, &m_window, &m_window, &m_window);
    shown.ApplyDisplaySettings();

    m_pEngView = shown.GetEngView();
    // This changes only the view's own copy of the options, not the application's.
    if (!shown.m_bCanSnap) m_snapOptions.m_wSnapModes = 0;
    mapUpdate(m_pEngView->viewMap);
    if (isDrawingSheetView(&shown)) {
        DwgRecord* drawing = static_cast<DwgRecord*>(viewGetData(m_pEngView->view));
        dwgSetUserData(drawing, 0);
        dwgSetUserCount1(drawing, 0);
    }
    m_pMainSheetVw = &shown;

    applyInitialView();

    // Sheets laid over the first.
    for (int index = 1; index < document->GetSheetCount(); ++index) {
        CQvSheet* sheet = document->GetSheet(index);
        if (!sheet) continue;
        std::unique_ptr<CQvSheetVw> over = sheet->NewView(m_pEngView->viewMap, m_screenDevice);
        if (over) appendSheetView(std::move(over));
    }

    RefreshPlanFlag();
    // Gives Zoom Previous a view to return to from the start, taken before the fitting below.
    SavePreviousView();
    mapUpdate(m_pEngView->viewMap);
    Rect2 extents{};
    m_pEngView->CurrentExtents(extents);
    const bool hasArea = extents.x1 > extents.x0 && extents.y1 > extents.y0;
    // The extents of a redline of texts alone may have no area: it is fitted to its texts.
    const bool isRedline = QvIsRedlineDrawing(first.drawing());
    if (hasArea || isRedline) {
        if (hasArea) {
            document->m_drawingWidth = extents.x1 - extents.x0;
            document->m_drawingHeight = extents.y1 - extents.y0;
        }
        const QSize client = clientSize();
        // The port ends at the last pixel, like the rectangle of the devices.
        const Rect2 port{0, 0, double(client.width() - 1), double(client.height() - 1)};
        mapSetPort(m_pEngView->viewMap, &port);
        const int initialView = QvInitialViewOf(first.drawing(), m_dwgOptions.m_nInitialView);
        // The second pass, now that the port has the window's size. A redline is fitted to what it
        // draws, and kInitialViewSaved keeps what the first pass set. Otherwise the extents are
        // tried: a drawing without any falls back to the start view, and the margin is added only
        // when the extents were really set.
        if (isRedline) {
            fitExtents();
        } else if (initialView != kInitialViewSaved) {
            const int fitted = m_pEngView->Extents();
            if (fitted == kNoExtents) m_pEngView->StartView();
            if (fitted == DWG_OK) leaveExtentsMargin();
        }
        mapUpdate(m_pEngView->viewMap);
    }

    if (m_bAlternateShown) {
        // Only the ownership changes places, so the raw pointers to both sheet views stay valid:
        // `m_pMainSheetVw` still names the file's own view, now held outside the list, and the
        // engine view must follow the one that came in.
        std::swap(m_sheetViews.front(), m_pOffListSheetVw);
        m_pEngView = m_pAlternateSheetVw->GetEngView();
    }
    mapUpdate(m_pEngView->viewMap);
    UpdateScrollBars();

    if (document->m_bReadOnly) m_bReadOnly = true;
    m_dwgOptions.m_nDrawingUnits = document->m_nUnits;
    m_dwgOptions.m_nDrawingPrecision = document->m_nUnitsPrecision;
    if (showsImage() && document->m_redOptions.m_dTextSize <= kLargestPointTextSize) {
        const auto* image = static_cast<const QvImgObject*>(viewGetData(m_pEngView->view));
        const int resolution = QvImgGetXResolution(image);
        // A size of 0.2 at a resolution of 300 becomes 60, and at an unknown resolution 30. The
        // size belongs to the document, and since 60 is above kLargestPointTextSize, a further
        // view of the same document does not scale it again.
        document->m_redOptions.m_dTextSize *=
            resolution > 0 ? double(resolution) : kDefaultImageResolution;
    }
}

/// The first pass of the initial view, and the space that it shows.
void CQvView::applyInitialView() {
    // Both branches run the start view and the extents, and the one that runs last decides what is
    // shown. The margin belongs to the extents, so it is left out where the start view comes last.
    if (GetDocument()->initialView() == kInitialViewExtents) {
        m_pEngView->StartView();
        if (m_pEngView->Extents() == DWG_OK) leaveExtentsMargin();
    } else {
        m_pEngView->Extents();
        m_pEngView->StartView();
    }
    CQvSheetVw& shown = *GetFirstSheetVw();
    // Without paper space in the sheet the engine is not asked, and the state is kNoPaperSpace,
    // not model space.
    if (!shown.m_pSheet || !shown.m_pSheet->m_bAnyPaperSpace) {
        m_nPaperSpace = kNoPaperSpace;
    } else {
        m_nPaperSpace = m_pEngView->GetPaperSpace();
        shown.m_nPaperSpace = m_nPaperSpace;
    }
}

// Updates from the document

void CQvView::OnUpdate(DocumentView*, UpdateHint hint, CQvSheet* sheet) {
    CQvDoc* document = GetDocument();
    if (document) m_bReadOnly = document->m_bReadOnly;
    // Ending the tool needs no sheet, so it comes before the return for a null `sheet`.
    if (hint == kHintEndTool) FinishTool();
    if (m_pPrintPreview) m_pPrintPreview->OnUpdate(hint);
    if (!sheet) return;
    // Whatever the hint, the sheet view made here is that of the document's first sheet, which
    // need not be `sheet`. The hint is not handled any further, as the new view is complete.
    if (!m_pEngView) {
        if (document && document->GetFirstSheet()) addFirstSheetView(*document->GetFirstSheet());
        return;
    }
    switch (hint) {
        case kHintSheetAdded:
            if (auto view = sheet->NewView(m_pEngView->viewMap, m_pEngView->device)) {
                appendSheetView(std::move(view));
            }
            break;
        case kHintRedlineAdded:
            addRedlineSheetView(*sheet);
            break;
        case kHintViewChanged:
            break;
        case kHintViewChangedRepaint:
            m_bViewChanged = true;
            InvalidateView(true);
            break;
        case kHintRepaint:
            InvalidateView(true);
            // Returns where the other cases break, to pass by the last line, which marks the
            // display list for rebuilding.
            return;
        case kHintDisplaySettings:
            applyDisplaySettingsToAll();
            InvalidateView(true);
            UpdateScrollBars();
            break;
        case kHintRebuildDisplayList:
            OnRebuildDisplayList();
            break;
        case kHintEndTool:
            break;
    }
    m_bViewChanged = true;
}

/// The document had no sheet when the view was made.
void CQvView::addFirstSheetView(CQvSheet& sheet) {
    // Null when createDevices failed or has not run yet.
    if (!m_pDisplayListDevice) return;
    std::unique_ptr<CQvSheetVw> view = sheet.CreateSheetVw(*m_pDisplayListDevice);
    if (!view) return;
    appendSheetView(std::move(view));
    CQvSheetVw& shown = *GetFirstSheetVw();
    shown.ApplyDisplaySettings();
    m_pEngView = shown.GetEngView();
    m_pMainSheetVw = &shown;
    m_nPaperSpace = sheet.m_bAnyPaperSpace ? m_pEngView->GetPaperSpace() : kNoPaperSpace;
    mapUpdate(m_pEngView->viewMap);
}

void CQvView::addRedlineSheetView(CQvSheet& sheet) {
    // The overlay is created with the map of the current engine view, but on the screen device and
    // not on that of the display list.
    std::unique_ptr<CQvSheetVw> view = sheet.NewView(m_pEngView->viewMap, m_screenDevice);
    if (!view) return;
    appendSheetView(std::move(view));
    // Has to be set before redlineOverlay is called below, which looks the new view up by this
    // index.
    m_nRedlineOverlay = GetSheetVwCount() - 1;
    CQvSheetVw& overlay = *redlineOverlay();
    overlay.ApplyDisplaySettings();
    CQvEngView& binding = *overlay.GetEngView();
    viewDwgRefreshLayers(binding.view, 1);
    const CRedOptGroup& options = GetDocument()->m_redOptions;
    QvEnsureRedlineLayer(binding.view, options.m_strLayer, true);
    QvSetRedlineLayerColor(binding.view, options.m_nColor1);
    // The overlay must show the same space as the drawing. Model space and a drawing without paper
    // space both give 0.
    binding.SetPaperSpace(m_nPaperSpace == kPaperSpaceShown ? 1 : 0);
    mapUpdate(binding.viewMap);
}

void CQvView::applyDisplaySettingsToAll() {
    for (const auto& view : m_sheetViews) view->ApplyDisplaySettings();
}

// Tools

int CQvView::SetTool(int tool) {
    const int previous = m_nTool;
    // Ends a running gesture, except on a change to kMarkText or while kSelectMarkup is current.
    // The next test ends a selection band, but only one that is tracked without the mouse being
    // captured.
    if (tool != cmd::kMarkText && m_nTool != cmd::kSelectMarkup) FinishTool();
    if (m_nTool == cmd::kSelectMarkup && m_bTracking && !m_bCaptured) FinishTool();

    if (tool == cmd::kSelectMarkup) {
        m_nDefaultTool = cmd::kSelectMarkup;
        m_nTool = cmd::kSelectMarkup;
        // Selecting has no prompt of its own; the last tool's must not stay behind.
        SetPrompt(kPromptPane, {}, false);
        return previous;
    }
    // The note-moving tool moves the selected note: it keeps the selection too.
    const bool keepsSelection = isItemDrag(tool) || tool == cmd::kPlaceItemTool;
    if (!keepsSelection && m_nTool == cmd::kSelectMarkup) ClearRedlineSelection();
    if (tool == cmd::kZoomWindow) {
        m_nDefaultTool = cmd::kZoomWindow;
        m_nTool = cmd::kZoomWindow;
        SetPrompt(kPromptPane, text::kPromptZoomWindow, false);
        return previous;
    }
    if (tool == cmd::kDefaultTool) {
        // Goes back to the tool that one of the two branches above stored, or to the kZoomWindow
        // of the constructor.
        m_nTool = m_nDefaultTool;
        if (m_nTool == cmd::kZoomWindow) SetPrompt(kPromptPane, text::kPromptZoomWindow, false);
        if (m_nTool == cmd::kSelectMarkup) SetPrompt(kPromptPane, {}, false);
        return previous;
    }
    // Choosing the current tool a second time switches it off, back to the default one.
    m_nTool = tool == m_nTool ? m_nDefaultTool : tool;

    const ToolPrompt* entry = promptOf(m_nTool);
    // The measuring tools write markup too while their results go into the redline.
    const bool needsRedline =
        entry && (entry->needsRedlineCheck || ToolNeedsRedline(*this, m_nTool));
    if (needsRedline && CheckRedlineReady() == kRedlineNotReady) {
        m_nTool = m_nDefaultTool;
        // A refusal looks the same to the caller as success, since both answer the former tool;
        // GetTool tells which tool is current now.
        return previous;
    }
    if (m_nTool >= kFirstPromptedTool && m_nTool <= kLastPromptedTool && entry && entry->prompt) {
        SetPrompt(kPromptPane, *entry->prompt, false);
    }
    return previous;
}

void CQvView::SetPrompt(int pane, const QString& text, bool inputMode) {
    const bool isKnownPane = pane >= 0 && pane < std::ssize(m_paneTextCounts);
    // Texts shown at once are counted as well as postponed ones. If a paint postpones a text as
    // number 5 and a press then gives number 6, the postponed call finds 6 and drops its text. A
    // pane outside the array has no count, so its text is shown regardless.
    const unsigned count = isKnownPane ? ++m_paneTextCounts[pane] : 0;
    // The status bar shows a prompt at once, which a paint must not ask for: it waits, and gives
    // way to any text that the pane is given before it shows, such as the prompt of a press.
    if (m_bInPaintEvent) {
        // With the view as the context object, Qt drops the call if the view is destroyed first.
        // The text is captured by value because the reference may be gone by then.
        QTimer::singleShot(0, this, [this, pane, text, inputMode, count, isKnownPane] {
            if (isKnownPane && m_paneTextCounts[pane] != count) return;
            QvSetFramePrompt(this, pane, text, inputMode);
        });
        return;
    }
    QvSetFramePrompt(this, pane, text, inputMode);
}

int CQvView::SavePreviousView() {
    if (!m_pEngView) return -1;
    // Each space has a slot of its own, and `m_nPreviousView` tells which was filled last. A
    // drawing without paper space uses the model slot.
    if (m_nPaperSpace == kPaperSpaceShown) {
        m_nPreviousView = kPreviousPaperView;
        mapGet3D(m_pEngView->viewMap, &m_savedPaperView);
    } else {
        m_nPreviousView = kPreviousModelView;
        mapGet3D(m_pEngView->viewMap, &m_savedModelView);
    }
    return 0;
}

// Keys and activation

void CQvView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter first completes a measuring gesture; only when none is active does it go to
            // the redline tools.
            if (!finishGestureByKey()) RedlineOnChar();
            break;
        case Qt::Key_Escape:
            // The first Escape cancels the point being picked, the next one leaves the tool.
            if (!isGestureRunning()) SetTool(cmd::kDefaultTool);
            // Runs for either Escape. During a gesture it runs alone, so the gesture is cancelled
            // while the tool stays chosen.
            FinishTool();
            break;
        default:
            DocumentView::keyPressEvent(event);
            break;
    }
}

bool CQvView::isGestureRunning() const {
    return m_bTracking || (IsMeasureTool(m_nTool) && m_bToolActive);
}

bool CQvView::finishGestureByKey() {
    // False tells keyPressEvent that the key was not used.
    if (!m_pEngView || !IsMeasureTool(m_nTool) || !m_bToolActive) return false;
    bindWindowDevice();
    MeasureFinishByKey(m_nTool);
    // The drawing goes into the window's image, which reaches the screen only with the paint asked
    // for here.
    showWindowPixels();
    return true;
}

void CQvView::OnActivateView(bool isActive) {
    DocumentView::OnActivateView(isActive);
    if (isActive) OnQueryNewPalette();
}

CQvView* QvGetActiveView() {
    // Answers null when no view is active or the active one is of another class, so callers have
    // to test the result.
    return dynamic_cast<CQvView*>(QvMainFrame().GetActiveView());
}
