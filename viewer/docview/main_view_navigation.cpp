// Scrolling, zoom and pan of the main view, and its two fast ways to move: the glide of the middle
// button and the zoom of the wheel.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cmath>
#include <numbers>

#include "viewengine/include/bridge.h"
#include "viewengine/include/display_list.h"
#include "viewengine/include/extents.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/sheets/image_sheet.h"
#include "viewer/docview/sheets/plot_sheet.h"
#include "viewer/docview/sheets/thumbnail_sheet.h"
#include "viewer/docview/transparent_blit.h"
#include "viewer/resources/bitmaps.h"
#include "viewer/resources/cursors.h"
#include "viewer/services/application_services.h"
#include "viewer/support/scrolling.h"

namespace {

/// Bars and pans move by these parts of half the window.
constexpr double kLineStep = 0.66;
// A page step of 1.0 moves by half the window, so half of what was shown stays in sight. A line
// step of 0.66 moves by about a third of the window.
constexpr double kPageStep = 1.0;

/// The scroll bars are left alone while the window lies beyond this, in pixels.
constexpr double kScrollLimit = 16000.0;

/// How far a zoom may go, as a ratio of the extents to the window.
constexpr double kZoomLimitDrawing = 1000.0;
// An image may be enlarged until its extents are 32 times the window, and a thumbnail 16 times.
// The same numbers set the zoom-out bound through kZoomOutRatio.
constexpr double kZoomLimitImage = 32.0;
constexpr double kZoomLimitThumbnail = 16.0;
// Divided by the limit, this gives the smallest ratio that still allows a zoom out: 8 / 1000 =
// 0.008 for a drawing, 8 / 32 = 0.25 for an image, 8 / 16 = 0.5 for a thumbnail.
constexpr double kZoomOutRatio = 8.0;

enum ZoomMode { kZoomingIn = 0, kZoomingOut = 1, kZoomingWindow = 2 };

// Serves both as the start value of a box that is still to be widened and as the mark of extents
// that hold nothing. The mark is tested for equality, so the value must match exactly.
constexpr double kEmptyExtent = 1e20;

/// The share of a drawing's extents that a fit to them leaves free on each side. Extents end where
/// the outermost geometry ends, so without it a wall's outer edge or the top of a title lies on the
/// window's edge, and the half of its pen that lies beyond is cut, on the screen as on the page.
constexpr double kExtentsMarginShare = 0.01;

// The glide of the middle button.
constexpr int kGlideInterval = 33;
// Each wheel event starts this timer anew, so the full picture is drawn one second after the last
// event and not between two notches.
constexpr int kWheelBurstEnd = 1000;
constexpr double kGlideDeadZone = 4.0;
constexpr double kGlideGrowth = 1.6;
constexpr double kGlideTimeUnit = 0.01;  ///< speeds are for each 100 ms
constexpr int kOriginMarker = res::kOriginMarkerBitmap;
constexpr int kAnchorCentre = 1;
constexpr int kAnchorLowerRight = 2;

// The wheel.
constexpr double kWheelFactor = 0.8;
// Qt reports 120 units of angle for one notch of an ordinary wheel. Finer wheels send smaller
// deltas, which give fractions of a notch.
constexpr float kNotch = 1.0f / 120.0f;

/// The process keeps one guard and one thumb mark for each bar, as the bars' messages do.
bool scrollUpdateGuard = false;
bool horizontalThumbMoved = false;
bool verticalThumbMoved = false;

// Returns a reference, so that endScroll can read the mark and clear it in one exchange.
bool& thumbMoved(Qt::Orientation orientation) {
    return orientation == Qt::Horizontal ? horizontalThumbMoved : verticalThumbMoved;
}

// While a guard lives, UpdateScrollBars returns at once, so a change of the bars cannot start
// another update. The destructor clears the flag outright and restores no earlier value: an inner
// guard that ends would also lift the outer one.
class ScrollGuard {
public:
    ScrollGuard() { scrollUpdateGuard = true; }
    ~ScrollGuard() { scrollUpdateGuard = false; }
    ScrollGuard(const ScrollGuard&) = delete;
    ScrollGuard& operator=(const ScrollGuard&) = delete;
};

// The sides are tested as well as the corners: a window from -9000 to 9000 has both corners within
// the limit, but its width of 18000 lies beyond it.
bool isBeyondScrollLimit(const Rect2& pixels) {
    const double values[] = {
        pixels.x0, pixels.y0, pixels.x1, pixels.y1, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0};
    return std::ranges::any_of(values, [](double value) { return std::abs(value) > kScrollLimit; });
}

Rect2 normalised(const Rect2& rect) {
    Rect2 result{};
    drect_set(&result, rect.x0, rect.y0, rect.x1, rect.y1);
    return result;
}

Vec2 centreOf(const Rect2& rect) {
    return {(rect.x0 + rect.x1) / 2, (rect.y0 + rect.y1) / 2};
}

/// The pixel rectangle that holds all eight corners of a box.
Rect2 projectedBox(const MapRecord* map, const Vec3& minimum, const Vec3& maximum) {
    // The box starts inside out, so the first corner replaces all four sides and later corners can
    // only widen it. All eight corners are needed because in a turned view any of them may be the
    // outermost on the screen.
    Rect2 pixels{kEmptyExtent, kEmptyExtent, -kEmptyExtent, -kEmptyExtent};
    for (const double x : {minimum.x, maximum.x}) {
        for (const double y : {minimum.y, maximum.y}) {
            for (const double z : {minimum.z, maximum.z}) {
                const Vec3 corner{x, y, z};
                Vec2 pixel{};
                map3DToPix(map, &corner, &pixel);
                pixels = {std::min(pixels.x0, pixel.x), std::min(pixels.y0, pixel.y),
                          std::max(pixels.x1, pixel.x), std::max(pixels.y1, pixel.y)};
            }
        }
    }
    return pixels;
}

// One untouched mark in x or y is enough to call the extents empty. The z values are not looked
// at.
bool hasEmptyMarks(const Vec3& minimum, const Vec3& maximum) {
    return minimum.x == kEmptyExtent || minimum.y == kEmptyExtent || maximum.x == -kEmptyExtent ||
           maximum.y == -kEmptyExtent;
}

// Compares exactly, without a tolerance. Centre and scale are left out, because a pan or a zoom
// alone does not make a display list useless.
bool sameDirectionAndTwist(const MapView3D& a, const MapView3D& b) {
    return a.direction.x == b.direction.x && a.direction.y == b.direction.y &&
           a.direction.z == b.direction.z && a.twist == b.twist;
}

/// The orientation command that undoes the last one, by the kind that Zoom Previous keeps.
cmd::Id undoingOrientation(int kind) {
    // A mirror undoes itself, while a turn needs the rest of the circle: kind 4 is answered with
    // 270 degrees, which completes a turn of 90. A kind not listed falls to the left-right mirror.
    switch (kind) {
        case 3:
            return cmd::kMirrorTopBottom;
        case 4:
            return cmd::kRotate270;
        case 5:
            return cmd::kRotate180;
        case 6:
            return cmd::kRotate90;
        default:
            return cmd::kMirrorLeftRight;
    }
}

}  // namespace

