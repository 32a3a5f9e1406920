/*
 * Checks how a dash pattern is fitted to the length of a path, and which pieces of line then reach
 * the receiver. Tests take two routes: setUp runs the linetype generator alone and returns the
 * record it computed for the viewport, while dashesOfLine adds a real line and draws model space.
 * Several tests use both, so that the numbers in the record and the drawn result are held against
 * each other. Lines added by one test stay in its database, so later draws in that test repeat
 * them.
 */
#include <gtest/gtest.h>

#include "database/include/circle.h"
#include "database/include/line.h"
#include "drawcontext/context/imp_context.h"
#include "drawcontext/tests/drawing_fixture.h"

namespace test {
namespace {

class Linetypes : public DrawingTest {
protected:
    // The cast is unchecked and relies on newKxGixContext making a KxGixImpContext.
    KxGixImpContext& imp() { return static_cast<KxGixImpContext&>(*context); }

    /// The record of a path of that length, set up for the test viewport.
    KxGixLinetypeRecord setUp(KxDbObjectId linetype, double length, char alignment = '*') {
        imp().setDatabase(&db);
        KxGixLinetypeGenerator& generator = imp().linetypeGenerator();
        // The status is ignored on purpose of the callers: when the linetype can't be opened,
        // begin still runs and the record comes out continuous.
        generator.loadLinetype(linetype);
        KxGixViewportSet single(context->viewportManager(), {viewportId});
        // Computes the fit and leaves it in the viewport's linetype data, so the record may be
        // fetched only after this call.
        generator.begin(length, 0, alignment, linetype, imp(), single);
        auto* record = static_cast<KxGixLinetypeRecord*>(context->viewportManager()->viewportData(
            viewportId, KxGixViewportManager::kLinetypeData));
        // Returned as a copy, so a test can keep it while another setUp overwrites the viewport's
        // data.
        return *record;
    }

