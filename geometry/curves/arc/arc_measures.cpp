// Length, area, samples, bounds, pieces and degenerate forms.

#include "geometry/curves/elliptic_arc_impl.h"
#include "geometry/curves/linear_entity_impl.h"

using KxGe::kPi;
using KxGe::kTwoPi;

namespace {

/// Whether the arc holds the point of its ellipse that lies farthest along the direction.
bool reachesExtreme(const KxGeImpEllipArc3d& arc, const KxGeVector3d& direction) {
    // The distance along the direction is a cosine wave in the angle, and this is its peak. A
    // direction square to the arc's plane gives atan2(0, 0), hence 0; that does no harm in
    // reachFrom, where all points are then equally far.
    const double angle = std::atan2(arc.minorVector().dotProduct(direction),
                                    arc.majorVector().dotProduct(direction));
    return arc.isOn(angle - arc.angleOffset());
}

/// How far the arc extends along the direction, counted from the point.
double reachFrom(const KxGePoint3d& origin, const KxGeImpEllipArc3d& arc,
                 const KxGeVector3d& direction) {
    // Without the peak inside the sweep, the farthest point is one of the two ends. The result is
    // negative when the whole arc lies behind the point.
    if (reachesExtreme(arc, direction))
        return (arc.center() - origin + arc.extremeVector(direction)).dotProduct(direction);
    return std::max((arc.startPoint() - origin).dotProduct(direction),
                    (arc.endPoint() - origin).dotProduct(direction));
}

KxGeImpBoundBlock3d alignedBlock(const KxGeImpEllipArc3d& arc) {
    KxGePoint3d lowest;
    KxGePoint3d highest;
    for (unsigned axis = 0; axis < 3; ++axis) {
        KxGeVector3d direction;
        direction[axis] = 1;
        // The lowest coordinate is the reach backwards with its sign turned. A circle of radius 2
        // about x = 5 reaches -3 along -x from the origin, so its lowest x is 3.
        lowest[axis] = -reachFrom(KxGePoint3d::kOrigin, arc, -direction);
        highest[axis] = reachFrom(KxGePoint3d::kOrigin, arc, direction);
    }
    return {lowest, highest};
}

KxGeImpBoundBlock3d orientedBlock(const KxGeImpEllipArc3d& arc) {
    KxGe::EntityId kind{};
    // These forms have no usable chord to align with, so the box is laid along the axes around the
    // full ellipse.
    if (arc.isDegenerate(kind) || arc.isClosed() || arc.endAngle() - arc.startAngle() >= kTwoPi) {
        const KxGeVector3d major = arc.majorVector();
        const KxGeVector3d minor = arc.minorVector();
        return {arc.center() - major - minor, major * 2, minor * 2, KxGeVector3d::kIdentity};
    }
    // An open arc lies wholly to the right of its chord.
    const KxGePoint3d start = arc.startPoint();
    const KxGeVector3d along = (arc.endPoint() - start).normal();
    const KxGeVector3d right = along.crossProduct(arc.normal()).normal();
    // More than half a turn bulges past the ends of the chord. For a unit circle from 0 to 270
    // degrees this is 0.293, and with a forward reach of 1.707 the box gets its full length of 2.
    const double behind = reachFrom(start, arc, -along);
    return {start - along * behind, along * (behind + reachFrom(start, arc, along)),
            right * reachFrom(start, arc, right), KxGeVector3d::kIdentity};
}

int sampleIntervals(double sweep, double radius, double approxEps) {
    constexpr int kMostIntervals = 1500;
    constexpr double kLongestStep = kPi / 16;
    // Also catches NaN. The replacement is so coarse that the longest step decides.
    if (!(approxEps >= 0 && approxEps <= 2 * radius)) approxEps = radius / 2;
    const double cosine = radius > 0 ? std::clamp((radius - approxEps) / radius, -1.0, 1.0) : -1;
    // A chord that strays from the circle by approxEps spans twice the arc cosine of (radius -
    // approxEps) / radius. Radius 10 and 0.01 give 0.0894 per step, so a full turn takes 70.2
    // steps and gets 71 intervals.
    const double steps = std::abs(sweep) / std::min(kLongestStep, 2 * std::acos(cosine));
    // A zero tolerance makes the step 0 and the quotient infinite or NaN; the comparison then
    // fails and the cap applies. The result is at least 1, so callers may divide by it.
    return steps < kMostIntervals ? static_cast<int>(steps) + 1 : kMostIntervals;
}

}  // namespace

double KxGeImpEllipArc3d::length(double from, double to, double tol) const {
    if (!isCircular()) return KxGeImpCurve3d::length(from, to, tol);
    double sweep = to - from;
    // Has to come before wrapping, which cannot tell an empty stretch from a full turn. More than
    // half a turn between equal points is taken as the full circle.
    if (evalPoint(from) == evalPoint(to)) return std::abs(sweep) > kPi ? m_majorRadius * kTwoPi : 0;
    // A range that runs backwards is read as passing the seam: from 270 to 90 degrees the sweep of
    // -180 becomes 180.
    wrapAngleIntoRange(0, kTwoPi, sweep, 0);
    return m_majorRadius * sweep;
}

double KxGeImpEllipArc3d::paramAtLength(double datum, double length, bool forward,
                                        double tol) const {
    if (!isCircular()) return KxGeImpCurve3d::paramAtLength(datum, length, forward, tol);
    double param = datum + (forward ? length : -length) / m_majorRadius;
    normalizeParam(param);
    return param;
}

