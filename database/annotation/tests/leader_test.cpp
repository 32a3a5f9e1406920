/*
 * Checks leader entities through a fixture that stores one leader in a test database and reopens
 * it by id for each access. The tests cover its curve geometry, its link to a text, filing,
 * exploding and drawing. Dimension style values set in the fixture, arrow size 1 and gap 0.5,
 * enter most of the expected coordinates, so changing them or the vertices breaks numbers
 * throughout. Attaching a text moves the last vertex, which is why only some tests do it.
 */
#include "database/include/leader.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/include/editor.h"
#include "database/include/line.h"
#include "database/include/mtext.h"
#include "database/include/polyline.h"
#include "database/include/solid.h"

namespace {

using namespace Ozra;

class Leader : public AnnotationTest {
protected:
    Leader() {
        style()->setDimasz(1);
        style()->setDimgap(0.5);
        auto* made = new KxDbLeader;
        // The third point differs from the second only in z. The leader ends up with three
        // vertices, (0,0,0), (4,0,0) and (7,4,0), joined by segments of length 4 and 5.
        for (const KxGePoint3d& point : {KxGePoint3d(), {4, 0, 0}, {4, 0, 7}, {7, 4, 0}})
            made->appendVertex(point);
        made->setDimensionStyle(db.dimstyle());
        id = append(made);
    }

    // The returned handle keeps the object open for as long as it lives, so a call used within one
    // statement releases it at the semicolon and the next can open it again.
    KxDbOpened<KxDbDimStyleTableRecord> style() { return {db.dimstyle(), KxDb::kForWrite}; }
    KxDbOpened<KxDbLeader> leader() { return {id, KxDb::kForWrite}; }

    KxDbObjectId attachText() {
        auto* text = new KxDbMText;
        text->setTextStyle(db.textstyle());
        text->setTextHeight(1);
        text->setContents("ab");
        text->setAttachment(KxDbMText::kMiddleLeft);
        text->setLocation({10, 5, 0});
        const KxDbObjectId textId = append(text);
        EXPECT_EQ(leader()->attachAnnotation(textId), eOk);
        return textId;
    }

