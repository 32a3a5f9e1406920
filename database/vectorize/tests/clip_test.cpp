/*
 * Checks clip boundaries and the triangle clipper against results worked out by hand. Most cases
 * use one concave polygon, because its notch makes a segment or triangle fall into several pieces.
 * Boundaries are tested for what they accept, for cuts in depth and for transforms that are pushed
 * and popped.
 */
#include <gtest/gtest.h>

#include "database/vectorize/clip/triangle_clipper.h"

namespace {

// The notch spans x from 2 to 4 above y = 2, which leaves an area of 36 - 8 = 28.
const KxGePoint2dArray kLetterU = {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}};

Ozra::ErrorStatus set(KxDbClipBoundary&& boundary, const KxGePoint2dArray& points) {
    return boundary.set(points, KxGeVector3d::kZAxis, {}, {}, nullptr);
}

// In order: two sides that cross, a side that runs back over another, three points on a line
// without area, a valid concave polygon, and a window whose two corners share their x.
TEST(ClipBoundary, PolygonsAreChecked) {
    EXPECT_EQ(set(KxDbClipPolygon(), {{0, 0}, {1, 1}, {1, 0}, {0, 1}}), Ozra::eInvalidInput);
    EXPECT_EQ(set(KxDbClipPolygon(), {{0, 0}, {2, 0}, {1, 0}, {1, 1}}), Ozra::eInvalidInput);
    EXPECT_EQ(set(KxDbClipPolygon(), {{0, 0}, {1, 1}, {2, 2}}), Ozra::eDegenerateGeometry);
    EXPECT_EQ(set(KxDbClipPolygon(), kLetterU), Ozra::eOk);
    EXPECT_EQ(set(KxDbClipWindow(), {{0, 0}, {0, 1}}), Ozra::eOk);
}

TEST(ClipBoundary, AManySidedPolygonIsCheckedForCrossingsAcrossIt) {
    constexpr int kSides = 20000;
    KxGePoint2dArray circle;
    for (int i = 0; i < kSides; ++i) {
        const double angle = KxGe::kTwoPi * i / kSides;
        circle.append({std::cos(angle), std::sin(angle)});
    }
    EXPECT_EQ(set(KxDbClipPolygon(), circle), Ozra::eOk);

    // Two points from far apart on the circle change places, so their long sides cross.
    std::swap(circle[10], circle[kSides / 2]);
    EXPECT_EQ(set(KxDbClipPolygon(), circle), Ozra::eInvalidInput);
}

TEST(ClipBoundary, AWindowCutsInDepthAndIsBoundedUnderRotation) {
    KxDbClipWindow window;
    window.set({{1, 1}, {-1, -1}}, KxGeVector3d::kZAxis, {}, {}, nullptr);
    EXPECT_EQ(window.setFrontClip(5), Ozra::eOk);
    // The back must lie below the front, so an equal depth is refused.
    EXPECT_EQ(window.setBackClip(5), Ozra::eOutOfRange);
    EXPECT_EQ(window.setBackClip(1), Ozra::eOk);
    EXPECT_EQ(window.clipSegment({{{0, 0, 6}, {1, 0, 9}}}), 0);
    // Height runs from 0 to 10 while x runs from 0 to 1, so the cuts at 1 and 5 fall at x = 0.1
    // and x = 0.5.
    EXPECT_EQ(window.clipSegment({{{0, 0, 0}, {1, 0, 10}}}), 1);
    EXPECT_EQ(window.outputPoints(), (KxGePoint3dArray{{0.1, 0, 1}, {0.5, 0, 5}}));

    KxDbExtents box;
    window.queryBounds(box, KxDbXform(KxGeMatrix3d::rotation(KxGe::kPi / 4, KxGeVector3d::kZAxis)));
    EXPECT_EQ(box.maxPoint(), KxGePoint3d(std::sqrt(2), std::sqrt(2), 5));
}

TEST(ClipBoundary, APolygonFollowsItsReference) {
    KxDbClipPolygon boundary;
    boundary.set(kLetterU, KxGeVector3d::kZAxis, {}, {}, nullptr);
    boundary.pushTransform(KxDbXform(KxGeMatrix3d::translation({10, 0, 0})));
    // The moved notch spans x from 12 to 14. Height is x - 9 along the segment, which gives two
    // pieces with heights 1 to 3 and 5 to 7.
    EXPECT_EQ(boundary.clipSegment({{{9, 4, 0}, {17, 4, 8}}}), 2);
    EXPECT_EQ(boundary.outputPoints(),
              (KxGePoint3dArray{{10, 4, 1}, {12, 4, 3}, {14, 4, 5}, {16, 4, 7}}));
    boundary.popTransform();
    EXPECT_TRUE(boundary.isPointInside({5, 2, 0}));
    // The point lies on the floor of the notch and counts as outside.
    EXPECT_FALSE(boundary.isPointInside({3, 2, 0}));
    EXPECT_EQ(boundary.clipPolygon({{{{1, 1, 0}}, {{5, 1, 0}}, {{3, 1.5, 0}}}}),
              KxDbClipBoundary::kKeptWhole);
}

// The areas are signed. The third triangle runs clockwise around the whole letter and gives -28;
// the fourth covers both arms above y = 4, twice 2 by 2; the last has 18, less 2 in the notch.
TEST(TriangleClipper, CoversThePartInside) {
    const struct {
        KxDbClipTriangle triangle;
        double area;
    } cases[] = {
        {{{{{1, 1, 0}}, {{2, 1, 0}}, {{1, 2, 0}}}}, 0.5},
        {{{{{2, 2, 0}}, {{4, 2, 0}}, {{3, 5, 0}}}}, 0},
        {{{{{-9, -1, 0}}, {{3, 30, 0}}, {{19, -1, 0}}}}, -28},
        {{{{{-20, 4, 0}}, {{20, 4, 0}}, {{3, 40, 0}}}}, 8},
        {{{{{0, 0, 0}}, {{6, 0, 0}}, {{0, 6, 0}}}}, 16},
    };
    for (const auto& [triangle, area] : cases) {
        double sum = 0;
        for (const auto& [a, b, c] : kxdbClipTriangle(triangle, kLetterU)) {
            sum += (b.point - a.point).crossProduct(c.point - a.point).z / 2;
        }
        EXPECT_NEAR(sum, area, 1e-9);
    }
}

}  // namespace
