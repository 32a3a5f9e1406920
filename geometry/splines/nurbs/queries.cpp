// What a B-spline answers better than the generic algorithms do.

#include "geometry/curves/generic/search.h"
#include "geometry/curves/intersection_record.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/real_function.h"
#include "geometry/foundation/point_sets.h"
#include "geometry/splines/nurb_curve_impl.h"

namespace {

/// The length of a curve, whose parameter may crowd at an end that has a very small weight.
class LengthIntegral {
public:
    // The speed function holds a pointer to this object and moves its walker, so the object must
    // not be copied or moved once built.
    LengthIntegral(const KxGeImpNurbCurve3d& curve, double tol)
        : m_curve(curve),
          m_walker(curve),
          m_speed([this](double param) { return m_walker.deriv(1, param).length(); }, 0, 1),
          m_tol(tol) {}

    // Starts at whichever end crowds and works away from it; if both do, each half is marched from
    // its own end. Without crowding the plain integral over the spans is tried first, and marching
    // back from the end is the fallback when that does not converge. Expects from to be below to.
    double between(double from, double to) {
        const double startRatio = endRatio(0, 1, from - m_curve.startDomain());
        const int last = m_curve.numWeights() - 1;
        const double finishRatio = endRatio(last, last - 1, m_curve.endDomain() - to);
        if (startRatio < 1 && finishRatio < 1) {
            const double middle = (from + to) / 2;
            return march(from, middle, startRatio) + march(to, middle, finishRatio);
        }
        if (startRatio < 1) return march(from, to, startRatio);
        double sum = 0;
        if (finishRatio == 1 && byPieces(from, to, sum)) return sum;
        return march(to, from, finishRatio);
    }

private:
    /// Of the weights at an end that crowds within that distance; 1 for any other end.
    double endRatio(int end, int next, double distance) const {
        constexpr double kCrowded = 0.1;
        constexpr double kReach = 21;
        // Tested before any weight is read, since a curve may have fewer than two.
        if (m_curve.numWeights() <= 2) return 1;
        const double ratio = m_curve.weightAt(end) / m_curve.weightAt(next);
        // An end weight of 0.01 beside a weight of 1 gives the ratio 0.01, and it matters only
        // within 0.21 of the end. A ratio that is zero, negative or NaN counts as no crowding.
        return ratio > 0 && ratio <= kCrowded && distance <= kReach * ratio ? ratio : 1;
    }

    bool add(double from, double to, double& sum) {
        double piece = 0;
        double error = 0;
        double troublePoint = 0;
        const bool converged = m_speed.integrate(from, to, piece, m_tol, error, troublePoint);
        // Added even when the integral did not converge, so the sum remains a best estimate for
        // callers that ignore the answer.
        sum += piece;
        return converged;
    }

    /// Span by span, since the speed is not smooth across a knot.
    bool byPieces(double from, double to, double& sum) {
        const KxGeKnotVector& knots = m_curve.knots();
        bool converged = true;
        for (int i = 0; i < knots.length(); ++i) {
            // from moves up to the knot just used, so repeated knots fail this test and add
            // nothing.
            if (knots[i] <= from || knots[i] >= to) continue;
            // A span that fails does not stop the loop; the sum has to cover the whole range
            // either way.
            converged &= add(from, knots[i], sum);
            from = knots[i];
        }
        return add(from, to, sum) && converged;
    }

    /// In steps that grow while Romberg's method converges, and shrink while it does not.
    double march(double from, double to, double step) {
        constexpr int kMostRefinements = 12;
        constexpr int kEasyRefinements = 10;
        constexpr int kMostAttempts = 200;
        constexpr double kGrowth = 4;
        const auto romberg = [&](double a, double b, double& piece) {
            return m_speed.rombergIntegrate(std::min(a, b), std::max(a, b), piece, kMostRefinements,
                                            m_tol);
        };
        double sum = 0;
        for (int attempt = 0; attempt < kMostAttempts && from != to; ++attempt) {
            // The last step takes the limit itself and not a sum, so that the loop's comparison
            // with it is exact.
            const double next =
                step < std::abs(to - from) ? from + std::copysign(step, to - from) : to;
            double piece = 0;
            const int refinements = romberg(from, next, piece);
            // More refinements than allowed means no convergence. The position stays, the step is
            // halved, and the try counts as an attempt.
            if (refinements > kMostRefinements) {
                step /= 2;
                continue;
            }
            sum += piece;
            from = next;
            step *= kGrowth;
            // An easy step suggests that the crowding is behind, so the whole remainder is tried
            // at once. If that fails, the march goes on and the trial is thrown away.
            if (refinements <= kEasyRefinements && romberg(from, to, piece) <= kMostRefinements)
                return sum + piece;
        }
        // The attempts ran out before the limit; what remains is integrated span by span and
        // accepted as it comes.
        if (from != to) byPieces(std::min(from, to), std::max(from, to), sum);
        return sum;
    }

