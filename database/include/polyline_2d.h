#pragma once

#include "database/include/curve.h"
#include "database/include/object_iterator.h"
#include "database/include/sequence_end.h"
#include "database/include/vertex_2d.h"

class KxDbImp2dPolyline;

namespace KxDb {
enum Poly2dType : int32_t {
    k2dSimplePoly = 0,
    k2dFitCurvePoly = 1,
    k2dQuadSplinePoly = 2,
    k2dCubicSplinePoly = 3,
};
}  // namespace KxDb

/// A planar chain of lines and arcs whose vertices are entities of their own. Vertex i has the
/// parameter i. The vertices of a fitted curve are kept as they are given, never computed.
class KxDb2dPolyline : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDb2dPolyline, KxDbImp2dPolyline);

    KxDb2dPolyline();
    /// A point without a bulge starts a straight segment.
    KxDb2dPolyline(KxDb::Poly2dType type, const KxGePoint3dArray& points, double elevation = 0,
                   bool closed = false, double defaultStartWidth = 0, double defaultEndWidth = 0,
                   const KxGeDoubleArray* bulges = nullptr);

    KxDb::Poly2dType polyType() const;
    Ozra::ErrorStatus setPolyType(KxDb::Poly2dType type);
    double defaultStartWidth() const;
    Ozra::ErrorStatus setDefaultStartWidth(double width);
    double defaultEndWidth() const;
    Ozra::ErrorStatus setDefaultEndWidth(double width);
    double elevation() const;
    Ozra::ErrorStatus setElevation(double elevation);
    double thickness() const;
    Ozra::ErrorStatus setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eDegenerateGeometry, and changes nothing, for a vector too short to give a
    /// direction.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    bool isLinetypeGenerationOn() const;
    Ozra::ErrorStatus setLinetypeGenerationOn();
    Ozra::ErrorStatus setLinetypeGenerationOff();
    Ozra::ErrorStatus makeClosed();
    Ozra::ErrorStatus makeOpen();

    /// Outside a database the polyline owns the vertex from now on. In one, the caller closes it.
    Ozra::ErrorStatus appendVertex(KxDb2dVertex* vertex);
    /// Answers eNoDatabase outside a database.
    Ozra::ErrorStatus appendVertex(KxDbObjectId& id, KxDb2dVertex* vertex);
    Ozra::ErrorStatus openVertex(KxDb2dVertex*& vertex, KxDbObjectId id, KxDb::OpenMode mode,
                                 bool openErased = false) const;
    /// The polyline must be open in the same mode.
    Ozra::ErrorStatus openSequenceEnd(KxDbSequenceEnd*& sequenceEnd, KxDb::OpenMode mode);
    /// The caller deletes the iterator.
    KxDbObjectIterator* vertexIterator() const;
    /// In world coordinates, at the polyline's elevation.
    KxGePoint3d vertexPosition(const KxDb2dVertex& vertex) const;

    bool isClosed() const override;
    bool isPlanar() const override { return true; }
    KXDB_DECLARE_CURVE_QUERIES();
};
