#include "database/annotation/tests/annotation_fixture.h"
#include "database/include/dimension_kinds.h"
#include "database/include/line.h"

namespace {

using namespace Ozra;

class Dimension : public AnnotationTest {
protected:
    Dimension() { addToBlock(new KxDbLine({1, 0, 0}, {2, 1, 0})); }

    KxDbObjectId addToBlock(KxDbEntity* entity) {
        const KxDbOpened added(entity);
        KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForWrite)->appendKxDbEntity(entity);
        return entity->objectId();
    }

    KxDbDimension* withBlock(KxDbDimension* dimension) const {
        dimension->setDimBlockId(block);
        return dimension;
    }

    const KxDbObjectId block = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PICTURE");
    const KxGePoint3d a{1, 2, 0}, b{3, 5, 0}, c{7, 11, 0}, d{13, 17, 0};
};

TEST_F(Dimension, EveryKindKeepsItsGroupsThroughDwgAndATransformAndBack) {
    const std::pair<KxDbDimension*, int> kinds[] = {
        {new KxDbRotatedDimension(1, a, b, c, "text"), 0},
        {new KxDbAlignedDimension(a, b, c), 1},
        {new KxDb2LineAngularDimension(a, b, c, d, {4, 4, 0}), 2},
        {new KxDbDiametricDimension(a, b, 2), 3},
        {new KxDbRadialDimension(a, b, 2), 4},
        {new KxDb3PointAngularDimension(a, b, c, d), 5},
        {new KxDbOrdinateDimension(true, a, b), 70},
    };
    for (const auto& [made, type] : kinds) {
        SCOPED_TRACE(type);
        made->setTextPosition(d);
        const KxDbObjectId id = append(withBlock(made));
        const DxfGroups groups = groupsOf(*KxDbOpened<>(id, KxDb::kForRead));
        EXPECT_EQ(std::ranges::count(groups, DxfGroup{70, type + 128}), 1);

        pageOut(id);
        for (const double factor : {2.0, 0.5})
            KxDbOpened<KxDbEntity>(id, KxDb::kForWrite)->transformBy(KxGeMatrix3d::scaling(factor));
        EXPECT_EQ(groupsOf(*KxDbOpened<>(id, KxDb::kForRead)), groups);
    }
}

TEST_F(Dimension, ItsBlockFollowsTransforms) {
    const std::unique_ptr<KxDbDimension> dimension(withBlock(new KxDbAlignedDimension(a, b, c)));
    const KxGeMatrix3d step = KxGeMatrix3d::translation({1, 2, 3}) *
                              KxGeMatrix3d::rotation(1, {1, 1, 1}) * KxGeMatrix3d::scaling(2) *
                              mirrorInX();
    KxGeMatrix3d total;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(dimension->transformBy(step), eOk);
        total = step * total;
        dimension->worldDraw(&draw);
        EXPECT_SAME_PLACE(draw.primitives.back().points[1], total * KxGePoint3d(2, 1, 0));

        KxDbExtents extents;
        KxDbExtents expected({1, 0, 0}, {2, 1, 0});
        expected.transformBy(total);
        ASSERT_EQ(dimension->getGeomExtents(extents), eOk);
        EXPECT_SAME_PLACE(extents.maxPoint(), expected.maxPoint());
    }
    EXPECT_EQ(dimension->transformBy(KxGeMatrix3d().setColumn(0, {2, 0, 0})),
              eCannotScaleNonUniformly);
}

TEST_F(Dimension, ABlockThatHoldsItsDimensionIsDrawnOnce) {
    const KxDbOpened<KxDbEntity> dimension(addToBlock(withBlock(new KxDbAlignedDimension)),
                                           KxDb::kForRead);
    dimension->worldDraw(&draw);
    EXPECT_EQ(draw.kinds(), "polyline");
    KxDbExtents extents;
    dimension->getGeomExtents(extents);
    EXPECT_EQ(extents.maxPoint(), KxGePoint3d(2, 1, 0));
}

TEST_F(Dimension, LeavesAnErasedStyleAndReturnsToIt) {
    const KxDbObjectId style = addRecord<KxDbDimStyleTableRecord>(db.dimStyleTableId(), "OTHER");
    const KxDbObjectId id = append(new KxDbAlignedDimension(a, b, c, nullptr, style));
    const auto styleNow = [&] {
        return KxDbOpened<KxDbDimension>(id, KxDb::kForRead)->dimensionStyle();
    };
    erase(style);
    EXPECT_EQ(styleNow(), db.dimstyle());
    erase(style, false);
    EXPECT_EQ(styleNow(), style);
    EXPECT_EQ(KxDbOpened<>(style, KxDb::kForRead)->imp()->persistentReactors().length(), 1);
}

TEST_F(Dimension, OverridesNeedNoCurrentDrawingAndLeaveTheHeaderAlone) {
    const KxDbOpened<KxDbDimension> dimension(append(new KxDbAlignedDimension(a, b, c)),
                                              KxDb::kForWrite);
    const KxDbDatabase other;
    KxDbDimStyleTableRecord wanted;
    wanted.setDimtad(1);
    ASSERT_EQ(dimension->setDimstyleData(&wanted), eOk);

    KxDbDimStyleTableRecord effective;
    KxDbDimStyleTableRecord* out = &effective;
    ASSERT_EQ(dimension->getDimstyleData(out), eOk);
    EXPECT_EQ(effective.dimtad(), 1);
    EXPECT_EQ(effective.dimtxsty(), db.textstyle());
    EXPECT_EQ(db.dimtad() + other.dimtad(), 0);
}

}  // namespace
