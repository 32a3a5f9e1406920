#pragma once

#include "geometry/foundation/array.h"
#include "geometry/foundation/interval.h"

/// The knots of a spline, in rising order. Knots that are within the tolerance count as one.
/// Indices are not checked, and what reads the first or last knot needs there to be one.
class KxGeKnotVector {
public:
    static constexpr double kDefaultTolerance = 1e-9;

    explicit KxGeKnotVector(double tolerance = kDefaultTolerance) : m_knotTolerance(tolerance) {}
    KxGeKnotVector(int size, int growLength, double tolerance = kDefaultTolerance)
        : m_knotValues(size, growLength), m_knotTolerance(tolerance) {}
    KxGeKnotVector(int count, const double* knots, double tolerance = kDefaultTolerance) {
        set(count, knots, tolerance);
    }
    KxGeKnotVector(const KxGeDoubleArray& knots, double tolerance = kDefaultTolerance)
        : m_knotValues(knots), m_knotTolerance(tolerance) {}
    /// Every distinct knot of the source, `extra` times more often.
    KxGeKnotVector(int extra, const KxGeKnotVector& source);

    KxGeKnotVector& set(int count, const double* knots, double tolerance = kDefaultTolerance);
    /// Keeps the tolerance.
    KxGeKnotVector& operator=(const KxGeDoubleArray& knots);

    double& operator[](int index) { return m_knotValues[index]; }
    double operator[](int index) const { return m_knotValues[index]; }
    double* asArrayPtr() { return m_knotValues.asArrayPtr(); }
    const double* asArrayPtr() const { return m_knotValues.asArrayPtr(); }
    const KxGeDoubleArray& values() const { return m_knotValues; }

    int length() const { return m_knotValues.length(); }
    int logicalLength() const { return length(); }
    bool isEmpty() const { return m_knotValues.isEmpty(); }
    int physicalLength() const { return m_knotValues.physicalLength(); }
    int growLength() const { return m_knotValues.growLength(); }
    double tolerance() const { return m_knotTolerance; }
    KxGeKnotVector& setLogicalLength(int length);
    KxGeKnotVector& setPhysicalLength(int length);
    KxGeKnotVector& setGrowLength(int length);
    KxGeKnotVector& setTolerance(double tolerance);

    double startParam() const { return m_knotValues.first(); }
    double endParam() const { return m_knotValues.last(); }
    /// Within this vector's tolerance.
    bool isEqualTo(const KxGeKnotVector& other) const;
    int multiplicityAt(int index) const { return multiplicityAt(index, m_knotTolerance); }
    int multiplicityAt(int index, double tolerance) const;
    int numIntervals() const;
    void getDistinctKnots(KxGeDoubleArray& knots) const;
    bool contains(double param) const;
    bool isOn(double param) const;
    /// The index of the span that holds the parameter; a knot belongs to the span that it starts.
    int getInterval(int order, double param, KxGeInterval& span) const;
    /// `first` ends with `endCount` copies of the parameter and `second` starts with `startCount`;
    /// they replace a knot that is there already. Answers the span of the parameter.
    int split(double param, KxGeKnotVector* first, int endCount, KxGeKnotVector* second,
              int startCount) const;

    KxGeKnotVector& insertAt(int index, double knot, int count = 1);
    /// Keeps the order.
    KxGeKnotVector& insert(double knot);
    int append(double knot) { return m_knotValues.append(knot); }
    /// The tail is rescaled to follow this vector. Unless the ratio is 0, the two then share their
    /// total length as ratio to 1.
    KxGeKnotVector& append(KxGeKnotVector& tail, double ratio = 0);
    KxGeKnotVector& removeAt(int index) { return removeSubVector(index, index); }
    KxGeKnotVector& removeSubVector(int first, int last);
    /// Mirrors the spacing within the same range.
    KxGeKnotVector& reverse();
    KxGeKnotVector& setRange(double lower, double upper);

protected:
    bool isValid(int index) const { return index >= 0 && index < length(); }

private:
    bool startsRun(int index) const;
    int searchSpan(int order, double param) const;

    KxGeDoubleArray m_knotValues;
    double m_knotTolerance = kDefaultTolerance;
};