// Sets the flag before the call, because InvalidateView looks at m_bViewChanged to decide whether
// the coming paint will clear the device anyway.
void CQvView::markChanged() {
    m_bViewChanged = true;
    InvalidateView(true);
}

// Scroll bars

bool CQvView::extentsAndCentreInPixels(Rect2& extents, Vec2& centre, Rect2& window) {
    Rect2 world{};
    m_pEngView->CurrentExtents(world);
    mapRectToPix(m_pEngView->viewMap, &world, &extents);
    Rect2 shown{};
    mapGetWindow(m_pEngView->viewMap, &shown);
    mapRectToPix(m_pEngView->viewMap, &shown, &window);
    // The centre is that of the window, not of the extents; it becomes the value of the bars,
    // whose range is the extents. Everything is in pixels of the present map, so the numbers are
    // out of date once the map moves.
    centre = centreOf(window);
    return true;
}

void CQvView::setScrollBar(Qt::Orientation orientation, double minimum, double maximum,
                           double value) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // The range must be set before the value, since Qt clamps a value to the range in force. A
    // value outside the new range therefore ends at its nearer end.
    bar->setRange(int(minimum), int(maximum));
    const int visible = orientation == Qt::Horizontal ? viewport()->width() : viewport()->height();
    bar->setPageStep(std::max(visible, 1));
    bar->setValue(int(value));
}

void CQvView::UpdateScrollBars() {
    if (scrollUpdateGuard) return;
    const ScrollGuard guard;
    // With bars switched off in the options, both get the range 0 to 0, which leaves nothing to
    // scroll. This also takes away a range from the time when they were on.
    if (!QvApp().m_screenOptions.m_nScrollBars) {
        setScrollBar(Qt::Horizontal, 0, 0, 0);
        setScrollBar(Qt::Vertical, 0, 0, 0);
        return;
    }
    if (!m_pEngView) return;
    Rect2 extents{};
    Vec2 centre{};
    Rect2 window{};
    extentsAndCentreInPixels(extents, centre, window);
    // Far zoomed in, the pixel numbers grow too large for useful bars, so they keep their last
    // range and value until the window is back within the limit.
    if (isBeyondScrollLimit(window)) return;
    // Pulls the centre into the extents, as the window may lie beside the drawing. With extents
    // from 100 to 900 and a centre at 1200, the thumb stands at 900.
    if (int(centre.x) <= int(extents.x0)) centre.x = extents.x0;
    if (int(centre.x) >= int(extents.x1)) centre.x = extents.x1;
    if (int(centre.y) <= int(extents.y0)) centre.y = extents.y0;
    if (int(centre.y) >= int(extents.y1)) centre.y = extents.y1;
    setScrollBar(Qt::Horizontal, extents.x0, extents.x1, centre.x);
    setScrollBar(Qt::Vertical, extents.y0, extents.y1, centre.y);
}

