#pragma once

#include "database/include/curve.h"

class KxDbImpLeader;

/// A path from an arrowhead to an annotation, which it follows. Its sizes and colours come from a
/// dimension style. Vertex i of a straight leader has the parameter i; with fewer than two vertices
/// every curve query answers eDegenerateGeometry.
class KxDbLeader : public KxDbCurve {
    KXDB_DECLARE_MEMBERS(KxDbLeader, KxDbImpLeader);

    enum AnnoType : int32_t { kMText = 0, kFcf = 1, kBlockRef = 2, kNoAnno = 3 };

    KxDbLeader();

    bool isClosed() const override;
    bool isPeriodic() const override;
    bool isPlanar() const override { return true; }
    KXDB_DECLARE_CURVE_QUERIES();
    Ozra::ErrorStatus getPointAtDist(double distance, KxGePoint3d& point) const override;
    Ozra::ErrorStatus getSecondDeriv(const KxGePoint3d& point,
                                     KxGeVector3d& derivative) const override;
    /// The spline is the caller's. A straight leader answers eNotApplicable.
    Ozra::ErrorStatus getSpline(KxDbSpline*& spline) const override;
    Ozra::ErrorStatus getTransformedCopy(const KxGeMatrix3d& xform,
                                         KxDbEntity*& copy) const override;

    /// Carries the leader over to another plane.
    virtual void setPlane(const KxGePlane& plane);
    virtual KxGeVector3d normal() const;

    // Points are projected onto the plane, and refused where they would repeat a neighbour.
    // Appending or removing one detaches the annotation. A vertex that is missing is the origin.
    virtual int numVertices() const;
    virtual bool appendVertex(const KxGePoint3d& point);
    virtual void removeLastVertex();
    virtual KxGePoint3d firstVertex() const;
    virtual KxGePoint3d lastVertex() const;
    virtual KxGePoint3d vertexAt(int index) const;
    virtual bool setVertexAt(int index, const KxGePoint3d& point);

    /// False also when the first segment is too short for one.
    virtual bool hasArrowHead() const;
    virtual void enableArrowHead();
    virtual void disableArrowHead();
    /// Whether a short level stroke leads from a steep last segment to the annotation.
    virtual bool hasHookLine() const;
    virtual void setToSplineLeader();
    virtual void setToStraightLeader();
    virtual bool isSplined() const;

    virtual KxDbHardPointerId dimensionStyle() const;
    virtual void setDimensionStyle(const KxDbHardPointerId& style);
    /// Takes the current dimension variables as its overrides.
    virtual void setDimVars();

    /// The leader must be in a database. Answers eNotApplicable unless the annotation is a
    /// multiline text, a feature control frame or a block reference in the leader's plane.
    virtual Ozra::ErrorStatus attachAnnotation(const KxDbObjectId& annotation);
    virtual Ozra::ErrorStatus detachAnnotation();
    virtual KxDbObjectId annotationObjId() const;
    /// Brings the last vertex to the annotation.
    virtual Ozra::ErrorStatus evaluateLeader();
    AnnoType annoType() const;
    double annoHeight() const;
    double annoWidth() const;

    // What the leader hears from its annotation.
    void modified(const KxDbObject* source) override;
    void goodbye(const KxDbObject* source) override;
    void erased(const KxDbObject* source, bool erasing) override;
    void copied(const KxDbObject* source, const KxDbObject* copy) override;

protected:
    explicit KxDbLeader(KxDbSystemInternals* internals) : KxDbCurve(internals) {}
};
