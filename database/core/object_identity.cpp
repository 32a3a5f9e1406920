// Moving an id, with all that hangs on it, from one object to another.

#include "database/core/entity_impl.h"
#include "database/core/object_extras.h"
#include "database/include/dwg_filer.h"
#include "database/include/opened.h"
#include "database/tables/entity_space.h"

namespace {

/// Lets an object's own entities know the id that it has now.
void reattachEntities(KxDbImpObject& owner) {
    if (KxDbEntitySpace* space = owner.entitySpace()) space->attachToOwner(owner.objectId());
}

}  // namespace

Ozra::ErrorStatus KxDbImpObject::subHandOverTo(KxDbObject* newObject) {
    if (!newObject) return Ozra::eNullObjectPointer;
    if (newObject->imp()->isEntity()) return Ozra::eNewObjectIsAnEntity;

    newObject->imp()->m_ownerId = std::exchange(m_ownerId, {});
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::handOverTo(KxDbObject* newObject, bool keepXData, bool autoUndo,
                                            bool keepExtensionDictionary) {
    if (!newObject) return Ozra::eNullObjectPointer;
    if (autoUndo && newObject->isA() != m_object->isA()) finishUndoRecord();
    assertWriteEnabled(autoUndo, autoUndo, KxDb::kUndoHandOver);
    if (!m_stub || newObject->objectId()) return Ozra::eIllegalReplacement;

    KxDbImpObject& heir = *newObject->imp();
    const KxDbObjectId owners[] = {m_ownerId, heir.m_ownerId};
    const Ozra::ErrorStatus status = m_object->subHandOverTo(newObject);
    if (status != Ozra::eOk) {
        m_ownerId = owners[0];
        heir.m_ownerId = owners[1];
        return status;
    }

    KxDbStub* stub = m_stub;
    unbindStub();
    heir.bindStub(stub);
    if (keepXData) {
        heir.exchangeExtendedData(exchangeExtendedData(nullptr));
        heir.setState(kXDataModified, hasState(kXDataModified));
    }
    reattachEntities(heir);
    if (reactorList()) exchangeReactors(heir);
    if (keepExtensionDictionary) {
        heir.setExtensionDictionary(extensionDictionary());
        clearExtensionDictionary();
    }
    heir.clearState(kNewObject);
    heir.setState(kModified | kSubclassModified);
    return Ozra::eObjectToBeDeleted;
}

Ozra::ErrorStatus KxDbImpObject::subSwapIdWith(KxDbObjectId otherId, bool /*swapXData*/,
                                               bool /*swapExtensionDictionary*/) {
    KxDbObject* other = otherId ? otherId->residentObject() : nullptr;
    if (!other || !other->isWriteEnabled()) return Ozra::eNotOpenForWrite;
    // Otherwise an entity's id would end up in a dictionary, or an object's in a block.
    if (other->imp()->isEntity() != isEntity()) return Ozra::eNotThatKindOfClass;

    std::swap(m_ownerId, other->imp()->m_ownerId);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpObject::swapIdWith(KxDbObjectId otherId, bool swapXData,
                                            bool swapExtensionDictionary) {
    assertWriteEnabled(false, false);
    if (isErased()) return Ozra::eWasErased;
    if (!m_stub || !otherId) return Ozra::eNoDatabase;
    if (otherId.database() != database()) return Ozra::eWrongDatabase;

    const KxDbOpened<> otherObject(otherId, KxDb::kForWrite);
    if (!otherObject) return otherObject.status();
    KxDbImpObject& other = *otherObject->imp();
    const KxDbOpened<> dictionary(extensionDictionary(), KxDb::kForWrite, true);
    if (extensionDictionary() && !dictionary) return dictionary.status();
    const KxDbOpened<> otherDictionary(other.extensionDictionary(), KxDb::kForWrite, true);
    if (other.extensionDictionary() && !otherDictionary) return otherDictionary.status();

    const auto status = m_object->subSwapIdWith(otherId, swapXData, swapExtensionDictionary);
    if (status != Ozra::eOk) return status;

    KxDbStub* oldStub = m_stub;
    oldStub->swapWith(other.m_stub);
    setStub(other.m_stub);
    other.setStub(oldStub);
    exchangeReactors(other);
    if (swapXData) exchangeExtendedData(other.exchangeExtendedData(exchangeExtendedData(nullptr)));
    if (swapExtensionDictionary) {
        const KxDbObjectId own = extensionDictionary();
        setExtensionDictionary(other.extensionDictionary());
        other.setExtensionDictionary(own);
    } else {
        if (dictionary) dictionary->setOwnerId(objectId());
        if (otherDictionary) otherDictionary->setOwnerId(other.objectId());
    }

    if (KxDbDwgFiler* undo = beginPartialUndo(KxDbObject::desc(), KxDb::kUndoSwapIds)) {
        undo->writeHardPointer(oldStub);
        undo->write(int16_t{swapXData}, int16_t{swapExtensionDictionary});
    }
    for (KxDbImpObject* object : {this, &other}) {
        object->m_stub->markChanged();
        if (object->isEntity()) object->setState(kGraphicsModified);
    }
    return Ozra::eOk;
}
