// The steps of the four measuring tools: distance, open polyline, closed path and area.

#include <QCursor>
#include <QWidget>
#include <cmath>

#include "viewengine/include/tarvos.h"
#include "viewer/markup/measure/measuring_tools.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/resources/text/measure.h"

namespace {

constexpr int kPromptPane = 0;
// Viewport numbers from here up have a map of their own that turns pixels into world points; 0
// stands for no viewport.
constexpr int kFirstPaperViewport = 2;

// Cuts the fraction off towards zero for the rubber-line calls: 12.9 gives 12 and -0.5 gives 0.
int whole(double value) {
    return static_cast<int>(value);
}

bool isPaperViewport(int index) {
    return index >= kFirstPaperViewport;
}

}  // namespace

// What the steps share.

Vec3 CQvMeasuring::snapAt(unsigned keys, int x, int y, const Vec3* from, bool& found,
                          QvSnapRecord& record) {
    Vec2 cursor{double(x), double(y)};
    QWidget* widget = measureWidget();
    // With Shift, x and y already lie on an axis through the anchor, so a search there would miss
    // an entity beside that axis. The real pointer is searched instead, unless it has left the
    // widget.
    if ((keys & kMeasureShift) && widget) {
        // The constrained point is not where the user pointed.
        const QPoint position = widget->mapFromGlobal(QCursor::pos());
        if (widget->rect().contains(position))
            cursor = {double(position.x()), double(position.y())};
    }
    record = QvSnapRecord{};
    record.cursorPixel = cursor;
    // The returned point counts only when `found` is set. Callers may still replace it when the
    // measurement runs in other coordinates than the hit.
    found = FindSnapPoint(record, from) != 0;
    return record.snapPoint;
}

// Fixes the frame in which the measurement starts: m_nVport and, for points read through a
// viewport, m_vportMap. Later steps convert their points with the same pair, so this has to run
// before them.
Vec3 CQvMeasuring::firstPoint(int x, int y, const CQvDevice& device) {
    QvSnapRecord record{};
    record.cursorPixel = {double(x), double(y)};
    const bool found = FindSnapPoint(record, nullptr) != 0;
    // The viewport of the previous measurement has to go first, because worldOf would otherwise
    // still convert through its map.
    freeViewportMap();
    m_nVport = 0;
    Vec3 world{};
    if (found) {
        // In paper units the length is wanted on the sheet, so the pixel of the hit is converted
        // by the sheet's map. Otherwise the point of the hit itself is taken, and its viewport is
        // kept for the points that follow.
        if (measureShowsPaperSpace() && measuresInPaperUnits()) {
            world = sheetWorldOf(record.snapPixel);
        } else {
            world = record.snapPoint;
            if (isPaperViewport(record.viewport)) useViewport(record.viewport);
        }
        mark(device, record.snapPixel, true);
        // The rubber line and the Shift rule start from the hit, not from the pixel that was
        // clicked.
        m_ptAnchor = record.snapPixel;
    } else {
        m_nVport = FindPaperSpaceViewport(x, y);
        // The map must be in place before worldOf below, which looks for it in m_vportMap. In
        // paper units it is left out, and worldOf falls back on the sheet's map.
        if (isPaperViewport(m_nVport) && !measuresInPaperUnits()) {
            m_vportMap.reset(mapNewVPort(engineView(), m_nVport));
        }
        world = worldOf({double(x), double(y)});
        mark(device, m_ptAnchor, false);
    }
    m_ptFirst = world;
    // The Shift rule for snapped points compares world x and y against this point.
    m_ptPrev = {world.x, world.y};
    return world;
}

// Adds up the first `segments` segments, which takes segments + 1 world points; zero segments give
// 0. For (0,0,0), (3,0,0) and (3,4,0), two segments give 3 + 4 = 7.
double CQvMeasuring::pathLength(int segments) const {
    double total = 0;
    for (int i = 1; i <= segments; ++i) total += QvDistance3d(m_worldPts[i - 1], m_worldPts[i]);
    return total;
}

// Tells whether a pixel closes the outline. With an aperture of 10 and the first vertex at
// (100,100), x and y from 95 to 105 count, edges included. The cast is there because aperture() is
// not const.
bool CQvMeasuring::inClosingBox(const Vec2& pixel) const {
    if (m_rubPolyline.count < 1 || !m_rubPolyline.points) return false;
    const Vec2& first = m_rubPolyline.points[0];
    const int half = const_cast<CQvMeasuring*>(this)->aperture() / 2;
    return first.x - half <= pixel.x && pixel.x <= first.x + half && first.y - half <= pixel.y &&
           pixel.y <= first.y + half;
}