    const KxGeImpNurbCurve3d& m_curve;
    KxGeImpPointOnCurve3d m_walker;
    NmRealFunction m_speed;
    double m_tol;
};

struct SpanSamples {
    KxGePoint3dArray points;
    KxGeDoubleArray params;
    /// How far from these samples a point of the curve may be.
    double reach = 0;

    /// The segment and its neighbours.
    KxGeInterval around(int segment) const {
        // Segment s lies between samples s and s + 1; one more sample is taken on each side, as
        // the nearest point of the curve may lie beyond the segment. With 10 samples, segment 0
        // gives samples 0 to 2 and segment 8 gives 7 to 9.
        return {params[std::max(segment - 1, 0)],
                params[std::min(segment + 2, params.length() - 1)]};
    }
};

/// Samples the knot spans within the interval in turn, while the visitor answers true.
template <class Visit>
void sampleSpans(const KxGeImpNurbCurve3d& curve, const KxGeTol& tol, Visit visit) {
    constexpr double kFineness = 91;
    KxGeImpPointOnCurve3d walker(curve);
    SpanSamples samples;
    double from = curve.startParam();
    // The extra pass after the last knot goes up to the end of the interval, in case no knot lies
    // there.
    for (int i = 0; i <= curve.numKnots(); ++i) {
        const double to =
            i < curve.numKnots() ? std::min(curve.knotAt(i), curve.endParam()) : curve.endParam();
        // Skips repeated knots and knots before the interval. A very short span does not move
        // from, so it is joined to the next one.
        if (!(to - from > tol.equalPoint() / 4)) continue;
        // A share of the span's length in parameter, used as the distance that the samples may be
        // off; a span of 9.1 gives 0.1.
        const double approxEps = (to - from) / kFineness;
        curve.getSamplePoints(from, to, approxEps, walker, samples.points, samples.params, nullptr,
                              nullptr);
        samples.reach = 2 * (2 * tol.equalPoint() + approxEps);
        // The samples are refilled for the next span, so a visitor must not keep references to
        // them.
        if (!visit(samples)) return;
        from = to;
    }
}

/// The inner knots at which the point jumps, or the derivatives on both sides fail the test.
template <class Agree>
KxGeDoubleArray breaksOf(const KxGeImpNurbCurve3d& curve, const KxGeTol& tol, Agree agree) {
    KxGeDoubleArray breaks;
    KxGeVector3dArray left;
    KxGeVector3dArray right;
    const double margin = curve.knots().tolerance();
    for (int i = 1; i < curve.numKnots(); ++i) {
        const double knot = curve.knotAt(i);
        const bool isInner =
            knot > curve.startDomain() + margin && knot < curve.endDomain() - margin;
        // Of several equal knots only the first passes, so one place is not reported twice. Knots
        // where the curve is known to be smooth need no evaluation.
        if (!isInner || knot - curve.knotAt(i - 1) <= margin || curve.continuityAtKnot(i) >= 1)
            continue;
        const KxGePoint3d before = curve.evalPointOnLeft(knot, 1, left);
        const KxGePoint3d after = curve.evalPointOnRight(knot, 1, right);
        if (!before.isEqualTo(after, tol) || !agree(left[0], right[0])) breaks.append(knot);
    }
    return breaks;
}

bool isStrictlyInside(const KxGeInterval& range, double param) {
    return range.contains(param) && !range.isEqualAtLower(param) && !range.isEqualAtUpper(param);
}

void mergeInto(KxGeCurveIntData& record, const KxGeCurveIntData& found, const KxGeTol& tol) {
    for (int i = 0; i < found.numIntPoints(); ++i) {
        double params[2];
        KxGe::KxGeXConfig configs[2];
        found.getIntParams(i, params[0], params[1]);
        found.getIntConfigs(i, configs[0], configs[1]);
        // Neighbouring pieces share an end, and a crossing there is found by both; it is recorded
        // once.
        if (kxgeIntDataHasPoint(found.intPnt(i), params[0], params[1], record, tol)) continue;
        record.addIntPoint(found.intPnt(i), params[0], params[1], configs[0], configs[1],
                           found.intTol(i));
    }
}

}  // namespace

