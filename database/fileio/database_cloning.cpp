// Deep cloning has two passes: the objects are copied, then the copies' ids are translated.

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/fatal.h"
#include "database/core/id_mapping_impl.h"
#include "database/core/object_cloning.h"
#include "database/core/undo_log.h"
#include "database/entities/mline_style_cache.h"
#include "database/include/block_table.h"
#include "database/include/dictionary.h"
#include "database/include/editor.h"
#include "database/include/opened.h"
#include "database/include/reactors.h"

namespace {

constexpr char kModule[] = "dbdbi";

void freeCloneFilers() {
    kxdbFreeDeepCloneFilers();
    kxdbFreeWblockCloneFilers();
}

/// Ignores layer locks.
KxDbOpened<> openClone(KxDbObjectId id, KxDb::OpenMode mode) {
    // A first failure other than eWasErased is answered by closing the cached multiline style and
    // trying once more. An erased clone gets no second try, since that status is a settled answer
    // which eraseClones tests for. The second attempt may fail too, so callers have to look at the
    // result before they use it.
    const auto open = [&](KxDbObject*& object) {
        return kxdbOpenKxDbObjectIgnoreLock(object, id, mode);
    };
    KxDbOpened<> clone;
    if (clone.openWith(open) != Ozra::eOk && clone.status() != Ozra::eWasErased) {
        kxdbCloseCachedMlineStyle();
        clone.openWith(open);
    }
    return clone;
}

// Expects an owner that is a dictionary or a block table record. The cast to the record is not
// tested for null, so it relies on deepCloneObjects having refused every other kind of owner. For
// a block the clone has to be an entity, or the answer is eIllegalEntityType.
Ozra::ErrorStatus giveToOwner(KxDbObject& owner, KxDbObject& clone) {
    if (auto* dictionary = KxDbDictionary::cast(&owner)) {
        KxDbObjectId id;
        return dictionary->setAt("*", &clone, id);
    }
    KxDbEntity* entity = KxDbEntity::cast(&clone);
    if (!entity) return Ozra::eIllegalEntityType;
    return KxDbBlockTableRecord::cast(&owner)->appendKxDbEntity(entity);
}

Ozra::ErrorStatus cloneInto(KxDbObject& owner, KxDbObjectId id, KxDbIdMapping& mapping) {
    KxDbOpened<> original(id, KxDb::kForRead);
    if (!original) return original.status();

    // Stays null when deepClone makes no copy. The opened clone below is then empty and there is
    // nothing to give to the owner.
    KxDbObject* made = nullptr;
    Ozra::ErrorStatus status = original->deepClone(&owner, made, mapping, true);
    kxdbRequire(kModule, original.close());

    KxDbOpened<> clone(made);
    // A clone that deepClone has already given an owner is left where it is; adding it here as
    // well would file it twice.
    if (status == Ozra::eOk && clone && !clone->ownerId()) status = giveToOwner(owner, *clone);
    kxdbRequire(kModule, clone.close());
    return status;
}

// For a mapping that an earlier call left in use: all the calls that share it have to clone into
// the same database, because translatePairs asks the mapping for a single destination.
Ozra::ErrorStatus checkDestination(const KxDbIdMapping& mapping, const KxDbDatabase* expected) {
    KxDbDatabase* destination = nullptr;
    if (const auto status = mapping.destDb(destination); status != Ozra::eOk) return status;
    return destination == expected ? Ozra::eOk : Ozra::eWrongDatabase;
}

Ozra::ErrorStatus tellOriginalsReactors(KxDbImpDatabase& database, KxDbObjectId originalId,
                                        const KxDbObject& clone) {
    // A pair that maps an object to itself has no separate original. The flag on the stub spares
    // opening the originals that have no reactors.
    if (originalId.isSameObjectAs(clone.objectId()) || !originalId->has(KxDbStub::kHasReactors)) {
        return Ozra::eOk;
    }
    // The last argument admits erased objects, which the test for isErased below depends on.
    const KxDbOpened<> original(originalId, KxDb::kForRead, true);
    if (!original) return original.status();

    original->imp()->notifyCopied(&clone);
    // Reactors of an erased original hear of the copy first and then of the erasure, so what they
    // noted at the copy does not outlast the news that the original is gone.
    if (original->isErased()) {
        original->imp()->notifyReactors(
            [&](KxDbObjectReactor& reactor) { reactor.erased(original.get(), true); });
        database.notifyObjectErased(original.get(), true);
    }
    return Ozra::eOk;
}

/// What the close records goes to the library's undo log, if that is free.
void closeAsModified(KxDbOpened<> clone) {
    // The reference is used again after the close, as the object stays in its database when it is
    // no longer open.
    KxDbImpObject& imp = *clone->imp();
    KxDbPendingUndo& pending = kxdbPendingUndo();
    // The log is claimed by writing the object's stub into it. If another object holds it, or this
    // one has an undo filer of its own, no claim is made. The claim has to stand before
    // markModified and close, which do the recording.
    if (!pending.stub) {
        pending.log.reset();
        if (!imp.undoFiler()) pending.stub = imp.stub();
    }
    imp.markModified();
    clone.close();
    // Gives the log back if it is held for this object and the close has really ended write
    // access. A claim held for another object is not touched.
    if (pending.stub == imp.stub() && !imp.isWriteEnabled()) pending = {};
}

// Finishes one copy: its ids are translated first, then the original's reactors and the
// destination are told, and last it is closed. The listeners thus meet a clone whose references
// already point to their new targets. A failure on the way returns before the destination hears of
// the clone.
Ozra::ErrorStatus translateClone(KxDbImpDatabase& database, KxDbImpDatabase& destination,
                                 KxDbIdMapping& mapping, const KxDbIdPair& pair,
                                 bool translateXData) {
    KxDbOpened<> clone = openClone(pair.value(), KxDb::kForWrite);
    if (!clone) return clone.status();
    if (auto* entity = KxDbEntity::cast(clone.get())) entity->recordGraphicsModified();

    KxDbImpObject& imp = *clone->imp();
    Ozra::ErrorStatus status =
        imp.translateIds(mapping, pair.isPrimary(), translateXData, pair.isOwnerXlated());
    if (status != Ozra::eOk) return status;

    // The flag decides whether the stub's file state goes, so it has to be read before the next
    // line clears it.
    if (imp.hasState(KxDbImpObject::kUndoSuppressed)) imp.stub()->clear(KxDbStub::kFileState);
    imp.clearState(KxDbImpObject::kUndoSuppressed | KxDbImpObject::kIdsInFlux);

    status = tellOriginalsReactors(database, pair.key(), *clone);
    if (status != Ozra::eOk) return status;

    destination.notifyObjectAppended(clone.get());
    closeAsModified(std::move(clone));
    return Ozra::eOk;
}

/// A record that a merge of tables moved, rather than copied, is news to its new drawing too.
Ozra::ErrorStatus announceMoved(KxDbImpDatabase& destination, const KxDbIdMapping& mapping,
                                const KxDbIdPair& pair) {
    // Pairs that were not cloned arrive here. One whose key and value differ merely points to some
    // other object, and that is no news for the destination.
    if (mapping.deepCloneContext() != KxDb::kCloneTableMerge ||
        !pair.key().isSameObjectAs(pair.value())) {
        return Ozra::eOk;
    }
    const KxDbOpened<> moved = openClone(pair.value(), KxDb::kForRead);
    if (moved) destination.notifyObjectAppended(moved.get());
    return moved.status();
}

Ozra::ErrorStatus translatePairs(KxDbImpDatabase& database, KxDbIdMapping& mapping,
                                 bool translateXData) {
    KxDbDatabase* destination = nullptr;
    Ozra::ErrorStatus status = mapping.destDb(destination);
    // The status is tested before each step, so the destination is not used if destDb failed, and
    // the first pair that fails ends the walk.
    for (KxDbIdMappingIter walk(mapping); status == Ozra::eOk && !walk.done(); walk.next()) {
        KxDbIdPair pair;
        if (!walk.getMap(pair)) return Ozra::eOutOfRange;

        status = pair.isCloned()
                     ? translateClone(database, *destination->imp(), mapping, pair, translateXData)
                     : announceMoved(*destination->imp(), mapping, pair);
    }
    return status;
}

void eraseClones(const KxDbIdMapping& mapping) {
    for (KxDbIdMappingIter walk(mapping); !walk.done(); walk.next()) {
        KxDbIdPair pair;
        // Pairs without the cloned mark lead to objects that this operation did not make, and an
        // abort has to leave those alone.
        if (!walk.getMap(pair) || !pair.isCloned()) continue;

        const KxDbOpened<> clone = openClone(pair.value(), KxDb::kForWrite);
        if (clone.status() == Ozra::eWasErased) continue;
        if (!clone) return;

        clone->erase();
        for (const KxDbObjectId reactor : clone->imp()->persistentReactors()) {
            clone->removePersistentReactor(reactor);
        }
    }
}

}  // namespace

