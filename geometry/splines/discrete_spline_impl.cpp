/*
 * Turns a NURBS curve into forward differences for each knot interval and then produces grid
 * points by repeated addition. Preparation stores the fit points and a coefficient table per
 * interval, picks a step count from the deviation, and combines the two into differences.
 * Differences are valid only for the step count and table they were made from, so a change to
 * either must be followed by evalForwardDiffValues(). Evaluation works in shared scratch arrays,
 * so evaluations of one object must not overlap.
 */
#include "geometry/splines/discrete_spline_impl.h"

KxGeImpDiscreteSpline3d::KxGeImpDiscreteSpline3d(KxGeImpNurbCurve3d& curve, double deviation)
    : KxGeImpSplineEnt3d(KxGe::kDiscreteSpline3d) {
    set(curve, deviation);
}

KxGeImpDiscreteSpline3d::KxGeImpDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                                                 const KxGePoint3dArray& points, bool isPeriodic,
                                                 double deviation)
    : KxGeImpSplineEnt3d(KxGe::kDiscreteSpline3d) {
    KxGeImpNurbCurve3d curve(degree, knots, points, isPeriodic);
    set(curve, deviation);
}

KxGeImpDiscreteSpline3d::KxGeImpDiscreteSpline3d(int degree, const KxGeKnotVector& knots,
                                                 const KxGePoint3dArray& points,
                                                 const KxGeDoubleArray& weights, bool isPeriodic,
                                                 double deviation)
    : KxGeImpSplineEnt3d(KxGe::kDiscreteSpline3d) {
    KxGeImpNurbCurve3d curve(degree, knots, points, weights, isPeriodic);
    set(curve, deviation);
}

KxGeImpDiscreteSpline3d& KxGeImpDiscreteSpline3d::operator=(const KxGeImpDiscreteSpline3d& other) {
    KxGeImpSplineEnt3d::operator=(other);
    m_splineDegree = other.m_splineDegree;
    m_fitPointCount = other.m_fitPointCount;
    m_dimension = other.m_dimension;
    m_deviation = other.m_deviation;
    m_gridCounts = other.m_gridCounts;
    m_weights = other.m_weights;
    m_secondDerivBounds = other.m_secondDerivBounds;
    m_diffVectors = other.m_diffVectors;
    m_weightDiffs = other.m_weightDiffs;
    m_diffTables = other.m_diffTables;
    // Scratch contents matter only during an evaluation, so just the sizes are taken over.
    m_scratchVectors.assign(other.m_scratchVectors.size(), {});
    m_scratchWeights.assign(other.m_scratchWeights.size(), 0);
    notifyModified();
    return *this;
}

// Appends to the knots without clearing them, so it expects a freshly constructed object.
void KxGeImpDiscreteSpline3d::set(KxGeImpNurbCurve3d& curve, double deviation) {
    m_deviation = deviation;
    // A refused definition may carry any degree, but it has no spans.
    m_splineDegree = curve.isEmpty() ? 0 : curve.degree();
    m_dimension = curve.isRational() ? 4 : 3;
    const bool isRational = curve.isRational();

    KxGeDoubleArray distinct;
    if (!curve.isEmpty()) curve.knots().getDistinctKnots(distinct);
    for (const double knot : distinct) {
        // Knots may lie outside the domain. A cubic with knots 0 to 7 has the domain 3 to 4, which
        // leaves two fit points and one interval.
        if (curve.domain().contains(knot)) m_splineKnots.append(knot);
    }
    m_fitPointCount = numKnots();
    m_controlPoints.setLogicalLength(m_fitPointCount);
    // Without fit points the difference is -1, which would become a huge size if it were cast
    // directly.
    const auto intervals = static_cast<std::size_t>(std::max(m_fitPointCount - 1, 0));
    const auto levels = intervals * static_cast<std::size_t>(m_splineDegree);
    m_gridCounts.assign(intervals, 1);
    m_weights.assign(isRational ? static_cast<std::size_t>(m_fitPointCount) : 0, 1);
    m_secondDerivBounds.assign(intervals, 0);
    m_diffVectors.assign(levels, {});
    m_weightDiffs.assign(isRational ? levels : 0, 0);
    m_diffTables.assign(intervals * static_cast<std::size_t>(tableSize()), 0);
    m_scratchVectors.assign(static_cast<std::size_t>(m_splineDegree), {});
    m_scratchWeights.assign(isRational ? static_cast<std::size_t>(m_splineDegree) : 0, 0);

    curve.setEvalMode(true);
    for (int i = 0; i < m_fitPointCount; ++i) {
        double weight = 1;
        m_controlPoints[i] = curve.evalPoint(knotAt(i), &weight);
        if (isRational) m_weights[static_cast<std::size_t>(i)] = weight;
        // The last fit point closes the final interval and starts none, so it has no table.
        if (i + 1 == m_fitPointCount) break;
        KxGeEvalDataNurbCrv& span = curve.spanAt(knotAt(i));
        span.forwardDifferencesInto(knotAt(i),
                                    {diffTable(i), static_cast<std::size_t>(tableSize())});
        // The bound must be stored before the grid is set, and the grid before the differences,
        // since each step reads the result of the one before.
        m_secondDerivBounds[static_cast<std::size_t>(i)] =
            span.secondDerivativeBound(knotAt(i + 1) - knotAt(i));
        setGridOnInterval(i, deviation);
        evalForwardDiffValues(i);
    }
    setNaturalInterval();
    notifyModified();
}

