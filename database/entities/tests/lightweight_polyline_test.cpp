/*
 * Builds small polylines and compares their geometry, edits, splits and DXF groups with values
 * worked out by hand. A segment has the index of its first vertex, and a parameter is that index
 * plus the fraction covered, so 1.5 lies half way along segment 1. The polylines mostly come from
 * polylineThrough and belong to the test. Entities that a call returns as raw pointers go through
 * owned, which frees them. A test that files its polyline appends it to the drawing first, because
 * roundTrip finds it by its id.
 */
#include "database/entities/polyline_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/polyline_2d.h"
#include "geometry/curves/circular_arc.h"
#include "geometry/curves/line_segment.h"
#include "geometry/foundation/scale.h"

namespace {

using namespace Ozra;
using KxGe::kPi;
using Lightweight = EntityTest;
using Pieces = std::vector<std::unique_ptr<KxDbEntity>>;

// Appends the points in turn, then puts firstBulge on vertex 0 alone, so the other segments stay
// straight unless a test bends them. The list needs at least one point, because the bulge is set
// on vertex 0. The caller owns the result, which belongs to no drawing until it is appended to
// one.
std::unique_ptr<KxDbPolyline> polylineThrough(std::initializer_list<KxGePoint2d> points,
                                              double firstBulge = 0, bool closed = false) {
    auto polyline = std::make_unique<KxDbPolyline>();
    for (const KxGePoint2d& point : points) polyline->addVertexAt(polyline->numVerts(), point);
    polyline->setBulgeAt(0, firstBulge);
    polyline->setClosed(closed);
    return polyline;
}

// Takes over entities that were returned as untyped pointers, so they are deleted even when an
// assertion ends the test early. Call it once for an array, since a second set of owners would
// delete the same entities again.
Pieces owned(const KxDbVoidPtrArray& entities) {
    Pieces pieces;
    for (void* entity : entities) pieces.emplace_back(static_cast<KxDbEntity*>(entity));
    return pieces;
}

// The status of getPointAt is dropped, so the index must be below numVerts() for the answer to
// mean anything.
KxGePoint2d vertexOf(const KxDbPolyline& polyline, unsigned index) {
    KxGePoint2d point;
    polyline.getPointAt(index, point);
    return point;
}

// A bulge is the tangent of a quarter of the arc's angle, so 1 and -1 are both half circles. On
// the chord from (0, 0) to (10, 0) that gives centre (5, 0) and radius 5 for either sign.
TEST_F(Lightweight, ArcDataFollowsTheSignOfTheBulge) {
    for (const double bulge : {1.0, -1.0}) {
        SCOPED_TRACE(bulge);
        const auto polyline = polylineThrough({{0, 0}, {10, 0}, {10, 10}}, bulge);
        KxDbImpPolyline::ArcSegData arc;
        ASSERT_EQ(polyline->imp()->getArcSegData(0, arc), eOk);
        EXPECT_LT(arc.center.distanceTo({5, 0}), 1e-12);
        EXPECT_DOUBLE_EQ(arc.radius, 5);
        // The start lies at angle pi and the end at 0 for both signs, because the angles follow
        // the order of the vertices. The direction flag alone tells the two arcs apart, so code
        // that sweeps the arc has to read it.
        EXPECT_DOUBLE_EQ(arc.startAngle, kPi);
        EXPECT_DOUBLE_EQ(arc.endAngle, 0);
        EXPECT_EQ(arc.isCounterClockwise, bulge > 0);

        KxGeCircArc3d world;
        ASSERT_EQ(polyline->getArcSegAt(0, world), eOk);
        EXPECT_LT(world.center().distanceTo({5, 0, 0}), 1e-9);
        // Segment 1 exists but is straight, which is a different answer from index 2, where the
        // open polyline has a vertex but no segment.
        EXPECT_EQ(polyline->imp()->getArcSegData(1, arc), eNotApplicable);
        EXPECT_EQ(polyline->imp()->getArcSegData(2, arc), eInvalidIndex);
        KxGePoint3d start;
        KxGePoint3d middle;
        KxGePoint3d end;
        ASSERT_EQ(polyline->imp()->getArcSegPoints(0, start, middle, end), eOk);
        // Counterclockwise from (0, 0) the half circle passes below the chord, so bulge 1 has its
        // middle at (5, -5) and bulge -1 at (5, 5).
        EXPECT_SAME_PLACE(middle, KxGePoint3d(5, -5 * bulge, 0));
        EXPECT_EQ(polyline->imp()->getArcSegPoints(2, start, middle, end), eInvalidIndex);
    }
}

// Vertices are stored in the plane of the polyline. With the normal (0, 0, -1) the plane's x axis
// is the world's -x and its y axis stays y, so (1, 2) at elevation 3 becomes (-1, 2, -3) in the
// world.
TEST_F(Lightweight, SegmentsAreCarriedIntoTheWorldByTheirNormal) {
    const auto polyline = polylineThrough({{1, 2}, {4, 6}});
    polyline->setNormal({0, 0, -1});
    polyline->setElevation(3);
    KxGePoint3d start;
    KxGePoint3d end;
    ASSERT_EQ(polyline->imp()->getLineSegPoints(0, start, end), eOk);
    EXPECT_SAME_PLACE(start, KxGePoint3d(-1, 2, -3));
    EXPECT_SAME_PLACE(end, KxGePoint3d(-4, 6, -3));
    EXPECT_EQ(polyline->imp()->getLineSegPoints(1, start, end), eInvalidIndex);
    // The 2d form of the segment stays in the plane's own coordinates, so its end is (4, 6) and
    // not (-4, 6).
    KxGeLineSeg2d flat;
    ASSERT_EQ(polyline->getLineSegAt(0, flat), eOk);
    EXPECT_LT(flat.endPoint().distanceTo({4, 6}), 1e-12);
}

// The kind depends on the distance between the two ends as well as on the bulge: segment 1 joins
// (10, 0) to itself and counts as coincident, not as a line.
TEST_F(Lightweight, SegmentKinds) {
    const auto open = polylineThrough({{0, 0}, {10, 0}, {10, 0}, {0, 0}}, 0.5);
    const auto endsAway = polylineThrough({{0, 0}, {10, 0}});
    // The bulge is on the last vertex of an open polyline. Measured from (10, 0) to the origin the
    // segment has a length, so the bulge makes it an arc.
    endsAway->setBulgeAt(1, 0.5);
    const struct {
        const KxDbPolyline* polyline;
        unsigned index;
        KxDbPolyline::SegType type;
    } cases[] = {
        {open.get(), 0, KxDbPolyline::kArc},
        {open.get(), 1, KxDbPolyline::kCoincident},
        {open.get(), 2, KxDbPolyline::kLine},
        // The last vertex of an open polyline is measured against the origin.
        {open.get(), 3, KxDbPolyline::kCoincident},
        {endsAway.get(), 1, KxDbPolyline::kArc},
    };
    for (const auto& [polyline, index, type] : cases)
        EXPECT_EQ(polyline->segType(index), type) << index;
    // With fewer than two vertices there is no segment to classify, and the answer describes the
    // polyline itself: empty, or a single point.
    EXPECT_EQ(KxDbPolyline().segType(0), KxDbPolyline::kEmpty);
    EXPECT_EQ(polylineThrough({{3, 3}})->segType(0), KxDbPolyline::kPoint);
}

// Widths are interpolated along with the points. Segment 0 widens from 0 to 2, so the piece starts
// at 0.5 with width 1; segment 1 widens from 2 to 4, so it stops at 1.5 with width 3.
TEST_F(Lightweight, SubPolylineTakesItsStretchOfEachSegment) {
    const auto polyline = polylineThrough({{0, 0}, {10, 0}, {10, 10}});
    polyline->setWidthsAt(0, 0, 2);
    polyline->setWidthsAt(1, 2, 4);
    KxDbPolylineBuffer piece;
    ASSERT_EQ(polyline->imp()->getSubPolylineData(0.5, 1.5, piece), eOk);
    ASSERT_EQ(piece.numVerts(), 3u);
    const struct {
        KxGePoint2d point;
        double startWidth;
        double endWidth;
    } expected[] = {{{5, 0}, 1, 2}, {{10, 0}, 2, 3}, {{10, 5}, 3, 3}};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        KxGePoint2d point;
        double start = 0;
        double end = 0;
        piece.getPointAt(i, point);
        piece.getVariableWidth(i, start, end);
        EXPECT_LT(point.distanceTo(expected[i].point), 1e-12);
        EXPECT_DOUBLE_EQ(start, expected[i].startWidth);
        EXPECT_DOUBLE_EQ(end, expected[i].endWidth);
    }

