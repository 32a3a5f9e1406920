/*
 * Checks what single drawing calls turn into by the time they reach the receiver: fills into
 * triangles, meshes into edges, wide polylines into bands, and trait changes into events. No
 * entity is drawn through a block here; the fixture instead puts the context into the state it
 * would have while drawing, with a database, a current viewport set and a colour. World geometry
 * can be called at once, but the viewport sink draws only between beginViewportPass and
 * endViewportPass. Expected counts refer to what has been noted since the last clear of the
 * receiver.
 */
#include <gtest/gtest.h>

#include "database/include/gi_text_style.h"
#include "database/include/mesh_data.h"
#include "database/include/polyline.h"
#include "drawcontext/context/imp_context.h"
#include "drawcontext/tests/drawing_fixture.h"

namespace test {
namespace {

/// Draws straight into the sinks, as an entity would while the context draws it.
class Primitives : public DrawingTest {
protected:
    // The colour 4 is there to be recognised in the records that arrive.
    Primitives() {
        imp().setDatabase(&db);
        imp().exchangeCurrentSet(&set);
        imp().traits().setColor(4);
    }
    // Runs before the members of DrawingTest are destroyed, so the context lets go of the set
    // while it still exists.
    ~Primitives() override { imp().exchangeCurrentSet(nullptr); }

    KxGixImpContext& imp() { return static_cast<KxGixImpContext&>(*context); }
    KxGiWorldGeometry& world() { return imp().worldGeometry(); }
};

// The square passes whole with its four points and the pentagon is cut into 5 - 2 = 3 triangles,
// which makes four polygons.
TEST_F(Primitives, FilledPolygonsBecomeFacesOrTriangles) {
    imp().traits().setFillType(kFillSolid);
    const KxGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    world().polygon(4, square);
    const KxGePoint3d pentagon[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}};
    world().polygon(5, pentagon);
    const std::vector<Received> polygons = taker.of("polygon");
    ASSERT_EQ(polygons.size(), 4u);
    EXPECT_EQ(polygons[0].points.size(), 4u);
    for (const Received& polygon : polygons) {
        EXPECT_EQ(polygon.flag, 1);
        EXPECT_EQ(polygon.colour, 4);
    }

    taker.calls.clear();
    imp().traits().setFillType(kFillOutline);
    world().polygon(5, pentagon);
    ASSERT_EQ(taker.of("polyline").size(), 1u);
    EXPECT_EQ(taker.of("polyline")[0].flag, 1);
    // Two points make no polygon and one point makes no polyline; both are dropped, so the count
    // stays at 1.
    world().polygon(2, pentagon);
    world().polyline(1, pentagon);
    EXPECT_EQ(taker.of("polyline").size(), 1u);
}

TEST_F(Primitives, DisplayPolygonsAreCutIntoFaceRecordsOfTheFillMode) {
    imp().traits().setFillType(kFillSolid);
    const KxGePoint3d pentagon[] = {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}};
    KxGixViewportSet single(context->viewportManager(), {viewportId});
    // The pass must be open for the viewport sink to draw, and it is given a set that holds just
    // this viewport.
    imp().beginViewportPass(single, viewportId);
    KxGiViewportGeometry& sink = imp().viewportGeometry();
    sink.polygonDc(5, pentagon);
    std::vector<Received> faces = taker.of("face");
    ASSERT_EQ(faces.size(), 3u);
    for (const Received& face : faces) {
        EXPECT_EQ(face.points.size(), 3u);
        EXPECT_EQ(face.flag, 1);
    }
    // The fill mode is read afresh for each polygon: changed in the middle of the pass, it turns
    // the flag to 0 while the cut into three triangles stays.
    db.setFillmode(false);
    taker.calls.clear();
    sink.polygonDc(5, pentagon);
    faces = taker.of("face");
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].flag, 0);
    // Ends the pass with the fixture's own set, which the context had as current before it.
    imp().endViewportPass(set);
}

