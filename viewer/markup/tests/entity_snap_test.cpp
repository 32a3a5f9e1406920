/*
 * Checks how a cursor position snaps to segments and arcs, and how a polyline bulge becomes an
 * arc. The snap functions take the cursor by reference and overwrite it with the point found, so
 * each case starts from a fresh copy. The bulge tests work out centre, radius and angles by hand,
 * and one passes its arc on to the snap function to see which side of the chord it is on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "viewer/markup/measure/measuring_tools.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Where found is 0, the expected point is the cursor itself, which has to come back untouched.
struct SegmentCase {
    Vec2 cursor;
    Vec3 start, end;
    std::uint16_t kinds;
    int found;
    Vec2 point;
};

TEST(EntitySnap, SegmentsGiveTheirEndsMidpointAndFoot) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{10, 0, 0};
    // From (12, 1) the foot would fall at x = 12, beyond the segment, so the end (10, 0) is given.
    // From (5, 2) both ends are equally far, and the second one wins.
    const SegmentCase cases[] = {
        {{3, 4}, a, b, kSnapNearestPoint, 1, {3, 0}},
        {{3, 4}, a, b, kSnapEndPoint, 1, {0, 0}},
        {{3, 4}, a, b, kSnapMidPoint, 1, {5, 0}},
        {{12, 1}, a, b, kSnapNearestPoint, 1, {10, 0}},
        {{5, 2}, a, b, kSnapEndPoint, 1, {10, 0}},
        {{7, 3}, {2, -5, 0}, {2, 5, 0}, kSnapNearestPoint, 1, {2, 3}},
        {{3, 4}, a, b, kSnapCentrePoint, 0, {3, 4}},
        {{3, 4}, a, b, SNAP_INTERSECTION, 0, {3, 4}},
    };
    for (const SegmentCase& c : cases) {
        Vec2 point = c.cursor;
        EXPECT_EQ(QvSnapToSegment(point, c.start, c.end, c.kinds), c.found) << c.kinds;
        EXPECT_NEAR(point.x, c.point.x, 1e-12) << c.kinds << " " << c.cursor.x;
        EXPECT_NEAR(point.y, c.point.y, 1e-12) << c.kinds << " " << c.cursor.x;
    }
}

TEST(EntitySnap, ArcsGiveTheirEndsMidpointCentreAndNearestPoint) {
    struct ArcCase {
        Vec2 cursor;
        double start, end;
        std::uint16_t kinds;
        Vec2 point;
    };
    // The arc from 350 to 10 degrees passes through zero, so its midpoint is at 0 degrees and not
    // at 180. In the last case the cursor is 6 from the centre but about 7.8 from the nearest
    // point of the upper half circle, so the centre wins.
    const ArcCase cases[] = {
        {{3, 4}, 0, 2 * std::numbers::pi, kSnapNearestPoint, {3, 4}},
        {{3, 4}, 0, 2 * std::numbers::pi, kSnapCentrePoint, {0, 0}},
        {{6, 1}, 350 * kDegree, 10 * kDegree, kSnapMidPoint, {5, 0}},
        {{-6, 1}, 0, std::numbers::pi, kSnapEndPoint, {-5, 0}},
        {{0, -6}, 0, std::numbers::pi, kSnapNearestPoint | kSnapCentrePoint, {0, 0}},
    };
    for (const ArcCase& c : cases) {
        Vec2 point = c.cursor;
        EXPECT_EQ(QvSnapToArc(point, {0, 0, 0}, 5, c.start, c.end, c.kinds), 1);
        EXPECT_NEAR(point.x, c.point.x, 1e-9) << c.kinds << " " << c.start;
        EXPECT_NEAR(point.y, c.point.y, 1e-9) << c.kinds << " " << c.start;
    }
}

TEST(EntitySnap, ABulgeOfOneIsAHalfCircle) {
    DwgEntRecord first{};
    DwgEntRecord second{};
    first.vertex.point = {0, 0, 2};
    // A bulge is the tangent of a quarter of the arc's angle, so 1 stands for 180 degrees. The
    // chord of length 2 is then the diameter, which gives radius 1 and centre (1, 0).
    first.vertex.bulge = 1;
    second.vertex.point = {2, 0, 2};
    DwgArc arc{};
    QvBulgeToArc(first, second, arc);
    EXPECT_NEAR(arc.centre.x, 1, 1e-12);
    EXPECT_NEAR(arc.centre.y, 0, 1e-12);
    EXPECT_EQ(arc.centre.z, 2);
    EXPECT_NEAR(arc.radius, 1, 1e-12);
    EXPECT_NEAR(arc.startAngle, std::numbers::pi, 1e-12);
    EXPECT_NEAR(arc.endAngle, 0, 1e-12);
    // Counter-clockwise from the first vertex to the second: below the chord.
    Vec2 point{1, -3};
    QvSnapToArc(point, arc.centre, arc.radius, arc.startAngle, arc.endAngle, kSnapMidPoint);
    EXPECT_NEAR(point.y, -1, 1e-12);
}

TEST(EntitySnap, ANegativeBulgeTurnsTheOtherWay) {
    DwgEntRecord first{};
    DwgEntRecord second{};
    first.vertex.point = {0, 0, 0};
    first.vertex.bulge = -std::tan(std::numbers::pi / 8);  // a quarter circle
    second.vertex.point = {1, 1, 0};
    DwgArc arc{};
    QvBulgeToArc(first, second, arc);
    // Clockwise from the first vertex to the second: above the chord, about (1, 0).
    EXPECT_NEAR(arc.centre.x, 1, 1e-12);
    EXPECT_NEAR(arc.centre.y, 0, 1e-12);
    EXPECT_NEAR(arc.radius, 1, 1e-12);
    // Arcs are stored counter-clockwise, so a clockwise one has its ends swapped: it starts at the
    // second vertex (1, 1), at 90 degrees, and ends at the first, at 180.
    EXPECT_NEAR(arc.startAngle, std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle, std::numbers::pi, 1e-12);
}

}  // namespace
