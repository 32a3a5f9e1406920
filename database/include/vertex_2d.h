#pragma once

#include "database/include/vertex.h"

class KxDbImp2dVertex;

namespace KxDb {
enum Vertex2dType : int32_t {
    k2dVertex = 0,
    k2dSplineCtlVertex = 1,
    k2dSplineFitVertex = 2,
    k2dCurveFitVertex = 3,
};
}  // namespace KxDb

/// A point of a KxDb2dPolyline, with the bulge and the widths of the segment that starts there.
class KxDb2dVertex : public KxDbVertex {
    KXDB_DECLARE_MEMBERS(KxDb2dVertex, KxDbImp2dVertex);

    KxDb2dVertex();
    explicit KxDb2dVertex(const KxGePoint3d& position, double bulge = 0, double startWidth = 0,
                          double endWidth = 0, double tangent = 0);

    KxDb::Vertex2dType vertexType() const;
    void setVertexType(KxDb::Vertex2dType type);
    /// In the polyline's coordinate system: see KxDb2dPolyline::vertexPosition.
    KxGePoint3d position() const;
    Ozra::ErrorStatus setPosition(const KxGePoint3d& position);
    double startWidth() const;
    Ozra::ErrorStatus setStartWidth(double width);
    double endWidth() const;
    Ozra::ErrorStatus setEndWidth(double width);
    /// The tangent of a quarter of the segment's angle; positive when it runs counter-clockwise.
    double bulge() const;
    Ozra::ErrorStatus setBulge(double bulge);

    /// The direction that curve fitting is to take here, as an angle.
    double tangent() const;
    Ozra::ErrorStatus setTangent(double angle);
    bool isTangentUsed() const;
    Ozra::ErrorStatus useTangent();
    Ozra::ErrorStatus ignoreTangent();
};
