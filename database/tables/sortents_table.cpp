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

/// Undo keeps the table's whole state.
class KxDbImpSortentsTable : public KxDbImpObject {
public:
    KxDbIdHandleMap entries;
    KxDbObjectId blockId;

    KxDbHandle sortHandle(KxDbObjectId id) const {
        KxDbIdHandlePair pair{id, id.handle()};
        entries.find(pair);
        return pair.handle;
    }

    void setSortHandle(KxDbObjectId id, KxDbHandle handle) {
        entries.remove(id);
        entries.insert({id, handle});
    }

    /// A null target stands for the top or the bottom.
    Ozra::ErrorStatus moveEntities(const KxDbObjectIdArray& ids, KxDbObjectId target, bool above);
    /// Lets the entity sort by its own handle again, and keeps the order of the others.
    /// Answers eKeyNotFound for an entity without an entry.
    Ozra::ErrorStatus removeEntry(KxDbObjectId id);

    Ozra::ErrorStatus dwgInFields(KxDbDwgFiler* filer) override;
    Ozra::ErrorStatus dwgOutFields(KxDbDwgFiler* filer) const override;
    Ozra::ErrorStatus dxfInFields(KxDbDxfFiler* filer) override;
    Ozra::ErrorStatus dxfOutFields(KxDbDxfFiler* filer) const override;

private:
    using Ids = std::vector<KxDbObjectId>;
    static constexpr char kSubclass[] = "KxDbSortentsTable";
    static constexpr int kEntityGroup = KxDb::kDxfSoftPointer + 1;

    Ids drawOrder() const;
    void materializeRange(const Ids& members, const std::unordered_set<KxDbObjectId>& ends);
    /// Deals the entries' handles out again, the lowest first, to as many ids as there are.
    void reorder(const Ids& order);
};

KxDbImpSortentsTable::Ids KxDbImpSortentsTable::drawOrder() const {
    Ids order;
    entries.forEach([&](const KxDbIdHandlePair& pair) {
        order.push_back(pair.id);
        return Ozra::eOk;
    });
    std::ranges::stable_sort(order, {}, [this](KxDbObjectId id) { return sortHandle(id); });
    return order;
}

void KxDbImpSortentsTable::materializeRange(const Ids& members,
                                            const std::unordered_set<KxDbObjectId>& ends) {
    size_t met = 0;
    for (const KxDbObjectId id : members) {
        if (met == ends.size()) return;
        met += ends.count(id);
        if (met > 0) entries.insert({id, id.handle()});
    }
}

void KxDbImpSortentsTable::reorder(const Ids& order) {
    std::vector<KxDbHandle> handles;
    entries.forEach([&](const KxDbIdHandlePair& pair) {
        handles.push_back(pair.handle);
        return Ozra::eOk;
    });
    std::ranges::sort(handles);
    for (size_t place = 0; place < order.size() && place < handles.size(); ++place)
        setSortHandle(order[place], handles[place]);
}

Ozra::ErrorStatus KxDbImpSortentsTable::moveEntities(const KxDbObjectIdArray& ids,
                                                     KxDbObjectId target, bool above) {
    assertWriteEnabled();
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();

    const Ids members = kxdbLiveEntitiesOf(blockId);
    const std::unordered_set<KxDbObjectId> inBlock(members.begin(), members.end());
    if (target && !inBlock.contains(target)) return Ozra::eInvalidKey;
    if (members.empty()) return Ozra::eIteratorDone;

    std::unordered_set<KxDbObjectId> moved;
    for (const KxDbObjectId id : ids) {
        if (inBlock.contains(id)) moved.insert(id);
    }
    auto ends = moved;
    ends.insert(target ? target : above ? members.back() : members.front());
    materializeRange(members, ends);

    Ids order = drawOrder();
    auto gap = target  ? std::ranges::find(order, target) + above
               : above ? order.end()
                       : order.begin();
    std::stable_partition(order.begin(), gap, [&](KxDbObjectId id) { return !moved.contains(id); });
    std::stable_partition(gap, order.end(), [&](KxDbObjectId id) { return moved.contains(id); });
    reorder(order);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSortentsTable::removeEntry(KxDbObjectId id) {
    assertWriteEnabled();
    KxDbIdHandlePair removed{id, {}};
    if (!entries.find(removed)) return Ozra::eKeyNotFound;
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForRead);
    if (!block) return block.status();

    // The entity moves below all others, which keep their order, and then sorts by its own handle.
    // Below the lowest sort handle already, it takes no handle: the others keep the lowest ones.
    Ids order = drawOrder();
    const bool belowAll = id.handle() < sortHandle(order.front());
    std::erase(order, id);
    if (!belowAll) order.insert(order.begin(), id);
    reorder(order);
    entries.remove(id);
    return Ozra::eOk;
}

Ozra::ErrorStatus KxDbImpSortentsTable::dwgInFields(KxDbDwgFiler* filer) {
    assertWriteEnabled();
    if (KxDbImpObject::dwgInFields(filer) != Ozra::eOk) return filer->filerStatus();
    filer->readSoftPointer(blockId);

    KxDbIdHandleMap filed;
    for (int count = filer->readCount<uint32_t>(KxDbDwgFiler::kMinIdBits);
         count > 0 && filer->isOk(); --count) {
        KxDbIdHandlePair pair;
        filer->readSoftPointer(pair.id);
        filer->read(pair.handle);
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
    entries.clear();
    if (!filer->atSubclassData(kSubclass)) return filer->filerStatus();

    KxDbObjectId pending;
    for (resbuf group; filer->nextGroup(group);) {
        if (group.code == KxDb::kDxfSoftPointer) {
            blockId = group.objectId();
        } else if (group.code == kEntityGroup) {
            pending = group.objectId();
        } else if (group.code != KxDb::kDxfHandle) {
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
    return target ? imp()->moveEntities(ids, target, false) : Ozra::eInvalidKey;
}

Ozra::ErrorStatus KxDbSortentsTable::moveAbove(const KxDbObjectIdArray& ids, KxDbObjectId target) {
    return target ? imp()->moveEntities(ids, target, true) : Ozra::eInvalidKey;
}

Ozra::ErrorStatus KxDbSortentsTable::swapOrder(KxDbObjectId first, KxDbObjectId second) {
    assertWriteEnabled();
    if (first == second) return Ozra::eOk;
    const KxDbHandle firstHandle = imp()->sortHandle(first);
    imp()->setSortHandle(first, imp()->sortHandle(second));
    imp()->setSortHandle(second, firstHandle);
    return Ozra::eOk;
}

KxDbObjectId KxDbSortentsTable::blockId() const {
    return imp()->blockId;
}

Ozra::ErrorStatus KxDbSortentsTable::setBlockId(KxDbObjectId id) {
    assertWriteEnabled();
    imp()->blockId = id;
    return Ozra::eOk;
}
