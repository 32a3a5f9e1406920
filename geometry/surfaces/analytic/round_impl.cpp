/*
 * Models sphere and torus as a circle of radius m_minorRadius that turns about the axis, with v
 * running round that circle. Evaluation reads frame and radii from the record's own copy, so it
 * gives points already placed by the record's transform, while the other queries read the
 * surface's fields. Intersections with a line are found on the unlimited shape first and then
 * filtered by keepThoseOn. The full setters write the frame, then the radii, and end with
 * setAnglesInV, so that its notification follows the last change.
 */
#include "geometry/surfaces/analytic/round_impl.h"

#include <array>

#include "geometry/curves/linear_entity_impl.h"
#include "geometry/foundation/kernel/polynomial.h"
#include "geometry/foundation/kernel/trig_equation.h"
#include "geometry/foundation/plane_impl.h"

using KxGe::kHalfPi;
using KxGe::kPi;

// The v range is symmetric about 0: a lastV of pi/2 reaches from pole to pole, and pi goes once
// round the tube.
KxGeImpRoundRevolution::KxGeImpRoundRevolution(KxGe::EntityId kind, double majorRadius,
                                               double minorRadius, double lastV)
    : KxGeImpRevolution(kind), m_majorRadius(majorRadius), m_minorRadius(minorRadius) {
    m_vRange.set(-lastV, lastV);
}

void KxGeImpRoundRevolution::setAnglesInV(double start, double end) {
    m_vRange.set(start, end);
    notifyModified();
}

void KxGeImpRoundRevolution::setMinorRadius(double radius) {
    m_minorRadius = radius;
    notifyModified();
}

// Sends no notification itself; transformBy does that once the frame, radii and flag all agree.
void KxGeImpRoundRevolution::scaleRadii(double factor) {
    m_majorRadius *= factor;
    m_minorRadius *= factor;
}

// The major radius is constant in v and so appears in order 0 only. With major 5, minor 2 and v =
// pi/2, order 0 gives (5, 2), order 1 gives (-2, 0) and order 2 gives (0, -2).
KxGeImpRevolution::Profile KxGeImpRoundRevolution::profileAt(double v, int order) const {
    const Profile spoke = Profile(std::cos(v), std::sin(v)) * m_minorRadius;
    if (order == 0) return Profile(m_majorRadius, 0) + spoke;
    return order == 1 ? Profile(-spoke.y, spoke.x) : -spoke;
}

// The arc starts at radial(u) and turns towards the axis, so its own parameter is v.
KxGeImpEllipArc3d KxGeImpRoundRevolution::meridianAt(double u) const {
    return {m_center + radial(u) * m_majorRadius,
            radial(u),
            m_axis,
            m_minorRadius,
            m_minorRadius,
            m_vRange.lowerBound(),
            m_vRange.upperBound()};
}

bool KxGeImpRoundRevolution::getXSectionAtU(double u, KxGeImpEllipArc3d& arc) const {
    arc = meridianAt(u);
    return true;
}

// Returns false and leaves the arc alone where the circle shrinks to a point on the axis, as at a
// pole of a sphere. A negative x, where the tube reaches across the axis, is taken as a positive
// radius to agree with the torus's evalPoint.
bool KxGeImpRoundRevolution::getXSectionAtV(double v, KxGeImpEllipArc3d& arc) const {
    const Profile profile = profileAt(v, 0);
    if (std::abs(profile.x) <= KxGeContext::gTol.equalPoint()) return false;
    arc = circleAt({std::abs(profile.x), profile.y});
    return true;
}

// The base class compares only the reach at v = 0, which is major plus minor: radii 5 and 2 reach
// 7 just as 4 and 3 do. Comparing the minor radius as well tells them apart.
bool KxGeImpRoundRevolution::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (!KxGeImpRevolution::isEqualTo(other, tol)) return false;
    const auto& surface = static_cast<const KxGeImpRoundRevolution&>(other);
    return std::abs(m_minorRadius - surface.m_minorRadius) <= tol.equalVector() &&
           isSameRange(m_vRange, surface.m_vRange, tol);
}