// Moves the map by parts of half the window and then sets the bars that exist to the new place.
// Factors of 0 leave the place as it is and only refresh the bars, which is how endScroll uses it.
int CQvView::PanFactor(double fx, double fy, bool redraw) {
    mapPanFactor(m_pEngView->viewMap, fx, fy);
    {
        // The guard ends with this block, before markChanged, so later updates of the bars are not
        // held back.
        const ScrollGuard guard;
        Rect2 extents{};
        Vec2 centre{};
        Rect2 window{};
        extentsAndCentreInPixels(extents, centre, window);
        if (QvHasScrollBar(*this, false))
            setScrollBar(Qt::Horizontal, extents.x0, extents.x1, centre.x);
        if (QvHasScrollBar(*this, true))
            setScrollBar(Qt::Vertical, extents.y0, extents.y1, centre.y);
    }
    if (redraw) markChanged();
    return 1;
}

// Overrides Qt's own scrolling, which would shift the viewport's pixels whenever a bar's value
// changes, also when setScrollBar changes it.
void CQvView::scrollContentsBy(int, int) {
    // The bars move the map, not the pixels.
}

void CQvView::onScrollAction(Qt::Orientation orientation, int action) {
    if (!m_pEngView) return;
    FinishTool();
    const bool isHorizontal = orientation == Qt::Horizontal;
    QScrollBar* bar = isHorizontal ? horizontalScrollBar() : verticalScrollBar();
    // Down the window is down the drawing.
    const double sign = isHorizontal ? 1.0 : -1.0;
    double step = 0;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            // Qt sends actionTriggered before the new value is taken over, so value() is still the
            // place before the step. At the end of the bar the step stays 0, and neither the map
            // nor the remembered view changes.
            if (bar->value() > bar->minimum()) step = -kLineStep;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            if (bar->value() < bar->maximum()) step = kLineStep;
            break;
        case QAbstractSlider::SliderPageStepSub:
            if (bar->value() > bar->minimum()) step = -kPageStep;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            if (bar->value() < bar->maximum()) step = kPageStep;
            break;
        default:
            // The thumb's moves are taken when it is let go.
            return;
    }
    if (step != 0) {
        // Must come before the pan: Zoom Previous is to return to the map as it was before this
        // step.
        SavePreviousView();
        if (isHorizontal) {
            PanFactor(step * sign, 0, true);
        } else {
            PanFactor(0, step * sign, true);
        }
        markChanged();
    }
    endScroll(orientation);
}

void CQvView::onScrollThumbReleased(Qt::Orientation orientation) {
    if (!m_pEngView) return;
    FinishTool();
    const bool isHorizontal = orientation == Qt::Horizontal;
    QScrollBar* bar = isHorizontal ? horizontalScrollBar() : verticalScrollBar();
    // Read before setScrollBar, which may clamp it. The bar's range is in pixels of the present
    // map, so the position can be used directly as a pixel coordinate.
    const int position = bar->value();
    Rect2 extents{};
    Vec2 centre{};
    Rect2 window{};
    extentsAndCentreInPixels(extents, centre, window);
    if (isHorizontal) {
        setScrollBar(orientation, extents.x0, extents.x1, position);
    } else {
        setScrollBar(orientation, extents.y0, extents.y1, position);
    }
    // Only the axis of the released bar takes the thumb's position. The other keeps the window's
    // centre, so the pan does not drift sideways.
    const Vec2 pixel =
        isHorizontal ? Vec2{double(position), centre.y} : Vec2{centre.x, double(position)};
    Vec2 point{};
    mapPixToWin(m_pEngView->viewMap, &pixel, &point);
    markChanged();
    SavePreviousView();
    // The map pans only after the old view has been saved and after the pixel has been turned into
    // a point, since both steps read the map before the move.
    mapPanCenter(m_pEngView->viewMap, &point);
    thumbMoved(orientation) = true;
    endScroll(orientation);
}

void CQvView::endScroll(Qt::Orientation orientation) {
    // No movement and no redraw: this brings both bars in line with the map after the scroll.
    PanFactor(0, 0, false);
    if (std::exchange(thumbMoved(orientation), false)) markChanged();
    mapUpdate(m_pEngView->viewMap);
}

// Zoom limits and the previous view

