// Segments that are constructed to touch curves.

#include "geometry/curves/generic/search.h"
#include "geometry/curves/linear_entity_impl.h"
#include "geometry/curves/point_on_curve_impl.h"
#include "geometry/foundation/kernel/matrix.h"
#include "geometry/foundation/plane_impl.h"

namespace {

// Zero when the two vectors look parallel along Z, positive when the second lies to the left of
// the first: X to Y gives 1.
double turnAboutZ(const KxGeVector3d& from, const KxGeVector3d& to) {
    return from.crossProduct(to).z;
}

/// Moves the point along its curve until the tangent there passes through the target.
bool findTangentThrough(const KxGePoint3d& target, KxGeImpPointOnCurve3d& onCurve) {
    constexpr double kSolverTolerance = 1e-12;
    const KxGeInterval range = onCurve.curve()->interval();
    double period = 0;
    const bool periodic = onCurve.curve()->isPeriodic(period);

    for (int step = 0; step < KxGe::kNewtonLimit; ++step) {
        const KxGeVector3d chord = target - onCurve.point();
        // A target on the curve counts as touched. This comes before the parallel test because so
        // short a chord has no reliable direction.
        if (chord.length() < KxGeContext::gTol.equalPoint()) return true;
        const KxGeVector3d tangent = onCurve.deriv(1);
        // The chord is split into its shares along the first and second derivatives. Their
        // quotient is the Newton step for chord x tangent = 0. On the unit circle at pi/2 with
        // target (2,0) the shares are -2 and 1, so the parameter moves by -0.5 to about 1.071,
        // close to the solution pi/3.
        const NmVector parts = kxgeResolveAlong(chord, tangent, onCurve.deriv(2), kSolverTolerance);
        if (std::abs(parts[0]) < kSolverTolerance) return false;
        if (chord.isParallelTo(tangent)) return true;
        const double param = onCurve.parameter() + parts[1] / parts[0];
        // A periodic curve may run past its interval, while any other is held inside it.
        onCurve.setParameter(periodic ? param : kxgeClampedTo(range, param));
    }
    return false;
}

}  // namespace

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d(const KxGeImpCurve3d& curve1, const KxGeImpCurve3d& curve2,
                                       double& param1, double& param2)
    : KxGeImpLinearEnt3d(KxGePoint3d::kOrigin, KxGeVector3d::kIdentity, true, true) {
    // The constructor has no way to report the outcome; callers who need it must use the set
    // overload with a success flag.
    bool success = false;
    set(curve1, curve2, param1, param2, success);
}

KxGeImpLinearEnt3d::KxGeImpLinearEnt3d(const KxGeImpCurve3d& curve, const KxGePoint3d& point,
                                       double& param, bool& success)
    : KxGeImpLinearEnt3d(KxGePoint3d::kOrigin, KxGeVector3d::kIdentity, true, true) {
    set(curve, point, param, success);
}

KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::set(const KxGeImpCurve3d& curve1,
                                            const KxGeImpCurve3d& curve2, double& param1,
                                            double& param2, bool& success) {
    constexpr double kTolerance = 1e-14;
    KxGeImpPointOnCurve3d first(curve1);
    KxGeImpPointOnCurve3d second(curve2);
    for (int step = 0; step < KxGe::kNewtonLimit; ++step) {
        // Both points must be moved to the new parameters before the derivatives are read, since
        // deriv answers for the current position.
        const KxGeVector3d chord = second.point(param2) - first.point(param1);
        NmVector change{turnAboutZ(first.deriv(1), chord), turnAboutZ(second.deriv(1), chord)};
        success = change.maxAbs() < kTolerance;
        if (success) break;

        NmMatrix slopes(2);
        slopes.at(0, 0) = turnAboutZ(first.deriv(2), chord);
        slopes.at(0, 1) = turnAboutZ(first.deriv(1), second.deriv(1));
        // The matrix is symmetric: moving the first point turns the chord by minus its tangent,
        // and swapping the factors of a cross product restores the sign.
        slopes.at(1, 0) = slopes.value(0, 1);
        slopes.at(1, 1) = turnAboutZ(second.deriv(2), chord);
        // The solution replaces the residuals in change, so the test below measures the size of
        // the step.
        slopes.solve(change, kTolerance);
        param1 -= change[0];
        param2 -= change[1];
        success = change.maxAbs() < KxGeContext::gTol.equalPoint();
    }
    // The sum is non-finite as soon as either parameter is, which catches a search that ran away.
    success = success && std::isfinite(param1 + param2);
    return set(first.point(), second.point(), true, true);
}

KxGeImpLinearEnt3d& KxGeImpLinearEnt3d::set(const KxGeImpCurve3d& curve, const KxGePoint3d& point,
                                            double& param, bool& success) {
    KxGeImpPlanarEnt plane;
    // The plane is read only after isPlanar has filled it. A point off the plane can have no
    // tangent in it, and param then keeps its value.
    success = curve.isPlanar(plane) &&
              std::abs(plane.signedDistanceTo(point)) <= KxGeContext::gTol.equalPoint();
    if (!success) return set(m_point, m_direction, true, true);

    const KxGeVector3d normal = plane.normal();
    const auto miss = [&](const KxGePoint3d& sample, const KxGeVector3d& tangent) {
        // Zero where the tangent line at the sample passes through the point, with opposite signs
        // on either side of a simple root.
        return tangent.crossProduct(sample - point).dotProduct(normal);
    };
    // Several tangents can pass through one point, two for a circle seen from outside. Starting
    // from the sampled root near param settles which one is found.
    KxGeImpPointOnCurve3d onCurve(curve, kxgeNearestSampledRoot(curve, param, miss));
    success = findTangentThrough(point, onCurve);
    param = onCurve.parameter();
    const KxGePoint3d touch = onCurve.point();
    if (!success) return set(touch, point, true, true);
    // A point lying on the curve is its own touch point, and two equal points would give no
    // direction.
    return touch == point ? set(touch, KxGeVector3d::kIdentity, true, true)
                          : set(point, touch, true, true);
}
