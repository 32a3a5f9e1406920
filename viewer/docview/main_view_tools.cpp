// The mouse in the main view: each press, move and release goes to the current tool. A tool
// starts a rubber band at the press and completes at the release, or at a second click when the
// pointer did not move while the button was held.

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QMouseEvent>

#include "platform/canvas/recording.h"
#include "platform/desktop/clipboard.h"
#include "viewengine/include/surface_device.h"
#include "viewer/docview/dialogs/input_dialogs.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/image_functions.h"
#include "viewer/resources/cursors.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/services/application_services.h"
#include "viewer/services/main_frame_services.h"

namespace {

/// A pointer that has moved this far in x or in y has dragged.
constexpr double kDragDistance = 16.0;

// Real-time zoom: the factor of each pixel up or down, and its bound.
constexpr double kZoomPerPixel = 0.02;
// In pixels. At 5 up the linear factor is 1 + 0.02 * 5 = 1.1 and at 5 down it is 0.9, the same as
// the two fixed steps, so the zoom does not jump where the bound takes over.
constexpr double kLargestZoomStep = 5.0;
constexpr double kZoomStepIn = 1.1;
constexpr double kZoomStepOut = 0.9;

enum class Band { None, Line, Rectangle, Circle, Polyline };

/// The rubber band that a tool draws.
Band bandOf(int tool) {
    // updateBandOf and endBandOf both choose by this table, so a band is moved and ended as the
    // same kind. The tool that begins it has to begin that kind too.
    switch (tool) {
        case cmd::kCopyWindow:
        case cmd::kZoomWindow:
        case cmd::kMarkRectangle:
        case cmd::kMarkText:
        case cmd::kMarkTextHeight:
        case cmd::kSelectMarkup:
            return Band::Rectangle;
        case cmd::kPan:
        case cmd::kMarkLine:
        case cmd::kMarkArrow:
        case cmd::kCalibrate:
            return Band::Line;
        case cmd::kMarkCircle:
            return Band::Circle;
        case cmd::kMarkCloud:
        case cmd::kMarkSketch:
        case cmd::kMarkLink:
            return Band::Polyline;
        default:
            return Band::None;
    }
}

/// The tools that collect corners until they are finished.
bool isMultiVertex(int tool) {
    // For these tools a release or a further click adds to the work without ending the tracking.
    return tool == cmd::kMarkCloud || tool == cmd::kMarkLink || tool == cmd::kMeasurePerimeter ||
           tool == cmd::kMeasureArea || tool == cmd::kMeasurePolyline;
}

/// The tools whose points Shift keeps horizontal or vertical.
bool isLineLike(int tool) {
    return tool == cmd::kMarkLine || tool == cmd::kMarkLink || tool == cmd::kMeasureDistance ||
           tool == cmd::kMeasurePerimeter || tool == cmd::kMeasureArea ||
           tool == cmd::kMeasurePolyline;
}

bool isItemDrag(int tool) {
    return tool == cmd::kDragNoteTool || tool == cmd::kDragLinkTool ||
           tool == cmd::kDragSelectionTool;
}

unsigned keysOf(const QMouseEvent& event) {
    unsigned keys = kNoKeys;
    if (event.modifiers() & Qt::ShiftModifier) keys |= kShiftHeld;
    if (event.modifiers() & Qt::ControlModifier) keys |= kControlHeld;
    // Qt leaves the button that was just released out of buttons(), so this bit is set during a
    // press or a drag but not in the release of the left button.
    if (event.buttons() & Qt::LeftButton) keys |= kLeftButtonHeld;
    return keys;
}

/// In the pixels of the view's picture.
Vec2 pointOf(const QMouseEvent& event, double ratio) {
    // Floor, not a cast: -0.5 becomes -1 and counts as outside the view, where a cast would give
    // 0, the first pixel inside. At a ratio of 2, a position of 10.5 becomes pixel 21.
    const QPointF point = event.position() * ratio;
    return {std::floor(point.x()), std::floor(point.y())};
}

Rect2 normalisedRect(Vec2 first, Vec2 second) {
    Rect2 rect{};
    drect_set(&rect, first.x, first.y, second.x, second.y);
    return rect;
}

Vec2 worldOf(const MapRecord* map, Vec2 pixel) {
    Vec2 point{};
    mapPixToWin(map, &pixel, &point);
    return point;
}

Vec2 centreOf(const MapRecord* map) {
    Rect2 window{};
    mapGetWindow(map, &window);
    return {(window.x0 + window.x1) / 2, (window.y0 + window.y1) / 2};
}

/// Moves the window so that what lay at `from` comes to lie at `to`.
void moveWindow(MapRecord* map, Vec2 from, Vec2 to) {
    const Vec2 fromWorld = worldOf(map, from);
    const Vec2 toWorld = worldOf(map, to);
    const Vec2 centre = centreOf(map);
    // The window goes the opposite way to the drawing. With the centre at x = 50, a drag from
    // world x 10 to 14 puts the centre at 46, and the pixel that showed 14 now shows 10.
    const Vec2 moved{centre.x + fromWorld.x - toWorld.x, centre.y + fromWorld.y - toWorld.y};
    mapPanCenter(map, &moved);
}

int sign(int value) {
    // Zero counts as positive, so a drag that is exactly level still gets a height in
    // ConstrainZoomWindow.
    return value < 0 ? -1 : 1;
}

}  // namespace

