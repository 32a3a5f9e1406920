/*
 * Works out points, derivatives, normals, projections, edges and intersections for cones and
 * cylinders, both traced by a straight profile turned about an axis. The cosine and sine of the
 * profile, the radius at v = 0 and the radius that scales v are the shared state, which profileAt
 * turns into distance from the axis and height. Setting up a surface fixes the frame, then the
 * profile, then the height, because the height is stored as a range of v that depends on the
 * profile. Line intersections go through one routine that reduces them to a line against at most
 * two generators.
 */
#include "geometry/surfaces/analytic/ruled_impl.h"

#include <array>

#include "geometry/foundation/plane_impl.h"

namespace {

using Line = KxGeImpLinearEnt3d;

// A negative factor swaps the ends, so that the lower bound stays below the upper: [1, 3] times -2
// gives [-6, -2]. A side without a bound is skipped, so a half-open range stays half-open, on the
// other side if the factor is negative.
KxGeInterval scaled(const KxGeInterval& range, double factor) {
    KxGeInterval result;
    const auto setBound = [&](bool isLower, double bound) {
        isLower == (factor > 0) ? result.setLower(bound * factor) : result.setUpper(bound * factor);
    };
    if (range.isBoundedBelow()) setBound(true, range.lowerBound());
    if (range.isBoundedAbove()) setBound(false, range.upperBound());
    return result;
}

// The part of the generator at u that the range of v covers: a segment, a ray or an endless line.
// A ray must start at its one bound, so with only an upper bound of 3 it runs from v = 3 through v
// = 2.
std::unique_ptr<Line> generatorAt(const KxGeImpSurface& surface, double u,
                                  const KxGeInterval& range) {
    double from = 0;
    double to = 1;
    if (range.isBoundedBelow()) {
        from = range.lowerBound();
        to = range.isBoundedAbove() ? range.upperBound() : from + 1;
    } else if (range.isBoundedAbove()) {
        from = range.upperBound();
        to = from - 1;
    }
    return std::make_unique<Line>(surface.evalPoint(u, from), surface.evalPoint(u, to),
                                  !range.isUnBounded(), range.isBounded());
}

}  // namespace

void KxGeImpRuledRevolution::setProfile(double cosine, double sine, double radius) {
    m_cosine = cosine;
    m_sine = sine;
    m_radius = radius;
    m_paramRadius = radius;
}

// Leaves the parameter radius alone, so v keeps its relation to height, while the profile shifts
// away from or towards the axis.
void KxGeImpRuledRevolution::setRadius(double radius) {
    m_radius = radius;
    notifyModified();
}

// Both radii scale together, so a given v stays at the same place on the scaled shape and the
// range of v needs no change.
void KxGeImpRuledRevolution::scaleRadii(double factor) {
    m_radius *= factor;
    m_paramRadius *= factor;
}

KxGeImpRevolution::Profile KxGeImpRuledRevolution::profileAt(double v, int order) const {
    const Profile step(m_paramRadius * m_sine, m_paramRadius * m_cosine);
    if (order == 0) return Profile(m_radius, 0) + step * v;
    return order == 1 ? step : Profile();
}

// Height is proportional to v, being 0 at v = 0, so the height at v = 1 is the whole conversion
// factor. It is negative when the cosine is, and then the bounds change places.
void KxGeImpRuledRevolution::getHeight(KxGeInterval& height) const {
    height = scaled(m_vRange, heightAt(1));
}

void KxGeImpRuledRevolution::setHeight(const KxGeInterval& height) {
    m_vRange = scaled(height, 1 / heightAt(1));
    notifyModified();
}

bool KxGeImpRuledRevolution::getXSection(double height, KxGeImpEllipArc3d& arc) const {
    // The distance from the axis grows by sine / cosine for each unit of height. Multiplied by the
    // inverse ratio, it becomes the height left to the apex, which is what the tolerance is
    // compared with. A cylinder has sine 0 and no apex, so the test comes before the division.
    const double radius = m_radius + height * m_sine / m_cosine;
    if (m_sine != 0 && std::abs(radius * m_cosine / m_sine) <= KxGeContext::gTol.equalPoint())
        return false;
    arc = circleAt({radius, height});
    return true;
}