bool KxGeImpEllipArc3d::area(double from, double to, double& value, const KxGeTol&) const {
    const double sweep = to - from;
    if (!(std::abs(sweep) <= kTwoPi)) return false;
    // The area between the arc and its chord. A half circle of radius 2 gives pi * 4 / 2 = 6.28,
    // and a full turn gives the whole ellipse. A backward range gives a negative value.
    value = (sweep - std::sin(sweep)) * m_minorRadius * m_majorRadius / 2;
    return true;
}

void KxGeImpEllipArc3d::getSamplePoints(double from, double to, double approxEps,
                                        KxGeImpPointOnCurve3d&, KxGePoint3dArray& points,
                                        KxGeDoubleArray& params, KxGeVector3dArray* firstDerivs,
                                        KxGeVector3dArray* secondDerivs) const {
    const int intervals = sampleIntervals(to - from, m_majorRadius, approxEps);
    points.setLogicalLength(intervals + 1);
    params.setLogicalLength(intervals + 1);
    if (firstDerivs) firstDerivs->setLogicalLength(intervals + 1);
    if (secondDerivs) secondDerivs->setLogicalLength(intervals + 1);

    const double step = (to - from) / intervals;
    // One sine and cosine serve the whole run: each pass turns the radial and tangent vectors by
    // one step. This holds for ellipses too, as the two vectors mix the same half-axes.
    const double cosine = std::cos(step);
    const double sine = std::sin(step);
    // The tangent a quarter turn earlier equals the vector from the centre to the point.
    KxGeVector3d radial = tangentAt(from - KxGe::kHalfPi);
    KxGeVector3d tangent = tangentAt(from);
    for (int i = 0; i <= intervals; ++i) {
        points[i] = m_center + radial;
        params[i] = from + i * step;
        if (firstDerivs) (*firstDerivs)[i] = tangent;
        if (secondDerivs) (*secondDerivs)[i] = -radial;
        // Kept apart until the tangent is updated, since both new vectors are made from the old
        // pair.
        const KxGeVector3d turned = radial * cosine + tangent * sine;
        tangent = tangent * cosine - radial * sine;
        radial = turned;
    }
    // The ends are exact, so that neighbouring curves join.
    points.first() = evalPoint(from);
    points.last() = evalPoint(to);
    params.last() = to;
}

KxGeImpBoundBlock3d KxGeImpEllipArc3d::boundBlock(int, const KxGeInterval& range,
                                                  bool oriented) const {
    // Works on a copy because setInterval would change this arc. An unbounded range means the
    // arc's own sweep.
    KxGeImpEllipArc3d piece(*this);
    if (range.isBounded()) piece.setInterval(range);
    return (oriented ? orientedBlock(piece) : alignedBlock(piece)).swell(kBlockMargin);
}

void KxGeImpEllipArc3d::getSplitCurves(double param, KxGeImpCurve3d*& first,
                                       KxGeImpCurve3d*& second) const {
    first = nullptr;
    second = nullptr;
    // A split outside the sweep or at an end would leave an empty piece, so both results stay
    // null. Otherwise they are new objects that pass to the caller.
    if (!wrapParam(param) || isEndPoint(evalPoint(param), KxGeContext::gTol)) return;
    first = &copy()->setInterval({m_startParam, param});
    second = &copy()->setInterval({param, m_endParam});
}

bool KxGeImpEllipArc3d::isDegenerate(KxGe::EntityId& kind, const KxGeTol& tol) const {
    // The ends of a full circle coincide too; the limit on the sweep keeps it from being taken for
    // a point.
    constexpr double kShortSweep = kPi / 4;
    const bool noMajor = m_center.isEqualTo(m_center + majorVector(), tol);
    const bool noMinor = m_center.isEqualTo(m_center + minorVector(), tol);
    const bool noSweep =
        m_endParam - m_startParam < kShortSweep && startPoint().isEqualTo(endPoint(), tol);
    if (!noMajor && !noMinor && !noSweep) return false;
    // A point if both axes vanish or the sweep does, a segment if just one axis is flat. `kind` is
    // not written when the arc is sound.
    kind = (noMajor && noMinor) || noSweep ? KxGe::kPosition3d : KxGe::kLineSeg3d;
    if (is2d()) kind = KxGe::kindIn2d(kind);
    return true;
}

bool KxGeImpEllipArc3d::isDegenerate(KxGeImpEntity3d*& simpler, const KxGeTol& tol) const {
    simpler = nullptr;
    KxGe::EntityId kind{};
    if (!isDegenerate(kind, tol)) return false;
    if (KxGe::kindIn3d(kind) == KxGe::kPosition3d) {
        simpler = newPosition(startPoint());
        return true;
    }
    // The longer axis carries the flattened arc. Measuring the reach both ways keeps to the part
    // that is swept: radii 3 and 0 from 0 to 90 degrees give a segment from the centre to 3, not
    // from -3 to 3. The caller receives a new object.
    const KxGeVector3d axis = m_majorRadius < m_minorRadius ? m_minorAxis : m_majorAxis;
    simpler =
        new KxGeImpLinearEnt3d(m_center - axis * reachFrom(m_center, *this, -axis),
                               m_center + axis * reachFrom(m_center, *this, axis), true, true);
    simpler->setKind(kind);
    return true;
}