bool CQvView::ZoomLimitReached(int mode) {
    // The limit depends on what is shown: an image comes first, then the alternate picture, and
    // otherwise the limit of a drawing holds.
    double limit = kZoomLimitDrawing;
    if (showsImage()) {
        limit = kZoomLimitImage;
    } else if (m_bAlternateShown) {
        limit = kZoomLimitThumbnail;
    }
    Rect2 pixels{};
    if (mode == kZoomingWindow) {
        // A zoom to a window is judged by the rubber rectangle, which would become the new window.
        // It may have been drawn in any direction, so its corners are put in order first.
        pixels = normalised({m_rubberStart.x, m_rubberStart.y, m_rubberEnd.x, m_rubberEnd.y});
    } else {
        mapGetPort(m_pEngView->viewMap, &pixels);
        pixels = {std::trunc(pixels.x0), std::trunc(pixels.y0), std::trunc(pixels.x1),
                  std::trunc(pixels.y1)};
    }
    Rect2 window{};
    mapRectToWin(m_pEngView->viewMap, &pixels, &window);
    Rect2 extents{};
    m_pEngView->CurrentExtents(extents);
    // The ratio tells how many times the window fits into the extents, and the axis with the
    // smaller ratio decides. A drawing 100 units wide and high in a window of 0.05 units gives
    // 2000, beyond the limit of 1000.
    const double ratio = std::min(std::abs((extents.x1 - extents.x0) / (window.x1 - window.x0)),
                                  std::abs((extents.y1 - extents.y0) / (window.y1 - window.y0)));
    // The ratio is taken before the zoom, so one step may pass the limit: at 900 a doubling is
    // allowed and leads to 1800, and the next one is refused with a beep. Each direction has its
    // own bound, so the way back stays open.
    const bool zoomsIn = mode == kZoomingIn || mode == kZoomingWindow;
    if ((ratio > limit && zoomsIn) || (ratio < kZoomOutRatio / limit && mode == kZoomingOut)) {
        QApplication::beep();
        return true;
    }
    return false;
}

// The zoom commands

void CQvView::OnZoomIn() {
    if (!m_pEngView || ZoomLimitReached(kZoomingIn)) return;
    FinishTool();
    SavePreviousView();
    mapZoomFactor(m_pEngView->viewMap, 2.0);
    markChanged();
    UpdateScrollBars();
}

void CQvView::OnZoomOut() {
    if (!m_pEngView || ZoomLimitReached(kZoomingOut)) return;
    FinishTool();
    SavePreviousView();
    mapZoomFactor(m_pEngView->viewMap, 0.5);
    markChanged();
    UpdateScrollBars();
}

void CQvView::ZoomExtents() {
    if (!m_pEngView) return;
    FinishTool();
    SavePreviousView();
    fitExtents();
    markChanged();
    UpdateScrollBars();
}

void CQvView::fitExtents() {
    // These three kinds of sheet view are fitted by the engine's own Extents, and their GetExtents
    // is not asked.
    CQvSheetVw* first = GetFirstSheetVw();
    const bool fillsItself = dynamic_cast<CQvHpglVw*>(first) || dynamic_cast<CQvD13Vw*>(first) ||
                             dynamic_cast<CQvImgAccVw*>(first);
    // A drawing's extents hold a text's insertion point only, which for a redline of texts alone
    // is a point or a box that cuts its texts: a redline is fitted to what it draws. A text is
    // drawn, and so measured, only where it meets the window: once a first measure has framed
    // every insertion point, a second takes the texts whole. What a redline keeps as its extents
    // may be its template's, so they are measured anew.
    DwgRecord* drawing = first->m_pSheet ? first->m_pSheet->drawing() : nullptr;
    const bool isRedline = !fillsItself && QvIsRedlineDrawing(drawing);
    if (isRedline) {
        // Lives only until this block ends, so the extents are measured within its scope and read
        // by GetExtents after it.
        const ReopenedDrawing reopened(drawing);
        dwgDrawingExtents(drawing);
    }
    Vec3 minimum{};
    Vec3 maximum{};
    if (!fillsItself) first->GetExtents(minimum, maximum);
    // Extents that were never filled still hold the huge start marks. Projecting them would give a
    // useless window, so the engine does the fit instead.
    if (fillsItself || hasEmptyMarks(minimum, maximum)) {
        m_pEngView->Extents();
        leaveExtentsMargin();
        return;
    }
    const bool measuresMarks = isRedline || redlineOverlay();
    // The first pass only frames the insertion points. The second call measures again through the
    // map that this one has set, so the two lines are not a repetition.
    if (measuresMarks) showPixels(extentsPixels(minimum, maximum, isRedline));
    // The margin is left out when showPixels finds a mere point, because then the scale was kept
    // and no fit took place.
    if (showPixels(extentsPixels(minimum, maximum, isRedline))) leaveExtentsMargin();
}

Rect2 CQvView::extentsPixels(const Vec3& minimum, const Vec3& maximum, bool isRedline) {
    Rect2 pixels = normalised(projectedBox(m_pEngView->viewMap, minimum, maximum));
    if (CQvSheetVw* overlay = redlineOverlay()) addDrawnPixels(*overlay->GetEngView(), pixels);
    if (isRedline) addDrawnPixels(*m_pEngView, pixels);
    return pixels;
}

