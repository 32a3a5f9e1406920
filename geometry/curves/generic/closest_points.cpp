// The points of any curve that are nearest to a point, a curve or a surface.

#include "geometry/curves/generic/local_intersection.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/real_function.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/surfaces/surface_impl.h"

namespace {

// Nearest points come from a coarse scan followed by refinement. Against a point, the zeros of the
// squared distance's slope compete with the ends of the interval. Between two curves, samples pick
// a starting pair, tangent steps and, if a gap remains, a minimizer improve it, and the nearest
// pair offered wins. Results travel in KxGeImpPointOnCurve3d objects that hold a curve and a
// parameter; evaluating one at a new parameter moves it, so the order of calls on it matters.
constexpr int kGridPieces = 21;

// For a linear entity the column is a placeholder 0 and only otherParam counts.
struct GridCell {
    int row;
    int column;
    double otherParam;
};

/// Two steps before the grid value and one after.
KxGeInterval neighborhoodOf(const KxGeImpCurve3d& curve, const KxGeGrid& grid, int index) {
    const double low = grid[index] - 2 * grid.step();
    const double high = grid[index] + grid.step();
    double period = 0;
    // A periodic range may run past the seam: on [0, 21] with step 1, index 0 gives [-2, 1], where
    // a curve that is not periodic gets [0, 1]. The cap keeps the range within one period.
    if (curve.isPeriodic(period)) return {low, std::min(high, low + period)};
    return {std::max(low, grid.low()), std::min(high, grid.high())};
}

/// A search across the seam of a periodic curve may have left the interval.
void returnToInterval(KxGeImpPointOnCurve3d& onCurve) {
    double period = 0;
    double param = onCurve.parameter();
    if (!onCurve.curve()->isPeriodic(period)) return;
    onCurve.curve()->interval().isPeriodicallyOn(period, param);
    onCurve.setParameter(param);
}

/// A linear entity needs no grid: its closest point to each sample stands in.
GridCell nearestOnGrid(KxGeImpPointOnCurve3d& onThis, const KxGeGrid& rows,
                       KxGeImpPointOnCurve3d& onOther, const KxGeGrid& columns) {
    const auto* line = KxGeImpLinearEnt3d::cast(*onOther.curve());
    std::array<KxGePoint3d, kGridPieces + 1> theirs;
    // The second curve is sampled once up front, so 22 evaluations serve all 484 pairs.
    for (int column = 0; column <= kGridPieces && !line; ++column)
        theirs[column] = onOther.point(columns[column]);

    KxGeNearest<GridCell> best;
    for (int row = 0; row <= kGridPieces; ++row) {
        const KxGePoint3d ours = onThis.point(rows[row]);
        if (line) {
            line->getClosestPointTo(ours, onOther);
            best.offer({row, 0, onOther.parameter()}, ours.distanceTo(onOther.point()));
            continue;
        }
        for (int column = 0; column <= kGridPieces; ++column)
            best.offer({row, column, columns[column]}, ours.distanceTo(theirs[column]));
    }
    // Both points are left wherever the scan last put them, so the caller has to place them from
    // the returned cell.
    return best.value();
}

}  // namespace

double KxGeImpCurve3d::distanceTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    return point.distanceTo(closestPointTo(point, tol));
}

double KxGeImpCurve3d::distanceTo(const KxGeImpCurve3d& other, const KxGeTol& tol) const {
    KxGePoint3d onOther;
    const KxGePoint3d onThis = closestPointTo(other, onOther, tol);
    return onThis.distanceTo(onOther);
}

double KxGeImpCurve3d::distanceTo(const KxGeImpSurface& surface, const KxGeTol& tol) const {
    KxGePoint3d onSurface;
    const KxGePoint3d onThis = closestPointTo(surface, onSurface, tol);
    return onThis.distanceTo(onSurface);
}

KxGePoint3d KxGeImpCurve3d::closestPointTo(const KxGePoint3d& point, const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d onThis(*this);
    getClosestPointTo(point, onThis, tol);
    return onThis.point();
}

