// Any curve as it looks along a direction.

#include "geometry/curves/generic/search.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/plane_impl.h"

namespace {

/// The distance from a point to a curve, as it looks along a direction.
class ApparentDistance {
public:
    // The walker is state shared by the whole search: a call with a parameter moves it, and the
    // calls without one then read at that place. The direction is kept at unit length because
    // flattened() takes its share of a vector with plain dot products.
    ApparentDistance(const KxGeImpCurve3d& curve, const KxGePoint3d& point,
                     const KxGeVector3d& direction)
        : m_walker(curve), m_point(point), m_direction(direction.normal()) {}

    double at(double param) { return flattened(m_walker.point(param) - m_point).length(); }

    // Looks for an interior minimum only where the distance falls at the low end and rises at the
    // high end. Slopes are multiplied by the width so that the test does not depend on how fast
    // the curve is parametrised.
    double minimum(double low, double high, double tol) {
        const double width = high - low;
        // Written as a negation so that a NaN slope also ends here. The nearer end is returned,
        // and the low one on a tie.
        if (!(slope(low) * width <= -tol && slope(high) * width >= tol))
            return at(low) > at(high) ? high : low;
        double param = (low + high) / 2;
        // Newton changes param even when it gives up, so narrow() carries on from the last place
        // it reached, which clamping has kept within low and high.
        return newton(param, low, high, tol) ? param : narrow(param, low, high, tol);
    }

private:
    KxGeVector3d flattened(const KxGeVector3d& v) const {
        return v - m_direction * v.dotProduct(m_direction);
    }
    // Reads the walker where it stands, so slope() or another call with a parameter must come
    // first.
    KxGeVector3d away() const { return flattened(m_walker.point() - m_point); }

    /// Half the derivative of the squared distance.
    double slope(double param) {
        const KxGeVector3d tangent = m_walker.deriv(1, param);
        // The tangent needs no flattening: away() is already perpendicular to the direction, so
        // the part of the tangent along it adds nothing to the product.
        return tangent.dotProduct(away());
    }

    bool newton(double& param, double low, double high, double tol) {
        constexpr int kMostSteps = 21;
        constexpr int kMostClamps = 2;
        double previous = INFINITY;
        // The third step that leaves the range ends the loop, since the root is then unlikely to
        // be reached this way.
        for (int step = 0, clamps = 0; step < kMostSteps && clamps <= kMostClamps; ++step) {
            const double value = slope(param);
            // The derivative of slope(): the squared length of the flattened tangent plus the bend
            // of the curve towards or away from the point. Both terms read the walker where
            // slope(param) has just put it.
            const double change =
                flattened(m_walker.deriv(1)).lengthSqrd() + away().dotProduct(m_walker.deriv(2));
            // Dividing by a change this small would throw the next parameter far away, so the
            // caller falls back on narrow().
            if (std::abs(change) < tol) return false;
            const double trial = param - value / change;
            param = kxgeClampedTo({low, high}, trial);
            clamps += param != trial;
            // Tests the slope of the step before, so one more correction is made after the slope
            // has become small. On a straight line of unit speed from 0 to 10, with the nearest
            // point at 3, the steps start at 5, reach 3, find a zero slope there, and succeed on
            // the third pass.
            if (std::abs(previous) < tol) return true;
            previous = value;
        }
        return false;
    }

    // Shrinks the bracket by the sign of the slope: low keeps a falling distance and high a rising
    // one, so a minimum stays between them. This needs no second derivative.
    double narrow(double param, double low, double high, double tol) {
        constexpr double kGoldenShare = 0.618034;
        const double level = tol * std::sqrt(tol);
        double fall = -slope(low);
        double rise = slope(high);
        for (int step = 0; step < KxGe::kIterationLimit; ++step) {
            const double value = slope(param);
            // Stops when the curve looks as if it passes through the point, or when the slopes at
            // both ends are negligible. The slope must be taken first, as it moves the walker for
            // away().
            if (away().length() < tol || (fall < level && rise < level)) break;
            if (value < 0) {
                low = param;
                fall = -value;
            } else {
                high = param;
                rise = value;
            }
            // Steps towards the end with the smaller slope, where the zero is likely to be.
            // Between 0 and 10, a fall of 3 against a rise of 1 gives 6.18, and the reverse gives
            // 3.82.
            param = fall >= rise ? std::lerp(low, high, kGoldenShare)
                                 : std::lerp(high, low, kGoldenShare);
        }
        return param;
    }

