#pragma once

#include <span>

#include "geometry/curves/point_on_curve_data.h"
#include "geometry/foundation/array.h"
#include "geometry/foundation/interval.h"

/// A point multiplied by its weight, with that weight; or a derivative or difference of such.
struct KxGeWeighted {
    KxGeVector3d vector;
    double weight = 0;

    KxGeWeighted operator+(const KxGeWeighted& other) const {
        return {vector + other.vector, weight + other.weight};
    }
    KxGeWeighted operator-(const KxGeWeighted& other) const {
        return {vector - other.vector, weight - other.weight};
    }
    KxGeWeighted operator*(double factor) const { return {vector * factor, weight * factor}; }
    KxGeWeighted operator/(double divisor) const { return {vector / divisor, weight / divisor}; }
    KxGeWeighted& operator+=(const KxGeWeighted& other) { return *this = *this + other; }
    KxGePoint3d point(bool isRational) const {
        return KxGePoint3d::kOrigin + (isRational ? vector / weight : vector);
    }
};

/// One knot span of a B-spline, and the triangular schemes that work on it: the span's control
/// values, a work table, the span polynomial in the power basis with the coefficients of its
/// derivatives, its forward differences, and the derivatives last computed at one parameter.
///
/// A curve keeps one for its own evaluations, and each point on a curve one of its own. All
/// buffers are allocated when it is made; no evaluation allocates. Coordinates are homogeneous:
/// x, y, z, and for a rational curve the weight w.
class KxGeEvalDataNurbCrv : public KxGeEvaluatorDataCurve {
public:
    static constexpr int kMaxDerivative = 3;
    /// What `cachedDerivParam` holds while no derivative is cached.
    static constexpr double kNoCachedParam = 1.23456789e51;

    /// The dimension is 3, or 4 for a rational curve.
    KxGeEvalDataNurbCrv(int dimension, int order, bool isPeriodic, bool isRational);

    int dimension() const { return m_dimension; }
    int order() const { return m_order; }
    int degree() const { return m_order - 1; }
    bool isPeriodic() const { return m_periodic; }
    bool isRational() const { return m_rational; }
    /// The index of the knot that starts the loaded span; -1 when none is loaded.
    int spanIndex() const { return m_spanIndex; }
    const KxGeInterval& spanInterval() const { return m_spanInterval; }
    bool powerBasisValid() const { return m_powerBasisValid; }
    bool forwardDiffValid() const { return m_forwardDiffValid; }
    double expansionParam() const { return m_expansionParam; }
    double cachedDerivParam() const { return m_cachedDerivParam; }
    int cachedDerivCount() const { return m_cachedDerivCount; }
    /// Knot i of the 2 degree + 1 around the loaded span; the span is [knot(degree),
    /// knot(degree + 1)].
    double localKnot(int index) const { return m_localKnots[index]; }
    /// Whether the loaded span serves this parameter: it lies in the span, or the span was looked
    /// up for it. The second holds where knots of no length, falling or not numbers leave no
    /// parameter inside a span, so that asking again does not load and expand the same span again.
    bool holds(double spanParam) const;
    /// The next evaluation loads its span again.
    void invalidateSpan() { m_spanIndex = -1; }
    /// Notes the parameter for which the loaded span was looked up.
    void setLookupParam(double spanParam) { m_lookupParam = spanParam; }

    /// Loads the span whose control points start at `first`. On a periodic curve control indices
    /// wrap round the distinct points, and knots beyond 0 .. lastKnotIndex are taken from the
    /// neighbouring period.
    void loadSpan(const KxGeDoubleArray& knots, const KxGePoint3dArray& points,
                  const KxGeDoubleArray& weights, int first, int lastKnotIndex);

    /// The index-th of the basis functions that are not zero on the loaded span.
    double basisValue(int index, double param);
    /// As the sum of the control values times their basis functions. The weight is written only
    /// for a rational curve.
    void canonicalPoint(double param, KxGePoint3d& point, double* weight);
    /// The de Boor triangle at the parameter, from the level above the one given.
    void deBoor(int fromLevel, double param);
    /// The tip of the triangle; the weight is 1 for a curve that is not rational.
    void deBoorPoint(KxGePoint3d& point, double* weight) const;

    /// Writes the span as a polynomial in the distance from that parameter.
    void buildPowerBasis(double expansionParam);
    /// The power coefficient of coordinate c of the derivative; an order below order().
    const double* derivCoefficient(int derivative, int power) const;
    /// Of the homogeneous span polynomial, for coordinates 0 to dimension - 1; zero from order()
    /// on. The derivative is at most the third.
    void powerDerivative(double param, int derivative, double* out) const;
    /// The point and derivatives 1 .. count, count at most 3, of the curve itself. The weight is
    /// 1 for a curve that is not rational.
    void pointAndDerivatives(double param, int count, KxGePoint3d& point, KxGeVector3d* derivatives,
                             double* weight) const;
    /// Computes the homogeneous derivatives up to that one (a rational record keeps the lower
    /// ones of the same parameter), for `pointOnCurveValue`.
    void cacheDerivatives(double param, int derivative);
    /// The derivative of the curve itself at the parameter; for 0 the point, as a vector.
    KxGeVector3d pointOnCurveValue(int derivative, double param);

