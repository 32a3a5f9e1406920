// How the main view paints: the display list is filled when the view changed, and replayed
// otherwise; redlines are drawn on top.

#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>
#include <cstdio>

#include "platform/canvas/qt/conversions.h"
#include "viewengine/include/display_list.h"
#include "viewengine/include/drawing.h"
#include "viewengine/include/renderers.h"
#include "viewer/docview/abort_handlers.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/services/application_services.h"
#include "viewer/support/messages.h"
#include "viewer/support/notice_dialog.h"

namespace {

bool cannotReadFile(int status) {
    return status == DWG_ERR_OPEN || status == DWG_ERR_VERSION;
}

canvas::Color backgroundColor(int mode) {
    switch (mode) {
        case kBackgroundWhite:
            return canvas::kWhite;
        case kBackgroundGrey:
            return canvas::rgb(192, 192, 192);
        default:
            return canvas::kBlack;
    }
}

/// The notice for objects that a draw left out; empty when there is none to give.
QString undrawnNotice(DwgRecord* drawing) {
    std::int32_t secondCount = 0;
    std::int32_t undrawn = 0;
    dwgGetUserCount1(drawing, &secondCount);
    dwgGetUserData(drawing, &undrawn);
    if (secondCount > 0 || undrawn <= 0) return {};
    if (dwg_isUsingAcis()) {
        return undrawn == 1 ? text::kUndrawnSolid() : text::kUndrawnSolids(undrawn);
    }
    return undrawn == 1 ? text::kUndrawnObject() : text::kUndrawnObjects(undrawn);
}

}  // namespace

// The paint

void CQvView::paintEvent(QPaintEvent*) {
    if (m_bWindowInvalid && !m_bPrinting) {
        m_bInPaintEvent = true;
        if (std::exchange(m_bEraseAsked, false)) eraseBackground(m_window);
        const bool isNewPicture = m_bViewChanged;
        OnDraw(m_window);
        m_bInPaintEvent = false;
        // A zoom moves the drawing under a pointer that has not moved.
        if (isNewPicture) showCoordinatesUnderPointer();
    }
    QImage shown = canvas::sharedQImage(m_window.image());
    shown.setDevicePixelRatio(pixelRatio());
    QPainter painter(viewport());
    painter.drawImage(QPointF(0, 0), shown);
}

bool CQvView::isDisplayListPaint() const {
    return devGetDriverID(m_pEngView->device.device) == DEV_DRIVER_DISPLAY_LIST;
}

void CQvView::OnDraw(canvas::Surface& surface) {
    const bool isPrinting = surface.kind() == canvas::SurfaceKind::Printer;
    if (m_bPrinting && !isPrinting) return;
    if (!isPrinting && !m_bWindowInvalid) return;
    if (!m_pEngView) return;
    m_bPainted = true;
    const bool isListPaint = isDisplayListPaint();
    if (m_bPainting) {
        if (isListPaint) devFlush(m_pEngView->device.device);
        return;
    }
    if (!isListPaint && !m_pPalette) OnQueryNewPalette();

    CQvDoc* document = GetDocument();
    if (!document) return;
    m_bPainting = true;
    if (document->m_bReadOnly) m_bReadOnly = true;
    const CWaitCursor waiting;

    DrawOutcome outcome = DrawOutcome::Drawn;
    if (m_bViewChanged && !isPrinting) {
        // One pass: the picture starts blank and is drawn at once.
        devClear(m_pEngView->device.device);
        if (!m_sheetViews.empty()) GetFirstSheetVw()->m_bRepopulate = true;
        m_bViewChanged = false;
    }
    if (m_sheetViews.empty()) {
        outcome = DrawOutcome::Drawn;
    } else if (isPrinting || GetFirstSheetVw()->m_bRepopulate) {
        outcome = drawSheetViews(surface, isPrinting);
    } else {
        outcome = replaySheetViews(surface);
    }
    // A failed paint leaves the picture as it was, and is not tried again until asked.
    if (!isPrinting && outcome != DrawOutcome::NoticeShown) m_bWindowInvalid = false;
    if (isPrinting && outcome == DrawOutcome::Failed) m_bPrintDrawFailed = true;
    m_bPainting = false;
}

