// B-splines through given points.

#include <map>

#include "geometry/splines/nurb_curve_impl.h"

namespace {

constexpr int kCubic = 3;

/// A square system whose unknowns are vectors. Elimination touches only what is not zero, so a
/// band, cyclic or not, takes time in proportion to its length.
class SparseSystem {
public:
    explicit SparseSystem(int size) : m_byFirstColumn(size) {}

    // States that the sum of factor times unknown equals the value. The map is ordered by column,
    // so its first entry is the leading factor on which elimination relies.
    struct Equation {
        std::map<int, double> factors;
        KxGeVector3d value;
    };

    void add(Equation equation) {
        // A stored zero could otherwise become the leading factor. An equation left with no
        // factors is dropped; as the callers add one equation per unknown, some column then ends
        // up without one and solve answers false.
        std::erase_if(equation.factors, [](const auto& term) { return term.second == 0; });
        if (!equation.factors.empty())
            m_byFirstColumn[equation.factors.begin()->first].push_back(std::move(equation));
    }

    /// False when the system is singular.
    bool solve(KxGePoint3dArray& solution) {
        // Columns go in ascending order because eliminate hands equations on to later columns
        // only. By the time a column is reached, its list is complete.
        for (KxGeList<Equation>& equations : m_byFirstColumn) {
            if (!eliminate(equations)) return false;
        }
        // Resized only after elimination has succeeded, so a singular system leaves the caller's
        // array as it was.
        solution.setLogicalLength(static_cast<int>(m_byFirstColumn.size()));
        // Works backwards: every other column in an equation is higher than its own, so those
        // unknowns are already solved.
        for (int unknown = solution.length() - 1; unknown >= 0; --unknown) {
            const Equation& equation = m_byFirstColumn[unknown].front();
            KxGeVector3d rest = equation.value;
            for (const auto& [column, factor] : equation.factors) {
                if (column != unknown) rest -= solution[column].asVector() * factor;
            }
            solution[unknown] = KxGePoint3d::kOrigin + rest / lead(equation);
        }
        return true;
    }

private:
    static double lead(const Equation& equation) { return equation.factors.begin()->second; }

    /// Keeps the best pivot of those that start in one column, and passes the others on.
    bool eliminate(KxGeList<Equation>& equations) {
        constexpr double kSmallestPivot = 1e-12;
        if (equations.empty()) return false;
        // With the largest leading factor as pivot, no ratio below exceeds 1 in size, which keeps
        // rounding errors from being magnified.
        std::iter_swap(equations.begin(),
                       std::ranges::max_element(equations, {}, [](const Equation& each) {
                           return std::abs(lead(each));
                       }));
        // Written as a negation so that a NaN pivot counts as singular too.
        if (!(std::abs(lead(equations.front())) > kSmallestPivot)) return false;
        // Each pass moves the last equation out and then pops its empty shell. add puts it under a
        // later column, so this list does not grow meanwhile and the reference to the pivot stays
        // valid.
        for (; equations.size() > 1; equations.pop_back()) {
            const Equation& pivot = equations.front();
            Equation& other = equations.back();
            // With the pivot 4x + 2y = 8 and the other 2x + 3y = 7, the ratio is 0.5 and what is
            // passed on is 2y = 3.
            const double ratio = lead(other) / lead(pivot);
            for (const auto& [column, factor] : pivot.factors)
                other.factors[column] -= ratio * factor;
            // Removed by position instead of trusting the subtraction to give exactly zero; a
            // rounding residue would file the equation under the same column again.
            other.factors.erase(other.factors.begin());
            other.value -= pivot.value * ratio;
            add(std::move(other));
        }
        return true;
    }