bool CQvView::showPixels(const Rect2& pixels) {
    Rect2 window{};
    mapRectToWin(m_pEngView->viewMap, &pixels, &window);
    // Only a box without size in both directions counts as a point. A level line, say from x 0 to
    // 10 at y 5, still has a width and goes on to mapSetWindow.
    if (!(window.x1 > window.x0) && !(window.y1 > window.y0)) {
        // A point has no size to fit: it is shown in the middle, at the scale of the moment.
        const Vec2 centre{window.x0, window.y0};
        mapPanCenter(m_pEngView->viewMap, &centre);
        return false;
    }
    mapSetWindow(m_pEngView->viewMap, &window);
    return true;
}

/// Widens `pixels` to hold the pixels that a draw of the view would touch.
void CQvView::addDrawnPixels(CQvEngView& shown, Rect2& pixels) {
    Rect2 drawn{};
    // A failed measure leaves `pixels` as it was, so the fit falls back on the projected extents
    // alone.
    if (viewDwgRecalcExtentsPix(shown.view, &drawn) != DWG_OK) return;
    // Nothing drawn leaves the box unset, which must not be turned into the widest box.
    if (drawn.x0 == DWG_UNSET_EXTENT) return;
    drawn = normalised(drawn);
    pixels = {std::min(pixels.x0, drawn.x0), std::min(pixels.y0, drawn.y0),
              std::max(pixels.x1, drawn.x1), std::max(pixels.y1, drawn.y1)};
}

/// Widens the window that was just fitted to a drawing's extents by the margin, about its centre.
void CQvView::leaveExtentsMargin() {
    // Other kinds of sheet view fill the window to its edge. With the share of 0.01 the factor is
    // 1 / 1.02, so the window grows by 2 percent, which is 1 percent on each side.
    if (!isDrawingSheetView(GetFirstSheetVw())) return;
    mapZoomFactor(m_pEngView->viewMap, 1.0 / (1.0 + 2.0 * kExtentsMarginShare));
}

void CQvView::OnZoomRecalcExtents() {
    if (!m_pEngView) return;
    SavePreviousView();
    CQvSheetVw* first = GetFirstSheetVw();
    if (dynamic_cast<CQvHpglVw*>(first)) {
        m_pEngView->Extents();
    } else {
        if (auto* drawing = dynamic_cast<CQvOzraVw*>(first)) {
            const ReopenedDrawing reopened(drawing->drawing());
            dwgDrawingExtents(drawing->drawing());
        }
        m_pEngView->Extents();
        Vec3 minimum{};
        Vec3 maximum{};
        first->GetExtents(minimum, maximum);
        // The sheet's box is projected through the map that Extents has just set, so the fit
        // follows the direction of view. When the box is empty, the result of Extents stands.
        if (!hasEmptyMarks(minimum, maximum)) {
            Rect2 pixels = normalised(projectedBox(m_pEngView->viewMap, minimum, maximum));
            Rect2 window{};
            mapRectToWin(m_pEngView->viewMap, &pixels, &window);
            mapSetWindow(m_pEngView->viewMap, &window);
        }
        leaveExtentsMargin();
    }
    markChanged();
    UpdateScrollBars();
}

void CQvView::OnViewLimits() {
    if (!m_pEngView) return;
    FinishTool();
    SavePreviousView();
    m_pEngView->Limits();
    markChanged();
    UpdateScrollBars();
}

void CQvView::setSpaceOfOverlay(int state) {
    if (CQvSheetVw* overlay = redlineOverlay()) {
        // An overlay has no state for "no choice of space", so it is shown in model space when the
        // main view has none.
        overlay->GetEngView()->SetPaperSpace(state == kNoPaperSpace ? kModelSpaceShown : state);
    }
}

void CQvView::OnZoomPrevious() {
    if (!m_pEngView || m_nPreviousView == kNoPreviousView) return;
    FinishTool();
    if (m_nPreviousView == kPreviousModelView || m_nPreviousView == kPreviousPaperView) {
        restorePreviousMap();
    } else {
        // Mirrors and turns are not kept as maps. They are undone by running the opposite command,
        // which takes the same path as a command from the user.
        runCommand({this}, undoingOrientation(m_nPreviousView));
    }
    RefreshPlanFlag();
    markChanged();
    UpdateScrollBars();
}

