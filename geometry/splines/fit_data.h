#pragma once

#include "geometry/splines/polyline_impl.h"

/// What a fitted curve is made from: the points with their parameters, a tolerance, and tangents
/// either for every point or for the start, the end or both.
class KxGeImpFitData3d : public KxGeImpPolyline3d {
public:
    using KxGeImpPolyline3d::isOn;

    KxGeImpFitData3d() = default;
    KxGeImpFitData3d(const KxGePoint3dArray& points, const KxGeTol& tolerance,
                     bool isPeriodic = false)
        : KxGeImpPolyline3d(points, isPeriodic), m_fitTolerance(tolerance) {}
    KxGeImpFitData3d(const KxGePoint3dArray& points, const KxGeVector3d& startTangent,
                     const KxGeVector3d& endTangent, bool useStart, bool useEnd,
                     const KxGeTol& tolerance);
    KxGeImpFitData3d(const KxGePoint3dArray& points, const KxGeVector3dArray& tangents,
                     const KxGeTol& tolerance, bool isPeriodic)
        : KxGeImpFitData3d(KxGeKnotVector(), points, tangents, tolerance, isPeriodic) {}
    KxGeImpFitData3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                     const KxGeVector3dArray& tangents, const KxGeTol& tolerance, bool isPeriodic);
    /// Samples with tangents, between which cubics keep within epsilon of the curve.
    KxGeImpFitData3d(const KxGeImpCurve3d& curve, double epsilon);
    KxGeImpFitData3d* copy() const override { return new KxGeImpFitData3d(*this); }

    /// The tangents stay unless new ones are given.
    void set(const KxGePoint3dArray& points, const KxGeTol& tolerance, bool isPeriodic) {
        set(KxGeKnotVector(), points, tolerance, isPeriodic);
    }
    void set(const KxGeKnotVector& knots, const KxGePoint3dArray& points, const KxGeTol& tolerance,
             bool isPeriodic);
    void set(const KxGePoint3dArray& points, const KxGeVector3dArray& tangents,
             const KxGeTol& tolerance, bool isPeriodic);

    void getFitTolerance(KxGeTol& tolerance) const { tolerance = m_fitTolerance; }
    void setFitTolerance(const KxGeTol& tolerance) { m_fitTolerance = tolerance; }
    bool hasApproximationData() const;

    bool hasTangentAtStart() const { return m_hasTangentAtStart; }
    bool hasTangentAtEnd() const { return m_hasTangentAtEnd; }
    bool hasEndTangents() const { return m_hasTangentAtStart && m_hasTangentAtEnd; }
    bool getTangentAtStart(KxGeVector3d& tangent) const;
    bool getTangentAtEnd(KxGeVector3d& tangent) const;
    void setTangentAtStart(const KxGeVector3d& tangent);
    void setTangentAtEnd(const KxGeVector3d& tangent);
    /// Whether every point has one.
    bool hasFitTangents() const;
    int numFitTangents() const { return m_fitTangents.length(); }
    KxGeVector3d fitTangentAt(int index) const { return m_fitTangents[index]; }
    void getFitTangentAt(int index, KxGeVector3d& tangent) const { tangent = fitTangentAt(index); }
    void getFitTangents(KxGeVector3dArray& tangents) const { tangents = m_fitTangents; }
    void setFitTangentAt(int index, const KxGeVector3d& tangent) { m_fitTangents[index] = tangent; }

    /// Only the fit points themselves count as on.
    bool isOn(const KxGePoint3d& point, int& index, const KxGeTol& tol) const;
    bool isOn(const KxGePoint3d& point, double& param,
              const KxGeTol& tol = KxGeContext::gTol) const override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;

    /// With one tangent for both ends.
    void makeClosed();
    void compressFitData();
    /// Moves the inner points, by the tolerance at most, towards one cubic between the ends. The
    /// data is then to be interpolated.
    void adjustFitPoints();

protected:
    void transformDefinition(const KxGeMatrix3d& matrix) override;
    /// No looser than the global tolerance.
    static KxGeTol adjustFitTolerance(const KxGeTol& tolerance);
    KxGeTol adjustFitTolerance() const { return adjustFitTolerance(m_fitTolerance); }

private:
    void completeEndTangents();

    KxGeTol m_fitTolerance = KxGeContext::gTol;
    KxGeVector3dArray m_fitTangents;
    bool m_hasTangentAtStart = false;
    bool m_hasTangentAtEnd = false;
};
