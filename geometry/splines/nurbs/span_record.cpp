/*
 * Evaluates and edits a NURBS curve one knot span at a time, using a square table of numbers for
 * each coordinate. Loading a span puts its degree + 1 control points in row 0 and the nearby knots
 * beside the table; the other steps fill further rows with de Boor levels, basis functions, power
 * coefficients or forward differences. These uses share the same cells, so a result has to be read
 * before another kind is built, and flags record what is still usable. For a rational curve a
 * fourth coordinate carries the weight, and points are divided by it only when they are formed.
 * Results leave as points and derivatives, or go back into the control arrays.
 */
#include "geometry/splines/nurbs/span_record.h"

#include <algorithm>

namespace {

constexpr int kPointDimension = 3;
/// Divided differences over a shorter knot span are taken as zero.
constexpr double kEmptySpan = 1e-8;
/// A quadratic in the bound whose leading coefficient is below this has no vertex.
constexpr double kNoCurvature = 1e-14;

/// Exact for the degrees that drawings use, and without overflow for any.
double binomial(int n, int k) {
    double value = 1;
    // After pass i the value is itself a binomial coefficient, so the division leaves no
    // remainder. For n = 5 and k = 2 it runs 1, 4, 10.
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

int64_t factorial(int n) {
    int64_t value = 1;
    for (int i = 2; i <= n; ++i) value *= i;
    return value;
}

/// Divides rounding towards minus infinity, so that a remainder is never negative.
int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    // Integer division truncates towards zero, so only a negative value needs correcting: -1 / 5
    // gives 0, and since 0 > -1 the result becomes -1. The divisor has to be positive.
    return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

// A rational curve needs dimension 4, because coordinate 3 of the table holds the weights. The
// buffers are sized here from the clamped dimension and order, and the other methods index them
// without checking.
KxGeEvalDataNurbCrv::KxGeEvalDataNurbCrv(int dimension, int order, bool isPeriodic, bool isRational)
    : m_dimension(std::clamp(dimension, kPointDimension, kPointDimension + 1)),
      m_order(std::max(order, 1)),
      m_periodic(isPeriodic),
      m_rational(isRational),
      m_table(static_cast<std::size_t>(m_dimension * m_order * m_order)),
      m_controlValues(static_cast<std::size_t>(m_dimension * m_order)),
      m_derivValues(static_cast<std::size_t>(m_dimension * (kMaxDerivative + 1))),
      m_localKnots(static_cast<std::size_t>(2 * m_order - 1)) {
    // Derivative d of a polynomial keeps order - d coefficients per coordinate. From the order
    // upwards nothing is left, so those lists stay empty and horner returns zero before it would
    // read them.
    for (int derivative = 0; derivative < std::min(m_order, kMaxDerivative + 1); ++derivative) {
        const auto size = static_cast<std::size_t>((m_order - derivative) * m_dimension);
        m_derivCoefficients[static_cast<std::size_t>(derivative)].resize(size);
    }
}

// The interval is half open, so a parameter on a knot belongs to the span that starts there. A
// parameter outside it is still accepted if it equals m_lookupParam. loadSpan resets that field,
// so it has to be set after loading.
bool KxGeEvalDataNurbCrv::holds(double spanParam) const {
    if (m_spanIndex < 0) return false;
    const bool isInside =
        m_spanInterval.lowerBound() <= spanParam && spanParam < m_spanInterval.upperBound();
    return isInside || spanParam == m_lookupParam;
}

// Points are expected with their coordinates already multiplied by the weight, since evaluation
// divides by the weight but never multiplies by it here.
void KxGeEvalDataNurbCrv::loadSpan(const KxGeDoubleArray& knots, const KxGePoint3dArray& points,
                                   const KxGeDoubleArray& weights, int first, int lastKnotIndex) {
    const int p = degree();
    const int distinctPoints = points.length() - 1;
    for (int j = 0; j <= p; ++j) {
        // A periodic curve counts its last point as a repeat of the first. With 6 points there are
        // 5 distinct ones, so index 5 reads point 0 and index -1 reads point 4.
        int index = first + j;
        if (m_periodic && distinctPoints > 0)
            index -= floorDivide(index, distinctPoints) * distinctPoints;
        for (int c = 0; c < kPointDimension; ++c) cell(c, 0, j) = points[index][c];
        if (m_rational) cell(kPointDimension, 0, j) = weights[index];
    }
    const double period = knots[lastKnotIndex] - knots[0];
    for (int i = 0; i <= 2 * p; ++i) {
        const int index = first + i;
        if (!m_periodic || (index >= 0 && index <= lastKnotIndex)) {
            m_localKnots[i] = knots[index];
            continue;
        }
        // Knots beyond either end repeat, shifted by whole periods. For knots 0, 1, 3, 4, 6 the
        // period is 6: index -1 gives turns = -1 and 4 - 6 = -2, and index 5 gives 1 + 6 = 7.
        const int turns = floorDivide(index, lastKnotIndex);
        m_localKnots[i] = knots[index - turns * lastKnotIndex] + turns * period;
    }
    // This copy lets restoreControlRow bring row 0 back after forward differences have been
    // written over it, without going back to the curve's arrays.
    for (int c = 0; c < m_dimension; ++c)
        std::copy_n(&cell(c, 0, 0), m_order, &m_controlValues[c * m_order]);
    m_controlRowIntact = true;
    m_lookupParam = kNoCachedParam;
    m_spanIndex = first + p;
    m_spanInterval.set(m_localKnots[p], m_localKnots[p + 1]);
    invalidateWork();
}

void KxGeEvalDataNurbCrv::restoreControlRow() {
    if (m_controlRowIntact) return;
    for (int c = 0; c < m_dimension; ++c)
        std::copy_n(&m_controlValues[c * m_order], m_order, &cell(c, 0, 0));
    m_controlRowIntact = true;
}

// Fills row p of the first block with all p + 1 basis functions and returns one of them. The table
// serves as scratch space, so earlier results go, but row 0 with the control values is not
// touched.
double KxGeEvalDataNurbCrv::basisValue(int index, double param) {
    const int p = degree();
    invalidateWork();
    if (p == 0) return 1;
    // Row r of the first block holds the r + 1 functions of degree r; degree 0 is the one 1.
    const auto lower = [&](int row, int j) { return row == 0 ? 1.0 : cell(0, row, j); };
    for (int row = 1; row <= p; ++row) {
        double carried = 0;
        for (int j = 0; j < row; ++j) {
            const double low = m_localKnots[p + j + 1 - row];
            const double high = m_localKnots[p + j + 1];
            // An empty knot interval contributes nothing instead of dividing by zero. For degree 1
            // on the span 2 to 3, param 2.25 gives a share of 1 and the functions 0.75 and 0.25.
            const double share = high > low ? lower(row - 1, j) / (high - low) : 0;
            cell(0, row, j) = carried + (high - param) * share;
            carried = (param - low) * share;
        }
        cell(0, row, row) = carried;
    }
    return cell(0, p, index);
}

void KxGeEvalDataNurbCrv::canonicalPoint(double param, KxGePoint3d& point, double* weight) {
    restoreControlRow();
    const int p = degree();
    // Called for the row it fills, not for its return value. At degree 0 that row would be the
    // control row, so the lambda below supplies the 1 itself.
    basisValue(0, param);
    const auto basis = [&](int i) { return p == 0 ? 1.0 : cell(0, p, i); };
    std::array<double, kPointDimension + 1> sum{};
    for (int c = 0; c < m_dimension; ++c) {
        for (int i = 0; i <= p; ++i) sum[c] += basis(i) * cell(c, 0, i);
    }
    const double divisor = m_rational ? sum[kPointDimension] : 1;
    point.set(sum[0] / divisor, sum[1] / divisor, sum[2] / divisor);
    // The weight is written only for a rational curve; otherwise the caller's variable keeps its
    // value.
    if (weight && m_rational) *weight = divisor;
}

// Levels up to fromLevel must already be in the table for the same parameter, as insertKnots
// leaves them after count insertions. Starting from 0 uses the control values. The point ends up
// in cell (p, p), while the diagonal and the last column hold the control points of the two
// halves.
void KxGeEvalDataNurbCrv::deBoor(int fromLevel, double param) {
    const int p = degree();
    if (fromLevel == 0) restoreControlRow();
    for (int c = 0; c < m_dimension; ++c) {
        for (int r = fromLevel + 1; r <= p; ++r) {
            for (int j = r; j <= p; ++j) {
                // Since j runs from r to p, the two knots always enclose the loaded span, so the
                // divisor is non-zero as long as that span is not empty.
                const double alpha =
                    (param - m_localKnots[j]) / (m_localKnots[j + p + 1 - r] - m_localKnots[j]);
                cell(c, r, j) = alpha * cell(c, r - 1, j) + (1 - alpha) * cell(c, r - 1, j - 1);
            }
        }
    }
    invalidateWork();
}

void KxGeEvalDataNurbCrv::deBoorPoint(KxGePoint3d& point, double* weight) const {
    const int p = degree();
    const double w = m_rational ? cell(kPointDimension, p, p) : 1;
    point.set(cell(0, p, p) / w, cell(1, p, p) / w, cell(2, p, p) / w);
    if (weight) *weight = w;
}

// Turns the control values into coefficients of powers of (param - expansionParam), left in row p.
// Control values 0, 0, 1 on local knots 0, 0, 0, 1, 1 describe x squared; expanded at 0.5, row 2
// becomes 0.25, 0.5, 1, and the binomial factor 2 makes the middle one 1.
void KxGeEvalDataNurbCrv::buildPowerBasis(double expansionParam) {
    const int p = degree();
    restoreControlRow();
    for (int c = 0; c < m_dimension; ++c) {
        for (int r = 1; r <= p; ++r) {
            for (int j = r; j <= p; ++j) {
                const double width = m_localKnots[j + p + 1 - r] - m_localKnots[j];
                const double rise = cell(c, r - 1, j) - cell(c, r - 1, j - 1);
                cell(c, r, j) = std::abs(width) >= kEmptySpan ? rise / width : 0;
            }
        }
        // The differences above sit on and above the diagonal; this pass writes only below it. Row
        // 0 is therefore read but not changed, and the control values survive.
        for (int i = 1; i <= p; ++i) {
            for (int j = i; j <= p; ++j) {
                cell(c, j, j - i) = cell(c, j, j - i + 1) * (expansionParam - m_localKnots[j]) +
                                    cell(c, j - 1, j - i);
            }
        }
        for (int power = 1; power < p; ++power) cell(c, p, power) *= binomial(p, power);
    }
    // Has to follow the binomial scaling, because it copies row p as the finished coefficients.
    buildDerivCoefficients();
    m_expansionParam = expansionParam;
    m_powerBasisValid = true;
    m_forwardDiffValid = false;
    m_cachedDerivParam = kNoCachedParam;
    m_cachedDerivCount = -1;
}

// Coefficients are stored power by power with the coordinates side by side, so horner can take all
// coordinates of one power from a single pointer. Each list is the derivative of the one before:
// 1, 2, 3 becomes 2, 6.
void KxGeEvalDataNurbCrv::buildDerivCoefficients() {
    const int p = degree();
    KxGeList<double>& values = m_derivCoefficients[0];
    for (int power = 0; power <= p; ++power) {
        for (int c = 0; c < m_dimension; ++c) values[power * m_dimension + c] = cell(c, p, power);
    }
    for (int derivative = 1; derivative <= kMaxDerivative && derivative < m_order; ++derivative) {
        const KxGeList<double>& lower = m_derivCoefficients[derivative - 1];
        KxGeList<double>& higher = m_derivCoefficients[derivative];
        for (int power = 0; power < m_order - derivative; ++power) {
            for (int c = 0; c < m_dimension; ++c) {
                higher[power * m_dimension + c] =
                    (power + 1) * lower[(power + 1) * m_dimension + c];
            }
        }
    }
}

const double* KxGeEvalDataNurbCrv::derivCoefficient(int derivative, int power) const {
    return &m_derivCoefficients[derivative][power * m_dimension];
}

// Reads row p of the table, not the coefficient lists, so it also works on a basis brought in by
// copyPowerBasis. The output needs room for m_dimension values.
void KxGeEvalDataNurbCrv::powerDerivative(double param, int derivative, double* out) const {
    const int p = degree();
    if (derivative >= m_order) {
        std::fill_n(out, m_dimension, 0.0);
        return;
    }
    // At the expansion point all higher powers vanish, which leaves the coefficient times the
    // factorial of the derivative.
    if (param == m_expansionParam) {
        const auto scale = static_cast<double>(factorial(derivative));
        for (int c = 0; c < m_dimension; ++c) out[c] = cell(c, p, derivative) * scale;
        return;
    }
    const double x = param - m_expansionParam;
    // f runs through i! / (i - derivative)! for i from the degree down.
    int64_t first = 1;
    for (int i = 0; i < derivative; ++i) first *= p - i;
    for (int c = 0; c < m_dimension; ++c) {
        int64_t f = first;
        double value = cell(c, p, p) * static_cast<double>(f);
        for (int i = p - 1; i >= derivative; --i) {
            // Multiplying before dividing keeps the integer exact. For degree 3 and the first
            // derivative, f goes 3, then 2 * 3 / 3 = 2, then 1 * 2 / 2 = 1.
            f = (i - derivative + 1) * f / (i + 1);
            value = x * value + static_cast<double>(f) * cell(c, p, i);
        }
        out[c] = value;
    }
}

// Needs the power basis in row p, and room for count derivatives after clamping. It works in local
// arrays and leaves the derivative cache alone.
void KxGeEvalDataNurbCrv::pointAndDerivatives(double param, int count, KxGePoint3d& point,
                                              KxGeVector3d* derivatives, double* weight) const {
    count = std::clamp(count, 0, kMaxDerivative);
    std::array<std::array<double, kPointDimension + 1>, kMaxDerivative + 1> a{};
    for (int k = 0; k <= count; ++k) powerDerivative(param, k, a[k].data());
    const auto vector = [&](int k) { return KxGeVector3d(a[k][0], a[k][1], a[k][2]); };
    std::array<KxGeVector3d, kMaxDerivative + 1> curve;
    if (!m_rational) {
        for (int k = 0; k <= count; ++k) curve[k] = vector(k);
    } else {
        // The product rule for weight times point, solved for each derivative in turn.
        const auto w = [&](int k) { return a[k][kPointDimension]; };
        for (int k = 0; k <= count; ++k) {
            KxGeVector3d rest = vector(k);
            // Subtracts the terms with lower derivatives of the curve, which earlier passes have
            // found. For k = 1 this gives (A' - w'C) / w, so k has to go upwards.
            for (int i = 1; i <= k; ++i) rest -= curve[k - i] * (binomial(k, i) * w(i));
            curve[k] = rest / w(0);
        }
    }
    point = KxGePoint3d::kOrigin + curve[0];
    for (int k = 1; k <= count; ++k) derivatives[k - 1] = curve[k];
    if (weight) *weight = m_rational ? a[0][kPointDimension] : 1;
}

void KxGeEvalDataNurbCrv::horner(int derivative, double param, double* out) const {
    std::fill_n(out, m_dimension, 0.0);
    if (derivative >= m_order) return;
    const double x = param - m_expansionParam;
    for (int power = m_order - derivative - 1; power >= 0; --power) {
        const double* coefficient = derivCoefficient(derivative, power);
        for (int c = 0; c < m_dimension; ++c) out[c] = out[c] * x + coefficient[c];
    }
}

// A rational derivative depends on all lower ones, so they are kept and reused while param stays
// the same. Without weights only the requested derivative is computed, and the cache record is
// left as it is.
void KxGeEvalDataNurbCrv::cacheDerivatives(double param, int derivative) {
    derivative = std::clamp(derivative, 0, kMaxDerivative);
    if (!m_rational) {
        horner(derivative, param, derivValue(derivative));
        return;
    }
    if (param != m_cachedDerivParam) m_cachedDerivCount = -1;
    for (int k = m_cachedDerivCount + 1; k <= derivative; ++k) horner(k, param, derivValue(k));
    m_cachedDerivParam = param;
    m_cachedDerivCount = derivative;
}

// Uses the coefficient lists of the current expansion and does not build them, so buildPowerBasis
// must have run for this span.
KxGeVector3d KxGeEvalDataNurbCrv::pointOnCurveValue(int derivative, double param) {
    derivative = std::clamp(derivative, 0, kMaxDerivative);
    cacheDerivatives(param, derivative);
    const auto vector = [this](int k) {
        const double* value = derivValue(k);
        return KxGeVector3d(value[0], value[1], value[2]);
    };
    if (!m_rational) return vector(derivative);
    const auto w = [this](int k) { return derivValue(k)[kPointDimension]; };
    const double w0 = w(0);
    // These quotients are formed for every derivative and may draw on values left from another
    // parameter. That does no harm, because a case uses only those whose derivatives were just
    // filled: none for 0, d for 1, d and e for 2.
    const double d = w(1) / w0;
    const double e = 2 * d * d - w(2) / w0;
    switch (derivative) {
        case 0:
            return vector(0) / w0;
        case 1:
            return (vector(1) - vector(0) * d) / w0;
        case 2:
            return (vector(0) * e - vector(1) * (2 * d) + vector(2)) / w0;
        default: {
            const double f = 3 * e;
            const double g = 6 * d * (w(2) / w0 - d * d) - w(3) / w0;
            return (vector(0) * g + vector(1) * f - vector(2) * (3 * d) + vector(3)) / w0;
        }
    }
}

// Entry (j, m) is the coefficient of power m times the j-th difference of x^m, without the step
// size. For x^3 the levels are 1, then 8 - 2 = 6, then 27 - 3 - 18 = 6. Levels below j have to be
// written first, and entries with m < j are zero and not stored.
template <class Entry>
void KxGeEvalDataNurbCrv::fillForwardDifferences(int coordinate, Entry entry) const {
    // Level j of x^m at 0, for steps of 1: j^m less the lower levels, by Newton's formula.
    const int p = degree();
    for (int j = 1; j <= p; ++j) {
        for (int m = j; m <= p; ++m) {
            double value = cell(coordinate, p, m) * std::pow(double(j), m);
            double f = j;
            for (int k = 1; k < j; ++k) {
                value -= f * entry(k, m);
                f = f * (j - k) / (k + 1);
            }
            entry(j, m) = value;
        }
    }
}

// Writes to the caller's storage instead of the table, so the control row stays intact. The span
// needs p * (p + 1) / 2 values per coordinate; at degree 3 the levels start at 0, 3 and 5 of 6.
void KxGeEvalDataNurbCrv::forwardDifferencesInto(double expansionParam, std::span<double> out) {
    if (!m_powerBasisValid || m_expansionParam != expansionParam) buildPowerBasis(expansionParam);
    const int p = degree();
    // Level j of one coordinate starts at start(j); its entry for the power m is at m - j.
    const auto start = [p](int j) { return (j - 1) * (2 * p + 2 - j) / 2; };
    const int perCoordinate = p * (p + 1) / 2;
    for (int c = 0; c < m_dimension; ++c) {
        double* block = &out[static_cast<std::size_t>(c * perCoordinate)];
        fillForwardDifferences(c, [&](int j, int m) -> double& { return block[start(j) + m - j]; });
    }
}

// Level j goes to row p - j, columns j to p. Row p keeps the power coefficients, and column 0 of
// the other rows stays free for stepForwardDifferences.
void KxGeEvalDataNurbCrv::buildForwardDifferences(double expansionParam) {
    if (!m_powerBasisValid || m_expansionParam != expansionParam) buildPowerBasis(expansionParam);
    const int p = degree();
    for (int c = 0; c < m_dimension; ++c)
        fillForwardDifferences(c, [&](int j, int m) -> double& { return cell(c, p - j, m); });
    // The level of the degree takes row 0.
    if (p > 0) m_controlRowIntact = false;
    m_forwardDiffValid = true;
}

// Applies a step size and puts the results in column 0 only, so it can be repeated with another
// step without rebuilding. For x squared and step 0.5, level 1 gives 0.25 and level 2 gives 0.5.
void KxGeEvalDataNurbCrv::stepForwardDifferences(double step) {
    const int p = degree();
    for (int c = 0; c < m_dimension; ++c) {
        for (int j = 1; j <= p; ++j) {
            double value = 0;
            for (int m = p; m >= j; --m) value = value * step + cell(c, p - j, m);
            cell(c, p - j, 0) = value * std::pow(step, j);
        }
    }
}

// Gives the point p steps beyond the expansion parameter, as the sum of the differences with
// binomial factors. For x squared at step 0.5 that is 0 + 2 * 0.25 + 0.5 = 1.
// stepForwardDifferences has to run first.
KxGePoint3d KxGeEvalDataNurbCrv::forwardDifferencePoint() const {
    const int p = degree();
    std::array<double, kPointDimension + 1> sum{};
    for (int c = 0; c < m_dimension; ++c) {
        sum[c] = cell(c, p, 0);
        double f = p;
        for (int i = 1; i <= p; ++i) {
            sum[c] += f * cell(c, p - i, 0);
            f = f * (p - i) / (i + 1);
        }
    }
    const double divisor = m_rational ? sum[kPointDimension] : 1;
    return {sum[0] / divisor, sum[1] / divisor, sum[2] / divisor};
}

// Takes the largest absolute second derivative of any single coordinate from the expansion
// parameter to distance beyond it, not the length of the vector. For a rational curve it measures
// the weighted coordinates and the weight, before division.
double KxGeEvalDataNurbCrv::secondDerivativeBound(double distance) const {
    const int p = degree();
    double bound = 0;
    for (int c = 0; c < m_dimension; ++c) {
        const auto coefficient = [&](int power) { return power <= p ? cell(c, p, power) : 0.0; };
        const double constant = 2 * coefficient(2);
        const double linear = 6 * coefficient(3);
        const double quadratic = 12 * coefficient(4);
        double largest = 0;
        switch (m_order) {
            case 3:
                largest = std::abs(constant);
                break;
            case 4:
                largest = std::max(std::abs(constant), std::abs(constant + linear * distance));
                break;
            case 5: {
                const double atEnd = constant + (linear + quadratic * distance) * distance;
                largest = std::max(std::abs(constant), std::abs(atEnd));
                // The slope has opposite signs at the two ends exactly when the vertex lies
                // between them. With constant 0, linear 4, quadratic -4 and distance 1 both ends
                // give 0, but the vertex gives 1.
                const bool turnsInside = std::abs(quadratic) > kNoCurvature &&
                                         linear * (linear + 2 * distance * quadratic) < 0;
                if (turnsInside)
                    largest =
                        std::max(largest, std::abs(constant - linear * linear / (4 * quadratic)));
                break;
            }
            default:
                break;
        }
        bound = std::max(bound, largest);
    }
    return bound;
}

// Leaves one level of blended points per insertion in rows 1 to count, so count must not exceed
// the degree. The curve's arrays are not changed until writeBack.
void KxGeEvalDataNurbCrv::insertKnots(const KxGeDoubleArray& knots, const KxGePoint3dArray& points,
                                      const KxGeDoubleArray& weights, int first, int lastKnotIndex,
                                      int count, double knot) {
    loadSpan(knots, points, weights, first, lastKnotIndex);
    const int p = degree();
    for (int c = 0; c < m_dimension; ++c) {
        for (int j = 1; j <= count; ++j) {
            for (int k = j; k <= p; ++k) {
                const double alpha =
                    (knot - m_localKnots[k]) / (m_localKnots[k + p + 1 - j] - m_localKnots[k]);
                cell(c, j, k) = alpha * cell(c, j - 1, k) + (1 - alpha) * cell(c, j - 1, k - 1);
            }
        }
    }
    invalidateWork();
}

void KxGeEvalDataNurbCrv::columnValues(int row, int column, double* out) const {
    for (int c = 0; c < m_dimension; ++c) out[c] = cell(c, row, column);
}

// Wraps a periodic index as loadSpan does, so the repeated last point is never written here.
// Coordinates are stored still multiplied by the weight.
void KxGeEvalDataNurbCrv::storeControl(KxGePoint3dArray& points, KxGeDoubleArray& weights,
                                       int index, const double* homogeneous) const {
    const int distinctPoints = points.length() - 1;
    if (m_periodic && distinctPoints > 0)
        index -= floorDivide(index, distinctPoints) * distinctPoints;
    points[index].set(homogeneous[0], homogeneous[1], homogeneous[2]);
    if (m_rational) weights[index] = homogeneous[kPointDimension];
}

// Follows the edge of the triangle: down the diagonal, along row count, then up the last column.
// That replaces p + 1 points with p + 1 + count, so the arrays must already have room. At degree 3
// with one insertion the cells are (0,0), (1,1), (1,2), (1,3), (0,3).
void KxGeEvalDataNurbCrv::writeBack(KxGePoint3dArray& points, KxGeDoubleArray& weights, int first,
                                    int count) {
    const int p = degree();
    std::array<double, kPointDimension + 1> value{};
    int index = first;
    for (int i = 0; i < count; ++i) {
        columnValues(i, i, value.data());
        storeControl(points, weights, index++, value.data());
    }
    for (int k = count; k < p; ++k) {
        columnValues(count, k, value.data());
        storeControl(points, weights, index++, value.data());
    }
    for (int i = count; i >= 0; --i) {
        columnValues(i, p, value.data());
        storeControl(points, weights, index++, value.data());
    }
    // The table still describes the span before the insertion, so it must not answer later
    // lookups.
    invalidateSpan();
}

// Powers above the source degree become zero, which raises the degree without changing the curve.
// The coefficient lists that horner reads are not copied.
void KxGeEvalDataNurbCrv::copyPowerBasis(const KxGeEvalDataNurbCrv& source) {
    const int p = degree();
    const int sourceDegree = source.degree();
    for (int c = 0; c < m_dimension; ++c) {
        for (int power = 0; power <= p; ++power)
            cell(c, p, power) = power <= sourceDegree ? source.cell(c, sourceDegree, power) : 0;
    }
    m_expansionParam = source.m_expansionParam;
}

// Reverses buildPowerBasis: removes the binomial factors, rebuilds the lower triangle from row p,
// then sums the differences back into row 0. The local knots must be those of the target span, and
// expansionParam the one the coefficients belong to.
void KxGeEvalDataNurbCrv::powerToBSpline(double expansionParam) {
    const int p = degree();
    for (int c = 0; c < m_dimension; ++c) {
        for (int power = 1; power < p; ++power) cell(c, p, power) /= binomial(p, power);
        for (int i = p - 1; i >= 0; --i) {
            for (int n = i; n >= 0; --n) {
                cell(c, i, n) = cell(c, i + 1, n) -
                                cell(c, i + 1, n + 1) * (expansionParam - m_localKnots[i + 1]);
            }
        }
        for (int j = 1; j <= p; ++j) {
            for (int r = 0; r <= p - j; ++r) {
                const double width = m_localKnots[p + j] - m_localKnots[r + j];
                cell(c, r, r + j) = cell(c, r, r + j - 1) + cell(c, r + 1, r + j) * width;
            }
        }
        // Row 0 now holds new control values, so the saved copy has to follow or a later restore
        // would bring back the old ones.
        std::copy_n(&cell(c, 0, 0), m_order, &m_controlValues[c * m_order]);
    }
    m_controlRowIntact = true;
    invalidateWork();
}

// Takes the last count control values from row 0 as it stands, without restoring it, so forward
// differences must not be in the table.
void KxGeEvalDataNurbCrv::copyControlColumn(int count, KxGePoint3dArray& points,
                                            KxGeDoubleArray& weights, int first) const {
    std::array<double, kPointDimension + 1> value{};
    for (int i = 0; i < count; ++i) {
        columnValues(0, m_order - count + i, value.data());
        storeControl(points, weights, first + i, value.data());
    }
}

// After a full deBoor the diagonal holds the control points up to the split parameter. Its last
// cell, (p, p), is the split point, which splitRightPoints writes as its first.
void KxGeEvalDataNurbCrv::splitLeftPoints(KxGePoint3dArray& points, KxGeDoubleArray& weights,
                                          int first) const {
    std::array<double, kPointDimension + 1> value{};
    for (int i = 0; i < m_order; ++i) {
        columnValues(i, i, value.data());
        storeControl(points, weights, first + i, value.data());
    }
}

void KxGeEvalDataNurbCrv::splitRightPoints(KxGePoint3dArray& points, KxGeDoubleArray& weights,
                                           int first) const {
    std::array<double, kPointDimension + 1> value{};
    for (int i = degree(); i >= 0; --i) {
        columnValues(i, degree(), value.data());
        storeControl(points, weights, first + degree() - i, value.data());
    }
}
