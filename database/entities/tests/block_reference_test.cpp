/*
 * Checks how a block reference stores its placement, follows matrices, reports extents and
 * exchanges DXF groups, and what it refuses. The references live on the stack outside any drawing,
 * so the DXF test ties them to the fixture's database with setDatabaseDefaults first. A refused
 * call is followed, where it could have left traces, by a look at the old values.
 */
#include "database/entities/block_reference_impl.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/tables/block_record_impl.h"

namespace {

using namespace Ozra;

class BlockReference : public EntityTest {
protected:
    // Replaces the first column of the identity, so (3, 4, 5) goes to (-3, 4, 5).
    static KxGeMatrix3d mirrorInX() { return KxGeMatrix3d().setColumn(0, {-1, 0, 0}); }

    // Can use db because the base class is built first. The block holds no entity, which the
    // extents test relies on.
    KxDbObjectId block = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "PART");
};

TEST_F(BlockReference, ItsPositionLiesInThePlaneOfItsNormal) {
    KxDbBlockReference reference;
    reference.setNormal({0, 0, -1});
    reference.setPosition({-1, 2, -3});
    // The stored point is in the system of the normal. For (0, 0, -1) the x and z axes are
    // reversed, so the world point (-1, 2, -3) is kept as (1, 2, 3).
    EXPECT_EQ(reference.imp()->placement.position, KxGePoint3d(1, 2, 3));

    // A new normal keeps the stored point, and so moves the reference.
    reference.setNormal({0, 0, 1});
    EXPECT_EQ(reference.position(), KxGePoint3d(1, 2, 3));
    EXPECT_EQ(reference.setNormal({0, 0, 1e-6}), eDegenerateGeometry);
    EXPECT_EQ(reference.normal(), KxGeVector3d(0, 0, 1));

    // Angles are kept from 0 up to, but not including, a full turn: a quarter turn back becomes
    // three quarters, and a whole turn becomes 0.
    const struct {
        double given, stored;
    } rotations[] = {{-KxGe::kPi / 2, 3 * KxGe::kPi / 2}, {2 * KxGe::kPi, 0}, {1, 1}};
    for (const auto& [given, stored] : rotations) {
        reference.setRotation(given);
        EXPECT_NEAR(reference.rotation(), stored, 1e-12) << given;
    }
}

TEST_F(BlockReference, TransformsTurnAMirrorIntoHalfATurn) {
    KxDbBlockReference reference({1, 0, 0}, block);
    reference.setRotation(KxGe::kPi / 4);
    EXPECT_EQ(reference.transformBy(KxGeMatrix3d().setColumn(0, {2, 0, 0})),
              eCannotScaleNonUniformly);
    EXPECT_EQ(reference.scaleFactors(), KxGeScale3d(1, 1, 1));

    const KxGeMatrix3d before = reference.blockTransform();
    ASSERT_EQ(reference.transformBy(mirrorInX()), eOk);
    EXPECT_EQ(reference.scaleFactors().sx, -1);
    // The mirror sends the block's x axis from 45 to 135 degrees. With sx = -1 that axis points
    // against the rotation, so the rotation is 135 + 180 = 315 degrees.
    EXPECT_NEAR(reference.rotation(), 7 * KxGe::kPi / 4, 1e-12);
    const KxGePoint3d sample(3, 4, 5);
    EXPECT_SAME_PLACE(reference.blockTransform() * sample, mirrorInX() * (before * sample));

    // Mirroring the mirrored reference gives the first one back.
    ASSERT_EQ(reference.transformBy(mirrorInX()), eOk);
    EXPECT_EQ(reference.scaleFactors().sx, 1);
    EXPECT_NEAR(reference.rotation(), KxGe::kPi / 4, 1e-12);
    EXPECT_SAME_PLACE(reference.blockTransform() * sample, before * sample);
}

