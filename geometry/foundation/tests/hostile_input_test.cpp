// Numbers from a drawing reach the foundation unchecked. Whatever they are, every operation has to
// come back, and soon: the test's time limit is part of what these tests check.

#include <algorithm>
#include <cmath>

#include "geometry/curves/line.h"
#include "geometry/foundation/bound_block.h"
#include "geometry/foundation/interval.h"
#include "geometry/foundation/kernel/bound_block.h"
#include "geometry/foundation/kernel/cone.h"
#include "geometry/foundation/kernel/multi_function.h"
#include "geometry/foundation/kernel/polynomial.h"
#include "geometry/foundation/kernel/real_function.h"
#include "geometry/foundation/kernel/trig_equation.h"
#include "geometry/foundation/plane.h"
#include "geometry/foundation/point_sets.h"
#include "geometry/foundation/quaternion.h"
#include "geometry/foundation/tests/samples.h"

namespace {

// The finite values have their own traps: the square of 1e300 overflows to infinity, 5e-324 is the
// smallest positive double and its reciprocal overflows, and 1e6 + 0.5 is an ordinary number that
// makes loops long.
constexpr double kHostile[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, 0, 5e-324, 1e6 + 0.5};

// An empty list counts as finite, so a search that finds no roots passes.
bool isFinite(const NmVector& values) {
    return std::ranges::all_of(values, [](double value) { return std::isfinite(value); });
}

}  // namespace

// No result is compared with anything here; coming back without an exception is enough.
TEST(HostileInput, ValueTypesAndTransformsReturn) {
    for (const double value : kHostile) {
        const KxGeVector3d vector(value, 1, value);
        const KxGePoint3d point(1, value, 2);
        const KxGeMatrix3d turn = KxGeMatrix3d::rotation(value, vector, point);
        KxGeMatrix3d matrix = turn;
        // Only the copy gets the hostile entry. turn stays as rotation() made it, so both kinds of
        // matrix are exercised below.
        matrix(3, 2) = value;
        KxGeVector3d normal = vector;
        double elevation = value;
        EXPECT_NO_THROW({
            (void)matrix.inverse();
            (void)matrix.isSingular();
            (void)turn.isUniScaledOrtho();
            (void)turn.convertToLocal(normal, elevation);
            (void)KxGeMatrix3d::planeToWorld(vector);
            (void)(matrix * point);
            (void)vector.perpVector().angleTo(KxGeVector3d::kXAxis, vector);
            (void)KxGeVector2d(value, 1).angle();
            (void)KxGeQuaternion(vector, -vector, vector).getAngleAndAxis(normal);
            (void)KxGeQuaternion().extractRotation(matrix);
            (void)KxGeScale3d().removeScale(matrix);
        }) << value;
        double scale = 0;
        double angle = 0;
        bool isMirror = false;
        KxGeVector2d reflex;
        (void)KxGeMatrix2d::rotation(value).isConformal(scale, angle, isMirror, reflex);
    }
}

TEST(HostileInput, IntervalsArraysAndBlocksReturn) {
    for (const double value : kHostile) {
        for (const double period : kHostile) {
            // isPeriodicallyOn() moves its second argument, so each period needs a fresh copy.
            // Stepping one period at a time could not end here: 1e300 - 1000000.5 rounds back to
            // 1e300.
            double moved = value;
            (void)KxGeInterval(0, 2 * KxGe::kPi).isPeriodicallyOn(period, moved);
            double flipped = -value;
            (void)KxGeInterval(-1e300, value).isPeriodicallyOn(period, flipped);
        }
        KxGeInterval first;
        KxGeInterval second;
        (void)KxGeInterval(value, 1).subtract({0, value}, first, second);
        (void)KxGeInterval(0, value).intersectWith({value, 1}, first);

        KxGeDoubleArray values(static_cast<int>(std::clamp(value, -5.0, 5.0)));
        // Negative lengths have to act as zero: whatever length the array began with, it is empty
        // before the append and holds one element after it.
        values.setLogicalLength(-3).setPhysicalLength(-1).append(value);
        EXPECT_EQ(values.length(), 1);

        KxGePoint3dArray points{{0, 0, 0}, {value, 1, 0}, {1, value, value}};
        KxGeBoundBlock3d block;
        // The value serves as a corner and as the swelling distance, so in some rounds the block
        // is swollen by a negative, infinite or NaN amount.
        block.set({0, 0, 0}, {value, 1, 0}).swell(value);
        block.extend({value, 2, 3});
        (void)block.contains({1, 1, 1});
        (void)block.isDisjoint(KxGeBoundBlock3d({0, 0, 0}, {value, 0, 0}, {0, 1, 0}, {0, 0, 1}));
        KxGeLine3d line;
        KxGePlane plane;
        (void)KxGeUtil::getLineDefinedBy(points, line, 1e-10);
        (void)KxGeUtil::getPlaneDefinedBy(points, plane, 1e-10);
        const KxGePlane skew(value, 1, 0, value);
        (void)skew.paramOf({1, 2, 3});
        (void)skew.closestPointTo({1, 2, 3});
        KxGePoint3d onOther;
        (void)skew.closestPointToPlanarEnt(KxGePlane::kZXPlane, onOther);
    }
}