// Copies each object into the owner, then translates the ids unless that is deferred. With a
// deferred translation the mapping stays in use, so further calls can add to it, and the caller
// has to end with translateClonedIds or abortDeepClone. Any status but eOk from the copying aborts
// the whole operation, clones of earlier calls on the same mapping included.
Ozra::ErrorStatus KxDbImpDatabase::deepCloneObjects(const KxDbObjectIdArray& ids,
                                                    KxDbObjectId ownerId, KxDbIdMapping& mapping,
                                                    bool deferTranslation) {
    KxDbOpened<> owner(ownerId, KxDb::kForWrite);
    if (!owner) return owner.status();
    if (!KxDbBlockTableRecord::cast(owner.get()) && !KxDbDictionary::cast(owner.get())) {
        return Ozra::eCloneHasNoOwner;
    }

    Ozra::ErrorStatus status =
        mapping.imp()->isInUse()
            ? checkDestination(mapping, owner->database())
            : beginDeepClone(mapping, KxDb::kCloneObjects, nullptr, owner->database());
    // Returns without an abort: a call with the wrong destination does not cost the clones that
    // earlier calls have gathered in the mapping.
    if (status != Ozra::eOk) return status;

    for (const KxDbObjectId id : ids) {
        status = cloneInto(*owner, id, mapping);
        if (status != Ozra::eOk) break;
    }
    // The owner is closed before the abort or the translation, both of which open objects for
    // write on their own.
    kxdbRequire(kModule, owner.close());

    if (status != Ozra::eOk) {
        abortDeepClone(mapping);
        return status;
    }
    return deferTranslation ? Ozra::eOk : translateClonedIds(mapping, true);
}

