/*
 * Ties a block reference to its block and its attributes, and places, measures and draws it. The
 * placement is stored in the plane of its normal; position() and setPosition() convert to and from
 * world coordinates, and blockTransform() builds the whole matrix from it. A block from an
 * external reference lists the references to it, and setBlockTableRecord, the file reader and
 * subClose keep that list up to date through noteInXrefBlock. Attributes have world geometry of
 * their own, so moving, measuring and drawing each visit them separately.
 */
#include "database/entities/block_reference_impl.h"

#include "database/core/legacy/legacy_xform.h"
#include "database/core/peek.h"
#include "database/entities/block_nesting.h"
#include "database/include/opened.h"
#include "database/include/transactions.h"
#include "database/include/world_draw.h"
#include "database/tables/block_record_impl.h"

namespace {

void noteReference(KxDbBlockTableRecord& block, KxDbObjectId reference, bool add) {
    if (add) {
        block.imp()->addBlockReferenceId(reference);
    } else {
        block.imp()->removeBlockReferenceId(reference);
    }
}

/// Only a transaction can write to a block that others are reading.
Ozra::ErrorStatus noteInTransaction(KxDbBlockTableRecord& block, KxDbObjectId reference, bool add) {
    KxTransaction* transaction = kxdbTransactionManager()->startTransaction();
    if (!transaction) return Ozra::eNoTransaction;

    KxDbObject* opened = nullptr;
    Ozra::ErrorStatus status =
        transaction->getObject(opened, block.objectId(), KxDb::kForWrite, true);
    // The transaction may succeed while the block itself is still not writable, so that is checked
    // before the list is touched.
    if (status == Ozra::eOk && !block.isWriteEnabled()) status = Ozra::eHadMultipleReaders;
    if (status == Ozra::eOk) noteReference(block, reference, add);
    // Reached after a failure too, so the transaction started above is ended either way.
    kxdbTransactionManager()->endTransaction();
    return status;
}

/// Enters a reference in the list of an external reference's block, or takes it out.
Ozra::ErrorStatus noteInXrefBlock(KxDbObjectId blockId, KxDbObjectId reference, bool add) {
    auto* block = kxdbPeek<KxDbBlockTableRecord>(blockId);
    // Ordinary blocks need no entry here, so they count as success.
    if (!block || !block->imp()->isFromExternalReference) return Ozra::eOk;

    // Declared outside the test because it must hold the block open until the list has been
    // changed. A block already open for write is used as it is; otherwise a plain open is tried,
    // and a transaction comes last.
    KxDbOpened<KxDbBlockTableRecord> opened;
    if (!block->isWriteEnabled()) opened.open(blockId, KxDb::kForWrite, true);
    if (!block->isWriteEnabled()) return noteInTransaction(*block, reference, add);
    noteReference(*block, reference, add);
    return Ozra::eOk;
}

// Measures a world direction as an angle from the x axis of the normal's plane. With the z axis as
// normal, (0, 1, 0) gives a quarter turn.
double angleInPlane(const KxGeVector3d& direction, const KxGeVector3d& normal) {
    const KxGeVector3d inPlane = KxGeMatrix3d::worldToPlane(normal) * direction;
    return kxdbNormalizeAngle(kxdbAtan2(inPlane.y, inPlane.x));
}

// The columns are the reference's axes in world coordinates, without scale or translation. The
// turn about z is applied first, then the step from the plane to the world.
KxGeMatrix3d turnedAxes(const KxDbInsertPlacement& placement) {
    return KxGeMatrix3d::planeToWorld(placement.normal) *
           KxGeMatrix3d::rotation(placement.rotation, KxGeVector3d::kZAxis);
}

}  // namespace

// The block -------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpBlockReference::setBlockTableRecord(KxDbObjectId block) {
    recordModified();
    if (!block) return Ozra::eNullObjectId;
    // Only a reference that is in a database itself can be checked against the block's database.
    if (stub() && block.database() != database()) return Ozra::eWrongDatabase;

    // Setting the same block again leaves the lists alone. Otherwise the old block is handled
    // while m_blockId still names it.
    if (block != m_blockId) {
        updateXrefRefList(m_blockId, false);
        updateXrefRefList(block, true);
    }
    m_blockId = block;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockReference::updateXrefRefList(KxDbObjectId blockId, bool add) const {
    // A reference without a stub, or whose owner can't be reached, is not entered yet. subClose
    // deals with new ones.
    if (!stub() || !kxdbPeek(ownerId())) return Ozra::eOk;
    return noteInXrefBlock(blockId, objectId(), add);
}

