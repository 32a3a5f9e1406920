/*
 * Checks multilines: their miters, cuts, caps, drawing, closest points, picks, trimming and
 * filing. The tests share a right-angled multiline along (0, 0), (10, 0), (10, 10), with element 0
 * on its left and element 1 on its right. A vertex keeps a parameter list for each element,
 * beginning with the element's distance along the miter, and breaks lengthen that list. Caps and
 * fill are read from the style in the drawing, so a test that wants them changes the style in a
 * scope that closes it before the multiline is used.
 */
#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/entities/mline/mline_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/include/arc.h"
#include "database/include/line.h"
#include "database/include/subent_path.h"
#include "database/vectorize/tests/recording_draw.h"

#include <optional>

namespace {

/// Elements at 0.5 and -0.5, round a right angle.
class Mline : public EntityTest {
protected:
    // The style and the normal have to be set before the first point, or appendSeg refuses it. The
    // z of 7 on the last point is there to be dropped, since the first point fixes the plane at z
    // = 0.
    Mline() {
        mline->setStyle(db.cmlstyleID());
        mline->setNormal(KxGeVector3d::kZAxis);
        for (const KxGePoint3d& point : {KxGePoint3d(0, 0, 0), {10, 0, 0}, {10, 10, 7}})
            EXPECT_EQ(mline->appendSeg(point), Ozra::eOk);
    }

    // Gives the kinds of the drawn primitives in the order of drawing, which is how the tests see
    // gaps, caps and fill.
    std::string drawnKinds() {
        test::RecordingDraw draw;
        mline->worldDraw(&draw);
        return draw.kinds();
    }
    // Refers to the list of element 0 at a vertex, inside the multiline. Read it before mline is
    // released, and do not hold it across an edit of the vertices.
    const KxGeDoubleArray& parameters(int vertex) {
        return mline->imp()->vertices[vertex].parameters[0];
    }

    // Tests that append the multiline release it to the drawing, and must not use this pointer
    // afterwards.
    std::unique_ptr<KxDbMline> mline = std::make_unique<KxDbMline>();
};

TEST_F(Mline, ElementsMeetOnTheMiter) {
    // The miter stands at 45 degrees to both segments, so the offset 0.5 becomes 0.5 * sqrt(2),
    // about 0.707, when measured along it.
    EXPECT_NEAR(parameters(1)[0], std::sqrt(0.5), 1e-9);
    EXPECT_EQ(mline->vertexAt(2), KxGePoint3d(10, 10, 0));
    // The second segment runs up x = 10 with element 1 at x = 10.5. The line through the vertices
    // itself carries no element, hence -1.
    EXPECT_EQ(mline->element({10.5, 4, 0}), 1);
    EXPECT_EQ(mline->element({10, 4, 0}), -1);
    EXPECT_EQ(drawnKinds(), "polyline polyline");
}

TEST_F(Mline, CutLeavesAGapThatWeldCloses) {
    // Without the last argument the cut affects just the picked element, here element 0. Its list
    // grows from 2 values to 4, for the start and the end of the gap, and it is drawn as two
    // polylines.
    ASSERT_EQ(mline->imp()->cutBetween({2, 0.5, 0}, {3, 0.5, 0}, false), Ozra::eOk);
    EXPECT_EQ(parameters(0).length(), 4);
    EXPECT_EQ(drawnKinds(), "polyline polyline polyline");
    ASSERT_EQ(mline->imp()->weldBetween({2, 0.5, 0}, {3, 0.5, 0}), Ozra::eOk);
    EXPECT_EQ(drawnKinds(), "polyline polyline");
}

TEST_F(Mline, CapsAndFillComeFromAStyleThatIsNotLeftOpen) {
    {
        // The scope closes the style before anything is drawn. Drawing and measuring must in turn
        // close what they open, as the style is needed again by the calls that follow.
        const KxDbOpened<KxDbMlineStyle> style(db.cmlstyleID(), KxDb::kForWrite);
        ASSERT_TRUE(style);
        style->setEndRoundCap(true);
        style->setFilled(true);
    }
    EXPECT_EQ(drawnKinds(), "arc polygon polygon arc polyline polyline");
    KxDbExtents extents;
    mline->getGeomExtents(extents);
    // The round cap has radius 0.5 and reaches beyond the end at y = 10, to 10.5. In x the limit
    // comes from element 1.
    EXPECT_SAME_PLACE(extents.maxPoint(), KxGePoint3d(10.5, 10.5, 0));

    // The caps and the fill belong to the style. Without one the two elements are still drawn,
    // from the parameters kept in the vertices.
    mline->imp()->style.styleId.setNull();
    EXPECT_EQ(drawnKinds(), "polyline polyline");
}

TEST_F(Mline, WithoutAStyleItsElementsTakeByLayerOfItsOwnDrawing) {
    mline->imp()->style.styleId.setNull();
    KxDbMline unplaced;
    // The copy has to be made before mline is released, and after the style is cleared, so that
    // both multilines lack one.
    unplaced.imp()->copyFrom(mline.get());
    const KxDbObjectId id = append(mline.release());
    const KxDbObjectId byLayer = db.imp()->header().standardRecords().byLayerLinetype;
    ASSERT_TRUE(byLayer);
    // Another drawing becomes the current one.
    const KxDbDatabase current;
    ASSERT_FALSE(db.imp()->isCurrent());

    test::RecordingDraw draw;
    KxDbOpened<KxDbMline>(id, KxDb::kForRead)->worldDraw(&draw);
    // One that is in no drawing takes the drawing's that it is drawn for.
    draw.sink.transforms.drawing = &db;
    unplaced.worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "polyline polyline polyline polyline");
    // Four polylines were recorded, two for each multiline. The linetype has to be the one of db,
    // although another drawing is current.
    for (const test::Primitive& element : draw.primitives)
        EXPECT_EQ(element.traits.linetype, byLayer);
}

