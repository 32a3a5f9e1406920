/*
 * Keeps the draw order of a block's entities as a map from an entity to the handle that it sorts
 * by; an entity without an entry sorts by its own handle. A move gives entries to the entities
 * that it affects, lists them in draw order, rearranges the list and deals the same handles out
 * again. Changes go through beginChange, which opens an undo record before the map or the block id
 * is touched. Replaying such a record runs through the same setters, and so writes the record for
 * the opposite direction. The public class checks a few arguments and forwards the rest.
 */
#include "database/include/sortents_table.h"

#include <unordered_set>

#include "database/core/cloning/members.h"
#include "database/core/id_handle_map.h"
#include "database/core/object_impl.h"
#include "database/core/services.h"
#include "database/include/block_table.h"
#include "database/include/dwg_filer.h"
#include "database/include/dxf_filer.h"
#include "database/include/opened.h"

/// Each change is undone by a record of its own, which the replay answers with its reverse.
class KxDbImpSortentsTable : public KxDbImpObject {
public:
    KxDbIdHandleMap entries;
    KxDbObjectId blockId;

    KxDbHandle sortHandle(KxDbObjectId id) const {
        // The pair starts with the entity's own handle, which is the answer when the map has no
        // entry to put in its place.
        KxDbIdHandlePair pair{id, id.handle()};
        entries.find(pair);
        return pair.handle;
    }

    /// Records the handle that the entity sorts by now, when `undo` is given.
    void setSortHandle(KxDbObjectId id, KxDbHandle handle, KxDbDwgFiler* undo) {
        // Must come before the entry is removed, since sortHandle reads the map. An entity without
        // an entry is filed with its own handle, so undo leaves it an entry that sorts just as
        // none would.
        if (undo) undo->write(KxDbSoftPointerId(id), sortHandle(id));
        entries.remove(id);
        entries.insert({id, handle});
    }

    /// A null target stands for the top or the bottom.
    Ozra::ErrorStatus moveEntities(const KxDbObjectIdArray& ids, KxDbObjectId target, bool above);
    Ozra::ErrorStatus swapOrder(KxDbObjectId first, KxDbObjectId second);
    /// Lets the entity sort by its own handle again, and keeps the order of the others.
    /// Answers eKeyNotFound for an entity without an entry.
    Ozra::ErrorStatus removeEntry(KxDbObjectId id);
    Ozra::ErrorStatus setBlockId(KxDbObjectId id);

    Ozra::ErrorStatus applyPartialUndo(KxDbDwgFiler* filer, KxRxClass* recordClass) override;
    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    using Ids = std::vector<KxDbObjectId>;
    static constexpr char kSubclass[] = "KxDbSortentsTable";
    // One above the group of the block id, so that the two kinds of soft pointer can be told apart
    // on reading.
    static constexpr int kEntityGroup = KxDb::kDxfSoftPointer + 1;

    /// The records of undo. Sort handles are filed as pairs of an entity and the handle that it
    /// sorted by, ended by a null id.
    enum UndoOpcode : int16_t {
        kUndoRemoved = 0,  // pairs, then the entity whose entry went
        kUndoSortHandles = 2,
        kUndoBlockId = 3,
        kUndoEntryRemoved = 4,  // an entity, to be given an entry again
        kUndoEntryAdded = 5,    // an entity, whose entry is to go
    };

    /// Asserts write access, and answers the filer of a new undo record or null.
    KxDbDwgFiler* beginChange(UndoOpcode opcode);
    static void endPairs(KxDbDwgFiler* undo);
    Ozra::ErrorStatus replayPairs(KxDbDwgFiler& filer);
    /// Gives the entity an entry with its own handle, unless the replayed pairs gave it one.
    void restoreEntry(KxDbObjectId id);
    void addOwnEntry(KxDbObjectId id);
    void removeOwnEntry(KxDbObjectId id);

    Ids drawOrder() const;
    void materializeRange(const Ids& members, const std::unordered_set<KxDbObjectId>& ends);
    /// Deals the entries' handles out again, the lowest first, to as many ids as there are.
    void reorder(const Ids& order, KxDbDwgFiler* undo);
};

