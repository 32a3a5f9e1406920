#include "database/annotation/text/text_impl.h"
#include "database/include/database.h"
#include "database/runtime/real_repair.h"

namespace {

constexpr char kClassName[] = "KxDbText";
constexpr int kAlignmentGroup = KxDb::kDxfPoint + 1;
constexpr int kGenerationGroup = KxDb::kDxfInt16 + 1;
constexpr int kHorizontalModeGroup = KxDb::kDxfInt16 + 2;
constexpr int kVerticalModeGroup = KxDb::kDxfInt16 + 3;
constexpr double kWidthFactorTolerance = 1e-12;

}  // namespace

Ozra::ErrorStatus KxDbImpText::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    if (!kxdbReadsValues(filer)) return filer->readHardPointer(style);

    KxGePoint2d start;
    KxGeVector3d normal;
    double thickness = 0;
    filer->read(planePosition.z, start, planeAlignment, normal, thickness);
    filer->read(oblique, rotation, height, widthFactor, text);
    filer->readHardPointer(style);
    filer->read(generation, horizontalMode, verticalMode);

    planePosition.set(start.x, start.y, planePosition.z);
    extrusion.store(thickness, normal);
    kxdbRepairReal(oblique);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpText::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (!kxdbWritesValues(filer)) return filer->writeHardPointer(style);

    filer->write(planePosition.z, KxGePoint2d(planePosition.x, planePosition.y), planeAlignment);
    filer->write(extrusion.normal(), extrusion.thickness());
    filer->write(oblique, rotation, height, widthFactor, text);
    filer->writeHardPointer(style);
    filer->write(generation, horizontalMode, verticalMode);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpText::dxfInFields(KxDbDxfFiler* filer) {
    KxDbClassGroups groups(filer, dxfInFirstPart(filer), kClassName);
    while (groups.next()) {
        if (groups->code != kVerticalModeGroup) return groups.reject(Ozra::eInvalidResBuf);
        verticalMode = groups->value.int16;
    }
    return groups.status();
}

Ozra::ErrorStatus KxDbImpText::dxfInFirstPart(KxDbDxfFiler* filer) {
    KxDbDatabase* drawing = workingDatabase(*filer);
    KxDbClassGroups groups(filer, KxDbImpEntity::dxfInFields(filer), kClassName);
    while (groups.next()) {
        if (!dxfInPlacement(*groups) && !dxfInTextGroup(*groups, drawing) &&
            !groups.takeExtrusion())
            return groups.reject(Ozra::eInvalidResBuf);
    }
    if (!groups.isComplete({kPositionGroup, kHeightGroup, KxDb::kDxfText})) return groups.status();

    // The text of a style that the drawing lacks is still worth showing.
    if (!style || !groups.hasSeen(KxDb::kDxfTextStyleName)) style = firstTextStyle(drawing);
    if (groups.thickness() != 0) extrusion.storeThickness(groups.thickness());
    return Ozra::eOk;
}

KxDbObjectId KxDbImpText::styleOfRead(KxDbDatabase* drawing, const char* name) {
    const KxDbObjectId named =
        name ? findRecord(drawing, &KxDbDatabase::textStyleTableId, name) : KxDbObjectId();
    return named ? named : firstTextStyle(drawing);
}

bool KxDbImpText::dxfInTextGroup(const resbuf& group, KxDbDatabase* drawing) {
    switch (group.code) {
        case KxDb::kDxfText:
            changeText(text, group.text());
            return true;
        case KxDb::kDxfTextStyleName:
            style = findRecord(drawing, &KxDbDatabase::textStyleTableId, group.text());
            return true;
        case kAlignmentGroup:
            planeAlignment = group.point2d();
            planePosition.z = group.point3d().z;
            return true;
        case kGenerationGroup:
            generation = group.value.int16;
            return true;
        case kHorizontalModeGroup:
            horizontalMode = group.value.int16;
            return true;
        default:
            return false;
    }
}

Ozra::ErrorStatus KxDbImpText::dxfOutFields(KxDbDxfFiler* filer) const {
    const Ozra::ErrorStatus status = dxfOutFirstPart(filer);
    if (status != Ozra::eOk) return status;

    filer->write(KxDb::kDxfSubclass, kClassName);
    filer->writeOptional(kVerticalModeGroup, verticalMode, 0);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpText::dxfOutFirstPart(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    const bool wantsAll = filer->includesDefaultValues();
    filer->write(KxDb::kDxfSubclass, kClassName);
    extrusion.dxfOutThickness(filer);
    filer->write(kPositionGroup, planePosition);
    filer->write(kHeightGroup, height);
    filer->write(KxDb::kDxfText, text);
    filer->writeOptional(kRotationGroup, rotation, 0.0);
    if (wantsAll || std::abs(widthFactor - 1) >= kWidthFactorTolerance)
        filer->write(kWidthFactorGroup, widthFactor);
    filer->writeOptional(kObliqueGroup, oblique, 0.0);

    const Ozra::ErrorStatus status = dxfOutTextStyle(filer, style, wantsAll);
    if (status != Ozra::eOk) return status;

    filer->writeOptional(kGenerationGroup, generation, 0);
    filer->writeOptional(kHorizontalModeGroup, horizontalMode, 0);
    if (wantsAll || hasAlignmentPoint()) filer->write(kAlignmentGroup, rawAlignmentPoint());
    extrusion.dxfOutNormal(filer);
    return filer->filerStatus();
}