bool CQvView::ToolNeedsRedline(const CQvView& view, int tool) {
    switch (tool) {
        case cmd::kMarkLine:
        case cmd::kMarkCircle:
        case cmd::kMarkRectangle:
        case cmd::kMarkCloud:
        case cmd::kMarkArrow:
        case cmd::kMarkText:
        case cmd::kMarkTextHeight:
        case cmd::kMarkSketch:
        case cmd::kMarkNote:
        case cmd::kMarkLink:
        case cmd::kSelectMarkup:
        case cmd::kPlaceItemTool:
            return true;
        case cmd::kMeasureDistance:
        case cmd::kMeasurePerimeter:
        case cmd::kMeasureArea:
        case cmd::kMeasurePolyline:
            // Measuring needs the redline only while this snap flag is set, so the answer for
            // these four can change without a change of tool.
            return view.m_snapOptions.m_nSnapFlag1 != 0;
        default:
            return false;
    }
}

// Qt's events

void CQvView::mousePressEvent(QMouseEvent* event) {
    switch (event->button()) {
        case Qt::LeftButton:
            OnLButtonDown(keysOf(*event), pointOf(*event, pixelRatio()));
            break;
        case Qt::MiddleButton:
            OnMButtonDown((event->position() * pixelRatio()).toPoint());
            break;
        case Qt::RightButton:
            OnRButtonDown(keysOf(*event), pointOf(*event, pixelRatio()));
            break;
        default:
            break;
    }
    DocumentView::mousePressEvent(event);
}

void CQvView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(keysOf(*event), pointOf(*event, pixelRatio()));
    if (event->button() == Qt::MiddleButton) OnMButtonUp();
    DocumentView::mouseReleaseEvent(event);
}

void CQvView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click here and not to mousePressEvent. The base
    // class is not called, so OnLButtonDown does not run for that press.
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(keysOf(*event), pointOf(*event, pixelRatio()));
}

void CQvView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(keysOf(*event), pointOf(*event, pixelRatio()));
    DocumentView::mouseMoveEvent(event);
}

void CQvView::focusOutEvent(QFocusEvent* event) {
    OnKillFocus();
    DocumentView::focusOutEvent(event);
}

// Capture and cursors

void CQvView::setCapture() {
    // Capture here is only a flag; no mouse grab is asked of Qt. The release, the moves and the
    // right button read it to tell whether a drag is under way with the pointer in hand.
    m_bCaptured = true;
}

void CQvView::releaseCapture() {
    m_bCaptured = false;
}

void CQvView::setToolCursor(const QCursor& cursor) {
    // There is room for one cursor. A second call before restoreSavedCursor would save the tool's
    // own cursor over the one to go back to.
    m_savedCursor = viewport()->cursor();
    viewport()->setCursor(cursor);
}

void CQvView::restoreSavedCursor() {
    viewport()->setCursor(m_savedCursor);
}

void CQvView::applyShiftConstraint(unsigned keys, Vec2& point) const {
    if (!(keys & kShiftHeld) || !isLineLike(m_nTool)) return;
    const double dx = point.x - m_rubberStart.x;
    const double dy = point.y - m_rubberStart.y;
    // The smaller difference is dropped. From (100, 100), a pointer at (140, 110) becomes (140,
    // 100). When both are equal, x is the one that is fixed and the line is vertical.
    if (std::abs(dy) < std::abs(dx)) {
        point.y = m_rubberStart.y;
    } else {
        point.x = m_rubberStart.x;
    }
}