KxGePoint3d KxGeImpCurve3d::closestPointTo(const KxGeImpCurve3d& other, KxGePoint3d& onOther,
                                           const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d ours(*this);
    KxGeImpPointOnCurve3d theirs(other);
    getClosestPointTo(other, ours, theirs, tol);
    onOther = theirs.point();
    return ours.point();
}

KxGePoint3d KxGeImpCurve3d::closestPointTo(const KxGeImpSurface& surface, KxGePoint3d& onSurface,
                                           const KxGeTol& tol) const {
    KxGePoint3d onThis;
    // The surface runs the search and returns its own point, so the curve's point comes back
    // through the out argument.
    onSurface = surface.closestPointTo(*this, onThis, tol);
    return onThis;
}

void KxGeImpCurve3d::getClosestPointTo(const KxGeImpSurface& surface, KxGeImpPointOnCurve3d& onThis,
                                       KxGeImpPointOnSurface& onSurface, const KxGeTol& tol) const {
    surface.getClosestPointTo(*this, onThis, onSurface, tol);
}

void KxGeImpCurve3d::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                       const KxGeTol& tol) const {
    constexpr int kPieces = 18;
    KxGeImpPointOnCurve3d walker(onThis.setCurve(*this));
    const KxGeGrid range(interval(), 1);
    const auto slope = [&](double param) {
        // Taking the derivative first moves the walker to param; the point() below then belongs to
        // the same parameter.
        const KxGeVector3d tangent = walker.deriv(1, param);
        return 2 * (walker.point() - point).dotProduct(tangent);
    };
    const auto bend = [&](double param) {
        const KxGeVector3d second = walker.deriv(2, param);
        // Derivative of the slope above: the squared speed plus the offset from the point times
        // the second derivative.
        return 2 * (walker.deriv(1).lengthSqrd() + (walker.point() - point).dotProduct(second));
    };
    NmVector candidates;
    NmDiffRealFunction(slope, bend, range.low(), range.high())
        .findRoots(kPieces, candidates, tol.equalPoint());
    // The slope need not vanish at an end. On a segment x = t over [0, 1] with the point at x = 3,
    // it is 2(t - 3), with no root; the ends give squared distances 9 and 4, so t = 1 wins. Roots
    // may also be maxima, which the comparison below weeds out.
    candidates.append(range.low());
    candidates.append(range.high());

    KxGeNearest<double> best;
    for (const double param : candidates)
        best.offer(param, (walker.point(param) - point).lengthSqrd());
    onThis.setParameter(best.value());
}

void KxGeImpCurve3d::getClosestPointTo(const KxGeImpCurve3d& other, KxGeImpPointOnCurve3d& onThis,
                                       KxGeImpPointOnCurve3d& onOther, const KxGeTol& tol) const {
    // A composite takes over the search, with the out arguments swapped so that each stays with
    // its curve. The second test keeps two composites from handing the call back and forth.
    if (other.type(KxGe::kOwnView) == KxGe::kCompositeCurve3d &&
        type(KxGe::kOwnView) != KxGe::kCompositeCurve3d)
        return other.getClosestPointTo(*this, onOther, onThis, tol);

    const KxGeGrid rows(interval(), kGridPieces);
    const KxGeGrid columns(other.interval(), kGridPieces);
    const GridCell cell =
        nearestOnGrid(onThis.setCurve(*this), rows, onOther.setCurve(other), columns);
    const KxGeInterval ours = neighborhoodOf(*this, rows, cell.row);
    const KxGeInterval theirs = KxGeImpLinearEnt3d::cast(other)
                                    ? other.interval()
                                    : neighborhoodOf(other, columns, cell.column);

    KxGeNearest<NmVector> best;
    const auto offer = [&](const NmVector& params) {
        // Measuring a pair also moves both points to it.
        best.offer(params, onThis.point(params[0]).distanceTo(onOther.point(params[1])));
    };
    // Offering the cell places both points on it, which is where the local refinement below
    // starts.
    offer({rows[cell.row], cell.otherParam});
    getLocalClosestPoints(other, onThis, onOther, &ours, &theirs, tol);
    // The refined pair replaces the grid pair only if it is nearer, so a refinement that strays
    // cannot worsen the result.
    offer({onThis.parameter(), onOther.parameter()});
    // That refinement heads for where the tangents meet, which misleads it between curves that
    // keep apart in one plane.
    if (best.distance() > tol.equalPoint()) {
        NmVector params = best.value();
        kxgeMinimizeCurveGap({onThis, onOther, ours, theirs}, params, tol.equalPoint());
        offer(params);
    }
    // The last pair offered need not be the best one, so both points are set again from the
    // winner.
    returnToInterval(onThis.setParameter(best.value()[0]));
    returnToInterval(onOther.setParameter(best.value()[1]));
}