    // A segment entered by no more than the tolerance adds no vertex.
    KxDbPolylineBuffer nearlyWhole;
    // Parameter 1 + 1e-7 lies just inside segment 1. The piece ends at vertex 1 and has two
    // vertices, not a third one almost on top of the second.
    ASSERT_EQ(polyline->imp()->getSubPolylineData(0, 1 + 1e-7, nearlyWhole), eOk);
    EXPECT_EQ(nearlyWhole.numVerts(), 2u);
    // In turn: a range without length, a start before the polyline, an end beyond its last
    // parameter 2, and a reversed range. Each is refused with the buffer left empty.
    const std::pair<double, double> refusedRanges[] = {{1, 1}, {-0.5, 1}, {0, 3.5}, {2, 1}};
    for (const auto& [from, to] : refusedRanges) {
        KxDbPolylineBuffer refused;
        EXPECT_EQ(polyline->imp()->getSubPolylineData(from, to, refused), eInvalidInput);
        EXPECT_EQ(refused.numVerts(), 0u);
    }
}

TEST_F(Lightweight, SplitPiecesKeepAConstantWidthAndAnArcBulge) {
    const auto polyline = polylineThrough({{0, 0}, {10, 0}, {10, 10}}, 1);
    polyline->setConstantWidth(0.5);
    KxDbVoidPtrArray made;
    // Out of order, the parameters still cut the polyline in three.
    ASSERT_EQ(polyline->getSplitCurves(KxGeDoubleArray{1.5, 0.5}, made), eOk);
    const Pieces pieces = owned(made);
    ASSERT_EQ(pieces.size(), 3u);
    double lengths = 0;
    for (const auto& entity : pieces) {
        const auto* piece = KxDbPolyline::cast(entity.get());
        double width = 0;
        EXPECT_EQ(piece->getConstantWidth(width), eOk);
        EXPECT_EQ(width, 0.5);
        double end = 0;
        double length = 0;
        // The distance at a piece's end parameter is its whole length. The pieces must add up to 5
        // * pi + 10, so a gap or an overlap between them would show in the sum.
        piece->getEndParam(end);
        piece->getDistAtParam(end, length);
        lengths += length;
    }
    EXPECT_NEAR(lengths, 5 * kPi + 10, 1e-9);
    double bulge = 0;
    KxDbPolyline::cast(pieces[0].get())->getBulgeAt(0, bulge);
    // The first piece is a quarter circle, and a quarter of its angle pi / 2 is pi / 8. Halving
    // the arc therefore does not halve the bulge: it goes from 1 to about 0.414.
    EXPECT_NEAR(bulge, std::tan(kPi / 8), 1e-12);
}