TEST_F(Primitives, ImagesReachOnlyTheStandardDisplay) {
    KxGixViewportSet single(context->viewportManager(), {viewportId});
    imp().beginViewportPass(single, viewportId);
    KxGiViewportGeometry& sink = imp().viewportGeometry();
    const auto draw = [&] {
        sink.rasterImage({1, 2, 0}, {1, 0, 0}, {0, 1, 0}, {}, {}, 0, 10, 10, 8, false);
    };
    draw();
    ASSERT_EQ(taker.of("rasterImage").size(), 1u);
    EXPECT_EQ(taker.of("rasterImage")[0].points[0], KxGePoint3d(1, 2, 0));
    EXPECT_EQ(taker.of("rasterImage")[0].colour, 4);
    // The receiver is not cleared in this loop, so a count that stays at 1 means that none of the
    // three kinds let an image through.
    for (const KxGiRegenType kind : {kRegenHideOrShade, kRegenRender, kRegenForExplode}) {
        context->setRegenType(kind);
        draw();
    }
    EXPECT_EQ(taker.of("rasterImage").size(), 1u);
    imp().endViewportPass(set);
    draw();
    EXPECT_EQ(taker.of("rasterImage").size(), 1u);
}

// With no current set the call answers false and not even a colour event is sent.
TEST_F(Primitives, ViewportSinkDrawsNothingOutsideAViewportPass) {
    imp().exchangeCurrentSet(nullptr);
    EXPECT_FALSE(imp().viewportGeometry().circle({0, 0, 0}, 1, KxGeVector3d::kZAxis));
    EXPECT_TRUE(taker.calls.empty());
}

TEST_F(Primitives, MeshEdgesAndShellFaces) {
    const KxGePoint3d grid[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
    // Two rows of three points: 2 * 2 edges along the rows and 3 * 1 across them, each a polyline
    // of its own, make 7.
    world().mesh(2, 3, grid);
    EXPECT_EQ(taker.of("polyline").size(), 2u * 2 + 3u * 1);
    taker.calls.clear();
    // A single row has no cells, so nothing is drawn, although it holds six points.
    world().mesh(1, 6, grid);
    EXPECT_TRUE(taker.calls.empty());

    imp().traits().setFillType(kFillSolid);
    const KxGePoint3d ring[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                {1, 1, 0}, {2, 3, 0}, {3, 1, 0}};
    // Each loop is a count followed by that many indices. The negative count, -3, makes the
    // triangle of points 4 to 6 a hole in the square before it.
    const int32_t withHole[] = {4, 0, 1, 2, 3, -3, 4, 5, 6};
    world().shell(7, ring, 9, withHole);
    // Seven points in two loops: 7 + 2 - 2 triangles.
    EXPECT_EQ(taker.of("polygon").size(), 7u);

    // Indices outside the points, or a count past the list, draw nothing.
    taker.calls.clear();
    // Index 99 lies past the seven points; in the list after it, the count 9 is followed by three
    // indices.
    const int32_t outside[] = {4, 0, 1, 2, 99};
    world().shell(7, ring, 5, outside);
    const int32_t tooLong[] = {9, 0, 1, 2};
    world().shell(7, ring, 4, tooLong);
    EXPECT_TRUE(taker.of("polygon").empty());
}

TEST_F(Primitives, WideSegmentsAreFilledFaceOnAndOutlinedObliquely) {
    KxDbPolyline polyline(2);
    polyline.addVertexAt(0, {0, 0}, 0, 1, 1);
    polyline.addVertexAt(1, {10, 0}, 0, 1, 1);
    // The band of width 1 along the x axis runs from y = -0.5 to 0.5. Point 0 lies on its right
    // side at the start and point 2 on its left side.
    world().pline(polyline, 0, 0);
    std::vector<Received> bands = taker.of("polygon");
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].flag, 1);
    EXPECT_NEAR(bands[0].points[0].y, -0.5, 1e-12);
    EXPECT_NEAR(bands[0].points[2].y, 0.5, 1e-12);

    taker.calls.clear();
    // The view no longer looks along the polyline's normal, so the band comes as its four sides
    // instead of a fill.
    viewport.direction = KxGeVector3d(1, 0, 1).normal();
    world().pline(polyline, 0, 0);
    EXPECT_TRUE(taker.of("polygon").empty());
    EXPECT_EQ(taker.of("polyline").size(), 4u);
}