void CQvView::ConstrainZoomWindow(Vec2& end) const {
    // At least 1, since both sizes are used as divisors below.
    const int width = std::max(clientSize().width(), 1);
    const int height = std::max(clientSize().height(), 1);
    const int dx = int(end.x) - int(m_rubberStart.x);
    const int dy = int(end.y) - int(m_rubberStart.y);
    // The shorter side grows until the band has the shape of the view. In a view of 800 by 400, a
    // drag of 100 by 20 becomes 100 by 50, and one of 100 by 80 becomes 160 by 80. The direction
    // of the drag is kept.
    const int heightOfWidth = std::abs(dx) * height / width;
    if (heightOfWidth >= std::abs(dy)) {
        end.y = m_rubberStart.y + sign(dy) * heightOfWidth;
    } else {
        end.x = m_rubberStart.x + sign(dx) * (std::abs(dy) * width / height);
    }
}

// The left button

void CQvView::OnLButtonDown(unsigned keys, Vec2 point) {
    bindWindowDevice();
    if (IsMeasureTool(m_nTool)) {
        MeasureLButtonDown(m_nTool, keys, point);
        showWindowPixels();
        return;
    }
    // The first press starts the tool. If the button comes up without a drag, tracking stays on,
    // and the next press falls through to the code below as the second click.
    if (!m_bTracking) {
        startTool(keys, point);
        showWindowPixels();
        return;
    }
    // The second click of click, move, click.
    applyShiftConstraint(keys, point);
    m_rubberEnd = point;
    // m_bMoved is set by OnMouseMove. A second click before the pointer has gone far enough
    // completes nothing, and the tool goes on waiting.
    if (!m_bMoved) return;
    if (!isMultiVertex(m_nTool)) {
        // Tracking ends before the tool completes, so the release that belongs to this second
        // click finds nothing to do in OnLButtonUp and the tool does not complete twice.
        m_bTracking = false;
        m_bMoved = false;
        if (!m_bCaptured) return;
        releaseCapture();
        restoreSavedCursor();
    }
    completeTool(keys, false);
    showWindowPixels();
}

void CQvView::startTool(unsigned keys, Vec2 point) {
    // The measuring tools add their cases here.
    if (startMarkupTool(keys, point)) return;
    if (m_nTool == cmd::kEntityInfo) return OnEntityInfoClick(point);
    // A tool not listed here ignores the press and leaves m_bTracking false, so the moves that
    // follow count as hovering.
    if (m_nTool != cmd::kCopyWindow && m_nTool != cmd::kZoomWindow && m_nTool != cmd::kPan &&
        m_nTool != cmd::kZoomRealTime && m_nTool != cmd::kCalibrate) {
        return;
    }
    m_bTracking = true;
    m_bMoved = false;
    m_rubberStart = point;
    m_rubberEnd = point;
    setCapture();
    // This saves the cursor to go back to. The pan and zoom cases below then set their own cursor
    // directly on the viewport, which leaves the saved one intact.
    setToolCursor(res::cursor(res::kTrackingCursor));
    DevRecord* device = m_screenDevice.device;
    const int x = int(point.x);
    const int y = int(point.y);
    switch (m_nTool) {
        case cmd::kCopyWindow:
        case cmd::kZoomWindow:
            SetPrompt(kPromptPane, text::kPromptOtherCorner, false);
            // The kind of band begun here must match the one that updateRubberBand moves and the
            // completion ends.
            rubRectBegin(device, x, y);
            break;
        case cmd::kPan:
            viewport()->setCursor(res::cursor(res::kPanCursor));
            rubLineBegin(device, x, y);
            SetPrompt(kPromptPane, text::kPromptPanTo, false);
            break;
        case cmd::kZoomRealTime:
            viewport()->setCursor(res::cursor(res::kRealTimeZoomCursor));
            SetPrompt(kPromptPane, text::kPromptRealTimeZoom, false);
            break;
        case cmd::kCalibrate:
            // The calibration begins its own line, because the start may first shift to a snap
            // point.
            startCalibration(point);
            break;
        default:
            break;
    }
}

// Calibration: the world length between two points, against what the user says it is.