Ozra::ErrorStatus KxDbImpBlockReference::subClose() {
    const auto status =
        attributesFollow ? KxDbImpComplexEntity::subClose() : KxDbImpEntity::subClose();
    if (status != Ozra::eOk || !m_blockId || !stub()) return status;

    const bool isNew = hasState(kNewObject);
    // An existing reference that was not changed needs neither this mark nor a new list entry.
    if (isNew || stub()->has(KxDbStub::kChanged)) kxdbSetReferenced(m_blockId);
    // A new reference enters the list on closing, or is taken out if it is being erased.
    return isNew ? noteInXrefBlock(m_blockId, objectId(), !isErasing()) : Ozra::eOk;
}

// Attributes ------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpBlockReference::appendAttribute(KxDbObjectId& id, KxDbEntity* attribute) {
    assertWriteEnabled(false, false);
    if (!stub()) return Ozra::eNoDatabase;
    if (!attribute) return Ozra::eNullEntityPointer;

    // The first attribute needs a sequence end. The flag goes on only after that has been opened,
    // so a failure leaves the reference without attributes, as before.
    if (!attributesFollow) {
        KxDbOpened<KxDbSequenceEnd> end;
        end.openWith(
            [&](KxDbSequenceEnd*& opened) { return openSequenceEnd(opened, KxDb::kForWrite); });
        if (!end) return end.status();
        attributesFollow = true;
    }
    return appendSubEntity(id, attribute);
}

Ozra::ErrorStatus KxDbImpBlockReference::takeAttributesFrom(const KxDbImpBlockReference& other) {
    attributesFollow = other.attributesFollow;
    // The flag, the state of the list and the end marker have to agree, so all three come from the
    // other reference.
    m_attributes.setState(other.m_attributes.state());
    return setEndMarker(other.endMarkerId());
}

void KxDbImpBlockReference::copyFrom(const KxRxObject* other) {
    // The flag describes the attributes this object holds itself, so it is put back whatever the
    // base class copies.
    const bool hadAttributes = attributesFollow;
    KxDbImpComplexEntity::copyFrom(other);
    attributesFollow = hadAttributes;
}

// Geometry --------------------------------------------------------------------------------------

KxGePoint3d KxDbImpBlockReference::position() const {
    KxGePoint3d point = placement.position;
    return kxdbPointEcs2Wcs(placement.normal, point);
}

// The point is converted with the current normal, so a caller that changes both must set the
// normal first.
void KxDbImpBlockReference::setPosition(const KxGePoint3d& position) {
    recordModified();
    placement.position = position;
    kxdbPointWcs2Ecs(placement.normal, placement.position);
}

// Scales each axis and adds the world position; the block's base point is left to drawCell. With
// the z axis as normal, a quarter turn, scale (2, 1, 1) and position (5, 0, 0), the block point
// (1, 0, 0) lands on (5, 2, 0).
KxGeMatrix3d KxDbImpBlockReference::blockTransform() const {
    KxGeMatrix3d xform = turnedAxes(placement);
    for (unsigned axis = 0; axis < 3; ++axis)
        xform.setColumn(axis, xform.column(axis) * placement.scale[axis]);
    return xform.setTranslation(position().asVector());
}