    KxGeList<KxGeList<Equation>> m_byFirstColumn;
};

KxGeImpPolyline3d withoutRepeats(const KxGeImpPolyline3d& data) {
    KxGeKnotVector params;
    KxGePoint3dArray points;
    for (int i = 0; i < data.numFitPoints(); ++i) {
        // Compares with the last point kept, not the last one read, so parameters 0, 1, 1, 2
        // become 0, 1, 2. The kept parameters rise strictly, and the first point is kept in any
        // case.
        if (i > 0 && (data.fitPointAt(i) == points.last() || !(data.knotAt(i) > params.endParam())))
            continue;
        params.append(data.knotAt(i));
        points.append(data.fitPointAt(i));
    }
    return {params, points};
}

/// Of the parameters from `first` on, which continue periodically beyond both ends.
double average(const KxGeKnotVector& params, int first, int count) {
    // The last parameter stands for the same place as the first, so stepping below index 0 skips
    // it. With parameters 0, 1, 2, 4, index -1 gives 2 - 4 = -2 and index 4 gives 1 + 4 = 5. This
    // reaches one period to either side, which is enough because the degree is at most the last
    // index.
    const int last = params.length() - 1;
    const double period = params.endParam() - params.startParam();
    double sum = 0;
    for (int i = first; i < first + count; ++i) {
        if (i < 0) {
            sum += params[i + last] - period;
        } else {
            sum += i > last ? params[i - last] + period : params[i];
        }
    }
    return sum / count;
}

/// The parameters, the inner ones that often and the ends clamped.
KxGeDoubleArray cubicKnots(const KxGeKnotVector& params, int innerMultiplicity) {
    // Parameters 0, 1, 3 with multiplicity 2 give 0 0 0 0 1 1 3 3 3 3, which takes 6 control
    // points; with multiplicity 1 there are 9 knots and 5 control points. Both fitting methods
    // count their control points on this.
    KxGeKnotVector knots;
    for (int i = 0; i < params.length(); ++i) {
        const bool isEnd = i == 0 || i == params.length() - 1;
        knots.insertAt(knots.length(), params[i], isEnd ? kCubic + 1 : innerMultiplicity);
    }
    return knots.values();
}

// Demands that the curve pass through the point at the parameter. The record must already hold the
// span of that parameter, because the columns are taken from its span index.
SparseSystem::Equation collocation(KxGeEvalDataNurbCrv& record, double param,
                                   const KxGePoint3d& point, int unknowns) {
    SparseSystem::Equation equation{{}, point.asVector()};
    // May be negative on a periodic curve, hence the added unknowns before the remainder. The
    // factors are summed because, with fewer unknowns than the order, two basis functions can fall
    // on one control point.
    const int first = record.spanIndex() - record.degree();
    for (int i = 0; i < record.order(); ++i)
        equation.factors[(first + i + unknowns) % unknowns] += record.basisValue(i, param);
    return equation;
}

/// No curvature at an end, whose control point and the two after it have these indices.
SparseSystem::Equation naturalEnd(int end, int next, int third, double firstSpan, double twoSpans) {
    // The second derivative vanishes where (next - end) / firstSpan equals (third - next) /
    // twoSpans; this is that condition with all terms on one side. Even spacing gives a ratio of
    // 0.5 and the factors 1, -1.5 and 0.5.
    const double ratio = firstSpan / twoSpans;
    return {{{end, 1}, {next, -1 - ratio}, {third, ratio}}, {}};
}

SparseSystem::Equation known(int index, const KxGePoint3d& point) {
    return {{{index, 1}}, point.asVector()};
}

bool meetsEndCondition(const KxGeImpNurbCurve3d& curve, double param, bool hasTangent,
                       const KxGeVector3d& tangent) {
    KxGeVector3dArray derivatives;
    curve.evalPoint(param, 2, derivatives);
    // Entry 0 is the first derivative and entry 1 the second. An end without a tangent was fitted
    // with no curvature, so that is what is tested there.
    return hasTangent ? derivatives[0] == tangent : derivatives[1].isZeroLength();
}

}  // namespace

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(int degree, const KxGeImpPolyline3d& polyline,
                                       bool isPeriodic)
    : KxGeImpNurbCurve3d(degree, false) {
    interpolate(withoutRepeats(polyline), isPeriodic, false);
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(int degree, const KxGePoint3dArray& points,
                                       const KxGeTol& tol, bool isPeriodic)
    : KxGeImpNurbCurve3d(degree, false) {
    // The fit data keeps the points as they were given; only the copy that is interpolated loses
    // its repeats.
    m_fitData = std::make_unique<KxGeImpFitData3d>(points, tol);
    interpolate(withoutRepeats(*m_fitData), isPeriodic, true);
}

void KxGeImpNurbCurve3d::interpolate(const KxGeImpPolyline3d& data, bool isPeriodic,
                                     bool averagesAhead) {
    const KxGeKnotVector& params = data.knots();
    const int count = params.length();
    // A degree needs at least one point more than its number, so few points lower it. No points
    // give -1 and a single one gives 0, and both end in the polyline below. order() follows
    // m_degree, so this has to come before the knots are made.
    m_degree = std::min({m_degree, count - 1, kHighestDegree});
    if (m_degree >= 1 && isPeriodic) {
        const int lag = averagesAhead ? 0 : m_degree;
        // Makes the first knot equal the first parameter. With parameters 0 to 4, degree 3 and
        // averaging ahead, the first average is 1, the shift is -1, and the knots become 0, 1, 2,
        // 3, 4.
        const double shift = params.startParam() - average(params, -lag, m_degree);
        for (int i = 0; i < count; ++i)
            m_splineKnots.append(average(params, i - lag, m_degree) + shift);
        m_isPeriodic = true;
    } else if (m_degree >= 1) {
        // Averaging keeps each parameter within reach of its own basis function, without which the
        // system would be singular. Parameters 0 to 5 with degree 3 give four knots at 0, then 2
        // and 3, then four at 5: 10 knots for 6 points.
        m_splineKnots.insertAt(0, params.startParam(), order());
        for (int i = order(); i < count; ++i)
            m_splineKnots.append(average(params, i - m_degree, m_degree));
        m_splineKnots.insertAt(numKnots(), params.endParam(), order());
    }
    if (m_degree < 1 || !solveInterpolation(data)) setToPolyline(data);
    setNaturalInterval();
}

bool KxGeImpNurbCurve3d::solveInterpolation(const KxGeImpPolyline3d& data) {
    // On a periodic curve the last point repeats the first, so it gets neither an equation nor an
    // unknown.
    const int unknowns = data.numFitPoints() - m_isPeriodic;
    // Loading a span reads the control points, so the array needs its full length before any
    // equation is built, though the values are not known yet.
    resizeControls(data.numFitPoints());
    SparseSystem system(unknowns);
    for (int i = 0; i < unknowns; ++i)
        system.add(collocation(setCurrentData(data.knotAt(i)), data.knotAt(i), data.fitPointAt(i),
                               unknowns));
    if (!system.solve(m_controlPoints)) return false;
    // solve has cut the array to the number of unknowns; the repeated first point restores one
    // control point per fit point.
    if (m_isPeriodic) m_controlPoints.append(m_controlPoints.first());
    // The record was last loaded while the control points were still unsolved, so the change is
    // announced after they are in place.
    definitionChanged();
    return true;
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(std::unique_ptr<KxGeImpFitData3d> fitData)
    : KxGeImpNurbCurve3d(kCubic, false) {
    m_fitData = std::move(fitData);
    regenerate();
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGePoint3dArray& fitPoints,
                                       const KxGeVector3d& startTangent,
                                       const KxGeVector3d& endTangent, bool useStartTangent,
                                       bool useEndTangent, const KxGeTol& fitTol)
    : KxGeImpNurbCurve3d(std::make_unique<KxGeImpFitData3d>(
          fitPoints, startTangent, endTangent, useStartTangent, useEndTangent, fitTol)) {
    m_evalMode = true;
}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGePoint3dArray& fitPoints, const KxGeTol& fitTol)
    : KxGeImpNurbCurve3d(std::make_unique<KxGeImpFitData3d>(fitPoints, fitTol)) {}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGePoint3dArray& fitPoints,
                                       const KxGeVector3dArray& fitTangents, const KxGeTol& fitTol,
                                       bool isPeriodic)
    : KxGeImpNurbCurve3d(KxGeKnotVector(), fitPoints, fitTangents, fitTol, isPeriodic) {}

