// Circles that are given by what they pass through or touch.

#include "geometry/curves/curve_intersection_impl.h"
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/polynomial.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/foundation/xy_plane.h"

using KxGe::kTwoPi;
using KxGe::to2d;

namespace {

/// Counter-clockwise about the unit normal, from 0 to 2 pi; exact also for a short arc.
double sweepOfChord(const KxGeVector3d& radial, const KxGeVector3d& chord,
                    const KxGeVector3d& normal) {
    // The end radius is radial + chord, and its cross product with radial equals that of chord
    // alone, so no nearly equal vectors are crossed. Radial (1, 0) and chord (-1, -1) give
    // atan2(-1, 0) = -pi/2, which becomes 3 pi/2.
    const double angle = std::atan2(normal.dotProduct(radial.crossProduct(chord)),
                                    radial.dotProduct(radial + chord));
    return angle < 0 ? angle + kTwoPi : angle;
}

/// Where two offset curves meet, as near to the parameters as can be.
bool findFilletCenter(const KxGeImpCurve3d& offset1, const KxGeImpCurve3d& offset2, double& param1,
                      double& param2, KxGePoint3d& center) {
    // The local search starts from the guesses. Only if it fails are all meetings computed, and
    // the one with the smallest total change of both parameters is taken.
    if (offset1.intersectLocal(offset2, param1, param2, 3, center)) return true;
    const KxGeImpCurveCurveInt3d meetings(offset1, offset2, KxGeVector3d::kIdentity);
    KxGeNearest<std::pair<double, double>> best;
    for (int i = 0; i < meetings.numberOfIntPnts(); ++i) {
        std::pair<double, double> params;
        meetings.getIntParams(i, params.first, params.second);
        best.offer(params, std::abs(params.first - param1) + std::abs(params.second - param2));
    }
    if (!best.found()) return false;
    std::tie(param1, param2) = best.value();
    center = offset1.evalPoint(param1);
    return true;
}

/// Three points that slide along their curves, in the XY plane, until one circle touches them all.
class TouchingCircle {
public:
    explicit TouchingCircle(const std::array<KxGeImpPointOnCurve3d, 3>& contacts)
        : m_contacts(contacts) {}

    // Alternates between placing the centre for the present tangents and moving the contacts
    // towards its feet. The test comes before the move, so on success the centre belongs to the
    // contacts as they stand. Settled steps alone do not prove contact, hence the final check;
    // running out of passes is a failure.
    bool search() {
        constexpr double kSettled = 1e-15;
        for (int pass = 0; pass < KxGe::kIterationLimit; ++pass) {
            if (!placeCenter()) return false;
            const NmVector steps{stepOf(0), stepOf(1), stepOf(2)};
            if (steps.maxAbs() < kSettled) return touchesAll();
            for (int i = 0; i < 3; ++i) m_contacts[i].setParameter(parameter(i) + steps[i]);
        }
        return false;
    }

    double parameter(int i) const { return m_contacts[i].parameter(); }
    KxGePoint2d center() const { return m_center; }
    double radius() const { return (distanceOf(0) + distanceOf(1) + distanceOf(2)) / 3; }

private:
    // The index wraps round, so callers may ask for i + 1 and i + 2. The derivatives do not wrap
    // and need 0 to 2.
    KxGePoint2d point(int i) const { return to2d(m_contacts[i % 3].point()); }
    KxGeVector2d deriv(int i, int order) const { return to2d(m_contacts[i].deriv(order)); }
    double distanceOf(int i) const { return m_center.distanceTo(point(i)); }

    KxGeVector2d inwardNormal(int i) const {
        const KxGeVector2d normal = deriv(i, 1).perpVector().normal();
        // The normal must point to the side where the other two contacts lie, because placeCenter
        // measures the distances along it. One contact behind the tangent is enough to flip it.
        const bool facesAway = (point(i + 1) - point(i)).dotProduct(normal) < 0 ||
                               (point(i + 2) - point(i)).dotProduct(normal) < 0;
        return facesAway ? -normal : normal;
    }

    /// Equally far from the three tangents. False when they leave no such point.
    bool placeCenter() {
        const KxGeVector2d normals[] = {inwardNormal(0), inwardNormal(1), inwardNormal(2)};
        const auto level = [&](int i) { return point(i).asVector().dotProduct(normals[i]); };
        // The distance (c - p) . n must be the same for all three contacts, so subtracting
        // neighbours removes it and leaves two linear equations for c. Contacts (1, 0) and (0, 1)
        // on the axes and a third on 3x + 4y = 12 have the levels 0, 0 and -2.4; the determinant
        // is -2.4 and the centre is (1, 1).
        const KxGeVector2d row1 = normals[0] - normals[1];
        const KxGeVector2d row2 = normals[1] - normals[2];
        const double right1 = level(0) - level(1);
        const double right2 = level(1) - level(2);
        const double determinant = row1.x * row2.y - row1.y * row2.x;
        m_center.set((right1 * row2.y - right2 * row1.y) / determinant,
                     (row1.x * right2 - row2.x * right1) / determinant);
        // A zero determinant yields infinity or NaN, and the sum of the coordinates carries either
        // into this one test.
        return std::isfinite(m_center.x + m_center.y);
    }

