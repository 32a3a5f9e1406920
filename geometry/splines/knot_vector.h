#pragma once

#include "geometry/foundation/array.h"

/// The knots of a spline, in rising order. Knots that are within the tolerance count as one.
class KxGeKnotVector {
public:
    KxGeKnotVector(int count, const double* knots, double tolerance);

private:
    KxGeDoubleArray m_knots;
    double m_tolerance;
};