    KxGeImpPointOnCurve3d m_walker;
    KxGePoint3d m_point;
    KxGeVector3d m_direction;
};

/// For a curve that looks like one point: takes a point of it, and the other's nearest to that.
void closestToEndOn(KxGeImpPointOnCurve3d& onEndOn, KxGeImpPointOnCurve3d& onOther,
                    bool otherIsEndOn, const KxGeVector3d& direction, const KxGeTol& tol) {
    // Distance to a line along the direction ignores depth, so the nearest point to this line in
    // space is also the nearest in the view. Both arguments must already have their curves set.
    const KxGeImpLinearEnt3d sight = KxGeImpLinearEnt3d::openLine(
        onEndOn.point(onEndOn.curve()->interval().element()), direction);
    if (otherIsEndOn) {
        onOther.setParameter(onOther.curve()->interval().element());
        return;
    }
    KxGeImpPointOnCurve3d onSight(sight);
    onOther.curve()->getClosestPointTo(sight, onOther, onSight, tol);
}

}  // namespace

// Searches a single stretch and gives one local minimum. For a whole curve, getProjClosestPointTo
// splits the range first.
double KxGeImpCurve3d::minimalPoint(const KxGePoint3d& point, double low, double high,
                                    const KxGeVector3d& direction, double tol) const {
    return ApparentDistance(*this, point, direction).minimum(low, high, tol);
}

KxGePoint3d KxGeImpCurve3d::projClosestPointTo(const KxGePoint3d& point,
                                               const KxGeVector3d& direction,
                                               const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d onThis(*this);
    getProjClosestPointTo(point, direction, onThis, tol);
    return onThis.point();
}

KxGePoint3d KxGeImpCurve3d::projClosestPointTo(const KxGeImpCurve3d& other,
                                               const KxGeVector3d& direction, KxGePoint3d& onOther,
                                               const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d ours(*this);
    KxGeImpPointOnCurve3d theirs(other);
    getProjClosestPointTo(other, direction, ours, theirs, tol);
    onOther = theirs.point();
    return ours.point();
}

// Cuts the range into 21 pieces and keeps the nearest of their minima, so that several dips in the
// distance can be told apart as long as they fall in different pieces.
void KxGeImpCurve3d::getProjClosestPointTo(const KxGePoint3d& point, const KxGeVector3d& direction,
                                           KxGeImpPointOnCurve3d& onThis,
                                           const KxGeTol& tol) const {
    constexpr int kPieces = 21;
    const KxGeGrid grid(interval(), kPieces);
    ApparentDistance distance(*this, point, direction);
    KxGeNearest<double> best;
    for (int i = 0; i < kPieces; ++i) {
        const double param = distance.minimum(grid[i], grid[i + 1], tol.equalPoint());
        best.offer(param, distance.at(param));
    }
    // A piece that brackets a minimum offers just its interior parameter, so the ends of the range
    // have to compete on their own.
    for (const double end : {grid.low(), grid.high()}) best.offer(end, distance.at(end));
    onThis.setCurve(*this).setParameter(best.value());
}

