/*
 * Gives the box of a single entity. Lines, points, circles and faces are worked out directly from
 * their geometry. Arcs, traces, viewports and the harder polylines are first turned into vectors,
 * and the box is drawn around the points, so it fits what is drawn and not the ideal curve.
 */
#include <cmath>

#include "viewengine/include/extents.h"
#include "viewengine/model/vectors/boxes.h"
#include "viewengine/model/vectors/polylines.h"

using namespace tarvos;

namespace {

/// Measures what `vectorizer(out, count)` writes.
template <class Vectorizer>
int measure(Vec3* minimum, Vec3* maximum, Vectorizer vectorizer) {
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&]() -> int {
        int count = 0;
        // The first call has nowhere to write and serves to learn the count; the second fills an
        // array of that size.
        vectorizer(nullptr, &count);
        std::vector<DwgVecPoint> points(count);
        if (vectorizer(points.data(), &count) != DWG_OK) return DWG_FAILED;
        return dwgVertsExtents(points.data(), count, minimum, maximum);
    });
}

// A bulge or a thickness reaches beyond the vertices, and a tilted extrusion means they are not
// yet in world coordinates. One bulge of 1 from (0, 0) to (10, 0) goes down to y = -5, which
// neither vertex shows.
bool isBoundedByItsVertices(const DwgPlineBuffer& buffer) {
    if (buffer.polyline.flags & (DWG_PLINE_MESH | DWG_PLINE_POLYFACE | DWG_PLINE_3D)) return true;
    return buffer.header.extrusion == kZAxis && buffer.header.thickness == 0 &&
           buffer.info.bulges == 0;
}

}  // namespace

// No points give the unset box and still DWG_OK; `points` is not read then and may be null.
int dwgVertsExtents(const DwgVecPoint* points, int count, Vec3* minimum, Vec3* maximum) {
    Box3 box = count > 0 ? Box3{points->point, points->point} : kUnsetBox;
    for (int i = 1; i < count; ++i) vec3BoxExtend(&points[i].point, &box.min, &box.max);
    return answerBox(box, minimum, maximum);
}

int dwgArcExtents(const DwgEntRecord* arc, Vec3* minimum, Vec3* maximum) {
    return measure(minimum, maximum, [arc](DwgVecPoint* out, int* count) {
        // The direction only changes the order of the points, so 0 will do for a box.
        return dwgArcVec(arc, out, count, 0, nullptr);
    });
}

int dwgTraceExtents(const DwgEntRecord* trace, Vec3* minimum, Vec3* maximum) {
    return measure(minimum, maximum, [trace](DwgVecPoint* out, int* count) {
        return dwgTraceVec(trace, out, count);
    });
}

int dwgVPortExtents(const DwgEntRecord* viewport, Vec3* minimum, Vec3* maximum) {
    return measure(minimum, maximum, [viewport](DwgVecPoint* out, int* count) {
        return dwgVPortVec(viewport, out, count);
    });
}

int dwgCircleExtents(const DwgEntRecord* circle, Vec3* minimum, Vec3* maximum) {
    const Mat4 toWorld = objectToWorld(circle->header.extrusion);
    const Vec3 centre = circle->circle.centre * toWorld;
    const Vec3 u = kXAxis * toWorld;
    const Vec3 v = kYAxis * toWorld;
    // Along each world axis a circle reaches its radius times the length of that axis's share in u
    // and v. Radius 5 gives (5, 5, 0) when flat and (5, 0, 5) when extruded along y. A negative
    // radius must not turn the box inside out.
    const Vec3 reach = Vec3{std::hypot(u.x, v.x), std::hypot(u.y, v.y), std::hypot(u.z, v.z)} *
                       std::abs(circle->circle.radius);
    return answerBox(swept({centre - reach, centre + reach}, heightOf(circle->header)), minimum,
                     maximum);
}

int dwgLineExtents(const DwgEntRecord* line, Vec3* minimum, Vec3* maximum) {
    Box3 box{line->line.start, line->line.start};
    merge(box, line->line.end);
    // A negative thickness works as well, since the sweep merges both positions.
    return answerBox(swept(box, heightOf(line->header)), minimum, maximum);
}

int dwgPointExtents(const DwgEntRecord* point, Vec3* minimum, Vec3* maximum) {
    const Vec3& position = point->point.position;
    return answerBox(swept({position, position}, heightOf(point->header)), minimum, maximum);
}

int dwgFaceExtents(const DwgEntRecord* face, Vec3* minimum, Vec3* maximum) {
    Box3 box = kUnsetBox;
    for (const Vec3& corner : face->face.corners) merge(box, corner);
    return answerBox(box, minimum, maximum);
}

int dwgPlineExtents(const DwgPlineBuffer* buffer, Vec3* minimum, Vec3* maximum) {
    return unlessOutOfMemory(DWG_ERR_MEMORY, [&] {
        VecList& list = VecList::scratch();
        if (isBoundedByItsVertices(*buffer)) {
            // The moves serve only to collect points; the box ignores the pen flags.
            for (const DwgVertex* vertex : drawnVertices(*buffer)) list.move(vertex->point);
        } else {
            appendPolyline(list, *buffer, nullptr);
        }
        return dwgVertsExtents(list.points.data(), static_cast<int>(list.points.size()), minimum,
                               maximum);
    });
}