KxDbDwgFiler* KxDbImpSortentsTable::beginChange(UndoOpcode opcode) {
    assertWriteEnabled(false);
    return beginPartialUndo(KxDbSortentsTable::desc(), opcode);
}

// Every list of pairs needs this null id, also an empty one: replayPairs reads on until it meets
// it.
void KxDbImpSortentsTable::endPairs(KxDbDwgFiler* undo) {
    if (undo) undo->writeSoftPointer(KxDbObjectId());
}

KxDbImpSortentsTable::Ids KxDbImpSortentsTable::drawOrder() const {
    Ids order;
    entries.forEach([&](const KxDbIdHandlePair& pair) {
        order.push_back(pair.id);
        return Ozra::eOk;
    });
    // Sorts by the handle that counts for drawing, lowest first. Entities with equal handles stay
    // in the order in which the map lists them.
    std::ranges::stable_sort(order, {}, [this](KxDbObjectId id) { return sortHandle(id); });
    return order;
}

// Gives entries to the members from the first of `ends` to the last, both included. With members A
// B C D E and ends B and D, the entities B, C and D get one, while A and E go on without. Those in
// between need a handle too, since a moved entity has to pass them when the handles are dealt out
// again.
void KxDbImpSortentsTable::materializeRange(const Ids& members,
                                            const std::unordered_set<KxDbObjectId>& ends) {
    size_t met = 0;
    for (const KxDbObjectId id : members) {
        // Tested before the next member is looked at, so the last end itself still gets its entry.
        if (met == ends.size()) return;
        met += ends.count(id);
        if (met > 0) entries.insert({id, id.handle()});
    }
}

// The set of handles in use stays the same and only their holders change, so entities without an
// entry keep their place relative to that set. Handles 30, 10, 20 and the order C, A, B give C 10,
// A 20 and B 30.
void KxDbImpSortentsTable::reorder(const Ids& order, KxDbDwgFiler* undo) {
    // Collected before the first change, because setSortHandle removes and inserts entries in the
    // map that is walked here.
    std::vector<KxDbHandle> handles;
    entries.forEach([&](const KxDbIdHandlePair& pair) {
        handles.push_back(pair.handle);
        return Ozra::eOk;
    });
    std::ranges::sort(handles);
    // With fewer ids than handles, the highest handles are not dealt out. removeEntry relies on
    // this when it leaves its entity out of the order.
    for (size_t place = 0; place < order.size() && place < handles.size(); ++place)
        setSortHandle(order[place], handles[place], undo);
}

Ozra::ErrorStatus KxDbImpSortentsTable::moveEntities(const KxDbObjectIdArray& ids,
                                                     KxDbObjectId target, bool above) {
    KxDbDwgFiler* undo = beginChange(kUndoSortHandles);
    // The steps run in a lambda so that each early return still passes endPairs. A move that fails
    // leaves a record without pairs, and replaying it changes no entry.
    const auto status = [&] {
        const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
        if (!block) return block.status();

        const Ids members = kxdbLiveEntitiesOf(blockId);
        const std::unordered_set<KxDbObjectId> inBlock(members.begin(), members.end());
        if (target && !inBlock.contains(target)) return Ozra::eInvalidKey;
        // Must precede the use of front() and back() below, which need at least one member.
        if (members.empty()) return Ozra::eIteratorDone;

        std::unordered_set<KxDbObjectId> moved;
        for (const KxDbObjectId id : ids) {
            // Ids that are not live entities of the block are passed over without an error, unlike
            // a target that is not among them.
            if (inBlock.contains(id)) moved.insert(id);
        }
        // A set, so a target that is also being moved counts once. Counted twice, it would keep
        // materializeRange from ever reaching the number of ends, and entries would be made up to
        // the last member.
        auto ends = moved;
        ends.insert(target ? target : above ? members.back() : members.front());
        materializeRange(members, ends);

        Ids order = drawOrder();
        // `above` adds 0 or 1, so the gap lies just before or just after the target. The search
        // finds the target because materializeRange has just seen to its entry.
        auto gap = target  ? std::ranges::find(order, target) + above
                   : above ? order.end()
                           : order.begin();
        // Two partitions gather the moved entities at the gap from both sides and keep their order
        // among themselves. To move A and E above C in A B C D E, the gap lies after C: A B C
        // becomes B C A, D E becomes E D, and the result is B C A E D.
        std::stable_partition(order.begin(), gap,
                              [&](KxDbObjectId id) { return !moved.contains(id); });
        std::stable_partition(gap, order.end(),
                              [&](KxDbObjectId id) { return moved.contains(id); });
        reorder(order, undo);
        return Ozra::eOk;
    }();
    endPairs(undo);
    return status;
}