    /// Towards the foot of the perpendicular from the centre.
    double stepOf(int i) const {
        const KxGeVector2d inwards = m_center - point(i);
        const KxGeVector2d tangent = deriv(i, 1);
        const KxGeVector2d bend = deriv(i, 2);
        NmVector roots;
        // Coefficients in rising powers of the step s, from (inwards - s tangent) . (tangent + s
        // bend) = 0 with the sign reversed. On a straight line bend is 0: tangent (2, 0) and
        // inwards (3, 1) give -6 + 4 s = 0, so s = 1.5.
        NmPolynomial(NmVector{-inwards.dotProduct(tangent),
                              tangent.lengthSqrd() - bend.dotProduct(inwards),
                              bend.dotProduct(tangent)})
            .realRoots(roots);
        // The root nearest to 0 keeps the contact close to where it is, rather than jumping to
        // another foot.
        KxGeNearest<double> shortest;
        for (const double root : roots) shortest.offer(root, std::abs(root));
        return shortest.value();
    }

    bool touchesAll() const {
        constexpr double kEqualRadii = 1e-12;
        constexpr double kPerpendicular = 1e-10;
        for (int i = 0; i < 3; ++i) {
            // For i = 2 this compares with contact 0 again. The negated comparison also rejects
            // NaN.
            if (!(std::abs(distanceOf(i) - distanceOf(i + 1)) < kEqualRadii)) return false;
            if (!(std::abs((m_center - point(i)).dotProduct(deriv(i, 1))) < kPerpendicular))
                return false;
        }
        return true;
    }

    // Copies that the search moves; the caller reads the results back through parameter().
    std::array<KxGeImpPointOnCurve3d, 3> m_contacts;
    KxGePoint2d m_center;
};

}  // namespace

KxGeImpEllipArc3d::KxGeImpEllipArc3d(const KxGePoint3d& start, const KxGePoint3d& between,
                                     const KxGePoint3d& end)
    : KxGeImpEllipArc3d() {
    set(start, between, end);
}

// The parameters carry the guesses in and the contacts out, while success reports what a
// constructor cannot return.
KxGeImpEllipArc3d::KxGeImpEllipArc3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                                     double radius, double& param1, double& param2, bool& success)
    : KxGeImpEllipArc3d() {
    set(curve1, curve2, radius, param1, param2, success);
}

KxGeImpEllipArc3d::KxGeImpEllipArc3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                                     const KxGeImpCurve3d& curve3, double& param1, double& param2,
                                     double& param3, bool& success)
    : KxGeImpEllipArc3d() {
    set(curve1, curve2, curve3, param1, param2, param3, success);
}

// Everything is relative to the start, so that no digits are lost far from the origin.
KxGeImpEllipArc3d& KxGeImpEllipArc3d::set(const KxGePoint3d& start, const KxGePoint3d& between,
                                          const KxGePoint3d& end) {
    KxGeVector3d toBetween = between - start;
    KxGeVector3d chord = end - start;
    const bool inXyPlane = std::max({std::abs(start.z), std::abs(between.z), std::abs(end.z)}) <=
                           KxGeContext::gTol.equalPoint();
    // Dropping tiny heights makes the normal exactly +Z or -Z, free of rounding.
    if (inXyPlane) {
        toBetween.z = 0;
        chord.z = 0;
    }
    const KxGeVector3d across = toBetween.crossProduct(chord);
    // Points in one line or coinciding have no circumcircle, so a half circle over the chord is
    // used. Its major axis points from the midpoint back to the start, so angle 0 is the start and
    // pi the end. If start and end coincide, the radius is 0 and the X axis stands in for the
    // missing direction.
    if (across.lengthSqrd() == 0 || toBetween.isParallelTo(chord - toBetween)) {
        const KxGeVector3d major = chord.isZeroLength() ? KxGeVector3d::kXAxis : -chord;
        const KxGeVector3d minor =
            inXyPlane ? major.crossProduct(KxGeVector3d::kZAxis) : major.perpVector();
        return set(start + chord / 2, major, minor, chord.length() / 2, 0, 0, KxGe::kPi);
    }

    // The normal follows the turn from start through between to end, so the counter-clockwise
    // sweep passes through the middle point.
    const KxGeVector3d normal =
        inXyPlane ? KxGeVector3d(0, 0, across.z < 0 ? -1 : 1) : across / across.length();
    // The vector from the circumcentre to the start. For (0, 0), (1, 1), (2, 0) the cross product
    // is -2 along z and the sum is (-8, 0) / 8 = (-1, 0), so the centre is (1, 0) and the radius
    // 1.
    const KxGeVector3d radial = (toBetween.crossProduct(across) * chord.lengthSqrd() +
                                 across.crossProduct(chord) * toBetween.lengthSqrd()) /
                                (2 * across.lengthSqrd());
    const double radius = radial.length();
    set(start - radial, radial, normal.crossProduct(radial), radius, radius, 0,
        sweepOfChord(radial, chord, normal));
    normalizeAngles();
    return *this;
}