    /// The pieces that a dashed line from the origin along x gives.
    std::vector<Received> dashesOfLine(KxDbObjectId linetype, double length) {
        // Each call adds one more line to model space. A second call in the same test draws the
        // earlier line too, and the receiver is not cleared here.
        auto* line = new KxDbLine({0, 0, 0}, {length, 0, 0});
        line->setLinetype(linetype);
        append(line);
        drawModelSpace();
        return taker.of("polyline");
    }
};

// The pattern is 1 long. A path of 2.4 takes 2 patterns stretched to 1.2, and one of 2.6 takes 3
// shrunk to about 0.867. A path of 1.2 takes 2 of 0.6, not the nearest number, 1.
TEST_F(Linetypes, StretchedPatternsFitAWholeNumber) {
    const KxDbObjectId dashed = addLinetype("DASHED", {0.5, -0.5}, true);
    const struct {
        double patterns;
        int32_t fitted;
    } cases[] = {{2.4, 2}, {2.6, 3}, {1.2, 2}};
    for (const auto& [patterns, fitted] : cases) {
        const KxGixLinetypeRecord record = setUp(dashed, patterns);
        EXPECT_EQ(record.continuous, 0) << patterns;
        EXPECT_EQ(record.wholePatterns, fitted) << patterns;
        EXPECT_NEAR(record.patternLength * fitted, patterns, 1e-12) << patterns;
    }
}

// The dash of 0.5 is halved to 0.25 at either end. Over a length of 2 that gives pieces from 0 to
// 0.25, 0.75 to 1.25 and 1.75 to 2, with two full gaps of 0.5 between them.
TEST_F(Linetypes, CentredPatternsStartAndEndInPartialDashes) {
    const KxDbObjectId dashed = addLinetype("CENTRED", {0.5, -0.5});
    const KxGixLinetypeRecord record = setUp(dashed, 2);
    EXPECT_EQ(record.wholePatterns, 2);
    EXPECT_DOUBLE_EQ(record.startOffset, 0.25);
    EXPECT_EQ(record.currentDash, KxGixLinetypeRecord::kLeadingPart);

    // Leading 0.25, gap, dash, gap, trailing 0.25.
    const std::vector<Received> pieces = dashesOfLine(dashed, 2);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(pieces[0].points[1].x, 0.25, 1e-9);
    EXPECT_NEAR(pieces[1].points[0].x, 0.75, 1e-9);
    EXPECT_NEAR(pieces[1].points[1].x, 1.25, 1e-9);
    EXPECT_NEAR(pieces[2].points[0].x, 1.75, 1e-9);
    EXPECT_NEAR(pieces[2].points[1].x, 2, 1e-9);
}

TEST_F(Linetypes, PatternsThatCannotBeWalkedAreDrawnContinuous) {
    const KxDbObjectId empty = addLinetype("NOTHING", {0, 0});
    // Thirteen dashes of 0.25 make a pattern of 3.25, which would fit three times into the path of
    // 10, so its length is not what rules it out.
    const KxDbObjectId tooMany = addLinetype("MANY", std::vector<double>(13, 0.25));
    const KxDbObjectId fine = addLinetype("FINE", {0.001, -0.001});
    for (const KxDbObjectId linetype : {empty, tooMany}) {
        EXPECT_EQ(setUp(linetype, 10).continuous, 1);
    }
    // 60000 patterns, and a pattern that the viewport shows too small.
    EXPECT_EQ(setUp(fine, 120).continuous, 1);
    // The pattern of SMALL is 0.5 long, below this limit of 1. The limit goes back to 0 afterwards
    // so that it plays no part in the lines drawn below.
    viewport.shortestPattern = 1;
    EXPECT_EQ(setUp(addLinetype("SMALL", {0.25, -0.25}), 10).continuous, 1);
    viewport.shortestPattern = 0;

    for (const KxDbObjectId linetype : {empty, tooMany}) {
        taker.calls.clear();
        // The line must still reach its end at x = 3. The last piece is examined because the
        // second round draws the first round's line as well.
        const std::vector<Received> pieces = dashesOfLine(linetype, 3);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back().points.back(), KxGePoint3d(3, 0, 0));
    }
}

// With a pattern of length 1 the path length is the number of patterns. The fraction is dropped
// before the comparison: 50000.5 counts as 50000 and passes, 50001 is one too many.
TEST_F(Linetypes, TheLargestPatternCountIsComparedWhole) {
    const KxDbObjectId dashed = addLinetype("COUNTED", {0.5, -0.5});
    const KxGixLinetypeRecord atTheLimit = setUp(dashed, 50000.5);
    EXPECT_EQ(atTheLimit.continuous, 0);
    EXPECT_EQ(atTheLimit.wholePatterns, 50000);
    EXPECT_EQ(setUp(dashed, 50001).continuous, 1);
}

TEST_F(Linetypes, UnreadableLinetypesAnswerTheOpensStatusAndDrawContinuous) {
    KxGixLinetypeGenerator& generator = imp().linetypeGenerator();
    const KxDbObjectId dashed = addLinetype("READ", {0.5, -0.5});
    const KxDbObjectId busy = addLinetype("BUSY", {0.5, -0.5});
    EXPECT_EQ(generator.loadLinetype(dashed), Ozra::eOk);
    EXPECT_EQ(generator.loadLinetype(db.layerTableId()), Ozra::eNotThatKindOfClass);
    EXPECT_EQ(generator.loadLinetype(KxDbObjectId()), Ozra::eNullObjectId);
    // Held open for writing until the test ends, so both the load below and the one inside setUp
    // fail to open it.
    const KxDbOpened<KxDbLinetypeTableRecord> writing(busy, KxDb::kForWrite);
    const Ozra::ErrorStatus status = generator.loadLinetype(busy);
    EXPECT_NE(status, Ozra::eOk);
    EXPECT_NE(status, Ozra::eNotThatKindOfClass);
    // Ten patterns would fit this path, and DASHED with the same dashes was loaded earlier; a
    // failed load must not leave that pattern in use.
    EXPECT_EQ(setUp(busy, 10).continuous, 1);
}

// The path of 2 is shorter than the pattern of 5, so no whole pattern fits. A dot is still put at
// each end, sent as a polyline whose two points are equal.
TEST_F(Linetypes, DotsOnAPathShorterThanThePattern) {
    const KxDbObjectId dotted = addLinetype("DOTS", {0, -5});
    const KxGixLinetypeRecord record = setUp(dotted, 2);
    EXPECT_EQ(record.dotsOnly, 1);
    const std::vector<Received> dots = dashesOfLine(dotted, 2);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0].points[0], dots[0].points[1]);
    EXPECT_EQ(dots[1].points[0], KxGePoint3d(2, 0, 0));
}

