// The framework that the four measuring tools share: the gesture, the snap search, the snap
// marker, the paper-space viewport under a point, the label rectangle and the status panes.

#include "viewer/markup/measure/measuring_tools.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cmath>

#include "platform/desktop/clipboard.h"
#include "viewengine/include/tarvos.h"
#include "viewer/docview/document.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/view_types.h"
#include "viewer/resources/command_ids.h"
#include "viewer/resources/text/measure.h"

namespace {

/// The pointer must move this far from the anchor before a click counts.
constexpr double kMoveThreshold = 16;
constexpr int kCoordinatePanes = 3;
constexpr int kPromptPane = 0;
// Pane 0 takes prompts and results; x, y and z go to panes 1 to 3.
constexpr int kFirstCoordinatePane = 1;
constexpr int kFirstPaperViewport = 2;
constexpr int kCursorSide = 32;
constexpr int kCursorCrossArm = 6;

/// The view types of drawings that can have paper-space viewports.
bool mayHaveViewports(int type) {
    constexpr int kViewportTypes[] = {0, 1, 7, 10};
    for (const int viewportType : kViewportTypes) {
        if (type == viewportType) return true;
    }
    return false;
}

}  // namespace

CQvMeasuring::CQvMeasuring() = default;

CQvMeasuring::~CQvMeasuring() {
    // Releases the vertices of a polyline that is still being drawn when the tools are destroyed.
    globalMemFree(m_rubPolyline.points);
}

bool CQvMeasuring::IsMeasureTool(int tool) {
    return tool == cmd::kMeasureDistance || tool == cmd::kMeasurePolyline ||
           tool == cmd::kMeasurePerimeter || tool == cmd::kMeasureArea;
}

// Points into this object, so the text changes with the next result of that tool. Null means that
// the tool does not measure, and the copy command then turns to the redline selection.
const std::string* CQvMeasuring::MeasureResultText(int tool) const {
    switch (tool) {
        case cmd::kMeasureDistance:
            return &m_strDistance;
        case cmd::kMeasurePolyline:
            return &m_strPolyline;
        case cmd::kMeasurePerimeter:
            return &m_strPath;
        case cmd::kMeasureArea:
            return &m_strArea;
        default:
            return nullptr;
    }
}

// The gesture.

void CQvMeasuring::MeasureLButtonDown(int tool, unsigned keys, Vec2 point) {
    // Units are read again at each press and move, so a changed option or document shows in the
    // next formatted value.
    refreshUnits();
    const CQvDevice& device = measureDevice();
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    if (!m_bToolActive) {
        // When results go to the redline, a measurement does not even start unless the redline
        // reports 1.
        if (measuresToRedline() && measureRedlineReady() != 1) return;
        m_bToolActive = 1;
        m_bMoved = 0;
        // Set before the tool's first step, which marks the anchor as it stands if it finds no
        // snap point.
        m_ptAnchor = point;
        m_ptCurrent = point;
        startGesture(point);
        switch (tool) {
            case cmd::kMeasureDistance:
                return MeasureDistanceBegin(keys, x, y, device);
            case cmd::kMeasurePolyline:
                return RedlinePolylineBegin(keys, x, y, device);
            case cmd::kMeasurePerimeter:
                return MeasurePathBegin(keys, x, y, device);
            case cmd::kMeasureArea:
                return PolygonToolBegin(keys, x, y, device);
        }
        return;
    }
    constrain(keys, point);
    m_ptCurrent = point;
    // Until the pointer has moved far enough, a second press is ignored. The flag stays set after
    // a vertex is placed, so a double click at that vertex can still finish the polyline.
    if (!m_bMoved) return;
    const int cx = static_cast<int>(point.x);
    const int cy = static_cast<int>(point.y);
    switch (tool) {
        case cmd::kMeasureDistance:
            // Distance ends with its second click, so the gesture is closed before the last step.
            // The other tools close it in finishPolyline.
            m_bToolActive = 0;
            m_bMoved = 0;
            endGesture();
            return MeasureDistanceEnd(keys, cx, cy, device);
        case cmd::kMeasurePolyline:
            return RedlinePolylineAddVertex(keys, cx, cy, device);
        case cmd::kMeasurePerimeter:
            return MeasurePathAddVertex(keys, cx, cy, device);
        case cmd::kMeasureArea:
            return PolygonToolAddVertex(keys, cx, cy, device);
    }
}

