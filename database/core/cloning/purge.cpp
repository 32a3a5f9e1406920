// Finding the hard references to some objects among all that a drawing owns.

#include <unordered_map>
#include <unordered_set>

#include "database/core/database_impl.h"
#include "database/core/filers/null_filer.h"
#include "database/core/id_ref_queue.h"
#include "database/core/peek.h"

namespace {

/// Has everything that the header owns write itself, and watches the ids go by.
class KxDbHardReferenceFiler : public KxDbNullDwgFiler {
public:
    // Walks the tree of ownership without recursion. Writing the header through this filer makes
    // meet() fill the pending list, and writing each pending object adds what that object owns.
    // Pointers are noted but not followed. A failed fetch or write ends the walk with its status.
    Ozra::ErrorStatus walk(KxDbImpDatabase& database) {
        // The engine holds the current records of a drawing current in some context, in use or not.
        Ozra::ErrorStatus status =
            database.isCurrentSomewhere() ? database.header().captureLegacyGlobals() : Ozra::eOk;
        if (status == Ozra::eOk) status = database.header().dwgOutFields(this);
        while (status == Ozra::eOk && !m_pending.empty() && !isDone()) {
            KxDbObject* object = nullptr;
            status = m_pending.back()->fetchObject(object);
            // Popped before the write, because dwgOut() adds to the same list.
            m_pending.pop_back();
            if (object) status = object->dwgOut(this);
        }
        return status;
    }

    KxDb::FilerType filerType() const override { return KxDb::kFilerPurge; }
    Ozra::ErrorStatus writeHardOwnershipId(const KxDbHardOwnershipId& id) override {
        return meet({id, KxDb::kHardOwnershipRef});
    }
    Ozra::ErrorStatus writeSoftOwnershipId(const KxDbSoftOwnershipId& id) override {
        return meet({id, KxDb::kSoftOwnershipRef});
    }
    Ozra::ErrorStatus writeHardPointerId(const KxDbHardPointerId& id) override {
        return meet({id, KxDb::kHardPointerRef});
    }

    // Empties the queue that it is given.
    Ozra::ErrorStatus addReferences(KxDbIdRefQueue& references) override {
        for (; references.front(); references.popFront()) meet(*references.front());
        return Ozra::eOk;
    }

private:
    virtual void noteHardReference(KxDbObjectId id) = 0;
    virtual bool isDone() const { return false; }

    Ozra::ErrorStatus meet(const KxDbIdRefQueue::Entry& reference) {
        const KxDbObjectId id = reference.id;
        if (!id) return Ozra::eOk;
        if (reference.kind == KxDb::kHardOwnershipRef || reference.kind == KxDb::kHardPointerRef) {
            // A reference holds every id along the chain that forwards to its object.
            for (KxDbStub* stub = id.stub(); stub; stub = stub->forwardTarget())
                noteHardReference(stub);
        }
        // Soft ownership is followed too, though it holds nothing. The set keeps resolved ids, so
        // an object reached through two forwarding ids is written once and its references are not
        // counted twice.
        if (reference.isOwnership() && !id.isErased() && m_visited.insert(id.resolved()).second)
            m_pending.push_back(id);
        return Ozra::eOk;
    }

    std::vector<KxDbObjectId> m_pending;
    std::unordered_set<KxDbObjectId> m_visited;
};

class KxDbPurgeFiler : public KxDbHardReferenceFiler {
public:
    std::unordered_set<KxDbObjectId> candidates;

private:
    void noteHardReference(KxDbObjectId id) override { candidates.erase(id); }
    // With no candidate left, the rest of the drawing cannot change the answer.
    bool isDone() const override { return candidates.empty(); }
};

class KxDbHardRefCountFiler : public KxDbHardReferenceFiler {
public:
    std::unordered_map<KxDbObjectId, uint32_t*> counters;

private:
    void noteHardReference(KxDbObjectId id) override {
        // Counts references, not referrers: an object that writes the same hard pointer twice adds
        // 2.
        if (const auto found = counters.find(id); found != counters.end()) ++*found->second;
    }
};

}  // namespace

// Narrows the array in place and keeps its order. Candidates count as referrers as well: if A,
// held by nothing, refers hard to B and both are passed in, A stays in the array and B drops out.
// Once A is erased the walk no longer enters it, and another call can report B.
Ozra::ErrorStatus KxDbDatabase::purge(KxDbObjectIdArray& ids) {
    KxDbPurgeFiler filer;
    filer.candidates.insert(ids.begin(), ids.end());
    const Ozra::ErrorStatus status = filer.walk(*imp());

    // After an unfinished walk nothing is known to be unused.
    KxDbObjectIdArray unused;
    for (const KxDbObjectId id : ids) {
        if (status == Ozra::eOk && filer.candidates.contains(id)) unused.append(id);
    }
    ids = unused;
    return status;
}

// Adds to what the counters already hold, so the caller sets them to zero first and provides one
// for each id. After a failure they hold the part counted so far.
Ozra::ErrorStatus KxDbDatabase::countHardReferences(const KxDbObjectIdArray& ids,
                                                    uint32_t* counts) {
    KxDbHardRefCountFiler filer;
    for (int index = 0; index < ids.length(); ++index)
        filer.counters.emplace(ids[index], counts + index);
    return filer.walk(*imp());
}