TEST_F(BlockReference, SetsItsPlacementFromAMatrix) {
    KxDbBlockReference reference;
    KxGeMatrix3d shear;
    // The y column is no longer perpendicular to x, which no mix of rotation and axis scales can
    // express.
    shear.setColumn(1, {0.5, 1, 0});
    EXPECT_EQ(reference.setBlockTransform(shear), eInvalidInput);

    // The rightmost factor acts first, so scaling and turning leave the origin alone and the
    // translation alone gives the position.
    const KxGeMatrix3d halfTurn =
        KxGeMatrix3d::translation({4, 5, 6}) * KxGeMatrix3d::rotation(KxGe::kPi, {0, 0, 1});
    ASSERT_EQ(reference.setBlockTransform(halfTurn * KxGeMatrix3d::scaling(3)), eOk);
    EXPECT_NEAR(reference.rotation(), KxGe::kPi, 1e-12);
    EXPECT_SAME_PLACE(reference.position(), KxGePoint3d(4, 5, 6));
    EXPECT_NEAR(reference.scaleFactors().sy, 3, 1e-12);
}

TEST_F(BlockReference, AnEmptyBlockHasNoExtents) {
    KxDbBlockReference reference({1, 0, 0}, block);
    KxDbExtents extents;
    EXPECT_EQ(reference.getGeomExtents(extents), eNoExtents);
}

TEST_F(BlockReference, DxfNeedsTheBlockAndThePointAndLeavesDefaultsOut) {
    KxDbBlockReference plain({1, 2, 3}, block);
    plain.setDatabaseDefaults(&db);
    EXPECT_EQ(groupsOf(plain),
              entityGroups({{100, "KxDbBlockReference"}, {2, "PART"}, {10, KxGePoint3d(1, 2, 3)}}));

    const DxfGroups whole = {{100, "KxDbBlockReference"},
                             {2, "PART"},
                             {10, KxGePoint3d(1, 2, 3)},
                             {210, KxGePoint3d(0, 0, 0)}};
    const struct {
        size_t left;
        ErrorStatus status;
        int missing;
    } cases[] = {{1, eMissingDxfCode, 2}, {2, eMissingDxfCode, 10}, {3, eOk, 0}};
    for (const auto& [left, status, missing] : cases) {
        SCOPED_TRACE(left);
        DxfGroups groups = whole;
        // Index 1 drops the name, 2 the point and 3 the normal. Only the normal may be absent, and
        // the reference then keeps (0, 0, 1).
        groups.erase(groups.begin() + std::ptrdiff_t(left));
        KxDbBlockReference read;
        read.setDatabaseDefaults(&db);
        EXPECT_EQ(readEntity(read, groups), status);
        if (status == eOk) {
            EXPECT_EQ(read.normal(), KxGeVector3d(0, 0, 1));
        }
    }
}

TEST_F(BlockReference, MarkersCannotBeErasedByTheirCaller) {
    const KxDbOpened<KxDbBlockTableRecord> record(block, KxDb::kForRead);
    const KxDbObjectId ids[] = {record->imp()->beginMarkerId(), record->imp()->endMarkerId()};
    for (const KxDbObjectId id : ids) {
        ASSERT_TRUE(id);
        // Opened for write, so that the refusal comes from erase and not from the open mode.
        EXPECT_EQ(KxDbOpened<>(id, KxDb::kForWrite)->erase(), eCannotBeErasedByCaller);
    }
}

TEST_F(BlockReference, OnlyAReferenceInADrawingTakesAttributes) {
    KxDbBlockReference reference({}, block);
    KxDbObjectId id;
    // The attribute is null, so the missing database has to be noticed before the attribute is
    // used, and before the flag or the end marker is set.
    EXPECT_EQ(reference.imp()->appendAttribute(id, nullptr), eNoDatabase);
    EXPECT_FALSE(reference.imp()->attributesFollow);
    EXPECT_FALSE(reference.imp()->endMarkerId());
}

}  // namespace
