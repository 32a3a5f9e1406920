/*
 * Clones database objects by writing the source to a filer and reading a new object back from it.
 * CloneStep handles one object; deepClone() then follows the owned ids that the filer gathered and
 * wblockClone() the hard references, both recursing through cloneReferenced(). The id mapping
 * records each source with its clone, which ends cycles and later lets translateIds() replace the
 * source's ids, so that pass must come after the cloning. Idle filers and the shared translator
 * are static and used without a lock, so cloning belongs on one thread at a time.
 */
#include "database/core/object_cloning.h"

#include <vector>

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/filers/copy_filer.h"
#include "database/core/filers/id_translate_filer.h"
#include "database/core/group_reactors.h"
#include "database/core/proxy_support.h"
#include "database/include/block_table.h"
#include "database/include/clone_filer.h"
#include "database/include/id_mapping.h"
#include "database/include/opened.h"
#include "database/include/rx_class.h"
#include "database/include/xdata.h"
#include "database/tables/block_record_impl.h"

namespace {

// Each level of the recursion holds one filer, so a deep tree makes more than this. The surplus is
// destroyed on return.
constexpr size_t kMaxIdleFilers = 3;

/// A clone filer for one object. Those that it owns are cloned meanwhile, each with another.
template <class Filer>
class PooledFiler {
public:
    // Moving the filer out of the idle list keeps a nested clone from writing into it.
    PooledFiler() {
        if (idle().empty()) idle().push_back(std::make_unique<Filer>());
        m_filer = std::move(idle().back());
        idle().pop_back();
    }
    PooledFiler(const PooledFiler&) = delete;
    PooledFiler& operator=(const PooledFiler&) = delete;
    ~PooledFiler() {
        // A loop that ended early on an error leaves ids behind. They are drained here, or the
        // next object to use this filer would clone them as its own.
        for (KxDbObjectId unused; m_filer->getNextOwnedObject(unused);) continue;
        // A filer that cannot be rewound is destroyed, not reused.
        const bool isSound = m_filer->seek(0, KxDb::kSeekStart) == Ozra::eOk;
        if (isSound && idle().size() < kMaxIdleFilers) idle().push_back(std::move(m_filer));
    }

    Filer* get() const { return m_filer.get(); }

    static std::vector<std::unique_ptr<Filer>>& idle() {
        // Allocated and never deleted, so the list stays usable while other statics are being
        // destroyed. Each filer type has its own.
        static auto& filers = *new std::vector<std::unique_ptr<Filer>>;
        return filers;
    }

private:
    std::unique_ptr<Filer> m_filer;
};

struct Translator {
    // Kept to tell by address whether the filer belongs to the mapping at hand.
    const KxDbIdMapping* mapping = nullptr;
    std::unique_ptr<KxDbIdTranslateFiler> filer;
};

Translator& sharedTranslator() {
    static Translator& translator = *new Translator;
    return translator;
}

/// The cloning of one object, without those that it owns or needs.
struct CloneStep {
    KxDbImpObject& source;
    // An object for a deep clone, an object or a database for a wblock clone.
    KxRxObject* owner;
    KxDbIdMapping& mapping;
    KxDbDwgFiler* filer;
    bool isPrimary;
    bool isDeepClone;

