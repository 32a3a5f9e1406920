/*
 * Finds the points of an elliptic arc that are nearest to a point, a line, another arc or some
 * other curve, and the normal feet on a circular arc. For a point, candidate angles are tried in
 * order of nearness, and the first that lies on the arc competes with the two ends. For a linear
 * entity, a search object collects pairs of parameters and keeps the nearest pair. Coplanar
 * circles are solved by construction, and the remaining cases go to the base class or to the other
 * curve.
 */
#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"

using KxGe::kHalfPi;
using KxGe::kPi;

namespace {

/// The feet of the normals from (x, y) to the ellipse with the radii a >= b lie at the angles with
/// cos = a x / (u + a^2 - b^2) and sin = b y / u, where u makes the squares of those add up to 1.
class EllipseFeet {
public:
    // Needs a >= b, so that m_spread is not negative and the pole at u = -m_spread does not lie to
    // the right of the one at 0.
    EllipseFeet(double a, double b, double x, double y)
        : m_ax(a * x), m_by(b * y), m_spread(a * a - b * b) {}

    double nearest() const {
        // Here neither square exceeds 1/2, so the excess is at most 0 and the root is not above
        // this u. With a = 2, b = 1 and the point (1, 1) it is max(2.83 - 3, 1.41) = 1.41, where
        // the excess is about -0.29; angleOfRoot halves it to 0.71, where the excess is about
        // 1.29, and iterates from there.
        const double beyondRoot = std::max(std::numbers::sqrt2 * std::abs(m_ax) - m_spread,
                                           std::numbers::sqrt2 * std::abs(m_by));
        return angleOfRoot(beyondRoot);
    }

    /// The other local minimum of the distance, across the major axis, if there is one.
    std::optional<double> across() const {
        // Between the poles at -m_spread and 0 the excess is lowest at this u, where its
        // derivative vanishes. With a = 2 and b = 1 the point (1, 1) gives u = -1.16 and an excess
        // of 0.92, so there is no second minimum; (0.2, 0.2) gives the same u but -0.92, so there
        // is one.
        const double lowest = -m_spread / (std::cbrt(m_ax * m_ax / (m_by * m_by)) + 1);
        if (!(excess(lowest) < 0)) return std::nullopt;
        // Halving moves u towards 0, which selects the root next to that pole. As u is negative
        // there, the sine gets the sign opposite to y.
        return angleOfRoot(lowest);
    }

private:
    double cosine(double u) const { return m_ax / (u + m_spread); }
    double sine(double u) const { return m_by / u; }
    double excess(double u) const { return cosine(u) * cosine(u) + sine(u) * sine(u) - 1; }

    // The excess is convex with a pole at 0, so Newton's method is safe from the pole's side.
    double angleOfRoot(double u) const {
        while (excess(u) < 0) u /= 2;
        for (int step = 0; step < KxGe::kNewtonLimit; ++step) {
            const double value = excess(u);
            const double slope =
                -2 * (cosine(u) * cosine(u) / (u + m_spread) + sine(u) * sine(u) / u);
            // From the side of the pole a step lands short of the root or on it, so u moves
            // steadily away from 0. The second test ends the loop once rounding leaves u
            // unchanged.
            const double previous = std::exchange(u, u - value / slope);
            if (std::abs(value) < KxGe::kRoundingNoise || u == previous) break;
        }
        return std::atan2(sine(u), cosine(u));
    }

