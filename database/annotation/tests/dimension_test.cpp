/*
 * Checks how dimensions are filed, transformed and drawn, and how they follow their style. Each
 * test's drawing has a block with a single line, so what a dimension draws through that block can
 * be worked out by hand. Tests about styles and paging append the dimension and reopen it by its
 * id, while others keep it outside the drawing and look into its implementation object.
 */
#include "database/annotation/dimension/dimension_kinds_impl.h"
#include "database/annotation/tests/annotation_fixture.h"
#include "database/core/filers/copy_filer.h"
#include "database/core/stub.h"
#include "database/include/dimension_kinds.h"
#include "database/include/line.h"

namespace {

using namespace Ozra;

class Dimension : public AnnotationTest {
protected:
    // The members below are set up before this body runs, so the block already exists when the
    // line is added.
    Dimension() { addToBlock(new KxDbLine({1, 0, 0}, {2, 1, 0})); }

    KxDbObjectId addToBlock(KxDbEntity* entity) {
        const KxDbOpened added(entity);
        KxDbOpened<KxDbBlockTableRecord>(block, KxDb::kForWrite)->appendKxDbEntity(entity);
        return entity->objectId();
    }

    // Hands back the same pointer, so the call can be nested in append or in the constructor of an
    // owner.
    KxDbDimension* withBlock(KxDbDimension* dimension) const {
        dimension->setDimBlockId(block);
        return dimension;
    }

    const KxDbObjectId block = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PICTURE");
    const KxGePoint3d a{1, 2, 0}, b{3, 5, 0}, c{7, 11, 0}, d{13, 17, 0};
};

TEST_F(Dimension, EveryKindKeepsItsGroupsThroughDwgAndATransformAndBack) {
    // The number is what group 70 holds before the text is moved.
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
        // Placing the text adds 128 to group 70: the radial kind, 4, is written as 132.
        EXPECT_EQ(std::ranges::count(groups, DxfGroup{70, type + 128}), 1);

        // Makes the next opening read the dimension back, so the groups compared at the end have
        // been through storage as well.
        pageOut(id);
        // Doubling and halving are exact in binary, so the coordinates return to the same bits and
        // the groups can be compared for equality.
        for (const double factor : {2.0, 0.5})
            KxDbOpened<KxDbEntity>(id, KxDb::kForWrite)->transformBy(KxGeMatrix3d::scaling(factor));
        EXPECT_EQ(groupsOf(*KxDbOpened<>(id, KxDb::kForRead)), groups);
    }
}

TEST_F(Dimension, ItsBlockFollowsTransforms) {
    const std::unique_ptr<KxDbDimension> dimension(withBlock(new KxDbAlignedDimension(a, b, c)));
    // Applied from right to left: the mirror first, then the scale, the turn and the shift.
    const KxGeMatrix3d step = KxGeMatrix3d::translation({1, 2, 3}) *
                              KxGeMatrix3d::rotation(1, {1, 1, 1}) * KxGeMatrix3d::scaling(2) *
                              mirrorInX();
    KxGeMatrix3d total;
    // The second round starts from a block that is already mirrored, scaled and turned, so it
    // fails if a transform replaces the earlier placement and does not add to it.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(dimension->transformBy(step), eOk);
        total = step * total;
        dimension->worldDraw(&draw);
        // The second point drawn is the line's end, (2, 1, 0) inside the block.
        EXPECT_SAME_PLACE(draw.primitives.back().points[1], total * KxGePoint3d(2, 1, 0));

        KxDbExtents extents;
        KxDbExtents expected({1, 0, 0}, {2, 1, 0});
        expected.transformBy(total);
        ASSERT_EQ(dimension->getGeomExtents(extents), eOk);
        EXPECT_SAME_PLACE(extents.maxPoint(), expected.maxPoint());
    }
    // The uniform scale and the mirror were accepted above, but stretching x alone is refused.
    EXPECT_EQ(dimension->transformBy(KxGeMatrix3d().setColumn(0, {2, 0, 0})),
              eCannotScaleNonUniformly);
}

TEST_F(Dimension, ABlockThatHoldsItsDimensionIsDrawnOnce) {
    // The dimension shows the very block it lies in. Drawing it must not enter that block again,
    // so just the line's one polyline is expected, and the extents are those of the line.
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
    // While its own style is erased, the dimension answers the drawing's current one.
    EXPECT_EQ(styleNow(), db.dimstyle());
    erase(style, false);
    EXPECT_EQ(styleNow(), style);
    // Leaving and coming back must not register the dimension twice with the style.
    EXPECT_EQ(KxDbOpened<>(style, KxDb::kForRead)->imp()->persistentReactors().length(), 1);
}

