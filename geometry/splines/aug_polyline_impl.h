#pragma once

#include "geometry/splines/polyline_impl.h"

/// A polyline whose vertices carry derivatives, which evaluation does not use. Samples of a curve
/// take the derivatives that they lack from it when asked, so the curve must outlive them.
class KxGeImpAugPolyline3d : public KxGeImpPolyline3d {
public:
    KxGeImpAugPolyline3d() { setKind(KxGe::kAugPolyline3d); }
    KxGeImpAugPolyline3d(const KxGeKnotVector& knots, const KxGePoint3dArray& points,
                         const KxGeVector3dArray& vectors);
    KxGeImpAugPolyline3d(const KxGePoint3dArray& points, const KxGeVector3dArray& vectors)
        : KxGeImpAugPolyline3d(KxGeKnotVector(), points, vectors) {}
    /// The level is the highest derivative that is taken at once.
    KxGeImpAugPolyline3d(const KxGeImpCurve3d& curve, double from, double to, double approxEps,
                         int level);
    KxGeImpAugPolyline3d(const KxGeImpAugPolyline3d&) = default;
    /// The source curve stays.
    KxGeImpAugPolyline3d& operator=(const KxGeImpAugPolyline3d& other);
    KxGeImpAugPolyline3d* copy() const override { return new KxGeImpAugPolyline3d(*this); }

    /// Samples at least that fine, which are kept with the curve until it changes.
    static const KxGeImpAugPolyline3d& samplesOf(const KxGeImpCurve3d& curve, double from,
                                                 double to, double approxEps, int level);

    KxGePoint3d getPoint(int index) const { return fitPointAt(index); }
    void setPoint(int index, const KxGePoint3d& point) { setFitPointAt(index, point); }
    void getPoints(KxGePoint3dArray& points) const { getFitPoints(points); }
    /// Zero where there is none.
    KxGeVector3d getVector(int index) const;
    void setVector(int index, const KxGeVector3d& vector);
    void getD1Vectors(KxGeVector3dArray& vectors) const { vectors = computeD1Vectors(); }
    KxGeVector3d getD2Vector(int index) const;
    void setD2Vector(int index, const KxGeVector3d& vector);
    void getD2Vectors(KxGeVector3dArray& vectors) const { vectors = computeD2Vectors(); }
    double approxTol() const { return m_approxTol; }
    void setApproxTol(double tolerance);

    void eventModified(const KxGeLink& link) override;
    void eventTransformed(const KxGeLink& link, const KxGeMatrix3d& matrix) override;
    bool isEqualTo(const KxGeImpEntity3d& other,
                   const KxGeTol& tol = KxGeContext::gTol) const override;
    void getSplitCurves(double param, KxGeImpCurve3d*& first,
                        KxGeImpCurve3d*& second) const override;

protected:
    void transformDefinition(const KxGeMatrix3d& matrix) override;
    KxGeVector3dArray& computeD1Vectors() const { return computeVectors(1, m_d1Vectors); }
    KxGeVector3dArray& computeD2Vectors() const { return computeVectors(2, m_d2Vectors); }

private:
    KxGeVector3dArray& computeVectors(int order, KxGeVector3dArray& vectors) const;
    void store(KxGeVector3dArray& vectors, int index, const KxGeVector3d& vector);

    mutable KxGeVector3dArray m_d1Vectors;
    mutable KxGeVector3dArray m_d2Vectors;
    const KxGeImpCurve3d* m_sourceCurve = nullptr;
    double m_approxTol = 0;
};