    KxDbObjectId id;
};

TEST_F(Leader, IsACurveByVertexIndex) {
    const auto curve = leader();
    ASSERT_EQ(curve->numVertices(), 3);
    KxGePoint3d point;
    double value = 0;
    // Distance 6.5 is 2.5 past the first segment of 4, halfway along the second of 5, hence (5.5,
    // 2, 0) and parameter 1.5. Parameters end at 2, so 2.5 is rejected.
    ASSERT_EQ(curve->getPointAtDist(6.5, point), eOk);
    EXPECT_EQ(point, KxGePoint3d(5.5, 2, 0));
    ASSERT_EQ(curve->getParamAtPoint(point, value), eOk);
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_EQ(curve->getPointAtParam(2.5, point), eInvalidInput);
    EXPECT_EQ(KxDbLeader().getEndParam(value), eDegenerateGeometry);
}

TEST_F(Leader, ASplinedOneRunsThroughItsVertices) {
    const auto curve = leader();
    curve->setToSplineLeader();
    double param = 0;
    EXPECT_EQ(curve->getParamAtPoint({4, 0, 0}, param), eOk);
    KxDbVoidPtrArray pieces;
    ASSERT_EQ(curve->explode(pieces), eOk);
    EXPECT_STREQ(static_cast<KxDbEntity*>(pieces.last())->isA()->name(), "KxDbSpline");
    // The exploded pieces belong to the caller, who has to delete them.
    for (void* piece : pieces) delete static_cast<KxDbEntity*>(piece);
}

TEST_F(Leader, FollowsItsTextToTheOtherSideAndLetsGoOfIt) {
    EXPECT_EQ(leader()->attachAnnotation(append(new KxDbLine)), eNotApplicable);
    const KxDbObjectId text = attachText();
    // The leader stops one gap short of the text: 10 - 0.5 = 9.5.
    EXPECT_EQ(leader()->lastVertex(), KxGePoint3d(9.5, 5, 0));

    KxDbOpened<KxDbMText>(text, KxDb::kForWrite)->setLocation({-10, 5, 0});
    // An ending UNDO must leave the leader alone; only the MOVE below makes it follow the text.
    kxedEditor()->commandEnded("UNDO");
    EXPECT_EQ(leader()->lastVertex(), KxGePoint3d(9.5, 5, 0));
    kxedEditor()->commandEnded("MOVE");
    // The text now lies left of the leader, so its attachment flips to the right side and the gap
    // is added: -10 + 0.5 = -9.5.
    EXPECT_EQ(leader()->lastVertex(), KxGePoint3d(-9.5, 5, 0));
    EXPECT_EQ(KxDbOpened<KxDbMText>(text, KxDb::kForRead)->attachment(), KxDbMText::kMiddleRight);

    erase(text);
    kxedEditor()->commandEnded("ERASE");
    EXPECT_EQ(leader()->annoType(), KxDbLeader::kNoAnno);
}

TEST_F(Leader, ItsHookPointIsWrittenToDxfButIsNoVertex) {
    const KxDbObjectId text = attachText();
    const DxfGroups groups = groupsOf(*leader());
    // The hook point lies one arrow size before the last vertex, 9.5 - 1 = 8.5. It shares group
    // code 10 with the vertices, yet reading must still give three.
    EXPECT_EQ(std::ranges::count(groups, DxfGroup{10, KxGePoint3d(8.5, 5, 0)}), 1);

    auto copy = addOpen<KxDbLeader>();
    copy->setDatabaseDefaults();
    ASSERT_EQ(readGroups(*copy, groups, true), eOk);
    const KxDbObjectId copyId = copy->objectId();
    // The copy has to be closed before the loop can open it for reading.
    copy.close();
    pageOut(id);
    for (const KxDbObjectId each : {id, copyId}) {
        const KxDbOpened<KxDbLeader> read(each, KxDb::kForRead);
        EXPECT_EQ(read->numVertices(), 3);
        EXPECT_EQ(read->annotationObjId(), text);
        EXPECT_EQ(groupsOf(*read), groups);
    }
    EXPECT_EQ(readEntity(*addOpen<KxDbLeader>(), {{100, "KxDbLeader"}, {76, 0}}), eInvalidInput);
}

TEST_F(Leader, ExplodesToItsArrowAndThePathAfterIt) {
    const auto parts = exploded(*leader());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(KxDbSolid::cast(parts[0].get()));
    KxGePoint3d start;
    KxDbPolyline::cast(parts[1].get())->getStartPoint(start);
    // The path starts where the arrow ends, one arrow size along the first segment.
    EXPECT_EQ(start, KxGePoint3d(1, 0, 0));
}

TEST_F(Leader, DrawsTheArrowBlockOfItsStyleAndAFrame) {
    const KxDbObjectId block = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "_DOT");
    KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForWrite)
        ->appendKxDbEntity(KxDbOpened(new KxDbLine({}, {-1, 0, 0})).get());
    style()->setDimblk("DOT");
    // A negative gap asks for a frame, with its absolute value as the distance.
    style()->setDimgap(-0.5);
    attachText();

    draw.regen = kRegenForExplode;
    leader()->worldDraw(&draw);
    ASSERT_EQ(draw.kinds(), "polyline polyline polyline");
    EXPECT_SAME_PLACE(draw.primitives[0].points[1], KxGePoint3d(1, 0, 0));
    // The frame corner is 0.5 outside the text: 10 + 2 + 0.5 = 12.5 across, and 5 - 0.5 - 0.5 = 4
    // down.
    EXPECT_SAME_PLACE(draw.primitives[2].points[2], KxGePoint3d(12.5, 4, 0));
}

TEST_F(Leader, TakesItsOffsetToRelease13AsExtendedData) {
    KxDbObject* replacement = nullptr;
    KxDbObjectId replacementId;
    bool exchange = true;
    ASSERT_EQ(leader()->decomposeForSave(kDwgVersionR13, replacement, replacementId, exchange),
              eOk);
    const KxDbResBufChain items(KxDbOpened<>(replacement)->xData());
    ASSERT_TRUE(items);
    EXPECT_STREQ(items->next->text(), "LEANOF");
    EXPECT_EQ(items->next->next->code, 1010);
}

TEST_F(Leader, OneOfADrawingThatIsNotCurrentIsDrawnByItsOwnDrawingsSettings) {
    style()->setDimgap(-0.5);
    attachText();
    leader()->setToSplineLeader();
    // The frame around the text lies along the drawing's UCS axes.
    db.imp()->header().setUcsxdir(KxGeVector3d::kYAxis);
    // Turning the UCS by 90 degrees makes a frame drawn with another drawing's axes come out with
    // different points.
    db.imp()->header().setUcsydir(-KxGeVector3d::kXAxis);
    leader()->worldDraw(&draw);
    const std::vector<test::Primitive> own = draw.primitives;
    draw.primitives.clear();

    // Another drawing, whose UCS is the world's, becomes the current one.
    const KxDbDatabase current;
    ASSERT_FALSE(db.imp()->isCurrent());
    KxDbOpened<KxDbLeader>(id, KxDb::kForRead)->worldDraw(&draw);
    ASSERT_EQ(draw.primitives.size(), own.size());
    for (size_t index = 0; index < own.size(); ++index) {
        EXPECT_EQ(draw.primitives[index].points, own[index].points) << index;
    }
}

}  // namespace