// The v is that of the point's own height, so for a point off a cone it is not the v of the
// nearest point on the cone.
KxGePoint2d KxGeImpRuledRevolution::paramOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    return {angleOf(point, tol), heightOf(point) / heightAt(1)};
}

KxGeImpRevolution::Curves KxGeImpRuledRevolution::boundary(const KxGeTol& tol) const {
    Curves edges;
    if (!isClosedInU(tol)) {
        edges.push_back(generatorAt(*this, m_uRange.lowerBound(), m_vRange));
        edges.push_back(generatorAt(*this, m_uRange.upperBound(), m_vRange));
    }
    // Reused for both ends, hence the copies. An end at the apex adds no edge, since there is no
    // circle there.
    KxGeImpEllipArc3d section;
    if (m_vRange.isBoundedBelow() && getXSection(heightAt(m_vRange.lowerBound()), section))
        edges.emplace_back(section.copy());
    if (m_vRange.isBoundedAbove() && getXSection(heightAt(m_vRange.upperBound()), section))
        edges.emplace_back(section.copy());
    return edges;
}

// The plane must hold the line and be made up of generators where it cuts the surface, so that a
// meeting point can only lie on one of those. They are found from where the plane cuts the circle
// at v = 0: two points, one if it touches, or none. A candidate stays empty when its generator
// misses the line.
template <class GeneratorThrough>
bool KxGeImpRuledRevolution::meetGenerators(const KxGeImpPlanarEnt& plane,
                                            GeneratorThrough generatorThrough, const Line& line,
                                            int& count, KxGePoint3d& first, KxGePoint3d& second,
                                            const KxGeTol& tol) const {
    KxGePoint3d onBase[2];
    int numOnBase = 0;
    plane.intersectWith(circleAt(profileAt(0, 0)), numOnBase, onBase[0], onBase[1], tol);
    std::optional<KxGePoint3d> candidates[2];
    for (int i = 0; i < numOnBase; ++i) {
        KxGePoint3d point;
        if (generatorThrough(onBase[i]).intersectWithLine(line, point, tol)) candidates[i] = point;
    }
    return keepThoseOn(candidates, count, std::array{&first, &second}, tol);
}

// With both radii 2 the upper bound of v is about 1.414, where the distance from the axis is 2 - 2
// * 0.7071 * 1.414 = 0 and the height is 2: the apex.
KxGeImpCone::KxGeImpCone() : KxGeImpRuledRevolution(KxGe::kCone) {
    const double halfRoot = std::sqrt(0.5);
    setProfile(halfRoot, -halfRoot, m_radius);
    m_vRange.setUpper(-1 / m_sine);
}

void KxGeImpCone::set(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
                      const KxGeVector3d& axis) {
    set(cosine, sine, baseCenter, baseRadius, axis, axis.perpVector(), {}, -KxGe::kPi, KxGe::kPi);
    // The apex is at v = -1 / sine, as both radii are equal here. With a positive sine the cone
    // widens as v grows, so the apex is the lower bound; otherwise it is the upper one. This has
    // to follow the full set, which replaces the range.
    m_vRange.set(sine > 0 ? KxGeInterval::Bounded::kBelow : KxGeInterval::Bounded::kAbove,
                 -1 / sine);
}

void KxGeImpCone::set(double cosine, double sine, const KxGePoint3d& baseCenter, double baseRadius,
                      const KxGeVector3d& axis, const KxGeVector3d& refAxis,
                      const KxGeInterval& height, double startAngle, double endAngle) {
    setFrame(isOuterNormal(), baseCenter, axis, refAxis, startAngle, endAngle);
    setProfile(cosine, sine, baseRadius);
    setHeight(height);
}

void KxGeImpCone::getHalfAngle(double& cosine, double& sine) const {
    cosine = m_cosine;
    sine = m_sine;
}

bool KxGeImpCone::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (!KxGeImpRevolution::isEqualTo(other, tol)) return false;
    const auto& cone = static_cast<const KxGeImpCone&>(other);
    return std::abs(m_sine - cone.m_sine) < tol.equalPoint() &&
           std::abs(m_cosine - cone.m_cosine) < tol.equalPoint();
}