// A surface closed both ways yields an empty list, on which getClosestPointTo falls back to the
// projection. The arcs are copied because the originals are temporary or reused, and the list owns
// the copies.
KxGeImpRevolution::Curves KxGeImpRoundRevolution::boundary(const KxGeTol& tol) const {
    Curves edges;
    if (!isClosedInU(tol)) {
        for (const double u : {m_uRange.lowerBound(), m_uRange.upperBound()})
            edges.emplace_back(meridianAt(u).copy());
    }
    if (isClosedInV(tol)) return edges;
    KxGeImpEllipArc3d latitude;
    for (const double v : {m_vRange.lowerBound(), m_vRange.upperBound()}) {
        // A limit at a pole has no circle and adds no edge.
        if (getXSectionAtV(v, latitude)) edges.emplace_back(latitude.copy());
    }
    return edges;
}

// Gives the whole sphere, with v from the south pole at -pi/2 to the north pole at pi/2.
void KxGeImpSphere::set(double radius, const KxGePoint3d& center) {
    set(radius, center, KxGeVector3d::kYAxis, KxGeVector3d::kXAxis, -kPi, kPi, -kHalfPi, kHalfPi);
}

void KxGeImpSphere::set(double radius, const KxGePoint3d& center, const KxGeVector3d& northAxis,
                        const KxGeVector3d& refAxis, double startU, double endU, double startV,
                        double endV) {
    // isOuterNormal is evaluated as an argument, thus still on the old frame, radius and limits.
    // Both axes are made unit vectors so that the radius alone sets the size.
    setFrame(isOuterNormal(), center, northAxis.normal(), refAxis.normal(), startU, endU);
    m_minorRadius = radius;
    setAnglesInV(startV, endV);
}

// The sphere is whole if u closes and both v limits land on the poles. Testing at u = 0 is enough,
// since at a pole all values of u give the same point.
bool KxGeImpSphere::isSubset(const KxGeTol& tol) const {
    return !isClosedInU(tol) || !evalPoint(0, m_vRange.lowerBound()).isEqualTo(southPole(), tol) ||
           !evalPoint(0, m_vRange.upperBound()).isEqualTo(northPole(), tol);
}

// The center has no direction and gets the start angle and v = 0. Elsewhere the distance from the
// axis is not negative, so v lies between -pi/2 and pi/2; it is not wrapped into the v range. A
// point 3 away from the axis and 4 up gives atan2(4, 3), about 0.93.
KxGePoint2d KxGeImpSphere::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    if (point == m_center) return {m_uRange.lowerBound(), 0};
    return {angleOf(point, tol), std::atan2(heightOf(point), awayFromAxis(point, tol).length())};
}

// Works in the plane through the line and the center, where the sphere shows as a circle of its
// full radius. The cross product gives that plane's normal; it vanishes for a line through the
// center, and then any perpendicular to the line will do.
bool KxGeImpSphere::intersectWith(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                                  KxGePoint3d& second, const KxGeTol& tol) const {
    const KxGeVector3d across = line.direction().crossProduct(m_center - line.pointOnLine());
    const KxGeVector3d normal =
        across.isZeroLength(tol) ? line.direction().perpVector() : across.normal();
    KxGePoint3d onCircle[2];
    int numOnCircle = 0;
    bool touches = false;
    KxGeImpEllipArc3d(m_center, normal, m_minorRadius)
        .intersectWithLine(line, numOnCircle, onCircle[0], onCircle[1], touches);
    std::optional<KxGePoint3d> candidates[2];
    // Slots past numOnCircle stay empty, and keepThoseOn skips them.
    std::copy_n(onCircle, numOnCircle, candidates);
    return keepThoseOn(candidates, count, std::array{&first, &second}, tol);
}

