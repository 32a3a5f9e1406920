// The view's own snap to end points, midpoints, centres and nearest points of lines, arcs,
// circles and 2D polylines, computed from their records in world x and y.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "viewengine/include/tarvos.h"
#include "viewer/docview/engine_objects.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/markup/measure/measuring_tools.h"

namespace {

/// Below this difference of x a line counts as vertical.
constexpr double kVerticalTolerance = 1e-14;
constexpr double kFullTurn = 2 * std::numbers::pi;

Vec2 plan(const Vec3& point) {
    return {point.x, point.y};
}

// Only adds turns: -pi/2 becomes 3pi/2, while 2pi stays 2pi. A full circle given as 0 to kFullTurn
// depends on that, since folding its end to 0 would leave an empty range.
double normalised(double angle) {
    while (angle < 0) angle += kFullTurn;
    return angle;
}

Vec2 onCircle(const Vec3& centre, double radius, double angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

/// Takes `point` when there is no candidate yet, or when it is strictly nearer to the cursor.
void preferNearer(std::optional<Vec2>& candidate, const Vec2& point, const Vec2& cursor) {
    if (!candidate || QvDistance2d(point, cursor) < QvDistance2d(*candidate, cursor)) {
        candidate = point;
    }
}

/// The nearer of two points; equal distances choose the second.
Vec2 nearerOf(const Vec2& first, const Vec2& second, const Vec2& cursor) {
    return QvDistance2d(cursor, first) < QvDistance2d(cursor, second) ? first : second;
}

bool hasKind(std::uint16_t kinds, EntitySnapKind kind) {
    return (kinds & kind) != 0;
}

/// Reads the records of a polyline's sequence with the filters off, so that no vertex is skipped.
class SequenceReader {
public:
    // Stands on the polyline itself, so the first nextVertex reads the record after it. The
    // earlier filter state is kept for the destructor.
    SequenceReader(DwgRecord* drawing, DwgEntId polyline)
        : m_drawing(drawing), m_filters(dwgSetFilterOnOff(drawing, 0)) {
        dwgEntGoto(drawing, DWG_ENTITY_SECTION, polyline);
    }
    ~SequenceReader() {
        dwgEntFree(&record);
        dwgSetFilterOnOff(m_drawing, m_filters);
    }
    // A copy would free the same record and restore the filters a second time.
    SequenceReader(const SequenceReader&) = delete;
    SequenceReader& operator=(const SequenceReader&) = delete;

    /// False at the end of the sequence.
    bool nextVertex() {
        // Releases what the last record owned, so pointers taken from it are invalid after this
        // call.
        dwgEntFree(&record);
        record = DwgEntRecord{};
        const DwgEntId id = dwgEntNext(m_drawing);
        if (id == 0 || dwgEntGet(m_drawing, id, &record) != DWG_OK) return false;
        return record.header.type == DWG_ENT_VERTEX;
    }

    DwgEntRecord record{};

private:
    DwgRecord* m_drawing;
    int m_filters;
};

int snapToSegmentOrArc(Vec2& point, const DwgEntRecord& from, const DwgEntRecord& to,
                       std::uint16_t kinds) {
    // A bulge belongs to the segment that leaves its vertex, so the one of `to` plays no part
    // here.
    if (from.vertex.bulge == 0) {
        return QvSnapToSegment(point, from.vertex.point, to.vertex.point, kinds);
    }
    DwgArc arc{};
    QvBulgeToArc(from, to, arc);
    return QvSnapToArc(point, arc.centre, arc.radius, arc.startAngle, arc.endAngle, kinds);
}

/// The segments of a 2D polyline; the closing segment of a closed one is not among them.
int snapToPolyline(Vec2& point, DwgRecord* drawing, DwgEntId id, std::uint16_t kinds) {
    SequenceReader reader(drawing, id);
    bool isVertex = reader.nextVertex();
    // Frame vertices are control points that shape a spline and need not lie on it, so those that
    // lead the sequence are passed over.
    while (isVertex && (reader.record.vertex.flags & DWG_VERTEX_SPLINE_FRAME)) {
        isVertex = reader.nextVertex();
    }
    if (!isVertex) return 0;
    const Vec2 cursor = point;
    std::optional<Vec2> kept;
    DwgEntRecord previous = reader.record;
    // The copy shares its extended data with the reader's record, which the next nextVertex frees.
    // Clearing pointer and size keeps `previous` from referring to freed memory.
    previous.header.eed = nullptr;
    previous.header.eedSize = 0;
    while (reader.nextVertex()) {
        // Each segment starts from the original cursor, not from an earlier snap, so that the
        // distances can be compared. A polyline with a single vertex has no segment and answers 0.
        Vec2 candidate = cursor;
        if (snapToSegmentOrArc(candidate, previous, reader.record, kinds)) {
            if (!kept || QvDistance2d(candidate, cursor) < QvDistance2d(*kept, cursor)) {
                kept = candidate;
            }
        }
        previous.vertex = reader.record.vertex;
    }
    if (!kept) return 0;
    point = *kept;
    return 1;
}

}  // namespace

// `point` brings the cursor in and takes the snapped point out; it is unchanged when the answer is
// 0.
int QvSnapToSegment(Vec2& point, Vec3 start, Vec3 end, std::uint16_t kinds) {
    const Vec2 cursor = point;
    const Vec2 a = plan(start);
    const Vec2 b = plan(end);
    std::optional<Vec2> candidate;
    const bool nearest = hasKind(kinds, kSnapNearestPoint);
    // A nearest point search also starts from the nearer end, which stands when the foot of the
    // perpendicular is not accepted.
    if (hasKind(kinds, kSnapEndPoint) || nearest) candidate = nearerOf(a, b, cursor);
    if (nearest) {
        Vec2 foot{};
        if (std::fabs(b.x - a.x) < kVerticalTolerance) {
            foot = {a.x, cursor.y};
        } else {
            const double slope = (b.y - a.y) / (b.x - a.x);
            // The cursor projected at a right angle onto the endless line through both ends. With
            // a = (0, 0), slope 1 and the cursor at (4, 0), x is (4 + 0 + 0) / 2 = 2, and the foot
            // is (2, 2).
            foot.x =
                (cursor.x + slope * (cursor.y - a.y) + slope * slope * a.x) / (slope * slope + 1);
            foot.y = a.y + slope * (foot.x - a.x);
        }
        const double length = QvDistance3d(start, end);
        if (QvDistance2d(b, foot) <= length && QvDistance2d(a, foot) <= length) candidate = foot;
    }
    if (hasKind(kinds, kSnapMidPoint)) {
        preferNearer(candidate, {(a.x + b.x) / 2, (a.y + b.y) / 2}, cursor);
    }
    // A segment offers no centre, and no point at all to kinds that it does not have.
    if (!candidate) return 0;
    point = *candidate;
    return 1;
}

// Takes angles in radians, counterclockwise from start to end.
int QvSnapToArc(Vec2& point, const Vec3& centre, double radius, double startAngle, double endAngle,
                std::uint16_t kinds) {
    const Vec2 cursor = point;
    const double start = normalised(startAngle);
    const double end = normalised(endAngle);
    const double toCursor = normalised(std::atan2(cursor.y - centre.y, cursor.x - centre.x));
    // An arc from 350 to 10 degrees has a start above its end, so it crosses angle 0. A cursor at
    // 5 degrees is then inside because it lies below the end, though it is not above the start.
    const bool passesZero = start > end;
    std::optional<Vec2> candidate;
    const bool nearest = hasKind(kinds, kSnapNearestPoint);
    if (hasKind(kinds, kSnapEndPoint) || nearest) {
        candidate =
            nearerOf(onCircle(centre, radius, start), onCircle(centre, radius, end), cursor);
    }
    if (nearest) {
        const bool inside = passesZero ? (toCursor > start || toCursor < end)
                                       : (start < toCursor && toCursor < end);
        // Both comparisons are strict, which loses nothing: at a limit the end point chosen above
        // is already the nearest one.
        if (inside) candidate = onCircle(centre, radius, toCursor);
    }
    if (hasKind(kinds, kSnapCentrePoint)) preferNearer(candidate, plan(centre), cursor);
    if (hasKind(kinds, kSnapMidPoint)) {
        // For 350 to 10 degrees the plain mean is 180, opposite the arc; half a turn more gives
        // 360, its real middle.
        const double middle = (start + end) / 2 + (passesZero ? std::numbers::pi : 0);
        preferNearer(candidate, onCircle(centre, radius, middle), cursor);
    }
    // The centre also stands in when no kind gave a candidate, so an arc always answers 1.
    point = candidate.value_or(plan(centre));
    return 1;
}

// The bulge is the tangent of a quarter of the arc's included angle, so 1 is a half circle. From
// (0, 0) to (2, 0) with bulge 1, the offset is 0, the centre (1, 0) and the radius 2 * 2 / 4 = 1;
// the arc runs from pi to 0 through the lower half.
void QvBulgeToArc(const DwgEntRecord& first, const DwgEntRecord& second, DwgArc& arc) {
    const Vec3& a = first.vertex.point;
    const Vec3& b = second.vertex.point;
    const double bulge = first.vertex.bulge;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    arc = DwgArc{};
    arc.centre = {(a.x + b.x) / 2, (a.y + b.y) / 2, a.z};
    // Both are divisors below. The arc then keeps radius 0 at the chord's midpoint.
    if (chord == 0 || bulge == 0) return;
    // From the chord's midpoint along its left normal; a negative bulge turns the other way.
    const double offset = chord * (1 - bulge * bulge) / (4 * bulge);
    arc.centre.x += -dy / chord * offset;
    arc.centre.y += dx / chord * offset;
    arc.radius = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    const double angleOfA = std::atan2(a.y - arc.centre.y, a.x - arc.centre.x);
    const double angleOfB = std::atan2(b.y - arc.centre.y, b.x - arc.centre.x);
    // Arcs run counterclockwise, but a negative bulge goes clockwise from a to b, so its ends are
    // exchanged.
    arc.startAngle = normalised(bulge > 0 ? angleOfA : angleOfB);
    arc.endAngle = normalised(bulge > 0 ? angleOfB : angleOfA);
}

int QvSnapToEntity(Vec2& point, DwgEntRecord& entity, std::uint16_t kinds, DwgRecord* drawing,
                   DwgEntId id) {
    switch (entity.header.type) {
        case DWG_ENT_LINE:
            return QvSnapToSegment(point, entity.line.start, entity.line.end, kinds);
        case DWG_ENT_CIRCLE:
            if (hasKind(kinds, kSnapNearestPoint)) {
                // The whole circle as one arc, whose two ends meet at angle 0. Without
                // kSnapNearestPoint a circle offers its centre alone.
                return QvSnapToArc(point, entity.circle.centre, entity.circle.radius, 0, kFullTurn,
                                   kinds);
            }
            if (!hasKind(kinds, kSnapCentrePoint)) return 0;
            point = plan(entity.circle.centre);
            return 1;
        case DWG_ENT_ARC:
            return QvSnapToArc(point, entity.arc.centre, entity.arc.radius, entity.arc.startAngle,
                               entity.arc.endAngle, kinds);
        case DWG_ENT_POLYLINE:
            return snapToPolyline(point, drawing, id, kinds);
        default:
            return 0;
    }
}

int CQvMeasuring::SnapToEntities(Vec2& pixel, Vec2& world, std::uint16_t kinds, int aperture) {
    MapRecord* map = sheetMap();
    // Converted before the checks, so that `world` matches `pixel` even when nothing is snapped to
    // and the answer is 0.
    if (map) mapPixToWin(map, &pixel, &world);
    auto* sheetView = dynamic_cast<CQvOzraVw*>(measureSheetView());
    ViewRecord* view = engineView();
    if (kinds == 0 || !sheetView || !view || !map) return 0;
    DwgRecord* drawing = sheetView->drawing();
    const ReopenedDrawing reopened(drawing);
    if (sheetView->PickEntitiesAtPoint(pixel, aperture) == 0) return 0;
    const Vec2 cursor = world;
    std::optional<Vec2> kept;
    for (const ItemPtr& item : sheetView->m_selection) {
        const DwgEntId id = item->entityId(drawing);
        DwgEntRecord record{};
        if (dwgEntGet(drawing, id, &record) == DWG_OK) {
            Vec2 candidate = cursor;
            if (QvSnapToEntity(candidate, record, kinds, drawing, id)) {
                // Strictly nearer, so of entities at equal distance the first in the selection
                // wins.
                if (!kept || QvDistance2d(candidate, cursor) < QvDistance2d(*kept, cursor)) {
                    kept = candidate;
                }
            }
        }
        // Reached after a failed read as well; the record starts zeroed for that case.
        dwgEntFree(&record);
    }
    if (!kept) return 0;
    world = *kept;
    // The pixel follows the snapped world point, so both arguments name the same place on return.
    mapWinToPix(map, &world, &pixel);
    return 1;
}
