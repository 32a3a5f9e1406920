// Length, area, samples and bounds of any curve.

#include "geometry/curves/generic/sample_data.h"
#include "geometry/curves/generic/search.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/real_function.h"
#include "geometry/foundation/plane_impl.h"
#include "geometry/splines/aug_polyline_impl.h"

namespace {

bool integrate(const NmRealFunction::Callback& integrand, double from, double to, double tol,
               double& result) {
    double error = 0;
    double troublePoint = 0;
    return NmRealFunction(integrand, from, to)
        .integrate(from, to, result, tol, error, troublePoint);
}

/// Moves a parameter along a curve until it has covered a given signed length.
class LengthSearch {
public:
    LengthSearch(const KxGeImpCurve3d& curve, const KxGeInterval& range, double tol)
        : m_walker(curve), m_low(range.lowerBound()), m_high(range.upperBound()), m_tol(tol) {}

    // The excess is the length covered so far minus the length wanted, so it starts at -length and
    // the goal is zero. Newton's method goes first; if it keeps leaving the range, the search
    // jumps to the middle and halves the range. Length grows with the parameter, so a negative
    // excess there means that the goal lies above, and the lower bound moves up.
    std::optional<double> run(double datum, double length) {
        // Enough halvings to bring the widest range down to any tolerance.
        constexpr int kMostHalvings = 2 * KxGe::kIterationLimit;
        m_param = datum;
        m_excess = -length;
        for (int halving = 0; halving < kMostHalvings; ++halving) {
            const Outcome outcome = newton();
            if (outcome == Outcome::kFound) return m_param;
            if (outcome == Outcome::kStalled || !moveTo((m_low + m_high) / 2)) break;
            (m_excess < 0 ? m_low : m_high) = m_param;
        }
        return std::nullopt;
    }

private:
    enum class Outcome { kFound, kStalled, kLeftRange };

    double speedAt(double param) { return m_walker.deriv(1, param).length(); }

    // Only the way from the old place to the new one is integrated and added to the excess. If
    // that fails, neither member changes, so the two still belong together.
    bool moveTo(double param) {
        double way = 0;
        if (!integrate([this](double each) { return speedAt(each); }, m_param, param, m_tol, way))
            return false;
        m_excess += way;
        m_param = param;
        return true;
    }

    // The speed is the rate at which the excess changes. At speed 2, with 6 still to go from
    // parameter 0, the trial is 0 + 6 / 2 = 3.
    Outcome newton() {
        constexpr int kMostSteps = 24;
        constexpr int kMostClamps = 2;
        for (int step = 0, clamps = 0; step < kMostSteps; ++step) {
            if (std::abs(m_excess) < m_tol) return Outcome::kFound;
            const double speed = speedAt(m_param);
            // Written as a negation so that a speed that is not a number ends the loop too. It
            // also stops where the whole range, at this speed, would cover less than the
            // tolerance, which keeps a zero speed out of the division.
            if (!((m_high - m_low) * speed >= m_tol)) break;
            const double trial = m_param - m_excess / speed;
            const double param = kxgeClampedTo({m_low, m_high}, trial);
            // On a very long curve no parameter comes nearer than this.
            if (trial == m_param) return Outcome::kFound;
            // Two clamped steps are tolerated, as the first may merely overshoot. The third asks
            // the caller to halve the range.
            clamps += param != trial;
            if (clamps > kMostClamps) return Outcome::kLeftRange;
            if (!moveTo(param)) break;
        }
        return Outcome::kStalled;
    }

    KxGeImpPointOnCurve3d m_walker;
    double m_low;
    double m_high;
    double m_tol;
    double m_param = 0;
    double m_excess = 0;
};

/// A bounded end stays; an open end of a ray lies a fixed way beyond its other end.
KxGeInterval lengthSearchRange(const KxGeImpCurve3d& curve, double datum, bool forward) {
    constexpr double kRayReach = 1e21;
    constexpr double kLineReach = 1e11;
    double period = 0;
    // One period from the datum, in the direction of the search, takes the place of the curve's
    // own interval.
    if (curve.isPeriodic(period))
        return forward ? KxGeInterval(datum, datum + period) : KxGeInterval(datum - period, datum);
    const KxGeInterval range = curve.interval();
    if (range.isUnBounded()) return {-kLineReach, kLineReach};
    if (!range.isBoundedBelow()) return {range.upperBound() - kRayReach, range.upperBound()};
    if (!range.isBoundedAbove()) return {range.lowerBound(), range.lowerBound() + kRayReach};
    return range;
}

/// Halves chords until each keeps near the curve.
struct ChordSampler {
    // Depth starts at 1, so at most 2^20 - 1 points come between the two ends.
    static constexpr int kMaxDepth = 20;

    struct Sample {
        double param;
        KxGePoint3d point;
    };