KxGeImpNurbCurve3d::KxGeImpNurbCurve3d(const KxGeKnotVector& fitKnots,
                                       const KxGePoint3dArray& fitPoints,
                                       const KxGeVector3dArray& fitTangents, const KxGeTol& fitTol,
                                       bool isPeriodic)
    : KxGeImpNurbCurve3d(std::make_unique<KxGeImpFitData3d>(fitKnots, fitPoints, fitTangents,
                                                            fitTol, isPeriodic)) {}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::regenerate() {
    if (!m_fitData) return *this;
    std::optional<KxGeImpFitData3d> adjusted;
    // Approximation moves the fit points, so it works on a copy. The stored points stay as given,
    // and a later edit starts from them again.
    if (m_fitData->hasApproximationData()) adjusted.emplace(*m_fitData).adjustFitPoints();
    KxGeImpFitData3d& data = adjusted ? *adjusted : *m_fitData;
    // Without approximation this compresses the stored fit data itself. With tangents nothing is
    // removed here, since they are matched to the points by index.
    if (!data.hasFitTangents()) data.compressFitData();

    const KxGePoint3d start = data.startPoint();
    if (data.isEmpty()) {
        setShape(kCubic, {}, {});
    } else if (!(data.endDomain() > data.startDomain())) {
        // All points share one parameter, so there is no span to fit. Four equal control points
        // over 0 to 1 still make a cubic that can be evaluated.
        setToBezier({start, start, start, start}, 0, 1);
    } else if (data.hasFitTangents()) {
        fitWithTangents(data);
    } else {
        fitWithEndConditions(data);
    }
    setNaturalInterval();
    return *this;
}

