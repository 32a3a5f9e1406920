#pragma once

#include "database/include/curve.h"

class KxDb2dPolyline;
class KxDbImpPolyline;
class KxGeCircArc2d;
class KxGeCircArc3d;
class KxGeLineSeg2d;
class KxGeLineSeg3d;

/// The lightweight polyline: a planar chain of lines and arcs that holds its vertices itself, in
/// the coordinate system of its normal. Vertex i has the parameter i and starts segment i.
/// An index without a vertex, or without a segment, gives eInvalidIndex.
class KxDbPolyline : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbPolyline, KxDbImpPolyline);

    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
    /// For a new vertex that has no widths of its own.
    static constexpr double kNoWidth = -1;

    KxDbPolyline();
    explicit KxDbPolyline(unsigned vertexCapacity);

    /// Takes the shape of a simple 2D polyline. With transferId this one, which must be in no
    /// database, takes the other's place; that is deleted and `entity` becomes null.
    Ozra::ErrorStatus convertFrom(KxDbEntity*& entity, bool transferId = true);
    /// With transferId success is eObjectToBeDeleted: the caller deletes this object, and closes
    /// the new one.
    Ozra::ErrorStatus convertTo(KxDb2dPolyline*& polyline, bool transferId = true);

    // Properties.

    void setClosed(bool closed);
    /// Whether the linetype runs on through the vertices.
    bool hasPlinegen() const;
    void setPlinegen(bool on);
    double elevation() const;
    void setElevation(double elevation);
    double thickness() const;
    void setThickness(double thickness);
    KxGeVector3d normal() const;
    /// Answers eInvalidInput for the zero vector.
    Ozra::ErrorStatus setNormal(const KxGeVector3d& normal);
    /// Answers eInvalidInput while the vertices have widths of their own.
    Ozra::ErrorStatus getConstantWidth(double& width) const;
    Ozra::ErrorStatus setConstantWidth(double width);
    /// Whether there is neither a width nor a bulge.
    bool isOnlyLines() const;

    // Vertices.

    unsigned numVerts() const;
    Ozra::ErrorStatus addVertexAt(unsigned index, const KxGePoint2d& point, double bulge = 0,
                                  double startWidth = kNoWidth, double endWidth = kNoWidth);
    /// Answers eDegenerateGeometry for the only vertex.
    Ozra::ErrorStatus removeVertexAt(unsigned index);
    Ozra::ErrorStatus getPointAt(unsigned index, KxGePoint2d& point) const;
    Ozra::ErrorStatus getPointAt(unsigned index, KxGePoint3d& worldPoint) const;
    Ozra::ErrorStatus setPointAt(unsigned index, const KxGePoint2d& point);
    Ozra::ErrorStatus getBulgeAt(unsigned index, double& bulge) const;
    Ozra::ErrorStatus setBulgeAt(unsigned index, double bulge);
    Ozra::ErrorStatus getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    Ozra::ErrorStatus setWidthsAt(unsigned index, double startWidth, double endWidth);
    /// Removes all vertices; without `reuse` the properties return to their defaults too.
    void reset(bool reuse, unsigned vertexCapacity);
    Ozra::ErrorStatus minimizeMemory();
    Ozra::ErrorStatus maximizeMemory() { return Ozra::eOk; }

    // Segments. The 2D forms are in the polyline's coordinate system, the 3D forms in the world's.

    /// The last vertex of an open polyline has no segment: it is taken to end at the origin.
    SegType segType(unsigned index) const;
    Ozra::ErrorStatus getLineSegAt(unsigned index, KxGeLineSeg2d& line) const;
    Ozra::ErrorStatus getLineSegAt(unsigned index, KxGeLineSeg3d& line) const;
    Ozra::ErrorStatus getArcSegAt(unsigned index, KxGeCircArc2d& arc) const;
    Ozra::ErrorStatus getArcSegAt(unsigned index, KxGeCircArc3d& arc) const;
    virtual bool onSegAt(unsigned index, const KxGePoint2d& point, double& param) const;

    // The curve.

    bool isClosed() const override;
    bool isPeriodic() const override { return isClosed(); }
    bool isPlanar() const override { return true; }
    KXDB_DECLARE_CURVE_QUERIES();
    Ozra::ErrorStatus getDistAtPoint(const KxGePoint3d& point, double& distance) const override;
    Ozra::ErrorStatus getPointAtDist(double distance, KxGePoint3d& point) const override;
    Ozra::ErrorStatus getFirstDeriv(const KxGePoint3d& point,
                                    KxGeVector3d& derivative) const override;
    Ozra::ErrorStatus getSecondDeriv(const KxGePoint3d& point,
                                     KxGeVector3d& derivative) const override;
    Ozra::ErrorStatus getClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                        KxGePoint3d& closest, bool extend = false) const override;
    Ozra::ErrorStatus getClosestPointTo(const KxGePoint3d& point, KxGePoint3d& closest,
                                        bool extend = false) const override;
    Ozra::ErrorStatus getSplitCurves(const KxGePoint3dArray& points,
                                     KxDbVoidPtrArray& curves) const override;
    Ozra::ErrorStatus getSplitCurves(const KxGeDoubleArray& params,
                                     KxDbVoidPtrArray& curves) const override;
    Ozra::ErrorStatus extend(bool atStart, const KxGePoint3d& toPoint) override;
    /// By that fraction of an end segment: of the first when it is negative, else of the last.
    Ozra::ErrorStatus extend(double fraction) override;

    /// Offsetting is a host's work: this adds no curve.
    Ozra::ErrorStatus getOffsetCurves(double distance, KxDbVoidPtrArray& curves) const override;
    // These answer eNotApplicable.
    Ozra::ErrorStatus getOrthoProjectedCurve(const KxGePlane& plane,
                                             KxDbCurve*& curve) const override;
    Ozra::ErrorStatus getProjectedCurve(const KxGePlane& plane, const KxGeVector3d& direction,
                                        KxDbCurve*& curve) const override;
    Ozra::ErrorStatus getSpline(KxDbSpline*& spline) const override;
};