void KxGeImpCurve3d::getLocalClosestPoints(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                           const KxGeInterval* neighborhood,
                                           const KxGeTol& tol) const {
    constexpr double kFinestTolerance = 1e-16;
    KxGeImpPointOnCurve3d walker(onThis.setCurve(*this));
    const KxGeGrid range(neighborhood ? *neighborhood : interval(), 1);
    const auto squaredDistance = [&](double param) {
        return (walker.point(param) - point).lengthSqrd();
    };
    const auto slope = [&](double param) {
        const KxGeVector3d tangent = walker.deriv(1, param);
        return 2 * (walker.point() - point).dotProduct(tangent);
    };
    // The search starts from the parameter that the caller left in onThis.
    double param = onThis.parameter();
    double least = 0;
    NmDiffRealFunction(squaredDistance, slope, range.low(), range.high())
        .minimizeInInterval(param, least,
                            std::max(tol.equalPoint() * tol.equalPoint(), kFinestTolerance));
    onThis.setParameter(param);
}

void KxGeImpCurve3d::getLocalClosestPoints(const KxGeImpCurve3d& other,
                                           KxGeImpPointOnCurve3d& onThis,
                                           KxGeImpPointOnCurve3d& onOther,
                                           const KxGeInterval* neighborhood,
                                           const KxGeInterval* otherNeighborhood,
                                           const KxGeTol& tol) const {
    constexpr int kMostClamps = 4;
    const KxGeInterval ours = kxgeClosedAt(neighborhood ? *neighborhood : interval(), INFINITY);
    const KxGeInterval theirs =
        kxgeClosedAt(otherNeighborhood ? *otherNeighborhood : other.interval(), INFINITY);
    onThis.setCurve(*this);
    onOther.setCurve(other);

    int clamps = 0;
    const auto clamped = [&](const KxGeInterval& range, double trial) {
        // Counts trials at or beyond a bound over the whole search, so one step can add two. Past
        // kMostClamps the search gives up rather than keep pushing against the ends.
        clamps += trial <= range.lowerBound() || trial >= range.upperBound();
        return kxgeClampedTo(range, trial);
    };
    // Answers whether the point has come to rest.
    const auto move = [&](KxGeImpPointOnCurve3d& onCurve, double param) {
        // Parameter change times speed approximates the distance travelled. The speed has to be
        // read before the point moves.
        const double way = std::abs(param - onCurve.parameter()) * onCurve.deriv(1).length();
        onCurve.setParameter(param);
        // Each point must move less than half the tolerance, so together they move less than the
        // whole.
        return 2 * way < tol.equalPoint();
    };
    for (int step = 0; step < KxGe::kNewtonLimit; ++step) {
        // Splits the gap along both tangents, and each point then moves to where the tangent lines
        // meet. From (0, 0) along (1, 0) and (3, 2) along (0, 1) the gap (3, 2) gives 3 and 2: the
        // first point goes forward by 3, the second back by 2, and both aim at (3, 0).
        const NmVector change = kxgeResolveAlong(onOther.point() - onThis.point(), onThis.deriv(1),
                                                 onOther.deriv(1), KxGe::kRoundingNoise);
        const double param = clamped(ours, onThis.parameter() + change[0]);
        const double otherParam = clamped(theirs, onOther.parameter() - change[1]);
        // Leaving here keeps the positions of the previous step; an infinite or NaN parameter
        // never reaches the points.
        if (clamps > kMostClamps || !std::isfinite(param + otherParam)) return;
        // Both moves are made before the test, since joining the calls with && would skip the
        // second whenever the first point had not come to rest.
        const bool thisRests = move(onThis, param);
        const bool otherRests = move(onOther, otherParam);
        if (thisRests && otherRests) return;
    }
}