void CQvMeasuring::MeasureMouseMove(int tool, unsigned keys, Vec2 point) {
    refreshUnits();
    const CQvDevice& device = measureDevice();
    constrain(keys, point);
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    // The marker comes first: it decides m_bSnapped and m_snappedPt, which the coordinate panes
    // and the tool's move step read.
    TrackSnapMarker(keys, x, y, device);
    showCoordinates(tool, keys, point);
    // Outside the widget the rubber line stays at its last position.
    if (!m_bToolActive || followPointerOutside(point)) return;
    m_ptCurrent = point;
    // Each axis is tested by itself. From an anchor at (100,100), the pointer at (115,115) has not
    // moved far enough, while (116,100) has.
    if (std::fabs(point.x - m_ptAnchor.x) >= kMoveThreshold ||
        std::fabs(point.y - m_ptAnchor.y) >= kMoveThreshold) {
        m_bMoved = 1;
    }
    switch (tool) {
        case cmd::kMeasureDistance:
            return MeasureDistanceMove(keys, x, y, device);
        case cmd::kMeasurePolyline:
            return RedlinePolylineMove(keys, x, y, device);
        case cmd::kMeasurePerimeter:
            return MeasurePathMove(keys, x, y, device);
        case cmd::kMeasureArea:
            return PolygonToolMove(keys, x, y, device);
    }
}

void CQvMeasuring::MeasureLButtonDblClk(int tool, unsigned keys, Vec2 point) {
    // Distance is left out because its second click already ends it.
    if (!m_bToolActive || tool == cmd::kMeasureDistance || !IsMeasureTool(tool)) return;
    constrain(keys, point);
    m_ptCurrent = point;
    if (!m_bMoved) return;
    const CQvDevice& device = measureDevice();
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    switch (tool) {
        case cmd::kMeasurePolyline:
            return RedlinePolylineFinish(keys, x, y, device);
        case cmd::kMeasurePerimeter:
            return MeasurePathFinish(keys, x, y, device);
        case cmd::kMeasureArea:
            return PolygonToolFinish(keys, x, y, device);
    }
}

// Ends a polyline, path or area with the vertices placed so far and answers whether the key was
// used. Unlike the double click, it does not ask whether the pointer has moved.
bool CQvMeasuring::MeasureFinishByKey(int tool) {
    if (!m_bToolActive || tool == cmd::kMeasureDistance || !IsMeasureTool(tool)) return false;
    const CQvDevice& device = measureDevice();
    const int x = static_cast<int>(m_ptCurrent.x);
    const int y = static_cast<int>(m_ptCurrent.y);
    switch (tool) {
        case cmd::kMeasurePolyline:
            RedlinePolylineFinish(0, x, y, device);
            break;
        case cmd::kMeasurePerimeter:
            MeasurePathFinish(0, x, y, device);
            break;
        case cmd::kMeasureArea:
            PolygonToolFinish(0, x, y, device);
            break;
    }
    return true;
}

// Drops the measurement in progress; does nothing when none runs. Polyline and path still show and
// keep the length reached, while distance and area only go back to their prompt.
void CQvMeasuring::MeasureAbandon(int tool) {
    if (!m_bToolActive) return;
    endGesture();
    m_bToolActive = 0;
    m_bMoved = 0;
    const CQvDevice& device = measureDevice();
    switch (tool) {
        case cmd::kMeasureDistance:
            MeasureDistanceClick(device);
            break;
        case cmd::kMeasurePolyline:
            RedlinePolylineClick(device);
            break;
        case cmd::kMeasurePerimeter:
            MeasurePathClick(device);
            break;
        case cmd::kMeasureArea:
            PolygonToolClick(device);
            break;
    }
    globalMemFree(m_rubPolyline.points);
    m_rubPolyline = RubPolyline{};
}