double KxGeImpNurbCurve3d::length(double from, double to, double tol) const {
    if (isEmpty() || from == to) return 0;
    // Negative when going backwards, which paramAtLength relies on to keep its balance.
    return from < to ? LengthIntegral(*this, tol).between(from, to)
                     : -LengthIntegral(*this, tol).between(to, from);
}

double KxGeImpNurbCurve3d::paramAtLength(double datum, double wanted, bool forward,
                                         double tol) const {
    constexpr int kMostSteps = 200;
    double low = startParam();
    double high = endParam();
    if (m_isPeriodic) {
        const double period = high - low;
        // The bracket is the one period that lies on the wanted side of the datum, which may reach
        // beyond the domain.
        low = forward ? datum : datum - period;
        high = low + period;
    }
    // Newton's method, held within a bracket that shrinks with every step.
    KxGeImpPointOnCurve3d walker(*this);
    double param = datum;
    // Signed length from the datum to param, less the signed target. For 5 forward it starts at -5
    // and is -2 once a length of 3 is covered; for 5 backward it starts at 5. Negative thus means
    // that param is too low.
    double excess = forward ? -wanted : wanted;
    for (int step = 0; step < kMostSteps && std::abs(excess) >= tol; ++step) {
        // An interruption by the user ends the search with 0 as the answer.
        if (KxGeUtil::gBreakFunc && KxGeUtil::gBreakFunc()) return 0;
        (excess < 0 ? low : high) = param;
        // The speed is the derivative of the length. Where it is 0 the step is infinite or NaN,
        // fails the test below and is replaced by halving the bracket.
        double next = param - excess / walker.deriv(1, param).length();
        if (!(next > low && next < high)) next = (low + high) / 2;
        // The bracket can shrink no further. This is also how a length greater than what is left
        // ends: at the limit of the curve on that side.
        if (next == param) return excess < 0 ? high : low;
        excess += length(param, next, tol);
        param = next;
    }
    return param;
}

void KxGeImpNurbCurve3d::getClosestPointTo(const KxGePoint3d& point, KxGeImpPointOnCurve3d& onThis,
                                           const KxGeTol& tol) const {
    switchEvalMode(true);
    onThis.setCurve(*this);
    KxGeImpPointOnCurve3d trial(*this);
    KxGeNearest<double> nearest;
    // The start point is the first candidate, so there is an answer even if no span is long enough
    // to be sampled.
    nearest.offer(startParam(), point.distanceTo(startPoint()));
    sampleSpans(*this, tol, [&](const SpanSamples& samples) {
        KxGeEvalDataPolyline::Place place;
        const double distance =
            KxGeEvalDataPolyline(samples.points).closestPoint(point, place, tol);
        // The curve may be nearer than its samples by up to the reach. With the best at 5 and a
        // reach of 0.3, a span at 5.4 cannot win and is skipped, while one at 5.2 is refined.
        if (distance < nearest.distance() + samples.reach) {
            const KxGeInterval neighborhood = samples.around(place.segment);
            getLocalClosestPoints(point, trial.setParameter(place.among(samples.params)),
                                  &neighborhood, tol);
            nearest.offer(trial.parameter(), point.distanceTo(trial.point()));
        }
        return true;
    });
    onThis.setParameter(nearest.value());
}

bool KxGeImpNurbCurve3d::isOn(const KxGePoint3d& point, double& param, const KxGeTol& tol) const {
    KxGeImpPointOnCurve3d trial(*this);
    bool found = false;
    sampleSpans(*this, tol, [&](const SpanSamples& samples) {
        KxGeEvalDataPolyline::Place place;
        // No point of this span can be near enough, so go on to the next.
        if (KxGeEvalDataPolyline(samples.points).closestPoint(point, place, tol) > samples.reach)
            return true;
        const KxGeInterval neighborhood = samples.around(place.segment);
        getLocalClosestPoints(point, trial.setParameter(place.among(samples.params)), &neighborhood,
                              tol);
        // Written for each candidate, so after an answer of false it may hold the last one tried.
        param = trial.parameter();
        found = trial.point() == point;
        return !found;
    });
    return found;
}