// A count of 1 means that the plane touches at the point, and a true result with count 0 means
// that the circle is set. The point is written even on a miss. Only the touching point is checked
// against the sphere's limits; the circle is that of the whole sphere.
bool KxGeImpSphere::intersectWith(const KxGeImpPlanarEnt& plane, int& count, KxGePoint3d& point,
                                  KxGeImpEllipArc3d& circle, const KxGeTol& tol) const {
    const double distance = plane.signedDistanceTo(m_center);
    point = m_center - plane.normal() * distance;
    // Touching is tested before missing, so a plane just beyond the radius but within tolerance
    // still counts as touching.
    count = std::abs(std::abs(distance) - m_minorRadius) <= tol.equalPoint() ? 1 : 0;
    if (count == 1) return isOn(point, tol);
    if (std::abs(distance) > m_minorRadius) return false;
    // By Pythagoras a radius of 5 cut at distance 3 gives a circle of radius 4.
    circle.set(point, plane.normal(),
               std::sqrt(m_minorRadius * m_minorRadius - distance * distance));
    return true;
}

// The callback runs only when the record has no copy yet. It returns the address of the radius so
// that frameCopyIn can scale it by the record's transform.
const KxGeEvaluatorDataSphere& KxGeImpSphere::evaluatorDataOf(
    KxGePointOnSurfaceData& record) const {
    return frameCopyIn<KxGeEvaluatorDataSphere>(record, [this](KxGeEvaluatorDataSphere& data) {
        data.radius = m_minorRadius;
        return std::array{&data.radius};
    });
}

// The derivatives reuse two products, because the v derivative of away is -up and that of up is
// away. For radius 2 at u = v = 0 the point is 2 along the reference axis, Du is 2 along the third
// axis and Dv is 2 along the axis.
void KxGeImpSphere::evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const {
    const KxGeEvaluatorDataSphere& data = evaluatorDataOf(record);
    const auto [u, v] = record.param;
    const Round round = roundOf(data, u);
    const double away = data.radius * std::cos(v);
    const double up = data.radius * std::sin(v);
    Values values;
    values.point = data.center + round.radial * away + data.axis * up;
    values.uDeriv1 = round.turned * away;
    values.vDeriv1 = data.axis * away - round.radial * up;
    values.uDeriv2 = round.radial * -away;
    values.vDeriv2 = round.radial * -away - data.axis * up;
    values.mixedPartial = round.turned * -up;
    store(values, numDeriv, allOrders, record);
}

void KxGeImpSphere::evalNormal(KxGePointOnSurfaceData& record) const {
    // The point is needed besides the derivatives, for the comparison with the poles, so all
    // orders up to 1 are stored.
    if (!record.pointIsComputed() || !record.uDerivIsComputed(1) || !record.vDerivIsComputed(1))
        evaluate(1, record, true);
    const KxGeEvaluatorDataSphere& data = evaluatorDataOf(record);
    // At a pole the normal is that of the points around it, which follows the frame's hand: a
    // mirrored frame turns Du x Dv over, and its copied flag turns it back.
    const bool isLeftHanded = data.refAxis.crossProduct(data.thirdAxis).dotProduct(data.axis) < 0;
    const KxGeVector3d north = isLeftHanded ? -data.axis : data.axis;
    const KxGeVector3d pole = data.axis * data.radius;
    KxGeVector3d direction;
    // Du shrinks to nothing at a pole, which leaves the cross product without a usable direction.
    if (record.point() == data.center + pole)
        direction = north;
    else if (record.point() == data.center - pole)
        direction = -north;
    else
        direction = record.uDeriv(1).crossProduct(record.vDeriv(1));
    storeNormal(direction, data.flags, record);
}

// All points of the sphere are equally near to its center, so a fixed direction is chosen there.
KxGePoint3d KxGeImpSphere::projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGeVector3d direction =
        point.isEqualTo(m_center, tol) ? KxGeVector3d::kXAxis : (point - m_center).normal();
    return m_center + direction * m_minorRadius;
}

// Any perpendicular serves as reference axis, since both ranges are full turns.
void KxGeImpTorus::set(double majorRadius, double minorRadius, const KxGePoint3d& center,
                       const KxGeVector3d& axis) {
    set(majorRadius, minorRadius, center, axis, axis.perpVector(), -kPi, kPi, -kPi, kPi);
}