TEST_F(Primitives, WideSegmentsOfATiltedPolylineAreFilledAlongItsNormal) {
    KxDbPolyline polyline(2);
    polyline.addVertexAt(0, {0, 0}, 0, 1, 1);
    polyline.addVertexAt(1, {10, 0}, 0, 1, 1);
    ASSERT_EQ(polyline.setNormal(KxGeVector3d::kXAxis), Ozra::eOk);
    // What decides is whether the view looks along the polyline's own normal, here x, and not
    // whether it is a plan view.
    viewport.direction = KxGeVector3d::kXAxis;
    world().pline(polyline, 0, 0);
    std::vector<Received> bands = taker.of("polygon");
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].flag, 1);

    // Seen edge on, in plan, it is outlined.
    taker.calls.clear();
    viewport.direction = KxGeVector3d::kZAxis;
    world().pline(polyline, 0, 0);
    EXPECT_TRUE(taker.of("polygon").empty());
    EXPECT_EQ(taker.of("polyline").size(), 4u);
}

TEST_F(Primitives, PolylinesTellTheirColourBeforeTheirFirstMarker) {
    KxDbPolyline polyline(3);
    polyline.addVertexAt(0, {0, 0});
    polyline.addVertexAt(1, {10, 0});
    polyline.addVertexAt(2, {10, 10});
    for (const double width : {0.0, 1.0}) {
        taker.calls.clear();
        // Makes the context tell the colour again; the second width would otherwise start with a
        // colour that the first had already told.
        imp().traits().markAllStale();
        ASSERT_EQ(polyline.setConstantWidth(width), Ozra::eOk);
        world().pline(polyline, 0, 0);
        const std::vector<int32_t> events = taker.events();
        ASSERT_GE(events.size(), 3u) << width;
        EXPECT_EQ(events[0], kGixColour) << width;
        EXPECT_EQ(events[1], kGixMarker) << width;
    }
}

// Half the width is 1, so the outer edges run along y = -1 and x = 11, and both bands are extended
// to where these cross. Points 0 and 1 of a band are the start and end of its right side, which is
// the outer one in this left turn.
TEST_F(Primitives, WideCornersAreMitred) {
    KxDbPolyline polyline(3);
    polyline.addVertexAt(0, {0, 0}, 0, 2, 2);
    polyline.addVertexAt(1, {10, 0}, 0, 2, 2);
    polyline.addVertexAt(2, {10, 10}, 0, 2, 2);
    world().pline(polyline, 0, 0);
    const std::vector<Received> bands = taker.of("polygon");
    ASSERT_EQ(bands.size(), 2u);
    // The outer corners of both bands meet at (11, -1).
    EXPECT_NEAR(bands[0].points[1].x, 11, 1e-9);
    EXPECT_NEAR(bands[0].points[1].y, -1, 1e-9);
    EXPECT_NEAR(bands[1].points[0].x, 11, 1e-9);
    EXPECT_NEAR(bands[1].points[0].y, -1, 1e-9);
}

TEST_F(Primitives, WideArcsAreNoWiderThanTheirDiameter) {
    KxDbPolyline polyline(2);
    // A bulge of 1 is a half circle: from (0, 0) to (2, 0) it has its centre at (1, 0) and radius
    // 1. The width of 4 is cut to the diameter 2, so the band reaches from the centre out to 2.
    polyline.addVertexAt(0, {0, 0}, 1, 4, 4);
    polyline.addVertexAt(1, {2, 0}, 0, 4, 4);
    world().pline(polyline, 0, 0);
    const std::vector<Received> pieces = taker.of("polygon");
    ASSERT_FALSE(pieces.empty());
    double nearest = 1e9;
    double farthest = 0;
    for (const Received& piece : pieces) {
        for (const KxGePoint3d& point : piece.points) {
            const double distance = point.distanceTo({1, 0, 0});
            nearest = std::min(nearest, distance);
            farthest = std::max(farthest, distance);
        }
    }
    // Unclamped, the band would reach 3 from the centre; the mitres of the chords add a little.
    EXPECT_LT(nearest, 0.1);
    EXPECT_GT(farthest, 2);
    EXPECT_LT(farthest, 2.1);
}

