#pragma once

// Building entities from plain data, and taking them apart again.

#include "database/include/entity.h"

class KxDb2dPolyline;
class KxDb3dPolyline;
class KxGeCircArc3d;

/// Appends the vertices, up to the first that cannot be opened. Those of a 2D polyline are in its
/// coordinate system, and for a simple one at its elevation.
Ozra::ErrorStatus kxdbScanPline(const KxDb2dPolyline* polyline, KxGePoint3dArray& points,
                                KxGeDoubleArray& bulges);
Ozra::ErrorStatus kxdbScanPline(const KxDb3dPolyline* polyline, KxGePoint3dArray& points);

/// The new polyline is the caller's. With a plane, the points are in world coordinates.
Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, KxDb2dPolyline*& polyline);
Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, const KxGeDoubleArray& bulges,
                                KxDb2dPolyline*& polyline);
Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, const KxGeMatrix3d& planeToWorld,
                                KxDb2dPolyline*& polyline);
Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, const KxGeDoubleArray& bulges,
                                const KxGeMatrix3d& planeToWorld, KxDb2dPolyline*& polyline);
Ozra::ErrorStatus kxdbMakePline(const KxGePoint3dArray& points, KxDb3dPolyline*& polyline);

/// The points are in the coordinate system of the normal. The height is the distance from the
/// middle of the chord to the arc, positive to the right. Without height, chord or normal there is
/// no arc (eDegenerateGeometry).
Ozra::ErrorStatus kxdbMakeArc(const KxGePoint3d& start, const KxGePoint3d& end, double height,
                              const KxGeVector3d& normal, KxGeCircArc3d& arc);

/// Appends a transformed copy, or the transformed pieces of an entity that has to be exploded
/// first. They are the caller's. A failure appends nothing.
Ozra::ErrorStatus kxdbGetTransformedEntities(const KxDbEntity* entity, const KxGeMatrix3d& xform,
                                             KxDbVoidPtrArray& entities);

/// Whether the object's class takes its number from the drawing's class list.
bool kxdbIsCustomObject(const KxDbObjectId& id);