bool KxGeImpCone::intersectWith(const Line& line, int& count, KxGePoint3d& first,
                                KxGePoint3d& second, const KxGeTol& tol) const {
    const KxGeVector3d along = line.direction();
    // Tested on the endless line, since a segment whose extension runs through the apex would also
    // give a zero cross product. Any plane that holds such a line holds the apex too, so a
    // perpendicular of the line is taken as the normal.
    const bool passesApex = Line::openLine(line.pointOnLine(), along).isOn(apex(), tol);
    const KxGeVector3d normal =
        passesApex ? along.perpVector() : along.crossProduct(apex() - line.pointOnLine());
    const auto generatorThrough = [this](const KxGePoint3d& point) {
        return Line(apex(), point, true, false);
    };
    return meetGenerators({apex(), normal}, generatorThrough, line, count, first, second, tol);
}

// The half angle is not copied here; evaluate reads it from the cone itself.
const KxGeEvaluatorDataCone& KxGeImpCone::evaluatorDataOf(KxGePointOnSurfaceData& record) const {
    return frameCopyIn<KxGeEvaluatorDataCone>(record, [this](KxGeEvaluatorDataCone& data) {
        data.baseRadius = m_radius;
        data.paramRadius = m_paramRadius;
        return std::array{&data.baseRadius, &data.paramRadius};
    });
}

void KxGeImpCone::evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const {
    const KxGeEvaluatorDataCone& data = evaluatorDataOf(record);
    const auto [u, v] = record.param;
    const Round round = roundOf(data, u);
    const double awayPerV = data.paramRadius * m_sine;
    const double upPerV = data.paramRadius * m_cosine;
    const double away = data.baseRadius + awayPerV * v;
    // The second derivative in v is not set, as the point is linear in v. At the apex the distance
    // from the axis is 0, and both derivatives in u alone vanish with it.
    Values values;
    values.point = data.center + round.radial * away + data.axis * (upPerV * v);
    values.uDeriv1 = round.turned * away;
    values.vDeriv1 = round.radial * awayPerV + data.axis * upPerV;
    values.uDeriv2 = round.radial * -away;
    values.mixedPartial = round.turned * awayPerV;
    store(values, numDeriv, allOrders, record);
}

void KxGeImpCone::evalNormal(KxGePointOnSurfaceData& record) const {
    // Works on a copy, so that the point and derivatives already in the record are not replaced by
    // those at v = 0. Only the evaluator data is handed back.
    KxGePointOnSurfaceData atBase = record;
    atBase.param.y = 0;
    evaluate(1, atBase, false);
    record.evaluatorData = atBase.evaluatorData;
    const KxGeVector3d across = atBase.uDeriv(1).crossProduct(atBase.vDeriv(1));
    storeNormal(across, evaluatorDataOf(record).flags, record);
}

// The nearest generator is the one at the point's own angle. It is taken from the apex without
// end, so the limits in v do not count.
KxGePoint3d KxGeImpCone::projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    return Line(apex(), evalPoint(angleOf(point, tol), 0), true, false).closestPointTo(point, tol);
}

void KxGeImpCylinder::set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis) {
    set(radius, origin, axis, axis.perpVector(), {}, -KxGe::kPi, KxGe::kPi);
}

void KxGeImpCylinder::set(double radius, const KxGePoint3d& origin, const KxGeVector3d& axis,
                          const KxGeVector3d& refAxis, const KxGeInterval& height,
                          double startAngle, double endAngle) {
    // Unit vectors are needed because later steps multiply the axis by plain lengths. With sine 0
    // and cosine 1, v is height over radius: radius 2 and heights 0 to 6 give v from 0 to 3.
    setFrame(isOuterNormal(), origin, axis.normal(), refAxis.normal(), startAngle, endAngle);
    setProfile(1, 0, radius);
    setHeight(height);
}

bool KxGeImpCylinder::isEqualTo(const KxGeImpEntity3d& other, const KxGeTol& tol) const {
    if (!KxGeImpRevolution::isEqualTo(other, tol)) return false;
    const auto& cylinder = static_cast<const KxGeImpCylinder&>(other);
    // Equal ranges of v mean equal heights only if the parameter radii agree: v = 1 is at height 2
    // for one of 2, and at 3 for one of 3.
    return m_vRange == cylinder.m_vRange &&
           std::abs(m_paramRadius - cylinder.m_paramRadius) <= tol.equalVector();
}