// Copies the measured segments and their value into the redline. It reads the pixels of the rubber
// polyline, so it must run before finishPolyline releases them.
void CQvMeasuring::writeSegments(int segments, const QString& value) {
    if (!measuresToRedline() || measureRedlineReady() == 0 || segments < 1) return;
    const Vec2* pixels = m_rubPolyline.points;
    for (int i = 1; i <= segments; ++i) {
        const Vec2 from{double(whole(pixels[i - 1].x)), double(whole(pixels[i - 1].y))};
        const Vec2 to{double(whole(pixels[i].x)), double(whole(pixels[i].y))};
        measureRedlineLine(from, to);
    }
    // The label sits on the middle of the first segment, however many follow. The check for at
    // least one segment guarantees that both pixels exist.
    const double midX = (pixels[0].x + pixels[1].x) / 2;
    const double midY = (pixels[0].y + pixels[1].y) / 2;
    Rect2 label{midX, midY, midX, midY};
    const std::string text = value.toStdString();
    MeasureLabelRect(label, text);
    measureRedlineText(label, text);
}

// The common end of a completed polyline, path or area. Results must be shown and written before
// this call, since the vertices are gone after it.
void CQvMeasuring::finishPolyline() {
    globalMemFree(m_rubPolyline.points);
    m_rubPolyline = RubPolyline{};
    m_bToolActive = 0;
    m_bMoved = 0;
    m_zLock = 0;
    endGesture();
    freeViewportMap();
}

// Adds the first vertex again as the last one. The world point is copied rather than converted
// from the pixel, so the outline ends exactly where it began. Callers check first that there is a
// vertex.
void CQvMeasuring::closePolyline(const CQvDevice& device) {
    const Vec2 first = m_rubPolyline.points[0];
    rubPolylineAdd(device.device, &m_rubPolyline, whole(first.x), whole(first.y));
    m_worldPts[m_rubPolyline.count - 1] = m_worldPts[0];
    rubPolylineEnd(device.device, &m_rubPolyline, 0);
}

// The distance tool.

void CQvMeasuring::MeasureDistanceBegin(unsigned /*keys*/, int x, int y, const CQvDevice& device) {
    measurePrompt(kPromptPane, text::kDistanceNextPrompt);
    firstPoint(x, y, device);
    // firstPoint may have moved the anchor to a snap point, so the line can begin only after it.
    rubLineBegin(device.device, whole(m_ptAnchor.x), whole(m_ptAnchor.y));
}

void CQvMeasuring::MeasureDistanceMove(unsigned keys, int x, int y, const CQvDevice& device) {
    rubLineUpdate(device.device, whole(m_ptCurrent.x), whole(m_ptCurrent.y));
    // While the cursor is snapped, the entity's own point is used, which is more exact than a
    // whole pixel converted back.
    Vec3 point = m_bSnapped ? m_snappedPt : worldOf({double(x), double(y)});
    applyCtrlRule(keys, point, m_ptFirst, true);
    const double distance = QvDistance3d(point, m_ptFirst);
    measurePrompt(kPromptPane, QString(text::kDistanceLabel) + FormatLength(distance) + "   " +
                                   endPoints(text::kDistanceEndPoints, m_ptFirst, point));
}

