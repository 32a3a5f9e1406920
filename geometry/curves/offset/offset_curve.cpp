/*
 * Passes the calls on an offset curve to the implementation object that impOf reaches. What plane
 * and space curves share is templated on the space, and the setters return the curve itself so
 * that calls can be chained.
 */
#include "geometry/curves/offset_curve.h"

#include "geometry/curves/offset_curve_impl.h"

template <class Space>
const typename Space::Curve* KxGeOffsetCurveIn<Space>::curve() const {
    return static_cast<const Curve*>(Space::show(impOf(*this).curve()));
}

template <class Space>
double KxGeOffsetCurveIn<Space>::offsetDistance() const {
    return impOf(*this).offsetDistance();
}

template <class Space>
bool KxGeOffsetCurveIn<Space>::paramDirection() const {
    return impOf(*this).paramDirection();
}

template <class Space>
KxGeOffsetCurveIn<Space>& KxGeOffsetCurveIn<Space>::setCurve(const Curve& baseCurve) {
    impOf(*this).setCurve(impOf(baseCurve));
    return *this;
}

template <class Space>
KxGeOffsetCurveIn<Space>& KxGeOffsetCurveIn<Space>::setOffsetDistance(double distance) {
    impOf(*this).setOffsetDistance(distance);
    return *this;
}

// The template members are defined here rather than in a header, so a further space needs its own
// instantiation line.
template class KxGeOffsetCurveIn<KxGeSpace2d>;
template class KxGeOffsetCurveIn<KxGeSpace3d>;

// The plane's normal is the z axis, so a positive distance lies to the left of the direction of
// travel. The final true keeps baseCurve itself as the base, even if it is an offset curve too.
KxGeOffsetCurve2d::KxGeOffsetCurve2d(const KxGeCurve2d& baseCurve, double offsetDistance)
    : KxGeOffsetCurveIn(KxGeBinding::owning(
          new Imp(impOf(baseCurve), KxGeVector3d::kZAxis, offsetDistance, true))) {}

KxGeMatrix2d KxGeOffsetCurve2d::transformation() const {
    // Row and column 2 belong to z and drop out. Index 3 holds the translation, so entry (0, 3)
    // lands in (0, 2).
    constexpr unsigned kInPlane[3] = {0, 1, 3};
    const KxGeMatrix3d matrix = impOf(*this).transformation();
    KxGeMatrix2d result;
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned col = 0; col < 3; ++col)
            result(row, col) = matrix(kInPlane[row], kInPlane[col]);
    }
    return result;
}

KxGeOffsetCurve3d::KxGeOffsetCurve3d(const KxGeCurve3d& baseCurve, const KxGeVector3d& planeNormal,
                                     double offsetDistance)
    : KxGeOffsetCurveIn(
          KxGeBinding::owning(new Imp(impOf(baseCurve), planeNormal, offsetDistance, true))) {}

KxGeVector3d KxGeOffsetCurve3d::normal() const {
    return impOf(*this).normal();
}

KxGeOffsetCurve3d& KxGeOffsetCurve3d::setNormal(const KxGeVector3d& planeNormal) {
    impOf(*this).setNormal(planeNormal);
    return *this;
}

KxGeMatrix3d KxGeOffsetCurve3d::transformation() const {
    return impOf(*this).transformation();
}