void KxGeImpCurve3d::getProjClosestPointTo(const KxGeImpCurve3d& other,
                                           const KxGeVector3d& direction,
                                           KxGeImpPointOnCurve3d& onThis,
                                           KxGeImpPointOnCurve3d& onOther,
                                           const KxGeTol& tol) const {
    // Without a direction there is no view to compare in, so the closest points in space are
    // taken.
    if (direction.isZeroLength()) return getClosestPointTo(other, onThis, onOther, tol);
    const KxGeImpPlanarEnt screen(KxGePoint3d::kOrigin, direction);
    const std::unique_ptr<KxGeImpEntity3d> ours(orthoProject(screen, tol));
    const std::unique_ptr<KxGeImpEntity3d> theirs(other.orthoProject(screen, tol));
    // A curve type that keeps the default project() has no projection, and the search in space
    // stands in for it.
    if (!ours || !theirs) return getClosestPointTo(other, onThis, onOther, tol);

    // Must precede the end-on cases, which read the curves back from these two arguments.
    onThis.setCurve(*this);
    onOther.setCurve(other);
    const bool endOn = ours->isKindOf(KxGe::kPointEnt3d, KxGe::kOwnView);
    const bool otherEndOn = theirs->isKindOf(KxGe::kPointEnt3d, KxGe::kOwnView);
    if (endOn) return closestToEndOn(onThis, onOther, otherEndOn, direction, tol);
    // The roles are swapped here. The flag can be false because a first curve seen end-on has
    // already returned above.
    if (otherEndOn) return closestToEndOn(onOther, onThis, false, direction, tol);

    // The cast relies on a projection that is not a point being a curve. The projections are owned
    // by this function, so the points on them must be carried back to the real curves before it
    // returns.
    KxGeImpPointOnCurve3d onOurs(static_cast<const KxGeImpCurve3d&>(*ours));
    KxGeImpPointOnCurve3d onTheirs(static_cast<const KxGeImpCurve3d&>(*theirs));
    onOurs.curve()->getClosestPointTo(*onTheirs.curve(), onOurs, onTheirs);
    reverseProject(onOurs, screen, direction, onThis, tol);
    reverseProject(other, onTheirs, screen, direction, onOther, tol);
}

KxGeImpEntity3d* KxGeImpCurve3d::project(const KxGeImpPlanarEnt&, const KxGeVector3d&,
                                         const KxGeTol&) const {
    return nullptr;
}

KxGeImpEntity3d* KxGeImpCurve3d::orthoProject(const KxGeImpPlanarEnt& plane,
                                              const KxGeTol& tol) const {
    return project(plane, plane.normal(), tol);
}

// Finds the curve's point behind a point of its projection by crossing the curve with the line of
// sight through it.
void KxGeImpCurve3d::reverseProject(const KxGeImpPointOnCurve3d& onProjection,
                                    const KxGeImpPlanarEnt&, const KxGeVector3d& direction,
                                    KxGeImpPointOnCurve3d& onThis, const KxGeTol& tol) const {
    KxGeCurveIntData record;
    intersectWith(KxGeImpLinearEnt3d::openLine(onProjection.point(), direction),
                  KxGeVector3d::kIdentity, record, tol);
    onThis.setCurve(*this);
    // Tolerances can make the line miss the curve. The result then still gets a parameter from the
    // curve's range, though not one matched to the projection.
    if (record.numIntPoints() == 0) {
        onThis.setParameter(interval().element());
        return;
    }
    double param = 0;
    double onSight = 0;
    // Where the line meets the curve more than once, the first record is taken: all of them look
    // like the same point along the direction. The parameter on the line is dropped.
    record.getIntParams(0, param, onSight);
    onThis.setPoint(param, record.intPnt(0));
}

void KxGeImpCurve3d::reverseProject(const KxGeImpCurve3d& other,
                                    const KxGeImpPointOnCurve3d& onProjection,
                                    const KxGeImpPlanarEnt& plane, const KxGeVector3d& direction,
                                    KxGeImpPointOnCurve3d& onOther, const KxGeTol& tol) const {
    // Runs wholly on the other curve; this object's own state plays no part.
    other.reverseProject(onProjection, plane, direction, onOther, tol);
}
