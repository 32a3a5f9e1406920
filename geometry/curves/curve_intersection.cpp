#include "geometry/curves/curve_intersection.h"

#include "geometry/curves/curve_intersection_impl.h"
#include "geometry/curves/line.h"
#include "geometry/curves/point_on_curve.h"
#include "geometry/curves/point_on_curve_impl.h"

template <class Space>
KxGeCurveCurveIntIn<Space>::KxGeCurveCurveIntIn()
    : KxGeCurveCurveIntIn(KxGeBinding::owning(new Imp)) {}

template <class Space>
const typename Space::Curve* KxGeCurveCurveIntIn<Space>::curve1() const {
    return static_cast<const Curve*>(Space::show(impOf(*this).curve1()));
}

template <class Space>
const typename Space::Curve* KxGeCurveCurveIntIn<Space>::curve2() const {
    return static_cast<const Curve*>(Space::show(impOf(*this).curve2()));
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::getIntRanges(KxGeInterval& range1, KxGeInterval& range2) const {
    impOf(*this).intRanges(range1, range2);
}

template <class Space>
KxGeTol KxGeCurveCurveIntIn<Space>::tolerance() const {
    return impOf(*this).tolerance();
}

template <class Space>
int KxGeCurveCurveIntIn<Space>::numIntPoints() const {
    return impOf(*this).numberOfIntPnts();
}

template <class Space>
typename Space::Point KxGeCurveCurveIntIn<Space>::intPoint(int index) const {
    return Space::lower(impOf(*this).intPnt(index));
}

template <class Space>
double KxGeCurveCurveIntIn<Space>::intPointTol(int index) const {
    return impOf(*this).intPntTol(index);
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::getIntParams(int index, double& param1, double& param2) const {
    impOf(*this).getIntParams(index, param1, param2);
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::getPointOnCurve1(int index, PointOnCurve& onCurve) const {
    impOf(*this).getPntOnCurve1(index, impOf(onCurve));
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::getPointOnCurve2(int index, PointOnCurve& onCurve) const {
    impOf(*this).getPntOnCurve2(index, impOf(onCurve));
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::getIntConfigs(int index, KxGe::KxGeXConfig& config1,
                                               KxGe::KxGeXConfig& config2) const {
    impOf(*this).getConfig(index, config1, config2);
}

template <class Space>
bool KxGeCurveCurveIntIn<Space>::isTangential(int index) const {
    return impOf(*this).isTangential(index);
}

template <class Space>
int KxGeCurveCurveIntIn<Space>::overlapCount() const {
    return impOf(*this).overlapCount();
}

template <class Space>
bool KxGeCurveCurveIntIn<Space>::overlapDirection() const {
    KxGeInterval range;
    KxGePoint3d end;
    bool sameDirection = true;
    if (overlapCount() > 0) impOf(*this).overlapRanges(0, range, range, end, end, sameDirection);
    return sameDirection;
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::getOverlapRanges(int index, KxGeInterval& range1,
                                                  KxGeInterval& range2) const {
    KxGePoint3d end;
    bool sameDirection = true;
    impOf(*this).overlapRanges(index, range1, range2, end, end, sameDirection);
}

template <class Space>
void KxGeCurveCurveIntIn<Space>::changeCurveOrder() {
    impOf(*this).changeCurveOrder();
}

template <class Space>
typename Space::CurveCurveInt& KxGeCurveCurveIntIn<Space>::orderWrt1() {
    return static_cast<CurveCurveInt&>(*this);
}

template <class Space>
typename Space::CurveCurveInt& KxGeCurveCurveIntIn<Space>::orderWrt2() {
    return static_cast<CurveCurveInt&>(*this);
}

template class KxGeCurveCurveIntIn<KxGeSpace2d>;
template class KxGeCurveCurveIntIn<KxGeSpace3d>;

KxGeCurveCurveInt3d& KxGeCurveCurveInt3d::set(const Curve& curve1, const Curve& curve2,
                                              const KxGeVector3d& planeNormal, const KxGeTol& tol) {
    impOf(*this).set(impOf(curve1), impOf(curve2), planeNormal, tol);
    return *this;
}

KxGeCurveCurveInt3d& KxGeCurveCurveInt3d::set(const Curve& curve1, const Curve& curve2,
                                              const KxGeInterval& range1,
                                              const KxGeInterval& range2,
                                              const KxGeVector3d& planeNormal, const KxGeTol& tol) {
    impOf(*this).set(impOf(curve1), impOf(curve2), range1, range2, planeNormal, tol);
    return *this;
}

KxGeVector3d KxGeCurveCurveInt3d::planeNormal() const {
    return impOf(*this).planeNormal();
}

KxGeCurveCurveInt2d& KxGeCurveCurveInt2d::set(const Curve& curve1, const Curve& curve2,
                                              const KxGeTol& tol) {
    return set(curve1, curve2, impOf(curve1).interval(), impOf(curve2).interval(), tol);
}

KxGeCurveCurveInt2d& KxGeCurveCurveInt2d::set(const Curve& curve1, const Curve& curve2,
                                              const KxGeInterval& range1,
                                              const KxGeInterval& range2, const KxGeTol& tol) {
    impOf(*this).set(impOf(curve1), impOf(curve2), range1, range2, KxGeVector3d::kZAxis, tol);
    return *this;
}