// Places two control points in each span, a third of the span along the tangent from either end.
// With double inner knots, the two control points around a fit point blend to exactly that point,
// so it need not be a control point itself. Points 0 and 3 at parameters 0 and 3 with tangent 1
// give 0, 1, 2, 3.
void KxGeImpNurbCurve3d::fitWithTangents(const KxGeImpFitData3d& data) {
    const int last = data.numFitPoints() - 1;
    double period = 0;
    const bool isRound = data.isPeriodic(period);
    KxGePoint3dArray points{data.startPoint()};
    for (int i = 0; i < last; ++i) {
        // On a round curve the last span ends at the first point and uses its tangent, so both
        // sides of the seam agree. The remainder is never taken by 0, because regenerate comes
        // here only when the domain has length.
        const int next = isRound ? (i + 1) % last : i + 1;
        const double third = (data.knotAt(i + 1) - data.knotAt(i)) / 3;
        points.append(data.fitPointAt(i) + third * data.fitTangentAt(i));
        points.append(data.fitPointAt(next) - third * data.fitTangentAt(next));
    }
    points.append(isRound ? data.startPoint() : data.endPoint());
    setShape(kCubic, cubicKnots(data.knots(), 2), points);
    // The interval is needed already here, before isClosed and makePeriodic look at the curve.
    setNaturalInterval();
    if (isRound && isClosed()) makePeriodic();
}

