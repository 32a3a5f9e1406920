// The dimension's plane, and the block that it draws there.

#include "database/annotation/dimension/dimension_impl.h"
#include "database/annotation/plane_angle.h"
#include "database/annotation/pushed_reference.h"
#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/scanner.h"
#include "database/entities/block_nesting.h"
#include "database/include/block_table.h"
#include "database/include/opened.h"
#include "database/runtime/host_hooks.h"

void KxDbImpDimension::setBlockStale(bool stale) {
    recordModified();
    storeFlag(kBlockStale, stale);
}

KxGePoint3d KxDbImpDimension::toWorld(const KxGePoint2d& planePoint) const {
    KxGePoint3d point(planePoint.x, planePoint.y, elevation);
    return kxdbPointEcs2Wcs(normal, point);
}

Ozra::ErrorStatus KxDbImpDimension::place(KxGePoint2d& planePoint, KxGePoint3d point) {
    kxdbPointWcs2Ecs(normal, point);
    redefine(planePoint, {point.x, point.y});
    elevation = point.z;
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDimension::setTextPosition(const KxGePoint3d& point) {
    useDefaultTextPosition(false);
    return place(planeTextPosition, point);
}

Ozra::ErrorStatus KxDbImpDimension::useDefaultTextPosition(bool use) {
    recordModified();
    storeFlag(kDefaultTextPosition, use);
    return Ozra::eOk;
}

void KxDbImpDimension::setBlockRotation(double angle) {
    redefine(blockRotation, kxdbNormalizeAngle(angle));
}

Ozra::ErrorStatus KxDbImpDimension::recomputeDimBlock(bool force) {
    const bool hasChanged = hasState(kGraphicsModified) && !isErased() && !hasState(kOpenForUndo);
    if (!hasChanged && !force && !isBlockStale()) return Ozra::eOk;

    // The legacy record names things by their index in the current drawing, and is written back.
    const bool canRegenerate =
        database() && databaseImp()->isCurrentSomewhere() && isWriteEnabled();
    if (canRegenerate && (graphicsCache() || !hasState(kNewObject))) {
        regenerate(*databaseImp()->legacyContext());
    }
    storeFlag(kBlockStale, false);
    return Ozra::eOk;
}

void KxDbImpDimension::regenerate(KxDbLegacyContext& context) {
    KxDbScanStatePtr state = scandrSaveState(context);
    toLegacy(context);
    kxdbSyncDimStyleOverrides(context);
    kxdbRecomputeDimHook();
    fromLegacy(context);
    scandrRestoreState(context, std::move(state));
}

bool KxDbImpDimension::worldDraw(KxGiWorldDraw* draw) {
    const KxDbOpened<KxDbBlockTableRecord> block(dimBlock, KxDb::kForRead);
    const KxDbBlockVisit visit(dimBlock);
    if (!block || !visit) return true;

    KxDbBlockReference reference({blockPosition.x, blockPosition.y, elevation}, dimBlock);
    reference.setPropertiesFrom(entity());
    reference.setScaleFactors(blockScale);
    reference.setRotation(blockRotation);
    reference.setNormal(normal);

    const KxDbPushedReference pushed(draw, reference);
    draw->drawBlockRecord(block.get());
    return true;
}

Ozra::ErrorStatus KxDbImpDimension::getGeomExtents(KxDbExtents& extents) const {
    const Ozra::ErrorStatus status = kxdbGetBlockExtents(dimBlock, extents);
    const KxGeVector3d zAxis = normal.normal();
    KxGeMatrix3d placement = KxGeMatrix3d::rotation(blockRotation, zAxis) *
                             KxGeMatrix3d::planeToWorld(zAxis) * KxGeMatrix3d(blockScale);
    placement.setTranslation(toWorld(blockPosition).asVector());
    if (!extents.isEmpty()) extents.transformBy(placement);
    return status;
}

Ozra::ErrorStatus KxDbImpDimension::transformBy(const KxGeMatrix3d& xform) {
    assertWriteEnabled(false, false);
    if (!xform.isUniScaledOrtho()) return Ozra::eCannotScaleNonUniformly;

    setBlockStale(true);
    const KxGePoint3d newTextPosition = xform * toWorld(planeTextPosition);
    const KxGePoint3d newBlockPosition = xform * toWorld(blockPosition);
    const KxGeVector3d newNormal = kxdbTransformNormal(xform, normal);
    transformBlockPlacement(xform, newNormal);
    normal = newNormal;
    setTextPosition(newTextPosition);
    setBlockPosition(newBlockPosition);
    transformDefinition(xform);
    return Ozra::eOk;
}

void KxDbImpDimension::transformBlockPlacement(const KxGeMatrix3d& xform,
                                               const KxGeVector3d& newNormal) {
    double angle = kxdbTransformPlaneAngle(xform, blockRotation, normal, newNormal);
    blockScale *= kxdbScaleByMatrix(xform, 1);
    if (xform.det() < 0) {
        angle += KxGe::kPi;
        blockScale.sx = -blockScale.sx;
    }
    setBlockRotation(angle);
}