// Cuts the curve where its direction or speed jumps and at knots where it has no tangent,
// intersects the pieces one by one, and merges the results. A curve without such places goes
// straight to the generic algorithm.
bool KxGeImpNurbCurve3d::intersectWith(const KxGeImpCurve3d& other, const KxGeVector3d& normal,
                                       KxGeCurveIntData& record, const KxGeTol& tol) const {
    // How far, as a share of its length, a piece keeps off a point without a tangent.
    constexpr double kClearance = 1e-5;
    if (isEmpty()) return false;
    KxGeDoubleArray breaks;
    getParamsOfC1Discontinuity(breaks, tol);
    KxGeDoubleArray singular;
    KxGeImpPointOnCurve3d walker(*this);
    for (const double knot : m_splineKnots.values()) {
        if (m_curveInterval.contains(knot) && walker.setParameter(knot).isSingular(tol))
            singular.append(knot);
    }
    // append also does the joining here: breaks holds both kinds from now on, and singular still
    // tells which need clearance.
    if (breaks.append(singular).isEmpty())
        return KxGeImpCurve3d::intersectWith(other, normal, record, tol);

    breaks.append(startParam());
    breaks.append(endParam());
    std::ranges::sort(breaks);
    record.reset();
    for (int i = 0; i + 1 < breaks.length(); ++i) {
        const double clearance = (breaks[i + 1] - breaks[i]) * kClearance;
        // Drops the empty pieces between equal entries, which come from repeated knots and from
        // places found by both tests.
        if (breaks[i + 1] - breaks[i] <= m_splineKnots.tolerance()) continue;
        // A piece from 0 to 2 with no tangent at 2 stops at 2 - 2e-5.
        const double from = breaks[i] + (singular.contains(breaks[i]) ? clearance : 0);
        const double to = breaks[i + 1] - (singular.contains(breaks[i + 1]) ? clearance : 0);
        KxGeCurveIntData found;
        // Both records must list the two curves in the same order, since mergeInto copies the
        // parameters by position.
        if (record.orderReversed()) found.reverseOrder();
        // The call names the base class on purpose: the override would cut the piece up again.
        piece(from, to)->KxGeImpCurve3d::intersectWith(other, normal, found, tol);
        mergeInto(record, found, tol);
    }
    return record.numIntPoints() > 0;
}

bool KxGeImpNurbCurve3d::getParamsOfC1Discontinuity(KxGeDoubleArray& params,
                                                    const KxGeTol& tol) const {
    params.setLogicalLength(0);
    const auto agree = [&](const KxGeVector3d& a, const KxGeVector3d& b) {
        // Compares length as well as direction: (1, 0, 0) against (2, 0, 0) is a break here but
        // not in getParamsOfG1Discontinuity.
        return a.isEqualTo(b, tol);
    };
    for (const double knot : breaksOf(*this, tol, agree)) {
        if (isStrictlyInside(m_curveInterval, knot)) params.append(knot);
    }
    return !params.isEmpty();
}

bool KxGeImpNurbCurve3d::getParamsOfG1Discontinuity(KxGeDoubleArray& params,
                                                    const KxGeTol& tol) const {
    // Unlike the C1 query, this looks at the whole domain and not just the current interval;
    // explodeAtParams does its own filtering.
    params = breaksOf(*this, tol, [&](const KxGeVector3d& a, const KxGeVector3d& b) {
        return a.isCodirectionalTo(b, tol);
    });
    return !params.isEmpty();
}

bool KxGeImpNurbCurve3d::explodeAtParams(const KxGeDoubleArray& params,
                                         KxGeVoidPointerArray& pieces,
                                         const KxGeInterval* range) const {
    pieces.setLogicalLength(0);
    if (isEmpty()) return false;
    KxGeInterval rest = range ? *range : m_curveInterval;
    const auto appendUpTo = [&](double param) {
        // The caller takes ownership. The cast to the base comes before the pointer loses its
        // type, so that whoever reads the list can cast back to that same base.
        pieces.append(static_cast<KxGeImpCurve3d*>(piece(rest.lowerBound(), param).release()));
        rest.setLower(param);
    };
    for (const double param : params) {
        // The parameters have to be ascending: the lower bound moves up with every cut, and one
        // that is repeated or lies behind it is passed over.
        if (isStrictlyInside(rest, param)) appendUpTo(param);
    }
    // No cut means no pieces at all, not one piece that copies the curve.
    if (pieces.isEmpty()) return false;
    appendUpTo(rest.upperBound());
    return true;
}

bool KxGeImpNurbCurve3d::explode(KxGeVoidPointerArray& pieces, KxGeIntArray& isNew,
                                 const KxGeInterval* range) const {
    KxGeDoubleArray corners;
    getParamsOfG1Discontinuity(corners);
    const bool exploded = explodeAtParams(corners, pieces, range);
    isNew.setLogicalLength(pieces.length()).setAll(true);
    return exploded;
}