// The line lies 0.2 from the baseline for text of height 1, and runs in the direction of the text
// in both cases.
TEST_F(Primitives, UnderlinesRunBelowTheTextOrAboveItUpsideDown) {
    for (const bool upsideDown : {false, true}) {
        taker.calls.clear();
        const KxGiTextStyle style("txt", nullptr, 1.0, 1.0, 0, 1.0, false, upsideDown, false, false,
                                  true);
        world().text({0, 0, 0}, KxGeVector3d::kZAxis, {1, 0, 0}, "AB", -1, true, style);
        const std::vector<Received> lines = taker.of("polyline");
        ASSERT_FALSE(lines.empty());
        // The underline is sent after the strokes of the letters, so it is the last polyline.
        const Received& underline = lines.back();
        ASSERT_EQ(underline.points.size(), 2u);
        EXPECT_NEAR(underline.points[0].y, upsideDown ? 0.2 : -0.2, 1e-9);
        EXPECT_NEAR(underline.points[1].y, underline.points[0].y, 1e-12);
        EXPECT_GT(underline.points[1].x, underline.points[0].x);
    }
}

// The receiver's answer 0 makes the context clip the line and send it as one polyline. The colour
// is told inside the brackets, not before them.
TEST_F(Primitives, XlinesAreOfferedThenClippedBetweenBrackets) {
    world().xline({0, 0, 0}, {1, 1, 0});
    std::vector<int32_t> events = taker.events();
    EXPECT_EQ(events, (std::vector<int32_t>{kGixBeginUnbounded, kGixColour, kGixEndUnbounded}));
    EXPECT_EQ(taker.of("infiniteLine").size(), 1u);
    EXPECT_EQ(taker.of("polyline").size(), 1u);

    taker.calls.clear();
    // With the answer 1 the receiver has drawn the ray itself, so the context must not send it a
    // second time.
    taker.drawsInfiniteLines = 1;
    world().ray({0, 0, 0}, {1, 1, 0});
    EXPECT_TRUE(taker.of("polyline").empty());
}

TEST_F(Primitives, DeviationIsTheSmallestOfTheViewportsAndTheMaximum) {
    EXPECT_DOUBLE_EQ(imp().worldDraw()->deviation(kDeviationOfCurve, {}), 0.1);
    viewport.pixelsPerUnitX = 1;
    context->setMaxDeviation(1);
    EXPECT_DOUBLE_EQ(imp().worldDraw()->deviation(kDeviationOfCurve, {}), 0.25);
}

}  // namespace
}  // namespace test

namespace test {
namespace {

using Traits = Primitives;

// No block is being drawn, so the layer that replaces DEFPOINTS is layer 0 itself. A layer with
// another name is kept as it is.
TEST_F(Traits, DefpointsAndLayerZeroTakeTheBlockLevelsLayer) {
    const KxDbObjectId defpoints = addLayer("DEFPOINTS", 3);
    KxDbObjectId layerZero;
    KxDbOpened<KxDbLayerTable>(db.layerTableId(), KxDb::kForRead)->getAt("0", layerZero);
    imp().setDatabase(&db);
    KxGixSubEntityTraits& traits = imp().traits();
    traits.setLayer(defpoints);
    EXPECT_EQ(traits.layerId(), layerZero);
    const KxDbObjectId other = addLayer("OTHER", 3);
    traits.setLayer(other);
    EXPECT_EQ(traits.layerId(), other);
}

TEST_F(Traits, ColoursAboveByLayerAreByLayerAndByLayerIsResolvedEachTime) {
    KxGixSubEntityTraits& traits = imp().traits();
    traits.setColor(300);
    EXPECT_EQ(traits.requestedColor(), 256);
    // Reading the colour is what tells it to the receiver. This first read gets that event out of
    // the way before the list is cleared.
    traits.color();
    taker.calls.clear();
    // The value is 256 already, yet the event comes again: what ByLayer stands for depends on the
    // layer, so an equal number does not mean an equal colour.
    traits.setColor(256);
    traits.color();
    EXPECT_EQ(taker.events(), std::vector<int32_t>{kGixColour});
    // Answers the thickness that was set before, 0 here, so a caller can put it back later.
    EXPECT_EQ(traits.replaceThickness(2), 0);
    EXPECT_EQ(traits.thickness(), 2);
}

// While linetypes are disabled a request is not stored, so the requested linetype stays the null
// id.
TEST_F(Traits, DisabledLinetypesLeaveTheTraitsContinuous) {
    context->setLinetypesEnabled(0);
    imp().traits().setLineType(addLinetype("DASHED", {1, -1}));
    EXPECT_TRUE(imp().traits().requestedLinetype().isNull());
}

}  // namespace
}  // namespace test