TEST_F(Mline, BreaksSurviveFiling) {
    // The last argument makes the cut go through both elements, so element 1 also has 4 parameters
    // after filing.
    mline->imp()->cutBetween({2, 0.5, 0}, {3, 0.5, 0}, true);
    roundTrip(mline.release(), [](const KxDbMline& read) {
        EXPECT_EQ(read.imp()->vertices.at(0).parameterCount(1), 4);
    });
}

// An absent direction is passed on as a null pointer. Marker 0 asks for the nearest piece of all,
// and a positive marker is an element's index plus one.
struct ClosestCase {
    KxGePoint3d point;
    std::optional<KxGeVector3d> direction;
    int marker;
    bool extend;
    KxGePoint3d expected;
};

// The answer lies on an element and not on the line through the vertices: (5, 2, 0) goes to y =
// 0.5. Marker 2 forces element 1 although element 0 is nearer. With extend the line goes on past
// its end, so x stays at -3 and is not held at 0.
TEST_F(Mline, ClosestPointLiesOnTheDrawnElements) {
    const ClosestCase cases[] = {
        {{5, 2, 0}, {}, 0, false, {5, 0.5, 0}},
        {{12, 5, 0}, {}, 0, false, {10.5, 5, 0}},
        {{5, 2, 3}, KxGeVector3d::kZAxis, 0, false, {5, 0.5, 0}},
        // Along (0, 1, 1) the point is seen at (5, -1, 0), beside element 1.
        {{5, 2, 3}, KxGeVector3d(0, 1, 1), 0, false, {5, -0.5, 0}},
        {{5, 2, 0}, {}, 2, false, {5, -0.5, 0}},
        {{5, 2, 0}, {}, KxDbMlineMarker::kFill, false, {5, 0.5, 0}},
        {{-3, 0.7, 0}, {}, 0, false, {0, 0.5, 0}},
        {{-3, 0.7, 0}, {}, 0, true, {-3, 0.5, 0}},
    };
    for (const ClosestCase& test : cases) {
        SCOPED_TRACE(test.marker);
        KxGePoint3d closest;
        std::unique_ptr<KxDbEntity> piece;
        const KxGeVector3d* direction = test.direction ? &*test.direction : nullptr;
        ASSERT_EQ(mline->imp()->closestPoint(test.point, direction, closest, &piece, test.marker,
                                             test.extend),
                  Ozra::eOk);
        EXPECT_SAME_PLACE(closest, test.expected);
        EXPECT_TRUE(KxDbLine::cast(piece.get()));
    }
}

