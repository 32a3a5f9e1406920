/*
 * Opens an entity that another object owns through an id slot, and makes that entity first when
 * the slot is empty. Creation adds it to the owner's database, gives it its looks and owner, and
 * fills the slot; opening then goes through the slot for new and existing entities alike.
 */
#include "database/core/owned_object.h"

#include "database/core/entity_impl.h"
#include "database/include/database.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"

Ozra::ErrorStatus kxdbCreateOwnedObject(KxDbObjectId& slot, KxDbImpObject& owner,
                                        const KxRxClass* entityClass) {
    if (!owner.database()) return Ozra::eNoDatabase;
    KxDbOpened entity(static_cast<KxDbEntity*>(entityClass->create()));
    const auto status = owner.database()->addKxDbObject(entity.get());
    if (status != Ozra::eOk) return status;

    // What an entity owns is its sequence end, which looks as its owner does.
    const KxDbEntity* ownerEntity = KxDbEntity::cast(owner.object());
    if (ownerEntity) {
        entity->setPropertiesFrom(ownerEntity);
    } else {
        // An owner that is no entity has no properties to pass on.
        entity->setDatabaseDefaults();
    }
    entity->setOwnerId(owner.objectId());
    if (ownerEntity && ownerEntity->imp()->graphicsCache()) entity->imp()->createGraphicsCache();
    slot = entity->objectId();
    return entity.close();
}

Ozra::ErrorStatus kxdbOpenOrCreateOwnedObject(KxDbEntity*& entity, KxDbObjectId& slot,
                                              KxDbImpObject& owner, const KxRxClass* entityClass,
                                              KxDb::OpenMode mode) {
    entity = nullptr;
    if (!owner.database()) return Ozra::eNoDatabase;
    // The owner must already be open in the mode asked for, and this is checked before anything is
    // created.
    if (mode == KxDb::kForWrite && !owner.isWriteEnabled()) return Ozra::eOwnerNotOpenForWrite;
    if (mode == KxDb::kForRead && !owner.hasState(KxDbImpObject::kOpenForRead)) {
        return Ozra::eOwnerNotOpenForRead;
    }
    // An empty slot is filled even when opening for read.
    if (!slot) {
        const auto status = kxdbCreateOwnedObject(slot, owner, entityClass);
        if (status != Ozra::eOk) return status;
    }

    KxDbEntity* opened = nullptr;
    if (const auto status = slot->openEntity(opened, mode, true, true); status != Ozra::eOk)
        return status;
    if (!opened->isKindOf(entityClass)) {
        // The caller gets no pointer on this path, so the entity must be closed here.
        opened->close();
        return Ozra::eNotThatKindOfClass;
    }
    entity = opened;
    return Ozra::eOk;
}
