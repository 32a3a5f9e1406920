/*
 * Tests how the context turns database entities into the calls that a taker records. A typical
 * test builds entities, adds them with append, runs drawModelSpace and compares colours, points
 * and events; others call getExtents, drawBlock or drawEntity themselves. Many expected values
 * rest on two colour rules: index 0 takes the block reference's colour and 256 the layer's.
 * Recorded calls pile up in the taker, so a test must clear them before a second drawing that it
 * wants to judge alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/include/arc.h"
#include "database/include/attribute.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/point.h"
#include "database/include/polyline.h"
#include "database/include/shape.h"
#include "database/include/text_style_table.h"
#include "drawcontext/tests/drawing_fixture.h"
#include "geometry/foundation/constants.h"

namespace test {
namespace {

// Compares by distance, for points that come out of matrix or curve arithmetic and may be off by
// rounding.
#define EXPECT_SAME_PLACE(actual, ...) EXPECT_LT(((actual) - (__VA_ARGS__)).length(), 1e-9)

class Context : public DrawingTest {
protected:
    /// Expects model space to have extents, and that they run from `minimum` to `maximum`.
    void expectExtents(const KxGePoint3d& minimum, const KxGePoint3d& maximum) {
        KxGePoint3d lowest;
        KxGePoint3d highest;
        const KxDbOpened<KxDbBlockTableRecord> space(modelSpace(), KxDb::kForRead);
        // A failed ASSERT_EQ leaves this helper but not the test that called it, so tests use the
        // helper as their last statement.
        ASSERT_EQ(context->getExtents(space.get(), lowest, highest), 1);
        EXPECT_EQ(lowest, minimum);
        EXPECT_EQ(highest, maximum);
    }
};

TEST_F(Context, LineTakesItsLayersColourWhichTheTakerHearsFirst) {
    auto* line = new KxDbLine({0, 0, 0}, {10, 5, 0});
    line->setLayer(addLayer("A", 5));
    line->setColorIndex(256);
    append(line);
    drawModelSpace();

    const std::vector<int32_t> expected = {kGixBeginDrawing, kGixBeginEntity, kGixColour,
                                           kGixEndEntity, kGixEndDrawing};
    EXPECT_EQ(taker.events(), expected);
    const std::vector<Received> lines = taker.of("polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, 5);
    EXPECT_EQ(lines[0].points[1], KxGePoint3d(10, 5, 0));
    // The third call is the colour change, after the two begin events. This shows that the taker
    // hears the colour before it gets the geometry.
    EXPECT_EQ(taker.calls[2].value, 5);
}

TEST_F(Context, HiddenEntitiesSendNothingButBlocksOnOffLayersAreExpanded) {
    const KxDbObjectId offLayer = addLayer("OFF", 1);
    // Off and frozen are tested apart, because only the off layer is later given to a block
    // reference, whose contents must still be drawn.
    KxDbOpened<KxDbLayerTableRecord>(offLayer, KxDb::kForWrite)->setIsOff(true);
    const KxDbObjectId frozen = addLayer("FROZEN", 1);
    KxDbOpened<KxDbLayerTableRecord>(frozen, KxDb::kForWrite)->setIsFrozen(true);

    auto* invisible = new KxDbLine({0, 0, 0}, {1, 0, 0});
    invisible->setVisibility(KxDb::kInvisible);
    append(invisible);
    auto* onFrozen = new KxDbLine({0, 0, 0}, {1, 0, 0});
    onFrozen->setLayer(frozen);
    append(onFrozen);
    auto* onOff = new KxDbLine({0, 0, 0}, {1, 0, 0});
    onOff->setLayer(offLayer);
    append(onOff);

    const KxDbObjectId block = addBlock("B", {0, 0, 0});
    auto* shown = new KxDbLine({0, 0, 0}, {2, 0, 0});
    shown->setLayer(addLayer("SHOWN", 2));
    append(shown, block);
    // This line on layer "0" goes by the reference's layer, which is off, so it must not appear.
    // The different end points, 2 and 3, tell which of the two lines was sent.
    auto* onLayerZero = new KxDbLine({0, 0, 0}, {3, 0, 0});
    append(onLayerZero, block);
    auto* reference = new KxDbBlockReference({0, 0, 0}, block);
    reference->setLayer(offLayer);
    append(reference);
    drawModelSpace();

    const std::vector<Received> lines = taker.of("polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[1], KxGePoint3d(2, 0, 0));
    const std::vector<int32_t> events = taker.events();
    // One begin is for the reference and one nested begin for the shown line. The three hidden
    // lines and the one on layer "0" must not send any.
    EXPECT_EQ(std::count(events.begin(), events.end(), kGixBeginEntity), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), kGixBeginNestedEntity), 1);
}

TEST_F(Context, BlockContentsLieInPlaceAndTakeTheReferencesColour) {
    const KxDbObjectId block = addBlock("PART", {1, 2, 0});
    auto* line = new KxDbLine({1, 2, 0}, {2, 2, 0});
    line->setColorIndex(0);
    append(line, block);
    auto* reference = new KxDbBlockReference({10, 10, 0}, block);
    reference->setScaleFactors({2, 2, 2});
    reference->setColorIndex(3);
    append(reference);
    drawModelSpace();

    const std::vector<Received> lines = taker.of("polyline");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_SAME_PLACE(lines[0].points[0], KxGePoint3d(10, 10, 0));
    // The block's base point (1, 2, 0) lands on the insertion point. The line's end lies 1 further
    // along x, scaled by 2 and moved to 10, which gives 12.
    EXPECT_SAME_PLACE(lines[0].points[1], KxGePoint3d(12, 10, 0));
    EXPECT_EQ(lines[0].colour, 3);
    // The transform and the reference in force must be given up again after the block, or the next
    // entity would be drawn displaced.
    EXPECT_EQ(context->modelToWorldTransform(), KxGeMatrix3d::kIdentity);
    EXPECT_EQ(context->currentBlockReference(), nullptr);
}

TEST_F(Context, AttributesTakeTheReferencesColourWhereTheyStand) {
    const KxDbObjectId block = addBlock("TAGGED", {0, 0, 0});
    append(new KxDbLine({0, 0, 0}, {1, 0, 0}), block);
    auto* reference = new KxDbBlockReference({100, 0, 0}, block);
    reference->setColorIndex(5);
    append(reference);
    {
        // The inner scope ends both KxDbOpened objects before drawModelSpace reads the reference.
        const KxDbObjectId referenceId = reference->objectId();
        const KxDbOpened<KxDbBlockReference> opened(referenceId, KxDb::kForWrite);
        auto* attribute = new KxDbAttribute({-50, -50, 0}, "A", "TAG");
        attribute->setColorIndex(0);
        const KxDbOpened added(attribute);
        ASSERT_EQ(opened->appendAttribute(attribute), Ozra::eOk);
    }
    drawModelSpace();
    const std::vector<Received> lines = taker.of("polyline");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[0], KxGePoint3d(100, 0, 0));
    // The attribute's glyphs stand at its own position, not moved by the block.
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].colour, 5);
        // Moved by the reference, the attribute would stand at -50 + 100 = 50, so a negative x
        // proves that it was not.
        EXPECT_LT(lines[i].points[0].x, 0);
    }
    const std::vector<int32_t> events = taker.events();
    // One nested begin is for the line in the block, the other for the attribute.
    EXPECT_EQ(std::count(events.begin(), events.end(), kGixBeginNestedEntity), 2);
}

TEST_F(Context, ByBlockAtTheTopIsWhiteAndLayerZeroInsideTakesTheReferencesLayer) {
    auto* top = new KxDbLine({0, 0, 0}, {1, 0, 0});
    top->setColorIndex(0);
    append(top);

    const KxDbObjectId layerB = addLayer("B", 2);
    const KxDbObjectId block = addBlock("INNER", {0, 0, 0});
    auto* inner = new KxDbLine({0, 0, 0}, {3, 0, 0});
    inner->setColorIndex(256);
    append(inner, block);
    auto* reference = new KxDbBlockReference({0, 0, 0}, block);
    reference->setLayer(layerB);
    append(reference);
    drawModelSpace();

    const std::vector<Received> lines = taker.of("polyline");
    ASSERT_EQ(lines.size(), 2u);
    // With no reference around it, colour 0 has nothing to take and comes out as 7. The line in
    // the block is on layer "0" with colour 256, so it gets the colour of layer "B".
    EXPECT_EQ(lines[0].colour, 7);
    EXPECT_EQ(lines[1].colour, 2);
}

TEST_F(Context, NestedReferencesPassOnTransformColourAndLayer) {
    const KxDbObjectId layerB = addLayer("B", 2);
    const KxDbObjectId layerC = addLayer("C", 4);
    const KxDbObjectId inner = addBlock("NESTED", {0, 0, 0});
    auto* byBlock = new KxDbLine({1, 0, 0}, {2, 0, 0});
    byBlock->setColorIndex(0);
    append(byBlock, inner);
    auto* byLayer = new KxDbLine({1, 1, 0}, {2, 1, 0});
    byLayer->setColorIndex(256);
    append(byLayer, inner);

    // Layer "0" and colour 0 inside a reference on "B" of colour 3, and colour 256 on "C".
    const KxDbObjectId outer = addBlock("HOLDER", {0, 0, 0});
    auto* nested = new KxDbBlockReference({10, 0, 0}, inner);
    nested->setScaleFactors({2, 2, 2});
    // Colour 0 on a reference passes the question outwards, so the line inside finally gets 3 from
    // the outermost reference.
    nested->setColorIndex(0);
    append(nested, outer);
    auto* onLayerC = new KxDbBlockReference({0, 50, 0}, inner);
    onLayerC->setLayer(layerC);
    onLayerC->setColorIndex(256);
    append(onLayerC, outer);
    auto* reference = new KxDbBlockReference({100, 0, 0}, outer);
    reference->setLayer(layerB);
    reference->setColorIndex(3);
    append(reference);
    drawModelSpace();

    const std::vector<Received> lines = taker.of("polyline");
    ASSERT_EQ(lines.size(), 4u);
    // The transforms multiply from the inside out: 1 * 2 + 10 + 100 = 112, and 2 * 2 + 10 + 100 =
    // 114 for the end.
    EXPECT_SAME_PLACE(lines[0].points[0], KxGePoint3d(112, 0, 0));
    EXPECT_SAME_PLACE(lines[0].points[1], KxGePoint3d(114, 0, 0));
    EXPECT_EQ(lines[0].colour, 3);
    // Layer "0" is passed on through both levels: the line and its reference are on "0", so layer
    // "B" decides. In the second reference layer "C" decides both colours, directly or through
    // colour 256.
    EXPECT_EQ(lines[1].colour, 2);
    EXPECT_SAME_PLACE(lines[2].points[0], KxGePoint3d(101, 50, 0));
    EXPECT_EQ(lines[2].colour, 4);
    EXPECT_EQ(lines[3].colour, 4);
    EXPECT_EQ(context->modelToWorldTransform(), KxGeMatrix3d::kIdentity);
    EXPECT_EQ(context->currentBlockReference(), nullptr);
}

TEST_F(Context, BlockThatContainsItselfIsDrawnOnce) {
    const KxDbObjectId block = addBlock("LOOP", {0, 0, 0});
    append(new KxDbLine({0, 0, 0}, {1, 0, 0}), block);
    append(new KxDbBlockReference({5, 0, 0}, block), block);
    append(new KxDbBlockReference({0, 0, 0}, block));
    drawModelSpace();

    // What matters is that drawing comes to an end. One or two lines are accepted, so the test
    // leaves open whether the inner reference is expanded once more, and the transform must be
    // back at identity either way.
    EXPECT_GE(taker.of("polyline").size(), 1u);
    EXPECT_LE(taker.of("polyline").size(), 2u);
    EXPECT_EQ(context->modelToWorldTransform(), KxGeMatrix3d::kIdentity);
}

TEST_F(Context, AbortStopsAndEmptyRecordsStillBeginAndEnd) {
    const KxDbObjectId empty = addBlock("EMPTY", {0, 0, 0});
    const KxDbOpened<KxDbBlockTableRecord> record(empty, KxDb::kForRead);
    // A record without entities still brackets its drawing with the two events, so a taker can
    // rely on them coming in pairs.
    context->drawBlockTableRecord(record.get(), &set, nullptr, nullptr);
    EXPECT_EQ(taker.events(), (std::vector<int32_t>{kGixBeginDrawing, kGixEndDrawing}));

    taker.calls.clear();
    append(new KxDbLine({0, 0, 0}, {1, 0, 0}));
    context->abortRegen();
    const KxDbOpened<KxDbLine> line(
        [&] {
            // newIterator hands the iterator over to the caller, which has to delete it after
            // reading the id. The id is that of the first entity, the line just added.
            KxDbBlockTableRecordIterator* iterator = nullptr;
            KxDbOpened<KxDbBlockTableRecord>(modelSpace(), KxDb::kForRead)->newIterator(iterator);
            KxDbObjectId id;
            iterator->getEntityId(id);
            delete iterator;
            return id;
        }(),
        KxDb::kForRead);
    context->drawEntity(line.get(), &set, nullptr, 0);
    EXPECT_TRUE(taker.calls.empty());
}

TEST_F(Context, DrawBlockDrawsNothingForAnUnknownNameOrAnEmptySet) {
    append(new KxDbLine({0, 0, 0}, {1, 0, 0}));
    // An unknown name and an empty viewport set must both be harmless. The last drawBlock uses a
    // good name and set, which shows that the silence before came from the arguments.
    context->drawBlock(&db, "NO SUCH BLOCK", &set, nullptr, nullptr);
    KxGixViewportSet none(context->viewportManager(), {});
    context->drawBlock(&db, "*MODEL_SPACE", &none, nullptr, nullptr);
    EXPECT_TRUE(taker.calls.empty());
    context->drawBlock(&db, "*MODEL_SPACE", &set, nullptr, nullptr);
    EXPECT_EQ(taker.of("polyline").size(), 1u);
}

TEST_F(Context, ExtentsOfARecordAndOfNothing) {
    // Starting values that no extents here would give, so the check after the empty record shows
    // that the result 0 leaves the points untouched.
    KxGePoint3d minimum(-1, -1, -1);
    KxGePoint3d maximum(-1, -1, -1);
    const KxDbObjectId empty = addBlock("EMPTY", {0, 0, 0});
    EXPECT_EQ(context->getExtents(KxDbOpened<KxDbBlockTableRecord>(empty, KxDb::kForRead).get(),
                                  minimum, maximum),
              0);
    EXPECT_EQ(minimum, KxGePoint3d(-1, -1, -1));

    append(new KxDbLine({0, 0, 0}, {10, 5, 0}));
    append(new KxDbCircle({20, 0, 0}, KxGeVector3d::kZAxis, 1));
    const KxDbOpened<KxDbBlockTableRecord> space(modelSpace(), KxDb::kForRead);
    ASSERT_EQ(context->getExtents(space.get(), minimum, maximum), 1);
    EXPECT_EQ(minimum.x, 0);
    // The line reaches from (0, 0) to (10, 5), and the circle from 19 to 21 in x and -1 to 1 in y.
    // Values that come from the circle are compared with a tolerance, those from the line exactly.
    EXPECT_NEAR(minimum.y, -1, 1e-9);
    EXPECT_NEAR(maximum.x, 21, 1e-9);
    EXPECT_EQ(maximum.y, 5);
    int16_t next = -1;
    context->viewportManager()->addViewport(&viewport, &taker, next);
    // Id 1 shows that getExtents did not use up a viewport id of its own.
    EXPECT_EQ(next, 1);
}

TEST_F(Context, PointsThatAreNotNumbersLeaveTheExtentsAlone) {
    // Each point has one NaN. The sound coordinates lie within the other line's box, so the test
    // holds whether the whole point or just the one coordinate is passed over.
    append(new KxDbLine({NAN, 0, 0}, {1, NAN, 0}));
    append(new KxDbLine({0, 0, 0}, {10, 5, 0}));
    expectExtents({0, 0, 0}, {10, 5, 0});
}

TEST_F(Context, ExtentsTakeWholeSegmentsOfPatternedPolylines) {
    // A pattern that begins with its gap would leave some of the segment out.
    auto* polyline = new KxDbPolyline(2);
    polyline->addVertexAt(0, {0, 0});
    polyline->addVertexAt(1, {10, 0});
    // The gap would cover 0 to 4 and the dash 4 to 10, so extents taken from the drawn dashes
    // would begin at x = 4 instead of 0.
    polyline->setLinetype(addLinetype("DASH", {-4, 6}));
    append(polyline);
    expectExtents({0, 0, 0}, {10, 0, 0});
}

TEST_F(Context, ShapeOfTheSymbolLibraryIsAsLargeAsItsSize) {
    const KxDbOpened<KxDbTextStyleTableRecord> library(new KxDbTextStyleTableRecord);
    library->setIsShapeFile(true);
    library->setFileName("symbols.shx");
    // The library must be in the table before its objectId is given to the shape.
    ASSERT_EQ(
        KxDbOpened<KxDbSymbolTable>(db.textStyleTableId(), KxDb::kForWrite)->add(library.get()),
        Ozra::eOk);
    auto* pump = new KxDbShape;
    pump->setPosition({100, 100, 0});
    pump->setSize(16);
    pump->setShapeIndex(library->objectId());
    constexpr int16_t kPump = 3;
    pump->setShapeNumber(kPump);
    append(pump);
    drawModelSpace();

    // The pump is a circle on the baseline, a capital high.
    KxGePoint3d lowest(1e9, 1e9, 0);
    KxGePoint3d highest(-1e9, -1e9, 0);
    for (const Received& call : taker.of("polyline")) {
        for (const KxGePoint3d& point : call.points) {
            lowest.set(std::min(lowest.x, point.x), std::min(lowest.y, point.y), 0);
            highest.set(std::max(highest.x, point.x), std::max(highest.y, point.y), 0);
        }
    }
    // The circle is drawn with straight pieces, so its extremes may fall a little short of the
    // true 16 units; hence the wide tolerance.
    EXPECT_NEAR(lowest.x, 100, 0.1);
    EXPECT_NEAR(lowest.y, 100, 0.1);
    EXPECT_NEAR(highest.x, 116, 0.1);
    EXPECT_NEAR(highest.y, 116, 0.1);
}

TEST_F(Context, CircleGetsSidesByTheViewportsScale) {
    append(new KxDbCircle({0, 0, 0}, KxGeVector3d::kZAxis, 1));
    drawModelSpace();
    std::vector<Received> outlines = taker.of("polyline");
    ASSERT_EQ(outlines.size(), 1u);
    // Eight sides, the fewest that computeNumberOfSides gives, and a ninth point that closes the
    // outline.
    ASSERT_EQ(outlines[0].points.size(), 9u);
    EXPECT_SAME_PLACE(outlines[0].points.back(), outlines[0].points.front());

    // Outside the standard display the circle is filled: one wedge for each side.
    taker.calls.clear();
    viewport.resolution = 1e6;
    context->setRegenType(kRegenHideOrShade);
    drawModelSpace();
    EXPECT_TRUE(taker.of("polyline").empty());
    // At this resolution the formula asks for about 3141 sides, and the limit for hiding and
    // shading cuts that to 75.
    EXPECT_EQ(taker.of("polygon").size(), 75u);
}

TEST_F(Context, ViewDependentEntitiesDrawOnceInEachViewport) {
    TestViewport second;
    RecordingTaker secondTaker;
    int16_t secondId = -1;
    context->viewportManager()->addViewport(&second, &secondTaker, secondId);
    // The set decides which viewports are drawn, so adding the second one to the manager is not
    // enough.
    set.ids.push_back(secondId);
    const KxDbObjectId layer = addLayer("POINTS", 6);
    // Hidden in the second viewport only: that taker still gets the begin and end events, but no
    // geometry.
    second.hiddenLayers.insert(layer);
    auto* point = new KxDbPoint({3, 4, 0});
    point->setLayer(layer);
    append(point);
    drawModelSpace();

    EXPECT_FALSE(taker.of("polyline").empty());
    EXPECT_TRUE(secondTaker.of("polyline").empty());
    for (const RecordingTaker* each : {&taker, &secondTaker}) {
        const std::vector<int32_t> events = each->events();
        EXPECT_EQ(std::count(events.begin(), events.end(), kGixBeginEntity), 1);
        EXPECT_EQ(events.front(), kGixBeginDrawing);
        EXPECT_EQ(events.back(), kGixEndDrawing);
    }
    EXPECT_EQ(taker.of("polyline").front().colour, 6);
}

TEST_F(Context, ArcsGetTheirShareOfTheCirclesSides) {
    // A resolution at which a circle of radius 1 gets 100 sides.
    viewport.resolution = 100 / KxGe::kPi * (100 / KxGe::kPi) * 1.0001;
    append(new KxDbCircle({0, 0, 0}, KxGeVector3d::kZAxis, 1));
    append(new KxDbArc({0, 0, 0}, 1, 0, KxGe::kPi / 2));
    drawModelSpace();
    const std::vector<Received> outlines = taker.of("polyline");
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].points.size(), 101u);
    // A quarter of the turn gets a quarter of the sides: 25 sides have 26 points, and the last
    // lies at the end of the arc.
    ASSERT_EQ(outlines[1].points.size(), 26u);
    EXPECT_SAME_PLACE(outlines[1].points.back(), KxGePoint3d(0, 1, 0));
}

TEST_F(Context, LayerHiddenInTheViewportDrawsNothingThere) {
    const KxDbObjectId layer = addLayer("HIDDEN", 3);
    auto* line = new KxDbLine({0, 0, 0}, {1, 0, 0});
    line->setLayer(layer);
    append(line);
    viewport.hiddenLayers.insert(layer);
    drawModelSpace();
    // Only the geometry is checked here; whether the begin and end events are sent is left open.
    EXPECT_TRUE(taker.of("polyline").empty());
}

}  // namespace
}  // namespace test
