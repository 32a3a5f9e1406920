/*
 * Compares the surfaces with closed formulas written out independently in the tests. Each case
 * pairs a surface with a function giving its point, normal and curvatures at (u, v), and random
 * samples run through both. Further tests pin down the default surfaces, the wrapping of angles
 * into distant ranges, and survival of extreme input. The surfaces are tilted and moved off the
 * origin, so that a mixed-up axis or a forgotten centre shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "geometry/curves/line.h"
#include "geometry/foundation/constants.h"
#include "geometry/surfaces/cone.h"
#include "geometry/surfaces/cylinder.h"
#include "geometry/surfaces/point_on_surface.h"
#include "geometry/surfaces/sphere.h"
#include "geometry/surfaces/torus.h"

namespace {

using KxGe::kPi;
using Point = KxGePoint3d;
using Vector = KxGeVector3d;

constexpr double kClose = 1e-9;
constexpr int kSamples = 200;

/// What a surface must give at (u, v), worked out from its definition alone.
struct Expected {
    Point point;
    Vector outward;
    double gaussian = 0;
    // Without sign, because reversing the normal negates the mean curvature, while the Gaussian
    // one stays the same.
    double absMean = 0;
};

// The directions ref, third and axis form a right-handed set of unit vectors. round gives the unit
// direction at angle u, starting at ref and passing third after a quarter turn.
struct Frame {
    Point center;
    Vector axis;
    Vector ref;
    Vector third;
    Vector round(double u) const { return ref * std::cos(u) + third * std::sin(u); }
};

Frame frameOf(const Point& center, const Vector& axis, const Vector& ref) {
    // axis and ref must not be parallel, or the cross product has no direction. For z and x it
    // gives y.
    return {center, axis, ref, axis.crossProduct(ref).normal()};
}

// The surface is reached through a function, so it is built on first use. Samples take v from
// vFrom to vTo, a span chosen per surface.
struct Case {
    const char* name;
    std::function<const KxGeSurface&()> surface;
    std::function<Expected(double, double)> expected;
    double vFrom;
    double vTo;
};

/// Gaussian and mean curvature from the two fundamental forms of the evaluated derivatives.
std::pair<double, double> curvatures(const KxGeVector3dArray& d, const Vector& normal) {
    // Expects the five derivatives of an order 2 evaluation, in the order Du, Duu, Dv, Dvv, Duv.
    const Vector du = d[0];
    const Vector duu = d[1];
    const Vector dv = d[2];
    const Vector dvv = d[3];
    const Vector duv = d[4];
    // e, f and g measure lengths and angles on the surface; l, m and n measure how it bends
    // towards the normal.
    const double e = du.dotProduct(du);
    const double f = du.dotProduct(dv);
    const double g = dv.dotProduct(dv);
    const double l = duu.dotProduct(normal);
    const double m = duv.dotProduct(normal);
    const double n = dvv.dotProduct(normal);
    // The squared length of Du x Dv. It is zero at a sphere's pole or a cone's apex, so samples
    // must keep away from those.
    const double area = e * g - f * f;
    // On the cylinder of radius 0.75, e and g are 0.5625, l is -0.75 and f, m and n are 0. That
    // gives Gaussian 0 and mean -0.667, whose size is 1 / (2 * 0.75).
    return {(l * n - m * m) / area, (e * n - 2 * f * m + g * l) / (2 * area)};
}

const Vector kTilted = Vector(1, 2, 3).normal();
const Vector kTiltedRef = kTilted.perpVector();

const KxGeSphere& sphere() {
    // The range of v ends just short of the poles at about 1.571, and the samples stop at 1.4.
    static const KxGeSphere surface(1.5, {1, -2, 3}, kTilted, kTiltedRef, -kPi, kPi, -1.5, 1.5);
    return surface;
}

Expected sphereAt(double u, double v) {
    const Frame frame = frameOf({1, -2, 3}, kTilted, kTiltedRef);
    const Vector out = frame.round(u) * std::cos(v) + frame.axis * std::sin(v);
    // Both principal curvatures are 1 / 1.5, so their product is 0.444 and their mean 0.667.
    return {frame.center + out * 1.5, out, 1 / (1.5 * 1.5), 1 / 1.5};
}

const KxGeCylinder& cylinder() {
    static const KxGeCylinder surface(0.75, {4, 0, -1}, kTilted, kTiltedRef, {-3, 3}, -kPi, kPi);
    return surface;
}

Expected cylinderAt(double u, double v) {
    const Frame frame = frameOf({4, 0, -1}, kTilted, kTiltedRef);
    // v counts height in radii, so v = 2 lies 1.5 along the axis.
    return {frame.center + frame.round(u) * 0.75 + frame.axis * (0.75 * v), frame.round(u), 0,
            1 / (2 * 0.75)};
}

// Cosine and sine of one angle, so their squares must add up to 1: 0.64 + 0.36.
constexpr double kConeCosine = 0.8;
constexpr double kConeSine = 0.6;
constexpr double kConeRadius = 2.5;

const KxGeCone& cone() {
    static const KxGeCone surface(kConeCosine, kConeSine, {0, 1, 0}, kConeRadius, kTilted);
    return surface;
}

Expected coneAt(double u, double v) {
    const Frame frame = frameOf({0, 1, 0}, kTilted, kTilted.perpVector());
    // v counts distance along the slant in units of the base radius. From v = 0 to 1 the radius
    // grows by 1.5 and the height by 2, a slant of 2.5. The apex is at v = -1.667, below the
    // sampled start of -1, where the radius is still 1.
    const double away = kConeRadius + kConeRadius * kConeSine * v;
    const double height = kConeRadius * kConeCosine * v;
    // Perpendicular to the slant: 0.8 * 0.6 - 0.6 * 0.8 = 0.
    const Vector out = frame.round(u) * kConeCosine - frame.axis * kConeSine;
    return {frame.center + frame.round(u) * away + frame.axis * height, out, 0,
            kConeCosine / (2 * away)};
}

constexpr double kMajor = 3;
constexpr double kMinor = 0.8;

const KxGeTorus& torus() {
    static const KxGeTorus surface(kMajor, kMinor, {-1, 0, 2}, kTilted);
    return surface;
}

Expected torusAt(double u, double v) {
    // The surface was built without a reference axis, so this relies on the constructor choosing
    // perpVector as well.
    const Frame frame = frameOf({-1, 0, 2}, kTilted, kTilted.perpVector());
    const Vector out = frame.round(u) * std::cos(v) + frame.axis * std::sin(v);
    const double away = kMajor + kMinor * std::cos(v);
    // Positive on the outside and negative on the inside of the ring: 1 / (0.8 * 3.8) = 0.329 at v
    // = 0, but -1 / (0.8 * 2.2) = -0.568 at v = pi.
    const double gaussian = std::cos(v) / (kMinor * away);
    // Needs no absolute value: 1 / 0.8 = 1.25 outweighs the second term, which is never below -1 /
    // 2.2 = -0.455.
    const double mean = (1 / kMinor + std::cos(v) / away) / 2;
    return {frame.center + frame.round(u) * kMajor + out * kMinor, out, gaussian, mean};
}

const Case kCases[] = {
    {"sphere", sphere, sphereAt, -1.4, 1.4},
    {"cylinder", cylinder, cylinderAt, -3, 3},
    {"cone", cone, coneAt, -1, 3},
    {"torus", torus, torusAt, -3, 3},
};

// Random parameters inside the limits, away from the seam, checked against the closed forms.
TEST(ClosedForms, PointsNormalsAndCurvaturesMatch) {
    // The fixed seed repeats the same samples in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const KxGeSurface& surface = c.surface();
        for (int i = 0; i < kSamples; ++i) {
            // Stays between -3 and 3, short of pi, where two values of u would describe the same
            // point.
            const double u = -3 + 6 * unit(random);
            const double v = c.vFrom + (c.vTo - c.vFrom) * unit(random);
            const Expected expected = c.expected(u, v);
            KxGeVector3dArray derivatives;
            Vector normal;
            const Point point = surface.evalPoint({u, v}, 2, derivatives, normal);
            // Stops the test at once, since the normal and curvatures mean little at a wrong
            // point.
            ASSERT_LT(point.distanceTo(expected.point), kClose) << u << " " << v;
            EXPECT_LT((normal - expected.outward).length(), kClose) << u << " " << v;
            const auto [gaussian, mean] = curvatures(derivatives, normal);
            EXPECT_NEAR(gaussian, expected.gaussian, kClose) << u << " " << v;
            EXPECT_NEAR(std::abs(mean), expected.absMean, kClose) << u << " " << v;

            const KxGePoint2d param = surface.paramOf(expected.point);
            EXPECT_NEAR(param.x, u, kClose) << u << " " << v;
            EXPECT_NEAR(param.y, v, kClose) << u << " " << v;
            // A short step outwards keeps the starting point the nearest one, even on the inner
            // side of the torus.
            const Point outside = expected.point + expected.outward * 0.1;
            EXPECT_LT(surface.closestPointTo(outside).distanceTo(expected.point), kClose);
        }
    }
}

TEST(ClosedForms, DefaultSurfacesAnswerWorkedValues) {
    const KxGeCylinder cylinder;
    KxGePointOnSurface onCylinder;
    cylinder.getClosestPointTo(Point(5, 7, 0), onCylinder);
    EXPECT_EQ(onCylinder.point(), Point(2, 7, 0));
    // The default cylinder has radius 2 about the y axis, so height 7 becomes v = 7 / 2 = 3.5.
    EXPECT_EQ(onCylinder.parameter(), KxGePoint2d(0, 3.5));

    int count = 0;
    Point p[4];
    KxGeTorus().intersectWith(KxGeLine3d(Point(2, 0, 0), Vector::kYAxis), count, p[0], p[1], p[2],
                              p[3]);
    ASSERT_EQ(count, 2);
    // Taking the smaller distance accepts the two crossings in either order.
    EXPECT_LT(std::min(p[0].distanceTo({2, 0.5, 0}), p[1].distanceTo({2, 0.5, 0})), kClose);
    EXPECT_LT(std::min(p[0].distanceTo({2, -0.5, 0}), p[1].distanceTo({2, -0.5, 0})), kClose);

    const KxGeSphere sphere;
    EXPECT_EQ(sphere.northPole(), Point(0, 1, 0));
    // At the pole Du shrinks to zero, so Du x Dv gives no direction, yet the normal must still
    // point north.
    EXPECT_EQ(KxGePointOnSurface(sphere, {0, kPi / 2}).normal(), Vector(0, 1, 0));
    // The centre is equally far from the whole sphere; the point at u = v = 0 is the agreed
    // answer.
    EXPECT_EQ(sphere.closestPointTo(Point()), Point(1, 0, 0));
}

// A full turn of the angles wraps back by whole turns, however far off the angle starts.
TEST(ClosedForms, AnglesWrapIntoTheirRangeByWholeTurns) {
    const KxGeCylinder cylinder(1, {}, Vector::kZAxis, Vector::kXAxis, {}, 10, 10 + 2 * kPi);
    // The angle pi/2 needs two whole turns to enter the range from 10 to 16.28: 1.57 + 12.57 =
    // 14.14. One turn gives only 7.85.
    EXPECT_NEAR(cylinder.paramOf({0, 1, 0}).x, kPi / 2 + 4 * kPi, kClose);
    const KxGeSphere farSphere(1, {}, Vector::kZAxis, Vector::kXAxis, 1e6, 1e6 + 2 * kPi, -1, 1);
    const double u = farSphere.paramOf({0, 1, 0}).x;
    EXPECT_GE(u, 1e6 - 1e-6);
    EXPECT_LE(u, 1e6 + 2 * kPi + 1e-6);
    // Removes whole turns, so only the direction is compared. The tolerance is looser than kClose
    // because rounding grows with an angle near 1e6.
    EXPECT_NEAR(std::remainder(u - kPi / 2, 2 * kPi), 0, 1e-6);
}

// Values from a drawing arrive unchecked: every operation must return, whatever they hold.
TEST(ClosedForms, HostileValuesReturn) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // NaN makes ordered comparisons false, and squaring 1e300 overflows to infinity. Wrapping such
    // an angle one turn at a time would never end.
    const double values[] = {kNaN, kInf, -kInf, 1e300, -1e300, 0};
    for (const double x : values) {
        SCOPED_TRACE(x);
        const KxGeSphere sphere(x, {}, Vector::kZAxis, Vector::kXAxis, x, x, -x, x);
        const KxGeCylinder cylinder(x, {}, Vector::kZAxis, Vector::kXAxis, {-x, x}, x, 2 * x);
        const KxGeCone cone(x, x, {}, x, Vector::kZAxis);
        const KxGeTorus torus(x, x, {}, Vector::kZAxis, Vector::kXAxis, -x, x, x, -x);
        KxGeTorus turned;
        // At 1e300 adding 1 changes nothing, so the range has no width.
        turned.setAnglesInU(x, x + 1);
        const KxGeSurface* surfaces[] = {&sphere, &cylinder, &cone, &torus, &turned};
        const Point probes[] = {{x, 1, 2}, {1, 0, 0}, {0, 0, 0}};
        for (const KxGeSurface* surface : surfaces) {
            for (const Point& probe : probes) {
                // Results are ignored here and below; a crash or an endless loop is what would
                // fail the test.
                surface->paramOf(probe);
                surface->closestPointTo(probe);
                KxGeVector3dArray derivatives;
                Vector normal;
                surface->evalPoint({x, x}, 2, derivatives, normal);
                surface->evalPoint({1, -x}, 1, derivatives, normal);
            }
        }
        int count = 0;
        // Room for four points, as many as a line can share with a torus.
        Point p[4];
        const KxGeLine3d line(Point(x, 0, 0), Vector(1, x, 0));
        sphere.intersectWith(line, count, p[0], p[1]);
        cylinder.intersectWith(line, count, p[0], p[1]);
        cone.intersectWith(line, count, p[0], p[1]);
        torus.intersectWith(line, count, p[0], p[1], p[2], p[3]);
        KxGeTorus().intersectWith(line, count, p[0], p[1], p[2], p[3]);
    }
}

}  // namespace
