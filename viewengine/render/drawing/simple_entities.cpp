// Lines, circles, arcs, solids, faces, rays and construction lines.

#include "viewengine/render/devices/shared_ops.h"
#include "viewengine/render/drawing/linetypes.h"
#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/drawing/render_globals.h"
#include "viewengine/render/drawing/vector_list.h"
#include "viewengine/render/picking/pick_device.h"

using namespace tarvos;

namespace {

using Quad = std::array<Vec3, kQuadCorners>;

/// The pixels of a quadrilateral, which is offered to object snap.
template <auto pixelOf>
std::array<Vec2, kQuadCorners> capturedPixels(const ViewRecord& view, const Quad& quad) {
    // Snap gets the corners in world coordinates, before they are reduced to pixels.
    devSnapCaptureQuad(view.dev, &quad[0], &quad[1], &quad[2], &quad[3]);
    return {pixelOf(view, quad[0]), pixelOf(view, quad[1]), pixelOf(view, quad[2]),
            pixelOf(view, quad[3])};
}

/// Without memory for its vectors an entity is left out, and the draw goes on.
int playOrSkip(const VectorList& vectors, int fill) {
    // Only the memory error is swallowed. Any other error of the vectorizer comes back through
    // play().
    return vectors.status() == DWG_ERR_MEMORY ? DWG_OK : vectors.play(fill);
}

// A flat view tests the square around the centre. Any other view tests only while picking, with a
// world box that must hold the figure whichever way its extrusion points. The box therefore
// reaches radius plus thickness along each axis: radius 5 and thickness -3 give 8.
bool isRoundCulled(const ViewRecord& view, const DwgEntRecord& record, const Vec3& centre,
                   double radius) {
    const Vec2 half{radius, radius};
    if (isFlat(view)) return isCulled(view, xyOf(centre) - half, xyOf(centre) + half);
    if (view.dev->driverId != DEV_DRIVER_PICK) return false;

    const double reach = std::abs(radius) + std::abs(record.header.thickness);
    // The centre is stored in the entity's own coordinates, so it goes through the extrusion's
    // matrix before the world box is built on it.
    const Vec3 middle = centre * objectToWorld(record.header.extrusion);
    const Vec3 corner{reach, reach, reach};
    return pickCannotHit(view, {middle - corner, middle + corner});
}

/// Draws the line of a RAY or XLINE, up to the far point ahead and, if asked, the one behind.
void drawUnbounded(ViewRecord& view, const DwgEntRecord& record, bool bothWays) {
    useLinetype(view, record.header.linetype);
    const Vec3 through = record.ray.base + record.ray.direction;
    const Vec2 base = worldPixel(view, record.ray.base);
    const Vec2 next = worldPixel(view, through);
    // A line seen end on, or one without a direction, falls on a single pixel and has no direction
    // to extend.
    if (next == base) return;
    Vec2 ahead;
    Vec2 behind;
    viewFarPoints(base, next, viewFarDistance(view.dev), &ahead, &behind);

    if (bothWays) {
        devSnapCaptureSegment(view.dev, &record.ray.base, &through);
        view.dev->ops.xline(view.dev, ahead, behind);
        return;
    }
    // A ray that starts beyond the far point has left the device behind.
    const Vec2 direction = next - base;
    // The dot product tells on which side of the base the far point lies. With the base at x 1000,
    // a direction of +1 and a far distance of 800, the reach is -200, the product is negative and
    // nothing is drawn.
    const Vec2 reach = ahead - base;
    if (direction.x * reach.x + direction.y * reach.y > 0) view.dev->ops.ray(view.dev, base, ahead);
}

}  // namespace

