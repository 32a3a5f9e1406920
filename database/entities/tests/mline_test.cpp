#include "database/entities/mline/mline_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/vectorize/tests/recording_draw.h"

namespace {

/// Elements at 0.5 and -0.5, round a right angle.
class Mline : public EntityTest {
protected:
    Mline() {
        mline->setStyle(db.cmlstyleID());
        mline->setNormal(KxGeVector3d::kZAxis);
        for (const KxGePoint3d& point : {KxGePoint3d(0, 0, 0), {10, 0, 0}, {10, 10, 7}})
            EXPECT_EQ(mline->appendSeg(point), Ozra::eOk);
    }

    std::string drawnKinds() {
        test::RecordingDraw draw;
        mline->worldDraw(&draw);
        return draw.kinds();
    }
    const KxGeDoubleArray& parameters(int vertex) {
        return mline->imp()->vertices[vertex].parameters[0];
    }

    std::unique_ptr<KxDbMline> mline = std::make_unique<KxDbMline>();
};

TEST_F(Mline, ElementsMeetOnTheMiter) {
    EXPECT_NEAR(parameters(1)[0], std::sqrt(0.5), 1e-9);
    EXPECT_EQ(mline->vertexAt(2), KxGePoint3d(10, 10, 0));
    EXPECT_EQ(mline->element({10.5, 4, 0}), 1);
    EXPECT_EQ(mline->element({10, 4, 0}), -1);
    EXPECT_EQ(drawnKinds(), "polyline polyline");
}

TEST_F(Mline, CutLeavesAGapThatWeldCloses) {
    ASSERT_EQ(mline->imp()->cutBetween({2, 0.5, 0}, {3, 0.5, 0}, false), Ozra::eOk);
    EXPECT_EQ(parameters(0).length(), 4);
    EXPECT_EQ(drawnKinds(), "polyline polyline polyline");
    ASSERT_EQ(mline->imp()->weldBetween({2, 0.5, 0}, {3, 0.5, 0}), Ozra::eOk);
    EXPECT_EQ(drawnKinds(), "polyline polyline");
}

TEST_F(Mline, CapsAndFillComeFromAStyleThatIsNotLeftOpen) {
    {
        const KxDbOpened<KxDbMlineStyle> style(db.cmlstyleID(), KxDb::kForWrite);
        ASSERT_TRUE(style);
        style->setEndRoundCap(true);
        style->setFilled(true);
    }
    EXPECT_EQ(drawnKinds(), "arc polygon polygon arc polyline polyline");
    KxDbExtents extents;
    mline->getGeomExtents(extents);
    EXPECT_SAME_PLACE(extents.maxPoint(), KxGePoint3d(10.5, 10.5, 0));

    mline->imp()->style.styleId.setNull();
    EXPECT_EQ(drawnKinds(), "polyline polyline");
}

TEST_F(Mline, BreaksSurviveFiling) {
    mline->imp()->cutBetween({2, 0.5, 0}, {3, 0.5, 0}, true);
    roundTrip(mline.release(), [](const KxDbMline& read) {
        EXPECT_EQ(read.imp()->vertices.at(0).parameterCount(1), 4);
    });
}

}  // namespace