TEST_F(Dimension, LeavesAnErasedStyleForOneOfItsOwnDrawingWhateverDrawingIsCurrent) {
    // The drawing's own current style is gone too, as in a damaged file.
    const KxDbObjectId gone = addRecord<KxDbDimStyleTableRecord>(db.dimStyleTableId(), "GONE");
    const KxDbObjectId style = addRecord<KxDbDimStyleTableRecord>(db.dimStyleTableId(), "OTHER");
    // Makes the style that would normally step in one that is about to vanish as well.
    ASSERT_EQ(db.setDimstyle(gone), eOk);
    const KxDbObjectId id = append(new KxDbAlignedDimension(a, b, c, nullptr, style));
    const KxDbDatabase current;
    // Confirms that the second drawing is the current one, so a lookup through the current drawing
    // would give a style of the wrong database.
    ASSERT_FALSE(db.imp()->isCurrent());
    // Sets the flag on the stub directly, without an erase call on the record.
    gone.stub()->set(KxDbStub::kErased);
    erase(style);
    // Only the owner is checked, as neither of the two named styles is left to choose.
    EXPECT_EQ(KxDbOpened<KxDbDimension>(id, KxDb::kForRead)->dimensionStyle().database(), &db);
}

TEST_F(Dimension, OverridesNeedNoCurrentDrawingAndLeaveTheHeaderAlone) {
    const KxDbOpened<KxDbDimension> dimension(append(new KxDbAlignedDimension(a, b, c)),
                                              KxDb::kForWrite);
    const KxDbDatabase other;
    KxDbDimStyleTableRecord wanted;
    // The one value set here, to be kept by the dimension itself.
    wanted.setDimtad(1);
    ASSERT_EQ(dimension->setDimstyleData(&wanted), eOk);

    KxDbDimStyleTableRecord effective;
    KxDbDimStyleTableRecord* out = &effective;
    ASSERT_EQ(dimension->getDimstyleData(out), eOk);
    EXPECT_EQ(effective.dimtad(), 1);
    // No text style was set in the wanted data, so this one comes from the dimension's own
    // drawing.
    EXPECT_EQ(effective.dimtxsty(), db.textstyle());
    // A sum of zero shows that the override reached neither drawing's header.
    EXPECT_EQ(db.dimtad() + other.dimtad(), 0);
}

/// The groups from a dimension's own marker on, as `groupsOf` gives them.
DxfGroups dimensionGroups(const KxDbEntity& dimension) {
    // Without the marker the answer is empty, and every count over it is zero.
    const DxfGroups all = groupsOf(dimension);
    const auto own = std::ranges::find(all, DxfGroup{100, "KxDbDimension"});
    return {own, all.end()};
}

int countOf(const DxfGroups& groups, int code) {
    return int(std::ranges::count(groups, code, &DxfGroup::code));
}

TEST_F(Dimension, ItsPointsLieInThePlaneOfItsNormal) {
    KxDbAlignedDimension dimension(a, b, c);
    dimension.setTextPosition({1, 2, 3});
    ASSERT_EQ(dimension.setNormal({0, 0, -1}), eOk);
    // The coordinates within the plane are kept and the world point follows. For the normal (0, 0,
    // -1) the plane's x axis is world -x and its y axis is world y, so (1, 2) at elevation 3 lies
    // at (-1, 2, -3).
    EXPECT_EQ(dimension.textPosition(), KxGePoint3d(-1, 2, -3));
    EXPECT_EQ(dimension.imp()->planeTextPosition, KxGePoint2d(1, 2));
    // A vector this short gives no usable direction.
    EXPECT_EQ(dimension.setNormal({0, 0, 1e-6}), eDegenerateGeometry);

    // The text and the block share one plane.
    dimension.setTextPosition({1, 2, 7});
    EXPECT_EQ(dimension.dimBlockPosition().z, 7);
    EXPECT_EQ(dimension.setDimBlockPosition({4, 4, 4}), eNotApplicable);
    // The refused call changed nothing: the 7 came from the text.
    EXPECT_EQ(dimension.dimBlockPosition(), KxGePoint3d(0, 0, 7));
}

TEST_F(Dimension, DxfLeavesOutWhatHasItsDefault) {
    KxDbRotatedDimension dimension(0, a, b, c);
    dimension.setDatabaseDefaults(&db);
    withBlock(&dimension);
    DxfGroups groups = dimensionGroups(dimension);
    // Group 70 is missing too, as a rotated dimension has type 0 and no flag is set yet.
    for (const int code : {70, 1, 12, 43, 52, 53, 54, 51, 210, 40, 15, 16})
        EXPECT_EQ(countOf(groups, code), 0) << code;
    EXPECT_EQ(countOf(groups, 3), 1);  // the style

    // Four departures from the defaults, and each must bring out its group. Even the text "<>"
    // counts as set and is written, whereas a dimension without text writes no group 1.
    dimension.setTextPosition(d);
    dimension.imp()->blockScale.sz = 2;
    dimension.imp()->setBlockPosition({1, 0, 0});
    dimension.setDimensionText("<>");
    groups = dimensionGroups(dimension);
    EXPECT_EQ(countOf(groups, 12), 1);
    EXPECT_EQ(std::ranges::count(groups, DxfGroup{70, 128}), 1);
    EXPECT_EQ(std::ranges::count(groups, DxfGroup{43, 2.0}), 1);
    EXPECT_EQ(std::ranges::count(groups, DxfGroup{1, "<>"}), 1);

    // Of the kinds, only those with a leader write its length when it is a default.
    KxDbDiametricDimension diametric(a, b, 0);
    diametric.setDatabaseDefaults(&db);
    withBlock(&diametric);
    EXPECT_EQ(std::ranges::count(dimensionGroups(diametric), DxfGroup{40, 0.0}), 1);
}