// The error of a chord falls with the square of the step, hence the square root. A bound of 10
// with a deviation of 1 gives 3 + 1 = 4 steps.
void KxGeImpDiscreteSpline3d::setGridOnInterval(int interval, double deviation) {
    constexpr double kFinestShare = 1e6;
    const double bound = (knotAt(interval + 1) - knotAt(interval)) *
                         m_secondDerivBounds[static_cast<std::size_t>(interval)];
    int steps = kMostSteps;
    // Also one step where the bound or the deviation is not a number.
    if (!(bound > deviation)) {
        // A ratio above a million keeps the largest count. This also catches a deviation of zero
        // before the division; the other ratios give at most 1001 steps, which fits the 16-bit
        // count.
        steps = 1;
    } else if (!(deviation * kFinestShare < bound)) {
        steps = static_cast<int>(std::sqrt(bound / deviation)) + 1;
    }
    m_gridCounts[static_cast<std::size_t>(interval)] = static_cast<int16_t>(steps);
    notifyModified();
}

void KxGeImpDiscreteSpline3d::evalForwardDiffValues(int interval) {
    const int p = m_splineDegree;
    const double step = (knotAt(interval + 1) - knotAt(interval)) /
                        m_gridCounts[static_cast<std::size_t>(interval)];
    const double* table = diffTable(interval);
    for (int c = 0; c < m_dimension; ++c) {
        // Level j yields the j-th difference. For degree 3 the levels start at 0, 3 and 5 and hold
        // 3, 2 and 1 entries, six per coordinate.
        for (int j = 1; j <= p; ++j) {
            // The level's entries are those of the powers j .. p.
            const int levelStart = (j - 1) * (2 * p + 2 - j) / 2;
            double sum = 0;
            // Horner's scheme from the highest power down. The common factor, step to the power j,
            // is left out here and multiplied in afterwards.
            for (int l = p; l >= j; --l) sum = sum * step + table[levelStart + l - j];
            const double difference = sum * std::pow(step, j);
            const auto slot = static_cast<std::size_t>(interval * p + j - 1);
            // The fourth coordinate exists only for rational curves and holds the weight.
            if (c < 3) {
                m_diffVectors[slot][static_cast<unsigned>(c)] = difference;
            } else {
                m_weightDiffs[slot] = difference;
            }
        }
        table += p * (p + 1) / 2;
    }
    notifyModified();
}

void KxGeImpDiscreteSpline3d::setDeviation(double deviation) {
    // A grid that is finer than needed still meets the deviation, so it is rebuilt only for a
    // smaller value or one more than twice as large. Starting from 0.1, 0.15 keeps the grid, while
    // 0.05 and 0.25 rebuild it.
    if (deviation < m_deviation || deviation > 2 * m_deviation) {
        for (int i = 0; i < numIntervals(); ++i) {
            setGridOnInterval(i, deviation);
            evalForwardDiffValues(i);
        }
    }
    m_deviation = deviation;
    notifyModified();
}

