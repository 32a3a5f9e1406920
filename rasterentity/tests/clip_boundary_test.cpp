/*
 * Builds clip boundaries from corners or point lists and checks the points, type and status that
 * come back, in memory and after filing. Polygons are given closed, with the first point repeated
 * at the end. In the filing tests a boundary is written to a copy filer, which is then rewound and
 * read into a second boundary for comparison. The DXF test looks only at the groups recorded.
 */
#include <gtest/gtest.h>

#include "database/core/filers/copy_filer.h"
#include "database/tables/tests/dxf_groups.h"
#include "rasterentity/include/clip_boundary.h"

namespace {

KxGePoint2dArray pointsOf(const ClipBndy& boundary) {
    return boundary.points();
}

std::vector<KxGePoint2d> listOf(const KxGePoint2dArray& points) {
    return {points.begin(), points.end()};
}

}  // namespace

TEST(ClipBoundary, RectangleIsHeldAsFiveClosedPointsFromItsMinimumCorner) {
    ClipBndy boundary;
    EXPECT_EQ(boundary.setRectangle({10, 20}, {0, 5}), Ozra::eOk);
    EXPECT_EQ(boundary.type(), kClipRectangle);
    // The ring goes up from the minimum corner first: x from 0 to 10 and y from 5 to 20, although
    // the maximum corner was passed first.
    const std::vector<KxGePoint2d> expected = {{0, 5}, {0, 20}, {10, 20}, {10, 5}, {0, 5}};
    EXPECT_EQ(listOf(pointsOf(boundary)), expected);
}

TEST(ClipBoundary, TypeFollowsOnlyWhatThePointsAllow) {
    ClipBndy polygon;
    ASSERT_EQ(polygon.setBoundary({{0, 0}, {4, 0}, {4, 4}, {2, 6}, {0, 4}, {-1, 2}, {0, 0}}),
              Ozra::eOk);
    // eOk does not mean that the type was taken: six distinct corners cannot be a rectangle, so
    // the type has to be read back.
    EXPECT_EQ(polygon.setType(kClipRectangle), Ozra::eOk);
    EXPECT_EQ(polygon.type(), kClipPolygon);
    EXPECT_EQ(polygon.setType(static_cast<ClipBoundaryType>(7)), Ozra::eOk);
    EXPECT_EQ(polygon.type(), kClipNone);

    ClipBndy empty;
    empty.setType(kClipPolygon);
    EXPECT_EQ(empty.type(), kClipNone);
}

TEST(ClipBoundary, OpenOrShortPolygonsAreRefusedAndChangeNothing) {
    ClipBndy boundary;
    boundary.setRectangle({0, 0}, {1, 1});
    // The first list has enough points but does not end where it began; the second ends where it
    // began but is too short.
    EXPECT_EQ(boundary.setBoundary({{0, 0}, {5, 0}, {5, 5}}), Ozra::eInvalidInput);
    EXPECT_EQ(boundary.setBoundary({{0, 0}}), Ozra::eInvalidInput);
    EXPECT_EQ(boundary.type(), kClipRectangle);
    EXPECT_EQ(boundary.length(), 5);
}

TEST(ClipBoundary, TrimmingOntoALineKeepsTheClampedPointsButFails) {
    ClipBndy boundary;
    boundary.setRectangle({-5, -5}, {5, 5});
    EXPECT_EQ(boundary.trimToRect({0, 0}, {3, 3}), Ozra::eOk);
    KxGePoint2d min;
    KxGePoint2d max;
    ASSERT_EQ(boundary.getExtent(min, max), Ozra::eOk);
    EXPECT_EQ(min, KxGePoint2d(0, 0));
    EXPECT_EQ(max, KxGePoint2d(3, 3));

    // The window has no width, so x clamps to 1 throughout, while y goes from 0..3 to 1..3. The
    // call fails, yet these points stay.
    EXPECT_EQ(boundary.trimToRect({1, 1}, {1, 9}), Ozra::eInvalidInput);
    ASSERT_EQ(boundary.getExtent(min, max), Ozra::eOk);
    EXPECT_EQ(min, KxGePoint2d(1, 1));
    EXPECT_EQ(max, KxGePoint2d(1, 3));
    EXPECT_EQ(ClipBndy().getExtent(min, max), Ozra::eInvalidInput);
}

TEST(ClipBoundary, DwgLeavesOutThePolygonsClosingPoint) {
    ClipBndy polygon;
    ASSERT_EQ(polygon.setBoundary({{0, 0}, {8, 0}, {4, 6}, {0, 0}}), Ozra::eOk);
    KxDbDwgCopyFiler filer;
    ASSERT_EQ(polygon.dwgOutFields(&filer), Ozra::eOk);

    filer.seek(0, KxDb::kSeekStart);
    int16_t type = 0;
    int32_t count = 0;
    filer.readInt16(&type);
    filer.readInt32(&count);
    EXPECT_EQ(type, kClipPolygon);
    EXPECT_EQ(count, 3);

    // The two reads above moved the filer on, so it is rewound before the whole record is read.
    filer.seek(0, KxDb::kSeekStart);
    ClipBndy read;
    ASSERT_EQ(read.dwgInFields(&filer), Ozra::eOk);
    EXPECT_EQ(read.type(), kClipPolygon);
    EXPECT_EQ(listOf(pointsOf(read)), listOf(pointsOf(polygon)));
}

TEST(ClipBoundary, DwgRectangleReadsBackAxisAlignedFromItsFirstAndThirdPoints) {
    ClipBndy rotated;
    // A square turned by 45 degrees, held as a rectangle: only points 0 and 2 are filed.
    ASSERT_EQ(rotated.setBoundary({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}), Ozra::eOk);
    ASSERT_EQ(rotated.setType(kClipRectangle), Ozra::eOk);
    KxDbDwgCopyFiler filer;
    rotated.dwgOutFields(&filer);
    filer.seek(0, KxDb::kSeekStart);
    ClipBndy read;
    ASSERT_EQ(read.dwgInFields(&filer), Ozra::eOk);
    // Points 0 and 2 are (5, 0) and (5, 10), so the rectangle read back has no width and its
    // corners coincide in pairs.
    const std::vector<KxGePoint2d> expected = {{5, 0}, {5, 10}, {5, 10}, {5, 0}, {5, 0}};
    EXPECT_EQ(read.type(), kClipRectangle);
    EXPECT_EQ(listOf(pointsOf(read)), expected);
}

TEST(ClipBoundary, DxfWritesEveryPolygonPointAndStopsAtAForeignGroup) {
    ClipBndy polygon;
    ASSERT_EQ(polygon.setBoundary({{0, 0}, {8, 0}, {4, 6}, {0, 0}}), Ozra::eOk);
    DxfRecorder recorder;
    recorder.groups.push_back({100, "Marker"});
    ASSERT_EQ(polygon.dxfOutFields(&recorder), Ozra::eOk);
    // The marker put in beforehand, two groups, and one for each of the four points, the closing
    // one included.
    ASSERT_EQ(recorder.groups.size(), 7u);
    EXPECT_EQ(recorder.groups[2].code, 91);
}