bool KxGeImpCylinder::intersectWith(const Line& line, int& count, KxGePoint3d& first,
                                    KxGePoint3d& second, const KxGeTol& tol) const {
    count = 0;
    // A parallel line would give a zero cross product below, and so no plane to cut with.
    if (m_axis.isParallelTo(line.direction(), tol)) return false;
    const auto generatorThrough = [this](const KxGePoint3d& point) {
        return Line::openLine(point, m_axis);
    };
    return meetGenerators({line.pointOnLine(), m_axis.crossProduct(line.direction())},
                          generatorThrough, line, count, first, second, tol);
}

bool KxGeImpCylinder::intersectWith(const KxGeImpPlanarEnt& plane, KxGeImpCurve3d*& first,
                                    KxGeImpCurve3d*& second, const KxGeTol& tol) const {
    first = nullptr;
    second = nullptr;
    const KxGeVector3d normal = plane.normal();
    const double distance = plane.signedDistanceTo(m_center);
    const KxGePoint3d foot = m_center - normal * distance;
    if (normal.isParallelTo(m_axis, tol)) {
        first = new KxGeImpEllipArc3d(foot, m_axis, m_radius);
    } else if (!normal.isPerpendicularTo(m_axis, tol)) {
        // The cosine of the angle between normal and axis, not 0 here as the perpendicular case is
        // excluded. The ellipse is centered where the axis pierces the plane. At radius 2 and
        // slope 0.5 its radii are 4 and 2.
        const double slope = m_axis.dotProduct(normal);
        const KxGeVector3d major = (m_axis - normal * slope).normal();
        first =
            new KxGeImpEllipArc3d(m_center - m_axis * (distance / slope), major,
                                  normal.crossProduct(major), m_radius / std::abs(slope), m_radius);
    } else if (std::abs(m_radius - std::abs(distance)) <= tol.equalVector()) {
        first = Line::openLine(foot, m_axis).copy();
    } else if (m_radius >= std::abs(distance)) {
        const KxGeVector3d aside =
            m_axis.crossProduct(normal) * std::sqrt(m_radius * m_radius - distance * distance);
        first = Line::openLine(foot + aside, m_axis).copy();
        second = Line::openLine(foot - aside, m_axis).copy();
    }
    return first != nullptr;
}

const KxGeEvaluatorDataCylinder& KxGeImpCylinder::evaluatorDataOf(
    KxGePointOnSurfaceData& record) const {
    return frameCopyIn<KxGeEvaluatorDataCylinder>(record, [this](KxGeEvaluatorDataCylinder& data) {
        data.radius = m_radius;
        data.paramRadius = m_paramRadius;
        return std::array{&data.radius, &data.paramRadius};
    });
}

void KxGeImpCylinder::evaluate(int numDeriv, KxGePointOnSurfaceData& record, bool allOrders) const {
    const KxGeEvaluatorDataCylinder& data = evaluatorDataOf(record);
    const auto [u, v] = record.param;
    const Round round = roundOf(data, u);
    Values values;
    values.point = data.center + round.radial * data.radius + data.axis * (data.paramRadius * v);
    values.uDeriv1 = round.turned * data.radius;
    values.vDeriv1 = data.axis * data.paramRadius;
    values.uDeriv2 = round.radial * -data.radius;
    store(values, numDeriv, allOrders, record);
}

void KxGeImpCylinder::evalNormal(KxGePointOnSurfaceData& record) const {
    // Derivatives already in the record are reused, so they must belong to its present parameters.
    // Unlike on a cone, no v makes the u derivative vanish, so the normal can be taken in place.
    if (!record.uDerivIsComputed(1) || !record.vDerivIsComputed(1)) evaluate(1, record, false);
    const KxGeVector3d across = record.uDeriv(1).crossProduct(record.vDeriv(1));
    storeNormal(across, evaluatorDataOf(record).flags, record);
}

KxGePoint3d KxGeImpCylinder::projectionOf(const KxGePoint3d& point, const KxGeTol& tol) const {
    const KxGeVector3d away = awayFromAxis(point, tol);
    // From a point on the axis all directions are equally near, so one perpendicular is picked
    // rather than normalizing a zero vector.
    const KxGeVector3d direction = away.isZeroLength(tol) ? m_axis.perpVector() : away.normal();
    return m_center + m_axis * heightOf(point) + direction * m_radius;
}
