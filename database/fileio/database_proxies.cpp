// Objects turn into proxies when their module goes, and back when it comes.

#include <functional>
#include <unordered_set>

#include "database/core/database_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/legacy/scanner.h"
#include "database/core/peek.h"
#include "database/core/proxy_support.h"
#include "database/include/object_queries.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"
#include "database/runtime/host_hooks.h"

namespace {

// Adapts kxdbReviveProxy, which takes a pointer, to the signature that replaceObject expects of
// `make`.
KxDbObject* revive(KxDbObject& proxy) {
    return kxdbReviveProxy(&proxy);
}

/// Lets the object that `make` gives take the place of a stub's. Answers whether it did.
bool replaceObject(KxDbStub* stub, KxDbObject* (*make)(KxDbObject&)) {
    // Erased objects are exchanged too, hence the last argument. If the object cannot be opened,
    // the scanner's entity is closed and the opening tried once more.
    KxDbOpened<> old(stub, KxDb::kForRead, true);
    if (!old) {
        scandrCloseEntityOf(stub->database());
        if (old.open(stub, KxDb::kForRead, true) != Ozra::eOk) return false;
    }

    // The successor is made while the old object is open for read; write access is asked for only
    // once there is something to put in its place.
    const KxDbOpened<> successor(make(*old));
    if (!successor || old->imp()->upgradeOpen(true) != Ozra::eOk) return false;

    // Read before the exchange, because the old object is deleted by the time the successor needs
    // its owner.
    const KxDbObjectId owner = old->ownerId();
    // eObjectToBeDeleted is the success answer here: the successor has taken the stub over and the
    // old object is the caller's to delete. The release keeps the wrapper from closing a deleted
    // object.
    if (old->handOverTo(successor.get()) != Ozra::eObjectToBeDeleted) return false;
    delete old.release();
    successor->imp()->storeOwnerId(owner);

    KxDbEntity* entity = KxDbEntity::cast(successor.get());
    // For an entity that was revived; one that has just become a proxy is passed over.
    if (entity && !entity->isAProxy()) kxdbApplyProxyTransform(entity);
    return true;
}

void replaceObjects(const KxDbImpDatabase& database,
                    const std::function<bool(const KxDbObject&)>& isWanted,
                    KxDbObject* (*make)(KxDbObject&)) {
    bool changedABlock = false;
    for (KxDbStub* stub : *database.handleTable()) {
        const KxDbObject* object = stub->isForwarded() ? nullptr : kxdbPeek(stub);
        if (!object || !isWanted(*object) || !replaceObject(stub, make)) continue;

        // Looks the stub up again, since `object` has been deleted by the exchange.
        const KxDbImpEntity* entity = kxdbPeekEntity(stub);
        // Entities directly in model space or the current paper space do not count. One inside
        // another block may show through any number of references, so a single regeneration is
        // requested after the walk.
        if (entity && entity->ownerId() != database.modelSpaceBlockId() &&
            entity->ownerId() != database.paperSpaceBlockId()) {
            changedABlock = true;
        }
    }
    if (changedABlock) kxdbRequestRegenAll();
}

}  // namespace

void KxDbImpDatabase::reviveProxies() {
    if (!m_handleTable) return;

    bool anyListed = false;
    for (int index = 0; index < kxrxQueuedNewClassCount(); ++index) {
        const KxRxClass* arrived = kxrxQueuedNewClass(index);
        if (!arrived->isDerivedFrom(KxDbObject::desc())) continue;
        KxDbClassDictionaryEntry* entry = m_classes.entryByNumber(m_classes.classNumber(arrived));
        // This drawing does not list the class, so none of its proxies can be waiting for it.
        if (!entry) continue;

        entry->proxyFlags = arrived->flags();
        entry->appName = arrived->appName() ? arrived->appName() : "";
        anyListed = true;
    }
    if (!anyListed) return;

    // Fails for objects without a proxy class number. It accepts proxies of any class that is now
    // present, not just of those that arrived in this round.
    const auto hasClassNow = [this](const KxDbObject& object) {
        int32_t number = 0;
        return kxdbProxyClassNumber(object, number) && classByNumber(number);
    };
    replaceObjects(*this, hasClassNow, revive);
}

void KxDbImpDatabase::makeProxies() {
    if (!m_handleTable) return;

    std::unordered_set<const KxRxClass*> leaving;
    for (int index = 0; index < kxrxQueuedDeletedClassCount(); ++index) {
        const KxRxClass* candidate = kxrxQueuedDeletedClass(index);
        int32_t number = 0;
        if (candidate->isDerivedFrom(KxDbObject::desc()) &&
            m_classes.removeClass(candidate, number) == Ozra::eOk) {
            leaving.insert(candidate);
        }
    }
    if (leaving.empty()) return;

    const auto isLeaving = [&](const KxDbObject& object) {
        // Compares the exact class. An object of a derived class is replaced only if that class is
        // in the queue itself.
        return !object.isAProxy() && leaving.contains(object.isA());
    };
    replaceObjects(*this, isLeaving, kxdbRereadObject);
}