CQvView::DrawOutcome CQvView::drawSheetViews(canvas::Surface& surface, bool isPrinting) {
    const bool isListPaint = isDisplayListPaint();
    for (const auto& view : m_sheetViews) {
        const int status = view->Draw({&surface, &surface, isPrinting});
        if (status == kDrawStopped && m_displayListOptions.m_nDL4) askForRepopulation();
        if (cannotReadFile(status)) return DrawOutcome::Failed;
        // A page that lacks what did not fit in memory is no print of the drawing.
        if (isPrinting && status == DWG_ERR_MEMORY) return DrawOutcome::Failed;
        // Nor one that lacks the pixels of an image that could not be read.
        if (isPrinting && status == DWG_ERR_READ) {
            reportUnreadImage();
            return DrawOutcome::Failed;
        }
        mapSetSubmap(view->GetEngView()->viewMap, m_screenDevice.map);
        // On screen the rest of the drawing stands, and drawing it again would not read the image.
        const bool isDrawn = status == DWG_OK || status == DWG_ERR_READ;
        view->m_bRepopulate = !(isDrawn && isListPaint);
    }
    return finishDrawing(surface, isPrinting);
}

void CQvView::reportUnreadImage() {
    const QString file = QString::fromUtf8(viewDwg13UnreadImage());
    std::fprintf(stderr, "Brisca: %s\n", qUtf8Printable(text::kImageNotReadWhole(file)));
}

CQvView::DrawOutcome CQvView::finishDrawing(canvas::Surface& surface, bool isPrinting) {
    CQvSheetVw* last = m_sheetViews.back().get();
    const bool isPlainDrawing = isDrawingSheetView(last) && !isRedlineSheetView(last);
    if (isPlainDrawing && !isPrinting) devFlush(m_pEngView->device.device);
    if (isImageSheetView(last)) {
        GetFirstSheetVw()->m_bRepopulate = true;
        if (!m_bAlternateShown && hasRedlineOverlay()) {
            const int status = redlineOverlay()->Draw({&surface, &surface, isPrinting});
            if (cannotReadFile(status)) return DrawOutcome::Failed;
        }
        return DrawOutcome::Drawn;
    }
    m_bViewChanged = false;
    if (isPlainDrawing && showUndrawnNotice()) return DrawOutcome::NoticeShown;
    return DrawOutcome::Drawn;
}

CQvView::DrawOutcome CQvView::replaySheetViews(canvas::Surface& surface) {
    devFlush(m_pEngView->device.device);
    if (m_bAlternateShown) return DrawOutcome::Drawn;
    for (const auto& view : m_sheetViews) {
        if (!isRedlineSheetView(view.get())) continue;
        if (cannotReadFile(view->Draw({&surface, &surface, false}))) return DrawOutcome::Failed;
    }
    return DrawOutcome::Drawn;
}

/// Once for each drawing. The notice waits until the paint is over, and the window is then
/// painted again.
bool CQvView::showUndrawnNotice() {
    auto* drawing = static_cast<DwgRecord*>(viewGetData(m_pEngView->view));
    const QString notice = undrawnNotice(drawing);
    std::int32_t undrawn = 0;
    dwgGetUserData(drawing, &undrawn);
    if (undrawn > 0) dwgSetUserData(drawing, -1);
    const CQvAppServices& app = QvApp();
    if (notice.isEmpty() || !app.m_notifyOptions.m_nDrawNotice || app.m_bBatchMode) return false;
    QTimer::singleShot(0, this, [view = QPointer<CQvView>(this), notice] {
        CQvNoticeDlg(notice, view).DoModal();
        if (view) view->viewport()->update();
    });
    return true;
}

void CQvView::eraseBackground(canvas::Surface& surface) {
    if (m_pEngView && isDisplayListPaint()) return;
    surface.fillRect(surface.clipBox(), {backgroundColor(GetBackgroundMode())});
}

void CQvView::askForRepopulation() {
    VelithDLSetPopulate(m_pEngView->view, 1);
    VelithDLSetValid(m_pEngView->view, 0);
}

// Marking the view for a new picture

void CQvView::Redraw() {
    m_bViewChanged = true;
    InvalidateView(true);
}

void CQvView::OnRebuildDisplayList() {
    if (m_pEngView && isDrawingSheetView(GetFirstSheetVw())) askForRepopulation();
    m_bViewChanged = true;
    InvalidateView(true);
}

bool CQvView::NeedsRedraw() const {
    if (!GetDocument() || m_sheetViews.empty()) return false;
    if (m_bViewChanged) return true;
    return std::ranges::any_of(m_sheetViews, [](const auto& view) { return view->m_bRepopulate; });
}