Ozra::ErrorStatus KxDbImpSortentsTable::swapOrder(KxDbObjectId first, KxDbObjectId second) {
    KxDbDwgFiler* undo = beginChange(kUndoSortHandles);
    // Both handles are read before either is set, as the first call below already changes what
    // sortHandle answers for `second`. If A sorts by 10 and B by 20, A ends with 20 and B with 10.
    // An entity without an entry gets one here.
    const KxDbHandle firstHandle = sortHandle(first);
    const KxDbHandle secondHandle = sortHandle(second);
    if (first != second) {
        setSortHandle(second, firstHandle, undo);
        setSortHandle(first, secondHandle, undo);
    } else if (undo) {
        // Swapping an entity with itself changes no entry, yet the record still gets its two
        // pairs.
        undo->write(KxDbSoftPointerId(second), secondHandle);
        undo->write(KxDbSoftPointerId(first), firstHandle);
    }
    endPairs(undo);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSortentsTable::removeEntry(KxDbObjectId id) {
    KxDbIdHandlePair removed{id, {}};
    // Looked up before beginChange, so asking for an entity without an entry opens no undo record.
    if (!entries.find(removed)) return Ozra::eKeyNotFound;
    KxDbDwgFiler* undo = beginChange(kUndoRemoved);
    // So that undo gives the entity back the handle that it sorted by, not its own.
    if (undo) undo->write(KxDbSoftPointerId(id), removed.handle);
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) {
        endPairs(undo);
        return block.status();
    }

    // The entity moves below all others, which keep their order, and then sorts by its own handle.
    // Below the lowest sort handle already, it takes no handle: the others keep the lowest ones.
    Ids order = drawOrder();
    // `order` has at least one id here, since the entry of `id` was found above. Example: A has
    // the handle 10 and sorts by 30, B sorts by 10 and C by 20. As 10 is not below 10, A goes
    // first and the deal gives A 10, B 20 and C 30. Had A the handle 5, it would stay out, and B
    // and C would keep 10 and 20.
    const bool belowAll = id.handle() < sortHandle(order.front());
    std::erase(order, id);
    if (!belowAll) order.insert(order.begin(), id);
    reorder(order, undo);
    // Comes after the deal, which counts on the entity's handle still being in the map.
    entries.remove(id);
    endPairs(undo);
    // Follows the null id that ends the pairs; applyPartialUndo reads the parts in this same
    // order.
    if (undo) undo->writeSoftPointer(id);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSortentsTable::setBlockId(KxDbObjectId id) {
    if (KxDbDwgFiler* undo = beginChange(kUndoBlockId)) undo->writeSoftPointer(blockId);
    blockId = id;
    return Ozra::eOk;
}

// Undo ------------------------------------------------------------------------------------------

Ozra::ErrorStatus KxDbImpSortentsTable::applyPartialUndo(KxDbDwgFiler* filer,
                                                         KxRxClass* recordClass) {
    // Records filed under another class belong to the base class, and their opcode must be left
    // unread for it.
    if (recordClass != KxDbSortentsTable::desc()) {
        return KxDbImpObject::applyPartialUndo(filer, recordClass);
    }
    int16_t opcode = 0;
    if (const auto status = filer->readInt16(&opcode); status != Ozra::eOk) return status;

    switch (opcode) {
        case kUndoRemoved:
            // The entity's id stands behind the pairs, so it can be read only when these were read
            // to their end.
            if (replayPairs(*filer) == Ozra::eOk) restoreEntry(filer->next<KxDbSoftPointerId>());
            break;
        case kUndoSortHandles:
            replayPairs(*filer);
            break;
        case kUndoBlockId:
            setBlockId(filer->next<KxDbSoftPointerId>());
            break;
        case kUndoEntryRemoved:
            addOwnEntry(filer->next<KxDbSoftPointerId>());
            break;
        case kUndoEntryAdded:
            removeOwnEntry(filer->next<KxDbSoftPointerId>());
            break;
        // An unknown opcode changes nothing, and the caller gets the state of the filer.
        default:
            break;
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSortentsTable::replayPairs(KxDbDwgFiler& filer) {
    // Opens a record of its own before the first pair is applied, so what is undone here can be
    // redone. The handles that go into it are those in force just before each pair.
    KxDbDwgFiler* undo = beginChange(kUndoSortHandles);
    // Stops at the null id that endPairs wrote, or at the first failed read.
    for (KxDbObjectId id; filer.readSoftPointer(id) == Ozra::eOk && id;) {
        setSortHandle(id, filer.next<KxDbHandle>(), undo);
    }
    endPairs(undo);
    return filer.filerStatus();
}

void KxDbImpSortentsTable::restoreEntry(KxDbObjectId id) {
    KxDbIdHandlePair pair{id, {}};
    if (!entries.find(pair)) addOwnEntry(id);
}

void KxDbImpSortentsTable::addOwnEntry(KxDbObjectId id) {
    // Files the opposite opcode: an entry that is added is undone by removeOwnEntry, whose record
    // in turn leads back here.
    if (KxDbDwgFiler* undo = beginChange(kUndoEntryAdded)) undo->writeSoftPointer(id);
    entries.remove(id);
    entries.insert({id, id.handle()});
}

void KxDbImpSortentsTable::removeOwnEntry(KxDbObjectId id) {
    if (KxDbDwgFiler* undo = beginChange(kUndoEntryRemoved)) undo->writeSoftPointer(id);
    entries.remove(id);
}

Ozra::ErrorStatus KxDbImpSortentsTable::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    if (KxDbImpObject::dwgInFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->readSoftPointer(blockId);

    // Read into a map of its own, so that a pair that cannot be inserted ends the read with the
    // old entries still in place.
    KxDbIdHandleMap filed;
    for (int count = filer->readCount<uint32_t>(KxDbDwgFiler::kMinIdBits);
         count > 0 && filer->isOk(); --count) {
        KxDbIdHandlePair pair;
        filer->readSoftPointer(pair.id);
        filer->read(pair.handle);
        // Both halves have been read by now, so skipping an incomplete pair does not throw the
        // stream out of step.
        if (!pair.id || pair.handle.isNull()) continue;
        if (const auto status = filed.insert(pair); status != Ozra::eOk) return status;
    }
    entries = std::move(filed);
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSortentsTable::dwgOutFields(KxDbDwgFiler* filer) const {
    if (KxDbImpObject::dwgOutFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->writeSoftPointer(blockId);

    // Sort handles mean nothing among clones.
    const KxDb::FilerType type = filer->filerType();
    // The block id is still written, and the zero count keeps the layout that dwgInFields expects.
    // The clone therefore starts without entries, and its entities sort by their own handles.
    if (type == KxDb::kFilerDeepClone || type == KxDb::kFilerWblockClone)
        return filer->writeUInt32(0);

    filer->writeUInt32(static_cast<uint32_t>(entries.count()));
    entries.forEach([&](const KxDbIdHandlePair& pair) {
        filer->writeSoftPointer(pair.id);
        return filer->write(pair.handle);
    });
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSortentsTable::dxfInFields(KxDbDxfFiler* filer) {
    assertWriteEnabled();
    if (KxDbImpObject::dxfInFields(filer) != Ozra::eOk) return filer->filerStatus();
    // Cleared before the subclass marker is looked for, so an object without that data ends up
    // with no entries.
    entries.clear();
    if (!filer->atSubclassData(kSubclass)) return filer->filerStatus();

    KxDbObjectId pending;
    // An entry takes two groups, the entity and then its handle, so the entity waits in `pending`
    // until the handle arrives. A handle with no entity before it is dropped, as is a null one.
    for (resbuf group; filer->nextGroup(group);) {
        if (group.code == KxDb::kDxfSoftPointer) {
            blockId = group.objectId();
        } else if (group.code == kEntityGroup) {
            pending = group.objectId();
        } else if (group.code != KxDb::kDxfHandle) {
            // The group belongs to whoever reads next, so it is given back before the loop ends.
            filer->pushBackItem();
            break;
        } else if (const KxDbHandle handle(group.text()); pending && !handle.isNull()) {
            if (const auto status = entries.insert({pending, handle}); status != Ozra::eOk)
                return status;
        }
    }
    return filer->filerStatus();
}

Ozra::ErrorStatus KxDbImpSortentsTable::dxfOutFields(KxDbDxfFiler* filer) const {
    if (KxDbImpObject::dxfOutFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->write(KxDb::kDxfSubclass, kSubclass);
    filer->write(KxDb::kDxfSoftPointer, blockId);
    entries.forEach([&](const KxDbIdHandlePair& pair) {
        // The entity goes before its handle; dxfInFields could not pair them the other way round.
        filer->write(kEntityGroup, pair.id);
        return filer->write(KxDb::kDxfHandle, pair.handle.text());
    });
    return filer->filerStatus();
}

KXRX_DEFINE_CLASS(KxDbSortentsTable, KxDbObject, .create = kxrxNew<KxDbSortentsTable>,
                  .dxfName = "SORTENTSTABLE", .appName = KxDb::kAppTessary);

KxDbSortentsTable::KxDbSortentsTable() : KxDbObject(KxDbServices::newImp<KxDbImpSortentsTable>()) {}

bool KxDbSortentsTable::sortAs(KxDbObjectId id, KxDbHandle& handle) const {
    assertReadEnabled();
    // Starts from the caller's handle. The return value tells whether the answer came from an
    // entry.
    KxDbIdHandlePair pair{id, handle};
    const bool hasEntry = imp()->entries.find(pair);
    handle = pair.handle;
    return hasEntry;
}

Ozra::ErrorStatus KxDbSortentsTable::remove(KxDbObjectId id) {
    return imp()->removeEntry(id);
}

Ozra::ErrorStatus KxDbSortentsTable::moveToBottom(const KxDbObjectIdArray& ids) {
    return imp()->moveEntities(ids, {}, false);
}

Ozra::ErrorStatus KxDbSortentsTable::moveToTop(const KxDbObjectIdArray& ids) {
    return imp()->moveEntities(ids, {}, true);
}

Ozra::ErrorStatus KxDbSortentsTable::moveBelow(const KxDbObjectIdArray& ids, KxDbObjectId target) {
    // To moveEntities a null target means the very bottom, so it is refused here rather than taken
    // for that.
    return target ? imp()->moveEntities(ids, target, false) : Ozra::eInvalidKey;
}

Ozra::ErrorStatus KxDbSortentsTable::moveAbove(const KxDbObjectIdArray& ids, KxDbObjectId target) {
    // Without this test a null target would move the entities to the top.
    return target ? imp()->moveEntities(ids, target, true) : Ozra::eInvalidKey;
}

Ozra::ErrorStatus KxDbSortentsTable::swapOrder(KxDbObjectId first, KxDbObjectId second) {
    return imp()->swapOrder(first, second);
}

KxDbObjectId KxDbSortentsTable::blockId() const {
    return imp()->blockId;
}

Ozra::ErrorStatus KxDbSortentsTable::setBlockId(KxDbObjectId id) {
    return imp()->setBlockId(id);
}