// Compares only pairs in which at least one point is an end of its curve; a nearer pair interior
// to both is not looked for.
bool KxGeImpCurve3d::boundaryClosestPoints(const KxGeImpCurve3d& other, KxGePoint3d& onThis,
                                           KxGePoint3d& onOther, double& param, double& otherParam,
                                           const KxGeTol& tol) const {
    struct Pair {
        KxGePoint3d points[2];
        double params[2];
    };
    KxGeNearest<Pair> best;
    KxGeImpPointOnCurve3d nearest(other);
    for (const double end : kxgeBoundsOf(interval())) {
        const KxGePoint3d point = evalPoint(end);
        other.getClosestPointTo(point, nearest, tol);
        best.offer({{point, nearest.point()}, {end, nearest.parameter()}},
                   point.distanceTo(nearest.point()));
    }
    for (const double end : kxgeBoundsOf(other.interval())) {
        const KxGePoint3d point = other.evalPoint(end);
        // The search runs on this curve now, so nearest, first built on the other one, is moved
        // over to this curve.
        getClosestPointTo(point, nearest, tol);
        // The order within a pair stays this curve first, the other second, whichever end was
        // tried.
        best.offer({{nearest.point(), point}, {nearest.parameter(), end}},
                   point.distanceTo(nearest.point()));
    }
    // Without a bound on either interval nothing is offered, and the out arguments stay untouched.
    if (!best.found()) return false;
    onThis = best.value().points[0];
    onOther = best.value().points[1];
    param = best.value().params[0];
    otherParam = best.value().params[1];
    return true;
}

bool KxGeImpCurve3d::getNormalPoint(const KxGePoint3d& given, KxGeImpPointOnCurve3d& onThis,
                                    const KxGeTol& tol) const {
    constexpr double kFlatSlope = 1e-16;
    KxGeImpPlanarEnt plane;
    const KxGePoint3d point =
        isPlanar(plane) && plane.isOn(given, tol) ? given : plane.footOf(given);
    // Zero where the point lies square to the curve, positive where it lies ahead along the
    // tangent.
    const auto lean = [&](const KxGePoint3d& sample, const KxGeVector3d& tangent) {
        return (point - sample).dotProduct(tangent);
    };
    // The parameter in onThis on entry steers which of several normal points is found.
    double param = kxgeNearestSampledRoot(*this, onThis.parameter(), lean);
    double period = 0;
    const bool periodic = isPeriodic(period);

    for (int step = 0; step < KxGe::kNewtonLimit; ++step) {
        const KxGeVector3d away = onThis.point(*this, param) - point;
        const KxGeVector3d tangent = onThis.deriv(1);
        // A point on the curve itself counts as normal, though it gives no direction to compare.
        // The farthest point of a curve passes this test as well as the nearest.
        if (away.isZeroLength(tol) || away.isPerpendicularTo(tangent, tol)) return true;
        // Newton's method on away · tangent. For the unit circle and the point (3, 0) that product
        // is 3 sin t and its slope 3 cos t, so t = 0.1 steps by tan 0.1 to about -0.0003.
        const double slope = tangent.lengthSqrd() + away.dotProduct(onThis.deriv(2));
        // Too flat to divide by. On failure onThis has already been moved to the last parameter
        // tried.
        if (std::abs(slope) < kFlatSlope) return false;
        param -= away.dotProduct(tangent) / slope;
        // A step may overshoot the seam, so the parameter is brought back by whole periods before
        // the next evaluation.
        if (periodic) interval().isPeriodicallyOn(period, param);
    }
    return false;
}
