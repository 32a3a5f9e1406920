/*
 * Passes writes on to a target filer and queues the ids that went through, so that a clone
 * operation can walk from an object to those it owns. A write reaches the target first, and its id
 * is queued only on success. The walk then draws ids through takeNext(). The two local classes
 * bring their own memory filer as the target, and the wblock one queues hard pointers too.
 */
#include "database/core/filers/id_ref_filer.h"

#include "database/core/filers/copy_filer.h"

namespace {

class KxDbImpDeepCloneFiler : public KxDbIdRefFiler {
public:
    // The base is built before m_memory exists, so it gets null first and the real target once the
    // member is ready.
    KxDbImpDeepCloneFiler() : KxDbIdRefFiler(nullptr) { setTarget(&m_memory); }

    KxDb::FilerType filerType() const override { return KxDb::kFilerDeepClone; }

private:
    KxDbDwgCopyFiler m_memory;
};

class KxDbImpWblockCloneFiler : public KxDbImpDeepCloneFiler {
public:
    KxDb::FilerType filerType() const override { return KxDb::kFilerWblockClone; }

    Ozra::ErrorStatus writeHardPointerId(const KxDbHardPointerId& id) override {
        return queueAfter(target()->writeHardPointerId(id), id, KxDb::kHardPointerRef);
    }

    Ozra::ErrorStatus addReferences(KxDbIdRefQueue& references) override {
        // Unlike the base, this takes the entries even when none of them is owned, since hard
        // pointers count in this walk.
        putInFront(references);
        return Ozra::eOk;
    }
};

}  // namespace

std::unique_ptr<KxDbDeepCloneFiler> kxdbNewImpDeepCloneFiler() {
    return std::make_unique<KxDbImpDeepCloneFiler>();
}

std::unique_ptr<KxDbWblockCloneFiler> kxdbNewImpWblockCloneFiler() {
    return std::make_unique<KxDbImpWblockCloneFiler>();
}

KxDbIdRefFiler::KxDbIdRefFiler(KxDbDwgFiler* target) : KxDbWblockCloneFiler(nullptr) {
    setTarget(target);
}

Ozra::ErrorStatus KxDbIdRefFiler::dwgVersion(KxDbDwgVersion& version,
                                             KxDb::MaintenanceReleaseVersion& maintenance) const {
    return target()->dwgVersion(version, maintenance);
}

Ozra::ErrorStatus KxDbIdRefFiler::writeHardOwnershipId(const KxDbHardOwnershipId& id) {
    return queueAfter(target()->writeHardOwnershipId(id), id, KxDb::kHardOwnershipRef);
}

Ozra::ErrorStatus KxDbIdRefFiler::writeSoftOwnershipId(const KxDbSoftOwnershipId& id) {
    return queueAfter(target()->writeSoftOwnershipId(id), id, KxDb::kSoftOwnershipRef);
}

Ozra::ErrorStatus KxDbIdRefFiler::addReferences(KxDbIdRefQueue& references) {
    if (references.hasOwnership()) putInFront(references);
    // Runs after putInFront(), whose swap leaves this filer's former queue in the caller's hands.
    references.clear();
    return Ozra::eOk;
}

bool KxDbIdRefFiler::getNextOwnedObject(KxDbObjectId& id) {
    return takeNext(KxDb::kSoftOwnershipRef, id);
}

bool KxDbIdRefFiler::moreOwnedObjects() const {
    return holdsAny(KxDb::kSoftOwnershipRef);
}

bool KxDbIdRefFiler::getNextHardObject(KxDbObjectId& id) {
    return takeNext(KxDb::kHardPointerRef, id);
}

bool KxDbIdRefFiler::moreHardObjects() const {
    return holdsAny(KxDb::kHardPointerRef);
}

Ozra::ErrorStatus KxDbIdRefFiler::queueAfter(Ozra::ErrorStatus written, KxDbObjectId id,
                                             KxDb::ReferenceKind kind) {
    return written == Ozra::eOk ? m_queue.append(id, kind) : written;
}

void KxDbIdRefFiler::putInFront(KxDbIdRefQueue& references) {
    // With [a, b] coming in and [c] queued, the result is [a, b, c].
    references.appendAll(m_queue);
    m_queue.swap(references);
}

bool KxDbIdRefFiler::takeNext(KxDb::ReferenceKind otherKind, KxDbObjectId& id) {
    // With soft ownership of A ahead of hard ownership of B, a call for hard pointers discards A
    // and yields B, so a later call for owned objects no longer finds A. When nothing matches, the
    // queue ends up empty and id keeps its value.
    while (!m_queue.isEmpty()) {
        const KxDbIdRefQueue::Entry entry = *m_queue.front();
        m_queue.popFront();
        if (entry.kind == KxDb::kHardOwnershipRef || entry.kind == otherKind) {
            id = entry.id;
            return true;
        }
    }
    return false;
}

// Looks without taking, by the same test as takeNext(), so true means that the next take of that
// kind succeeds.
bool KxDbIdRefFiler::holdsAny(KxDb::ReferenceKind otherKind) const {
    for (KxDbIdRefQueueIterator walk(&m_queue); !walk.done(); walk.next()) {
        KxDbObjectId id;
        KxDb::ReferenceKind kind{};
        walk.current(id, kind);
        if (kind == KxDb::kHardOwnershipRef || kind == otherKind) return true;
    }
    return false;
}