    /// The table of forward differences at the expansion point, for steps of 1.
    void buildForwardDifferences(double expansionParam);
    /// The differences of that table for the step given.
    void stepForwardDifferences(double step);
    /// The point degree() steps from the expansion point.
    KxGePoint3d forwardDifferencePoint() const;
    /// Values that `forwardDifferencesInto` writes.
    int forwardDifferenceCount() const { return m_dimension * degree() * order() / 2; }
    /// The same table as `buildForwardDifferences`, into the buffer: for each coordinate, level
    /// j = 1 .. degree holds the coefficients of the powers j .. degree.
    void forwardDifferencesInto(double expansionParam, std::span<double> out);
    /// Of the second derivative's magnitude over [0, distance] from the expansion point, the
    /// largest among the coordinates; 0 unless the degree is 2 to 4.
    double secondDerivativeBound(double distance) const;

    /// Loads the span and works out the control values for the knot inserted that often.
    void insertKnots(const KxGeDoubleArray& knots, const KxGePoint3dArray& points,
                     const KxGeDoubleArray& weights, int first, int lastKnotIndex, int count,
                     double knot);
    /// Stores the order() + count values of `insertKnots` from `first` on, wrapping round a
    /// periodic curve, and leaves no span loaded.
    void writeBack(KxGePoint3dArray& points, KxGeDoubleArray& weights, int first, int count);
    /// Takes over the power form of a span of no higher degree, and its expansion point.
    void copyPowerBasis(const KxGeEvalDataNurbCrv& source);
    /// The control values of the loaded span that give the power form: the inverse of
    /// `buildPowerBasis`.
    void powerToBSpline(double expansionParam);
    /// Stores the last count control values of the span from `first` on.
    void copyControlColumn(int count, KxGePoint3dArray& points, KxGeDoubleArray& weights,
                           int first) const;
    /// After `deBoor` (0, t): the order() control values with which the curve before t ends, and
    /// those with which the curve after it starts.
    void splitLeftPoints(KxGePoint3dArray& points, KxGeDoubleArray& weights, int first) const;
    void splitRightPoints(KxGePoint3dArray& points, KxGeDoubleArray& weights, int first) const;

private:
    double& cell(int coordinate, int row, int column) {
        return m_table[(coordinate * m_order + row) * m_order + column];
    }
    double cell(int coordinate, int row, int column) const {
        return m_table[(coordinate * m_order + row) * m_order + column];
    }
    double* derivValue(int derivative) { return &m_derivValues[derivative * m_dimension]; }
    /// Row 0 again holds the span's control values, which forward differences overwrite.
    void restoreControlRow();
    void invalidateWork() { m_powerBasisValid = m_forwardDiffValid = false; }
    void buildDerivCoefficients();
    /// The unit-step differences of one coordinate, into the places that entry (level, power)
    /// gives.
    template <class Entry>
    void fillForwardDifferences(int coordinate, Entry entry) const;
    void horner(int derivative, double param, double* out) const;
    void storeControl(KxGePoint3dArray& points, KxGeDoubleArray& weights, int index,
                      const double* homogeneous) const;
    /// The row-r, column-j value of every coordinate, into out.
    void columnValues(int row, int column, double* out) const;

    int m_dimension;
    int m_order;
    int m_spanIndex = -1;
    KxGeInterval m_spanInterval{-1, -1, KxGeInterval::kDefaultTolerance};
    double m_lookupParam = kNoCachedParam;
    bool m_powerBasisValid = false;
    bool m_forwardDiffValid = false;
    bool m_periodic;
    bool m_rational;
    bool m_controlRowIntact = true;
    double m_expansionParam = 0;
    /// One block of order x order per coordinate, row-major.
    KxGeList<double> m_table;
    /// The span's control values, row 0 as it was loaded.
    KxGeList<double> m_controlValues;
    /// For each derivative 0 .. 3, order() - derivative coefficients of `dimension` values.
    std::array<KxGeList<double>, kMaxDerivative + 1> m_derivCoefficients;
    /// For each derivative 0 .. 3, `dimension` values.
    KxGeList<double> m_derivValues;
    double m_cachedDerivParam = kNoCachedParam;
    int m_cachedDerivCount = -1;
    /// Copies, unwrapped across the seam of a periodic curve, since knot insertion and trimming
    /// change a curve without telling the points on it.
    KxGeList<double> m_localKnots;
};
