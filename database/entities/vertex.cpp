/*
 * Gives vertices and the sequence end that closes them their common behaviour inside an owning
 * complex entity. A change in one of them travels up: xmitPropagateModify finds the owner, and
 * notifyOwner opens it if needed and passes the changed object on. The vertex class also files its
 * flags, and the sequence end can write a reference back to its owner.
 */
#include "database/include/vertex.h"

#include "database/core/peek.h"
#include "database/entities/complex_entity_impl.h"
#include "database/entities/vertex_impl.h"
#include "database/include/opened.h"

namespace {

constexpr char kSubclass[] = "KxDbVertex";

}  // namespace

KXRX_DEFINE_CLASS(KxDbVertex, KxDbEntity, .create = kxrxNew<KxDbVertex>);

KXRX_DEFINE_CLASS(KxDbSequenceEnd, KxDbEntity, .create = kxrxNew<KxDbSequenceEnd>,
                  .dxfName = "SEQEND", .appName = KxDb::kAppNone);

KxDbVertex::KxDbVertex() : KxDbEntity(KxDbServices::newImp<KxDbImpVertex>()) {}

KxDbSequenceEnd::KxDbSequenceEnd() : KxDbEntity(KxDbServices::newImp<KxDbImpSequenceEnd>()) {}

// An owner held directly in memory is preferred, and otherwise it is looked up by its ID. The
// result can be null, which the callers here check.
KxDbImpEntity* KxDbImpSubEntity::ownerImp() const {
    if (const KxDbEntity* inMemory = KxDbEntity::cast(ownerObject())) return inMemory->imp();
    return kxdbPeekEntity(ownerId());
}

// The direct owner is the complex entity, so the block is the owner of that owner. Without an
// owner the answer is a null ID.
KxDbObjectId KxDbImpSubEntity::blockId() const {
    const KxDbImpEntity* owner = ownerImp();
    return owner ? owner->ownerId() : KxDbObjectId();
}

void KxDbImpSubEntity::xmitPropagateModify() const {
    KxDbImpEntity::xmitPropagateModify();

    // An owner that is new or has changed tells its reactors itself.
    const KxDbImpEntity* owner = ownerImp();
    if (owner && !owner->hasState(kNewObject | kModified)) notifyOwner();
}

void KxDbImpSubEntity::notifyOwner() const {
    // In a damaged file the owner may be anything.
    auto* owner = dynamic_cast<KxDbImpComplexEntity*>(ownerImp());
    // With no reactors there is nobody to tell, so the owner is not opened at all.
    if (!owner || !owner->reactorList()) return;

    KxDbOpened<> listener;
    // An owner already open for notification is used as it is. Otherwise listener opens it, and is
    // declared outside the condition so that it outlives the call below. If opening fails the
    // notice is dropped.
    if (!owner->hasState(kOpenForNotify) &&
        listener.open(ownerId(), KxDb::kForNotify, true) != Ozra::eOk)
        return;
    owner->recvPropagateModify(object());
}

Ozra::ErrorStatus KxDbImpVertex::getGeomExtents(KxDbExtents& extents) const {
    // A vertex is a single point, so its box has both corners at the position and no size.
    extents.set(position(), position());
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpVertex::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpEntity::dwgInFields(filer);
    // The flags take one byte, and dwgOutFields must keep writing the same width in the same
    // place, before the values of derived classes.
    if (kxdbReadsValues(filer)) setVertexFlags(filer->next<uint8_t>());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpVertex::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpEntity::dwgOutFields(filer);
    if (kxdbWritesValues(filer)) filer->write(vertexFlags());
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpVertex::dxfInFields(KxDbDxfFiler* filer) {
    if (const auto status = KxDbImpEntity::dxfInFields(filer); status != Ozra::eOk) return status;
    // Moves to this class's section without reading values from it; the 2D vertex reads the flags
    // among its own groups.
    filer->atSubclassData(kSubclass);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpVertex::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    filer->write(KxDb::kDxfSubclass, kSubclass);
    return filer->filerStatus();
}

void KxDbImpPlacedVertex::setPosition(const KxGePoint3d& position) {
    recordModified();
    m_position = position;
}

// Calls the entity's version and not the one of KxDbImpSubEntity, so the owner is told even when
// it is new or already modified.
void KxDbImpSequenceEnd::xmitPropagateModify() const {
    KxDbImpEntity::xmitPropagateModify();
    notifyOwner();
}

Ozra::ErrorStatus KxDbImpSequenceEnd::dxfOutFields(KxDbDxfFiler* filer) const {
    KxDbImpEntity::dxfOutFields(filer);
    // The reference to the owner is written only for filers that ask for default values too.
    if (filer->includesDefaultValues()) filer->write(KxDb::kDxfHeadEntityName, ownerId());
    return filer->filerStatus();
}