TEST_F(Dimension, AMirrorTurnsItsBlockHalfRound) {
    KxDbAlignedDimension dimension(a, b, c);
    dimension.imp()->setBlockRotation(1);
    ASSERT_EQ(dimension.transformBy(mirrorInX()), eOk);
    EXPECT_EQ(dimension.imp()->blockScale.sx, -1);
    // Turning by 1 and then mirroring x equals mirroring first and then turning by -1. The scale
    // takes the mirror, and the angle is stored as 2 pi - 1.
    EXPECT_NEAR(dimension.imp()->blockRotation, 2 * KxGe::kPi - 1, 1e-12);

    KxDbDiametricDimension diametric(a, b, 3);
    ASSERT_EQ(diametric.transformBy(KxGeMatrix3d::scaling(2)), eOk);
    // The leader is a length, so it grows with the scale from 3 to 6.
    EXPECT_EQ(diametric.leaderLength(), 6);
}

TEST_F(Dimension, AnAngleByTwoLinesKeepsItsArcPointInThePlane) {
    KxDb2LineAngularDimension dimension(a, b, c, d, {4, 5, 0});
    dimension.setDatabaseDefaults(&db);
    withBlock(&dimension);
    ASSERT_EQ(dimension.setNormal({0, 0, -1}), eOk);
    EXPECT_EQ(dimension.arcPoint(), KxGePoint3d(-4, 5, 0));
    // The file gets the coordinates within the plane, (4, 5, 0), although the world point now has
    // x at -4.
    EXPECT_EQ(std::ranges::count(dimensionGroups(dimension), DxfGroup{16, KxGePoint3d(4, 5, 0)}),
              1);

    ASSERT_EQ(dimension.setArcPoint({-4, 5, -2}), eOk);
    // The arc point and the text share one elevation, so moving the first off the plane takes the
    // text along.
    EXPECT_EQ(dimension.textPosition().z, -2);
}

TEST_F(Dimension, RecomputingKeepsTheBlockAndClearsTheStaleMark) {
    const KxDbOpened<KxDbDimension> dimension(append(withBlock(new KxDbAlignedDimension(a, b, c))),
                                              KxDb::kForWrite);
    // Changes the dimension's look after its block was set, which marks the block as stale.
    dimension->setTextRotation(1);
    EXPECT_TRUE(dimension->imp()->isBlockStale());
    EXPECT_EQ(dimension->recomputeDimBlock(true), eOk);
    EXPECT_FALSE(dimension->imp()->isBlockStale());
    // The recomputed dimension still refers to the block it was given.
    EXPECT_EQ(dimension->dimBlockId(), block);
}

TEST_F(Dimension, ACopyDoesNotOwnTheBlockAlone) {
    KxDbAlignedDimension source(a, b, c);
    // Set by hand, to show that filing does not carry the flag over: the copy refers to the same
    // block as its source.
    source.imp()->storeFlag(KxDbImpDimension::kBlockIsExclusive, true);
    source.setOblique(-7);
    KxDbDwgCopyFiler filer;
    ASSERT_EQ(source.imp()->dwgOutFields(&filer), eOk);
    // Back to the start, since reading goes on from where writing stopped.
    filer.seek(0, KxDb::kSeekStart);

    KxDbAlignedDimension copy;
    ASSERT_EQ(copy.imp()->dwgInFields(&filer), eOk);
    EXPECT_FALSE(copy.imp()->has(KxDbImpDimension::kBlockIsExclusive));
    // A dimension without text comes back with null, not with an empty text.
    EXPECT_EQ(copy.dimensionText(), nullptr);
    EXPECT_EQ(copy.oblique(), -7);
    EXPECT_EQ(copy.dimLinePoint(), c);
}

TEST_F(Dimension, AnErasedDimensionLeavesItsStyle) {
    const KxDbObjectId style = addRecord<KxDbDimStyleTableRecord>(db.dimStyleTableId(), "OTHER");
    const KxDbObjectId id = append(new KxDbAlignedDimension(a, b, c, nullptr, style));
    const auto reactorCount = [&] {
        return KxDbOpened<>(style, KxDb::kForRead)->imp()->persistentReactors().length();
    };
    // Appending registers the dimension with its style once.
    ASSERT_EQ(reactorCount(), 1);
    erase(id);
    EXPECT_EQ(reactorCount(), 0);
    erase(id, false);
    // Bringing the dimension back restores the link that erasing removed.
    EXPECT_EQ(reactorCount(), 1);
}

}  // namespace