/// Swaps the current map with the remembered one, so that a second Zoom Previous comes back.
void CQvView::restorePreviousMap() {
    MapView3D current{};
    // The map must be read before SetPaperSpace, as the space decides which of the saved views is
    // restored and where the present one is put.
    mapGet3D(m_pEngView->viewMap, &current);
    const int shownBefore = m_nPaperSpace;
    int previousSpace = kModelSpaceShown;
    if (m_nPaperSpace == kNoPaperSpace) {
        previousSpace = m_pEngView->SetPaperSpace(kModelSpaceShown);
    } else {
        previousSpace = m_pEngView->SetPaperSpace(m_nPreviousView == kPreviousPaperView ? 1 : 0);
        m_nPaperSpace = m_pEngView->GetPaperSpace();
    }
    setSpaceOfOverlay(m_nPaperSpace);
    // A reference to one of the two saved views, not a copy. The comparison and mapSet3D must both
    // come before the assignments below, which may overwrite that same member.
    const MapView3D& restored =
        m_nPaperSpace == kPaperSpaceShown ? m_savedPaperView : m_savedModelView;
    const bool looksElsewhere = !sameDirectionAndTwist(current, restored);
    mapSet3D(m_pEngView->viewMap, &restored);
    // The view left behind is stored under the space it belonged to, and m_nPreviousView names
    // that space. A second call therefore finds it and swaps back.
    if (previousSpace == kPaperSpaceShown) {
        m_savedPaperView = current;
        m_nPreviousView = kPreviousPaperView;
    } else {
        m_savedModelView = current;
        m_nPreviousView = kPreviousModelView;
    }
    // The lists hold the picture from the old direction, or of the other space.
    if (looksElsewhere || shownBefore != m_nPaperSpace) {
        VelithDLSetTilemode(m_pEngView->view, m_nPaperSpace == kPaperSpaceShown ? 0 : 1);
        askForRepopulation();
    }
}

void CQvView::OnViewStartView() {
    if (!m_pEngView) return;
    m_pEngView->StartView();
    // A drawing without paper space keeps showing no choice of space.
    if (m_nPaperSpace != kNoPaperSpace) {
        m_nPaperSpace = m_pEngView->GetPaperSpace();
        if (CQvSheetVw* first = GetFirstSheetVw()) first->m_nPaperSpace = m_nPaperSpace;
        setSpaceOfOverlay(m_nPaperSpace);
    }
    RefreshPlanFlag();
    askForRepopulation();
    markChanged();
}

void CQvView::ZoomStartView() {
    changeStoredView(&CQvEngView::StartView);
}

void CQvView::ZoomDefaultView() {
    changeStoredView(&CQvEngView::DefaultView);
}

// Takes the engine view's method as a parameter, so the start view and the default view share the
// same comparison of direction, twist and space before and after.
void CQvView::changeStoredView(int (CQvEngView::*change)()) {
    if (!m_pEngView) return;
    MapView3D before{};
    mapGet3D(m_pEngView->viewMap, &before);
    const int spaceBefore = m_pEngView->GetPaperSpace();
    (m_pEngView->*change)();
    MapView3D after{};
    mapGet3D(m_pEngView->viewMap, &after);
    const int spaceAfter = m_pEngView->GetPaperSpace();
    // A list drawn for another direction, twist or space cannot be replayed.
    if (!sameDirectionAndTwist(before, after) || spaceBefore != spaceAfter) {
        VelithDLSetTilemode(m_pEngView->view, spaceAfter == kPaperSpaceShown ? 0 : 1);
        askForRepopulation();
    }
    markChanged();
}

// The glide of the middle button

bool CQvView::hasValidDisplayList() const {
    const CQvSheetVw* first = GetFirstSheetVw();
    // The cast is needed because IsDisplayListValid is not const. Glide and wheel both ask here
    // first, as they draw frame after frame and rely on a list that can be replayed.
    return m_pEngView && first && const_cast<CQvSheetVw*>(first)->IsDisplayListValid();
}

void CQvView::OnMButtonDown(const QPoint& point) {
    FinishTool();
    if (!hasValidDisplayList()) return;
    viewport()->setCursor(res::cursor(res::kGlideCentreCursor));
    m_panPress = point;
    m_bPanActive = true;
    m_bPanTimerRunning = false;
    setCapture();
    Rect2 window{};
    mapGetWindow(m_pEngView->viewMap, &window);
    const Vec2 centre = centreOf(window);
    // Draws the frame at the unchanged centre: nothing moves yet, but the origin marker appears at
    // the point of the press.
    DrawRealtimeFrame(centre.x, centre.y, true);
}

namespace {

/// The cursor that points the way of a glide, by its angle in degrees.
int glideCursor(double degrees) {
    // Each cursor covers 45 degrees about its direction, and east wraps round zero. The tests run
    // upwards, so each needs only its upper bound: 300 degrees passes them all and gives
    // south-east.
    if (degrees <= 22.5 || degrees > 337.5) return res::kGlideEastCursor;
    if (degrees <= 67.5) return res::kGlideNorthEastCursor;
    if (degrees <= 112.5) return res::kGlideNorthCursor;
    if (degrees <= 157.5) return res::kGlideNorthWestCursor;
    if (degrees <= 202.5) return res::kGlideWestCursor;
    if (degrees <= 247.5) return res::kGlideSouthWestCursor;
    if (degrees <= 292.5) return res::kGlideSouthCursor;
    return res::kGlideSouthEastCursor;
}

}  // namespace

