#pragma once

#include <span>

#include "geometry/curves/point_on_curve_data.h"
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

/// One knot span of a B-spline, and the triangular schemes that work on it. It holds copies of the
/// span's knots and control values, and allocates only when it is made.
class KxGeEvalDataNurbCrv : public KxGeEvaluatorDataCurve {
public:
    static constexpr int kMaxDerivative = 3;
    using Derivatives = std::span<KxGeVector3d>;

    KxGeEvalDataNurbCrv(int order, bool isRational);

    /// `knotAt` and `controlAt` take the indices of the whole curve.
    template <class KnotAt, class ControlAt>
    void loadSpan(int spanIndex, KnotAt knotAt, ControlAt controlAt) {
        const int first = spanIndex - m_degree;
        for (int i = 0; i <= 2 * m_degree; ++i) m_localKnots[i] = knotAt(first + i);
        for (int i = 0; i <= m_degree; ++i) m_controls[i] = controlAt(first + i);
        m_spanIndex = spanIndex;
        m_powerBasisValid = false;
    }
    bool holds(double param) const {
        return m_spanIndex >= 0 && param >= m_localKnots[m_degree] &&
               param < m_localKnots[m_degree + 1];
    }
    int spanIndex() const { return m_spanIndex; }
    const KxGeWeighted& control(int index) const { return m_controls[index]; }

    /// The values of the basis functions that are not zero on the span.
    std::span<const double> basisValues(double param);
    KxGeWeighted canonicalPoint(double param);
    KxGeWeighted deBoorPoint(double param);
    /// The control values that replace the span's when the knot is inserted that often.
    KxGeList<KxGeWeighted> insertKnots(double knot, int count);

    bool powerBasisValid() const { return m_powerBasisValid; }
    double expansionParam() const { return m_expansionParam; }
    /// Writes the span as a polynomial in the distance from that parameter.
    void buildPowerBasis(double expansionParam);
    std::span<const KxGeWeighted> coefficients() const { return m_coefficients; }
    KxGeWeighted powerDerivative(double param, int order) const;
    /// As many derivatives as there is room for, up to the third.
    KxGePoint3d pointAndDerivatives(double param, Derivatives derivatives,
                                    double* weight = nullptr) const;
    /// Takes over the polynomial of a span of no higher degree.
    void copyPowerBasis(const KxGeEvalDataNurbCrv& source);
    /// The control values that give the polynomial on this span's knots.
    void powerToBSpline();

    KxGeWeighted forwardDifferencePoint(double param) const;
    /// Over the coordinates, from the expansion point to that distance. 0 unless the degree is 2
    /// to 4.
    double secondDerivativeBound(double distance) const;

private:
    KxGeWeighted& at(int row, int column) { return m_table[row * (m_degree + 1) + column]; }
    void loadFirstRow();
    void deBoor(int levels, double param);

    int m_degree;
    bool m_isRational;
    int m_spanIndex = -1;
    bool m_powerBasisValid = false;
    double m_expansionParam = 0;
    KxGeList<double> m_localKnots;
    KxGeList<double> m_basis;
    KxGeList<KxGeWeighted> m_controls;
    KxGeList<KxGeWeighted> m_coefficients;
    KxGeList<KxGeWeighted> m_table;
};

/// The forward differences at 0, of the orders 0 to the degree, of a polynomial in the power basis.
KxGeList<KxGeWeighted> kxgeForwardDifferences(std::span<const KxGeWeighted> coefficients,
                                              double step);
