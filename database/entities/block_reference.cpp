#include "database/core/angles.h"
#include "database/core/fatal.h"
#include "database/entities/block_reference_impl.h"
#include "database/entities/set_field.h"
#include "database/include/attribute.h"
#include "database/tables/entity_space_iterator.h"

KXRX_DEFINE_CLASS(KxDbBlockReference, KxDbEntity, .create = kxrxNew<KxDbBlockReference>,
                  .dxfName = "INSERT", .appName = KxDb::kAppNone);

KxDbBlockReference::KxDbBlockReference()
    : KxDbEntity(KxDbServices::newImp<KxDbImpBlockReference>()) {}

KxDbBlockReference::KxDbBlockReference(const KxGePoint3d& position, KxDbObjectId block)
    : KxDbBlockReference() {
    setPosition(position);
    kxdbRequire("block_reference", setBlockTableRecord(block));
}

KxDbObjectId KxDbBlockReference::blockTableRecord() const {
    return imp()->blockTableRecord();
}

Ozra::ErrorStatus KxDbBlockReference::setBlockTableRecord(KxDbObjectId block) {
    return imp()->setBlockTableRecord(block);
}

KxGePoint3d KxDbBlockReference::position() const {
    return imp()->position();
}

Ozra::ErrorStatus KxDbBlockReference::setPosition(const KxGePoint3d& position) {
    imp()->setPosition(position);
    return Ozra::eOk;
}

KxGeScale3d KxDbBlockReference::scaleFactors() const {
    return imp()->placement.scale;
}

Ozra::ErrorStatus KxDbBlockReference::setScaleFactors(const KxGeScale3d& factors) {
    return kxdbSetField(imp(), imp()->placement.scale, factors);
}

double KxDbBlockReference::rotation() const {
    return imp()->placement.rotation;
}

Ozra::ErrorStatus KxDbBlockReference::setRotation(double angle) {
    return kxdbSetField(imp(), imp()->placement.rotation, kxdbNormalizeAngle(angle));
}

KxGeVector3d KxDbBlockReference::normal() const {
    return imp()->placement.normal;
}

Ozra::ErrorStatus KxDbBlockReference::setNormal(const KxGeVector3d& normal) {
    if (!KxDbExtrusion::isUsableNormal(normal)) return Ozra::eDegenerateGeometry;
    return kxdbSetField(imp(), imp()->placement.normal, normal);
}

KxGeMatrix3d KxDbBlockReference::blockTransform() const {
    return imp()->blockTransform();
}

Ozra::ErrorStatus KxDbBlockReference::setBlockTransform(const KxGeMatrix3d& xform) {
    return imp()->setBlockTransform(xform);
}

Ozra::ErrorStatus KxDbBlockReference::appendAttribute(KxDbAttribute* attribute) {
    KxDbObjectId id;
    return appendAttribute(id, attribute);
}

Ozra::ErrorStatus KxDbBlockReference::appendAttribute(KxDbObjectId& id, KxDbAttribute* attribute) {
    return imp()->appendAttribute(id, attribute);
}

Ozra::ErrorStatus KxDbBlockReference::openAttribute(KxDbAttribute*& attribute, KxDbObjectId id,
                                                    KxDb::OpenMode mode, bool openErased) const {
    KxDbEntity* opened = nullptr;
    attribute = nullptr;
    if (const auto status = imp()->openSubEntity(opened, id, mode, openErased); status != Ozra::eOk)
        return status;
    if (!KxDbAttribute::cast(opened)) {
        opened->close();
        return Ozra::eNotThatKindOfClass;
    }
    attribute = static_cast<KxDbAttribute*>(opened);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbBlockReference::openSequenceEnd(KxDbSequenceEnd*& sequenceEnd,
                                                      KxDb::OpenMode mode) {
    sequenceEnd = nullptr;
    return imp()->endMarkerId() ? imp()->openSequenceEnd(sequenceEnd, mode) : Ozra::eNullObjectId;
}

KxDbObjectIterator* KxDbBlockReference::attributeIterator() const {
    return new KxDbObjectIterator(this);
}

// The iterator's own start on the reference's list, without making the iterator.
bool KxDbBlockReference::hasAttributes() const {
    const KxDbEntitySpace* attributes = imp()->entitySpace();
    if (!attributes) return false;
    KxDbEntitySpaceIterator walk;
    walk.startOnMember(attributes, false, true);
    return !walk.done();
}