TEST(HostileInput, KernelSearchesReturn) {
    for (const double value : kHostile) {
        NmVector roots;
        // Coefficients run from the constant term upwards, so the value is the constant term here
        // and the linear term in the next polynomial, 1 + value x + x^4.
        NmPolynomial({value, 1, -2, 1}).realRoots(roots);
        EXPECT_TRUE(isFinite(roots)) << value;
        NmPolynomial({1, value, 0, 0, 1}).realRoots(roots);
        EXPECT_TRUE(isFinite(roots)) << value;
        NmVector angles;
        // The first six numbers weigh cos^2, cos sin, sin^2, cos, sin and 1; the shorter form
        // below has only the last three of these. The angles are not checked.
        NmTrigEquation(value, 1, 0, 1, value, 0.5, 1e-12).solve(angles);
        NmTrigEquation(1, value, 0, 1e-12).solve(angles);

        const auto shifted = [=](double x) { return x - value; };
        // At 1e6 + 0.5 this changes sign about 3.2 million times between 0 and 10, far more often
        // than a search in 20 steps can follow.
        const auto wavy = [=](double x) { return std::sin(value * x); };
        const auto wavySlope = [=](double x) { return value * std::cos(value * x); };
        double root = 0;
        (void)NmRealFunction(shifted, 0, 1).findRoot(root, 1e-10);
        (void)NmRealFunction(shifted, value, 1).findRoot(root, 1e-10);
        (void)NmDiffRealFunction(
            shifted, [](double) { return 1.0; }, value, 1)
            .findRoot(root, 1e-10);
        NmDiffRealFunction(wavy, wavySlope, 0, 10).findRoots(20, roots, 1);
        NmDiffRealFunction(wavy, wavySlope, value, 10).findRoots(20, roots, 1);

        double a = 0;
        // The starting point may lie far outside the bracket from 0 to 1, or be NaN.
        double x = value;
        double b = 1;
        double fx = 0;
        (void)NmRealFunction(wavy, a, b).minimize(a, x, b, fx, 1e-10);
        // minimize() takes the bracket by reference and may have moved its ends, so both are set
        // again.
        a = value;
        b = 1;
        (void)NmDiffRealFunction(wavy, wavySlope, a, b).minimizeInInterval(x, fx, 1e-10);
        double result = 0;
        double error = 0;
        double trouble = 0;
        (void)NmRealFunction(wavy, 0, value).integrate(0, value, result, 1e-10, error, trouble);
        (void)NmRealFunction(wavy, 0, 1).rombergIntegrate(0, value, result, 20, 1e-10);

        NmMatrix matrix(3);
        // Two outer products give a matrix of rank two at most, so this system of order three is
        // singular for ordinary values too. The sum is also symmetric, which symmetricEigen()
        // needs.
        matrix.addOuterProduct({value, 1, 2});
        matrix.addOuterProduct({1, value, 0});
        NmVector side{1, value, 3};
        // Solving overwrites the matrix, so it works on a temporary copy and the eigenvalue call
        // below still gets the sum.
        NmMatrix(matrix).solve(side, 1e-12);
        NmVector eigenvalues;
        (void)NmMatrix(matrix).symmetricEigen(eigenvalues);

        const auto bowl = [=](const NmVector& p) {
            return std::pow(p[0] - value, 2) + p[1] * p[1];
        };
        const auto downhill = [=](const NmVector& p) {
            return NmVector{2 * (p[0] - value), 2 * p[1]};
        };
        NmVector point{0, 0};
        (void)NmDiffMultiFunction(bowl, downhill, {-1, -1}, {1, value}).minimize(point, fx, 1e-10);

        NmPointList samples;
        // Each row holds a point and then its derivative. These lie on the straight line y = value
        // x, and for an infinite value the first row already contains a NaN, from infinity times
        // 0.
        for (int i = 0; i < 5; ++i) samples.append({1.0 * i, value * i, 1, value});
        NmBoundBlock block;
        (void)nmBoundBlockOfPoints(samples, 2, 0, 4, value, block, 0.01);
        NmCone cone;
        (void)nmTangentCone(samples, 2, 0, 4, cone);
    }
}