void CQvMeasuring::MeasureDistanceEnd(unsigned keys, int x, int y, const CQvDevice& device) {
    bool found = false;
    QvSnapRecord record{};
    Vec3 end = snapAt(keys, x, y, &m_ptFirst, found, record);
    if (found) {
        Vec2 marker = record.snapPixel;
        // Both ends must be in the same coordinates. In paper units the hit is converted on the
        // sheet; if just one of the two ends lies in a viewport, the hit's pixel is converted
        // through the map that the first point chose.
        if (measureShowsPaperSpace() && measuresInPaperUnits()) {
            end = sheetWorldOf(marker);
        } else if ((m_nVport == 0) != (record.viewport == 0)) {
            end = worldOf(marker);
        }
        // The hit was searched at the real pointer, so the axis rule is applied again here, to the
        // world point and the marker alike. With the first point at (0,0), a hit at (10,3) becomes
        // (10,0).
        if (keys & kMeasureShift) {
            if (std::fabs(end.y - m_ptPrev.y) < std::fabs(end.x - m_ptPrev.x)) {
                end.y = m_ptPrev.y;
                marker.y = y;
            } else {
                end.x = m_ptPrev.x;
                marker.x = x;
            }
        }
        applyCtrlRule(keys, end, m_ptFirst, false);
        mark(device, marker, true);
        m_ptCurrent = marker;
    } else {
        mark(device, {double(x), double(y)}, false);
        // No Shift rule is needed here: x and y arrive already constrained.
        end = worldOf({double(x), double(y)});
        applyCtrlRule(keys, end, m_ptFirst, false);
    }
    const QString value = FormatLength(QvDistance3d(end, m_ptFirst));
    showResult(text::kDistanceLabel, value, m_strDistance);
    rubLineEnd(device.device);
    m_bToolActive = 0;
    m_bMoved = 0;
    m_zLock = 0;
    freeViewportMap();

    if (!measuresToRedline() || measureRedlineReady() == 0) return;
    // The redline takes the screen positions of both ends, while the label carries the length
    // measured in world units.
    measureRedlineLine(m_ptAnchor, m_ptCurrent);
    const double midX = (m_ptAnchor.x + m_ptCurrent.x) / 2;
    const double midY = (m_ptAnchor.y + m_ptCurrent.y) / 2;
    Rect2 label{midX, midY, midX, midY};
    MeasureLabelRect(label, value.toStdString());
    measureRedlineText(label, value.toStdString());
}

// Ends an abandoned distance without a result: the prompt goes back to its first text, and the
// anchor is searched once more to choose its mark.
void CQvMeasuring::MeasureDistanceClick(const CQvDevice& device) {
    measurePrompt(kPromptPane, text::kPromptMeasureDistance);
    rubLineEnd(device.device);
    QvSnapRecord record{};
    record.cursorPixel = m_ptAnchor;
    if (FindSnapPoint(record, nullptr)) {
        mark(device, record.snapPixel, true);
        m_ptAnchor = record.snapPixel;
        m_ptFirst = record.snapPoint;
    } else {
        mark(device, m_ptAnchor, false);
    }
    m_zLock = 0;
    freeViewportMap();
}

// The polyline tools.

void CQvMeasuring::beginPolyline(unsigned /*keys*/, int x, int y, const CQvDevice& device,
                                 const QString& prompt) {
    measurePrompt(kPromptPane, prompt);
    firstPoint(x, y, device);
    // Points left by an earlier polyline are released before the record is cleared, which would
    // lose the pointer to them.
    globalMemFree(m_rubPolyline.points);
    m_rubPolyline = RubPolyline{};
    rubPolylineBegin(device.device, &m_rubPolyline, whole(m_ptAnchor.x), whole(m_ptAnchor.y));
    // World point and rubber-polyline vertex share an index from here on.
    m_worldPts[0] = m_ptFirst;
}

void CQvMeasuring::movePolyline(unsigned keys, int x, int y, const CQvDevice& device,
                                const QString& label) {
    const int count = vertexCount();
    if (count < 1) return;
    rubPolylineUpdate(device.device, &m_rubPolyline, whole(m_ptCurrent.x), whole(m_ptCurrent.y));
    const Vec3& last = m_worldPts[count - 1];
    Vec3 point = m_bSnapped ? m_snappedPt : worldOf({double(x), double(y)});
    applyCtrlRule(keys, point, last, true);
    // The fixed segments plus the one that still follows the pointer. With three vertices,
    // pathLength(2) covers the fixed part.
    const double total = pathLength(count - 1) + QvDistance3d(point, last);
    measurePrompt(kPromptPane, label + FormatLength(total) + "   " +
                                   endPoints(text::kSegmentEndPoints, last, point));
}