TEST_F(Mline, ClosestPointOfARoundCapAndOfAMissingPiece) {
    {
        const KxDbOpened<KxDbMlineStyle> style(db.cmlstyleID(), KxDb::kForWrite);
        ASSERT_TRUE(style);
        style->setStartRoundCap(true);
    }
    KxGePoint3d closest;
    std::unique_ptr<KxDbEntity> piece;
    ASSERT_EQ(mline->imp()->closestPoint({-2, 0, 0}, nullptr, closest, &piece,
                                         KxDbMlineMarker::kStartArc, false),
              Ozra::eOk);
    // The cap joins the ends of the elements at (0, 0.5) and (0, -0.5) by a half circle round (0,
    // 0), which comes nearest to the point at (-0.5, 0).
    EXPECT_SAME_PLACE(closest, KxGePoint3d(-0.5, 0, 0));
    ASSERT_TRUE(KxDbArc::cast(piece.get()));
    EXPECT_NEAR(KxDbArc::cast(piece.get())->radius(), 0.5, 1e-9);

    // With marker 0 the cap competes with the elements and wins: it is 1.5 away, while their ends
    // are about 2.06 away.
    ASSERT_EQ(mline->imp()->closestPoint({-2, 0, 0}, nullptr, closest, &piece, 0, false),
              Ozra::eOk);
    EXPECT_SAME_PLACE(closest, KxGePoint3d(-0.5, 0, 0));

    // The style has no round cap at its end. The piece left by the call before must be cleared, so
    // that a caller does not take it for an answer.
    EXPECT_EQ(mline->imp()->closestPoint({-2, 0, 0}, nullptr, closest, &piece,
                                         KxDbMlineMarker::kEndArc, false),
              Ozra::eInvalidInput);
    EXPECT_EQ(piece, nullptr);
}

// The other multiline runs along x = 5. The side picked at (2, 0.5) is kept, so the vertices at x
// = 10 go and a new end is placed at (5, 0).
TEST_F(Mline, TrimDropsTheVerticesBeyondTheCrossing) {
    // No element passes through the vertices, which lie midway between the two.
    KxDbMline other;
    other.setStyle(db.cmlstyleID());
    other.setNormal(KxGeVector3d::kZAxis);
    for (const KxGePoint3d& point : {KxGePoint3d(5, -5, 0), {5, 5, 0}})
        ASSERT_EQ(other.appendSeg(point), Ozra::eOk);

    // The elements cannot be met one by one, so the trim ends there.
    EXPECT_EQ(mline->imp()->trimAtCrossing({2, 0.5, 0}, *other.imp(), {5, 3, 0}, {5, 0, 0}),
              Ozra::eNotSupported);
    ASSERT_EQ(mline->numVertices(), 2);
    EXPECT_SAME_PLACE(mline->vertexAt(1), KxGePoint3d(5, 0, 0));
    EXPECT_TRUE(mline->supressEndCaps());
}

// With a normal that is not an axis, an arc built in the wrong plane or direction would miss the
// elements. Both points have x + y + z = 0, so they lie in the plane and are not moved by the
// projection.
TEST_F(Mline, ExplodedRoundCapEndsOnTheElementsOfATiltedMultiline) {
    {
        const KxDbOpened<KxDbMlineStyle> style(db.cmlstyleID(), KxDb::kForWrite);
        ASSERT_TRUE(style);
        style->setStartRoundCap(true);
    }
    KxDbMline tilted;
    tilted.setStyle(db.cmlstyleID());
    tilted.setNormal(KxGeVector3d(1, 1, 1).normal());
    for (const KxGePoint3d& point : {KxGePoint3d(0, 0, 0), {4, -4, 0}})
        ASSERT_EQ(tilted.appendSeg(point), Ozra::eOk);

    KxDbImpEntity::EntitySet pieces;
    ASSERT_EQ(tilted.imp()->explode(pieces), Ozra::eOk);
    const KxDbMlineVertex& start = tilted.imp()->vertices.front();
    int arcs = 0;
    for (const auto& piece : pieces) {
        const auto* arc = KxDbArc::cast(piece.get());
        if (!arc) continue;
        ++arcs;
        KxGePoint3d first;
        KxGePoint3d last;
        arc->getStartPoint(first);
        arc->getEndPoint(last);
        // The direction matters as well: the cap runs from element 0 to element 1.
        EXPECT_SAME_PLACE(first, start.miterPoint(0));
        EXPECT_SAME_PLACE(last, start.miterPoint(1));
    }
    // The style has a round cap at the start alone. The count also keeps the test from passing
    // when no arc was made at all.
    EXPECT_EQ(arcs, 1);
}