// Sets one bit for each edge that the point lies beyond. A point on an edge counts as inside. For
// a rectangle from 0 to 10 both ways, (12, -1) gives right and below. Two codes with a common bit
// mean that the segment between them misses the rectangle.
int viewOutcode(const Rect2* rect, Vec2 point) {
    int code = 0;
    if (point.x < rect->x0) code |= VIEW_OUT_LEFT;
    if (point.x > rect->x1) code |= VIEW_OUT_RIGHT;
    if (point.y < rect->y0) code |= VIEW_OUT_BELOW;
    if (point.y > rect->y1) code |= VIEW_OUT_ABOVE;
    return code;
}

int viewLineDraw(ViewRecord* view, const DwgEntRecord* record) {
    DevRecord* dev = view->dev;
    const auto& [start, end] = record->line;
    useLinetype(*view, record->header.linetype);
    if (isCulled(*view, xyOf(start), xyOf(end))) return DWG_OK;

    if (!isFlat(*view) && record->header.thickness != 0) {
        // A line with thickness is a wall: the thickness is laid along the extrusion, and the
        // corners run along the foot and back along the top, so that the outline does not cross
        // itself.
        const Vec3 rise =
            Vec3{0, 0, record->header.thickness} * objectToWorld(record->header.extrusion);
        dev->ops.quadOutline(
            dev, capturedPixels<worldPixel>(*view, {start, end, end + rise, start + rise}).data());
        return DWG_OK;
    }
    // Each world point is captured before the pixel call that belongs to it, because the pick
    // device reads the captured point inside moveTo and lineTo.
    devSnapCapturePoint(dev, &start);
    dev->ops.moveTo(dev, worldPixel(*view, start));
    devSnapCapturePoint(dev, &end);
    dev->ops.lineTo(dev, worldPixel(*view, end));
    return DWG_OK;
}

int viewCircleDraw(ViewRecord* view, const DwgEntRecord* record) {
    const auto& [centre, radius] = record->circle;
    if (isRoundCulled(*view, *record, centre, radius)) return DWG_OK;
    const Mat2& toPixel = view->map->windowToPixel;
    // The device's circle is given by its bounding rectangle alone, which can carry no dashes.
    // With linetypes on, even a flat view takes the vectorizer's way.
    if (isFlat(*view) && !view->control.linetypes && toPixel.b == 0 && toPixel.c == 0) {
        const Rect2 bounds = mapped(rectAround(xyOf(centre), radius, radius), toPixel);
        view->dev->ops.circle(view->dev, &bounds);
        return DWG_OK;
    }
    // The vectorizer makes the dashes. The pattern of an earlier line must not add its own.
    useSolidLine(*view);
    // The vectorizer gets a pointer into this optional, so it must live until the list is built,
    // which may take two calls.
    const auto ltype = scaledLinetype(*view, record->header.linetype);
    const VectorList vectors(*view, [&](VecItem* out, int* count) {
        return dwgCircleVec(record, out, count, orNull(ltype));
    });
    return playOrSkip(vectors, DEV_FILL_NONE);
}

// Unlike a circle, an arc has no device operation to fall back on here, and is vectorized in flat
// views too.
int viewArcDraw(ViewRecord* view, const DwgEntRecord* record) {
    if (isRoundCulled(*view, *record, record->arc.centre, record->arc.radius)) return DWG_OK;
    useSolidLine(*view);
    const auto ltype = scaledLinetype(*view, record->header.linetype);
    const VectorList vectors(*view, [&](VecItem* out, int* count) {
        return dwgArcVec(record, out, count, 1.0, orNull(ltype));
    });
    return playOrSkip(vectors, DEV_FILL_NONE);
}