/// False when the click finished the polyline instead.
bool CQvMeasuring::addVertex(unsigned keys, int x, int y, const CQvDevice& device, bool closes) {
    const int count = vertexCount();
    if (count < 1) return false;
    const Vec3 last = m_worldPts[count - 1];
    bool found = false;
    QvSnapRecord record{};
    Vec3 point = snapAt(keys, x, y, &last, found, record);
    if (found) {
        // A hit on the first vertex closes the outline. This is tested on the snapped pixel,
        // because the click itself may have been outside the box.
        if (closes && inClosingBox(record.snapPixel)) return false;
        if (measureShowsPaperSpace() && measuresInPaperUnits()) {
            point = sheetWorldOf(record.snapPixel);
        } else if ((m_nVport == 0) != (record.viewport == 0)) {
            point = worldOf(record.snapPixel);
        } else if (isPaperViewport(m_nVport) && isPaperViewport(record.viewport) &&
                   m_nVport != record.viewport) {
            useViewport(record.viewport);
        }
        // The vertex goes where the constrained point is, on the screen as in the world.
        Vec2 marker = record.snapPixel;
        if (keys & kMeasureShift) {
            if (std::fabs(point.y - m_ptPrev.y) < std::fabs(point.x - m_ptPrev.x)) {
                point.y = m_ptPrev.y;
                marker.y = y;
            } else {
                point.x = m_ptPrev.x;
                marker.x = x;
            }
        }
        applyCtrlRule(keys, point, last, false);
        mark(device, marker, true);
        m_ptCurrent = marker;
    } else {
        mark(device, {double(x), double(y)}, false);
        const int under = FindPaperSpaceViewport(x, y);
        // The viewport has to change before worldOf below, so that the point is read through the
        // viewport in which it was clicked.
        if (m_vportMap && isPaperViewport(m_nVport) && isPaperViewport(under) &&
            under != m_nVport) {
            useViewport(under);
        }
        point = worldOf({double(x), double(y)});
        applyCtrlRule(keys, point, last, false);
    }
    m_ptPrev = {point.x, point.y};
    // The world point is stored only when the rubber polyline took the vertex, which keeps both
    // lists in step.
    if (rubPolylineAdd(device.device, &m_rubPolyline, whole(m_ptCurrent.x), whole(m_ptCurrent.y)) ==
        DWG_OK) {
        m_worldPts[m_rubPolyline.count - 1] = point;
    }
    return true;
}

void CQvMeasuring::abandonPolyline(const CQvDevice& device, const QString& label,
                                   std::string* kept) {
    // The result covers the placed vertices only, so it is computed before the pointer's position
    // is added. Without `kept` no result is stored and `label` serves as the prompt.
    if (kept) {
        showResult(label, FormatLength(pathLength(vertexCount() - 1)), *kept);
        rubPolylineAdd(device.device, &m_rubPolyline, whole(m_ptCurrent.x), whole(m_ptCurrent.y));
    } else {
        measurePrompt(kPromptPane, label);
    }
    rubPolylineEnd(device.device, &m_rubPolyline, 1);
    m_rubPolyline = RubPolyline{};
    m_zLock = 0;
    freeViewportMap();
}

void CQvMeasuring::RedlinePolylineBegin(unsigned keys, int x, int y, const CQvDevice& device) {
    beginPolyline(keys, x, y, device, text::kPolylineNextPrompt);
}

void CQvMeasuring::RedlinePolylineMove(unsigned keys, int x, int y, const CQvDevice& device) {
    movePolyline(keys, x, y, device, text::kPolylineLabel);
}

void CQvMeasuring::RedlinePolylineAddVertex(unsigned keys, int x, int y, const CQvDevice& device) {
    // At the limit a further click finishes the polyline instead of adding to it.
    if (vertexCount() >= kMeasureClickedVertices) return RedlinePolylineFinish(keys, x, y, device);
    if (!addVertex(keys, x, y, device, false)) return;
    const int count = vertexCount();
    measurePrompt(
        kPromptPane,
        QString(text::kPolylineLabel) + FormatLength(pathLength(count - 1)) + "   " +
            endPoints(text::kSegmentEndPoints, m_worldPts[count - 2], m_worldPts[count - 1]));
    // The next Shift constraint is measured from the new vertex.
    m_ptAnchor = m_ptCurrent;
}

void CQvMeasuring::RedlinePolylineFinish(unsigned /*keys*/, int /*x*/, int /*y*/,
                                         const CQvDevice& device) {
    if (vertexCount() > kMeasureClickedVertices || vertexCount() < 1) return;
    rubPolylineEnd(device.device, &m_rubPolyline, 0);
    const int segments = m_rubPolyline.count;
    // Length and redline are taken before finishPolyline, which empties the record.
    const QString value = FormatLength(pathLength(segments));
    showResult(text::kPolylineLabel, value, m_strPolyline);
    writeSegments(segments, value);
    finishPolyline();
}

void CQvMeasuring::RedlinePolylineClick(const CQvDevice& device) {
    abandonPolyline(device, text::kPolylineLabel, &m_strPolyline);
}

void CQvMeasuring::MeasurePathBegin(unsigned keys, int x, int y, const CQvDevice& device) {
    beginPolyline(keys, x, y, device, text::kPathNextPrompt);
}