    double m_ax;
    double m_by;
    double m_spread;
};

/// Offers the angles at which the ellipse with the radii a >= b can be nearest to (x, y), the best
/// first, until `offer` answers that the arc has one.
template <class Offer>
void offerFeet(double a, double b, double x, double y, double tol, Offer offer) {
    // On the minor axis the nearest foot is the co-vertex on the point's own side; the opposite
    // one matters only if the arc lacks the first.
    if (std::abs(x) < a * tol) {
        const double coVertex = y >= -b * tol ? kHalfPi : -kHalfPi;
        if (!offer(coVertex)) offer(-coVertex);
    } else if (std::abs(y) < b * tol || b == 0) {
        // Near the centre of the major axis there are two mirrored feet: a = 2, b = 1, x = 1 gives
        // a cosine of 2/3 and angles of about +-48 degrees. For x = 1.8 it is 1.2, so the vertex
        // at angle 0 is nearest. The division needs a > b, which closestParamTo ensures by
        // treating near-circles first.
        const double cosine = a * x / (a * a - b * b);
        const double angle = std::abs(cosine) < 1 ? std::acos(cosine) : x >= 0 ? 0 : kPi;
        if (!offer(angle)) offer(-angle);
    } else if (const EllipseFeet feet(a, b, x, y); !offer(feet.nearest())) {
        if (const std::optional<double> angle = feet.across()) offer(*angle);
    }
}

struct ArcAndLine {
    double onArc;
    double onLine;
};

/// The search for the closest points of an arc and a linear entity.
class ArcLineSearch {
public:
    ArcLineSearch(const KxGeImpEllipArc3d& arc, const KxGeImpLinearEnt3d& line, const KxGeTol& tol)
        : m_arc(arc),
          m_line(line),
          m_tol(tol),
          m_arcRange(arc.interval()),
          m_lineRange(line.interval()) {}

    ArcAndLine run() {
        // A line parallel to the arc's plane is solved directly, and a contact within both ranges
        // cannot be beaten by an end. Candidates for a tilted line still have to compete with the
        // ends.
        if (std::abs(m_arc.normal().dotProduct(m_line.velocity())) >= m_tol.equalPoint()) {
            offerNearestOfEachPiece();
        } else if (offerContactInPlane()) {
            return m_best.value();
        }
        // The ends of the arc are offered unconditionally, so m_best has a value even if all
        // earlier candidates were out of range.
        offerEnds();
        return m_best.value();
    }

private:
    void offer(double onArc, double onLine) {
        m_best.offer({onArc, onLine}, m_arc.evalPoint(onArc).distanceTo(m_line.evalPoint(onLine)));
    }

    bool offerWithFoot(double onArc) {
        const double foot = m_line.paramOf(m_arc.evalPoint(onArc));
        if (!m_arcRange.contains(onArc) || !m_lineRange.contains(foot)) return false;
        offer(onArc, foot);
        return true;
    }

    void offerNearestOfEachPiece() {
        constexpr int kPieces = 9;
        // The distance to a tilted line can have several local minima along the arc, so each piece
        // between neighbouring grid values is searched on its own.
        const KxGeGrid grid(m_arcRange, kPieces);
        for (int i = 0; i < kPieces; ++i)
            offerWithFoot(m_arc.minimalPoint(m_line.pointOnLine(), grid[i], grid[i + 1],
                                             m_line.velocity(), m_tol.equalPoint()));
    }

    // Seen along the normal, the line crosses the ellipse or comes nearest where the two run
    // parallel.
    bool offerContactInPlane() {
        const KxGeVector3d along = m_line.velocity();
        const KxGeVector3d sideways = m_arc.normal().crossProduct(along);
        const KxGeVector3d extreme = m_arc.extremeVector(sideways);
        const double share = (m_line.pointOnLine() - m_arc.center()).dotProduct(sideways) /
                             extreme.dotProduct(sideways);
        const auto offerAt = [&](const KxGeVector3d& radial) {
            return offerWithFoot(m_arc.paramOf(m_arc.center() + radial));
        };
        // Nearly tangent lines are treated like those that miss, which also keeps the square root
        // below real.
        if (std::abs(share) > 1 - m_tol.equalPoint())
            return offerAt(share > 0 ? extreme : -extreme);

        // The length of the direction once the ellipse is scaled to a unit circle. For the circle
        // of radius 5 and a unit direction it is 1/5, so the half chord is 0.8 * 5 = 4.
        const double stretch =
            std::hypot(along.dotProduct(m_arc.majorAxis()) / m_arc.majorRadius(),
                       along.dotProduct(m_arc.minorAxis()) / m_arc.minorRadius());
        const KxGeVector3d halfChord = along * (std::sqrt(1 - share * share) / stretch);
        // Both crossings are equally near, so the second is tried only if the first is out of
        // range.
        return offerAt(extreme * share - halfChord) || offerAt(extreme * share + halfChord);
    }