    Sample sampleAt(double param) { return {param, walker.point(param)}; }

    void append(const Sample& sample) {
        params.append(sample.param);
        points.append(sample.point);
        // The probes of other chords have moved the walker since this sample was taken, so it has
        // to return before the derivatives are read.
        if (firstDerivs || secondDerivs) walker.setParameter(sample.param);
        if (firstDerivs) firstDerivs->append(walker.deriv(1));
        if (secondDerivs) secondDerivs->append(walker.deriv(2));
    }

    /// No halving brings a point nearer that is not finite, so that counts as near.
    bool isNear(const KxGePoint3d& point, const Sample& from, const Sample& to,
                double share) const {
        // The point is compared with the chord's point at the same share, not with the nearest
        // one. A straight line run through unevenly is therefore halved as well: if half the
        // parameter covers a quarter of the way, the distance is a quarter of the chord.
        const double distance = point.distanceTo(from.point + (to.point - from.point) * share);
        return distance < approxEps || !std::isfinite(distance);
    }

    bool keepsNearAt(const Sample& from, const Sample& to, double share) {
        return isNear(walker.point(std::lerp(from.param, to.param, share)), from, to, share);
    }

    // Adds only the points strictly between the two samples; the caller adds the ends. Handling
    // the first half, then the middle, then the second half keeps the parameters in order from one
    // end to the other.
    void appendBetween(const Sample& from, const Sample& to, int depth) {
        // Not a simple fraction, so that no symmetry of the curve hides a bulge.
        constexpr double kProbe = 0.31026371807130004;
        if (depth > kMaxDepth) return;
        const Sample middle = sampleAt((from.param + to.param) / 2);
        if (isNear(middle.point, from, to, 0.5) && keepsNearAt(from, to, kProbe) &&
            keepsNearAt(from, to, 1 - kProbe))
            return;
        appendBetween(from, middle, depth + 1);
        append(middle);
        appendBetween(middle, to, depth + 1);
    }

    KxGeImpPointOnCurve3d& walker;
    double approxEps;
    KxGePoint3dArray& points;
    KxGeDoubleArray& params;
    KxGeVector3dArray* firstDerivs;
    KxGeVector3dArray* secondDerivs;
};

KxGeImpBoundBlock3d boxOfFiniteSamples(const NmPointList& samples, int dimension) {
    std::optional<KxGeImpBoundBlock3d> box;
    for (int node = 0; node < samples.count(); ++node) {
        const KxGePoint3d point = nmToPoint3d(samples.position(node, dimension));
        // One coordinate that is infinite or not a number spoils the sum, so a single test covers
        // all three.
        if (!std::isfinite(point.x + point.y + point.z)) continue;
        if (!box) box.emplace(point, point);
        // The box starts from the first finite point; without any, the default block is returned.
        box->extend(point);
    }
    return box.value_or(KxGeImpBoundBlock3d());
}

KxGeImpBoundBlock3d sampledBlock(const KxGeImpCurve3d& curve, const KxGeInterval& range,
                                 int dimension) {
    KxGeImpPointOnCurve3d walker(curve);
    const KxGeSampleDataPtr data =
        kxgeCurveSampleData(walker, range, dimension, KxGeMatrix3d::kIdentity, 0);
    KxGeSampleNode& root = data->root();
    NmBoundBlock block = root.block;
    // A block already present at the root is used as it is. Otherwise one is computed from the
    // samples, and if that fails too, a plain box around the finite samples has to do.
    if (root.hasBlock || kxgeBoundSamples(walker, dimension, data->samples(), root, 0, block))
        return KxGeImpBoundBlock3d(block);
    return boxOfFiniteSamples(data->samples(), dimension);
}

}  // namespace

double KxGeImpCurve3d::length(double from, double to, double tol) const {
    KxGeImpPointOnCurve3d walker(*this);
    double result = 0;
    // Length is the integral of the speed: a constant speed of 3 from 1 to 5 gives 12.
    integrate([&](double param) { return walker.deriv(1, param).length(); }, from, to, tol, result);
    return result;
}

double KxGeImpCurve3d::paramAtLength(double datum, double length, bool forward, double tol) const {
    LengthSearch search(*this, lengthSearchRange(*this, datum, forward), tol);
    // Going backwards is a search for a negative length. If the search fails, the datum itself
    // comes back.
    return search.run(datum, forward ? length : -length).value_or(datum);
}