bool CQvView::isClearedByNextPaint() const {
    return m_bViewChanged && !m_bPainting && !m_bPrinting;
}

void CQvView::InvalidateView(bool clearDevice) {
    // A paint for a changed view clears the device before it draws, and nothing shows the window
    // before that paint; a clear now would be cleared and shown again.
    const bool isClearedLater = isClearedByNextPaint();
    if (clearDevice && !isClearedLater && m_pEngView && m_pEngView->device.device) {
        devClear(m_pEngView->device.device);
    }
    m_bWindowInvalid = true;
    if (clearDevice) m_bEraseAsked = true;
    viewport()->update();
    m_lastTracked = {-1.0, -1.0};
    m_bMarkerShown = false;
}

// A new size

// Both the view and its viewport tell of a new size; the viewport's is the one that counts.
void CQvView::resizeEvent(QResizeEvent* event) {
    DocumentView::resizeEvent(event);
    const QSize client = clientSize();
    if (client == m_clientSize) return;
    m_clientSize = client;
    OnSize(client.width(), client.height());
}

void CQvView::OnSize(int width, int height) {
    if (!m_pEngView) return;
    FinishTool();
    if (!GetDocument() || width <= 0 || height <= 0) return;
    m_window.setImage(canvas::Image(width, height));
    m_window.setResolution(int(std::lround(canvas::kScreenResolution * pixelRatio())));
    resetDevices(width, height);
    UpdateScrollBars();
    applyDisplaySettingsToAll();
    // A reset device has its own palette again, and an image keeps its own inverted colours.
    if (m_bInverted && !showsImage()) {
        m_bInverted = false;
        OnToggleInvert();
    }
    m_bViewChanged = true;
    InvalidateView(true);
}

void CQvView::resetDevices(int width, int height) {
    const LongRect rect{0, 0, width - 1, height - 1};
    const VelithDevLocal listed{
        &m_window, &m_window, &m_window, rect, 0, m_bForcedBackground ? 1u : 0u, nullptr};
    const devWIN2Local direct{&m_window, &m_window, rect, 0};
    if (isDisplayListPaint()) {
        Rect2 window{};
        mapGetWindow(m_pEngView->viewMap, &window);
        devReset(m_pDisplayListDevice->device, &listed, sizeof listed);
        VelithDLSetScreenRect(m_pEngView->view, &rect);
        if (!m_displayListOptions.m_nDL4) keepScaleAndCentre(window, width, height);
        const Rect2 port{0, 0, double(width - 1), double(height - 1)};
        mapSetPort(m_pEngView->viewMap, &port);
        mapUpdate(m_pEngView->viewMap);
        if (!m_bPainted) {
            const int initialView = GetDocument()->initialView();
            if (initialView == kInitialViewSaved) showStartViewAgain();
            if (initialView == kInitialViewExtents) ZoomExtents();
        }
    } else {
        devReset(m_pEngView->device.device, &direct, sizeof direct);
        // An image is fitted to the port, which must follow the window as the list's does.
        const Rect2 port{0, 0, double(width - 1), double(height - 1)};
        mapSetPort(m_pEngView->viewMap, &port);
        mapUpdate(m_pEngView->viewMap);
    }
    devReset(m_screenDevice.device, &direct, sizeof direct);
}

void CQvView::showStartViewAgain() {
    const int chosenSpace = m_nPaperSpace;
    OnViewStartView();
    // A space chosen since the view was made, as on the command line, holds over the stored one.
    if (chosenSpace != kNoPaperSpace && m_nPaperSpace != chosenSpace) SetPaperSpace(m_nPaperSpace);
}

void CQvView::keepScaleAndCentre(const Rect2& oldWindow, int width, int height) {
    Rect2 port{};
    mapGetPort(m_pEngView->viewMap, &port);
    const double scale = (oldWindow.x1 - oldWindow.x0) / (port.x1 - port.x0 + 1);
    const double centreX = (oldWindow.x0 + oldWindow.x1) / 2;
    const double centreY = (oldWindow.y0 + oldWindow.y1) / 2;
    const double halfWidth = scale * width / 2;
    const double halfHeight = scale * height / 2;
    const Rect2 window{centreX - halfWidth, centreY - halfHeight, centreX + halfWidth,
                       centreY + halfHeight};
    mapSetWindow(m_pEngView->viewMap, &window);
}