int CQvView::RealtimePanTrack(const QPoint& point) {
    const double dx = point.x() - m_panPress.x();
    // Pixels count downwards while the drawing's y axis points up, so the difference is turned
    // round. A pointer above the press point then gives a positive angle.
    const double dy = m_panPress.y() - point.y();
    const double distance = std::hypot(dx, dy);
    // Within four pixels of the press the glide rests: the timer stops, but the pan stays active
    // and starts again once the pointer leaves this zone.
    if (distance <= kGlideDeadZone) {
        viewport()->setCursor(res::cursor(res::kGlideCentreCursor));
        if (m_bPanTimerRunning) {
            m_glideTimer.stop();
            m_bPanTimerRunning = false;
        }
        return 1;
    }
    m_dPanDirection = std::atan2(dy, dx);
    double degrees = m_dPanDirection * 180.0 / std::numbers::pi;
    // atan2 gives angles from -180 to 180, while glideCursor expects 0 to 360. Straight down is
    // -90, which becomes 270 and so the south cursor.
    if (degrees < 0) degrees += 360.0;
    viewport()->setCursor(res::cursor(glideCursor(degrees)));
    // Must be set before RealtimePanStep is called below, which returns at once while it is false.
    m_bPanTimerRunning = true;

    Rect2 window{};
    mapGetWindow(m_pEngView->viewMap, &window);
    const double width = window.x1 - window.x0;
    const double height = window.y1 - window.y0;
    const double larger = std::max(width, height);
    const double clientWidth = std::max(clientSize().width(), 1);
    // The pull beyond the dead zone is taken as a share of the larger side and raised to 1.6, so
    // small pulls stay slow. With a window of 1000 by 500 units, 500 pixels wide, a distance of
    // 104 gives 0.2, then about 0.076, and a speed of about 76 units.
    const double ratio = std::min(
        std::pow(width / clientWidth * (distance - kGlideDeadZone) / larger, kGlideGrowth), 1.0);
    m_dPanSpeed = larger * ratio;

    // The first step is taken at once, so the drawing answers the pointer without waiting for the
    // timer.
    RealtimePanStep();
    m_glideTimer.start(kGlideInterval, this);
    return 1;
}

void CQvView::RealtimePanStep() {
    if (!m_bPanActive || !m_bPanTimerRunning || !m_pEngView) return;
    // The time of the last frame is added to the interval, so a slow drawing takes longer steps
    // and the glide keeps its pace.
    const double time = std::max(double(m_nLastFrameTime) + kGlideInterval, 1.0);
    Rect2 window{};
    mapGetWindow(m_pEngView->viewMap, &window);
    const double larger = std::max(window.x1 - window.x0, window.y1 - window.y0);
    // With a speed of 76 and no earlier frame time, 33 ms give 76 * 33 * 0.01, about 25 units. The
    // cap of half the larger side keeps part of the old picture in sight after a slow frame.
    const double step = std::min(m_dPanSpeed * time * kGlideTimeUnit, larger / 2);
    const double dx = step * std::cos(m_dPanDirection);
    const double dy = step * std::sin(m_dPanDirection);
    if (dx == 0 && dy == 0) return;
    const Vec2 centre = centreOf(window);
    DrawRealtimeFrame(centre.x + dx, centre.y + dy, true);
}

void CQvView::OnMButtonUp() {
    if (!hasValidDisplayList()) return;
    if (m_bPanTimerRunning) m_glideTimer.stop();
    m_bPanTimerRunning = false;
    m_bPanActive = false;
    releaseCapture();
    viewport()->unsetCursor();
    // The frames of the glide were drawn with images set to 0, so a full paint must follow at the
    // place where it ended.
    markChanged();
    UpdateScrollBars();
}

void CQvView::bindWindowDevice() {
    devWIN2SetDC(m_screenDevice.device, &m_window, &m_window);
}

void CQvView::drawQuickly() {
    for (const auto& view : m_sheetViews) {
        ViewRecord* engineView = view->GetEngView()->view;
        ViewControl saved{};
        viewGetViewControl(engineView, &saved);
        // Only this copy is changed, and the saved control is put back right after the draw, so
        // the next full paint works with the view's own settings.
        ViewControl quick = saved;
        quick.images = 0;
        viewSetViewControl(engineView, &quick);
        const int status = view->Draw({&m_window, &m_window, false});
        viewSetViewControl(engineView, &saved);
        // DWG_OK and DWG_ERR_OPEN leave the list to be replayed. Any other status asks the next
        // paint to draw the view anew.
        view->m_bRepopulate = status != DWG_OK && status != DWG_ERR_OPEN;
    }
    showWindowPixels();
}

// Draws one frame straight into the window's pixels, outside a paint event. The marker comes after
// the sheets so that it lies on top of them, and the time measured here feeds the next step of the
// glide.
void CQvView::DrawRealtimeFrame(double centreX, double centreY, bool drawMarker) {
    QElapsedTimer clock;
    clock.start();
    bindWindowDevice();
    const Vec2 centre{centreX, centreY};
    mapPanCenter(m_pEngView->viewMap, &centre);
    drawQuickly();
    if (drawMarker)
        DrawBitmapAt(kAnchorCentre, m_panPress.x(), m_panPress.y(), kOriginMarker, true);
    m_nLastFrameTime = static_cast<unsigned>(clock.elapsed());
}