// Solves for two control points more than there are fit points. The equations are the two end
// points, one for each inner point and one condition at each end, which makes as many equations as
// unknowns.
void KxGeImpNurbCurve3d::fitWithEndConditions(const KxGeImpFitData3d& data) {
    const int count = data.numFitPoints();
    const int last = count + 1;
    setShape(kCubic, cubicKnots(data.knots(), 1), {});
    // The knots and the size of the control array must stand before setCurrentData is called for
    // the equations below.
    resizeControls(last + 1);

    SparseSystem system(last + 1);
    system.add(known(0, data.startPoint()));
    system.add(known(last, data.endPoint()));
    for (int i = 1; i + 1 < count; ++i)
        system.add(collocation(setCurrentData(data.knotAt(i)), data.knotAt(i), data.fitPointAt(i),
                               last + 1));

    KxGeVector3d tangent;
    const double firstSpan = knotAt(kCubic + 1) - startDomain();
    // The slope at a clamped start is 3 times the first leg of the control polygon over the first
    // span, so tangent 3 and a span of 2 put control point 1 at a distance of 2.
    system.add(data.getTangentAtStart(tangent)
                   ? known(1, data.startPoint() + tangent * (firstSpan / 3))
                   : naturalEnd(0, 1, 2, firstSpan, knotAt(kCubic + 2) - startDomain()));
    // Control point index and knot index coincide here: with parameters 0 to 3, last is 5 and knot
    // 5 is 2, so the last span is 1.
    const double lastSpan = endDomain() - knotAt(last);
    system.add(
        data.getTangentAtEnd(tangent)
            ? known(last - 1, data.endPoint() - tangent * (lastSpan / 3))
            : naturalEnd(last, last - 1, last - 2, lastSpan, endDomain() - knotAt(last - 1)));

    if (!system.solve(m_controlPoints)) setToPolyline(data);
    definitionChanged();
}

bool KxGeImpNurbCurve3d::isInterpolating() const {
    if (numFitPoints() == 0) return false;
    for (int i = 0; i < numFitPoints(); ++i) {
        // Tests against the stored points. A curve that was fitted to adjusted points can
        // therefore miss them and answer false.
        if (evalPoint(m_fitData->knotAt(i)) != m_fitData->fitPointAt(i)) return false;
    }
    KxGeVector3d start;
    KxGeVector3d end;
    getFitTangents(start, end);
    return meetsEndCondition(*this, m_fitData->startDomain(), m_fitData->hasTangentAtStart(),
                             start) &&
           meetsEndCondition(*this, m_fitData->endDomain(), m_fitData->hasTangentAtEnd(), end);
}

bool KxGeImpNurbCurve3d::getFitPointAt(int index, KxGePoint3d& point) const {
    if (index < 0 || index >= numFitPoints()) return false;
    m_fitData->getFitPointAt(index, point);
    return true;
}

bool KxGeImpNurbCurve3d::getFitTangentAt(int index, KxGeVector3d& tangent) const {
    if (!m_fitData || index < 0 || index >= m_fitData->numFitTangents()) return false;
    m_fitData->getFitTangentAt(index, tangent);
    return true;
}

bool KxGeImpNurbCurve3d::getFitTolerance(KxGeTol& tolerance) const {
    if (m_fitData) m_fitData->getFitTolerance(tolerance);
    return hasFitData();
}

bool KxGeImpNurbCurve3d::getFitTangents(KxGeVector3d& start, KxGeVector3d& end) const {
    if (!m_fitData) return false;
    m_fitData->getTangentAtStart(start);
    m_fitData->getTangentAtEnd(end);
    return true;
}

bool KxGeImpNurbCurve3d::getFitData(KxGePoint3dArray& points, KxGeTol& tolerance, bool& hasTangents,
                                    KxGeVector3d& start, KxGeVector3d& end) const {
    if (!m_fitData) return false;
    m_fitData->getFitPoints(points);
    m_fitData->getFitTolerance(tolerance);
    hasTangents = true;
    // Cleared beforehand, because getFitTangents does not tell which end has a tangent of its own.
    start = KxGeVector3d::kIdentity;
    end = KxGeVector3d::kIdentity;
    return getFitTangents(start, end);
}