// Two cuts in a closed polyline give two pieces, not three. The stretch from 2.5 to the end and
// the one from the start to 1.5 are joined through vertex 0 and come last.
TEST_F(Lightweight, ClosedSplitEndsWithThePieceThroughItsFirstVertex) {
    const auto square = polylineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, true);
    KxDbVoidPtrArray made;
    ASSERT_EQ(square->getSplitCurves(KxGeDoubleArray{1.5, 2.5}, made), eOk);
    const Pieces pieces = owned(made);
    ASSERT_EQ(pieces.size(), 2u);
    const auto* seam = KxDbPolyline::cast(pieces[1].get());
    ASSERT_EQ(seam->numVerts(), 5u);
    // From the cut at 2.5, (5, 10), the piece runs over vertices 3, 0 and 1 to the cut at 1.5,
    // (10, 5).
    const KxGePoint2d expected[] = {{5, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}};
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_LT(vertexOf(*seam, i).distanceTo(expected[i]), 1e-12) << i;
    EXPECT_FALSE(seam->isClosed());

    KxDbVoidPtrArray whole;
    // One cut cannot divide a closed polyline in two, so it comes back as a single piece that is
    // still closed.
    ASSERT_EQ(square->getSplitCurves(KxGeDoubleArray{0.5}, whole), eOk);
    const Pieces one = owned(whole);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(KxDbPolyline::cast(one[0].get())->isClosed());
}