    void offerEnds() {
        KxGeImpPointOnCurve3d nearest(m_line);
        for (const double end : {m_arcRange.lowerBound(), m_arcRange.upperBound()}) {
            m_line.getClosestPointTo(m_arc.evalPoint(end), nearest);
            offer(end, nearest.parameter());
        }
        for (const double end : kxgeBoundsOf(m_lineRange)) {
            m_arc.getClosestPointTo(m_line.evalPoint(end), nearest, m_tol);
            offer(nearest.parameter(), end);
        }
    }

    // Held by reference, so the arc, the line and the tolerance must outlive the search.
    const KxGeImpEllipArc3d& m_arc;
    const KxGeImpLinearEnt3d& m_line;
    const KxGeTol& m_tol;
    KxGeInterval m_arcRange;
    KxGeInterval m_lineRange;
    KxGeNearest<ArcAndLine> m_best;
};

KxGeImpEllipArc3d fullEllipseOf(const KxGeImpEllipArc3d& arc) {
    KxGeImpEllipArc3d full(arc);
    full.setAngles(arc.startAngle(), arc.startAngle() + KxGe::kTwoPi);
    return full;
}

/// The point of the circle that faces another one, which it does not meet and whose centre lies in
/// the unit direction.
KxGePoint3d facingPoint(const KxGeImpEllipArc3d& circle, const KxGeImpEllipArc3d& other,
                        const KxGeVector3d& direction, const KxGeTol& tol) {
    // If the point towards the other centre is inside the other circle, this circle lies within it
    // and the far side is nearer. Radius 1 at x = 0 within radius 5 at x = 2 gives x = -1, which
    // faces x = -3.
    const KxGeVector3d radial = direction * circle.majorRadius();
    return other.isInside(circle.center() + radial, tol) ? circle.center() - radial
                                                         : circle.center() + radial;
}

}  // namespace

double KxGeImpEllipArc3d::closestParamTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    double x = (point - m_center).dotProduct(m_majorAxis);
    double y = (point - m_center).dotProduct(m_minorAxis);
    // Distances are taken from the projection, because the height above the plane is common to all
    // candidates and does not change their order.
    const KxGePoint3d inPlane = m_center + m_majorAxis * x + m_minorAxis * y;
    KxGeNearest<double> best;
    for (const double end : {m_startParam, m_endParam})
        best.offer(end, evalPoint(end).distanceTo(inPlane));

    double a = m_majorRadius;
    double b = m_minorRadius;
    // On a circle the foot lies in the direction of the point. At the centre there is no
    // direction, so an end is returned.
    if (a * tol.equalPoint() > std::abs(a - b)) {
        double param = std::atan2(y, x) - m_angleOffset;
        if (std::hypot(x, y) > tol.equalPoint() && wrapParam(param)) return param;
        return best.value();
    }

    double offset = m_angleOffset;
    // The solver needs the larger radius first, so the point is turned by +90 degrees: (0, 3)
    // becomes (-3, 0). The larger offset turns the resulting angle back.
    if (a < b) {
        std::swap(a, b);
        x = -std::exchange(y, x);
        offset += kHalfPi;
    }
    // Answering false for an angle off the arc makes offerFeet go on to its next candidate.
    offerFeet(a, b, x, y, tol.equalPoint(), [&](double angle) {
        double param = angle - offset;
        if (!wrapParam(param)) return false;
        best.offer(param, evalPoint(param).distanceTo(inPlane));
        return true;
    });
    return best.value();
}

KxGePoint3d KxGeImpEllipArc3d::closestPointTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    return evalPoint(closestParamTo(point, tol));
}

void KxGeImpEllipArc3d::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                          const KxGeTol& tol) const {
    onThis.setCurve(*this).setParameter(closestParamTo(point, tol));
}

