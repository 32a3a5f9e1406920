// Representation, angles, evaluation and membership.

#include "geometry/curves/elliptic_arc_impl.h"

#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_data.h"
#include "geometry/foundation/plane_impl.h"

using KxGe::kPi;
using KxGe::kTwoPi;

namespace {

/// The ellipse as one point on it sees it.
struct KxGeEvalDataEllipArc : KxGeEvaluatorDataCurve {
    // Under a transform the half-axes may lose their right angle or their proportions. They still
    // give the transformed ellipse, since points and derivatives are sums of the two vectors and
    // no perpendicularity is used.
    KxGeEvalDataEllipArc(const KxGeImpEllipArc3d& arc, const KxGeMatrix3d* transform)
        : center(arc.center()), major(arc.majorVector()), minor(arc.minorVector()) {
        if (!transform) return;
        center.transformBy(*transform);
        major.transformBy(*transform);
        minor.transformBy(*transform);
    }

    KxGePoint3d center;
    KxGeVector3d major;
    KxGeVector3d minor;
};

}  // namespace

KxGeImpEllipArc3d::KxGeImpEllipArc3d() : KxGeImpCurve3d(KxGe::kEllipArc3d) {}

KxGeImpEllipArc3d::KxGeImpEllipArc3d(const KxGePoint3d& center, const KxGeVector3d& normal,
                                     double radius)
    : KxGeImpEllipArc3d() {
    set(center, normal, radius);
}

KxGeImpEllipArc3d::KxGeImpEllipArc3d(const KxGePoint3d& center, const KxGeVector3d& majorAxis,
                                     const KxGeVector3d& minorAxis, double majorRadius,
                                     double minorRadius, double startAngle, double endAngle)
    : KxGeImpEllipArc3d() {
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAngle, endAngle);
}

KxGeImpEllipArc3d::KxGeImpEllipArc3d(const KxGeImpEllipArc3d& other) = default;

KxGeImpEllipArc3d::~KxGeImpEllipArc3d() = default;

// Listeners are told last, when the copied state is complete.
KxGeImpEllipArc3d& KxGeImpEllipArc3d::operator=(const KxGeImpEllipArc3d& other) {
    KxGeImpCurve3d::operator=(other);
    m_center = other.m_center;
    m_majorAxis = other.m_majorAxis;
    m_minorAxis = other.m_minorAxis;
    m_minorRadius = other.m_minorRadius;
    m_majorRadius = other.m_majorRadius;
    m_startParam = other.m_startParam;
    m_endParam = other.m_endParam;
    m_angleOffset = other.m_angleOffset;
    notifyModified();
    return *this;
}

