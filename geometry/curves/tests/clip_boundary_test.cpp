/*
 * Checks the clipping of polygons and polylines against a convex region, which is held either as
 * an axis-parallel window or as a polygon. The tests follow what a clip returns: the points, the
 * condition that says how input and region overlap, and the indices that tell where each point
 * comes from. Many inputs run against both kinds of region, from different start vertices and in
 * both directions, because the answer must not depend on them. The final test compares the clip
 * with an independent point-in-polygon rule on random shapes.
 */
#include "geometry/curves/clip_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curves/clip_boundary_impl.h"
#include "geometry/curves/clip_edge.h"
#include "geometry/foundation/constants.h"

TEST(ClipBoundary2d, ClassifiesPolygonsAgainstAWindowAndAPolygon) {
    const struct {
        KxGePoint2dArray input;
        KxGe::ClipCondition condition;
        int length;
    } cases[] = {
        {{{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.2}}, KxGe::kClipInputOnly, 4},
        {{{-1, -1}, {2, -1}, {2, 2}, {-1, 2}, {-1, -1}}, KxGe::kClipEnclosedOddly, 5},
        {{{2, 0}, {3, 0}, {3, 1}, {2, 0}}, KxGe::kClipNotEnclosed, 0},
        {{{0.5, 0.5}, {1.5, 0.5}, {0.5, 1.5}, {0.5, 0.5}}, KxGe::kClipInputAndBoundary, 5},
    };
    // The same unit square as the default window, but given as a polygon and clockwise, so both
    // kinds of region must agree.
    const KxGeClipBoundary2d clockwise(KxGePoint2dArray{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    for (const KxGeClipBoundary2d& boundary : {KxGeClipBoundary2d(), clockwise}) {
        for (const auto& [input, expected, length] : cases) {
            KxGePoint2dArray output;
            KxGe::ClipCondition condition;
            EXPECT_EQ(boundary.clipPolygon(input, output, condition), KxGe::kClipSucceeded);
            EXPECT_EQ(condition, expected);
            EXPECT_EQ(output.length(), length);
        }
    }
}

TEST(ClipBoundary2d, ClipsAPolylineUntilItCollapses) {
    KxGeClipBoundary2d window;
    KxGePoint2dArray output;
    KxGe::ClipCondition condition;
    window.clipPolyline({{-1, 0.5}, {2, 0.5}}, output, condition);
    EXPECT_EQ(output, (KxGePoint2dArray{{0, 0.5}, {1, 0.5}}));
    EXPECT_EQ(condition, KxGe::kClipInputAndBoundary);
    EXPECT_TRUE(window.isOn({1, 0.5}));
    EXPECT_TRUE(std::unique_ptr<KxGeEntity2d>(window.copy())->isEqualTo(window));

    // A window has vertical and horizontal sides, so a turn of 45 degrees leaves it without a
    // usable boundary, and the next clip reports that.
    window.rotateBy(KxGe::kPi / 4);
    EXPECT_EQ(window.clipPolyline({{0, 0}}, output, condition), KxGe::kClipBoundaryMissing);
}

namespace {

/// The closed polygon started at another vertex, and run backwards when asked.
KxGePoint2dArray restarted(const KxGePoint2dArray& closed, int start, bool backwards) {
    // The last vertex repeats the first, so the indices wrap at one less than the length; the loop
    // below goes one step further to close the ring again.
    const int corners = closed.length() - 1;
    KxGePoint2dArray polygon;
    for (int i = 0; i <= corners; ++i) {
        const int step = backwards ? -i : i;
        // In C++ the remainder of a negative number is negative, hence the second wrap: start 1
        // and step -3 with 4 corners give -2, then 2.
        polygon.append(closed[((start + step) % corners + corners) % corners]);
    }
    return polygon;
}

// The signed area by the shoelace sum: positive for a counter-clockwise ring, negative for a
// clockwise one, and 0 for fewer than two points. The ring must repeat its first vertex, or the
// closing edge is left out.
double areaOf(const KxGePoint2dArray& ring) {
    double twice = 0;
    for (int i = 0; i + 1 < ring.length(); ++i)
        twice += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    return twice / 2;
}

}  // namespace

TEST(ClipBoundary2d, ConditionsHoldFromEveryStartAndInBothSenses) {
    const KxGePoint2dArray around{{-1, -1}, {2, -1}, {2, 2}, {-1, 2}, {-1, -1}};
    const KxGePoint2dArray triangle{{0.5, 0.5}, {1.5, 0.5}, {0.5, 1.5}, {0.5, 0.5}};
    const KxGeClipBoundary2d window;
    for (int start = 0; start < 4; ++start) {
        for (const bool backwards : {false, true}) {
            KxGePoint2dArray output;
            KxGe::ClipCondition condition;
            window.clipPolygon(restarted(around, start, backwards), output, condition);
            EXPECT_EQ(condition, KxGe::kClipEnclosedOddly) << start << backwards;
            // The sense of the output may follow that of the input, so the area is compared
            // without its sign. The whole window has area 1.
            EXPECT_NEAR(std::abs(areaOf(output)), 1, 1e-15) << start << backwards;
            // The triangle has three corners, so starting at 3 would repeat the run from 0.
            if (start == 3) continue;
            window.clipPolygon(restarted(triangle, start, backwards), output, condition);
            EXPECT_EQ(condition, KxGe::kClipInputAndBoundary) << start << backwards;
            // What remains of the triangle is the square from 0.5 to 1 in both directions.
            EXPECT_NEAR(std::abs(areaOf(output)), 0.25, 1e-15) << start << backwards;
            EXPECT_EQ(output.first(), output.last());
        }
    }
}

TEST(ClipBoundary2d, InnerVerticesKeepTheirIndicesAndACollapsedWindowClipsNothing) {
    const KxGePoint2dArray inner{
        {0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}, {0.25, 0.25}};
    KxGeClipBoundary2d window;
    KxGePoint2dArray output;
    KxGe::ClipCondition condition;
    KxGeIntArray indices;
    window.clipPolygon(inner, output, condition, &indices);
    EXPECT_EQ(output, inner);
    // The closing vertex carries its own index 4, although it is the same point as vertex 0.
    EXPECT_EQ(indices, (KxGeIntArray{0, 1, 2, 3, 4}));
    EXPECT_EQ(condition, KxGe::kClipInputOnly);

    // A window without height has no inside, so set refuses it and leaves the boundary unusable.
    EXPECT_EQ(window.set({0, 0}, {5, 0}), KxGe::kClipBoundaryCollapsed);
    // Holds another value before the call, so that the unclassified result has to be written by
    // the failed clip. The output, in contrast, must keep its earlier points.
    condition = KxGe::kClipInputOnly;
    EXPECT_EQ(window.clipPolygon(inner, output, condition, &indices), KxGe::kClipBoundaryMissing);
    EXPECT_EQ(condition, KxGe::kClipUnclassified);
    EXPECT_EQ(output, inner);
    EXPECT_EQ(window.set(KxGePoint2dArray{{0, 0}, {0, 0}}), KxGe::kClipBoundaryCollapsed);
}

// The flag picks the side that is kept: true keeps x above 1 for the vertical edge, false keeps y
// below 2 for the horizontal one. The half plane keeps the side its normal points to. A point on
// the line counts as inside, and id gives back the negative of the number passed in.
TEST(ClipBoundary2d, EachEdgeKindKeepsItsSideAndMeetsItsLine) {
    KxGeClipVerticalEdge2d left;
    left.init(1, true, 4);
    KxGeClipHorizontalEdge2d top;
    top.init(2, false, 3);
    KxGeClipHalfPlaneEdge2d diagonal;
    diagonal.set({0, 0}, KxGeVector2d(-1, 1).normal(), 5);
    const struct {
        // A reference, so that each call goes to the edge's own kind through the common base.
        const KxGeClipEdge2d& edge;
        KxGePoint2d inside, onLine, outside, from, to, crossing;
        int id;
    } cases[] = {
        {left, {3, 7}, {1, -5}, {0.5, 0}, {0, 0}, {2, 4}, {1, 2}, -4},
        {top, {9, -1}, {-3, 2}, {0, 3}, {0, 0}, {4, 4}, {2, 2}, -3},
        {diagonal, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 0}, {1, 1}, -5},
    };
    for (const auto& [edge, inside, onLine, outside, from, to, crossing, id] : cases) {
        EXPECT_TRUE(edge.isInside(inside)) << id;
        EXPECT_TRUE(edge.isInside(onLine)) << id;
        EXPECT_FALSE(edge.isInside(outside)) << id;
        EXPECT_EQ(edge.id(), id);
        KxGePoint2d met;
        edge.intersect(met, from, to);
        EXPECT_EQ(met, crossing) << id;
        // The crossing must not depend on which end of the segment comes first.
        edge.intersect(met, to, from);
        EXPECT_EQ(met, crossing) << id;
    }
}

TEST(ClipBoundary2d, CrossingsCarryTheEdgeTheyEnterBy) {
    const KxGeClipBoundary2d window;
    KxGePoint2dArray output;
    KxGe::ClipCondition condition;
    KxGeIntArray indices;
    window.clipPolygon({{0.5, 0.5}, {1.5, 0.5}, {0.5, 1.5}, {0.5, 0.5}}, output, condition,
                       &indices);
    EXPECT_EQ(output, (KxGePoint2dArray{{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 1}, {0.5, 0.5}}));
    // The input leaves the window at (1, 0.5), and that point carries the index of the vertex
    // ahead, 1. It comes back through the right edge at (1, 1) and the top edge at (0.5, 1), which
    // carry the negative edge numbers -2 and -3.
    EXPECT_EQ(indices, (KxGeIntArray{0, 1, -2, -3, 3}));
}

TEST(ClipBoundary2d, SwitchesKindAndKeepsACounterClockwiseOutline) {
    KxGeClipBoundary2d boundary;
    KxGePoint2dArray vertices;
    impOf(boundary).getVertices(vertices);
    const KxGePoint2dArray unitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(vertices, unitSquare);
    EXPECT_FALSE(impOf(boundary).isPolygon());

    const KxGeClipBoundary2d window;
    EXPECT_EQ(boundary.set(KxGePoint2dArray{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}),
              KxGe::kClipSucceeded);
    EXPECT_TRUE(impOf(boundary).isPolygon());
    impOf(boundary).getVertices(vertices);
    // The square was given clockwise but is read back counter-clockwise, still starting at its
    // first vertex.
    EXPECT_EQ(vertices, (KxGePoint2dArray{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    // Both cover the unit square, yet a polygon and a window don't compare as equal.
    EXPECT_FALSE(boundary.isEqualTo(window));
    EXPECT_TRUE(boundary.isOn({0.5, 1}));

    boundary.translateBy({2, 0});
    const std::unique_ptr<KxGeEntity2d> copied(boundary.copy());
    EXPECT_TRUE(copied->isEqualTo(boundary));
    impOf(static_cast<KxGeClipBoundary2d&>(*copied)).getVertices(vertices);
    EXPECT_EQ(vertices, (KxGePoint2dArray{{2, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}}));

    // The corners may come in either order. Setting a window also drops the polygon and its shift
    // by 2, so the boundary equals a fresh window again.
    EXPECT_EQ(boundary.set({1, 1}, {0, 0}), KxGe::kClipSucceeded);
    EXPECT_FALSE(impOf(boundary).isPolygon());
    EXPECT_TRUE(boundary.isEqualTo(window));
}

// An input that winds twice around the region encloses it evenly; once each way, not at all.
TEST(ClipBoundary2d, CountsHowOftenTheInputWindsAroundTheRegion) {
    // The first input goes round twice in one direction, which is an even count. The second goes
    // round once each way, so its turns cancel to 0.
    const KxGePoint2dArray twice{{-1, -1}, {2, -1}, {2, 2},  {-1, 2}, {-1, -1},
                                 {2, -1},  {2, 2},  {-1, 2}, {-1, -1}};
    const KxGePoint2dArray bothWays{{-1, -1}, {2, -1}, {2, 2},  {-1, 2}, {-1, -1},
                                    {-1, 2},  {2, 2},  {2, -1}, {-1, -1}};
    const KxGeClipBoundary2d window;
    const KxGeClipBoundary2d triangle(KxGePoint2dArray{{0, 0}, {1, 0}, {0, 1}, {0, 0}});
    // One region of each kind, a window and a polygon, has to count the turns alike.
    for (const KxGeClipBoundary2d* boundary : {&window, &triangle}) {
        KxGePoint2dArray output;
        KxGe::ClipCondition condition;
        boundary->clipPolygon(twice, output, condition);
        EXPECT_EQ(condition, KxGe::kClipEnclosedEvenly);
        boundary->clipPolygon(bothWays, output, condition);
        EXPECT_EQ(condition, KxGe::kClipNotEnclosed);
    }
}

// A clockwise polygon keeps its edge numbers: edge k runs from vertex k - 1 to vertex k.
TEST(ClipBoundary2d, AClockwisePolygonNumbersItsEdgesAsGiven) {
    const KxGeClipBoundary2d square(KxGePoint2dArray{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    KxGePoint2dArray output;
    KxGe::ClipCondition condition;
    KxGeIntArray indices;
    square.clipPolygon({{0.5, 0.5}, {1.5, 0.5}, {0.5, 1.5}, {0.5, 0.5}}, output, condition,
                       &indices);
    EXPECT_EQ(output, (KxGePoint2dArray{{0.5, 0.5}, {1, 0.5}, {1, 1}, {0.5, 1}, {0.5, 0.5}}));
    // The outline is held counter-clockwise, but the numbers still follow the order given: the top
    // edge runs from vertex 1 to vertex 2 and is 2, the right edge is 3. That swaps -2 and -3
    // compared with the default window.
    EXPECT_EQ(indices, (KxGeIntArray{0, 1, -3, -2, 3}));
}

TEST(ClipBoundary2d, AWindowWithACornerThatIsNoNumberCollapses) {
    KxGeClipBoundary2d window;
    // NaN compares false with everything, so a test for corners in the wrong order can miss it.
    // Each coordinate is tried in both corners.
    for (const KxGePoint2d corner : {KxGePoint2d(NAN, 0), KxGePoint2d(0, NAN)}) {
        EXPECT_EQ(window.set(corner, {1, 1}), KxGe::kClipBoundaryCollapsed);
        EXPECT_EQ(window.set({-1, -1}, corner), KxGe::kClipBoundaryCollapsed);
    }
    KxGePoint2dArray output;
    KxGe::ClipCondition condition;
    EXPECT_EQ(window.clipPolyline({{0, 0}, {1, 1}}, output, condition), KxGe::kClipBoundaryMissing);
    // After the refused calls a valid set makes the window usable again. With infinite corners
    // nothing lies outside, so even 1e300 must come through unchanged.
    EXPECT_EQ(window.set({-INFINITY, -INFINITY}, {INFINITY, INFINITY}), KxGe::kClipSucceeded);
    window.clipPolyline({{0, 0}, {1e300, -1e300}}, output, condition);
    EXPECT_EQ(output, (KxGePoint2dArray{{0, 0}, {1e300, -1e300}}));
    EXPECT_EQ(condition, KxGe::kClipInputOnly);
}

namespace {

/// A closed ring of `corners` points about `center`, at sorted random angles; a star when the
/// radii vary.
KxGePoint2dArray randomRing(std::mt19937& random, const KxGePoint2d& center, int corners,
                            double minRadius, double maxRadius) {
    std::uniform_real_distribution<double> angle(0, 2 * KxGe::kPi);
    std::uniform_real_distribution<double> radius(minRadius, maxRadius);
    std::vector<double> angles(static_cast<size_t>(corners));
    for (double& each : angles) each = angle(random);
    // Sorted angles take the points once round the centre in order. With equal radii they all lie
    // on one circle, which makes the ring convex, as the region of a clip here has to be.
    std::ranges::sort(angles);
    KxGePoint2dArray ring;
    for (const double each : angles) {
        const double r = radius(random);
        ring.append({center.x + r * std::cos(each), center.y + r * std::sin(each)});
    }
    ring.append(ring.first());
    return ring;
}

/// The even-odd rule, and how near the point lies to the ring's outline.
bool isInsideRing(const KxGePoint2dArray& ring, const KxGePoint2d& point, double& nearest) {
    bool inside = false;
    for (int i = 0; i + 1 < ring.length(); ++i) {
        const KxGePoint2d& a = ring[i];
        const KxGePoint2d& b = ring[i + 1];
        const KxGeVector2d along = b - a;
        // The share along the edge where the point's foot falls, cut to 0 and 1 so that beyond
        // either end the distance is measured to the vertex.
        const double share =
            std::clamp((point - a).dotProduct(along) / along.dotProduct(along), 0.0, 1.0);
        // Lowers the caller's value and never resets it, so it has to start at infinity, and two
        // calls in a row give the least distance to both rings.
        nearest = std::min(nearest, point.distanceTo(a + along * share));
        // An edge counts when just one end lies above the point, so a vertex at exactly the
        // point's height is not counted twice. Horizontal edges never pass this test, which keeps
        // along.y from being zero in the division.
        if ((a.y > point.y) != (b.y > point.y) &&
            point.x < a.x + (point.y - a.y) * along.x / along.y)
            inside = !inside;
    }
    return inside;
}

}  // namespace

// What the clip keeps of a polygon, star-shaped or convex, is where the polygon and the region
// overlap, for either sense of either.
TEST(ClipBoundary2d, KeepsWhereThePolygonAndTheRegionOverlap) {
    constexpr int kPolygons = 40;
    constexpr int kProbes = 200;
    constexpr double kMargin = 1e-6;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-1.5, 1.5);
    for (int polygon = 0; polygon < kPolygons; ++polygon) {
        // Three to seven corners at radius 1, so the region is convex; the input below has four to
        // ten corners at varying radii and may be a star.
        KxGePoint2dArray region = randomRing(random, {0, 0}, 3 + polygon % 5, 1, 1);
        KxGePoint2dArray input =
            randomRing(random, {coordinate(random), coordinate(random)}, 4 + polygon % 7, 0.3, 1.5);
        // The two divisors give each mix of senses: polygon 0 reverses neither, 1 both, 2 the
        // input and 3 the region.
        if (polygon % 2) std::ranges::reverse(region);
        if (polygon % 3) std::ranges::reverse(input);
        const KxGeClipBoundary2d boundary(region);
        KxGePoint2dArray output;
        KxGe::ClipCondition condition;
        ASSERT_EQ(boundary.clipPolygon(input, output, condition), KxGe::kClipSucceeded);
        for (int probe = 0; probe < kProbes; ++probe) {
            const KxGePoint2d point(coordinate(random), coordinate(random));
            double nearest = INFINITY;
            // If the point is outside the input, the region isn't looked at and nearest covers the
            // input alone. That is enough, since the answer is then false wherever the region's
            // outline runs.
            const bool expected =
                isInsideRing(input, point, nearest) && isInsideRing(region, point, nearest);
            double ignored = INFINITY;
            // Rounding may put a point this close to an outline on either side, so it is left out.
            if (nearest > kMargin) {
                EXPECT_EQ(isInsideRing(output, point, ignored), expected)
                    << polygon << " at " << point.x << ", " << point.y;
            }
        }
    }
}