// The end parameter equals the number of segments: 4 for the closed square, whose last segment
// returns to vertex 0, and 2 for the open polyline of three vertices.
TEST_F(Lightweight, ParametersAndTheirLimits) {
    const auto square = polylineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, true);
    double area = 0;
    double end = 0;
    KxGePoint3d point;
    EXPECT_EQ(square->getArea(area), eOk);
    EXPECT_DOUBLE_EQ(area, 100);
    EXPECT_EQ(square->getEndParam(end), eOk);
    EXPECT_EQ(end, 4);
    EXPECT_EQ(square->getPointAtParam(2.5, point), eOk);
    EXPECT_SAME_PLACE(point, KxGePoint3d(5, 10, 0));

    const auto open = polylineThrough({{0, 0}, {10, 0}, {10, 10}});
    const struct {
        double param;
        // Parameters may pass either end by a small tolerance: 1e-7 is accepted and 1e-5 is not.
        Ozra::ErrorStatus status;
    } cases[] = {{-1e-7, eOk}, {-1e-5, eInvalidInput}, {2 + 1e-7, eOk}, {2.01, eInvalidInput}};
    for (const auto& [param, status] : cases)
        EXPECT_EQ(open->getPointAtParam(param, point), status) << param;

    double distance = 0;
    EXPECT_EQ(open->getDistAtPoint({10, 0, 0}, distance), eOk);
    EXPECT_DOUBLE_EQ(distance, 10);
    EXPECT_EQ(KxDbPolyline().getEndParam(end), eDegenerateGeometry);

    // A closed polyline whose last vertex repeats its first has a segment without length.
    const auto repeated = polylineThrough({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 0, true);
    // Segment 3 runs from (0, 0) to (0, 0), so no point can be found part way along it. Exploding
    // still makes a line for it, with equal ends, which keeps one piece for each of the four
    // segments.
    EXPECT_EQ(repeated->getPointAtParam(3.5, point), eInvalidInput);
    KxDbVoidPtrArray made;
    ASSERT_EQ(repeated->explode(made), eOk);
    const Pieces pieces = owned(made);
    ASSERT_EQ(pieces.size(), 4u);
    const auto* last = KxDbLine::cast(pieces.back().get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->startPoint(), last->endPoint());
}

// An open polyline of three vertices has two segments and a closed one has three. A lone vertex
// has none, and explodes into a point entity instead of an empty result.
TEST_F(Lightweight, ExplodesIntoItsSegments) {
    const struct {
        std::unique_ptr<KxDbPolyline> polyline;
        size_t pieces;
    } cases[] = {
        {polylineThrough({{1, 1}}), 1},
        {polylineThrough({{0, 0}, {1, 0}, {1, 1}}, 0.5), 2},
        {polylineThrough({{0, 0}, {1, 0}, {1, 1}}, 0.5, true), 3},
    };
    for (const auto& [polyline, count] : cases) {
        KxDbVoidPtrArray made;
        ASSERT_EQ(polyline->explode(made), eOk);
        const Pieces pieces = owned(made);
        EXPECT_EQ(pieces.size(), count);
        if (count == 1) {
            EXPECT_NE(KxDbPoint::cast(pieces[0].get()), nullptr);
        }
    }
}

// The refused scaling must leave the polyline as it was, because the values below are those of the
// second scaling alone. That one mirrors in x, which turns the bulge to -0.5, and doubles the
// widths and the thickness.
TEST_F(Lightweight, TransformScalesWidthsAndMirrorsBulges) {
    const auto polyline = polylineThrough({{0, 0}, {10, 0}}, 0.5);
    polyline->setWidthsAt(0, 1, 2);
    polyline->setThickness(1.5);
    EXPECT_EQ(polyline->transformBy(KxGeScale3d(1, 2, 1)), eCannotScaleNonUniformly);
    ASSERT_EQ(polyline->transformBy(KxGeScale3d(-2, 2, 2)), eOk);
    double bulge = 0;
    double start = 0;
    double end = 0;
    polyline->getBulgeAt(0, bulge);
    polyline->getWidthsAt(0, start, end);
    EXPECT_EQ(bulge, -0.5);
    EXPECT_EQ(std::pair(start, end), std::pair(2.0, 4.0));
    EXPECT_EQ(polyline->thickness(), 3);
}