KxGeImpEllipArc3d* KxGeImpEllipArc3d::copy() const {
    return new KxGeImpEllipArc3d(*this);
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::set(const KxGePoint3d& center, const KxGeVector3d& normal,
                                          double radius) {
    // The order of the cross product makes the arc turn counterclockwise about `normal`. The
    // radius loses its sign here because setRadii would answer a negative one by flipping the
    // axes.
    const KxGeVector3d major = normal.perpVector();
    return set(center, major, normal.crossProduct(major), std::abs(radius), std::abs(radius));
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::set(const KxGePoint3d& center, const KxGeVector3d& majorAxis,
                                          const KxGeVector3d& minorAxis, double majorRadius,
                                          double minorRadius, double startAngle, double endAngle) {
    m_center = center;
    m_majorAxis = majorAxis.normal();
    m_minorAxis = minorAxis.normal();
    // With a zero offset, angles and parameters are the same, so the angles can be stored directly
    // as parameters.
    m_angleOffset = 0;
    setParams(startAngle, endAngle);
    // Comes last because it both settles the signs of the radii, which needs the axes in place,
    // and sends the notification for the whole change.
    return setRadii(majorRadius, minorRadius);
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::setCenter(const KxGePoint3d& center) {
    m_center = center;
    notifyModified();
    return *this;
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::setRadii(double majorRadius, double minorRadius) {
    // The stored radii are not negative, so a sign moves into its axis. One negative radius
    // mirrors the arc and reverses its sense; two amount to half a turn.
    if (majorRadius < 0) m_majorAxis.negate();
    if (minorRadius < 0) m_minorAxis.negate();
    m_majorRadius = std::abs(majorRadius);
    m_minorRadius = std::abs(minorRadius);
    notifyModified();
    return *this;
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::setAxes(const KxGeVector3d& majorAxis,
                                              const KxGeVector3d& minorAxis) {
    // Lengths are dropped and the radii keep their values. That the axes are perpendicular is up
    // to the caller.
    m_majorAxis = majorAxis.normal();
    m_minorAxis = minorAxis.normal();
    notifyModified();
    return *this;
}

void KxGeImpEllipArc3d::setParams(double start, double end) {
    // An end below the start is read as lying in the next turn: 270 to 90 degrees becomes 270 to
    // 450. An end already above the start stays as given, even beyond a full turn.
    if (end < start) wrapAngleIntoRange(start, start + kTwoPi, end, 0);
    m_startParam = start;
    // Keeps the range from being inverted, whatever rounding does in the wrap.
    m_endParam = std::max(end, start);
}

void KxGeImpEllipArc3d::setAngleOffset(double offset) {
    wrapAngleIntoRange(-kPi, kPi, offset, 0);
    m_angleOffset = offset;
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::setAngles(double startAngle, double endAngle) {
    // Angles count from the major axis. The offset stays, and the parameters absorb it.
    setInterval({startAngle - m_angleOffset, endAngle - m_angleOffset});
    return *this;
}

KxGeImpCurve3d& KxGeImpEllipArc3d::setInterval() {
    return setInterval({0, kTwoPi});
}

KxGeImpCurve3d& KxGeImpEllipArc3d::setInterval(const KxGeInterval& interval) {
    setParams(interval.lowerBound(), interval.upperBound());
    notifySetInterval();
    return *this;
}

void KxGeImpEllipArc3d::getInterval(KxGeInterval& interval) const {
    interval.set(m_startParam, m_endParam);
}

void KxGeImpEllipArc3d::getInterval(KxGeInterval& interval, KxGePoint3d& start,
                                    KxGePoint3d& end) const {
    getInterval(interval);
    start = startPoint();
    end = endPoint();
}

KxGeImpCurve3d& KxGeImpEllipArc3d::reverseParam() {
    m_majorAxis.negate();
    // Start and end stay the same, and the point formerly at p is now found at start + end - p.
    // For a quarter from 0 to 90 degrees without an offset, the new offset is 90, so parameter 0
    // gives the old end. Mirroring the major axis turns the normal over as well.
    setAngleOffset(kPi - m_endParam - m_startParam - m_angleOffset);
    notifyModified();
    return *this;
}

KxGeImpEntity3d& KxGeImpEllipArc3d::transformBy(const KxGeMatrix3d& matrix) {
    m_center.transformBy(matrix);
    m_majorAxis.transformBy(matrix);
    m_minorAxis.transformBy(matrix);
    // The stretch moves from the axes into the radii so the axes stay of unit length. It is
    // measured on the major axis and used for both, which presumes a matrix that scales evenly. A
    // major axis mapped to zero skips the division.
    if (const double scale = m_majorAxis.length(); scale > 0) {
        m_majorAxis /= scale;
        m_minorAxis /= scale;
        m_majorRadius *= scale;
        m_minorRadius *= scale;
    }
    notifyTransformed(matrix);
    return *this;
}

KxGeImpEntity3d& KxGeImpEllipArc3d::translateBy(const KxGeVector3d& offset) {
    m_center += offset;
    notifyTransformed(KxGeMatrix3d::translation(offset));
    return *this;
}

KxGeImpEntity3d& KxGeImpEllipArc3d::scaleBy(double factor, const KxGePoint3d& center) {
    m_center.scaleBy(factor, center);
    m_majorRadius *= std::abs(factor);
    m_minorRadius *= std::abs(factor);
    // A negative factor reflects through a point, which reverses both axes and leaves the normal
    // as it was.
    if (factor < 0) {
        m_majorAxis.negate();
        m_minorAxis.negate();
    }
    notifyTransformed(KxGeMatrix3d::scaling(factor, center));
    return *this;
}

bool KxGeImpEllipArc3d::wrapAngleIntoRange(double low, double high, double& value,
                                           double tolerance) {
    // Shifts the value by whole turns and tells whether it then lies in the range.
    return KxGeInterval(low, high, tolerance).isPeriodicallyOn(kTwoPi, value);
}

void KxGeImpEllipArc3d::normalizeParam(double& param) const {
    // Kept because wrapping changes the parameter, and going back by adding a turn would cost
    // digits.
    const double given = param;
    if (wrapParam(param)) return;
    // Outside the sweep there are two candidates, one below the start and one above the end, and
    // the nearer one wins. With a sweep from 0 to 90 degrees, 100 stays 100, but 350 becomes -10.
    // So the result may lie outside the range, next to the end it belongs to.
    const bool givenIsNextAbove = given > m_endParam && given < m_endParam + kTwoPi;
    const double above = givenIsNextAbove ? given : param + kTwoPi;
    if (above - m_endParam < m_startParam - param) param = above;
}

KxGePoint3d KxGeImpEllipArc3d::evalPoint(double param) const {
    const double angle = param + m_angleOffset;
    return m_center + (majorVector() * std::cos(angle) + minorVector() * std::sin(angle));
}

// The derivative by the parameter, not a unit vector; its length varies between the two radii.
KxGeVector3d KxGeImpEllipArc3d::tangentAt(double param) const {
    const double angle = param + m_angleOffset;
    return minorVector() * std::cos(angle) - majorVector() * std::sin(angle);
}

// Each derivative is the one before it, a quarter turn on.
KxGePoint3d KxGeImpEllipArc3d::evalPoint(double param, int count,
                                         KxGeVector3dArray& derivatives) const {
    const double angle = param + m_angleOffset;
    KxGeVector3d previous = majorVector() * std::cos(angle) + minorVector() * std::sin(angle);
    const KxGePoint3d point = m_center + previous;
    KxGeVector3d next = tangentAt(param);
    // Starts from the radial vector and the tangent; from then on each derivative is the negative
    // of the one two places earlier. A count of 0 yields the point alone.
    for (KxGeVector3d& derivative : derivatives.setLogicalLength(count)) {
        derivative = next;
        next = -std::exchange(previous, derivative);
    }
    return point;
}

void KxGeImpEllipArc3d::evaluate(int, KxGePointOnCurve3dData& data, bool) const {
    // The centre and half-axes are held with the data, already transformed, so repeated
    // evaluations need only the sine and cosine.
    const auto& arc = data.evalDataOrNew<KxGeEvalDataEllipArc>(*this, data.transform());
    const double cosine = std::cos(data.parameter() + m_angleOffset);
    const double sine = std::sin(data.parameter() + m_angleOffset);
    const KxGeVector3d radial = arc.major * cosine + arc.minor * sine;
    const KxGeVector3d tangent = arc.minor * cosine - arc.major * sine;
    if (!data.pointIsComputed()) data.setPoint(arc.center + radial);
    data.setDeriv(1, tangent);
    data.setDeriv(2, -radial);
    data.setDeriv(3, -tangent);
}

KxGeVector3d KxGeImpEllipArc3d::extremeVector(const KxGeVector3d& direction) const {
    // The two shares act as cosine and sine of the angle at which the ellipse reaches farthest
    // along the direction. The result counts from the centre and ignores the sweep.
    const double alongMajor = majorVector().dotProduct(direction);
    const double alongMinor = minorVector().dotProduct(direction);
    const double reach = std::hypot(alongMajor, alongMinor);
    // The direction is square to the plane, so no point is farther than another.
    if (reach == 0) return {};
    return majorVector() * (alongMajor / reach) + minorVector() * (alongMinor / reach);
}

void KxGeImpEllipArc3d::getPlane(KxGeImpPlanarEnt& plane) const {
    // By axes and not by three points, which would lose the axes' digits far from the origin.
    plane.set(m_center, m_majorAxis, m_minorAxis, false);
}

bool KxGeImpEllipArc3d::isPlanar(KxGeImpPlanarEnt& plane, const KxGeTol&) const {
    getPlane(plane);
    return true;
}

bool KxGeImpEllipArc3d::isClosed(const KxGeTol& tol) const {
    // The least sweep shuts out tiny arcs whose ends also fall together within tolerance.
    return m_endParam - m_startParam > 3 * KxGe::kHalfPi && startPoint().isEqualTo(endPoint(), tol);
}

bool KxGeImpEllipArc3d::isPeriodic(double& period) const {
    // Set even when the answer is no.
    period = kTwoPi;
    return isClosed();
}

bool KxGeImpEllipArc3d::isCircular(const KxGeTol& tol) const {
    return KxGe::kindIn3d(type()) == KxGe::kCircArc3d ||
           std::abs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

bool KxGeImpEllipArc3d::isEndPoint(const KxGePoint3d& point, const KxGeTol& tol) const {
    return point.isEqualTo(startPoint(), tol) || point.isEqualTo(endPoint(), tol);
}

bool KxGeImpEllipArc3d::isInPlane(const KxGePoint3d& point, const KxGeTol& tol) const {
    return std::abs((point - m_center).dotProduct(normal().normal())) <= tol.equalPoint();
}

bool KxGeImpEllipArc3d::isOnAxis(const KxGePoint3d& point, const KxGeTol& tol) const {
    return (point - m_center).crossProduct(normal().normal()).length() <= tol.equalPoint();
}

double KxGeImpEllipArc3d::angleOf(const KxGePoint3d& point) const {
    const KxGeVector3d radial = point - m_center;
    // Dividing by the radii gives the angle of the ellipse's equation and not the direction seen
    // from the centre. With radii 4 and 2 the point (2.83, 1.41) lies at 26.6 degrees but has the
    // angle 45.
    return std::atan2(radial.dotProduct(m_minorAxis) / m_minorRadius,
                      radial.dotProduct(m_majorAxis) / m_majorRadius);
}

double KxGeImpEllipArc3d::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    // Points on the axis have no angle, so 0 stands in for one. Elsewhere the point need not be on
    // the ellipse, and the result may lie outside the sweep, as normalizeParam describes.
    if (isOnAxis(point, tol)) return 0;
    double param = angleOf(point) - m_angleOffset;
    normalizeParam(param);
    return param;
}

bool KxGeImpEllipArc3d::isOn(const KxGePoint3d& point, const KxGeTol& tol) const {
    double param = 0;
    return isOn(point, param, tol);
}

bool KxGeImpEllipArc3d::isOn(const KxGePoint3d& point, double& param, const KxGeTol& tol) const {
    if (!isInPlane(point, tol)) return false;
    param = angleOf(point) - m_angleOffset;
    // Compares with the ellipse's point at the same angle. `param` has been written by now and
    // remains so even if the answer is no.
    if (!point.isEqualTo(evalPoint(param), tol)) return false;
    // An end that rounding puts just outside keeps a parameter beside that end.
    normalizeParam(param);
    return (param >= m_startParam && param <= m_endParam) || isEndPoint(point, tol);
}

bool KxGeImpEllipArc3d::isOn(double param, const KxGeTol& tol) const {
    // The end test catches parameters that miss the range by a rounding error but whose point
    // coincides with an end.
    return wrapParam(param) || isEndPoint(evalPoint(param), tol);
}

bool KxGeImpEllipArc3d::isWithinBounds(const KxGePoint3d& point, const KxGeTol& tol) const {
    // Looks at the angle alone and does not check that the point is on the ellipse; callers use it
    // for points known to be there.
    double param = paramOf(point);
    return wrapParam(param) || isEndPoint(point, tol);
}

bool KxGeImpEllipArc3d::isInside(const KxGePoint3d& point, const KxGeTol& tol) const {
    const double x = (point - m_center).dotProduct(m_majorAxis) / m_majorRadius;
    const double y = (point - m_center).dotProduct(m_minorAxis) / m_minorRadius;
    // The sum of squares is below 1 inside the ellipse. The last test then takes out points within
    // tolerance of the edge, so a point on the curve does not count as inside.
    if (!(x * x + y * y < 1) || !isInPlane(point, tol)) return false;
    return !point.isEqualTo(evalPoint(angleOf(point) - m_angleOffset), tol);
}

bool KxGeImpEllipArc3d::tangent(const KxGePoint3d& point, KxGeImpLinearEnt3d& line,
                                const KxGeTol& tol) const {
    if (isOnAxis(point, tol) || !isInPlane(point, tol)) return false;
    const double x = (point - m_center).dotProduct(m_majorAxis);
    const double y = (point - m_center).dotProduct(m_minorAxis);
    // The gradient of the ellipse's equation, multiplied by both squared radii to avoid dividing
    // by them. Crossing it with the normal gives the tangent's direction. At the centre it would
    // vanish, which the axis test rules out.
    const KxGeVector3d gradient = m_majorAxis * (m_minorRadius * m_minorRadius * x) +
                                  m_minorAxis * (m_majorRadius * m_majorRadius * y);
    line.set(point, gradient.crossProduct(normal()), false, false);
    return true;
}

bool KxGeImpEllipArc3d::isEqualTo(const KxGeImpEntity3d& entity, const KxGeTol& tol) const {
    // Must precede the cast, which is unchecked.
    if (entity.type() != type()) return false;
    const auto& other = static_cast<const KxGeImpEllipArc3d&>(entity);
    if (!m_center.isEqualTo(other.m_center, tol)) return false;
    if (!startPoint().isEqualTo(other.startPoint(), tol)) return false;
    if (!endPoint().isEqualTo(other.endPoint(), tol)) return false;
    // The zero angle of a circle may sit anywhere, so with centre and ends in agreement only the
    // normal is left to compare. It also separates the two arcs that run between the same ends in
    // opposite senses.
    if (isCircular(tol)) return other.isCircular(tol) && normal().isEqualTo(other.normal(), tol);
    // One sign is used for both axes: reversing the two together is half a turn and gives the same
    // ellipse with the same normal, while reversing just one would mirror it.
    const auto axesAgree = [&](double sign) {
        return majorVector().isEqualTo(other.majorVector() * sign, tol) &&
               minorVector().isEqualTo(other.minorVector() * sign, tol);
    };
    return axesAgree(1) || axesAgree(-1);
}
