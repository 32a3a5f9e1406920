#include "geometry/surfaces/analytic/revolution_impl.h"

#include "geometry/curves/generic/search.h"
#include "geometry/surfaces/point_on_surface_impl.h"

namespace {

struct TransformedSurface : KxGeEvaluatorDataSurface {
    std::unique_ptr<KxGeImpRevolution> surface;
};

}  // namespace

void KxGeImpRevolution::setFrame(bool wasOuter, const KxGePoint3d& center, const KxGeVector3d& axis,
                                 const KxGeVector3d& refAxis, double startAngle, double endAngle) {
    m_center = center;
    m_axis = axis;
    m_refAxis = refAxis;
    m_thirdAxis = axis.crossProduct(refAxis).normal();
    if (wasOuter == m_normalReversed) m_thirdAxis.negate();
    setAnglesInU(startAngle, endAngle);
}

void KxGeImpRevolution::setAnglesInU(double start, double end) {
    m_uRange.set(start, end);
    notifyModified();
}

bool KxGeImpRevolution::isOuterNormal() const {
    return KxGeImpPointOnSurface(*this).normal().dotProduct(m_refAxis) > 0;
}

bool KxGeImpRevolution::isClosedInU(const KxGeTol& tol) const {
    const double radius = profileAt(0, 0).x;
    return circleAt({radius != 0 ? radius : 1, 0}).isClosed(tol);
}

KxGeImpEllipArc3d KxGeImpRevolution::circleAt(const Profile& profile) const {
    return {m_center + m_axis * profile.y,
            m_refAxis,
            m_thirdAxis,
            profile.x,
            profile.x,
            m_uRange.lowerBound(),
            m_uRange.upperBound()};
}

bool KxGeImpRevolution::isSameRange(const KxGeInterval& first, const KxGeInterval& second,
                                    const KxGeTol& tol) {
    return std::abs(first.lowerBound() - second.lowerBound()) < tol.equalPoint() &&
           std::abs(first.upperBound() - second.upperBound()) < tol.equalPoint();
}

bool KxGeImpRevolution::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (other.type() != type()) return false;
    const auto& surface = static_cast<const KxGeImpRevolution&>(other);
    return m_center == surface.m_center && m_axis.isEqualTo(surface.m_axis, tol) &&
           inSpace(0, profileAt(0, 0))
               .isEqualTo(surface.inSpace(0, surface.profileAt(0, 0)), tol) &&
           isSameRange(m_uRange, surface.m_uRange, tol);
}

KxGeImpEntity3d& KxGeImpRevolution::transformBy(const KxGeMatrix3d& matrix) {
    m_center.transformBy(matrix);
    for (KxGeVector3d* axis : {&m_axis, &m_refAxis, &m_thirdAxis})
        axis->transformBy(matrix).normalize();
    const KxGeVector3d unit = matrix * KxGeVector3d::kXAxis;
    if (!unit.isUnitLength()) scaleRadii(unit.length());
    if (matrix.det() < 0) m_normalReversed = !m_normalReversed;
    notifyTransformed(matrix);
    return *this;
}

void KxGeImpRevolution::getEnvelope(KxGeInterval& uRange, KxGeInterval& vRange) const {
    uRange = m_uRange;
    vRange = m_vRange;
}

KxGePoint3d KxGeImpRevolution::evalPoint(double u, double v) const {
    return m_center + inSpace(u, profileAt(v, 0));
}

const KxGeImpRevolution& KxGeImpRevolution::asSeenBy(KxGePointOnSurfaceData& data) const {
    if (!data.transform) return *this;
    if (!data.evaluatorData) {
        auto transformed = std::make_unique<TransformedSurface>();
        transformed->surface.reset(copy());
        transformed->surface->transformBy(*data.transform);
        data.evaluatorData = transformed.release();
    }
    return *static_cast<TransformedSurface*>(data.evaluatorData)->surface;
}

void KxGeImpRevolution::evaluate(int numDeriv, KxGePointOnSurfaceData& data, bool allOrders) const {
    const KxGeImpRevolution& surface = asSeenBy(data);
    const auto [u, v] = data.param;
    const KxGeVector3d round = surface.radial(u + KxGe::kHalfPi);
    const double radius = surface.profileAt(v, 0).x;
    if (numDeriv == 0 || allOrders) data.setPoint(surface.evalPoint(u, v));
    if (numDeriv == 1 || allOrders) {
        data.setUDeriv(1, round * radius);
        data.setVDeriv(1, surface.inSpace(u, surface.profileAt(v, 1)));
    }
    if (numDeriv == 2) {
        data.setUDeriv(2, surface.radial(u) * -radius);
        data.setVDeriv(2, surface.inSpace(u, surface.profileAt(v, 2)));
        data.setMixedPartial(round * surface.profileAt(v, 1).x);
    }
}

KxGeImpRevolution::Profile KxGeImpRevolution::profileNormal(double v) const {
    const Profile along = profileAt(v, 1);
    return {along.y, -along.x};
}

void KxGeImpRevolution::evalNormal(KxGePointOnSurfaceData& data) const {
    // From the profile alone, so that it is there also where Du vanishes, on the axis.
    const KxGeImpRevolution& surface = asSeenBy(data);
    const KxGeVector3d normal =
        surface.inSpace(data.param.x, surface.profileNormal(data.param.y)).normal();
    const bool isLeftHanded =
        surface.m_refAxis.crossProduct(surface.m_thirdAxis).dotProduct(surface.m_axis) < 0;
    data.setNormal(isLeftHanded != surface.m_normalReversed ? -normal : normal);
}

KxGeVector3d KxGeImpRevolution::awayFromAxis(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGeVector3d offset = point - m_center;
    if (point.isEqualTo(m_center, tol) || offset.isParallelTo(m_axis, tol)) return {};
    return offset - m_axis.normal() * heightOf(point);
}

double KxGeImpRevolution::wrapped(double angle, const KxGeInterval& range) {
    range.isPeriodicallyOn(KxGe::kTwoPi, angle);
    const bool isSeam = range.isEqualAtUpper(angle) && range.isEqualAtLower(angle - KxGe::kTwoPi);
    return isSeam ? range.lowerBound() : angle;
}

double KxGeImpRevolution::angleOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGeVector3d away = awayFromAxis(point, tol);
    if (away.isZeroLength(tol)) return m_uRange.lowerBound();
    return wrapped(std::atan2(m_thirdAxis.dotProduct(away), m_refAxis.dotProduct(away)), m_uRange);
}

void KxGeImpRevolution::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnSurface& onThis,
                                          const KxGeTol& tol) const {
    const KxGePoint3d projection = projectionOf(point, tol);
    KxGeNearest<KxGePoint3d> nearest;
    if (!isOn(projection, tol)) {
        for (const auto& edge : boundary(tol)) {
            const KxGePoint3d onEdge = edge->closestPointTo(point, tol);
            nearest.offer(onEdge, onEdge.distanceTo(point));
        }
    }
    onThis.setSurface(*this).setParameter(
        paramOf(nearest.found() ? nearest.value() : projection, tol));
}

bool KxGeImpRevolution::keepThoseOn(std::span<const std::optional<KxGePoint3d>> candidates,
                                    int& count, std::span<KxGePoint3d* const> points,
                                    const KxGeTol& tol) const {
    count = 0;
    for (const std::optional<KxGePoint3d>& candidate : candidates) {
        if (count < std::ssize(points) && candidate && isOn(*candidate, tol))
            *points[count++] = *candidate;
    }
    return count > 0;
}