// The way by which the single edits change the curve: test, edit, then rebuild from the fit data.
// When it answers false, neither the fit data nor the curve has been touched.
template <class Edit>
bool KxGeImpNurbCurve3d::editFitData(bool isPossible, Edit edit) {
    if (!m_fitData || !isPossible) return false;
    edit(*m_fitData);
    regenerate();
    return true;
}

bool KxGeImpNurbCurve3d::setFitPointAt(int index, const KxGePoint3d& point) {
    return editFitData(index >= 0 && index < numFitPoints(),
                       [&](auto& data) { data.setFitPointAt(index, point); });
}

bool KxGeImpNurbCurve3d::addFitPointAt(int index, const KxGePoint3d& point) {
    // The index one past the last point is allowed and adds at the end.
    return editFitData(index >= 0 && index <= numFitPoints(),
                       [&](auto& data) { data.addFitPointAt(index, point); });
}

bool KxGeImpNurbCurve3d::deleteFitPointAt(int index) {
    return editFitData(index >= 0 && index < numFitPoints(),
                       [&](auto& data) { data.deleteFitPointAt(index); });
}

bool KxGeImpNurbCurve3d::setFitTangentAt(int index, const KxGeVector3d& tangent) {
    KxGeVector3d old;
    // Reading the old tangent serves as the range check; its value is not used.
    return editFitData(getFitTangentAt(index, old),
                       [&](auto& data) { data.setFitTangentAt(index, tangent); });
}

bool KxGeImpNurbCurve3d::setFitTolerance(const KxGeTol& tolerance) {
    return editFitData(true, [&](auto& data) { data.setFitTolerance(tolerance); });
}

bool KxGeImpNurbCurve3d::setFitTangents(const KxGeVector3d& start, const KxGeVector3d& end) {
    // Both ends are set in one edit, so the curve is rebuilt once and never with one new and one
    // old tangent.
    return editFitData(true, [&](auto& data) {
        data.setTangentAtStart(start);
        data.setTangentAtEnd(end);
    });
}

KxGeImpFitData3d& KxGeImpNurbCurve3d::fitDataOrNew() {
    if (!m_fitData) m_fitData = std::make_unique<KxGeImpFitData3d>();
    return *m_fitData;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setFitData(const KxGePoint3dArray& points,
                                                   const KxGeVector3d& start,
                                                   const KxGeVector3d& end,
                                                   const KxGeTol& tolerance) {
    return setFitData(KxGeKnotVector(), points, start, end, tolerance, false);
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setFitData(const KxGeKnotVector& knots,
                                                   const KxGePoint3dArray& points,
                                                   const KxGeVector3d& start,
                                                   const KxGeVector3d& end,
                                                   const KxGeTol& tolerance, bool isPeriodic) {
    fitDataOrNew().set(knots, points, tolerance, isPeriodic);
    // Rebuilds the curve as well, so no further call is needed; the fit data exists by now, which
    // setFitTangents requires.
    setFitTangents(start, end);
    return *this;
}

KxGeImpNurbCurve3d& KxGeImpNurbCurve3d::setFitData(int, const KxGePoint3dArray& points,
                                                   const KxGeTol& tolerance) {
    fitDataOrNew().set(points, tolerance, false);
    return regenerate();
}

bool KxGeImpNurbCurve3d::purgeFitData() {
    if (!m_fitData) return false;
    // The knots and control points stay, so the shape does not change, but regenerate and the
    // edits of fit points have no effect from here on.
    m_fitData.reset();
    definitionChanged();
    return true;
}

bool KxGeImpNurbCurve3d::compressFitData() {
    // Changes the fit data alone; the curve is not rebuilt from it here.
    if (m_fitData) m_fitData->compressFitData();
    return hasFitData();
}
