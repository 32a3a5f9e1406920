#include "database/annotation/dimension/dimension_impl.h"
#include "database/core/angles.h"
#include "database/include/dim_style_table.h"
#include "database/include/opened.h"

KXRX_DEFINE_CLASS(KxDbDimension, KxDbEntity, .create = kxrxNew<KxDbDimension>);

KxDbDimension::KxDbDimension() : KxDbEntity(KxDbServices::newImp<KxDbImpDimension>()) {}

KxGePoint3d KxDbDimension::textPosition() const {
    return imp()->toWorld(imp()->planeTextPosition);
}
Ozra::ErrorStatus KxDbDimension::setTextPosition(const KxGePoint3d& position) {
    return imp()->setTextPosition(position);
}
bool KxDbDimension::isUsingDefaultTextPosition() const {
    return imp()->has(KxDbImpDimension::kDefaultTextPosition);
}
Ozra::ErrorStatus KxDbDimension::useSetTextPosition() {
    return imp()->useDefaultTextPosition(false);
}
Ozra::ErrorStatus KxDbDimension::useDefaultTextPosition() {
    return imp()->useDefaultTextPosition(true);
}

KxGeVector3d KxDbDimension::normal() const {
    return imp()->normal;
}
Ozra::ErrorStatus KxDbDimension::setNormal(const KxGeVector3d& normal) {
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    return imp()->redefine(imp()->normal, normal);
}

char* KxDbDimension::dimensionText() const {
    return kxdbCopyOrNull(imp()->userText, "dimensionText");
}
Ozra::ErrorStatus KxDbDimension::setDimensionText(const char* text) {
    imp()->setBlockStale(true);
    return imp()->changeText(imp()->userText, text);
}

double KxDbDimension::textRotation() const {
    return imp()->textRotation;
}
Ozra::ErrorStatus KxDbDimension::setTextRotation(double angle) {
    return imp()->redefine(imp()->textRotation, kxdbNormalizeAngle(angle));
}
double KxDbDimension::horizontalRotation() const {
    return imp()->horizontalRotation;
}
Ozra::ErrorStatus KxDbDimension::setHorizontalRotation(double angle) {
    return imp()->redefine(imp()->horizontalRotation, kxdbNormalizeAngle(angle));
}

KxDbObjectId KxDbDimension::dimensionStyle() const {
    return imp()->dimensionStyle;
}
Ozra::ErrorStatus KxDbDimension::setDimensionStyle(KxDbObjectId style) {
    return imp()->setDimensionStyle(style, true);
}
Ozra::ErrorStatus KxDbDimension::getDimstyleData(KxDbDimStyleTableRecord*& record) const {
    return imp()->getDimstyleData(record);
}
Ozra::ErrorStatus KxDbDimension::setDimstyleData(KxDbDimStyleTableRecord* record) {
    return imp()->setDimstyleData(record);
}
Ozra::ErrorStatus KxDbDimension::setDimstyleData(KxDbObjectId recordId) {
    const KxDbOpened<KxDbDimStyleTableRecord> record(recordId, KxDb::kForRead);
    return record ? setDimstyleData(record.get()) : record.status();
}

KxDbObjectId KxDbDimension::dimBlockId() const {
    return imp()->dimBlock;
}
Ozra::ErrorStatus KxDbDimension::setDimBlockId(KxDbObjectId block) {
    return imp()->redefine(imp()->dimBlock, block);
}
KxGePoint3d KxDbDimension::dimBlockPosition() const {
    return imp()->toWorld(imp()->blockPosition);
}
Ozra::ErrorStatus KxDbDimension::setDimBlockPosition(const KxGePoint3d& /*position*/) {
    return Ozra::eNotApplicable;
}
Ozra::ErrorStatus KxDbDimension::recomputeDimBlock(bool force) {
    return imp()->recomputeDimBlock(force);
}

void KxDbDimension::erased(const KxDbObject* source, bool erasing) {
    imp()->erased(source, erasing);
}
void KxDbDimension::objectClosed(KxDbObjectId sourceId) {
    imp()->objectClosed(sourceId);
}