void KxGeImpTorus::set(double majorRadius, double minorRadius, const KxGePoint3d& center,
                       const KxGeVector3d& axis, const KxGeVector3d& refAxis, double startU,
                       double endU, double startV, double endV) {
    // The axes are stored at the length given. Evaluation multiplies them by the radii, so they
    // must be unit vectors for the radii to be true lengths.
    setFrame(isOuterNormal(), center, axis, refAxis, startU, endU);
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    setAnglesInV(startV, endV);
}

void KxGeImpTorus::setMajorRadius(double radius) {
    m_majorRadius = radius;
    notifyModified();
}

// With major 1, minor 2 and v = pi the profile has x = -1. The absolute value puts the point 1
// away on the side of radial(u), not on the opposite side.
KxGePoint3d KxGeImpTorus::evalPoint(double u, double v) const {
    const Profile profile = profileAt(v, 0);
    return m_center + inSpace(u, {std::abs(profile.x), profile.y});
}

// At the center u is the start angle, and v is pi, the inner side of the tube, moved into the v
// range by whole turns where possible.
KxGePoint2d KxGeImpTorus::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    if (point.isEqualTo(m_center, tol)) {
        double v = kPi;
        m_vRange.isPeriodicallyOn(KxGe::kTwoPi, v);
        return {m_uRange.lowerBound(), v};
    }
    const double height = heightOf(point);
    double away = awayFromAxis(point, tol).length();
    const auto offTube = [&](double side) {
        return std::abs(std::hypot(side - m_majorRadius, height) - m_minorRadius);
    };
    // If the tube crosses the axis, a point may belong to the part with negative x, so the sign
    // that fits the tube better is used. With major 1, minor 2 and a level point 1 from the axis,
    // +1 misses by 2 and -1 by 0; v becomes atan2(0, -2) = pi, which evalPoint maps back to the
    // same distance.
    if (m_minorRadius > m_majorRadius && offTube(-away) < offTube(away)) away = -away;
    return {angleOf(point, tol), wrapped(std::atan2(height, away - m_majorRadius), m_vRange)};
}

// Both radii are handed back by address, so the record's transform scales them by the same factor.
const KxGeEvaluatorDataTorus& KxGeImpTorus::evaluatorDataOf(KxGePointOnSurfaceData& record) const {
    return frameCopyIn<KxGeEvaluatorDataTorus>(record, [this](KxGeEvaluatorDataTorus& data) {
        data.minorRadius = m_minorRadius;
        data.majorRadius = m_majorRadius;
        return std::array{&data.minorRadius, &data.majorRadius};
    });
}

void KxGeImpTorus::evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const {
    const KxGeEvaluatorDataTorus& data = evaluatorDataOf(record);
    const auto [u, v] = record.param;
    const double cosine = std::cos(v);
    const double sine = std::sin(v);
    const double away = data.minorRadius * cosine + data.majorRadius;
    // Where the tube reaches across the axis its point lies on the side of U(u), where the angle
    // u + pi puts it: the derivatives are taken there too, so that they are those of the point.
    Round round = roundOf(data, u);
    // Both factors are then negative, so their product is the positive distance along U(u) that
    // evalPoint gives.
    if (away < 0) round = {-round.radial, -round.turned};
    Values values;
    values.point = data.center + round.radial * away + data.axis * (data.minorRadius * sine);
    values.uDeriv1 = round.turned * away;
    values.vDeriv1 = (data.axis * cosine - round.radial * sine) * data.minorRadius;
    values.uDeriv2 = round.radial * -away;
    values.vDeriv2 = (round.radial * cosine + data.axis * sine) * -data.minorRadius;
    values.mixedPartial = round.turned * (-data.minorRadius * sine);
    store(values, numDeriv, allOrders, record);
}

void KxGeImpTorus::evalNormal(KxGePointOnSurfaceData& record) const {
    // Only the first derivatives are requested, since the point plays no part in this normal.
    if (!record.uDerivIsComputed(1) || !record.vDerivIsComputed(1)) evaluate(1, record, false);
    const KxGeVector3d across = record.uDeriv(1).crossProduct(record.vDeriv(1));
    // The flag is read from the record's copy, because a mirroring transform toggles it there and
    // not on the surface.
    storeNormal(across, evaluatorDataOf(record).flags, record);
}