TEST_F(Linetypes, DisabledLinetypesDrawContinuous) {
    const KxDbObjectId dashed = addLinetype("DASHED", {0.5, -0.5});
    // Must come before the draw. The path of 4 would otherwise be cut into dashes; here it arrives
    // as one piece with its two end points.
    context->setLinetypesEnabled(0);
    const std::vector<Received> pieces = dashesOfLine(dashed, 4);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].points.size(), 2u);
}

TEST_F(Linetypes, ClosedCirclesAreFittedWithWholePatterns) {
    const KxDbObjectId dotted = addLinetype("DOTTED", {0, -1});
    auto* circle = new KxDbCircle({0, 0, 0}, KxGeVector3d::kZAxis, 1);
    circle->setLinetype(dotted);
    append(circle);
    drawModelSpace();
    std::vector<KxGePoint3d> dots;
    for (const Received& piece : taker.of("polyline")) {
        EXPECT_EQ(piece.points[0], piece.points[1]);
        // A dot at a place already seen, within 1e-9, is not counted again, since the start and
        // end of a closed path coincide.
        const bool isNew = std::none_of(dots.begin(), dots.end(), [&](const KxGePoint3d& dot) {
            return dot.distanceTo(piece.points[0]) < 1e-9;
        });
        if (isNew) dots.push_back(piece.points[0]);
    }
    // The outline of 8 chords is a little shorter than 2 pi: six patterns.
    EXPECT_EQ(dots.size(), 6u);
}

}  // namespace
}  // namespace test

#include "database/include/text_style_table.h"

namespace test {
namespace {

TEST_F(Linetypes, ElementOffsetsTurnWithTheSegment) {
    const KxDbOpened<KxDbTextStyleTableRecord> style(new KxDbTextStyleTableRecord);
    style->setName("ELEMENTS");
    style->setFileName("txt");
    ASSERT_EQ(
        KxDbOpened<KxDbTextStyleTable>(db.textStyleTableId(), KxDb::kForWrite)->add(style.get()),
        Ozra::eOk);
    // The style has an id only once it is in the table, and the linetype refers to it by that id.
    const KxDbObjectId styleId = style->objectId();
    const KxDbObjectId texted = addLinetype("TEXTED", {1, -1});
    {
        // The inner block closes the linetype before the draw, which could not read it while it is
        // open for writing.
        const KxDbOpened<KxDbLinetypeTableRecord> linetype(texted, KxDb::kForWrite);
        linetype->setShapeStyleAt(0, styleId);
        ASSERT_EQ(linetype->setTextAt(0, "A"), Ozra::eOk);
        linetype->setShapeOffsetAt(0, {0, 1});
        linetype->setShapeScaleAt(0, 0.5);
    }
    // Up the y axis: the offset (0, 1) turned by 90 degrees lies at x = -1.
    auto* line = new KxDbLine({0, 0, 0}, {0, 10, 0});
    line->setLinetype(texted);
    append(line);
    drawModelSpace();
    // Both start at 0, where the line itself lies, so only the strokes of the text can move them:
    // they must reach left of -0.9 and stay clear of the right side.
    double lowest = 0;
    double highest = 0;
    for (const Received& piece : taker.of("polyline")) {
        for (const KxGePoint3d& point : piece.points) {
            lowest = std::min(lowest, point.x);
            highest = std::max(highest, point.x);
        }
    }
    EXPECT_LT(lowest, -0.9);
    EXPECT_LT(highest, 0.1);
}

}  // namespace
}  // namespace test