// Measures the area between the curve and the chord from one parameter to the other. The curve
// must be planar and both parameters must lie in its interval, which is so exactly when clamping
// leaves them unchanged. The sign of the result follows the plane's normal.
bool KxGeImpCurve3d::area(double from, double to, double& value, const KxGeTol& tol) const {
    KxGeImpPlanarEnt plane;
    const KxGeInterval range = interval();
    if (!isPlanar(plane, tol) || kxgeClampedTo(range, from) != from ||
        kxgeClampedTo(range, to) != to)
        return false;

    // The chord passes through the pivot, and so sweeps nothing.
    const KxGeVector3d normal = plane.normal();
    const KxGePoint3d pivot = evalPoint(from) + (evalPoint(to) - evalPoint(from)) / 2;
    KxGeImpPointOnCurve3d walker(*this);
    // Half the cross product of arm and tangent is the area swept per unit of parameter. On a unit
    // semicircle the pivot is the centre, the rate is 1/2 in size, and integrating over pi gives
    // pi/2.
    const auto sweepRate = [&](double param) {
        // The derivative is taken first because it brings the walker to the parameter at which its
        // point is then read.
        const KxGeVector3d tangent = walker.deriv(1, param);
        return normal.dotProduct((walker.point() - pivot).crossProduct(tangent)) / 2;
    };
    // The integral runs upwards in either case, so swapping the two parameters does not change the
    // sign.
    return integrate(sweepRate, std::min(from, to), std::max(from, to), tol.equalPoint(), value);
}

void KxGeImpCurve3d::getSamplePoints(double from, double to, double approxEps,
                                     KxGeImpPointOnCurve3d& walker, KxGePoint3dArray& points,
                                     KxGeDoubleArray& params, KxGeVector3dArray* firstDerivs,
                                     KxGeVector3dArray* secondDerivs) const {
    points.setLogicalLength(0);
    params.setLogicalLength(0);
    if (firstDerivs) firstDerivs->setLogicalLength(0);
    if (secondDerivs) secondDerivs->setLogicalLength(0);

    // The caller's walker is set to this curve and stays there afterwards.
    ChordSampler sampler{
        walker.setCurve(*this), approxEps, points, params, firstDerivs, secondDerivs};
    const ChordSampler::Sample first = sampler.sampleAt(from);
    const ChordSampler::Sample last = sampler.sampleAt(to);
    // The two ends are added even if they coincide, so there are at least two samples.
    sampler.append(first);
    sampler.appendBetween(first, last, 1);
    sampler.append(last);
}

void KxGeImpCurve3d::getSamplePoints(double from, double to, double approxEps,
                                     KxGePoint3dArray& points, KxGeDoubleArray& params,
                                     KxGeVector3dArray* firstDerivs,
                                     KxGeVector3dArray* secondDerivs) const {
    // The highest derivative asked for decides how much the samples must hold; asking for second
    // derivatives alone still gives level 2.
    const int level = secondDerivs ? 2 : firstDerivs ? 1 : 0;
    const auto& samples = KxGeImpAugPolyline3d::samplesOf(*this, from, to, approxEps, level);
    samples.getPoints(points);
    params = samples.knots().values();
    if (secondDerivs) samples.getD2Vectors(*secondDerivs);
    if (firstDerivs) samples.getD1Vectors(*firstDerivs);
}

KxGeImpBoundBlock3d KxGeImpCurve3d::boundBlock(int dimension, bool oriented) const {
    return boundBlock(dimension, interval(), oriented);
}

KxGeImpBoundBlock3d KxGeImpCurve3d::boundBlock(int dimension, const KxGeInterval& range,
                                               bool oriented) const {
    KxGeImpBoundBlock3d block;
    // The block is kept as computed, before flattening and swelling. One kept block can thus serve
    // both oriented and axis-aligned requests, and the margin is not added twice.
    if (!linkedBoundBlock(range, block)) {
        block = sampledBlock(*this, range, dimension);
        linkBoundBlock(block, range);
    }
    if (!oriented) {
        KxGePoint3d lowest;
        KxGePoint3d highest;
        // An oriented block is replaced by the axis-aligned box around it, which may be larger.
        block.getMinMaxPoints(lowest, highest);
        block.set(lowest, highest);
    }
    return block.swell(kBlockMargin);
}

bool KxGeImpCurve3d::linkedBoundBlock(const KxGeInterval& range, KxGeImpBoundBlock3d& block) const {
    constexpr std::string_view kName = KxGeLinkName::kIntervalBoundBlock;
    for (const KxGeLink* link = firstLink(kName); link; link = nextLink(link, kName)) {
        const auto& kept = static_cast<const KxGeImpIntervalBoundBlock&>(*link->member());
        // Only an exactly equal range counts; a wider one would give too large a block.
        if (kept.range() != range) continue;
        block = kept.block();
        return true;
    }
    return false;
}

void KxGeImpCurve3d::linkBoundBlock(const KxGeImpBoundBlock3d& block,
                                    const KxGeInterval& range) const {
    auto* kept = new KxGeImpIntervalBoundBlock(block, range);
    // Linking has to come before deleteIfNotUsed, since until then nothing uses the new object.
    createLink(*kept, KxGeLinkName::kIntervalBoundBlock);
    kept->deleteIfNotUsed();
}