TEST_F(Mline, APickHandsOutTheNearestPiece) {
    int count = 0;
    KxDbFullSubentPath* paths = nullptr;
    // Marker 2 is element 1. Of its two segments, the one at x = 10.5 is nearer to the picked
    // point than the one at y = -0.5.
    ASSERT_EQ(mline->getSubentPathsAtGsMarker(KxDb::kNullSubentType, 2, {12, 5, 4}, KxGeMatrix3d(),
                                              count, paths, 0, nullptr),
              Ozra::eOk);
    ASSERT_EQ(count, 1);
    // The path names the piece, so the array is deleted after subentPtr has used it. The piece is
    // a new entity that belongs to the caller.
    const std::unique_ptr<KxDbEntity> piece(mline->subentPtr(paths[0]));
    delete[] paths;
    const auto* line = KxDbLine::cast(piece.get());
    ASSERT_TRUE(line);
    // The piece is one whole segment of the element, from the miter at (10.5, -0.5) to the end at
    // y = 10.
    EXPECT_SAME_PLACE(line->startPoint(), KxGePoint3d(10.5, -0.5, 0));
    EXPECT_SAME_PLACE(line->endPoint(), KxGePoint3d(10.5, 10, 0));
}

// The order is style, then normal, then points, and a refused point adds no vertex. A style can be
// set once: the second call fails even with the same id.
TEST_F(Mline, NeedsAStyleAndAUnitNormal) {
    KxDbMline fresh;
    EXPECT_EQ(fresh.appendSeg({1, 2, 3}), Ozra::eMlineLacksStyle);
    ASSERT_EQ(fresh.setStyle(db.cmlstyleID()), Ozra::eOk);
    EXPECT_EQ(fresh.setStyle(db.cmlstyleID()), Ozra::eInvalidInput);
    EXPECT_EQ(fresh.appendSeg({1, 2, 3}), Ozra::eMlineLacksNormal);
    EXPECT_EQ(fresh.numVertices(), 0);
    fresh.setNormal({0, 0, 2});
    EXPECT_EQ(fresh.normal(), KxGeVector3d(0, 0, 1));
    ASSERT_EQ(fresh.appendSeg({1, 2, 3}), Ozra::eOk);
    EXPECT_EQ(fresh.imp()->basePoint, KxGePoint3d(1, 2, 3));
    ASSERT_EQ(fresh.appendSeg({4, 2, 9}), Ozra::eOk);
    // The first point has z = 3, so the second is moved down from z = 9 into that plane.
    EXPECT_EQ(fresh.vertexAt(1), KxGePoint3d(4, 2, 3));
}

TEST_F(Mline, TheFirstPointFixesThePlane) {
    EXPECT_EQ(mline->imp()->basePoint, KxGePoint3d(0, 0, 0));
    // Indexes outside the list are answered with a point or a direction rather than an error, so a
    // caller has to check the range itself.
    EXPECT_EQ(mline->vertexAt(-1), KxGePoint3d(0, 0, 0));
    EXPECT_EQ(mline->axisAt(99), KxGeVector3d::kZAxis);
    EXPECT_EQ(mline->miterAt(3), KxGeVector3d::kZAxis);

    // A point on the last one goes on in the last direction.
    ASSERT_EQ(mline->appendSeg({10, 10, 0}), Ozra::eOk);
    // The new vertex lies on the one before and gives no direction of its own, so it takes (0, 1,
    // 0) from the segment up x = 10.
    EXPECT_SAME_PLACE(mline->axisAt(3), KxGeVector3d(0, 1, 0));

    KxGePoint3d last;
    ASSERT_EQ(mline->removeLastSeg(last), Ozra::eOk);
    EXPECT_EQ(last, KxGePoint3d(10, 10, 0));
    EXPECT_EQ(mline->numVertices(), 3);
}

TEST_F(Mline, ClosesOnlyWithThreeVertices) {
    KxDbMline two;
    two.setStyle(db.cmlstyleID());
    two.setNormal(KxGeVector3d::kZAxis);
    two.appendSeg({0, 0, 0});
    two.appendSeg({1, 0, 0});
    // The status is eOk even when nothing is closed, so closedMline() has to be asked. Note that
    // the calls here pass false, and that this closes a multiline of three vertices.
    EXPECT_EQ(two.setClosedMline(false), Ozra::eOk);
    EXPECT_FALSE(two.closedMline());

    EXPECT_EQ(mline->setClosedMline(false), Ozra::eOk);
    EXPECT_TRUE(mline->closedMline());
    // The last vertex gains a segment back to the first, from (10, 10) to (0, 0), and its axis
    // turns along it.
    EXPECT_SAME_PLACE(mline->axisAt(2), KxGeVector3d(-1, -1, 0).normal());
}