int viewSolidDraw(ViewRecord* view, const DwgEntRecord* record) {
    useSolidLine(*view);
    // With thickness outside a flat view the solid becomes a body, which the vectorizer breaks
    // into vectors. Otherwise it is a single quadrilateral.
    if (!isFlat(*view) && record->header.thickness != 0) {
        const VectorList vectors(
            *view, [&](VecItem* out, int* count) { return dwgTraceVec(record, out, count); });
        return playOrSkip(vectors, fillOf(*view));
    }
    // A drawing with a database gives world corners, and has set entityToPixel itself.
    std::optional<EntitySpace> space;
    if (!renderGlobals().isDrawingR13) space.emplace(*view->map, record->header.extrusion);
    const Vec3* corners = record->trace.corners;
    // The corners are stored in zigzag order, so the last two are swapped to go round the edge. A
    // square stored as (0,0), (1,0), (0,1), (1,1) is drawn as (0,0), (1,0), (1,1), (0,1).
    const auto pixels =
        capturedPixels<localPixel>(*view, {corners[0], corners[1], corners[3], corners[2]});
    // The pixels are worked out by now, so the map can go back to world coordinates, whether the
    // entity's space was set above or by the caller.
    view->map->entityToPixel = view->map->worldToPixel;
    (view->control.fill ? view->dev->ops.quadFill : view->dev->ops.quadOutline)(view->dev,
                                                                                pixels.data());
    return DWG_OK;
}

// Bit n of invisibleEdges hides the edge from corner n to the next. A value of 2 hides the edge
// from corner 1 to corner 2. A face with no hidden edge goes out as one outline, any other edge by
// edge.
int viewFaceDraw(ViewRecord* view, const DwgEntRecord* record) {
    DevRecord* dev = view->dev;
    useSolidLine(*view);
    const auto pixels = capturedPixels<worldPixel>(*view, std::to_array(record->face.corners));
    if (record->face.invisibleEdges == 0) {
        dev->ops.quadOutline(dev, pixels.data());
        return DWG_OK;
    }
    dev->ops.moveTo(dev, pixels[0]);
    for (int edge = 0; edge < kQuadCorners; ++edge) {
        // A hidden edge still moves the pen, so that the next visible edge starts at the right
        // corner. The remainder brings the fourth edge back to corner 0.
        const bool isInvisible = record->face.invisibleEdges & (1 << edge);
        // Edges are numbered from 1 while they are drawn, and the number goes back to 0 after the
        // loop.
        dev->snap.edge = edge + 1;
        (isInvisible ? dev->ops.moveTo : dev->ops.lineTo)(dev, pixels[(edge + 1) % kQuadCorners]);
    }
    dev->snap.edge = 0;
    return DWG_OK;
}

// The largest coordinate of the device's rectangle, and never below 0. A rectangle from (0, 0) to
// (639, 479) gives 639.
double viewFarDistance(const DevRecord* dev) {
    return std::round(std::max({0.0, dev->rect.x0, dev->rect.y0, dev->rect.x1, dev->rect.y1}));
}

// Finds where the line through two pixels reaches plus and minus `distance` on its longer axis.
// Base (10, 20), through (12, 21) and distance 100 give the direction (2, 1) and the x axis: ahead
// is 45 steps on at (100, 65), behind is 55 steps back at (-100, -35).
void viewFarPoints(Vec2 base, Vec2 through, double distance, Vec2* ahead, Vec2* behind) {
    // Equal points are given a horizontal direction. With that, the component along the longer
    // axis is not zero, and pointAt can divide by it.
    const Vec2 direction = through == base ? Vec2{1, 0} : through - base;
    const auto axis = std::abs(direction.x) > std::abs(direction.y) ? &Vec2::x : &Vec2::y;
    const auto pointAt = [&](double place) {
        return base + direction * ((place - base.*axis) / direction.*axis);
    };
    // The sign of the direction puts `ahead` on the side that the line runs towards. A base that
    // lies farther out than `distance` still has it at its back, which drawUnbounded checks for
    // rays.
    const double front = std::copysign(distance, direction.*axis);
    *ahead = pointAt(front);
    *behind = pointAt(-front);
}

int viewRayDraw(ViewRecord* view, const DwgEntRecord* record) {
    drawUnbounded(*view, *record, false);
    return DWG_OK;
}

int viewXlineDraw(ViewRecord* view, const DwgEntRecord* record) {
    drawUnbounded(*view, *record, true);
    return DWG_OK;
}