int CQvView::DrawBitmapAt(int anchor, int x, int y, int bitmap, bool transparent) {
    const QImage& picture = res::bitmap(bitmap);
    if (picture.isNull()) return 0;
    int left = x;
    int top = y;
    // An anchor other than these two leaves the picture's upper left corner at the point.
    if (anchor == kAnchorCentre) {
        left -= picture.width() / 2;
        top -= picture.height() / 2;
    } else if (anchor == kAnchorLowerRight) {
        left -= picture.width();
        top -= picture.height();
    }
    const canvas::Image& pixels = m_window.imageToChange();
    if (transparent) {
        // White pixels of the picture are the ones left out, so the drawing shows through around
        // the marker.
        QvDrawTransparent(pixels, left, top, picture, canvas::kWhite);
    } else {
        QvDrawPicture(pixels, left, top, picture);
    }
    showWindowPixels();
    return 1;
}

// The wheel

int CQvView::OnMouseWheel(int delta, const QPoint& point) {
    FinishTool();
    if (!hasValidDisplayList()) return 1;
    bindWindowDevice();
    MapRecord* map = m_pEngView->viewMap;
    const Vec2 pointer{double(point.x()), double(point.y())};
    Vec3 under{};
    // Taken before the zoom, as the same pixel stands for another point afterwards.
    mapPixTo3D(map, &pointer, &under);

    // One notch forward gives 0.8 to the power of -1, a factor of 1.25. One notch back gives 0.8,
    // so the two cancel each other.
    mapZoomFactor(map, std::pow(kWheelFactor, -double(float(delta) * kNotch)));

    // The point that was under the pointer goes back there.
    Vec2 movedPixel{};
    map3DToPix(map, &under, &movedPixel);
    Vec2 moved{};
    mapPixToWin(map, &movedPixel, &moved);
    Vec2 atPointer{};
    mapPixToWin(map, &pointer, &atPointer);
    Rect2 window{};
    mapGetWindow(map, &window);
    const Vec2 centre = centreOf(window);
    // The shift is the distance between where the point has gone and what now lies under the
    // pointer. If the point is at x 12 and the pointer at 10, the centre moves by 2, which brings
    // the point back under the pointer.
    const Vec2 newCentre{centre.x + moved.x - atPointer.x, centre.y + moved.y - atPointer.y};
    mapPanCenter(map, &newCentre);

    drawQuickly();
    m_wheelTimer.start(kWheelBurstEnd, this);
    return 1;
}

void CQvView::wheelEvent(QWheelEvent* event) {
    // Qt gives the position in logical pixels, while the window's image and the map count device
    // pixels. At a ratio of 2, position 100 is pixel 200.
    OnMouseWheel(event->angleDelta().y(), (event->position() * pixelRatio()).toPoint());
    event->accept();
}

void CQvView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_glideTimer.timerId()) {
        RealtimePanStep();
    } else if (event->timerId() == m_wheelTimer.timerId()) {
        // The timer would go on firing every second, so it is stopped before the one full redraw
        // that replaces the quick frames.
        m_wheelTimer.stop();
        Redraw();
        UpdateScrollBars();
    } else if (event->timerId() == m_creditsTimer.timerId()) {
        stepCredits();
    }
    DocumentView::timerEvent(event);
}

// The commands

void CQvView::bindNavigationCommands() {
    const auto hasView = [this] { return m_pEngView != nullptr; };
    on(cmd::kZoomIn, [this] { OnZoomIn(); }).enabledIf(hasView);
    on(cmd::kZoomOut, [this] { OnZoomOut(); }).enabledIf(hasView);
    on(cmd::kZoomExtents, [this] { ZoomExtents(); }).enabledIf(hasView);
    on(cmd::kZoomRecalcExtents, [this] { OnZoomRecalcExtents(); }).enabledIf([this] {
        return isDrawingSheetView(GetFirstSheetVw());
    });
    // Limits shares the update of the white background.
    on(cmd::kZoomLimits, [this] {
        OnViewLimits();
    }).enabledIf([this] {
          return isDrawingSheetView(GetFirstSheetVw());
      }).checkedIf([this] { return m_bForcedBackground; });
    on(cmd::kZoomPrevious, [this] { OnZoomPrevious(); }).enabledIf([this] {
        return m_pEngView && m_nPreviousView != kNoPreviousView;
    });
    on(cmd::kStartView, [this] { OnViewStartView(); }).enabledIf(hasView);

    // Steps and pages arrive through actionTriggered. A drag of the thumb reaches the map only on
    // sliderReleased, since onScrollAction returns for its moves.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { onScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { onScrollAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this,
            [this] { onScrollThumbReleased(Qt::Horizontal); });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this,
            [this] { onScrollThumbReleased(Qt::Vertical); });
}