// The arc starts at 0, so only one that all but closes has anything to correct.
void KxGeImpEllipArc3d::normalizeAngles() {
    if (isClosed()) setAngles(0, kTwoPi);
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::set(const KxGeImpCurve3d& curve1,
                                          const KxGeImpCurve3d& curve2, double radius,
                                          double& param1, double& param2, bool& success) {
    radius = std::abs(radius);
    KxGeImpPlanarEnt plane;
    const KxGeImpPointOnCurve3d guess1(curve1, param1);
    const KxGeImpPointOnCurve3d guess2(curve2, param2);
    KxGePoint3d corner;
    // The tangents at the guesses must cross, because their corner later decides which way the arc
    // runs. Parallel tangents fail here and leave the arc as it was.
    success = curve1.isCoplanarWith(curve2, plane) &&
              KxGeImpLinearEnt3d::openLine(guess1.point(), guess1.deriv(1))
                  .intersectWithLine(KxGeImpLinearEnt3d::openLine(guess2.point(), guess2.deriv(1)),
                                     corner);
    if (!success) return *this;

    // Each curve is offset towards the guess on the other.
    const KxGeVector3d normal = plane.normal();
    // Points from the first curve to the second, which is why the offset of the second takes the
    // opposite sign of leftward.
    const KxGeVector3d between = guess2.point() - guess1.point();
    const auto leftward = [&](const KxGeImpPointOnCurve3d& guess) {
        return between.dotProduct(normal.crossProduct(guess.deriv(1))) >= 0 ? radius : -radius;
    };
    const auto offset1 = curve1.newOffsetCurve(normal, leftward(guess1));
    const auto offset2 = curve2.newOffsetCurve(normal, -leftward(guess2));
    KxGePoint3d center;
    success = findFilletCenter(*offset1, *offset2, param1, param2, center);
    if (!success) return *this;

    // The parameters were found on the offset curves but are evaluated on the originals, so both
    // must share one parametrization for these to be the contacts.
    const KxGeVector3d radial = curve1.evalPoint(param1) - center;
    const KxGeVector3d chord = curve2.evalPoint(param2) - center - radial;
    // The point of the circle that faces the corner plays the part of a middle point: the sense is
    // chosen so that the arc passes through it. With the centre at 0, contacts (0, -1) and (-1, 0)
    // and corner (-1, -1), the product is -0.41, so the arc runs clockwise through 90 degrees.
    const KxGeVector3d toCorner = (corner - center).normal() * radius;
    const KxGeVector3d sense =
        (toCorner - radial).crossProduct(chord).dotProduct(normal) > 0 ? normal : -normal;
    set(center, radial, sense.crossProduct(radial), radius, radius, 0,
        sweepOfChord(radial, chord, sense));
    KxGe::EntityId kind{};
    // The arc has already been replaced at this point, so a false result here does not mean that
    // it kept its old shape.
    success = !isDegenerate(kind) && !isClosed();
    return *this;
}

KxGeImpEllipArc3d& KxGeImpEllipArc3d::set(const KxGeImpCurve3d& curve1,
                                          const KxGeImpCurve3d& curve2,
                                          const KxGeImpCurve3d& curve3, double& param1,
                                          double& param2, double& param3, bool& success) {
    // Only x and y take part in the search, so the curves are expected to lie in the XY plane.
    TouchingCircle circle({KxGeImpPointOnCurve3d(curve1, param1),
                           KxGeImpPointOnCurve3d(curve2, param2),
                           KxGeImpPointOnCurve3d(curve3, param3)});
    success = circle.search();
    // The parameters are written back even after a failed search, whereas the arc itself is left
    // alone.
    param1 = circle.parameter(0);
    param2 = circle.parameter(1);
    param3 = circle.parameter(2);
    if (!success) return *this;
    return set(KxGe::to3d(circle.center()), KxGeVector3d::kXAxis, KxGeVector3d::kYAxis,
               circle.radius(), circle.radius());
}