// First may exceed last by one, which means no interval but still one fit point. With five fit
// points, (2, 1) is valid and stands for point 2 alone, while (0, 4) is refused because there are
// only four intervals.
bool KxGeImpDiscreteSpline3d::isRange(int first, int last) const {
    return !isEmpty() && first >= 0 && first <= last + 1 && last + 1 < m_fitPointCount;
}

int KxGeImpDiscreteSpline3d::numGridPointsAt(int first, int last) const {
    if (!isRange(first, last)) return 0;
    // Each interval contributes its start and inner points. The extra one is the closing fit
    // point.
    int count = 1;
    for (int i = first; i <= last; ++i) count += m_gridCounts[static_cast<std::size_t>(i)];
    return count;
}

// Writes the start and inner points of the interval and advances the caller's pointer past them.
// The end point is left to the next interval or to evalPointArray().
void KxGeImpDiscreteSpline3d::evalInterval(int interval, KxGePoint3d*& points) const {
    const int p = m_splineDegree;
    const bool isRational = m_dimension == 4;
    const auto first = static_cast<std::size_t>(interval * p);
    // The additions overwrite the differences, so they run on a copy and the stored ones stay
    // ready for the next call.
    std::copy_n(m_diffVectors.begin() + static_cast<std::ptrdiff_t>(first), p,
                m_scratchVectors.begin());
    if (isRational)
        std::copy_n(m_weightDiffs.begin() + static_cast<std::ptrdiff_t>(first), p,
                    m_scratchWeights.begin());
    const double fitWeight = isRational ? m_weights[static_cast<std::size_t>(interval)] : 1;
    // Differences apply to coordinates multiplied by the weight, while fit points are stored
    // divided. A curve that is not rational keeps weight 1 throughout.
    KxGeVector3d homogeneous = m_controlPoints[interval].asVector() * fitWeight;
    double weight = fitWeight;
    *points++ = m_controlPoints[interval];
    for (int step = 1; step < m_gridCounts[static_cast<std::size_t>(interval)]; ++step) {
        homogeneous += m_scratchVectors[0];
        if (isRational) weight += m_scratchWeights[0];
        // Ascending order makes each difference use the old value of the next one, and the highest
        // stays constant. From 0 with differences 0.25 and 0.5 the values run 0.25, 1, 2.25.
        for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(p); ++k) {
            m_scratchVectors[k] += m_scratchVectors[k + 1];
            if (isRational) m_scratchWeights[k] += m_scratchWeights[k + 1];
        }
        *points++ = KxGePoint3d::kOrigin + homogeneous / weight;
    }
}

int KxGeImpDiscreteSpline3d::evalPointArray(int first, int last, KxGePoint3d* points) const {
    if (!isRange(first, last)) return 0;
    KxGePoint3d* const start = points;
    // Each interval restarts from its stored fit point, so rounding errors do not carry over into
    // the next one.
    for (int i = first; i <= last; ++i) evalInterval(i, points);
    *points++ = m_controlPoints[last + 1];
    return static_cast<int>(points - start);
}

void KxGeImpDiscreteSpline3d::transformDefinition(const KxGeMatrix3d& matrix) {
    KxGeImpSplineEnt3d::transformDefinition(matrix);
    // The differences follow the fit points: differences lose the translation, except where a
    // weight carries it.
    const int p = m_splineDegree;
    const int perCoordinate = p * (p + 1) / 2;
    const KxGeVector3d shift = matrix.translation();
    for (int i = 0; i < numIntervals(); ++i) {
        double* table = diffTable(i);
        for (int entry = 0; entry < perCoordinate; ++entry) {
            // A zero weight drops the translation. In the rational case a weight entry of 0.5 and
            // a shift of 10 along X add 5 to the x entry.
            const double weight = m_dimension == 4 ? table[3 * perCoordinate + entry] : 0;
            // The table holds all entries of one coordinate before the next: entry 1 of a cubic is
            // found at 1, 7 and 13, and its weight at 19.
            const KxGeVector3d old(table[entry], table[perCoordinate + entry],
                                   table[2 * perCoordinate + entry]);
            const KxGeVector3d moved = matrix * old + shift * weight;
            for (int c = 0; c < 3; ++c)
                table[c * perCoordinate + entry] = moved[static_cast<unsigned>(c)];
        }
        // Evaluation reads the differences and not the table, so without this the inner points
        // would stay where they were.
        evalForwardDiffValues(i);
    }
}
