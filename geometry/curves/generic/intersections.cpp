// The intersections of any curve.

#include "geometry/curves/generic/local_intersection.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/generic/subdivision.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/point_on_curve_impl.h"

namespace {

// A closed curve meets itself where its two ends join, and the self search can report that as a
// crossing. Only a pair whose first parameter lies at the lower bound and whose second lies at the
// upper one is dropped, and only if its point is the seam point. Returning straight after the
// removal matters, since the later indices have then shifted.
void removeSeam(const KxGeImpCurve3d& curve, const KxGeInterval& range, KxGeCurveIntData& record,
                const KxGeTol& tol) {
    constexpr double kAtEnd = 0.001;
    const KxGePoint3d seam = curve.evalPoint(range.lowerBound());
    for (int i = 0; i < record.numIntPoints(); ++i) {
        double first = 0;
        double second = 0;
        record.getIntParams(i, first, second);
        const bool joinsEnds = std::abs(first - range.lowerBound()) < kAtEnd &&
                               std::abs(second - range.upperBound()) < kAtEnd;
        if (joinsEnds && record.intPnt(i).isEqualTo(seam, tol)) return record.removeIntPoint(i);
    }
}

}  // namespace

// The curve does the work itself only when the record is marked as reversed. Otherwise it marks
// the record, asks the other curve with the roles swapped, and restores the mark afterwards. The
// mark also keeps the two curves from calling each other without end.
bool KxGeImpCurve3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                   KxGeCurveIntData& record, const KxGeTol& tol) const {
    if (record.orderReversed())
        return overlap(other, record, tol) ||
               kxgeIntersectCurves(*this, other, interval(), other.interval(), normal, record, tol);
    record.reverseOrder();
    const bool found = other.intersectWith(*this, normal, record, tol);
    record.reverseOrder();
    return found;
}

bool KxGeImpCurve3d::intersectWith(const KxGeInterval& range1, const KxGeInterval& range2,
                                   const KxGeVector3d& normal, KxGeCurveIntData& record,
                                   const KxGeTol& tol) const {
    return kxgeIntersectCurves(*this, *this, range1, range2, normal, record, tol);
}

bool KxGeImpCurve3d::intersectSelf(KxGeCurveIntData& record, const KxGeVector3d& normal,
                                   double offset, const KxGeTol& tol) const {
    const KxGeInterval range = interval();
    // A zero offset searches the curve itself and builds no copy.
    const std::unique_ptr<KxGeImpCurve3d> offsetCurve =
        offset != 0 ? newOffsetCurve(normal, offset) : nullptr;
    const KxGeImpCurve3d& searched = offsetCurve ? *offsetCurve : *this;
    kxgeIntersectCurveSelf(searched, range, normal, record, tol);
    if (isClosed(tol)) removeSeam(searched, range, record, tol);
    return record.numIntPoints() > 0;
}

bool KxGeImpCurve3d::intersectLocal(const KxGeImpCurve3d& other, double& param, double& otherParam,
                                    int dimension, KxGePoint3d& point, const KxGeTol& tol) const {
    constexpr double kOpenReach = 1e10;
    KxGeImpPointOnCurve3d ours(*this);
    KxGeImpPointOnCurve3d theirs(other);
    const KxGeStretchPair pair{ours, theirs, kxgeClosedAt(interval(), kOpenReach),
                               kxgeClosedAt(other.interval(), kOpenReach), dimension};
    // The iteration works on a copy, so a failure leaves the caller's parameters and point as they
    // were.
    NmVector params{param, otherParam};
    if (!kxgeRefineIntersection(pair, params, tol.equalPoint())) return false;
    param = params[0];
    otherParam = params[1];
    point = ours.point(param);
    // The two points may still differ by the tolerance, so the result lies halfway between them.
    point += (theirs.point(otherParam) - point) / 2;
    return true;
}

bool KxGeImpCurve3d::isWithinBounds(const KxGeImpCurve3d& other, const KxGePoint3d& point,
                                    const KxGeTol& tol) const {
    return other.isWithinBounds(point, tol);
}

void KxGeImpCurve3d::testIntPoints(const KxGeImpCurve3d& other, int& count, KxGePoint3d* points,
                                   const KxGeTol& tol) const {
    testIntPoints(other, count, points, points, tol);
}

// On entry count is the number of candidates, on return the number kept. The kept pairs move to
// the front in order: if the middle one of three fails, index 2 moves to 1 and count becomes 2.
// Writing never overtakes reading, so no unread pair is lost.
void KxGeImpCurve3d::testIntPoints(const KxGeImpCurve3d& other, int& count, KxGePoint3d* onThis,
                                   KxGePoint3d* onOther, const KxGeTol& tol) const {
    const int candidates = std::exchange(count, 0);
    for (int i = 0; i < candidates; ++i) {
        if (!isWithinBounds(onThis[i], tol) || !isWithinBounds(other, onOther[i], tol)) continue;
        onThis[count] = onThis[i];
        onOther[count] = onOther[i];
        ++count;
    }
}