// Parameter -0.5 lies half a segment before the start, so the start moves from (0, 0) to (-5, 0).
// The overload with a point takes false for the end of the polyline, and the point has to lie on
// the line of that segment: (20, 1, 0) is off it.
TEST_F(Lightweight, ExtendsItsEndLines) {
    const auto polyline = polylineThrough({{0, 0}, {10, 0}});
    ASSERT_EQ(polyline->extend(-0.5), eOk);
    EXPECT_LT(vertexOf(*polyline, 0).distanceTo({-5, 0}), 1e-12);
    ASSERT_EQ(polyline->extend(false, {20, 0, 0}), eOk);
    EXPECT_LT(vertexOf(*polyline, 1).distanceTo({20, 0}), 1e-12);
    EXPECT_EQ(polyline->extend(false, {20, 1, 0}), eInvalidInput);
    polyline->setClosed(true);
    EXPECT_EQ(polyline->extend(0.5), eInvalidInput);
}

// Covers the limits of the setters. A zero normal and a negative width are refused, an elevation
// of 1e-11 is stored as 0, and a longer normal is brought to unit length.
TEST_F(Lightweight, PropertiesThatCountAsNone) {
    KxDbPolyline polyline;
    EXPECT_EQ(polyline.setNormal({0, 0, 0}), eInvalidInput);
    EXPECT_EQ(polyline.setConstantWidth(-1), eInvalidInput);
    polyline.setElevation(1e-11);
    EXPECT_EQ(polyline.elevation(), 0);
    ASSERT_EQ(polyline.setNormal({0, 0, 5}), eOk);
    EXPECT_EQ(polyline.normal(), KxGeVector3d::kZAxis);
    ASSERT_EQ(polyline.setNormal({0, 0, -1}), eOk);
    EXPECT_EQ(polyline.normal(), KxGeVector3d(0, 0, -1));

    const auto two = polylineThrough({{0, 0}, {1, 0}});
    EXPECT_EQ(two->removeVertexAt(0), eOk);
    // The last vertex cannot be removed, so a polyline does not become empty this way.
    EXPECT_EQ(two->removeVertexAt(0), eDegenerateGeometry);
}

// A vertex of the same widths, 0.3 and 0.3, leaves the constant width in force. One that ends at
// 0.4 stops it, and vertex 0 must still answer the 0.3 that it had from the constant.
TEST_F(Lightweight, AddedVertexWithOtherWidthsEndsTheConstantWidth) {
    const auto polyline = polylineThrough({{0, 0}, {1, 0}});
    polyline->setConstantWidth(0.3);
    ASSERT_EQ(polyline->addVertexAt(2, {2, 0}, 0, 0.3, 0.3), eOk);
    double width = 0;
    EXPECT_EQ(polyline->getConstantWidth(width), eOk);
    ASSERT_EQ(polyline->addVertexAt(3, {3, 0}, 0, 0.3, 0.4), eOk);
    EXPECT_EQ(polyline->getConstantWidth(width), eInvalidInput);
    double start = 0;
    double end = 0;
    polyline->getWidthsAt(0, start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(0.3, 0.3));
}