void CQvMeasuring::MeasurePathMove(unsigned keys, int x, int y, const CQvDevice& device) {
    movePolyline(keys, x, y, device, text::kPathLabel);
}

void CQvMeasuring::MeasurePathAddVertex(unsigned keys, int x, int y, const CQvDevice& device) {
    // A click near the first vertex closes the path, as does one at the vertex limit. addVertex
    // repeats the box test for the snapped pixel.
    if (inClosingBox(m_ptCurrent) || vertexCount() >= kMeasureClickedVertices) {
        return MeasurePathFinish(keys, x, y, device);
    }
    if (!addVertex(keys, x, y, device, true)) return MeasurePathFinish(keys, x, y, device);
    const int count = vertexCount();
    measurePrompt(
        kPromptPane,
        QString(text::kPathLabel) + FormatLength(pathLength(count - 1)) + "   " +
            endPoints(text::kSegmentEndPoints, m_worldPts[count - 2], m_worldPts[count - 1]));
    m_ptAnchor = m_ptCurrent;
}

void CQvMeasuring::MeasurePathFinish(unsigned /*keys*/, int /*x*/, int /*y*/,
                                     const CQvDevice& device) {
    if (vertexCount() > kMeasureClickedVertices || vertexCount() < 1) return;
    closePolyline(device);
    const int segments = m_rubPolyline.count;
    const QString value = FormatLength(pathLength(segments));
    showResult(text::kPathLabel, value, m_strPath);
    writeSegments(segments, value);
    finishPolyline();
}

void CQvMeasuring::MeasurePathClick(const CQvDevice& device) {
    abandonPolyline(device, text::kPathLabel, &m_strPath);
}

void CQvMeasuring::PolygonToolBegin(unsigned keys, int x, int y, const CQvDevice& device) {
    beginPolyline(keys, x, y, device, text::kAreaNextPrompt);
}

void CQvMeasuring::PolygonToolMove(unsigned /*keys*/, int /*x*/, int /*y*/,
                                   const CQvDevice& device) {
    if (vertexCount() < 1) return;
    rubPolylineUpdate(device.device, &m_rubPolyline, whole(m_ptCurrent.x), whole(m_ptCurrent.y));
}

void CQvMeasuring::PolygonToolAddVertex(unsigned keys, int x, int y, const CQvDevice& device) {
    if (inClosingBox(m_ptCurrent) || vertexCount() >= kMeasureClickedVertices) {
        return PolygonToolFinish(keys, x, y, device);
    }
    if (!addVertex(keys, x, y, device, true)) return PolygonToolFinish(keys, x, y, device);
    m_ptAnchor = m_ptCurrent;
}

void CQvMeasuring::PolygonToolFinish(unsigned /*keys*/, int /*x*/, int /*y*/,
                                     const CQvDevice& device) {
    if (vertexCount() > kMeasureClickedVertices || vertexCount() < 1) return;
    closePolyline(device);
    const int corners = m_rubPolyline.count;
    int i = 0;
    int j = 0;
    int k = 0;
    // Points on one line span no plane, so this test comes first. The indices i, j and k that it
    // fills are passed on to the plane test and the projection.
    if (corners < 3 || isColinear(m_worldPts.data(), corners, &i, &j, &k)) {
        measurePrompt(kPromptPane, QString(text::kAreaLabel) + "0");
        return finishPolyline();
    }
    if (!isCoplanar(m_worldPts.data(), corners, i, j, k)) {
        measurePrompt(kPromptPane, text::kNotInOnePlane);
        return finishPolyline();
    }
    // The sum below uses x and y alone, so a tilted outline has to be projected first.
    project3dPtsToPlane(m_worldPts.data(), corners, i, j, k);
    double twiceArea = 0;
    for (int m = 0; m < corners; ++m) {
        const Vec3& a = m_worldPts[m];
        const Vec3& b = m_worldPts[(m + 1) % corners];
        // Cross products around the outline. The corners (0,0), (4,0), (4,3), (0,3) give 0 + 12 +
        // 12 + 0 = 24, hence an area of 12. Drawn the other way round the sum is -24, which is why
        // its absolute value is taken.
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const QString value = FormatLength(std::fabs(twiceArea) / 2, 1);
    showResult(text::kAreaLabel, value, m_strArea);
    writeSegments(corners, value);
    finishPolyline();
}

void CQvMeasuring::PolygonToolClick(const CQvDevice& device) {
    // An unfinished outline has no area to keep, so no string is passed.
    abandonPolyline(device, text::kPromptMeasureArea, nullptr);
}
