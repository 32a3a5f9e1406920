#pragma once

// The boundary builder: hatch loops from the entities that bound a hatch, in the hatch's plane.

#include <vector>

#include "database/annotation/hatch/hatch_loops.h"

class KxDb2dPolyline;
class KxDb3dPolyline;
class KxDbCurve;
class KxDbEntity;

/// What an object can be to a hatch's boundary.
enum class KxDbHatchBoundaryKind : int {
    kUnusable = 0,
    kOpenCurve = 1,
    kClosedCurve = 2,
    kTextBox = 3,
    kPointLine = 5,
    kBlockReference = 6,
    kOther = 7,
    kInfiniteLine = 8,
};

/// The edges that a conversion appends, loop by loop. Whoever takes them moves them out.
struct KxDbHatchExtraction {
    KxGeIntArray loopCounts;
    KxGeIntArray loopTypes;
    KxDbHatchEdgeList edges;
};

/// Loops from the entities: none gives eInvalidInput, one must bound a hatch by itself, and
/// several are joined into loops where their ends meet. With `associative` each loop keeps the
/// ids of its entities.
Ozra::ErrorStatus kxdbHatchBuildLoops(const KxDbObjectIdArray& ids, bool associative,
                                      const KxGeVector3d& normal,
                                      std::vector<KxDbHatchLoop>& loops);

KxDbHatchBoundaryKind kxdbHatchClassifyBoundaryEntity(KxDbObjectId id);

/// The loops of one entity, appended.
Ozra::ErrorStatus kxdbHatchLoopsFromEntity(KxDbObjectId id, bool associative,
                                           const KxGeVector3d& normal,
                                           std::vector<KxDbHatchLoop>& loops);
/// The loops of several entities, appended. eInvalidInput only for no ids.
Ozra::ErrorStatus kxdbHatchLoopsFromEntities(const KxDbObjectIdArray& ids, bool associative,
                                             const KxGeVector3d& normal,
                                             std::vector<KxDbHatchLoop>& loops);

/// Converts an open entity into edges in the plane of the normal.
Ozra::ErrorStatus kxdbHatchEdgesFromEntity(const KxDbEntity* entity, const KxGeVector3d& normal,
                                           KxDbHatchExtraction& out, int depth = 0);
/// One curve; `reversed` runs the edge from the curve's end to its start.
Ozra::ErrorStatus kxdbHatchEdgesFromCurve(const KxDbCurve* curve, const KxGeVector3d& normal,
                                          bool reversed, KxDbHatchEdgeList& edges, int depth = 0);
/// The sides of a polyline with bulges, whose own plane is that of `ownNormal`.
Ozra::ErrorStatus kxdbHatchEdgesFromVertices(const KxGePoint3dArray& points,
                                             const KxGeDoubleArray& bulges, bool closed,
                                             const KxGeVector3d& ownNormal,
                                             const KxGeVector3d& normal, KxDbHatchEdgeList& edges);
/// The sides of a closed polygon of world points.
Ozra::ErrorStatus kxdbHatchPolygonEdges(const KxGePoint3dArray& points, const KxGeVector3d& normal,
                                        KxDbHatchEdgeList& edges);

/// The vertices of a 2D polyline in its own plane, at its elevation, with their bulges; a spline
/// fit leaves out its control points. Stops at a vertex that cannot be opened, with its status.
Ozra::ErrorStatus kxdbHatchGetVertices2d(const KxDb2dPolyline& polyline, KxGePoint3dArray& points,
                                         KxGeDoubleArray& bulges);
/// The vertex positions of a 3D polyline; a spline fit leaves out its control points.
Ozra::ErrorStatus kxdbHatchGetVertices3d(const KxDb3dPolyline& polyline, KxGePoint3dArray& points);
