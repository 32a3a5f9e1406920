/*
 * Checks the drawing helpers: the table of viewport ids, the stack of clippers, the colour table
 * and the geometry functions of KxGixUtilities. The tests are independent, but within one the
 * steps often build on each other, since managers, clippers and in-out arguments keep what earlier
 * calls left in them. RightOf is a small clipper that lets the clipper tests see which state and
 * which points reach it. Exact comparison is used where the result is exact, and a tolerance where
 * it is computed through roots or angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "drawcontext/include/clip_polygon.h"
#include "drawcontext/include/clipper_context.h"
#include "drawcontext/include/utilities.h"
#include "drawcontext/include/viewport_manager.h"
#include "geometry/foundation/constants.h"

namespace {

using KxGe::kHalfPi;
using KxGe::kPi;
using KxGe::kTwoPi;

TEST(ViewportManager, HandsOutTheLowestFreeIdAndRefusesBadOnes) {
    KxGixViewportManager manager(2);
    // Starts at a value that the manager cannot hand out here, so that the 0 below must have been
    // written by the call.
    int16_t id = 9;
    EXPECT_EQ(manager.addViewport(nullptr, nullptr, id), KxGixViewportManager::kOk);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(manager.addViewport(nullptr, nullptr, id), KxGixViewportManager::kOk);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(manager.addViewport(nullptr, nullptr, id), KxGixViewportManager::kTableFull);
    // A full table also overwrites the id, with the null id -1.
    EXPECT_EQ(id, -1);

    // Run in order against one manager: the first removal of 0 succeeds and the later ones find
    // the place empty. -1 is told apart from other negative ids, and 2 is the first id past a
    // table of two.
    const struct {
        int16_t id;
        KxGixViewportManager::Status status;
    } removals[] = {
        {-1, KxGixViewportManager::kNullId},       {2, KxGixViewportManager::kIdOutOfRange},
        {-5, KxGixViewportManager::kIdOutOfRange}, {0, KxGixViewportManager::kOk},
        {0, KxGixViewportManager::kNoViewport},    {0, KxGixViewportManager::kNoViewport},
    };
    for (const auto& [removed, status] : removals) {
        EXPECT_EQ(manager.removeViewport(removed), status) << removed;
    }
    EXPECT_EQ(manager.addViewport(nullptr, nullptr, id), KxGixViewportManager::kOk);
    EXPECT_EQ(id, 0);
    int word = 0;
    // Each call returns the pointer it replaces: nothing at first, then &word.
    EXPECT_EQ(manager.setViewportData(0, KxGixViewportManager::kCallerData, &word), nullptr);
    EXPECT_EQ(manager.setViewportData(0, KxGixViewportManager::kCallerData, nullptr), &word);
    // A manager of size 0 has no table at all, which is reported ahead of any judgement on the id.
    EXPECT_EQ(KxGixViewportManager(0).assertViewportValid(0), KxGixViewportManager::kNoTable);
}

TEST(ViewportManager, ReusesTheRemovedIdBeforeTheNextNewOne) {
    KxGixViewportManager manager(5);
    int16_t id = 0;
    for (int i = 0; i < 3; ++i) manager.addViewport(nullptr, nullptr, id);
    manager.removeViewport(1);
    manager.addViewport(nullptr, nullptr, id);
    // Ids 0 and 2 are still taken, so the gap at 1 is filled before 3 is handed out.
    EXPECT_EQ(id, 1);
}

TEST(ClipperContext, WithoutClippersEverythingPassesWhole) {
    const std::unique_ptr<KxGixClipperContext> clippers(KxGixClipperContext::allocate(nullptr));
    ASSERT_NE(clippers, nullptr);
    // The state is on from the start, yet with an empty stack nothing clips.
    EXPECT_EQ(clippers->isClipping(), 0);
    EXPECT_EQ(clippers->state(), 1);
    EXPECT_EQ(clippers->popClipper(), nullptr);
    EXPECT_EQ(allocateBlockRefClipper(nullptr, nullptr), nullptr);

    std::vector<KxGePoint3d> points = {{0, 0, 0}, {1, 2, 3}};
    std::vector<KxGePoint3d> kept;
    EXPECT_EQ(clippers->clipPoints(points, kept), 1);
    EXPECT_EQ(kept, points);

    KxGePoint3d corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    KxGixClipPolygon first;
    first.points = corners;
    first.pointCount = 3;
    // Has no points, and still comes out as a polygon of its own.
    KxGixClipPolygon second;
    std::vector<KxGixClipPolygon*> input = {&first, &second};
    std::vector<KxGixClipPolygon*> output;
    EXPECT_EQ(clippers->clipPolygons(input, output), 2);
    ASSERT_EQ(output.size(), 2u);
    // The output refers to the caller's array and owns nothing. `corners` is on the stack, so
    // deleting the output must leave it alone.
    EXPECT_EQ(output[0]->points, corners);
    EXPECT_EQ(output[0]->ownership, 0u);
    for (KxGixClipPolygon* polygon : output) delete polygon;
}

/// Keeps the points right of its line, and notes the state it is handed.
class RightOf : public KxGixBlockRefClipper {
public:
    explicit RightOf(double x) : m_x(x) {}

    int32_t clipPoints(const std::vector<KxGePoint3d>& input, std::vector<KxGePoint3d>& output,
                       KxGiContext*) override {
        for (const KxGePoint3d& point : input) {
            // A point on the line itself is kept.
            if (point.x >= m_x) output.push_back(point);
        }
        // Half the points, rounded down, so that the result differs from the number of points:
        // three kept give 1.
        return static_cast<int32_t>(output.size() / 2);
    }
    int32_t clipPolygons(const std::vector<KxGixClipPolygon*>& input,
                         std::vector<KxGixClipPolygon*>& output, KxGiContext*) override {
        // Polygons are not cut. A new object refers to each input, and the receiver of the output
        // deletes it.
        for (KxGixClipPolygon* polygon : input)
            output.push_back(KxGixClipPolygon::referringTo(*polygon));
        return static_cast<int32_t>(output.size());
    }
    void setState(int32_t flag, int16_t viewportId) override {
        lastFlag = flag;
        lastViewport = viewportId;
    }

    // Neither value is used by the test as a flag or an id, so a state that was never handed over
    // shows.
    int32_t lastFlag = -9;
    int16_t lastViewport = -9;

private:
    double m_x;
};

TEST(ClipperContext, PassesThroughEachClipperBottomFirst) {
    const std::unique_ptr<KxGixClipperContext> clippers(KxGixClipperContext::allocate(nullptr));
    RightOf bottom(0);
    RightOf top(2);
    // Pushing returns the new depth and hands the clipper the current state at once, here flag 1
    // and viewport -1.
    EXPECT_EQ(clippers->pushClipper(&bottom), 1);
    EXPECT_EQ(bottom.lastFlag, 1);
    EXPECT_EQ(bottom.lastViewport, -1);
    EXPECT_EQ(clippers->pushClipper(&top), 2);
    EXPECT_EQ(clippers->isClipping(), 1);
    // The new state reaches both clippers, not just the top one. With flag 0 isClipping answers 0,
    // but the calls below still go through the stack.
    clippers->setState(0, 3);
    EXPECT_EQ(bottom.lastViewport, 3);
    EXPECT_EQ(top.lastFlag, 0);
    EXPECT_EQ(clippers->isClipping(), 0);

    std::vector<KxGePoint3d> points = {{-1, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    std::vector<KxGePoint3d> kept;
    // The bottom clipper keeps four of the five points and would answer 2; the top one keeps three
    // of those and answers 3 / 2 = 1, which is what comes back.
    EXPECT_EQ(clippers->clipPoints(points, kept), 1);
    EXPECT_EQ(kept.size(), 3u);

    KxGixClipPolygon polygon;
    std::vector<KxGixClipPolygon*> input = {&polygon};
    std::vector<KxGixClipPolygon*> output;
    EXPECT_EQ(clippers->clipPolygons(input, output), 1);
    for (KxGixClipPolygon* made : output) delete made;
    EXPECT_EQ(clippers->popClipper(), &top);
    EXPECT_EQ(clippers->topClipper(), &bottom);
}

// Red is the low byte, so index 1 is 0x0000FF. From 10 on, the tens walk the wheel: red at 10,
// green at 90, blue at 170. An odd last digit is the paler shade, whose weakest channel is half
// its strongest: 11 has 0x7F beside 0xFF. Indices outside 0 to 255 give black.
TEST(ColourTable, PacksRedLowAndFollowsTheWheel) {
    const struct {
        int index;
        unsigned long rgb;
    } cases[] = {
        {0, 0x000000},   {1, 0x0000FF},   {5, 0xFF0000},   {7, 0xFFFFFF},   {8, 0x808080},
        {9, 0xC0C0C0},   {10, 0x0000FF},  {11, 0x7F7FFF},  {13, 0x6666CC},  {14, 0x000099},
        {15, 0x4C4C99},  {19, 0x26264C},  {20, 0x003FFF},  {40, 0x00BFFF},  {90, 0x00FF00},
        {130, 0xFFFF00}, {170, 0xFF0000}, {210, 0xFF00FF}, {249, 0x2F264C}, {250, 0x333333},
        {251, 0x5B5B5B}, {255, 0xFFFFFF}, {256, 0x000000}, {-3, 0x000000},
    };
    for (const auto& [index, rgb] : cases) EXPECT_EQ(KxGix::kxdbGetRGB(index), rgb) << index;
}

TEST(Utilities, AnglesAndSegmentLimits) {
    // The result lies from 0 up to but not including a full turn, so a whole turn becomes 0. At
    // 1e300 neighbouring doubles are far more than a turn apart and the angle means nothing; it
    // becomes 0 too.
    EXPECT_DOUBLE_EQ(KxGixUtilities::fixangle(-kHalfPi), 3 * kHalfPi);
    EXPECT_EQ(KxGixUtilities::fixangle(kTwoPi), 0);
    EXPECT_EQ(KxGixUtilities::fixangle(1e300), 0);
    // The flag brings the display limit down from 600 to 100, while shading stays at 75 without
    // it.
    const struct {
        KxGiRegenType kind;
        int flag;
        int most;
    } limits[] = {{kRegenDisplay, 0, 600},
                  {kRegenDisplay, 1, 100},
                  {kRegenHideOrShade, 0, 75},
                  {kRegenRender, 1, 100},
                  {kRegenForExplode, 0, 600}};
    for (const auto& [kind, flag, most] : limits) {
        EXPECT_EQ(KxGixUtilities::maximumSegments(kind, flag), most) << kind;
    }
}

TEST(Utilities, ClipsXlinesAndRaysToTheRectangle) {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    // The line is endless, so its given points are moved to the edges: (1,1) goes out to (5,5),
    // where the line reaches the top at y = 5.
    EXPECT_EQ(KxGixUtilities::clipXlineVector(x1, y1, x2, y2, 0, 0, 10, 5), KxGix::kClipVisible);
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 0);
    EXPECT_DOUBLE_EQ(x2, 5);
    EXPECT_DOUBLE_EQ(y2, 5);

    double vx1 = 20, vy1 = 0, vx2 = 20, vy2 = 1;
    EXPECT_EQ(KxGixUtilities::clipXlineVector(vx1, vy1, vx2, vy2, 0, 0, 10, 5),
              KxGix::kClipOutside);

    double rx2 = 3, ry2 = 2;
    // Only the second point is changed. From (1,1) in steps of (2,1) the ray reaches y = 5 after
    // four steps, at x = 9, before the right edge at 10.
    EXPECT_EQ(KxGixUtilities::clipRayVector(1, 1, rx2, ry2, 0, 0, 10, 5), KxGix::kClipVisible);
    EXPECT_DOUBLE_EQ(rx2, 9);
    EXPECT_DOUBLE_EQ(ry2, 5);

    // A line given by points outside the rectangle enters and leaves it where it crosses its
    // edges, not at the meetings nearest to those points.
    double ox1 = 0, oy1 = -100, ox2 = 1, oy2 = -99;
    // On y = x - 100 the line meets y = 0 at x = 100 and y = 50 at x = 150. Its meetings with x =
    // 0 and x = 200 lie outside the rectangle.
    EXPECT_EQ(KxGixUtilities::clipXlineVector(ox1, oy1, ox2, oy2, 0, 0, 200, 50),
              KxGix::kClipVisible);
    EXPECT_DOUBLE_EQ(ox1, 100);
    EXPECT_DOUBLE_EQ(oy1, 0);
    EXPECT_DOUBLE_EQ(ox2, 150);
    EXPECT_DOUBLE_EQ(oy2, 50);
    double fx2 = -80, fy2 = -80;
    EXPECT_EQ(KxGixUtilities::clipRayVector(0, 0, fx2, fy2, -100, -50, 100, 50),
              KxGix::kClipVisible);
    EXPECT_DOUBLE_EQ(fx2, -50);
    EXPECT_DOUBLE_EQ(fy2, -50);

    KxGePoint3d left[] = {{-5, 1, 7}, {-3, 2, 8}};
    // A segment that misses the rectangle gives 0 and keeps its points; one that crosses it is cut
    // in place and keeps its z.
    EXPECT_EQ(KxGixUtilities::clipVectorToRectIgnoreZ(left, 0, 0, 10, 5, 0, 0), 0);
    EXPECT_EQ(left[0], KxGePoint3d(-5, 1, 7));
    KxGePoint3d across[] = {{-5, 1, 7}, {5, 1, 7}};
    EXPECT_EQ(KxGixUtilities::clipVectorToRectIgnoreZ(across, 0, 0, 10, 5, 0, 0), 1);
    EXPECT_EQ(across[0], KxGePoint3d(0, 1, 7));
}

TEST(Utilities, ArcsThroughThreePoints) {
    KxGePoint3d center;
    double radius = 0;
    KxGeVector3d normal;
    KxGeVector3d startVector;
    double start = 0;
    double sweep = 0;
    KxGixUtilities::convertArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, center, radius, normal,
                               startVector, start, sweep);
    EXPECT_LT(center.asVector().length(), 1e-12);
    EXPECT_DOUBLE_EQ(radius, 1);
    EXPECT_EQ(normal, KxGeVector3d::kZAxis);
    EXPECT_NEAR(start, 0, 1e-12);
    EXPECT_NEAR(sweep, kPi, 1e-12);
    KxGixUtilities::convertArc({-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, center, radius, normal,
                               startVector, start, sweep);
    // The same points backwards run clockwise seen from +z. The normal turns over, so the arc is
    // still counterclockwise about it.
    EXPECT_EQ(normal, KxGeVector3d(0, 0, -1));
}

TEST(Utilities, EntityCoordinateSystems) {
    KxGeMatrix3d ecs;
    EXPECT_EQ(KxGixUtilities::getECSFromNormal(ecs, KxGeVector3d::kZAxis), 0);
    EXPECT_EQ(ecs, KxGeMatrix3d::kIdentity);
    EXPECT_EQ(KxGixUtilities::getECSFromNormal(ecs, {0, 0, -1}), 1);
    // The x axis is world y crossed with the normal: (0,1,0) x (0,0,-1) = (-1,0,0). World z would
    // not do here, being parallel to the normal.
    EXPECT_EQ(ecs.column(0), KxGeVector3d(-1, 0, 0));
    // The remembered system answers a second call alike.
    EXPECT_EQ(KxGixUtilities::getECSFromNormal(ecs, {0, 0, -2}), 1);
    EXPECT_EQ(ecs.column(0), KxGeVector3d(-1, 0, 0));
}

TEST(Utilities, DropsRepeatedPointsWithTheirNormals) {
    KxGePoint3d points[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    KxGeVector3d normals[] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}};
    KxGixClipPolygon polygon;
    polygon.points = points;
    polygon.pointCount = 6;
    polygon.normals = normals;
    polygon.normalCount = 6;
    EXPECT_EQ(KxGixUtilities::removeZeroLengthEdges(&polygon), Ozra::eOk);
    ASSERT_EQ(polygon.pointCount, 4);
    EXPECT_EQ(polygon.normalCount, 4);
    EXPECT_EQ(points[3], KxGePoint3d(3, 0, 0));
    // Of a repeated pair the first point stays, with its own normal: 4 and not 5. The arrays are
    // closed up in place, so the normals left are 1, 3, 4 and 6.
    EXPECT_EQ(normals[2], KxGeVector3d(0, 0, 4));
}

TEST(Utilities, LengthOfAnArcAsDisplayed) {
    EXPECT_NEAR(KxGixUtilities::lengthOfDisplayedEllipticalArc(1, 0, kTwoPi, {}), kTwoPi, 1e-7);
    // Starts as the identity, so setting one element stretches x alone.
    KxGeMatrix3d stretch;
    stretch(0, 0) = 2;
    // The perimeter of the ellipse of semi-axes 2 and 1.
    EXPECT_NEAR(KxGixUtilities::lengthOfDisplayedEllipticalArc(1, 0, kTwoPi, stretch),
                9.688448220547675, 1e-6);
    EXPECT_NEAR(KxGixUtilities::lengthOfDisplayedEllipticalArc(2, 0, kHalfPi, {}), kPi, 1e-7);
    // The angles are a start and an end, not a start and a sweep: 1.1 - 0.3 = 0.8.
    EXPECT_NEAR(KxGixUtilities::lengthOfDisplayedEllipticalArc(1, 0.3, 1.1, {}), 0.8, 1e-7);
    KxGeMatrix3d flat;
    // Flattens the circle onto the x axis; -1 tells that there is no ellipse to measure.
    flat(1, 1) = 0;
    EXPECT_EQ(KxGixUtilities::lengthOfDisplayedEllipticalArc(1, 0, kTwoPi, flat), -1);
}

TEST(Utilities, FaceNormalsSkipRepeatedAndCollinearPoints) {
    KxGeVector3d normal;
    const KxGePoint3d points[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(KxGixUtilities::faceNormal(normal, points, 5), 1);
    EXPECT_EQ(normal, KxGeVector3d::kZAxis);
    // Without the fifth point all the others lie on one line and no normal can be found.
    EXPECT_EQ(KxGixUtilities::faceNormal(normal, points, 4), 0);
}

}  // namespace
