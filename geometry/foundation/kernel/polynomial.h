#pragma once

#include "geometry/foundation/kernel/vector.h"

/// A real polynomial of small degree, constant term first, and its real roots.
class NmPolynomial {
public:
    /// The bits of `outerRoots`.
    enum OuterRoot { kFromBelow = 1, kFromAbove = 2 };

    /// All coefficients are 0.
    explicit NmPolynomial(int degree) : m_degree(degree), m_coefficients(degree + 1) {}
    explicit NmPolynomial(const NmVector& coefficients)
        : m_degree(coefficients.length() - 1), m_coefficients(coefficients) {}

    void assign(const NmPolynomial& other) { *this = other; }
    int degree() const { return m_degree; }
    double& coefficient(int power) { return m_coefficients[power]; }
    double coefficient(int power) const { return m_coefficients[power]; }
    /// Lowers the degree past the leading coefficients that are within the tolerance of 0.
    void trimLeading(double tolerance);
    /// Drops the polynomials that are kept as derived from this one.
    void clearDerived() { m_derived.clear(); }

    double value(double x) const;
    void evaluate(double x, double& result, double& slope) const;
    /// Sums the positive and the negative terms apart, so that they cancel only once.
    double valueBySignedParts(double x) const;
    NmPolynomial derivative() const;
    /// The quotient by (x - root).
    NmPolynomial deflate(double root, double& remainder) const;

    /// No root is farther from 0 than this plus 1.
    double rootBound() const;
    /// Newton's method from beyond all roots, with longer steps towards a multiple root.
    bool newtonFromOutside(double& x) const;
    bool polishRoot(double& x) const;
    /// Which of the lowest and the highest root were found.
    int outerRoots(double& lowest, double& highest) const;
    /// The distinct real roots, in the order found; none when one could not be polished.
    void realRoots(NmVector& roots) const;

private:
    NmVector quadraticRoots() const;
    NmVector rootsByDeflation() const;

    int m_degree;
    NmVector m_coefficients;
    KxGeList<NmPolynomial> m_derived;
};