Ozra::ErrorStatus KxDbImpBlockReference::setBlockTransform(const KxGeMatrix3d& xform) {
    recordModified();
    if (!xform.isScaledOrtho()) return Ozra::eInvalidInput;

    KxGeMatrix3d rigid = xform;
    // The order matters from here on: the scale comes off first, the angle is measured in the
    // plane of the new normal, and setPosition converts with that normal.
    placement.scale.removeScale(rigid);
    placement.normal = rigid.column(2);
    placement.rotation = angleInPlane(rigid.column(0), placement.normal);
    setPosition(KxGePoint3d::kOrigin + rigid.translation());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpBlockReference::transformBy(const KxGeMatrix3d& xform) {
    recordModified();
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    // The axes stay right-handed, so a mirror turns the x axis round and negates its factor.
    const double xSign = xform.det() < 0 ? -1 : 1;
    // The axis and the position are taken before the placement changes, as both are computed from
    // it. Say a mirror reverses x for an unturned reference in the world xy plane at scale (1, 1,
    // 1): xAxis is (-1, 0, 0), the scale becomes (-1, 1, 1), and the angle is measured on (1, 0,
    // 0).
    const KxGeVector3d xAxis = xform * turnedAxes(placement).column(0);
    const double factor = xAxis.length();
    const KxGePoint3d moved = xform * position();

    KxGeScale3d& scale = placement.scale;
    scale.set(scale.sx * factor * xSign, scale.sy * factor, scale.sz * factor);
    placement.normal = kxdbTransformNormal(xform, placement.normal);
    placement.rotation = angleInPlane(xAxis * xSign, placement.normal);
    setPosition(moved);
    // By now the reference itself has moved, so a failure returned from here concerns the
    // attributes.
    return forEachSubEntity(Walk::kWrite,
                            [&](KxDbEntity& attribute) { return attribute.transformBy(xform); });
}

Ozra::ErrorStatus KxDbImpBlockReference::getGeomExtents(KxDbExtents& extents) const {
    const Ozra::ErrorStatus blockStatus = kxdbGetBlockExtents(m_blockId, extents);
    // An empty block is no error, since the attributes may still have extents.
    if (blockStatus != Ozra::eOk && blockStatus != Ozra::eNoExtents) return blockStatus;
    extents.transformBy(blockTransform());

    bool anyExtents = blockStatus == Ozra::eOk;
    const auto status = forEachSubEntity(Walk::kRead, [&](KxDbEntity& attribute) {
        if (!kxdbIsSubEntity(&attribute)) return Ozra::eOk;
        KxDbExtents box;
        const Ozra::ErrorStatus measured = attribute.getGeomExtents(box);
        if (measured != Ozra::eOk) return measured == Ozra::eNoExtents ? Ozra::eOk : measured;
        // Attribute boxes are in world coordinates already, so they join after the block's box has
        // been transformed.
        extents.addExt(box);
        anyExtents = true;
        return Ozra::eOk;
    });
    return status == Ozra::eOk && !anyExtents ? Ozra::eNoExtents : status;
}

// Drawing ---------------------------------------------------------------------------------------

bool KxDbImpBlockReference::worldDraw(KxGiWorldDraw* draw) {
    const KxDbOpened<KxDbBlockTableRecord> block(m_blockId, KxDb::kForRead);
    const KxDbBlockVisit visit(m_blockId);
    // Without an open block or a valid visit nothing is drawn, and the result is still true.
    if (!block || !visit) return true;

    // The context pushes the block transform with the reference. Attributes, and the steps between
    // cells, lie outside of it.
    KxGiContext* context = draw->context();
    context->pushBlockReference(static_cast<KxDbBlockReference*>(entity()));
    context->popModelTransform();
    drawCells(draw, *block);
    // Puts back the transform popped above, so that popBlockReference finds the stack as
    // pushBlockReference left it.
    context->pushModelTransform(blockTransform());
    context->popBlockReference();
    return true;
}

void KxDbImpBlockReference::drawCell(KxGiWorldDraw* draw, KxDbBlockTableRecord& block,
                                     const KxGeVector3d& offset) const {
    // The offset lies outside everything else and moves block and attributes alike. For an
    // unturned, unscaled reference at (5, 5, 0) with base point (1, 1, 0) and offset (10, 0, 0),
    // the base point is drawn at (15, 5, 0).
    const KxGiModelTransform cell(draw->context(), KxGeMatrix3d::translation(offset));
    {
        // This scope ends before the attributes are drawn, so the block's transform does not reach
        // them.
        const KxGeMatrix3d fromBasePoint = KxGeMatrix3d::translation(-block.origin().asVector());
        const KxGiModelTransform placed(draw->context(), blockTransform() * fromBasePoint);
        draw->drawBlockRecord(&block);
    }
    forEachSubEntity(Walk::kReadWhatOpens, [&](KxDbEntity& attribute) {
        draw->drawEntity(&attribute);
        return Ozra::eOk;
    });
}

Ozra::ErrorStatus kxdbBlockRefXform(const KxDbBlockReference* reference, KxDbXform& xform) {
    const KxDbObjectId blockId = reference->blockTableRecord();
    if (!blockId) return Ozra::eNullObjectId;
    if (blockId.isErased()) return Ozra::eWasErased;
    const auto* block = kxdbPeek<KxDbBlockTableRecord>(blockId);
    if (!block) return Ozra::ePermanentlyErased;

    const KxDbInsertPlacement& placement = reference->imp()->placement;
    const KxGeScale3d& scale = placement.scale;
    // A z factor of zero would flatten the matrix, so 1 stands in for it here: (2, 2, 0) gives (2,
    // 2, 1). The stored scale does not change.
    const KxGeVector3d factors(scale.sx, scale.sy, scale.sz == 0 ? 1 : scale.sz);
    const bool isScaled = factors.x != 1 || factors.y != 1 || factors.z != 1;
    const KxGeVector3d xAxis(std::cos(placement.rotation), std::sin(placement.rotation), 0);
    const KxDbAxes axes{xAxis, KxGeVector3d::kZAxis.crossProduct(xAxis)};

    KxDbXform insertion;
    // The position goes in as stored, in plane coordinates, because the step to the world follows
    // below.
    kxdbBlockInsertXform(insertion, block->imp()->origin, placement.position,
                         isScaled ? &factors : nullptr, &axes, nullptr);
    KxDbXform toWorld;
    kxdbEcsToWcsMatrix(toWorld, placement.normal);
    kxdbMultiplyMatrix(xform, insertion, toWorld);
    kxdbXformClassify(xform);
    return Ozra::eOk;
}
