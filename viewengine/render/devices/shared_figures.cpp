// The shared figures: chains, polygons, rectangles, circles and arcs.

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/plane_geometry.h"

using namespace tarvos;

namespace {

constexpr int kMaxCircleSegments = 256;
constexpr int kCircleSegments = 24;
constexpr int kArcSegments = 72;
/// An arc that ends on a point of the table does not take that point twice.
constexpr double kArcEndTolerance = 0.00001;

/// A circle in the unit square. The last point repeats the first.
struct CircleTable {
    // Includes the repeated point; 0 means that there is no table yet.
    int count = 0;
    std::array<Vec2, kMaxCircleSegments + 1> points;
};

// Shared by circle and arc. An arc rebuilds it if it does not have 72 segments, and later circles
// use the table as they find it.
CircleTable circleTable;

Vec2 onUnitCircle(double angle) {
    // Angle 0 gives (1, 0.5) and a quarter turn (0.5, 1).
    return {(std::cos(angle) + 1) / 2, (std::sin(angle) + 1) / 2};
}

Vec2 inBounds(Vec2 unit, const Rect2& bounds) {
    return {bounds.x0 + unit.x * (bounds.x1 - bounds.x0),
            bounds.y0 + unit.y * (bounds.y1 - bounds.y0)};
}

/// From the start angle counter-clockwise to the end angle, and at most one turn.
double sweepOf(double startAngle, double endAngle) {
    const double sweep = endAngle - startAngle;
    // From 270 to 90 degrees the difference is -180, which becomes a sweep of 180. Equal angles
    // give 0.
    return sweep < 0 ? std::fmod(sweep, kFullTurn) + kFullTurn : std::min(sweep, kFullTurn);
}

void chain(DevRecord* dev, std::span<const Vec2> points) {
    // There must be at least one point; polyline and polygon check the count first.
    dev->ops.moveTo(dev, points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        dev->snap.edge = static_cast<int32_t>(i);
        dev->ops.lineTo(dev, points[i]);
    }
}

}  // namespace

void devBuildCircleTable(int segments) {
    segments = std::clamp(segments, 0, kMaxCircleSegments);
    for (int i = 0; i < segments; ++i)
        circleTable.points[i] = onUnitCircle(i * kFullTurn / segments);
    // Copied rather than computed, so that the circle closes exactly.
    circleTable.points[segments] = circleTable.points[0];
    // After a request for 0 segments, circle builds its default table at the next call.
    circleTable.count = segments == 0 ? 0 : segments + 1;
}

namespace tarvos::shared {

void polyline(DevRecord* dev, int count, const Vec2* points) {
    if (count > 0) chain(dev, pointsOf(count, points));
}

int polygon(DevRecord* dev, int count, const Vec2* points, int fill) {
    if (count <= 0) return DWG_OK;
    chain(dev, pointsOf(count, points));
    // The closing side gets the number count. The number goes back to 0 before hatching, so that
    // the strokes do not start out with a side's number.
    dev->snap.edge = count;
    dev->ops.lineTo(dev, points[0]);
    dev->snap.edge = 0;
    // Any fill other than DEV_FILL_NONE is a hatch, DEV_FILL_SOLID included.
    if (fill != DEV_FILL_NONE) devPolygonHatch(dev, count, points, dev->hatchSpacing);
    return DWG_OK;
}

void quadOutline(DevRecord* dev, const Vec2* corners) {
    // Goes through the operation table, so a driver's own polygon is used if it has one.
    dev->ops.polygon(dev, kQuadCorners, corners, DEV_FILL_NONE);
}

void quadFill(DevRecord* dev, const Vec2* corners) {
    dev->ops.polygon(dev, kQuadCorners, corners, DEV_FILL_SOLID);
}

void frameRect(DevRecord* dev, const Rect2* rect) {
    const auto [x0, y0, x1, y1] = *rect;
    dev->ops.moveTo(dev, {x0, y0});
    for (const Vec2 corner : {Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}, Vec2{x0, y0}}) {
        dev->ops.lineTo(dev, corner);
    }
}

void markRect(DevRecord* dev, const Rect2* rect) {
    dev->ops.frameRect(dev, rect);
}

void circle(DevRecord* dev, const Rect2* bounds) {
    if (circleTable.count == 0) devBuildCircleTable(kCircleSegments);
    std::array<Vec2, kMaxCircleSegments + 1> points;
    for (int i = 0; i < circleTable.count; ++i)
        points[i] = inBounds(circleTable.points[i], *bounds);
    dev->ops.polyline(dev, circleTable.count, points.data());
}

// Joins the exact start and end points by the table's points between them, which are 5 degrees
// apart: an arc from 12 to 31 degrees takes 15, 20, 25 and 30.
void arc(DevRecord* dev, const Rect2* bounds, double startAngle, double endAngle) {
    if (circleTable.count != kArcSegments + 1) devBuildCircleTable(kArcSegments);
    if (!std::isfinite(endAngle - startAngle)) return;

    constexpr double kStepsPerRadian = kArcSegments / kFullTurn;
    // Brought into the range from 0 to one turn: -90 degrees becomes 270.
    const double start = startAngle - kFullTurn * std::floor(startAngle / kFullTurn);
    const double end = start + sweepOf(startAngle, endAngle);
    const int first = std::clamp(truncated(start * kStepsPerRadian), 0, kArcSegments);
    const int last =
        std::min(truncated(end * kStepsPerRadian - kArcEndTolerance), first + kArcSegments);

    // Room for 72 points of the table and the two ends.
    std::array<Vec2, kArcSegments + 2> points;
    int count = 0;
    points[count++] = inBounds(onUnitCircle(start), *bounds);
    for (int i = first + 1; i <= last; ++i) {
        // An arc past angle 0 runs on beyond index 71 and wraps: 352 to 20 degrees takes 355, 0,
        // 5, 10 and 15.
        points[count++] = inBounds(circleTable.points[i % kArcSegments], *bounds);
    }
    points[count++] = inBounds(onUnitCircle(end), *bounds);
    dev->ops.polyline(dev, count, points.data());
}

void installFigureOps(DevOps& ops) {
    ops.moveTo = moveTo;
    ops.lineTo = lineTo;
    ops.polyline = polyline;
    ops.polygon = polygon;
    ops.quadOutline = quadOutline;
    ops.quadFill = quadFill;
    ops.frameRect = frameRect;
    // A filled rectangle is only framed, unless a driver installs its own operation afterwards.
    ops.fillRect = frameRect;
    ops.circle = circle;
    ops.arc = arc;
}

}  // namespace tarvos::shared