// Keeps the coordinate that changed more and takes the other from the anchor. With the anchor at
// (100,100), (140,110) becomes (140,100), and (110,110) becomes (100,110).
void CQvMeasuring::constrain(unsigned keys, Vec2& point) const {
    if (!(keys & kMeasureShift)) return;
    // Equal distances give a vertical line.
    if (std::fabs(point.y - m_ptAnchor.y) < std::fabs(point.x - m_ptAnchor.x)) {
        point.y = m_ptAnchor.y;
    } else {
        point.x = m_ptAnchor.x;
    }
}

QCursor CQvMeasuring::gestureCursor() {
    const CQvSheetVw* sheetView = measureSheetView();
    // Without snapping there is no aperture to show, so a plain cross is enough.
    if (snapMode() == 0 || !sheetView || !sheetView->m_bCanSnap) return QCursor(Qt::CrossCursor);
    // The aperture, with a cross at the hot spot.
    QPixmap picture(kCursorSide, kCursorSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    const int centre = kCursorSide / 2;
    // Capped so that the square fits the picture: an aperture of 50 would give 25, but 15 is the
    // most that a side of 32 can hold around its centre.
    const int half = std::min(aperture() / 2, centre - 1);
    painter.drawRect(centre - half, centre - half, 2 * half, 2 * half);
    painter.drawLine(centre - kCursorCrossArm, centre, centre + kCursorCrossArm, centre);
    painter.drawLine(centre, centre - kCursorCrossArm, centre, centre + kCursorCrossArm);
    // The painter must release the picture before the cursor copies it.
    painter.end();
    return QCursor(picture, centre, centre);
}

void CQvMeasuring::startGesture(Vec2 /*point*/) {
    QWidget* widget = measureWidget();
    if (!widget) return;
    m_savedCursor = widget->cursor();
    widget->setCursor(gestureCursor());
    // The grab keeps moves coming when the pointer leaves the widget, which followPointerOutside
    // relies on. Qt lets only visible widgets grab the mouse.
    if (widget->isVisible()) widget->grabMouse();
}

// Undoes startGesture. The grab is released only if this widget holds it, since
// followPointerOutside may have given it up already.
void CQvMeasuring::endGesture() {
    m_bPointerOutside = false;
    QWidget* widget = measureWidget();
    if (!widget) return;
    if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
    if (m_savedCursor) widget->setCursor(*m_savedCursor);
}

// Answers true while the pointer is outside. Grab and cursor change only when the border is
// crossed, not at each move: leaving frees the mouse for other controls, and coming back takes it
// again.
bool CQvMeasuring::followPointerOutside(const Vec2& point) {
    QWidget* widget = measureWidget();
    if (!widget) return false;
    const bool isInside =
        widget->rect().contains(static_cast<int>(point.x), static_cast<int>(point.y));
    if (!isInside && !m_bPointerOutside) {
        m_bPointerOutside = true;
        if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
        widget->setCursor(Qt::ArrowCursor);
    } else if (isInside && m_bPointerOutside) {
        m_bPointerOutside = false;
        widget->setCursor(gestureCursor());
        if (widget->isVisible()) widget->grabMouse();
    }
    return !isInside;
}

void CQvMeasuring::freeViewportMap() {
    m_vportMap.reset();
}

// Changes the viewport and its map together, so that m_nVport does not name one viewport while
// worldOf converts through another. An index below 2 leaves no map, and points are then converted
// on the sheet.
void CQvMeasuring::useViewport(int index) {
    freeViewportMap();
    m_nVport = index;
    if (index >= kFirstPaperViewport) m_vportMap.reset(mapNewVPort(engineView(), index));
}

// Maps and points.

ViewRecord* CQvMeasuring::engineView() {
    // Null when there is no sheet view or it has no engine view yet.
    CQvSheetVw* sheetView = measureSheetView();
    CQvEngView* binding = sheetView ? sheetView->GetEngView() : nullptr;
    return binding ? binding->view : nullptr;
}

MapRecord* CQvMeasuring::sheetMap() {
    ViewRecord* view = engineView();
    return view ? viewGetMap(view) : nullptr;
}

// Converts through the sheet's own map, whatever viewport is in use. Without a map the answer is
// the origin.
Vec3 CQvMeasuring::sheetWorldOf(const Vec2& pixel) {
    Vec3 world{};
    if (MapRecord* map = sheetMap()) mapPixTo3D(map, &pixel, &world);
    return world;
}

// The map is chosen in order: the one passed in, then that of the viewport in use, then the
// sheet's.
Vec3 CQvMeasuring::worldOf(const Vec2& pixel, MapRecord* map) {
    if (!map) map = m_vportMap.get();
    if (!map) return sheetWorldOf(pixel);
    Vec3 world{};
    mapPixTo3D(map, &pixel, &world);
    return world;
}

// A map that is not 3D counts as a plan view. A 3D one does only when it looks exactly along z
// from above: direction (0,0,1) passes, (0,0,-1) and (0.1,0,1) do not.
bool CQvMeasuring::isPlanView() {
    MapRecord* map = sheetMap();
    if (!map) return false;
    if (mapGetType(map) != MAP_3D) return true;
    MapView3D view{};
    mapGet3D(map, &view);
    return view.direction.x == 0 && view.direction.y == 0 && view.direction.z > 0;
}

// With Ctrl in a plan view, the point takes the height of the reference, so the measured length is
// horizontal. Move steps pass `setsLock` to update the height that the z pane shows; steps that
// place a point leave it alone.
void CQvMeasuring::applyCtrlRule(unsigned keys, Vec3& point, const Vec3& reference, bool setsLock) {
    const bool applies = (keys & kMeasureCtrl) && isPlanView();
    if (applies) point.z = reference.z;
    if (setsLock) m_zLock = applies ? static_cast<std::int32_t>(reference.z) : 0;
}

// The snap search and the marker.

int CQvMeasuring::FindSnapPoint(QvSnapRecord& record, const Vec3* fromPoint) {
    // Callers fill in only cursorPixel, and the rest is set here. The answer is 0 when snapping is
    // off or the view shows no drawing, and the record is then left as it came.
    ViewRecord* view = engineView();
    if (!view || !QvIsDrawingViewType(viewGetType(view)) || snapMode() == 0) return 0;
    CQvSheetVw* sheetView = measureSheetView();
    auto* drawingView = dynamic_cast<CQvOzraVw*>(sheetView);
    if (!drawingView) return 0;
    // Has to live until the pick returns, because the pick works on this drawing.
    const ReopenedDrawing reopened(drawingView->drawing());
    const int half = aperture() / 2;
    record.mode = snapMode();
    record.snapPoint = {};
    record.snapPixel = {};
    // A square around the cursor: at (100,50) with an aperture of 10 it runs from 95 to 105 and
    // from 45 to 55.
    record.pickRect = {record.cursorPixel.x - half, record.cursorPixel.y - half,
                       record.cursorPixel.x + half, record.cursorPixel.y + half};
    record.pickPoint = sheetWorldOf(record.cursorPixel);
    record.aperture = aperture();
    record.viewport = 0;
    return measurePickSnap(*drawingView, record, fromPoint);
}

int CQvMeasuring::measurePickSnap(CQvOzraVw& sheetView, QvSnapRecord& record,
                                  const Vec3* fromPoint) {
    return sheetView.PickInRect(record, fromPoint);
}

void CQvMeasuring::TrackSnapMarker(unsigned /*keys*/, int x, int y, const CQvDevice& device) {
    // The search runs at each mouse move, so it is skipped when neither the marker nor the cursor
    // would use it.
    if (!snapsCursor() && !showsMarker()) return;
    QvSnapRecord record{};
    record.cursorPixel = {double(x), double(y)};
    const bool found = FindSnapPoint(record, m_bToolActive ? &m_ptFirst : nullptr) != 0;
    if (!found) {
        // Drawing the marker a second time at the same place takes it off, so it must be drawn
        // with the position still stored and only while it is shown.
        if (m_bMarkerShown) rubSnapMark(device.device, &m_markerPt, markerSize(), markerColour());
        // No pixel in the widget has this position, so the next hit counts as new and is drawn.
        m_markerPt = {-1, -1};
        m_bMarkerShown = 0;
        m_bSnapped = 0;
        return;
    }
    const Vec2 hit = record.snapPixel;
    // An unchanged hit is not drawn again, which would erase the marker.
    if (showsMarker() && (hit.x != m_markerPt.x || hit.y != m_markerPt.y)) {
        if (m_bMarkerShown) rubSnapMark(device.device, &m_markerPt, markerSize(), markerColour());
        m_markerPt = hit;
        rubSnapMark(device.device, &m_markerPt, markerSize(), markerColour());
        m_bMarkerShown = 1;
    }
    if (!snapsCursor()) return;
    const int hx = static_cast<int>(hit.x);
    const int hy = static_cast<int>(hit.y);
    // A hit may lie well away from the pointer. With an aperture of 10, one 9 pixels off pulls the
    // cursor, one 10 pixels off does not.
    if (std::abs(x - hx) >= aperture() || std::abs(y - hy) >= aperture()) {
        m_bSnapped = 0;
        return;
    }
    QWidget* widget = measureWidget();
    const QPoint onScreen = widget ? widget->mapToGlobal(QPoint(hx, hy)) : QPoint();
    // Moving the cursor causes another mouse move. That one finds the cursor in place and does not
    // set it again, which ends the cycle.
    if (widget && QCursor::pos() != onScreen) QCursor::setPos(onScreen);
    m_snappedPt = record.snapPoint;
    m_bSnapped = 1;
}

// Looks for the viewport whose frame on the sheet holds the pixel and answers its index, or 0 when
// there is none. Where frames overlap, the lowest index wins.
int CQvMeasuring::FindPaperSpaceViewport(int x, int y) {
    ViewRecord* view = engineView();
    auto* drawingView = dynamic_cast<CQvOzraVw*>(measureSheetView());
    if (!view || !drawingView || !mayHaveViewports(viewGetType(view))) return 0;
    DwgRecord* drawing = drawingView->drawing();
    const Vec3 world = sheetWorldOf({double(x), double(y)});
    const ReopenedDrawing reopened(drawing);
    const int count = dwgPSpaceVPortCount(drawing);
    for (int index = kFirstPaperViewport; index < count; ++index) {
        DwgPSpaceVPort entry{};
        // An entry that cannot be read is passed over, and the search goes on with the next.
        if (dwgPSpaceVPortGet(drawing, index, &entry) != DWG_OK) continue;
        DwgEntRecord record{};
        // The order matters: the type in the record means something only after the entity was
        // read.
        const bool isRead = entry.entity != 0 && entry.entity != DWG_UNKNOWN_ENTITY &&
                            dwgEntGet(drawing, entry.entity, &record) == DWG_OK &&
                            record.header.type == DWG_ENT_VIEWPORT;
        // Copied out before the record is released below.
        const Rect2 corners = record.viewport.config.corners;
        dwgEntFree(&record);
        if (!isRead) continue;
        // Both sides are in sheet coordinates, and a point on the frame counts as inside.
        if (corners.x0 <= world.x && world.x <= corners.x1 && corners.y0 <= world.y &&
            world.y <= corners.y1) {
            return index;
        }
    }
    return 0;
}

// Takes the label's position from x0 and y0 alone and replaces the whole rectangle. On the answer
// 0 it is left unchanged.
int CQvMeasuring::MeasureLabelRect(Rect2& rectangle, const std::string& text) {
    MapRecord* map = sheetMap();
    CQvDoc* document = measureDocument();
    if (!map || !document) return 0;
    const Vec3 centre = sheetWorldOf({rectangle.x0, rectangle.y0});
    const double height = document->m_redOptions.m_dTextHeight;
    const double characters = static_cast<double>(text.size() + 1);
    // Each character is taken to be as wide as the text is high, with one character to spare. For
    // height 2 and "12.5" the width is 2 * 5 = 10, from 3 units left of the given point to 7 units
    // right of it.
    const double start = centre.x - (height * characters * 0.5 - height);
    const double end = start + height * characters;
    const Vec3 from{start, centre.y, centre.z};
    const Vec3 to{end, centre.y, centre.z};
    Vec2 fromPixel{};
    Vec2 toPixel{};
    // The width is worked out in world units and then converted, so the label grows with the zoom
    // as the drawing does.
    map3DToPix(map, &from, &fromPixel);
    map3DToPix(map, &to, &toPixel);
    rectangle = {fromPixel.x - 1, fromPixel.y, toPixel.x + 1, toPixel.y};
    return 1;
}

// Texts.

int CQvMeasuring::FormatLength(char* buffer, double value, int isArea) const {
    // `buffer` must hold kFormattedLengthSize characters. The units are those of the last
    // refreshUnits call.
    return QvFormatLength(m_units, buffer, value, isArea);
}

QString CQvMeasuring::FormatLength(double value, int isArea) const {
    char buffer[kFormattedLengthSize];
    FormatLength(buffer, value, isArea);
    return QString::fromLatin1(buffer);
}

void CQvMeasuring::showCoordinates(int tool, unsigned keys, const Vec2& point) {
    Vec3 world = m_bSnapped ? m_snappedPt : worldOf(point);
    QString texts[kCoordinatePanes] = {FormatLength(world.x), FormatLength(world.y),
                                       FormatLength(world.z)};
    // The area tool's move step sets no locked height, so its z pane shows the point's own z.
    const bool locksZ = tool != cmd::kMeasureArea && (keys & kMeasureCtrl) && isPlanView();
    if (locksZ && !m_bSnapped) texts[2] = FormatLength(m_zLock);
    for (int pane = 0; pane < kCoordinatePanes; ++pane) {
        measurePrompt(kFirstCoordinatePane + pane, texts[pane]);
    }
}

// Says in which space a result was measured. It is empty when paper space is not shown or the
// sheet is an image. It reads m_nVport, so that must still be the viewport of the measurement.
QString CQvMeasuring::spacePrefix() const {
    auto* self = const_cast<CQvMeasuring*>(this);
    CQvSheetVw* sheetView = self->measureSheetView();
    const bool showsImage = sheetView && sheetView->m_pSheet && sheetView->m_pSheet->IsImage();
    if (!self->measureShowsPaperSpace() || showsImage) return {};
    const bool throughViewport = m_nVport != 0 && !self->measuresInPaperUnits();
    return QString(throughViewport ? text::kThroughViewport : text::kInPaperSpace) + ' ';
}

void CQvMeasuring::showResult(const QString& label, const QString& value, std::string& kept) {
    const QString result = label + spacePrefix() + value;
    // Kept without the hint, so that copying yields the result alone.
    kept = result.toStdString();
    measurePrompt(kPromptPane, result + "  " + QString(text::kCopyResultHint));
}

QString CQvMeasuring::endPoints(const res::Text& format, const Vec3& from, const Vec3& to) const {
    return format(FormatLength(from.x), FormatLength(from.y), FormatLength(from.z),
                  FormatLength(to.x), FormatLength(to.y), FormatLength(to.z));
}

// An X marks a snapped point and a plus a free one.
void CQvMeasuring::mark(const CQvDevice& device, const Vec2& pixel, bool isSnapped) {
    constexpr int kMarkSize = 3;
    if (isSnapped) {
        rubXMark(device.device, &pixel, kMarkSize);
    } else {
        rubPlusMark(device.device, &pixel, kMarkSize);
    }
}

// What the view gives the tools.

namespace {

// The cast is not checked at run time: each CQvMeasuring has to be the base part of a CQvView.
CQvView& viewOf(CQvMeasuring& tools) {
    return static_cast<CQvView&>(tools);
}

}  // namespace

void CQvMeasuring::bindMeasureCommands() {
    CQvView& view = viewOf(*this);
    // The handlers hold a reference to this option inside the view, so they must not outlive the
    // view.
    int& toRedline = view.m_snapOptions.m_nSnapFlag1;
    view.on(cmd::kMeasureToRedline, [&toRedline] { toRedline = !toRedline; })
        .checkedIf([&toRedline] { return toRedline != 0; });
    view.on(cmd::kCopy, [this, &view] {
        // With a measuring tool active, copy takes that tool's last result; with any other it
        // copies the redline selection.
        if (const std::string* result = MeasureResultText(view.GetTool())) {
            desktop::copyText(*result);
        } else {
            view.CopyRedlineSelection();
        }
    });
}

void CQvMeasuring::refreshUnits() {
    const CQvView& view = viewOf(*this);
    const CDwgOptGroup& options = view.m_dwgOptions;
    m_units.overrideKind = options.m_nUnitsMode;
    m_units.overrideDenominator = options.m_nFractionDenominator;
    m_units.overridePrecision = options.m_nDecimalPlaces;
    const CQvDoc* document = measureDocument();
    // Without a document the length is formatted as plain decimals, unless the user's override
    // says otherwise.
    m_units.documentKind = document ? document->m_nUnits : kUnitsOfNoDrawing;
    m_units.documentValue = document ? document->m_nUnitsPrecision : 0;
}

QWidget* CQvMeasuring::measureWidget() {
    return viewOf(*this).viewport();
}

CQvSheetVw* CQvMeasuring::measureSheetView() {
    return viewOf(*this).GetFirstSheetVw();
}

CQvDoc* CQvMeasuring::measureDocument() {
    // Null also for a document of another class, so callers have to test the answer.
    return dynamic_cast<CQvDoc*>(viewOf(*this).GetDocument());
}

const CQvDevice& CQvMeasuring::measureDevice() {
    return viewOf(*this).screenDevice();
}

bool CQvMeasuring::measureShowsPaperSpace() {
    return viewOf(*this).m_nPaperSpace == kPaperSpaceShown;
}

void CQvMeasuring::measurePrompt(int pane, const QString& text) {
    viewOf(*this).SetPrompt(pane, text, false);
}

std::uint16_t CQvMeasuring::snapMode() {
    return static_cast<std::uint16_t>(viewOf(*this).m_snapOptions.m_wSnapModes);
}

int CQvMeasuring::aperture() {
    return viewOf(*this).m_snapOptions.m_nAperture;
}

bool CQvMeasuring::measuresToRedline() {
    // The same option that the kMeasureToRedline command toggles.
    return viewOf(*this).m_snapOptions.m_nSnapFlag1 != 0;
}

bool CQvMeasuring::measuresInPaperUnits() {
    // When set, points on a sheet are measured in the sheet's coordinates and no viewport map is
    // used.
    return viewOf(*this).m_snapOptions.m_nSnapFlag2 != 0;
}

bool CQvMeasuring::snapsCursor() {
    // This option pulls the cursor onto the hit; the next one draws the marker. Either works
    // without the other.
    return viewOf(*this).m_markerOptions.m_nMarkerFlag1 != 0;
}

bool CQvMeasuring::showsMarker() {
    return viewOf(*this).m_markerOptions.m_nMarkerFlag2 != 0;
}

int CQvMeasuring::markerColour() {
    return viewOf(*this).m_markerOptions.m_nMarkerColor;
}

int CQvMeasuring::markerSize() {
    return viewOf(*this).m_markerOptions.m_nMarkerSize;
}

int CQvMeasuring::measureRedlineReady() {
    // Starting a measurement requires exactly 1, while the steps that write results stop only at
    // 0.
    return viewOf(*this).CheckRedlineReady();
}

void CQvMeasuring::measureRedlineLine(const Vec2& from, const Vec2& to) {
    viewOf(*this).RedlineAddLine(from, to);
}

void CQvMeasuring::measureRedlineText(const Rect2& rectangle, const std::string& text) {
    viewOf(*this).RedlineAddText({rectangle.x0, rectangle.y0}, {rectangle.x1, rectangle.y1}, &text);
}

double QvDistance3d(const Vec3& a, const Vec3& b) {
    // hypot does not overflow on the squares of large coordinates. A difference of (3,4,12) gives
    // 13.
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

double QvDistance2d(const Vec2& a, const Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void QvCopyPoint2d(Vec2& destination, const Vec2& source) {
    destination = source;
}

void QvCopyPoint3d(Vec3& destination, const Vec3& source) {
    destination = source;
}