// The count in group 90 decides, not the number of points that come. With a count of 3 the fourth
// point is dropped. A count of 1 or 0 still gives two vertices: the single point twice, or the
// origin twice.
TEST_F(Lightweight, DxfVerticesFollowTheirCount) {
    const struct {
        DxfGroups groups;
        std::vector<KxGePoint2d> vertices;
    } cases[] = {
        {{{90, 3},
          {10, KxGePoint3d(1, 0, 0)},
          {10, KxGePoint3d(2, 0, 0)},
          {10, KxGePoint3d(3, 0, 0)},
          {10, KxGePoint3d(4, 0, 0)}},
         {{1, 0}, {2, 0}, {3, 0}}},
        {{{90, 1}, {10, KxGePoint3d(2, 3, 0)}}, {{2, 3}, {2, 3}}},
        {{{90, 0}}, {{0, 0}, {0, 0}}},
    };
    for (const auto& [groups, vertices] : cases) {
        DxfGroups own{{100, "KxDbPolyline"}};
        own.insert(own.end(), groups.begin(), groups.end());
        KxDbPolyline polyline;
        ASSERT_EQ(readEntity(polyline, own), eOk);
        ASSERT_EQ(polyline.numVerts(), vertices.size());
        for (unsigned i = 0; i < vertices.size(); ++i)
            EXPECT_LT(vertexOf(polyline, i).distanceTo(vertices[i]), 1e-12) << i;
    }
}

// The start width 1 comes after the first point and its end width 2 only after the second. The
// pair is stored when the end width arrives, on the vertex read last, which is vertex 1.
TEST_F(Lightweight, DxfStartWidthWaitsForItsEndWidth) {
    KxDbPolyline polyline;
    ASSERT_EQ(readEntity(polyline, {{100, "KxDbPolyline"},
                                    {90, 2},
                                    {10, KxGePoint3d(0, 0, 0)},
                                    {40, 1.0},
                                    {10, KxGePoint3d(5, 0, 0)},
                                    {41, 2.0},
                                    {43, 0.0}}),
              eOk);
    // The constant width comes last, and wins.
    double width = 1;
    EXPECT_EQ(polyline.getConstantWidth(width), eOk);
    EXPECT_EQ(width, 0);

    KxDbPolyline wide;
    ASSERT_EQ(readEntity(wide, {{100, "KxDbPolyline"},
                                {90, 2},
                                {10, KxGePoint3d(0, 0, 0)},
                                {40, 1.0},
                                {10, KxGePoint3d(5, 0, 0)},
                                {41, 2.0}}),
              eOk);
    double start = 0;
    double end = 0;
    wide.getWidthsAt(1, start, end);
    EXPECT_EQ(std::pair(start, end), std::pair(1.0, 2.0));
}

// The flags 129 are 1 for closed plus 128 for the continuous linetype pattern. With a constant
// width the vertices write no widths of their own, and values left at their defaults get no group.
TEST_F(Lightweight, FlagsAndWidthsInTheirGroups) {
    auto polyline = polylineThrough({{0, 0}, {1, 0}}, 0, true);
    polyline->setPlinegen(true);
    polyline->setConstantWidth(0.5);
    const KxDbObjectId id = append(polyline.release());
    EXPECT_EQ(groupsOf(*KxDbOpened<>(id, KxDb::kForRead)),
              entityGroups({{100, "KxDbPolyline"},
                            {90, 2},
                            {70, 129},
                            {43, 0.5},
                            {10, KxGePoint3d(0, 0, 0)},
                            {10, KxGePoint3d(1, 0, 0)}}));
    roundTrip<KxDbPolyline>(id, [](const KxDbPolyline& read) {
        EXPECT_TRUE(read.isClosed());
        EXPECT_TRUE(read.hasPlinegen());
    });
}

// A fitted 2d polyline is refused for its type. A simple one is refused because the target is
// already in the drawing. After a refusal the source still belongs to the caller, so the test
// deletes it both times.
TEST_F(Lightweight, ConvertsFromASimplePolylineOnly) {
    KxDbEntity* fitted = new KxDb2dPolyline(KxDb::k2dFitCurvePoly, {{0, 0, 0}, {1, 0, 0}});
    KxDbPolyline light;
    EXPECT_EQ(light.convertFrom(fitted, false), eNotApplicable);
    delete fitted;

    const KxDbObjectId id = append(new KxDbPolyline);
    KxDbEntity* simple = new KxDb2dPolyline(KxDb::k2dSimplePoly, {{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(KxDbOpened<KxDbPolyline>(id, KxDb::kForWrite)->convertFrom(simple, false),
              eAlreadyInDb);
    delete simple;
}

}  // namespace