namespace {

constexpr int kCalibrationMark = 3;

double distanceOf(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

}  // namespace

/// The snap point near a pixel, marked with a cross, or else the pixel itself, marked with a plus.
Vec3 CQvView::markCalibrationPoint(Vec2& pixel, const Vec3* fromPoint) {
    DevRecord* device = m_screenDevice.device;
    QvSnapRecord record{};
    record.cursorPixel = pixel;
    if (FindSnapPoint(record, fromPoint)) {
        // The caller's pixel moves to the snap point as well, so that the rubber line runs from
        // the mark and not from where the pointer was.
        pixel = record.snapPixel;
        rubXMark(device, &pixel, kCalibrationMark);
        return record.snapPoint;
    }
    rubPlusMark(device, &pixel, kCalibrationMark);
    Vec3 world{};
    mapPixTo3D(m_pEngView->viewMap, &pixel, &world);
    return world;
}

void CQvView::startCalibration(Vec2 point) {
    SetPrompt(kPromptPane, {}, false);
    m_calibrationStart = markCalibrationPoint(point, nullptr);
    m_rubberStart = point;
    m_rubberEnd = point;
    rubLineBegin(m_screenDevice.device, int(point.x), int(point.y));
}

void CQvView::completeCalibration(unsigned keys) {
    Vec2 pixel = m_rubberEnd;
    QvSnapRecord record{};
    record.cursorPixel = pixel;
    // Asked here separately because markCalibrationPoint returns a world point either way and does
    // not tell whether it snapped.
    const bool isSnapped = FindSnapPoint(record, &m_calibrationStart) != 0;
    Vec3 end = markCalibrationPoint(pixel, &m_calibrationStart);
    // Shift levels a snapped end in world units, dropping the smaller of the x and y differences.
    // From (0, 0), a snap at (10, 3) is measured to (10, 0), which gives 10. A difference in z
    // still counts.
    if (isSnapped && (keys & kShiftHeld)) {
        if (std::abs(end.y - m_calibrationStart.y) < std::abs(end.x - m_calibrationStart.x)) {
            end.y = m_calibrationStart.y;
        } else {
            end.x = m_calibrationStart.x;
        }
    }
    const double measured = distanceOf(m_calibrationStart, end);
    SetPrompt(kPromptPane, {}, false);
    CValueDlg dialog(this);
    if (dialog.DoModal()) {
        // The cast holds only while the view shows an image, so showsImage() has to be asked
        // first. Any other drawing gives a null image, a resolution of 0 and no new scale.
        const auto* image =
            showsImage() ? static_cast<const QvImgObject*>(viewGetData(m_pEngView->view)) : nullptr;
        const int resolution = image ? QvImgGetXResolution(image) : 0;
        // Without a resolution, or a length, there is no scale to give.
        if (resolution > 0 && dialog.m_dValue > 0) {
            // With 600 measured, a resolution of 300 and 2 entered, the scale is 600 / (300 * 2) =
            // 1. Entering 4 for the same line gives 0.5.
            m_dImageScale = measured / (resolution * dialog.m_dValue);
        }
    }
    // The line stays until the dialog has closed, and is ended whether the user accepted or
    // cancelled.
    rubLineEnd(m_screenDevice.device);
}

void CQvView::OnLButtonUp(unsigned keys, Vec2 point) {
    bindWindowDevice();
    applyShiftConstraint(keys, point);
    m_rubberEnd = point;
    // The same constraint as during the moves. Without it the release would zoom to the raw
    // pointer position and not to the band the user saw.
    if (m_nTool == cmd::kZoomWindow && QvApp().m_screenOptions.m_nMouseOption) {
        ConstrainZoomWindow(m_rubberEnd);
    }
    // After a second click has completed the tool, its release arrives with m_bTracking already
    // false and stops here.
    if (!m_pEngView || !GetDocument() || !m_bCaptured || !m_bTracking) return;
    // Real-time zoom is let through because it ends with the button, however short the move was.
    if (!m_bMoved && m_nTool != cmd::kZoomRealTime) {
        if (m_nTool == cmd::kZoomWindow || m_nTool == cmd::kMarkSketch) {
            // A zoom window or a sketch needs a real drag: a plain click cancels it instead of
            // waiting for a second one.
            FinishTool();
            return;
        }
        // Anything else waits for a second click, but selections and drags end here.
        if (m_nTool != cmd::kSelectMarkup && !isItemDrag(m_nTool)) return;
    }
    completeTool(keys, true);
    if (!isMultiVertex(m_nTool)) endTracking();
    showWindowPixels();
}

void CQvView::endTracking() {
    releaseCapture();
    restoreSavedCursor();
    m_bTracking = false;
    m_bMoved = false;
}

void CQvView::completeTool(unsigned keys, bool isRelease) {
    switch (m_nTool) {
        case cmd::kZoomWindow:
            completeZoomWindow();
            break;
        case cmd::kCopyWindow:
            completeCopyWindow();
            break;
        case cmd::kPan:
            completePan(isRelease, true);
            break;
        case cmd::kZoomRealTime:
            // The moves have done the zooming, so only the release has something to settle. False
            // means that no previous view is saved.
            if (isRelease) completePan(true, false);
            break;
        case cmd::kCalibrate:
            completeCalibration(keys);
            break;
        default:
            // The measuring tools add their completions here.
            completeMarkupTool(keys, isRelease);
            break;
    }
}

void CQvView::completeZoomWindow() {
    // The band is ended before the map changes, while its pixels still belong to the picture it
    // was drawn on.
    rubRectEnd(m_screenDevice.device);
    const Rect2 pixels = normalisedRect(m_rubberStart, m_rubberEnd);
    Rect2 world{};
    mapRectToWin(m_pEngView->viewMap, &pixels, &world);
    if (!ZoomLimitReached(2)) {
        // The view is saved before mapSetWindow replaces it. At the zoom limit neither happens,
        // and only the prompt and the scroll bars are brought up to date.
        SavePreviousView();
        m_lastZoomWindow = world;
        mapSetWindow(m_pEngView->viewMap, &world);
        markChanged();
    }
    SetPrompt(kPromptPane, text::kPromptZoomWindow, false);
    UpdateScrollBars();
}

void CQvView::completeCopyWindow() {
    SetPrompt(kPromptPane, {}, false);
    // The band must not be in the copy.
    rubRectEnd(m_screenDevice.device);
    const Rect2 area = normalisedRect(m_rubberStart, m_rubberEnd);
    if (QvApp().m_screenOptions.m_nClipOption) {
        CopyWindowBitmap(area);
    } else {
        CopyWindowMetafile(area);
    }
    // Copying works once for each choice of the tool; the default tool takes over afterwards.
    SetTool(cmd::kDefaultTool);
}

void CQvView::completePan(bool isRelease, bool remember) {
    if (isRelease && hasValidDisplayList()) {
        // The moves have already carried the drawing along.
        GetFirstSheetVw()->Draw({&m_window, &m_window, false});
        InvalidateView(false);
        SetPrompt(kPromptPane, text::kPromptPanDone, false);
        // The bars follow the map once the drag is over, as after any other move.
        UpdateScrollBars();
        return;
    }
    // The drawing has stood still and only a line followed the pointer, either between two clicks
    // or because there was no valid display list. The whole move from start to end is therefore
    // made at once.
    if (!isRelease) SetPrompt(kPromptPane, text::kPromptPan, false);
    rubLineEnd(m_screenDevice.device);
    if (remember) SavePreviousView();
    moveWindow(m_pEngView->viewMap, m_rubberStart, m_rubberEnd);
    markChanged();
    UpdateScrollBars();
}

void CQvView::CopyWindowBitmap(const Rect2& area) {
    // The right and bottom edges of a canvas rectangle lie outside it, so 1 is added to keep the
    // last pixel: 10 to 20 copies 11 pixels. The cut with the bounds drops what was dragged beyond
    // the window.
    const canvas::Rect pixels{int(area.x0), int(area.y0), int(area.x1) + 1, int(area.y1) + 1};
    desktop::copyBitmap(m_window.image().copy(pixels.intersected(m_window.bounds())));
}

void CQvView::CopyWindowMetafile(const Rect2& area) {
    if (!m_pEngView) return;
    const canvas::Rect pixels{int(area.x0), int(area.y0), int(area.x1) + 1, int(area.y1) + 1};
    canvas::Recording recording(pixels);
    for (const auto& view : m_sheetViews) {
        // The sheet views draw one after another in list order, so later ones lie on top in the
        // copy too. Each is pointed back at the screen's map straight after its turn.
        view->Draw({&recording.surface(), &recording.surface(), false});
        mapSetSubmap(view->GetEngView()->viewMap, m_screenDevice.map);
    }
    desktop::copyVectorPicture(recording.finish());
    // The views drew on the recording; the window is drawn again.
    devWIN2SetDC(m_screenDevice.device, &m_window, &m_window);
    Redraw();
}

// Moves

void CQvView::OnMouseMove(unsigned keys, Vec2 point) {
    if (!m_pEngView) return;
    // A pan in progress takes the moves for itself. The current tool sees none of them, and
    // m_rubberEnd keeps its old value.
    if (m_bPanActive && m_bCaptured) {
        RealtimePanTrack({int(point.x), int(point.y)});
        return;
    }
    bindWindowDevice();
    if (IsMeasureTool(m_nTool)) {
        MeasureMouseMove(m_nTool, keys, point);
        showWindowPixels();
        return;
    }
    applyShiftConstraint(keys, point);
    showPointerCoordinates(point);
    // Kept because panning goes from the last point to the new one, and the next line overwrites
    // the last point.
    const Vec2 previous = m_rubberEnd;
    m_rubberEnd = point;
    if (m_nTool == cmd::kZoomWindow && QvApp().m_screenOptions.m_nMouseOption) {
        ConstrainZoomWindow(m_rubberEnd);
    }
    if (!m_bTracking) {
        trackMarkupHover(point);
        return;
    }
    // From (100, 100), a pointer at (115, 115) has not dragged, but one at (116, 100) has. Once
    // set, m_bMoved stays set even if the pointer comes back to the start. A sketch counts the
    // smallest move.
    const bool hasDragged = std::abs(m_rubberEnd.x - m_rubberStart.x) >= kDragDistance ||
                            std::abs(m_rubberEnd.y - m_rubberStart.y) >= kDragDistance;
    if (hasDragged || m_nTool == cmd::kMarkSketch) m_bMoved = true;
    // Real-time zoom goes on outside the window, so a long drag is not cut short at the edge. The
    // other tools pause there.
    if (m_nTool != cmd::kZoomRealTime && followPointerOutside(point)) return;
    if (!m_bCaptured) return;
    updateRubberBand(keys, previous);
    showWindowPixels();
}

/// The world point under the pointer, in the status bar.
void CQvView::showPointerCoordinates(Vec2 point) {
    Vec3 world{};
    // Where the pixel has no world point, the panes keep the last coordinates.
    if (mapPixTo3D(m_pEngView->viewMap, &point, &world) != DWG_OK) return;
    SetPrompt(kXPane, FormatLength(world.x), false);
    SetPrompt(kYPane, FormatLength(world.y), false);
    SetPrompt(kZPane, FormatLength(world.z), false);
}

void CQvView::showCoordinatesUnderPointer() {
    if (!m_pEngView) return;
    // For when the picture changes under a pointer that stands still. There is no mouse event to
    // take the point from, so it is asked of Qt and scaled to picture pixels as in pointOf.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(at)) return;
    const double ratio = pixelRatio();
    showPointerCoordinates({std::floor(at.x() * ratio), std::floor(at.y() * ratio)});
}

/// Lets go of the pointer while it is outside the window, and takes it again when it is back.
bool CQvView::followPointerOutside(Vec2 point) {
    const bool isInside = QRect({0, 0}, clientSize()).contains(int(point.x), int(point.y));
    if (!isInside) {
        // Only the first move outside saves the cursor. Later ones find the capture gone; without
        // this test they would save the arrow in place of the tool's cursor.
        if (m_bCaptured) {
            m_outsideCursor = viewport()->cursor();
            viewport()->setCursor(Qt::ArrowCursor);
            releaseCapture();
        }
        // True tells OnMouseMove to leave the band alone, so it stays where it last was inside the
        // window.
        return true;
    }
    if (!m_bCaptured) {
        setCapture();
        viewport()->setCursor(m_outsideCursor);
    }
    return false;
}

void CQvView::updateRubberBand(unsigned keys, Vec2 previous) {
    DevRecord* device = m_screenDevice.device;
    const int x = int(m_rubberEnd.x);
    const int y = int(m_rubberEnd.y);
    const bool isLeftHeld = keys & kLeftButtonHeld;
    switch (m_nTool) {
        case cmd::kCopyWindow:
        case cmd::kZoomWindow:
            rubRectUpdate(device, x, y);
            break;
        case cmd::kPan:
            // With a valid display list and the button held, the drawing itself follows. Otherwise
            // a line shows the move, and completePan carries it out at the end; both must test for
            // the list in the same way, or the move would be made twice or not at all.
            if (hasValidDisplayList() && isLeftHeld) {
                panWithPointer(previous);
            } else {
                rubLineUpdate(device, x, y);
            }
            break;
        case cmd::kZoomRealTime:
            if (isLeftHeld) zoomWithPointer();
            break;
        default:
            // The markup tools may move their band in their own way; what they decline follows the
            // pointer by its kind.
            if (!updateMarkupBand(previous)) updateBandOf(m_nTool);
            break;
    }
}

/// The moves of the bands that follow the pointer alone.
void CQvView::updateBandOf(int tool) {
    DevRecord* device = m_screenDevice.device;
    const int x = int(m_rubberEnd.x);
    const int y = int(m_rubberEnd.y);
    switch (bandOf(tool)) {
        case Band::Rectangle:
            rubRectUpdate(device, x, y);
            break;
        case Band::Line:
            rubLineUpdate(device, x, y);
            break;
        case Band::Circle:
            // The start is the centre and the distance to the pointer the radius: from (100, 100)
            // to (130, 140) it is 50.
            rubCircleUpdate(device, int(std::hypot(m_rubberEnd.x - m_rubberStart.x,
                                                   m_rubberEnd.y - m_rubberStart.y)));
            break;
        case Band::Polyline:
        case Band::None:
            break;
    }
}

void CQvView::panWithPointer(Vec2 previous) {
    // From the previous point and not from the start, since the earlier moves are already in the
    // map.
    moveWindow(m_pEngView->viewMap, previous, m_rubberEnd);
    drawQuickly();
}

void CQvView::zoomWithPointer() {
    const double upwards = m_rubberStart.y - m_rubberEnd.y;
    // A level move neither zooms nor shifts the start.
    if (upwards == 0) return;
    double factor = 1.0;
    if (upwards > 0) {
        // Three pixels up give 1 + 0.02 * 3 = 1.06, and three down give 0.94. Five or more in one
        // move give the fixed step, however fast the pointer went.
        factor = upwards >= kLargestZoomStep ? kZoomStepIn : 1 + kZoomPerPixel * upwards;
    } else {
        factor = -upwards >= kLargestZoomStep ? kZoomStepOut : 1 + kZoomPerPixel * upwards;
    }
    mapZoomFactor(m_pEngView->viewMap, factor);
    // Each move is measured from the last one, so the factors multiply: two moves of three pixels
    // up make 1.06 * 1.06 = 1.1236.
    m_rubberStart = m_rubberEnd;
    drawQuickly();
}

void CQvView::OnLButtonDblClk(unsigned keys, Vec2 point) {
    if (IsMeasureTool(m_nTool)) {
        bindWindowDevice();
        MeasureLButtonDblClk(m_nTool, keys, point);
        showWindowPixels();
        return;
    }
    applyShiftConstraint(keys, point);
    // With no band under way the double click is its own start. While tracking, or in a sketch,
    // the start already set is kept.
    if (!m_bTracking && m_nTool != cmd::kMarkSketch) {
        m_rubberStart = point;
        m_rubberEnd = point;
    }
    markupDoubleClick(point);
    // The markup and measuring tools finish their polylines here.
}

// Cancelling

void CQvView::FinishTool() {
    // Dragging a note, a link or a selection is left as it is, even when the focus goes.
    if (isItemDrag(m_nTool)) return;
    // The measuring tools keep their own state in m_bToolActive and not in m_bTracking, so they
    // are abandoned separately.
    if (IsMeasureTool(m_nTool) && m_bToolActive) {
        bindWindowDevice();
        MeasureAbandon(m_nTool);
        showWindowPixels();
    }
    if (m_pEngView && m_bTracking) {
        bindWindowDevice();
        // The capture may already be gone if the pointer is outside. The saved cursor is put back
        // in either case, replacing the arrow shown there.
        if (m_bCaptured) releaseCapture();
        restoreSavedCursor();
        m_bTracking = false;
        m_bMoved = false;
        // The band is ended by what m_nTool says, so this has to run while the tool that began it
        // is still the current one.
        cancelRubberBand();
        showWindowPixels();
    }
    // Cleared last, because ending a polyline band still reads its points.
    m_polyline = {};
}

void CQvView::cancelRubberBand() {
    DevRecord* device = m_screenDevice.device;
    switch (m_nTool) {
        case cmd::kCopyWindow:
            SetPrompt(kPromptPane, text::kPromptCopyWindow, false);
            rubRectEnd(device);
            break;
        case cmd::kZoomWindow:
            SetPrompt(kPromptPane, text::kPromptZoomWindow, false);
            rubRectEnd(device);
            break;
        case cmd::kPan:
            SetPrompt(kPromptPane, text::kPromptPan, false);
            rubLineEnd(device);
            break;
        case cmd::kCalibrate:
            SetPrompt(kPromptPane, text::kPromptMeasureDistance, false);
            rubLineEnd(device);
            break;
        default:
            endBandOf(m_nTool);
            break;
    }
}

void CQvView::endBandOf(int tool) {
    DevRecord* device = m_screenDevice.device;
    switch (bandOf(tool)) {
        case Band::Rectangle:
            rubRectEnd(device);
            break;
        case Band::Line:
            rubLineEnd(device);
            break;
        case Band::Circle:
            rubCircleEnd(device);
            break;
        case Band::Polyline:
            // A tool can be cancelled before it has a point, and then there is no polyline to end.
            if (m_polyline.points) {
                rubPolylineAdd(device, &m_polyline, int(m_rubberEnd.x), int(m_rubberEnd.y));
                rubPolylineEnd(device, &m_polyline, 1);
            }
            break;
        case Band::None:
            break;
    }
}

// The right button and the focus

void CQvView::OnRButtonDown(unsigned keys, Vec2) {
    // During a drag the right button means cancel. The flag is cleared so that the same press does
    // not count as a call for the context menu.
    if (m_bCaptured) {
        SetPrompt(kPromptPane, {}, false);
        FinishTool();
        m_bContextMenuAllowed = false;
        return;
    }
    const unsigned bothKeys = kShiftHeld | kControlHeld;
    // Comparing with the whole mask demands both keys; a plain test of the bits would accept
    // either one.
    if ((keys & bothKeys) == bothKeys && m_nTool == cmd::kMeasurePerimeter) startCredits();
}

// The credits: a text that crosses the view once, a pixel at a time.

namespace {

// Milliseconds from one step of the timer to the next.
constexpr int kCreditsStep = 5;
constexpr int kCreditsBandHeight = 24;
constexpr int kCreditsTextHeight = 14;
const canvas::Color kCreditsBand = canvas::rgb(128, 128, 128);

}  // namespace

void CQvView::startCredits() {
    m_nCreditsOffset = 0;
    m_creditsTimer.start(kCreditsStep, this);
}

void CQvView::stepCredits() {
    const QString credits = text::kCredits;
    const std::u16string line = credits.toStdU16String();
    canvas::Surface& surface = m_window;
    // Puts the font, clip, mix and text colour back on return, so that later drawing in the window
    // is not affected.
    const canvas::StateGuard keep(surface);
    surface.state().font = canvas::Font({.height = -kCreditsTextHeight});
    const std::vector<int> extents = surface.textExtents(line);
    // The extents are running totals, so the last one is the width of the whole line; an empty
    // line has none and counts as 0.
    const int textWidth = extents.empty() ? 0 : extents.back();
    const int width = m_window.bounds().right;
    const int middle = m_window.bounds().bottom / 2;
    const canvas::Rect band{0, middle - kCreditsBandHeight / 2, width,
                            middle + kCreditsBandHeight / 2};
    surface.state().clip = band;
    surface.state().mix = canvas::Mix::Copy;
    // The fill covers the text of the step before, which would otherwise leave a trail.
    surface.fillRect(band, {kCreditsBand});
    surface.state().textColor = canvas::kWhite;
    surface.text({width - m_nCreditsOffset, middle + kCreditsTextHeight / 2}, line);
    showWindowPixels();
    // The text starts at the right edge and moves left. With a view 800 wide and a text of 300, it
    // is drawn up to offset 1100, where it lies wholly beyond the left edge. The view is then
    // drawn again to remove the band.
    if (++m_nCreditsOffset > width + textWidth) {
        m_creditsTimer.stop();
        InvalidateView(true);
    }
}

void CQvView::OnKillFocus() {
    clearMarkupHover();
    // A release may go to another window once the focus is lost, so a band under way is cancelled
    // here and not left waiting for it.
    FinishTool();
}

void CQvView::bindToolCommands() {
    const auto hasView = [this] { return m_pEngView != nullptr; };
    const auto toolCommand = [this, hasView](cmd::Id tool) {
        // The check mark compares with m_nTool whenever it is asked, so it also follows tools set
        // by other code, such as the return to the default tool after a copy.
        on(tool, [this, tool] { SetTool(tool); }).enabledIf(hasView).checkedIf([this, tool] {
            return m_nTool == tool;
        });
    };
    // The coordinates of the pointer show while a view has a picture.
    for (const cmd::Id pane : {cmd::kPaneX, cmd::kPaneY, cmd::kPaneZ}) on(pane).enabledIf(hasView);
    toolCommand(cmd::kZoomWindow);
    toolCommand(cmd::kPan);
    toolCommand(cmd::kZoomRealTime);
    toolCommand(cmd::kCopyWindow);
    for (const cmd::Id tool : {cmd::kMeasureDistance, cmd::kMeasurePolyline, cmd::kMeasurePerimeter,
                               cmd::kMeasureArea}) {
        toolCommand(tool);
    }
}
