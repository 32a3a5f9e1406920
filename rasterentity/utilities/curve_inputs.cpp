/*
 * Turns polylines of the drawing database into plain points, bulges and arcs, and grows
 * two-dimensional bounding boxes. The two collectors share walkVertices, which opens the vertices
 * in order and passes them to a callback. bulgeSegmentToArc works on one segment in the polyline's
 * own plane and then carries the result into world coordinates through toWorld.
 */
#include "rasterentity/include/curve_inputs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "database/include/entity_coordinates.h"
#include "database/include/object_iterator.h"
#include "database/include/opened.h"
#include "database/include/polyline_2d.h"
#include "database/include/polyline_3d.h"
#include "database/include/vertex_2d.h"
#include "database/include/vertex_3d.h"
#include "geometry/curves/circular_arc.h"

namespace {

/// Walks the vertices of a polyline, opening each for read.
template <class Vertex, class Polyline, class Take>
Ozra::ErrorStatus walkVertices(const Polyline* polyline, Take take) {
    // The walk owns the iterator. A vertex that does not open ends the walk, and what was taken
    // before it stays in the caller's arrays.
    const std::unique_ptr<KxDbObjectIterator> vertices(polyline->vertexIterator());
    if (!vertices) return Ozra::eOutOfMemory;
    for (vertices->start(); !vertices->done(); vertices->step()) {
        const KxDbOpened<Vertex> vertex(vertices->objectId(), KxDb::kForRead);
        if (!vertex) return vertex.status();
        take(*vertex);
    }
    return Ozra::eOk;
}

KxGePoint3d toWorld(const KxGePoint3d& point, const KxGeVector3d& normal, bool isVector) {
    const double in[3] = {point.x, point.y, point.z};
    const double axis[3] = {normal.x, normal.y, normal.z};
    double out[3] = {};
    kxdbEcs2Wcs(in, out, axis, isVector);
    return {out[0], out[1], out[2]};
}

}  // namespace

Ozra::ErrorStatus collect2dPolylineVertices(const KxDb2dPolyline* polyline,
                                            KxGePoint3dArray& points, KxGeDoubleArray& bulges) {
    return walkVertices<KxDb2dVertex>(polyline, [&](const KxDb2dVertex& vertex) {
        // One point and one bulge go in per vertex, so equal indices match if both arrays start
        // out equally long.
        points.append(vertex.position());
        bulges.append(vertex.bulge());
    });
}

Ozra::ErrorStatus collect3dPolylineVertices(const KxDb3dPolyline* polyline,
                                            KxGePoint3dArray& points) {
    return walkVertices<KxDb3dPolylineVertex>(
        polyline, [&](const KxDb3dPolylineVertex& vertex) { points.append(vertex.position()); });
}

Ozra::ErrorStatus bulgeSegmentToArc(const KxGePoint3d& start, const KxGePoint3d& end, double bulge,
                                    const KxGeVector3d& normal, KxGeCircArc3d& arc) {
    // The bulge is the polyline's factor: the arc's height over half its chord.
    const KxGeCircArc2d flat({start.x, start.y}, {end.x, end.y}, bulge, false);
    const double elevation = start.z;
    const KxGePoint3d flatCenter(flat.center().x, flat.center().y, elevation);
    const KxGePoint3d flatStart(start.x, start.y, elevation);
    const KxGeVector3d flatNormal(0, 0, bulge < 0 ? -1 : 1);
    // An arc spans four times the arctangent of its bulge: 1 gives 4 * 45 = 180 degrees. The sign
    // is left to flatNormal, so a bulge of -1 sweeps as far about the reversed axis.
    const double sweep = 4 * std::atan(std::fabs(bulge));

    const KxGePoint3d center = toWorld(flatCenter, normal, false);
    const KxGePoint3d startPoint = toWorld(flatStart, normal, false);
    const KxGeVector3d arcNormal =
        toWorld({flatNormal.x, flatNormal.y, flatNormal.z}, normal, true).asVector();
    // Runs from the centre to the start point, so angle 0 is the segment's start and the length is
    // the radius.
    const KxGeVector3d reference = startPoint - center;
    arc.set(center, arcNormal, reference, reference.length(), 0, sweep);
    return Ozra::eOk;
}

void BoundingBox2d::extend(const KxGePoint2d& point) {
    m_min.set(std::min(m_min.x, point.x), std::min(m_min.y, point.y));
    m_max.set(std::max(m_max.x, point.x), std::max(m_max.y, point.y));
}