KxGeImpEntity3d* KxGeImpNurbCurve3d::exactOffset(double distance, const KxGeVector3d& normal,
                                                 KxGeDoubleArray* starts, KxGeDoubleArray* ends,
                                                 KxGe::OffsetCrvExtType extType,
                                                 const KxGeTol& tol) const {
    KxGeVoidPointerArray pieces;
    KxGeIntArray isNew;
    // A curve with corners is offset as a composite of its smooth pieces, and the way gaps are
    // closed matters only there.
    if (explode(pieces, isNew, nullptr))
        return kxgeNewComposite(pieces, is2d())
            ->exactOffset(distance, normal, starts, ends, extType, tol);
    KxGe::EntityId kind = KxGe::kEntity3d;
    return isDegenerate(kind, tol) ? nullptr
                                   : genericExactOffset(distance, normal, starts, ends, tol);
}

// Differentiates once and calls itself for the rest; order 0 copies the curve into the result. An
// order above the degree gives an empty curve, as does an empty curve.
void KxGeImpNurbCurve3d::getDerivativeCurve(int order, KxGeImpNurbCurve3d& result) const {
    if (order < 1 || order > m_degree || isEmpty()) {
        result = order < 1 ? *this : KxGeImpNurbCurve3d();
        result.setNaturalInterval();
        return;
    }
    KxGeImpNurbCurve3d derivative(m_degree - 1, false);
    derivative.m_splineKnots = m_splineKnots;
    derivative.m_isPeriodic = m_isPeriodic;
    // The derivative has one order less, so each end loses a copy of its knot: 0 0 0 0 1 1 1 1
    // becomes 0 0 0 1 1 1.
    if (!m_isPeriodic) derivative.m_splineKnots.removeAt(numKnots() - 1).removeAt(0);
    // Each new control point is a difference of two neighbours, so an open curve has one fewer. A
    // periodic one starts at 0 and takes the point before it from the other end.
    for (int i = m_isPeriodic ? 0 : 1; i < numControlPoints(); ++i) {
        const double width = unwrappedKnot(i + m_degree) - unwrappedKnot(i);
        const KxGeVector3d rise = (control(i) - control(i - 1)).vector;
        // Control points 0, 1, 2, 3 of a cubic over 0 to 1 give three points at 3 / 1 * 1 = 3.
        // Knots that coincide have zero width and give 0 instead of a division by zero.
        derivative.m_controlPoints.append(KxGePoint3d::kOrigin +
                                          rise * (width > 0 ? m_degree / width : 0));
    }
    derivative.getDerivativeCurve(order - 1, result);
}

bool KxGeImpNurbCurve3d::isLocallyLinear(double param, KxGeInterval& span, KxGeImpLinearEnt3d& line,
                                         const KxGeTol& tol) const {
    if (isEmpty()) return false;
    const int last = spanOf(param);
    // Set before the tests, so the caller learns the span even when the answer is false and can go
    // on from its end.
    span.set(knotAt(last), knotAt(last + 1));
    const auto pointAt = [this](int index) { return control(index).point(m_isRational); };
    // Coinciding end points define no line to test against.
    if (pointAt(last - m_degree).isEqualTo(pointAt(last), tol)) return false;
    line.set(pointAt(last - m_degree), pointAt(last), false, false);
    // The span is a blend of the control points from last - m_degree to last, so if these are on
    // one line, the curve is there too.
    for (int i = last - m_degree + 1; i < last; ++i) {
        if (!line.isOn(pointAt(i), tol)) return false;
    }
    return true;
}

void KxGeImpNurbCurve3d::getSamplePoints(double from, double to, double approxEps,
                                         KxGeImpPointOnCurve3d& walker, KxGePoint3dArray& points,
                                         KxGeDoubleArray& params, KxGeVector3dArray* firstDerivs,
                                         KxGeVector3dArray* secondDerivs) const {
    // The mode stays on after sampling. The record is reset even if the mode was on before, which
    // switchEvalMode would not do.
    m_evalMode = true;
    resetCurrentStorage();
    if (isEmpty()) {
        KxGeImpSplineEnt3d::getSamplePoints(from, to, approxEps, walker, points, params,
                                            firstDerivs, secondDerivs);
    } else {
        KxGeImpCurve3d::getSamplePoints(from, to, approxEps, walker, points, params, firstDerivs,
                                        secondDerivs);
    }
}