    Ozra::ErrorStatus cloneObject(KxDbObject*& clone) const;
    KxDbDatabase* destination() const;

private:
    KxDbObject* ownerObject() const { return KxDbObject::cast(owner); }
    bool isAlreadyCloned() const;
    Ozra::ErrorStatus writeSource() const;
    Ozra::ErrorStatus move(KxDbObject*& clone) const;
    Ozra::ErrorStatus copy(KxDbObject*& clone) const;
    Ozra::ErrorStatus enterPair(KxDbObjectId cloneId) const;
    Ozra::ErrorStatus giveOwner(KxDbObject* clone) const;
};

// Null when a deep clone has no owning object, which cloneObject() turns into eCloneHasNoOwner.
KxDbDatabase* CloneStep::destination() const {
    if (ownerObject()) return ownerObject()->database();
    return isDeepClone ? nullptr : KxDbDatabase::cast(owner);
}

bool CloneStep::isAlreadyCloned() const {
    KxDbIdPair pair(source.objectId());
    // An entry whose value is null does not count as a clone.
    return mapping.compute(pair) && pair.value();
}

/// Leaves the filer where the source's data begins.
Ozra::ErrorStatus CloneStep::writeSource() const {
    const int64_t start = filer->tell();
    const Ozra::ErrorStatus status = source.dwgOut(filer);
    return status == Ozra::eOk ? filer->seek(start, KxDb::kSeekStart) : status;
}

Ozra::ErrorStatus CloneStep::enterPair(KxDbObjectId cloneId) const {
    const KxDbIdPair pair(source.objectId(), cloneId, true, isPrimary, isDeepClone);
    // A source without an id has nothing to be looked up by, so leaving it out is a success. An
    // insert can meet an object that is already entered, hence change() before assign().
    if (!pair.key() || mapping.change(pair)) return Ozra::eOk;
    return mapping.assign(pair);
}

Ozra::ErrorStatus CloneStep::move(KxDbObject*& clone) const {
    // A move reads nothing back, but writing makes the filer gather the ids that the caller's loop
    // goes on to clone.
    Ozra::ErrorStatus status = writeSource();
    if (status != Ozra::eOk) return status;
    if (source.object()->isAProxy()) kxdbTranslateProxyClass(source.object(), destination(), filer);

    // Remembered before unbinding, because it is needed to restore the source after a failure, to
    // enter the pair and to forward the old stub.
    const KxDbObjectId oldId = source.objectId();
    source.unbindStub();
    source.initOpenFlags();
    KxDbObjectId newId;
    status = destination()->imp()->addKxDbObject(newId, source.object());
    if (status != Ozra::eOk) {
        source.bindStub(oldId.stub());
        return status;
    }

    clone = source.object();
    // A primary object leaves its old owner behind; giveOwner() may link it to a new block. Others
    // keep the old id until translateIds().
    if (isPrimary) source.storeOwnerId({});
    mapping.assign(KxDbIdPair(oldId, newId, true, isPrimary, isPrimary));
    return oldId->forwardTo(newId.stub(), true);
}

Ozra::ErrorStatus CloneStep::copy(KxDbObject*& clone) const {
    std::unique_ptr<KxDbObject> made(KxDbObject::cast(source.object()->isA()->create()));
    if (!made) return Ozra::eOutOfMemory;

    const int64_t start = filer->tell();
    KxDbObjectId id;
    // Added before it is read, so that the clone already has its database and id when dwgIn()
    // runs.
    Ozra::ErrorStatus status = destination()->imp()->addKxDbObject(id, made.get());
    if (status == Ozra::eOk) status = writeSource();
    if (status == Ozra::eOk) status = made->dwgIn(filer);
    if (status == Ozra::eOk) status = filer->seek(start, KxDb::kSeekStart);
    if (status == Ozra::eOk) status = enterPair(id);
    if (status != Ozra::eOk) {
        // The clone is destroyed on return, and its stub must not go on pointing at it.
        made->imp()->unbindStub();
        return status;
    }
    clone = made.release();
    return Ozra::eOk;
}

Ozra::ErrorStatus CloneStep::giveOwner(KxDbObject* clone) const {
    if (isPrimary) {
        const KxDbBlockTableRecord* block = KxDbBlockTableRecord::cast(owner);
        // Only a block links its primary clones here. With another owner, placing the clone is
        // left to the caller.
        if (!block) return Ozra::eOk;
        KxDbEntity* entity = KxDbEntity::cast(clone);
        return entity ? block->imp()->linkEntity(entity) : Ozra::eIllegalEntityType;
    }
    // A moved object is its own clone and still has its owner id, so there is nothing to set.
    if (clone != source.object()) {
        // The owner of a wblock clone is translated later, with its other ids.
        clone->imp()->setOwnerId(isDeepClone ? ownerObject()->objectId() : source.ownerId());
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus CloneStep::cloneObject(KxDbObject*& clone) const {
    clone = nullptr;
    const KxDb::DeepCloneType kind = mapping.deepCloneContext();
    // Success with a null clone keeps the callers from descending into this object again, which is
    // what ends a cycle of references.
    if (kind != KxDb::kCloneInsert && isAlreadyCloned()) return Ozra::eOk;
    if (!destination()) return Ozra::eCloneHasNoOwner;

    // A drawing that goes straight to a file is copied by being written: the clone is only an id.
    if (kind == KxDb::kCloneWblock && destination()->imp()->wblockMapping()) {
        Ozra::ErrorStatus status = writeSource();
        if (status == Ozra::eOk) status = enterPair(destination()->imp()->newCloneStub());
        // Handing out the source lets the caller go on to its references. Callers compare clone
        // with source before closing it, and the flags and owner below are not touched.
        if (status == Ozra::eOk) clone = source.object();
        return status;
    }

    // An insert uses up its source drawing, so an object that nobody else has open can just move.
    const bool moves = kind == KxDb::kCloneInsert && source.isReallyClosing();
    Ozra::ErrorStatus status = moves ? move(clone) : copy(clone);
    if (status == Ozra::eOk) {
        clone->imp()->setState(KxDbImpObject::kIdsInFlux | KxDbImpObject::kUndoSuppressed);
        clone->objectId()->clear(KxDbStub::kFileState);
        // If this fails, clone is still set, so that finishClone() can close it.
        status = giveOwner(clone);
    }
    return status;
}

/// Ends the cloning of one object. After a failure its clone is not handed out.
Ozra::ErrorStatus finishClone(Ozra::ErrorStatus status, const KxDbObject* source,
                              KxDbObject*& clone) {
    if (status == Ozra::eOk) return status;
    // The source itself can be the clone, after a move or when it was only written, and it is not
    // ours to close.
    if (clone && clone != source) clone->close();
    clone = nullptr;
    return status;
}

/// Opens an object that another refers to, and has `makeClone(object, clone)` clone it.
template <class MakeClone>
Ozra::ErrorStatus cloneReferenced(KxDbObjectId id, MakeClone makeClone) {
    // A null or erased reference is skipped and does not fail the whole cloning.
    if (!id || id.isErased()) return Ozra::eOk;
    const KxDbOpened<> object(id, KxDb::kForRead);
    if (!object) return object.status();

    KxDbObject* clone = nullptr;
    const Ozra::ErrorStatus status = makeClone(*object, clone);
    // By now everything below this clone has been cloned, so it need not stay open.
    if (clone && clone != object.get()) clone->close();
    return status;
}

}  // namespace

void kxdbFreeDeepCloneFilers() {
    // Filers in use are not in the list. They return to it when their clone ends.
    PooledFiler<KxDbDeepCloneFiler>::idle().clear();
}

void kxdbFreeWblockCloneFilers() {
    PooledFiler<KxDbWblockCloneFiler>::idle().clear();
}

void kxdbCreateCloneTranslator(const KxDbIdMapping& mapping) {
    // Only the address of the mapping is kept, so call kxdbFreeCloneTranslator() before the
    // mapping goes away.
    sharedTranslator() = {&mapping, std::make_unique<KxDbIdTranslateFiler>(mapping)};
}

void kxdbFreeCloneTranslator() {
    sharedTranslator() = {};
}

Ozra::ErrorStatus KxDbImpObject::deepClone(KxDbObject* owner, KxDbObject*& clone,
                                           KxDbIdMapping& mapping, bool isPrimary) {
    const PooledFiler<KxDbDeepCloneFiler> filer;
    const CloneStep step{*this, owner, mapping, filer.get(), isPrimary, true};
    Ozra::ErrorStatus status = step.cloneObject(clone);

    KxDbObjectId id;
    // Owned objects are cloned as not primary, with this clone as their owner. A null clone means
    // there is nothing to hang them on.
    while (status == Ozra::eOk && clone && filer.get()->getNextOwnedObject(id)) {
        status = cloneReferenced(id, [&](const KxDbObject& owned, KxDbObject*& ownedClone) {
            return owned.deepClone(clone, ownedClone, mapping, false);
        });
    }
    return finishClone(status, m_object, clone);
}

Ozra::ErrorStatus KxDbImpObject::wblockClone(KxRxObject* owner, KxDbObject*& clone,
                                             KxDbIdMapping& mapping, bool isPrimary) {
    clone = nullptr;
    const KxDb::DeepCloneType kind = mapping.deepCloneContext();
    const bool isForXref = kind == KxDb::kCloneXrefBind || kind == KxDb::kCloneXrefInsert;
    // Read before cloning, since a move would change what database() answers.
    KxDbDatabase* const origin = database();
    // Binding or inserting an xref leaves out what paper space owns. The test for a null owner
    // keeps an unowned object from matching a null block id.
    if (isForXref && origin && m_ownerId && m_ownerId == origin->imp()->paperSpaceBlockId()) {
        return Ozra::eOk;
    }

    const PooledFiler<KxDbWblockCloneFiler> filer;
    const CloneStep step{*this, owner, mapping, filer.get(), isPrimary, false};
    Ozra::ErrorStatus status = step.cloneObject(clone);

    KxDbObjectId id;
    while (status == Ozra::eOk && clone && filer.get()->getNextHardObject(id)) {
        // Hard references into a third drawing are followed only for xrefs.
        if (id.database() != origin && !isForXref) continue;
        status = cloneReferenced(id, [&](const KxDbObject& needed, KxDbObject*& neededClone) {
            // The source itself stands for a clone that is only written, and is no owner for it.
            const bool isOwned = needed.ownerId().isSameObjectAs(objectId()) &&
                                 clone->database() == step.destination();
            KxRxObject* newOwner = isOwned ? static_cast<KxRxObject*>(clone) : step.destination();
            return needed.wblockClone(newOwner, neededClone, mapping, false);
        });
    }
    return finishClone(status, m_object, clone);
}

Ozra::ErrorStatus KxDbImpObject::translateIds(KxDbIdMapping& mapping, bool isPrimary,
                                              bool translateXData, bool isOwnerTranslated) {
    // A primary clone is placed by giveOwner() or by the caller, so its owner is not looked up in
    // the mapping.
    if (!isPrimary && !isOwnerTranslated && m_ownerId) {
        KxDbIdPair owner(m_ownerId);
        if (!mapping.compute(owner)) return Ozra::eOwnerNotCloned;
        m_ownerId = owner.value();
    }
    if (translateXData && extendedData()) {
        const Ozra::ErrorStatus status = extendedData()->translateIds(mapping);
        if (status != Ozra::eOk) return status;
    }

    // Taken out meanwhile, since reading the object back may translate another.
    Translator& shared = sharedTranslator();
    const bool isShared = shared.mapping == &mapping && shared.filer;
    auto filer =
        isShared ? std::move(shared.filer) : std::make_unique<KxDbIdTranslateFiler>(mapping);
    filer->reset();
    // The object is written and read back in place, and the filer swaps the ids on the way. No
    // class needs code of its own for this, provided it files its ids.
    Ozra::ErrorStatus status = dwgOut(filer.get());
    if (status == Ozra::eOk) status = filer->seek(0, KxDb::kSeekStart);
    if (status == Ozra::eOk) status = dwgIn(filer.get());
    // After a failure the filer is dropped, and later calls with this mapping make their own.
    if (status == Ozra::eOk && isShared) shared.filer = std::move(filer);
    return status;
}

KxRxObject* KxDbImpObject::clone() const {
    // Names the base class because a plain clone() would come straight back here through
    // KxDbObject::clone().
    KxRxObject* copy = m_object->KxRxObject::clone();
    if (const KxDbObject* object = KxDbObject::cast(copy)) object->imp()->storeOwnerId({});
    return copy;
}

void KxDbImpObject::copyFrom(const KxRxObject* other) {
    assertWriteEnabled(false, false);
    const KxDbObject* source = KxDbObject::cast(other);
    // The classes must be identical, not just related, since one object reads what the other
    // wrote. Otherwise nothing is copied, and no error is given.
    if (!source || source == m_object || source->isA() != m_object->isA()) return;

    // Reading one object may copy another, and the shared filer is in use then.
    KxDbSharedCopyFiler spare;
    // A position other than 0 means that an outer copy is still using the shared filer.
    KxDbDwgCopyFiler& filer = kxdbSharedCopyFiler().tell() == 0 ? kxdbSharedCopyFiler() : spare;
    if (source->dwgOut(&filer) == Ozra::eOk) {
        filer.seek(0, KxDb::kSeekStart);
        dwgIn(&filer);
    }
    // Runs after a failed write too, or the shared filer would look busy from then on.
    filer.reset();

    if (isEntity()) {
        // The earlier state is put back afterwards, so a caller that had already suppressed undo
        // keeps it that way.
        const bool wasSuppressed = hasState(kUndoSuppressed);
        setState(kUndoSuppressed);
        kxdbRemoveGroupReactors(m_object);
        setState(kUndoSuppressed, wasSuppressed);
    }
    source->imp()->notifyCopied(m_object);
}