// Returns multiples of the direction vector at which the line meets the whole torus, without
// regard to the line's ends or the surface's limits. The same distance can occur more than once.
NmVector KxGeImpTorus::distancesToSurface(const KxGePoint3d& from,
                                          const KxGeVector3d& direction) const {
    constexpr double kNegligible = 1e-10;
    const double major = m_majorRadius;
    const double minor = m_minorRadius;
    const KxGeVector3d axis = m_axis.normal();
    const double height = heightOf(from);
    const double rise = direction.dotProduct(axis);
    const KxGeVector3d flatOffset = from - m_center - axis * height;
    // A squared length, unlike rise. With approach it gives the squared distance from the axis at
    // distance t as flatOffset squared + 2 t approach + t squared run.
    const double run = (direction - axis * rise).lengthSqrd();
    const double approach = direction.dotProduct(flatOffset);

    // The angles round the tube at whose height the line is as far from the axis as the tube.
    NmVector distances;
    // The line reaches the tube's height at angle a for t = (minor sin a - height) / rise. Setting
    // its squared distance from the axis equal to (major + minor cos a) squared and multiplying by
    // rise squared gives the equation solved here. A level line would divide by zero and goes the
    // other way below.
    if (std::abs(rise) >= kNegligible) {
        NmVector angles;
        NmTrigEquation(rise * rise * minor * minor, 0, -run * minor * minor,
                       2 * rise * rise * minor * major,
                       2 * minor * (run * height - approach * rise),
                       height * (2 * approach * rise - run * height) +
                           rise * rise * (major * major - flatOffset.lengthSqrd()),
                       kNegligible)
            .solve(angles);
        for (const double angle : angles)
            distances.append((minor * std::sin(angle) - height) / rise);
        return distances;
    }
    // A level line above or below the tube misses it. Otherwise its plane cuts the torus in two
    // circles: for major 5, minor 2 and height 0 their radii are 7 and 3, and a line through the
    // center meets them at 7 and 3 on either side.
    if (std::abs(height) > minor + kNegligible) return distances;
    // The clamp covers a height beyond the minor radius by no more than kNegligible, where the
    // root would be of a negative number.
    const double halfWidth = std::sqrt(std::max(minor * minor - height * height, 0.0));
    for (const double radius : {major + halfWidth, major - halfWidth}) {
        NmVector roots;
        // The coefficients run from the constant term up to the square.
        NmPolynomial(NmVector{flatOffset.lengthSqrd() - radius * radius, 2 * approach, run})
            .realRoots(roots);
        for (const double root : roots) distances.append(root);
    }
    return distances;
}

bool KxGeImpTorus::intersectWith(const KxGeImpLinearEnt3d& line, int& count, KxGePoint3d& first,
                                 KxGePoint3d& second, KxGePoint3d& third, KxGePoint3d& fourth,
                                 const KxGeTol& tol) const {
    KxGeList<std::optional<KxGePoint3d>> candidates;
    for (const double distance : distancesToSurface(line.pointOnLine(), line.direction())) {
        const KxGePoint3d point = line.pointOnLine() + line.direction() * distance;
        // Points beyond the ends of a bounded line are dropped here, and repeated ones too, so
        // that a double root does not take up two of the four outputs.
        if (line.isOn(point, tol) && std::ranges::count(candidates, std::optional(point)) == 0)
            candidates.push_back(point);
    }
    return keepThoseOn(candidates, count, std::array{&first, &second, &third, &fourth}, tol);
}

// Goes to the circle at the middle of the tube first, on the point's side of the axis, and from
// there one minor radius towards the point. With radii 5 and 2, a level point 10 from the axis
// lands at 7. A point on that middle circle is equally near all round the tube, so the outward
// direction is used.
KxGePoint3d KxGeImpTorus::projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGeVector3d outward = radial(angleOf(point, tol));
    const KxGePoint3d core = m_center + outward * m_majorRadius;
    return core + (point.isEqualTo(core, tol) ? outward : (point - core).normal()) * m_minorRadius;
}