void KxGeImpEllipArc3d::getClosestPointTo(const KxGeImpCurve3d& other,
                                          KxGeImpPointOnCurve3d& onThis,
                                          KxGeImpPointOnCurve3d& onOther,
                                          const KxGeTol& tol) const {
    if (const auto* line = KxGeImpLinearEnt3d::cast(other))
        return getClosestPointToLine(*line, onThis, onOther, tol);
    if (const auto* arc = cast(other)) return getClosestPointToArc(*arc, onThis, onOther, tol);
    // The other curve does the work, with the results swapped so that each still lands on its own
    // curve.
    other.getClosestPointTo(*this, onOther, onThis, tol);
}

void KxGeImpEllipArc3d::getClosestPointToLine(const KxGeImpLinearEnt3d& line,
                                              KxGeImpPointOnCurve3d& onThis,
                                              KxGeImpPointOnCurve3d& onLine,
                                              const KxGeTol& tol) const {
    const ArcAndLine nearest = ArcLineSearch(*this, line, tol).run();
    onThis.setCurve(*this).setParameter(nearest.onArc);
    onLine.setCurve(line).setParameter(nearest.onLine);
}

void KxGeImpEllipArc3d::getClosestPointToArc(const KxGeImpEllipArc3d& other,
                                             KxGeImpPointOnCurve3d& onThis,
                                             KxGeImpPointOnCurve3d& onOther,
                                             const KxGeTol& tol) const {
    KxGeImpPlanarEnt plane;
    if (!isCircular(tol) || !other.isCircular(tol) || !isCoplanarWith(other, plane, tol))
        return KxGeImpCurve3d::getClosestPointTo(other, onThis, onOther, tol);

    int count = 0;
    KxGePoint3d ours[2];
    KxGePoint3d theirs;
    bool touches = false;
    // Concentric circles have no facing direction, so the count stays 0 and the boundaries decide.
    if (m_center.isEqualTo(other.m_center, tol)) {
        count = 0;
    } else if (fullEllipseOf(*this).intersectWithArc(fullEllipseOf(other), count, ours[0], ours[1],
                                                     touches, tol)) {
        // The crossings were sought on whole circles and still have to be tested against the two
        // arcs.
        testIntPoints(other, count, ours, tol);
        theirs = ours[0];
    } else {
        const KxGeVector3d towardsOther = (other.m_center - m_center).normal();
        count = 1;
        ours[0] = facingPoint(*this, other, towardsOther, tol);
        theirs = facingPoint(other, *this, -towardsOther, tol);
        testIntPoints(other, count, ours, &theirs, tol);
    }

    double param = paramOf(ours[0]);
    double otherParam = other.paramOf(theirs);
    // Runs after both paramOf calls, so that they cannot overwrite what it finds.
    if (count == 0) boundaryClosestPoints(other, ours[0], theirs, param, otherParam, tol);
    onThis.setCurve(*this).setPoint(param, ours[0]);
    onOther.setCurve(other).setPoint(otherParam, theirs);
}

// onThis is input as well as output: of the two opposite feet, the one nearer to its present point
// wins. It stays unchanged when the result is false, as for the centre, where no single normal is
// defined.
bool KxGeImpEllipArc3d::getNormalPoint(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                       const KxGeTol& tol) const {
    if (!isCircular(tol)) return KxGeImpCurve3d::getNormalPoint(point, onThis, tol);
    if (!isInPlane(point, tol) || point.isEqualTo(m_center, tol)) return false;

    const KxGeVector3d radial = (point - m_center).normal() * m_majorRadius;
    KxGeNearest<KxGePoint3d> best;
    for (const KxGePoint3d& foot : {m_center - radial, m_center + radial}) {
        if (isWithinBounds(foot, tol)) best.offer(foot, foot.distanceTo(onThis.point()));
    }
    if (best.found()) onThis.setCurve(*this).setPoint(paramOf(best.value()), best.value());
    return best.found();
}
