// The fields that every entity files through a drawing filer.

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/filing_support.h"

namespace {

/// Of a run of entities on one layer, only the first makes a wblock follow the layer.
KxDbObjectId lastWblockLayer;

/// A wblock-clone filer holds the linetype code times this.
constexpr uint32_t kLinetypeCodeFactor = 8;

// Such filers get the layer and linetype references but not the links, colour, scale or
// visibility. Writer and reader both ask here, which keeps them in step.
bool filesOnlyReferences(KxDb::FilerType type) {
    return type == KxDb::kFilerIdTranslate || type == KxDb::kFilerPurge;
}

}  // namespace

// A layer remembered from an earlier wblock would make the first entity on it write a soft
// pointer, and the layer would not follow.
void kxdbClearCloneOwnerCache() {
    lastWblockLayer.setNull();
}

void kxdbClearCloneGlobals() {
    kxdbClearCloneOwnerCache();
}

Ozra::ErrorStatus KxDbImpEntity::dwgOutFields(KxDbDwgFiler* filer) const {
    KxDbImpObject::dwgOutFields(filer);
    dwgOutLayerAndLinetype(filer);
    if (filesOnlyReferences(filer->filerType())) return filer->filerStatus();

    const Ozra::ErrorStatus status = dwgOutLinks(filer);
    // This status comes from the search for neighbours and not from the filer, so it is handed to
    // the filer here.
    if (status != Ozra::eOk) return filer->fail(status);
    // dwgInFields() takes these back one by one, so order and widths must match: 16 bits, a
    // double, 16 bits.
    filer->write(m_colorIndex, linetypeScale(), uint16_t{m_invisibility});
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpEntity::dwgInFields(KxDbDwgFiler* filer) {
    KxDbImpObject::dwgInFields(filer);
    dwgInLayerAndLinetype(filer);
    if (filesOnlyReferences(filer->filerType())) return filer->filerStatus();

    dwgInLinks(filer);
    storeColorIndex(filer->next<uint16_t>());
    storeLinetypeScale(filer->next<double>());
    storeInvisibility(filer->next<uint16_t>());
    return filer->filerStatus();
}

void KxDbImpEntity::dwgOutLayerAndLinetype(KxDbDwgFiler* filer) const {
    const KxDb::FilerType type = filer->filerType();
    if (type == KxDb::kFilerWblockClone && m_layerId == lastWblockLayer) {
        filer->writeSoftPointer(m_layerId);
    } else {
        filer->writeHardPointer(m_layerId);
    }

    // Stays true for the filer types not named below, which get the linetype id with no flag or
    // code before it.
    bool needsId = true;
    if (type == KxDb::kFilerFile) {
        needsId = linetypeId() != standardLinetypeId(kByLayer);
        filer->writeBoolean(!needsId);
    } else if (type == KxDb::kFilerIdTranslate) {
        needsId = m_linetypeCode == kOtherLinetype;
        filer->writeBoolean(!needsId);
    } else if (type == KxDb::kFilerWblockClone) {
        // Has to come after the comparison above; set any earlier, each layer would match itself
        // and none would be written as a hard pointer.
        lastWblockLayer = m_layerId;
        needsId = m_linetypeCode == kOtherLinetype;
        filer->writeUInt32(m_linetypeCode * kLinetypeCodeFactor);
    }
    if (needsId) filer->writeHardPointer(linetypeId());
}

void KxDbImpEntity::dwgInLayerAndLinetype(KxDbDwgFiler* filer) {
    const KxDb::FilerType type = filer->filerType();
    filer->readHardPointer(m_layerId);
    // A set flag means that no id follows, and the linetype code that the entity already has is
    // kept.
    if (type == KxDb::kFilerIdTranslate && filer->next<bool>()) return;

    uint32_t code = kOtherLinetype;
    if (type == KxDb::kFilerFile && filer->next<bool>()) code = kByLayer;
    if (type == KxDb::kFilerWblockClone) code = filer->next<uint32_t>() / kLinetypeCodeFactor;

    // Any code from kOtherLinetype upwards is followed by an id. A lower one stands for itself,
    // and the id kept for other linetypes is cleared so that no stale one remains.
    if (code >= kOtherLinetype) {
        storeLinetypeId(filer->next<KxDbHardPointerId>());
    } else {
        m_linetypeCode = static_cast<LinetypeCode>(code);
        keepOtherLinetypeId({});
    }
}

Ozra::ErrorStatus KxDbImpEntity::dwgOutLinks(KxDbDwgFiler* filer) const {
    const KxDb::FilerType type = filer->filerType();
    if (type == KxDb::kFilerUndo) return Ozra::eOk;

    const bool skipErased = type != KxDb::kFilerAddress;
    KxDbObjectId prev;
    KxDbObjectId next;
    // Both neighbours are found before anything is written, so a failed search leaves no
    // half-written links.
    Ozra::ErrorStatus status = prevEntityId(prev, skipErased);
    if (status == Ozra::eOk) status = nextEntityId(next, skipErased);
    if (status != Ozra::eOk) return status;

    if (type != KxDb::kFilerFile) {
        filer->writeSoftPointer(prev);
        filer->writeSoftPointer(next);
        return Ozra::eOk;
    }

    // With handle 0x20 between 0x1F and 0x21, a single flag replaces both ids. The first and last
    // entity of a list lack a neighbour and so write both.
    const bool areAdjacent =
        prev && next && prev.handle() == handle() - 1 && next.handle() == handle() + 1;
    filer->writeBoolean(areAdjacent);
    if (!areAdjacent) {
        kxdbWriteRelativeId(filer, prev);
        kxdbWriteRelativeId(filer, next);
    }
    return Ozra::eOk;
}

void KxDbImpEntity::dwgInLinks(KxDbDwgFiler* filer) {
    const KxDb::FilerType type = filer->filerType();
    if (type == KxDb::kFilerUndo) return;

    KxDbObjectId prev;
    KxDbObjectId next;
    if (type != KxDb::kFilerFile) {
        filer->readSoftPointer(prev);
        filer->readSoftPointer(next);
    } else if (!filer->next<bool>()) {
        kxdbReadRelativeId(filer, prev);
        kxdbReadRelativeId(filer, next);
    } else if (const KxDbImpDatabase* owner = databaseImp()) {
        // The flag was set, so the neighbours follow from this entity's own handle. Without a
        // database they stay null.
        prev = owner->handleTable()->findStub(handle() - 1);
        next = owner->handleTable()->findStub(handle() + 1);
    }

    // A copy that is in a list already keeps its place there.
    const bool isCopy = type == KxDb::kFilerCopy || type == KxDb::kFilerDeepClone ||
                        type == KxDb::kFilerWblockClone;
    // Tested only after the links have been read, so that the filer stands at the colour index
    // even when they are dropped.
    if (!stub() || (isCopy && ownerId())) return;
    keepLinks({prev, next});
}