TEST_F(Mline, HandsOutItsOwnParameters) {
    KxGeVoidPointerArray lists;
    EXPECT_EQ(mline->getParametersAt(3, lists), Ozra::eInvalidIndex);
    ASSERT_EQ(mline->getParametersAt(1, lists), Ozra::eOk);
    ASSERT_EQ(lists.length(), 2);
    // The pointers lead to the multiline's own lists, one for each element, and not to copies. A
    // value appended through one lengthens the stored list from 2 to 3.
    static_cast<KxGeDoubleArray*>(lists[0])->append(5);
    EXPECT_EQ(parameters(1).length(), 3);
}

TEST_F(Mline, AMirrorTurnsTheScaleAndKeepsTheParameters) {
    // Kept as a value and not as a reference, because the transform changes the list. Stretching x
    // alone is refused and must leave it as it was.
    const double miter = parameters(1)[0];
    EXPECT_EQ(mline->transformBy(KxGeMatrix3d().setColumn(0, {2, 0, 0})), Ozra::eInvalidInput);
    ASSERT_EQ(mline->transformBy(KxGeMatrix3d::scaling(-2)), Ozra::eOk);
    // The mirror goes into the sign of the scale, from 1 to -2, while the parameters grow by the
    // factor 2 and keep their signs.
    EXPECT_EQ(mline->scale(), -2);
    EXPECT_NEAR(parameters(1)[0], 2 * miter, 1e-12);
}

TEST_F(Mline, DxfNeedsAStyleToName) {
    // The id leads to a text style, which has no multiline style name to write. The output stops
    // with the class marker as its last group.
    mline->imp()->style.styleId = db.textstyle();
    DxfRecorder recorder;
    EXPECT_EQ(mline->dxfOutFields(&recorder), Ozra::eNotThatKindOfClass);
    EXPECT_EQ(recorder.groups.back(), (DxfGroup{100, "KxDbMline"}));
}

TEST_F(Mline, EntitiesWithoutTablesTakeTheStandardStyle) {
    // The groups disagree with the drawing on purpose: an unknown style name, scale 3, three
    // vertices announced but two given, and one element with the parameter 7 where the style has
    // two.
    const DxfGroups groups = entityGroups({{100, "KxDbMline"},
                                           {2, "ELSEWHERE"},
                                           {40, 3.0},
                                           {70, 1},
                                           {72, 3},
                                           {73, 1},
                                           {10, KxGePoint3d()},
                                           {210, KxGePoint3d(0, 0, 1)},
                                           {11, KxGePoint3d()},
                                           {12, KxGePoint3d(1, 0, 0)},
                                           {13, KxGePoint3d(0, 1, 0)},
                                           {74, 1},
                                           {41, 7.0},
                                           {11, KxGePoint3d(4, 0, 0)},
                                           {12, KxGePoint3d(1, 0, 0)},
                                           {13, KxGePoint3d(1, 1, 0)},
                                           {74, 1},
                                           {41, 7.0}});
    const auto read = addOpen<KxDbMline>();
    // A read of the drawing whose file has no header: the drawing is current in the read's context.
    KxDbLegacyContext* reading = db.imp()->legacyContext();
    ASSERT_TRUE(reading);
    kxdbLegacyStateOf(*reading).dxfEntitiesOnly = true;
    const Ozra::ErrorStatus status = readGroups(*read, groups, false, reading);
    // Cleared before the status is asserted, because a failed assertion leaves the test at once
    // and the flag would stay set in the drawing's context.
    kxdbLegacyStateOf(*reading).dxfEntitiesOnly = false;
    ASSERT_EQ(status, Ozra::eOk);

    EXPECT_EQ(read->style(), db.cmlstyleID());
    EXPECT_EQ(read->scale(), 1);
    // Only two of the three vertices came.
    ASSERT_EQ(read->numVertices(), 2);
    const auto& first = read->imp()->vertices[0].parameters;
    ASSERT_EQ(first.size(), 2u);
    // The parameters come from the offsets of the standard style, not from the 7 in the groups.
    // The first miter is square to the axis and gives 0.5 and -0.5; the second leans by 45
    // degrees, which lengthens -0.5 by sqrt(2).
    EXPECT_NEAR(first[0][0], 0.5, 1e-12);
    EXPECT_NEAR(first[1][0], -0.5, 1e-12);
    EXPECT_NEAR(read->imp()->vertices[1].parameters[1][0], -0.5 * std::sqrt(2), 1e-12);
}

}  // namespace
