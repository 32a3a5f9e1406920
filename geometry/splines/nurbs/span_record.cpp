#include "geometry/splines/nurbs/span_record.h"

#include <algorithm>

namespace {

double binomial(int n, int k) {
    double value = 1;
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

/// n (n - 1) ... with that many factors.
double fallingPower(int n, int factors) {
    double value = 1;
    for (int i = 0; i < factors; ++i) value *= n - i;
    return value;
}

/// Of a + b s + c s^2, for s from 0 to the end.
double largestMagnitude(double a, double b, double c, double end) {
    constexpr double kNoCurvature = 1e-14;
    double largest = std::max(std::abs(a), std::abs(a + (b + c * end) * end));
    const bool turnsInside = std::abs(c) > kNoCurvature && b * (b + 2 * end * c) < 0;
    if (turnsInside) largest = std::max(largest, std::abs(a - b * b / (4 * c)));
    return largest;
}

}  // namespace

KxGeEvalDataNurbCrv::KxGeEvalDataNurbCrv(int order, bool isRational)
    : m_degree(order - 1),
      m_isRational(isRational),
      m_localKnots(2 * order),
      m_basis(order),
      m_controls(order),
      m_coefficients(order),
      m_table(static_cast<std::size_t>(order) * order) {}

void KxGeEvalDataNurbCrv::loadFirstRow() {
    std::ranges::copy(m_controls, m_table.begin());
}

std::span<const double> KxGeEvalDataNurbCrv::basisValues(double param) {
    m_basis[0] = 1;
    for (int level = 1; level <= m_degree; ++level) {
        double carried = 0;
        for (int i = 0; i < level; ++i) {
            const double low = m_localKnots[m_degree + i + 1 - level];
            const double high = m_localKnots[m_degree + i + 1];
            const double share = high > low ? m_basis[i] / (high - low) : 0;
            m_basis[i] = carried + (high - param) * share;
            carried = (param - low) * share;
        }
        m_basis[level] = carried;
    }
    return m_basis;
}

KxGeWeighted KxGeEvalDataNurbCrv::canonicalPoint(double param) {
    const std::span<const double> basis = basisValues(param);
    KxGeWeighted sum;
    for (int i = 0; i <= m_degree; ++i) sum += m_controls[i] * basis[i];
    return sum;
}

void KxGeEvalDataNurbCrv::deBoor(int levels, double param) {
    loadFirstRow();
    for (int row = 1; row <= levels; ++row) {
        for (int j = row; j <= m_degree; ++j) {
            const double width = m_localKnots[j + m_degree + 1 - row] - m_localKnots[j];
            const double alpha = width != 0 ? (param - m_localKnots[j]) / width : 0;
            at(row, j) = at(row - 1, j) * alpha + at(row - 1, j - 1) * (1 - alpha);
        }
    }
}

KxGeWeighted KxGeEvalDataNurbCrv::deBoorPoint(double param) {
    deBoor(m_degree, param);
    return at(m_degree, m_degree);
}

KxGeList<KxGeWeighted> KxGeEvalDataNurbCrv::insertKnots(double knot, int count) {
    // A copy beyond the degree only repeats the curve's point.
    const int levels = std::min(count, m_degree);
    deBoor(levels, knot);
    KxGeList<KxGeWeighted> values;
    for (int i = 0; i < count; ++i) values.push_back(at(i, i));
    for (int j = levels; j < m_degree; ++j) values.push_back(at(levels, j));
    for (int i = levels; i >= 0; --i) values.push_back(at(i, m_degree));
    return values;
}

void KxGeEvalDataNurbCrv::buildPowerBasis(double expansionParam) {
    constexpr double kEmptySpan = 1e-8;
    loadFirstRow();
    for (int row = 1; row <= m_degree; ++row) {
        for (int j = row; j <= m_degree; ++j) {
            const double width = m_localKnots[j + m_degree + 1 - row] - m_localKnots[j];
            const KxGeWeighted rise = at(row - 1, j) - at(row - 1, j - 1);
            at(row, j) = std::abs(width) >= kEmptySpan ? rise / width : KxGeWeighted();
        }
    }
    for (int i = 1; i <= m_degree; ++i) {
        for (int j = i; j <= m_degree; ++j)
            at(j, j - i) = at(j, j - i + 1) * (expansionParam - m_localKnots[j]) + at(j - 1, j - i);
    }
    for (int power = 0; power <= m_degree; ++power)
        m_coefficients[power] = at(m_degree, power) * binomial(m_degree, power);
    m_expansionParam = expansionParam;
    m_powerBasisValid = true;
}

KxGeWeighted KxGeEvalDataNurbCrv::powerDerivative(double param, int order) const {
    const double distance = param - m_expansionParam;
    KxGeWeighted sum;
    for (int power = m_degree; power >= order; --power)
        sum = sum * distance + m_coefficients[power] * fallingPower(power, order);
    return sum;
}

KxGePoint3d KxGeEvalDataNurbCrv::pointAndDerivatives(double param, Derivatives derivatives,
                                                     double* weight) const {
    const int count = std::min(static_cast<int>(derivatives.size()), kMaxDerivative);
    std::array<KxGeWeighted, kMaxDerivative + 1> values;
    for (int order = 0; order <= count; ++order) {
        values[order] = powerDerivative(param, order);
        if (m_isRational) {
            // The product rule for weight times point, solved for the highest derivative.
            KxGeVector3d& vector = values[order].vector;
            for (int i = 1; i <= order; ++i)
                vector -= values[order - i].vector * (binomial(order, i) * values[i].weight);
            vector /= values[0].weight;
        }
        if (order > 0) derivatives[order - 1] = values[order].vector;
    }
    if (weight) *weight = m_isRational ? values[0].weight : 1;
    return KxGePoint3d::kOrigin + values[0].vector;
}

void KxGeEvalDataNurbCrv::copyPowerBasis(const KxGeEvalDataNurbCrv& source) {
    std::ranges::fill(m_coefficients, KxGeWeighted());
    std::ranges::copy(source.m_coefficients, m_coefficients.begin());
    m_expansionParam = source.m_expansionParam;
}

void KxGeEvalDataNurbCrv::powerToBSpline() {
    for (int power = 0; power <= m_degree; ++power)
        at(m_degree, power) = m_coefficients[power] / binomial(m_degree, power);
    for (int i = m_degree - 1; i >= 0; --i) {
        for (int n = i; n >= 0; --n)
            at(i, n) = at(i + 1, n) - at(i + 1, n + 1) * (m_expansionParam - m_localKnots[i + 1]);
    }
    for (int j = 1; j <= m_degree; ++j) {
        for (int row = 0; row + j <= m_degree; ++row) {
            const double width = m_localKnots[m_degree + j] - m_localKnots[row + j];
            at(row, row + j) = at(row, row + j - 1) + at(row + 1, row + j) * width;
        }
    }
    std::copy_n(m_table.begin(), m_controls.size(), m_controls.begin());
}

KxGeWeighted KxGeEvalDataNurbCrv::forwardDifferencePoint(double param) const {
    const double step = (param - m_expansionParam) / std::max(m_degree, 1);
    const KxGeList<KxGeWeighted> differences = kxgeForwardDifferences(m_coefficients, step);
    KxGeWeighted sum;
    for (int i = 0; i <= m_degree; ++i) sum += differences[i] * binomial(m_degree, i);
    return sum;
}

double KxGeEvalDataNurbCrv::secondDerivativeBound(double distance) const {
    constexpr int kHighestDegree = 4;
    if (m_degree > kHighestDegree) return 0;
    const auto term = [this](int power) {
        return power <= m_degree ? m_coefficients[power] * fallingPower(power, 2) : KxGeWeighted();
    };
    const KxGeWeighted a = term(2);
    const KxGeWeighted b = term(3);
    const KxGeWeighted c = term(4);
    double bound = m_isRational ? largestMagnitude(a.weight, b.weight, c.weight, distance) : 0;
    for (unsigned axis = 0; axis < 3; ++axis)
        bound = std::max(
            bound, largestMagnitude(a.vector[axis], b.vector[axis], c.vector[axis], distance));
    return bound;
}

KxGeList<KxGeWeighted> kxgeForwardDifferences(std::span<const KxGeWeighted> coefficients,
                                              double step) {
    KxGeList<KxGeWeighted> differences(coefficients.size());
    // ofPower[j] is the j-th difference of x^power at 0, for the step 1.
    KxGeList<double> ofPower(coefficients.size(), 0.0);
    ofPower[0] = 1;
    differences[0] = coefficients[0];
    double stepPower = 1;
    for (std::size_t power = 1; power < coefficients.size(); ++power) {
        stepPower *= step;
        for (std::size_t j = power; j >= 1; --j) {
            ofPower[j] = static_cast<double>(j) * (ofPower[j] + ofPower[j - 1]);
            differences[j] += coefficients[power] * (ofPower[j] * stepPower);
        }
        ofPower[0] = 0;
    }
    return differences;
}
