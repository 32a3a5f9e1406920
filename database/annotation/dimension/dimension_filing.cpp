#include "database/annotation/dimension/dimension_impl.h"
#include "database/core/database_impl.h"
#include "database/include/current_drawing.h"
#include "database/include/fatal_error.h"

namespace {

constexpr int kBlockNameGroup = KxDb::kDxfName;
constexpr int kStyleNameGroup = KxDb::kDxfText2;
constexpr int kDefinitionPointGroup = KxDb::kDxfPoint;
constexpr int kTextPositionGroup = KxDb::kDxfPoint + 1;
constexpr int kBlockPositionGroup = KxDb::kDxfPoint + 2;
constexpr int kZScaleGroup = KxDb::kDxfReal + 3;
constexpr int kHorizontalRotationGroup = KxDb::kDxfAngle + 1;
constexpr int kObliqueGroup = KxDb::kDxfAngle + 2;
constexpr int kTextRotationGroup = KxDb::kDxfAngle + 3;
constexpr int kBlockRotationGroup = KxDb::kDxfAngle + 4;

bool makesCopies(KxDb::FilerType type) {
    return type == KxDb::kFilerCopy || type == KxDb::kFilerDeepClone ||
           type == KxDb::kFilerWblockClone;
}

}  // namespace

bool KxDbImpDimension::isInCurrentDrawing() const {
    // A clone is in its destination drawing before it is read, which counts while it is current
    // in some context. A dimension that is in no drawing counts as in the current one only while
    // no drawing is current.
    if (database()) return kxdbIsCurrentSomewhere(database());
    return !kxdbCurDwg();
}

Ozra::ErrorStatus KxDbImpDimension::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (!kxdbReadsValues(filer)) {
        filer->readHardPointer(dimensionStyle);
        filer->readHardPointer(dimBlock);
    }
    if (!kxdbReadsValues(filer) || filer->filerType() == KxDb::kFilerWblockClone) {
        // The text style was filed only to be cloned along.
        filer->next<KxDbHardPointerId>();
        if (!isInCurrentDrawing()) recordGraphicsModified(false);
    }
    if (!kxdbReadsValues(filer)) return filer->filerStatus();

    filer->read(normal, planeTextPosition, elevation, flags, userText, textRotation);
    filer->readHardPointer(dimensionStyle);
    filer->read(horizontalRotation);
    filer->readHardPointer(dimBlock);
    filer->read(blockScale, blockRotation, blockPosition);
    if (makesCopies(filer->filerType())) storeFlag(kBlockIsExclusive, false);
    dwgInDefinition(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpDimension::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) {
        filer->writeHardPointer(dimensionStyle);
        filer->writeHardPointer(dimBlock);
    }
    if (!kxdbWritesValues(filer) || filer->filerType() == KxDb::kFilerWblockClone) {
        KxDbObjectId textStyle;
        const Ozra::ErrorStatus status = getTextStyle(textStyle);
        if (status != Ozra::eOk) return status;
        filer->writeHardPointer(textStyle);
    }
    if (!kxdbWritesValues(filer)) return filer->filerStatus();

    filer->write(normal, planeTextPosition, elevation, flags, userText, textRotation);
    filer->writeHardPointer(dimensionStyle);
    filer->write(horizontalRotation);
    filer->writeHardPointer(dimBlock);
    filer->write(blockScale, blockRotation, blockPosition);
    dwgOutDefinition(filer);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpDimension::dxfInFields(KxDbDxfFiler* /*filer*/) {
    return Ozra::eNotSupported;
}

Ozra::ErrorStatus KxDbImpDimension::dxfOutFields(KxDbDxfFiler* /*filer*/) const {
    kxrx_abort("dbdim 1");
}

Ozra::ErrorStatus KxDbImpDimension::dxfOutCommon(KxDbDxfFiler* filer, const char* className,
                                                 const KxGePoint3d& definitionPoint, int type,
                                                 double oblique) const {
    KxDbImpEntity::dxfOutFields(filer);
    Ozra::ErrorStatus status = dxfOutDimensionFields(filer, definitionPoint, type);
    if (status == Ozra::eOk) status = dxfOutDimensionTail(filer, oblique);
    return status == Ozra::eOk ? filer->write(KxDb::kDxfSubclass, className) : status;
}

Ozra::ErrorStatus KxDbImpDimension::dxfOutDimensionFields(KxDbDxfFiler* filer,
                                                          const KxGePoint3d& definitionPoint,
                                                          int type) const {
    filer->write(KxDb::kDxfSubclass, "KxDbDimension");
    const Ozra::ErrorStatus status = dxfOutRecordName(filer, kBlockNameGroup, dimBlock);
    if (status != Ozra::eOk) return status;

    filer->write(kDefinitionPointGroup, definitionPoint);
    filer->write(kTextPositionGroup,
                 KxGePoint3d(planeTextPosition.x, planeTextPosition.y, elevation));
    if (filer->includesDefaultValues() || blockPosition != KxGePoint2d())
        filer->write(kBlockPositionGroup, toWorld(blockPosition));

    if (!has(kDefaultTextPosition)) type |= kOwnTextPositionBit;
    if (has(kBlockIsExclusive)) type |= kExclusiveBlockBit;
    filer->writeOptional(KxDb::kDxfFlags, type, 0);
    filer->writeOptional(KxDb::kDxfText, userText, "");
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpDimension::dxfOutDimensionTail(KxDbDxfFiler* filer, double oblique) const {
    filer->writeOptional(kObliqueGroup, oblique, 0.0);
    filer->writeOptional(kTextRotationGroup, textRotation, 0.0);
    if (blockScale.sz != 1) filer->write(kZScaleGroup, blockScale.sz);
    filer->writeOptional(kBlockRotationGroup, blockRotation, 0.0);
    filer->writeOptional(kHorizontalRotationGroup, horizontalRotation, 0.0);
    filer->writeOptional(KxDb::kDxfNormal, normal, KxGeVector3d::kZAxis);
    return dimensionStyle ? dxfOutRecordName(filer, kStyleNameGroup, dimensionStyle)
                          : filer->filerStatus();
}
