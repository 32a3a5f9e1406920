#include "geometry/curves/intersection_record.h"

#include "geometry/curves/point_on_curve_impl.h"

KxGeCurveIntData::Meeting KxGeCurveIntData::Meeting::exchangedIf(bool exchange) const {
    if (!exchange) return *this;
    return {point, {params[1], params[0]}, {configs[1], configs[0]}, tol};
}

KxGeCurveIntData::Overlap KxGeCurveIntData::Overlap::exchangedIf(bool exchange) const {
    if (!exchange) return *this;
    return {{ranges[1], ranges[0]},
            sameDirection ? start : end,
            sameDirection ? end : start,
            sameDirection};
}

void KxGeCurveIntData::addIntPoint(const KxGePoint3d& point, double param1, double param2,
                                   KxGe::KxGeXConfig config1, KxGe::KxGeXConfig config2,
                                   double tol) {
    m_points.push_back(
        Meeting{point, {param1, param2}, {config1, config2}, tol}.exchangedIf(m_orderReversed));
}

void KxGeCurveIntData::addCrossing(const KxGePoint3d& point, double param1, double param2,
                                   double turn, double tol) {
    KxGe::KxGeXConfig config1 = KxGe::kXConfigCrossRightToLeft;
    KxGe::KxGeXConfig config2 = KxGe::kXConfigCrossLeftToRight;
    if (turn > 0) std::swap(config1, config2);
    addIntPoint(point, param1, param2, config1, config2, tol);
}

void KxGeCurveIntData::addOverlap(const KxGeInterval& range1, const KxGeInterval& range2,
                                  const KxGePoint3d& start, const KxGePoint3d& end,
                                  bool sameDirection) {
    m_overlaps.push_back(
        Overlap{{range1, range2}, start, end, sameDirection}.exchangedIf(m_orderReversed));
}

void KxGeCurveIntData::getIntParams(int index, double& param1, double& param2) const {
    param1 = m_points[index].params[m_orderReversed];
    param2 = m_points[index].params[!m_orderReversed];
}

void KxGeCurveIntData::getIntConfigs(int index, KxGe::KxGeXConfig& config1,
                                     KxGe::KxGeXConfig& config2) const {
    config1 = m_points[index].configs[m_orderReversed];
    config2 = m_points[index].configs[!m_orderReversed];
}

void KxGeCurveIntData::getOverlap(int index, KxGeInterval& range1, KxGeInterval& range2,
                                  KxGePoint3d& start, KxGePoint3d& end, bool& sameDirection) const {
    const Overlap overlap = m_overlaps[index].exchangedIf(m_orderReversed);
    range1 = overlap.ranges[0];
    range2 = overlap.ranges[1];
    start = overlap.start;
    end = overlap.end;
    sameDirection = overlap.sameDirection;
}

void KxGeCurveIntData::reset() {
    m_points.clear();
    m_overlaps.clear();
}

void KxGeCurveIntData::exchangeCurves() {
    for (Meeting& meeting : m_points) meeting = meeting.exchangedIf(true);
    for (Overlap& overlap : m_overlaps) overlap = overlap.exchangedIf(true);
}

void KxGeCurveIntData::transformBy(const KxGeMatrix3d& matrix) {
    for (Meeting& meeting : m_points) meeting.point.transformBy(matrix);
    for (Overlap& overlap : m_overlaps) {
        overlap.start.transformBy(matrix);
        overlap.end.transformBy(matrix);
    }
}

KxGe::KxGeXConfig kxgeIntersectionConfig(const KxGeImpPointOnCurve3d& onA,
                                         const KxGeImpPointOnCurve3d& onB,
                                         const KxGeVector3d& normal, const KxGeTol& tol) {
    constexpr double kEqualCurvature = 1e-10;
    const KxGeVector3d tangentA = onA.deriv(onA.isSingular() ? 2 : 1);
    const KxGeVector3d tangentB = onB.deriv(onB.isSingular() ? 2 : 1);
    if (tangentA.isZeroLength() || tangentB.isZeroLength()) return KxGe::kXConfigSideUnknown;
    if (!tangentA.isParallelTo(tangentB, tol)) {
        const bool toLeft = tangentA.crossProduct(tangentB).dotProduct(normal) > 0;
        return toLeft ? KxGe::kXConfigCrossRightToLeft : KxGe::kXConfigCrossLeftToRight;
    }
    if (onA.isSingular() || onB.isSingular()) return KxGe::kXConfigSideUnknown;

    const KxGeVector3d left = normal.normal().crossProduct(tangentA / tangentA.length());
    const double bendA = left.dotProduct(onA.deriv(2)) / tangentA.lengthSqrd();
    const double bendB = left.dotProduct(onB.deriv(2)) / tangentB.lengthSqrd();
    if (bendA - bendB > kEqualCurvature) return KxGe::kXConfigTouchOnRight;
    return bendB - bendA > kEqualCurvature ? KxGe::kXConfigTouchOnLeft : KxGe::kXConfigSideUnknown;
}

bool kxgeIntDataHasPoint(const KxGePoint3d& point, double param1, double param2,
                         const KxGeCurveIntData& record, const KxGeTol& tol) {
    constexpr double kEqualParam = 1e-6;
    for (int i = 0; i < record.numIntPoints(); ++i) {
        double first = 0;
        double second = 0;
        record.getIntParams(i, first, second);
        const bool sameParams =
            std::abs(first - param1) < kEqualParam && std::abs(second - param2) < kEqualParam;
        if (sameParams && record.intPnt(i).isEqualTo(point, tol)) return true;
    }
    return false;
}
