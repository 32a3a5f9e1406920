// The surface devices' lines, polygons, rectangles and circles.

#include <vector>

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/devices/surface_driver.h"
#include "viewengine/render/scoped_value.h"

using namespace tarvos;
using namespace tarvos::surface;

namespace {

/// What reaches further than this out of the device is cut off before it becomes whole pixels.
constexpr double kGuardMargin = 16000;
/// The largest circle that is left to the surface.
constexpr Rect2 kCircleRange{-1e8, -1e8, 1e8, 1e8};

bool containsAll(const Rect2& rect, std::span<const Vec2> points) {
    return std::ranges::all_of(points, [&](Vec2 point) { return contains(rect, point); });
}

/// The answer holds until the next call.
std::span<const canvas::Point> pixelsOf(std::span<const Vec2> points) {
    static std::vector<canvas::Point> pixels;
    pixels.resize(points.size());
    std::ranges::transform(points, pixels.begin(), pixelOf);
    return pixels;
}

/// The part of a polygon on one side of an edge: below it for a `side` of -1, above it for 1.
std::vector<Vec2> cutAt(std::span<const Vec2> points, double Vec2::*axis, double edge, int side) {
    const auto isKept = [&](Vec2 point) { return (point.*axis - edge) * side >= 0; };
    std::vector<Vec2> kept;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 from = points[i];
        const Vec2 to = points[(i + 1) % points.size()];
        if (isKept(from)) kept.push_back(from);
        if (isKept(from) != isKept(to)) {
            kept.push_back(from + (to - from) * ((edge - from.*axis) / (to.*axis - from.*axis)));
        }
    }
    return kept;
}

std::vector<Vec2> cutTo(std::span<const Vec2> points, const Rect2& rect) {
    std::vector<Vec2> kept = cutAt(points, &Vec2::x, rect.x0, 1);
    kept = cutAt(kept, &Vec2::x, rect.x1, -1);
    kept = cutAt(kept, &Vec2::y, rect.y0, 1);
    return cutAt(kept, &Vec2::y, rect.y1, -1);
}

void drawSegment(DevRecord* dev, Vec2 from, Vec2 to) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface || !clipSegment(from, to, guardOf(dev))) return;
    surface->moveTo(pixelOf(from));
    surface->lineTo(pixelOf(to));
}

void rawMoveTo(DevRecord* dev, Vec2 point) {
    dev->attributes.position = point;
}

void dot(DevRecord* dev, Vec2 point) {
    canvas::Surface* surface = surfaceOf(dev);
    if (surface && devOutcode(dev, point) == 0) {
        surface->setPixel(pixelOf(point), colourOf(dev, dev->attributes.colour));
    }
    rawMoveTo(dev, point);
}

void rawLineTo(DevRecord* dev, Vec2 point) {
    const Vec2 from = dev->attributes.position;
    if (pixelOf(from) == pixelOf(point)) {
        dev->ops.point(dev, from);
        return;
    }
    drawSegment(dev, from, point);
    dev->attributes.position = point;
}

void polyline(DevRecord* dev, int count, const Vec2* points) {
    canvas::Surface* surface = surfaceOf(dev);
    if (surface && containsAll(guardOf(dev), pointsOf(count, points))) {
        surface->polyline(pixelsOf(pointsOf(count, points)));
        return;
    }
    for (int i = 1; i < count; ++i) drawSegment(dev, points[i - 1], points[i]);
}

void fillPolygon(DevRecord* dev, std::span<const Vec2> points) {
    canvas::Surface* surface = surfaceOf(dev);
    if (!surface || !std::ranges::all_of(points, isFinite)) return;
    const ScopedValue brush(surface->state().brush, {colourOf(dev, dev->attributes.colour)});
    // The outline of a piece cut from an area reaches as far as its sides drawn one by one with
    // the device's flat ends: a mitre at a sharp corner would reach several pen widths beyond
    // it, and the pieces have sharp corners on the area's boundary. Any other polygon keeps the
    // pen's joins, as its outline drawn alone does.
    const canvas::PenJoin ownJoin = surface->state().pen.join;
    const bool isPiece = dev->piecesOfArea != 0;
    const ScopedValue join(surface->state().pen.join, isPiece ? canvas::PenJoin::Bevel : ownJoin);
    const Rect2 guard = guardOf(dev);
    surface->polygon(containsAll(guard, points) ? pixelsOf(points)
                                                : pixelsOf(cutTo(points, guard)));
}

