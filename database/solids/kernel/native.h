#pragma once

// Every routine of this folder exists twice. With `useModeler` its curve is an edge of the kernel,
// and it calls the module; without, it is a KxGeCurve3d.

#include "database/include/id_arrays.h"
#include "geometry/curves/curve.h"
#include "geometry/foundation/constants.h"
#include "geometry/foundation/error_status.h"
#include "geometry/foundation/interval.h"

/// Lengths, angles and parameters that differ by no more than this count as equal.
inline constexpr double kCurveResolution = 1e-7;

/// Marks the entry into a native routine, for a debugger.
inline void modelerTrace(const char* /*routine*/) {}

template <class Curve = KxGeCurve3d>
Curve& nativeCurve(void* curve) {
    return *static_cast<Curve*>(curve);
}

inline KxGeTol curveTolerance(double equalPoint, double equalVector) {
    KxGeTol tolerance;
    tolerance.setEqualPoint(equalPoint);
    tolerance.setEqualVector(equalVector);
    return tolerance;
}

inline KxGeInterval intervalOf(const KxGeCurve3d& curve) {
    KxGeInterval interval;
    curve.getInterval(interval);
    return interval;
}
