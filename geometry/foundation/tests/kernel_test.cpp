/*
 * Checks the numerical kernel: linear systems, eigenvectors, feasibility, bounding blocks and
 * cones, root finding, integration and minimisation. Results are compared with closed forms, with
 * a slower independent calculation, or with the property that defines them, such as a residual
 * that vanishes. Many kernel calls overwrite their arguments, so inputs that are needed again are
 * copied or set anew before the next call. The random tests leave out draws where rounding alone
 * could decide the answer.
 */
#include <algorithm>
#include <vector>

#include "geometry/foundation/kernel/bound_block.h"
#include "geometry/foundation/kernel/cone.h"
#include "geometry/foundation/kernel/multi_function.h"
#include "geometry/foundation/kernel/polynomial.h"
#include "geometry/foundation/kernel/real_function.h"
#include "geometry/foundation/kernel/trig_equation.h"
#include "geometry/foundation/tests/samples.h"

using KxGe::kPi;

namespace {

// The length is asserted first, so that the loop cannot read past the end of expected. A failed
// assertion leaves only this helper; the calling test goes on.
void expectNear(const NmVector& actual, const NmVector& expected, double tolerance = 1e-9) {
    ASSERT_EQ(actual.length(), expected.length());
    for (int i = 0; i < actual.length(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

NmMatrix randomMatrix(RandomGeometry& random, int rows, int cols) {
    NmMatrix matrix(rows, cols);
    // Fills row by row: with 3 columns, i = 4 goes to row 1, column 1.
    for (int i = 0; i < rows * cols; ++i) matrix.at(i / cols, i % cols) = random.number();
    return matrix;
}

// Gives intervals + 1 rows, each a point of the unit circle followed by its derivative by the
// angle. The parameter step between rows is therefore sweep / intervals, and callers that need a
// step have to pass just that.
NmPointList circleSamples(double sweep, int intervals) {
    NmPointList samples;
    for (int i = 0; i <= intervals; ++i) {
        const double angle = sweep * i / intervals;
        samples.append({std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle)});
    }
    return samples;
}

// std::sin is overloaded and cannot be handed over as a callable by its bare name; this wrapper
// can.
double sine(double x) {
    return std::sin(x);
}

double cosine(double x) {
    return std::cos(x);
}

}  // namespace

TEST(Kernel, SolvesSystemsOfEveryShape) {
    RandomGeometry random;
    for (const auto& [rows, cols] : {std::pair{6, 6}, {5, 2}, {2, 5}}) {
        const NmMatrix matrix = randomMatrix(random, rows, cols);
        const NmVector side = randomMatrix(random, rows, 1).column(0);
        NmVector solution = side;
        ASSERT_TRUE(NmMatrix(matrix).solveNormal(solution, 1e-12));
        // The residual has to be perpendicular to each column, A^T (A x - b) = 0. That one
        // condition covers the square system, the overdetermined 5 by 2 one and the
        // underdetermined 2 by 5 one.
        expectNear(nmTransposeTimes(matrix, matrix * solution - side), NmVector(cols));
    }

    NmMatrix singular(2);
    // Both rows now say x + y = 2. Of the endlessly many solutions the shortest, (1, 1), is
    // expected.
    singular.addOuterProduct({1, 1});
    NmVector side{2, 2};
    singular.solve(side, 1e-12);
    expectNear(side, {1, 1});
    NmIntArray pivots;
    // A new matrix is all zeros, so there is no pivot to divide by.
    EXPECT_FALSE(NmMatrix(3).luDecompose(pivots));
}

TEST(Kernel, EigenvectorsAreOrthonormalAndOnlyStretched) {
    RandomGeometry random;
    for (int round = 0; round < 60; ++round) {
        const int order = 1 + round % 6;
        // With fewer rows than columns the product below is singular. Round 5 has one row and
        // order 6, so the eigenvalue 0 occurs five times and its eigenvectors must still come out
        // orthonormal.
        const NmMatrix factor = randomMatrix(random, 1 + round % 5, order);
        const NmMatrix symmetric = nmTranspose(factor) * factor;
        NmMatrix axes = symmetric;
        NmVector values;
        // The matrix is replaced by its eigenvectors, one per column, in the order of values.
        ASSERT_TRUE(axes.symmetricEigen(values));
        for (int i = 0; i < order; ++i) {
            expectNear(symmetric * axes.column(i), nmScaleVector(values[i], axes.column(i)));
            for (int j = 0; j < order; ++j)
                EXPECT_NEAR(axes.column(i).dot(axes.column(j)), i == j, 1e-12);
        }
    }
}

TEST(Kernel, FeasibilityOfSmallTableaus) {
    using enum NmMatrix::Label;
    // One variable t, set by an equation and perhaps bounded by t + slack = 1.
    const struct {
        double equals;
        bool bounded;
        bool feasible;
    } cases[] = {
        {2, false, true},
        {-2, false, false},
        {0.5, true, true},
        {1.5, true, false},
    };
    for (const auto& [equals, bounded, feasible] : cases) {
        NmMatrix tableau(bounded ? 2 : 1, 1);
        tableau.at(0, 0) = 1;
        NmVector values{equals};
        NmIntArray rowLabels(1, kEquality);
        if (bounded) {
            tableau.at(1, 0) = 1;
            values = {equals, 1};
            // The slack has no column of its own; the label of its row stands for it. The first
            // row remains the equation.
            rowLabels = NmIntArray(2, kSlack);
            rowLabels[0] = kEquality;
        }
        NmIntArray colLabels(1, kVariable);
        EXPECT_EQ(tableau.isFeasible(values, rowLabels, colLabels, 1e-12), feasible) << equals;
    }

    // An equation with nothing in it is dropped when its right-hand side is nothing too.
    for (const auto& [side, feasible] : {std::pair{1e-13, true}, {1e-3, false}}) {
        // Row 0 stays zero and reads 0 = side, while row 1 sets t = 1. A side of 1e-13 is within
        // the tolerance of 1e-12, one of 1e-3 is a contradiction.
        NmMatrix tableau(2, 1);
        tableau.at(1, 0) = 1;
        NmVector values{side, 1};
        NmIntArray rowLabels(2, kEquality);
        NmIntArray colLabels(1, kVariable);
        EXPECT_EQ(tableau.isFeasible(values, rowLabels, colLabels, 1e-12), feasible) << side;
    }
    // A tableau without columns is refused, even though 0 = 0 would hold.
    NmMatrix empty(1, 0);
    NmVector values{0};
    NmIntArray rowLabels(1, kEquality);
    NmIntArray colLabels;
    EXPECT_FALSE(empty.isFeasible(values, rowLabels, colLabels, 1e-12));
}

TEST(Kernel, PointListsAreWalkedInChainOrder) {
    NmPointList list;
    for (const double x : {0, 1, 2}) list.append({x});
    list.setCurrent(0);
    // Node numbers follow the order of creation, not the position in the chain: 0.5 becomes node 3
    // between nodes 0 and 1, and the 3 appended next becomes node 4 at the end.
    list.insertAfterCurrent({0.5});
    list.append({3});
    std::vector<int> nodes;
    for (list.setCurrent(0); !list.isPast(list.last()); list.next())
        nodes.push_back(list.current());
    EXPECT_EQ(nodes, std::vector({0, 3, 1, 2, 4}));
    // The middle is counted along the chain 0, 3, 1, 2, 4. Nodes 0 and 3 are neighbours with
    // nothing between them, so the first of the two comes back.
    EXPECT_EQ(list.middle(0, 4), 1);
    EXPECT_EQ(list.middle(0, 3), 0);
}

TEST(Kernel, ATransformedBlockHoldsTheImagesOfItsPoints) {
    RandomGeometry random;
    for (int round = 0; round < 50; ++round) {
        const NmVector corner{random.number(), random.number(), random.number()};
        const NmVector opposite{random.number(), random.number(), random.number()};
        NmBoundBlock block;
        // The two corners are drawn independently, so corner may exceed opposite on any axis.
        block.setBox(3, corner.data(), opposite.data());
        const bool diagonal = round % 2 == 0;
        NmMatrix map = diagonal ? NmMatrix(3) : randomMatrix(random, 3, 3);
        // A diagonal map keeps the edges along the axes, so the image is still a box, even where a
        // negative factor swaps two sides. A general map has to turn it into a skew block.
        for (int axis = 0; diagonal && axis < 3; ++axis) map.at(axis, axis) = random.number(3);
        NmBoundBlock image = block;
        image.transformBy(map);
        EXPECT_EQ(image.isBox(), diagonal);
        for (int i = 0; i < 20; ++i) {
            NmVector inside(3);
            for (int axis = 0; axis < 3; ++axis) {
                // Brings a number from [-1, 1] to [0, 1]: -0.5 becomes 0.25, a quarter of the way
                // from corner to opposite.
                const double share = (random.number() + 1) / 2;
                inside[axis] = corner[axis] + share * (opposite[axis] - corner[axis]);
            }
            ASSERT_TRUE(block.contains(inside, 1e-12));
            EXPECT_TRUE(image.contains(map * inside, 1e-9)) << round;
        }
    }
}

TEST(Kernel, ASampledBlockHoldsTheWholeCurveOrIsRefused) {
    NmBoundBlock block;
    // Three steps of 2/3 are too coarse to vouch for the curve between samples, so the block is
    // refused; 21 steps over the same arc are enough.
    EXPECT_FALSE(nmBoundBlockOfPoints(circleSamples(2, 3), 2, 0, 3, 2.0 / 3, block, 0));
    ASSERT_TRUE(nmBoundBlockOfPoints(circleSamples(2, 21), 2, 0, 21, 2.0 / 21, block, 0));
    // Most of these angles fall between the samples, which lie about 0.095 apart.
    for (int i = 0; i <= 200; ++i)
        EXPECT_TRUE(block.contains({cosine(i * 0.01), sine(i * 0.01)}, 1e-12));
    // A box along the axes would reach over x from -0.42 to 1 and y from 0 to 1, and so hold the
    // origin. The block has to follow the arc more closely than that.
    EXPECT_FALSE(block.contains({0, 0}, 1e-12));
    // The ray starts at the given point and runs towards greater x: from -5 it meets the block,
    // from 5 it has already passed it.
    EXPECT_TRUE(block.isHitByRay({-5, 0.5}, 1e-12));
    EXPECT_FALSE(block.isHitByRay({5, 0.5}, 1e-12));
    EXPECT_FALSE(nmBoundBlockOfPoints(circleSamples(NAN, 3), 2, 0, 3, 1, block, 0));
}

TEST(Kernel, ADiamondAroundTheOriginLeavesNoCone) {
    const double axis[] = {1, 0};
    const double wide[] = {2, 0};
    const double across[] = {0, 1};
    const double* const wideGenerators[] = {wide};
    const double* const acrossGenerators[] = {across};
    // The cone holds the directions of axis + s g for s from -1 to 1. With g = (2, 0) this runs
    // from (-1, 0) to (3, 0) through the origin, which has no direction.
    EXPECT_TRUE(NmCone(2, axis, 1, wideGenerators).isEmpty());

    const NmCone right(2, axis, 1, acrossGenerators);
    ASSERT_FALSE(right.isEmpty());
    // The ends are (1, -1) and (1, 1), so angle() is the full opening and not half of it.
    EXPECT_NEAR(right.angle(), kPi / 2, 1e-12);
    const double inside[] = {1, 0.5};
    const double behind[] = {-1, 0};
    const double nothing[] = {0, 0};
    EXPECT_TRUE(right.containsDirection(inside, 1e-12));
    EXPECT_FALSE(right.containsDirection(behind, 1e-12));
    // A line counts in both senses: (-1, 0) is outside, but its opposite (1, 0) is inside.
    EXPECT_TRUE(right.containsLine(behind, 1e-12));
    EXPECT_TRUE(right.containsDirection(nothing, 1e-12));
}

TEST(Kernel, PlaneConesAgreeWithTheirArcsOfDirections) {
    // In the plane a cone is the arc of directions from that of axis - g to that of axis + g.
    struct Arc {
        double start;
        double width;

        bool holds(double angle) const {
            // remainder() gives a value from -pi to pi, and a negative one is raised by a full
            // turn. With start 3 and angle -3 the difference of -6 becomes about 0.28, so an arc
            // across the seam at pi works.
            const double past = std::remainder(angle - start, 2 * kPi);
            return (past < 0 ? past + 2 * kPi : past) <= width;
        }
        bool meets(const Arc& other) const {
            // If neither end of the other arc lies in this one, they can still meet when the other
            // encloses this one; testing one start is enough for that.
            return holds(other.start) || holds(other.start + other.width) || other.holds(start);
        }
        // Gaps are taken modulo pi, not 2 pi, because the test also compares one arc with the
        // reverse of the other.
        double nearestGapTo(const Arc& other) const {
            double nearest = INFINITY;
            for (const double mine : {start, start + width}) {
                for (const double theirs : {other.start, other.start + other.width})
                    nearest = std::min(nearest, std::abs(std::remainder(mine - theirs, kPi)));
            }
            return nearest;
        }
    };
    const auto arcOf = [](const NmCone& cone) {
        const NmVector left = cone.axis() - cone.generator(0);
        const NmVector right = cone.axis() + cone.generator(0);
        const double from = std::atan2(left[1], left[0]);
        const double turn = std::remainder(std::atan2(right[1], right[0]) - from, 2 * kPi);
        // The arc always has to run counterclockwise with a width of at least 0. When the
        // generator points the other way, turn is negative and the other end becomes the start.
        return turn >= 0 ? Arc{from, turn} : Arc{from + turn, -turn};
    };

    RandomGeometry random;
    for (int round = 0; round < 2000; ++round) {
        NmCone cones[2];
        for (NmCone& cone : cones) {
            const double axis[] = {random.number(), random.number()};
            const double spread = 0.8 * random.number();
            // The generator is the axis turned by a right angle and scaled by at most 0.8, so a
            // cone opens by at most about 77 degrees and never reaches around the origin.
            const double generator[] = {-axis[1] * spread, axis[0] * spread};
            const double* const generators[] = {generator};
            cone.set(2, axis, 1, generators);
        }
        const Arc first = arcOf(cones[0]);
        const Arc second = arcOf(cones[1]);
        // When two ends nearly coincide or are nearly opposite, rounding decides the answer, so
        // such rounds are left out.
        if (first.nearestGapTo(second) < 1e-6) continue;
        const Arc reversed{second.start + kPi, second.width};
        const bool disjoint = !first.meets(second);
        EXPECT_EQ(cones[0].isDisjoint(cones[1], 1e-12), disjoint) << round;
        // Separated is stricter than disjoint: the second cone must also miss the first when it is
        // reversed.
        EXPECT_EQ(cones[0].isSeparated(cones[1], 1e-12), disjoint && !first.meets(reversed))
            << round;
    }
}

TEST(Kernel, TangentCones) {
    // Samples lie 22.5 degrees apart and the tangent leads the point by 90, so samples 0 to 4 have
    // tangents from 90 to 180 degrees.
    const NmPointList circle = circleSamples(2 * kPi, 16);
    const auto coneOf = [&](int first, int last) {
        NmCone cone;
        EXPECT_TRUE(nmTangentCone(circle, 2, first, last, cone));
        return cone;
    };
    const NmCone quarter = coneOf(0, 4);
    EXPECT_NEAR(quarter.angle(), kPi / 2, 1e-9);
    const double backwards[] = {1, -2};
    EXPECT_FALSE(quarter.containsDirection(backwards, 1e-12));
    EXPECT_TRUE(quarter.containsLine(backwards, 1e-12));
    EXPECT_FALSE(quarter.isDisjoint(coneOf(3, 6), 1e-12));
    // Samples 5 to 7 have tangents from 202.5 to 247.5 degrees, reversed 22.5 to 67.5, which miss
    // the quarter both ways. Samples 9 to 11, reversed, run from 112.5 to 157.5 degrees and fall
    // inside it.
    EXPECT_TRUE(quarter.isSeparated(coneOf(5, 7), 1e-12));
    EXPECT_TRUE(quarter.isDisjoint(coneOf(9, 11), 1e-12));
    EXPECT_FALSE(quarter.isSeparated(coneOf(9, 11), 1e-12));
    NmCone whole;
    EXPECT_FALSE(nmTangentCone(circle, 2, 0, 16, whole));
}

TEST(Kernel, BisectionEndsAtLargeParametersAndAtRootEnds) {
    double root = 0;
    // The jump never takes the value 0, so the search can only end by narrowing the bracket around
    // 5000.3, where doubles lie about 1e-12 apart.
    const NmRealFunction jump([](double x) { return x < 5000.3 ? -1.0 : 1.0; }, 5000, 5001);
    ASSERT_TRUE(jump.findRoot(root, 1e-10));
    EXPECT_NEAR(root, 5000.3, 1e-11);
    ASSERT_TRUE(NmRealFunction(sine, 0, 1).findRoot(root, 1e-10));
    // A root exactly at an end has to be returned as it is, without a sign change to lead to it.
    EXPECT_EQ(root, 0);
    EXPECT_FALSE(NmRealFunction(cosine, 0, 1).findRoot(root, 1e-10));
    ASSERT_TRUE(NmDiffRealFunction(sine, cosine, 2.5, 4).findRoot(root, 1e-10));
    EXPECT_NEAR(root, kPi, 1e-9);

    // No double comes within 1e-26 of the root, so only a bracket that stops shrinking ends it.
    const auto square = [](double x) { return x * x - 5000001; };
    ASSERT_TRUE(NmRealFunction(square, 2000, 3000).findRoot(root, 1e-26));
    EXPECT_NEAR(root, std::sqrt(5000001.0), 1e-9);
    ASSERT_TRUE(NmDiffRealFunction(
                    square, [](double x) { return 2 * x; }, 2000, 3000)
                    .findRoot(root, 1e-26));
    EXPECT_NEAR(root, std::sqrt(5000001.0), 1e-9);
}

TEST(Kernel, CollectsEachRootOnceAndGivesUpOnNonsense) {
    NmVector roots;
    NmDiffRealFunction(sine, cosine, 0, 10).findRoots(10, roots, 1);
    expectNear(roots, {0, kPi, 2 * kPi, 3 * kPi});
    // With one step over [-1, 2] both ends are positive, so signs alone show nothing. The slope
    // has to reveal the two roots, which are only 0.02 apart.
    NmDiffRealFunction([](double x) { return x * x - 1e-4; }, [](double x) { return 2 * x; }, -1, 2)
        .findRoots(1, roots, 1);
    expectNear(roots, {-0.01, 0.01});
    // Two steps put a sample exactly on the root, which both halves could claim; it must be listed
    // once.
    NmDiffRealFunction([](double x) { return x - 0.5; }, [](double) { return 1.0; }, 0, 1)
        .findRoots(2, roots, 1);
    expectNear(roots, {0.5});
    // These slopes contradict a function that is constantly 1. The search has to give up and also
    // clear the root left in the list by the call before.
    for (const double slope : {double(NAN), 1e30}) {
        NmDiffRealFunction([](double) { return 1.0; }, [=](double) { return slope; }, 0, 1)
            .findRoots(2, roots, 1);
        EXPECT_EQ(roots.length(), 0);
    }
}

TEST(Kernel, MinimaInsideAndAtTheEnds) {
    for (const double center : {-1.0, 0.05, 0.4, 0.95, 2.0}) {
        const auto bowl = [=](double x) { return std::cosh(x - center); };
        double x = 0;
        double fx = 0;
        ASSERT_TRUE(NmDiffRealFunction(
                        bowl, [=](double t) { return std::sinh(t - center); }, 0, 1)
                        .minimizeInInterval(x, fx, 1e-10));
        // A centre outside [0, 1] puts the minimum at the nearer end: -1 gives 0, and 2 gives 1.
        EXPECT_NEAR(x, std::clamp(center, 0.0, 1.0), 1e-6);
    }
    double a = 0;
    double x = 0;
    double b = 1;
    double fx = 0;
    EXPECT_TRUE(NmRealFunction([](double t) { return (t - 0.4) * (t - 0.4); }, a, b)
                    .minimize(a, x, b, fx, 1e-10));
    EXPECT_NEAR(x, 0.4, 1e-5);
}

TEST(Kernel, Integrals) {
    double result = 0;
    double error = 0;
    double trouble = 0;
    // The return value counts steps, up to the limit given as the fourth argument; a constant is
    // done after 5.
    EXPECT_EQ(
        NmRealFunction([](double) { return 1.0; }, 0, 1).rombergIntegrate(0, 1, result, 20, 1e-6),
        5);
    EXPECT_LE(NmRealFunction(sine, 0, kPi).rombergIntegrate(0, kPi, result, 20, 1e-10), 20);
    EXPECT_NEAR(result, 2, 1e-9);

    // The speed along an ellipse with half-axes 2 and 1, so the integral over a full turn is its
    // perimeter.
    const NmRealFunction ellipseSpeed([](double t) { return std::hypot(2 * sine(t), cosine(t)); },
                                      0, 2 * kPi);
    ASSERT_TRUE(ellipseSpeed.integrate(0, 2 * kPi, result, 1e-10, error, trouble));
    EXPECT_NEAR(result, 9.688448220548, 1e-9);
    EXPECT_FALSE(ellipseSpeed.integrate(0, NAN, result, 1e-10, error, trouble));
    EXPECT_FALSE(NmRealFunction([](double x) { return 1 / x; }, 0, 1)
                     .integrate(0, 1, result, 1e-10, error, trouble));
    // After a failure trouble tells where it happened, here at the pole of 1 / x.
    EXPECT_NEAR(trouble, 0, 1e-6);

    const NmRealFunction cube([](double x) { return x * x * x; }, 0, 2);
    ASSERT_TRUE(cube.integrate(0, 2, result, 1e-8, error, trouble));
    // Far closer than the 1e-8 that was asked for, since the rule has to be exact for a cubic: 2^4
    // / 4 = 4.
    EXPECT_NEAR(result, 4, 1e-14);
    EXPECT_EQ(trouble, 0);
    // With a result of 0 there is no size to measure a relative error against, yet the integration
    // has to succeed.
    ASSERT_TRUE(NmRealFunction([](double) { return 0.0; }, 0, 1)
                    .integrate(0, 1, result, 1e-8, error, trouble));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error, 0);
}

TEST(Kernel, MinimisesSeveralVariablesWithinBounds) {
    const auto bowl = [](const NmVector& p) {
        return std::pow(p[0] - 1, 2) + 10 * std::pow(p[1] - p[0], 2);
    };
    const auto gradient = [](const NmVector& p) {
        return NmVector{2 * (p[0] - 1) - 20 * (p[1] - p[0]), 20 * (p[1] - p[0])};
    };
    double value = 0;
    for (const double upper : {3.0, 0.5}) {
        // The start lies outside the box, since -9 is below the bound of -2, and has to be brought
        // in first.
        NmVector point{-9, 0.3};
        EXPECT_TRUE(NmDiffMultiFunction(bowl, gradient, {-2, -2}, {upper, 3})
                        .minimize(point, value, 1e-10));
        // The second variable follows the first, so both end at 1, or both at 0.5 when the upper
        // bound stops the first one there.
        expectNear(point, NmVector(2, std::min(upper, 1.0)), 1e-4);
    }

    const NmMultiFunction plain(bowl, {-2, -2}, {3, 3});
    NmVector point{0, 0};
    NmVector direction{1, 1};
    EXPECT_EQ(plain.lineSearch(point, direction, value, 1e-10), NmMultiFunction::kMovedToMinimum);
    expectNear(point, {1, 1}, 1e-4);
    point = {3, 3};
    // From the corner (3, 3) the direction (1, 1) leaves the box at once.
    EXPECT_EQ(plain.lineSearch(point, direction, value, 1e-10), NmMultiFunction::kBlocked);

    const NmDiffMultiFunction smooth(bowl, gradient, {-2, -2}, {3, 3});
    point = {0, 0};
    // The slope along the first variable is -2 at the origin, so this direction leads uphill. The
    // point has to stay exactly where it was, and value still has to be set.
    direction = {-1, 0};
    EXPECT_EQ(smooth.lineSearch(point, direction, value, 1e-10), NmMultiFunction::kNoDecrease);
    expectNear(point, {0, 0}, 0);
    EXPECT_EQ(value, bowl(point));
    point = {-5, 9};
    direction = {1, 0};
    EXPECT_TRUE(smooth.minimize(point, value, 1e-10));
    expectNear(point, {1, 1}, 1e-4);
}

TEST(Kernel, BoxedQuadraticMinimaMatchTheBestActiveSet) {
    RandomGeometry random;
    for (int round = 0; round < 500; ++round) {
        // a dx^2 + 2 b dx dy + c dy^2 about a centre, positive definite, over the square [-1, 1]^2.
        const double a = 0.2 + 3 * std::abs(random.number());
        const double c = 0.2 + 3 * std::abs(random.number());
        // Keeps b^2 at or below 0.81 a c, so the form is positive definite and has a single
        // minimum.
        const double b = 0.9 * std::sqrt(a * c) * random.number();
        const KxGePoint2d center(random.number(3), random.number(3));
        const auto valueAt = [=](double x, double y) {
            const double dx = x - center.x;
            const double dy = y - center.y;
            return a * dx * dx + 2 * b * dx * dy + c * dy * dy;
        };

        // The minimum is the centre, or the best point of an edge, or a corner.
        double least = INFINITY;
        KxGePoint2d best;
        const auto consider = [&](double x, double y) {
            if (std::abs(x) > 1 || std::abs(y) > 1 || !(valueAt(x, y) < least)) return;
            least = valueAt(x, y);
            best.set(x, y);
        };
        consider(center.x, center.y);
        for (const double side : {-1.0, 1.0}) {
            // On an edge with fixed x the slope in y vanishes at dy = -b dx / c. The function is
            // convex along the edge, so clamping gives its best point. With a = c = 1, b = 0.5,
            // centre (3, 0) and x = 1, dx is -2, y is 1 and the value is 4 - 2 + 1 = 3.
            consider(side, std::clamp(center.y - b * (side - center.x) / c, -1.0, 1.0));
            consider(std::clamp(center.x - b * (side - center.y) / a, -1.0, 1.0), side);
            for (const double other : {-1.0, 1.0}) consider(side, other);
        }

        const NmDiffMultiFunction function(
            [&](const NmVector& p) { return valueAt(p[0], p[1]); },
            [=](const NmVector& p) {
                const double dx = p[0] - center.x;
                const double dy = p[1] - center.y;
                return NmVector{2 * (a * dx + b * dy), 2 * (b * dx + c * dy)};
            },
            {-1, -1}, {1, 1});
        NmVector point{random.number(), random.number()};
        double value = 0;
        ASSERT_TRUE(function.minimize(point, value, 1e-10)) << round;
        EXPECT_NEAR(value, least, 1e-6 * (1 + least)) << round;
        // Near a minimum the value changes with the square of the distance, so the point is known
        // less exactly than the value.
        expectNear(point, {best.x, best.y}, 1e-3);
    }
}

TEST(Kernel, OneVariableMinimaMatchTheirClosedForms) {
    // f(t) = (t - c)^2 + t^4 has its minimum where 2 (t - c) + 4 t^3 = 0.
    for (const double center : {-3.0, -0.2, 0.1, 0.45, 0.8, 4.0}) {
        const auto f = [=](double t) { return (t - center) * (t - center) + std::pow(t, 4); };
        const auto slope = [=](double t) { return 2 * (t - center) + 4 * std::pow(t, 3); };
        NmVector stationary;
        // This is the slope, written from the constant term upwards. Its own derivative, 2 + 12
        // t^2, is positive, so there is exactly one real root.
        NmPolynomial({-2 * center, 2, 0, 4}).realRoots(stationary);
        ASSERT_EQ(stationary.length(), 1);
        // For the centre -3 the root is -1, since 6 - 2 - 4 = 0, and the interval cuts it to -0.5.
        const double expected = std::clamp(stationary[0], -0.5, 1.0);

        double a = -0.5;
        double x = 0;
        double b = 1;
        double fx = 0;
        ASSERT_TRUE(NmRealFunction(f, a, b).minimize(a, x, b, fx, 1e-12)) << center;
        EXPECT_NEAR(x, expected, 1e-5) << center;
        // Compared exactly: fx must belong to the x that is returned, not to an earlier trial
        // point.
        EXPECT_EQ(fx, f(x));
        // The first search moved the ends of the bracket, so they are set again for the second.
        a = -0.5;
        b = 1;
        ASSERT_TRUE(NmDiffRealFunction(f, slope, a, b).minimize(a, x, b, fx, 1e-12)) << center;
        EXPECT_NEAR(x, expected, 1e-6) << center;
        EXPECT_EQ(fx, f(x));
    }

    double a = 0;
    double x = 0.5;
    double b = 1;
    double fx = 0;
    const NmDiffRealFunction rising([](double t) { return 1 + t; }, [](double) { return 1.0; }, 0,
                                    1);
    EXPECT_TRUE(rising.minimizeBracketed(a, x, b, fx, 1e-10));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(fx, 1);
}

TEST(Kernel, PolynomialRootsAreDistinctAndReal) {
    // A repeated root is listed once, as for (x - 1)^2 (x - 3). The order is that of the solver,
    // hence 1, 3, 2. In the last case the cubic term is negligible, and the far root near -1e13 is
    // left out.
    const std::pair<NmVector, NmVector> cases[] = {
        {{2, -3, 1}, {1, 2}},     {{1, 0, 1}, {}},
        {{1, -2, 1}, {1}},        {{-6, 11, -6, 1}, {1, 3, 2}},
        {{0, 1, 0, 1}, {0}},      {{-1, 1, -1, 1}, {1}},
        {{-3, 7, -5, 1}, {1, 3}}, {{2, -3, 1, 1e-13}, {1, 2}},
    };
    for (const auto& [coefficients, expected] : cases) {
        NmVector roots;
        NmPolynomial(coefficients).realRoots(roots);
        expectNear(roots, expected, 1e-7);
    }
}

TEST(Kernel, PolynomialsGiveBackTheRootsTheyWereMadeFrom) {
    RandomGeometry random;
    for (int round = 0; round < 2000; ++round) {
        std::vector<double> roots(1 + round % 4);
        for (double& root : roots) root = random.number(3);
        std::ranges::sort(roots);
        // Roots closer than 0.01 would be hard to tell from a repeated one, so such draws are
        // skipped.
        if (std::ranges::adjacent_find(roots, [](double a, double b) { return b - a < 1e-2; }) !=
            roots.end())
            continue;

        // The product of (x - r) over the roots, times a quadratic without real roots every
        // other round.
        std::vector<double> coefficients{random.number() < 0 ? -1.0 : 1.0};
        const auto multiply = [&](const std::vector<double>& factor) {
            // The product is built apart, because coefficients is still being read: {-2, 1} times
            // {-3, 1} gives {6, -5, 1}.
            std::vector<double> product(coefficients.size() + factor.size() - 1);
            for (std::size_t i = 0; i < coefficients.size(); ++i) {
                for (std::size_t j = 0; j < factor.size(); ++j)
                    product[i + j] += coefficients[i] * factor[j];
            }
            coefficients = product;
        };
        for (const double root : roots) multiply({-root, 1});
        if (round % 8 >= 4) {
            const double real = random.number(3);
            const double imaginary = 0.1 + std::abs(random.number(3));
            // The discriminant is -4 imaginary^2, and imaginary is at least 0.1, so this factor
            // adds no real root nor one that is nearly real.
            multiply({real * real + imaginary * imaginary, -2 * real, 1});
        }
        // Leaves degrees 3 to 6: a single root only takes part together with the quadratic.
        if (coefficients.size() < 4) continue;

        NmVector found;
        NmPolynomial(NmVector(static_cast<int>(coefficients.size()), coefficients.data()))
            .realRoots(found);
        std::ranges::sort(found);
        expectNear(found, NmVector(static_cast<int>(roots.size()), roots.data()), 1e-6);
    }
}

TEST(Kernel, TrigonometricEquationsHaveASolutionAtEverySignChange) {
    NmVector angles;
    // cos t + 1 touches zero at pi without changing sign, and still has to give one solution.
    NmTrigEquation(1, 0, 1, 1e-12).solve(angles);
    expectNear(angles, {kPi});
    // cos^2 t - sin^2 t is cos 2t, which vanishes at the odd multiples of pi / 4.
    NmTrigEquation(1, 0, -1, 0, 0, 0, 1e-12).solve(angles);
    expectNear(angles, {kPi / 4, -kPi / 4, 1.25 * kPi, 0.75 * kPi});

    RandomGeometry random;
    for (int round = 0; round < 500; ++round) {
        const KxGeVector3d square = random.vector();
        const KxGeVector3d linear = random.vector();
        const NmTrigEquation equation(square.x, square.y, square.z, linear.x, linear.y, linear.z,
                                      1e-12);
        const auto valueAt = [&](double t) {
            const double c = cosine(t);
            const double s = sine(t);
            return square.dotProduct({c * c, c * s, s * s}) + linear.dotProduct({c, s, 1});
        };
        int signChanges = 0;
        // Walks one full turn in 2000 steps; each product below zero marks a crossing between two
        // neighbouring samples.
        for (int i = 0; i < 2000; ++i)
            signChanges += valueAt(i * kPi / 1000) * valueAt((i + 1) * kPi / 1000) < 0;
        equation.solve(angles);
        EXPECT_EQ(angles.length(), signChanges) << round;
        // Putting the angle back into the equation makes it irrelevant which turn the solver
        // chose, -pi / 4 or 7 pi / 4.
        for (const double angle : angles) EXPECT_NEAR(valueAt(angle), 0, 1e-9);
    }
}