int polygon(DevRecord* dev, int count, const Vec2* points, int fill) {
    const std::span<const Vec2> corners = pointsOf(count, points);
    if (corners.empty()) return DWG_OK;
    const canvas::Point first = pixelOf(corners[0]);
    if (std::ranges::all_of(corners, [&](Vec2 point) { return pixelOf(point) == first; })) {
        dev->ops.point(dev, corners[0]);
    } else if (fill >= DEV_FILL_HATCHED) {
        shared::polygon(dev, count, points, fill);
    } else if (fill == DEV_FILL_NONE) {
        polyline(dev, count, points);
        drawSegment(dev, corners.back(), corners.front());
    } else {
        fillPolygon(dev, corners);
    }
    return DWG_OK;
}

/// Calls `draw(surface, area)` with the rectangle's pixels, unless it is nowhere near.
template <class Draw>
void withArea(DevRecord* dev, const Rect2& rect, Draw draw) {
    canvas::Surface* surface = surfaceOf(dev);
    const Rect2 guard = guardOf(dev);
    const Rect2 whole = ordered(rect);
    Rect2 near;
    if (surface && drect_intersect(&whole, &guard, &near)) draw(*surface, areaOf(near));
}

void frameRect(DevRecord* dev, const Rect2* rect) {
    withArea(dev, *rect, [](canvas::Surface& surface, const canvas::Rect& area) {
        const ScopedValue brush(surface.state().brush, canvas::Brush::none());
        surface.rectangle(withFarEdges(area));
    });
}

void paintRect(DevRecord* dev, const Rect2& rect, int colour) {
    withArea(dev, rect, [&](canvas::Surface& surface, const canvas::Rect& area) {
        surface.fillRect(withFarEdges(area), {colourOf(dev, colour)});
    });
}

void fillRect(DevRecord* dev, const Rect2* rect) {
    paintRect(dev, *rect, dev->attributes.colour);
}

void eraseRect(DevRecord* dev, const Rect2* rect) {
    paintRect(dev, *rect, dev->attributes.background);
}

void invertRect(DevRecord* dev, const Rect2* rect) {
    withArea(dev, *rect,
             [](canvas::Surface& surface, const canvas::Rect& area) { surface.invertRect(area); });
}

void circle(DevRecord* dev, const Rect2* bounds) {
    canvas::Surface* surface = surfaceOf(dev);
    const Vec2 corners[] = {{bounds->x0, bounds->y0}, {bounds->x1, bounds->y1}};
    if (!surface || !containsAll(kCircleRange, corners)) {
        shared::circle(dev, bounds);
        return;
    }
    const ScopedValue brush(surface->state().brush, canvas::Brush::none());
    surface->ellipse(areaOf(*bounds));
}

/// A continuous line goes straight to the surface.
void setLinetype(DevRecord* dev, const LtypePattern* pattern) {
    shared::setLinetype(dev, pattern);
    const bool isDashed = dev->attributes.patternActive;
    dev->ops.moveTo = isDashed ? shared::moveTo : rawMoveTo;
    dev->ops.lineTo = isDashed ? shared::lineTo : rawLineTo;
    dev->ops.polyline = isDashed ? shared::polyline : polyline;
}

}  // namespace

Rect2 tarvos::surface::guardOf(const DevRecord* dev) {
    return inflated(dev->rect, kGuardMargin);
}

void tarvos::surface::installFigureOps(DevOps& ops) {
    shared::installFigureOps(ops);
    ops.setLinetype = setLinetype;
    ops.rawMoveTo = rawMoveTo;
    ops.rawLineTo = rawLineTo;
    ops.point = dot;
    ops.polyline = polyline;
    ops.polygon = polygon;
    ops.ray = devRaySegment;
    ops.xline = devRaySegment;
    ops.frameRect = frameRect;
    ops.fillRect = fillRect;
    ops.invertRect = invertRect;
    ops.eraseRect = eraseRect;
    ops.circle = circle;
}