Ozra::ErrorStatus KxDbImpDatabase::beginDeepClone(KxDbIdMapping& mapping, KxDb::DeepCloneType kind,
                                                  KxDbDatabase* source, KxDbDatabase* destination) {
    KxDbImpIdMapping& operation = *mapping.imp();
    // The mapping has to be fresh. Pairs left from another operation would be translated, or
    // erased on an abort, along with the new ones.
    if (operation.isInUse() || !KxDbIdMappingIter(mapping).done()) return Ozra::eBadIdMapping;
    // Null stands for this database. The source may be null as well and is handed on as it is,
    // which deepCloneObjects makes use of.
    if (!destination) destination = m_database;

    operation.setInUse();
    operation.setDeepCloneContext(kind);
    if (const auto status = operation.setDestDb(destination); status != Ozra::eOk) return status;
    operation.setOrigDb(source);

    // Database reactors stay off while objects are copied. translateClonedIds or abortDeepClone
    // turns them on again, so one of the two has to follow a successful start.
    disableDbReactors();
    kxedEditor()->deepCloneBegin(destination, mapping);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpDatabase::translateClonedIds(KxDbIdMapping& mapping, bool translateXData) {
    // What entities remember of each other while they are cloned and translated belongs to one
    // operation, so that the next clone starts afresh.
    kxdbClearCloneOwnerCache();
    freeCloneFilers();
    Ozra::ErrorStatus status = Ozra::eOk;
    // The status goes out by address: a listener that sets an error there skips the translation
    // and sends the operation to the abort below.
    kxedEditor()->deepCloneTranslation(mapping, &status);
    if (status == Ozra::eOk) {
        // Reactors are on again before the walk, because during it translateClone and
        // announceMoved report the new objects.
        enableDbReactors();
        kxdbCreateCloneTranslator(mapping);
        status = translatePairs(*this, mapping, translateXData);
        // Freed whatever the outcome, before the editor hears of the end or the abort.
        kxdbFreeCloneTranslator();
    }

    if (status == Ozra::eOk) {
        kxedEditor()->deepCloneEnded(mapping);
    } else {
        // The abort also erases clones that were translated before the failure, as it goes by the
        // pairs and not by how far the walk came.
        abortDeepClone(mapping);
    }
    kxdbClearCloneGlobals();
    return status;
}

void KxDbImpDatabase::abortDeepClone(KxDbIdMapping& mapping) {
    // Listeners are told while the clones still exist; the erasing comes after.
    kxedEditor()->deepCloneAborted(mapping);
    kxdbClearCloneOwnerCache();
    freeCloneFilers();
    if (mapping.imp()->isInUse()) eraseClones(mapping);
    enableDbReactors();
}
