#include "database/solids/kernel/intersections.h"

#include "database/solids/modeler/entries.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/curve_intersection.h"
#include "geometry/curves/line_segment.h"
#include "geometry/curves/point_on_curve.h"

namespace {
constexpr double kClassifyStep = kCurveResolution * 100;
}

KxDbCurveIntersection& KxDbCurveIntersectionList::at(int index) {
    if (m_records.empty()) return m_none;
    return m_records[index >= 0 && index < count() ? index : 0];
}

void KxDbCurveIntersectionList::swapOperands(int first, int last) {
    for (int index = first; index <= last; ++index) {
        KxDbCurveIntersection& record = at(index);
        std::swap(record.firstParam, record.secondParam);
        std::swap(record.firstSides, record.secondSides);
    }
}

KxDbCurveSide classifyCurveSegment(KxDbSegment segment, const KxGeCurve3d& curve, double param,
                                   double probe, bool useCurvature, bool isTangent,
                                   const KxGeVector3d& reference) {
    modelerTrace(__func__);
    KxGePointOnCurve3d onCurve(curve);
    KxGeVector3d heading = useCurvature ? onCurve.deriv(2, probe) : onCurve.deriv(1, param);
    if (!useCurvature && segment == KxDbSegment::kBefore) heading = -heading;

    const double lean = reference.dotProduct(heading.normal());
    if (lean > kCurveResolution) return useCurvature ? kSideBendsTowards : kSideLeavesTowards;
    if (lean < -kCurveResolution) return useCurvature ? kSideBendsAgainst : kSideLeavesAgainst;
    return isTangent ? kSideTangent : kSideAlong;
}

KxDbCurveSides classifyCurveSegments(const KxGeCurve3d& curve, double param, double start,
                                     double end, std::array<bool, 2> useCurvature,
                                     std::array<bool, 2> isTangent, const KxGeVector3d& reference,
                                     const KxGeTol& tolerance) {
    modelerTrace(__func__);
    KxDbCurveSides sides{kSideAbsent, kSideAbsent};
    const bool isClosed = curve.isClosed(tolerance);
    const bool isAtStart = start + kClassifyStep >= param;
    const bool isAtEnd = end - kClassifyStep <= param;
    if (!isAtStart || isClosed) {
        const double probe = (isAtStart ? end : param) - kClassifyStep;
        sides[0] = classifyCurveSegment(KxDbSegment::kBefore, curve, param, probe, useCurvature[0],
                                        isTangent[0], reference);
    }
    if (!isAtEnd || isClosed) {
        const double probe = (isAtEnd ? start : param) + kClassifyStep;
        sides[1] = classifyCurveSegment(KxDbSegment::kAfter, curve, param, probe, useCurvature[1],
                                        isTangent[1], reference);
    }
    return sides;
}

int modelerIntersectCurveCurve(const KxGeCurve3d& first, const KxGeCurve3d& second,
                               KxDbCurveIntersectionList& list, const KxGeVector3d* reference) {
    modelerTrace(__func__);
    const KxGeTol tolerance;
    const KxGeCurveCurveInt3d crossings(first, second, KxGeVector3d::kIdentity, tolerance);
    const KxGeInterval range = intervalOf(first);
    KxDbCurveIntersection record;
    record.isOverlap = first.isEqualTo(second);
    for (int index = 0; index < crossings.numIntPoints(); ++index) {
        record.point = crossings.intPoint(index);
        crossings.getIntParams(index, record.firstParam, record.secondParam);
        if (reference) {
            const bool touches = crossings.isTangential(index);
            record.firstSides = classifyCurveSegments(first, record.firstParam, range.lowerBound(),
                                                      range.upperBound(), {touches, touches}, {},
                                                      *reference, tolerance);
        }
        list.append(record);
    }
    return crossings.numIntPoints();
}

int modelerIntersectCurves(void* first, void* second, KxDbCurveIntersectionList& list,
                           bool useModeler) {
    if (useModeler) return KxModeler::intersectCurves(first, second, list);
    if (first != second && nativeCurve(first).isEqualTo(nativeCurve(second))) return 0;
    return modelerIntersectCurveCurve(nativeCurve(first), nativeCurve(second), list, nullptr);
}

int modelerIntersectCurveLine(bool useModeler, void* curve, const KxGePoint3d& from,
                              const KxGePoint3d& to, KxDbCurveIntersectionList& list,
                              const KxGeVector3d* normal) {
    if (useModeler) return KxModeler::intersectLine(curve, from, to, list, normal);
    modelerTrace(__func__);
    const KxGeLineSeg3d line(from, to);
    if (nativeCurve(curve).isEqualTo(line)) return 0;

    const KxGeVector3d across = normal ? normal->crossProduct(to - from) : KxGeVector3d();
    const KxGeVector3d reference = across.normal();
    const int before = list.count();
    modelerIntersectCurveCurve(nativeCurve(curve), line, list,
                               across.isZeroLength() ? nullptr : &reference);
    for (int index = before; index < list.count(); ++index) {
        list.at(index).point = line.evalPoint(list.at(index).secondParam);
    }
    return list.count() - before;
}

int modelerIntersectCurveArc(void* curve, const KxGePoint3d& center, const KxGeVector3d& normal,
                             const KxGeVector3d& reference, double radius, double start, double end,
                             KxDbCurveIntersectionList& list, bool useModeler) {
    if (useModeler)
        return KxModeler::intersectArc(curve, center, normal, reference, radius, start, end, list);
    modelerTrace(__func__);
    KxGeCircArc3d arc(center, normal, reference, radius, start, end);
    return modelerIntersectCurves(curve, &arc, list, false);
}
