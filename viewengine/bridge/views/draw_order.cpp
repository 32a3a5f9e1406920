/*
 * Works out the order in which a block's entities are drawn, and walks them in it. drawOrderBuild
 * reads the block's sort table once into a list kept on its DwgBlockEntry, and DrawOrderIterator
 * then follows that list, or the database's own order where there is none. Build therefore has to
 * come before the iterator for the sort table to count. The iterator only borrows the list, so
 * drawOrderFree must not run while a walk is under way.
 */
#include "viewengine/bridge/views/draw_order.h"

#include <new>

#include "database/include/dictionary.h"
#include "database/include/sortents_table.h"
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/tables/table_indexes.h"

using namespace tarvos;

namespace {

KxDbObjectId sortTableOf(const KxDbBlockTableRecord& block) {
    const KxDbOpened<KxDbDictionary> dictionary(block.extensionDictionary(), KxDb::kForRead);
    KxDbObjectId id;
    // The null id stands both for a dictionary that does not open and for one without the entry.
    return dictionary && dictionary->getAt("OZRA_SORTENTS", id) == Ozra::eOk ? id : KxDbObjectId();
}

void sortEntities(const KxDbBlockTableRecord& block, KxDbSortentsTable& table,
                  DrawOrderListSet& set) {
    forEachEntityId(block, [&](KxDbObjectId id) {
        KxDbHandle key;
        // An entity that the table does not mention sorts by its own handle. If handles 10, 11 and
        // 12 have table keys only for 10 (as 12) and 12 (as 10), the keys are 12, 11 and 10, and
        // the entities are drawn as 12, 11, 10.
        if (!table.sortAs(id, key)) key = id.handle();
        if (set.lists.empty()) set.add();
        set.lists.front().add(key.value(), id.handle().value());
        return DWG_OK;
    });
    if (!set.lists.empty()) set.lists.front().sort();
}

/// The database iterators of walks that have ended, for the walks after them: each is reset on
/// its next block, which then walks as it would with a new one. One is kept for each walk that
/// ran at once.
thread_local std::vector<std::unique_ptr<KxDbBlockTableRecordIterator>> t_spareIterators;

std::unique_ptr<KxDbBlockTableRecordIterator> entityIteratorOf(const KxDbBlockTableRecord& block) {
    if (t_spareIterators.empty()) return newEntityIterator(block);
    // Taken out of the spares, so that a walk begun inside this one cannot get the same iterator.
    std::unique_ptr<KxDbBlockTableRecordIterator> iterator = std::move(t_spareIterators.back());
    t_spareIterators.pop_back();
    iterator->reset(block);
    return iterator;
}

// Called from a destructor, so running out of memory must not leave it as an exception.
void keepSpare(std::unique_ptr<KxDbBlockTableRecordIterator> iterator) noexcept {
    try {
        t_spareIterators.push_back(std::move(iterator));
    } catch (const std::bad_alloc&) {
        // Without room to keep it, it is deleted here, and the next walk makes its own.
    }
}

}  // namespace

DwgBlockEntry* drawOrderEntryOf(DwgRecord* dwg, const KxDbBlockTableRecord& block) {
    int index = -1;
    if (dwg13BlockIndexById(dwg, block.objectId(), &index) != DWG_OK)
        index = dwg->blocks.find(nameOf(block));
    return index < 0 ? nullptr : &dwg->blocks[index];
}

int drawOrderKeyCompare(const DrawOrderKey* first, const DrawOrderKey* second) {
    if (!first || !second || first->key == second->key) return 0;
    return first->key < second->key ? -1 : 1;
}

int DrawOrderKeyList::get(int index, DrawOrderKey* entry) const {
    if (index < 0 || index >= count()) return DWG_FAILED;
    *entry = m_entries[index];
    return DWG_OK;
}

void DrawOrderKeyList::sort() {
    // Stable, so entities with equal keys stay in the order they were added, which is the
    // database's.
    std::ranges::stable_sort(m_entries, [](const DrawOrderKey& first, const DrawOrderKey& second) {
        return drawOrderKeyCompare(&first, &second) < 0;
    });
}

int drawOrderBuild(DwgRecord* dwg, const KxDbBlockTableRecord* block) {
    return drawOrderBuild(*block, drawOrderEntryOf(dwg, *block));
}

int drawOrderBuild(const KxDbBlockTableRecord& block, DwgBlockEntry* entry) {
    if (!entry) return DWG_FAILED;
    if (entry->drawOrder) return DWG_OK;
    // Put in place before the table is looked for, so that a block without one is not searched
    // again. Its set stays empty, and the iterator falls back to the database's order.
    entry->drawOrder = new DrawOrderListSet;

    const KxDbOpened<KxDbObject> table(sortTableOf(block), KxDb::kForRead);
    if (!table) return DWG_OK;
    // The cast below is unchecked, so the class has to be settled first.
    if (!hasClassName(*table, "KxDbSortentsTable")) return DWG_FAILED;
    sortEntities(block, static_cast<KxDbSortentsTable&>(*table), *entry->drawOrder);
    return DWG_OK;
}

int drawOrderFree(DwgRecord* dwg) {
    for (DwgBlockEntry& block : dwg->blocks) delete std::exchange(block.drawOrder, nullptr);
    return DWG_OK;
}

DrawOrderIterator::DrawOrderIterator(DwgRecord* dwg, const KxDbBlockTableRecord* block)
    : DrawOrderIterator(dwg, *block, drawOrderEntryOf(dwg, *block)) {}

DrawOrderIterator::DrawOrderIterator(DwgRecord* dwg, const KxDbBlockTableRecord& block,
                                     const DwgBlockEntry* entry)
    : m_dwg(dwg) {
    if (entry && entry->drawOrder) m_list = entry->drawOrder->get(0);
    if (m_list) return;
    m_databaseOrder = entityIteratorOf(block);
    // The first id is fetched at once, so `done` and `entityId` can be asked before any step.
    if (m_databaseOrder) keepDatabaseOrderPlace(m_databaseOrder->getEntityId(m_databaseOrderId));
}

DrawOrderIterator::~DrawOrderIterator() {
    if (m_databaseOrder) keepSpare(std::move(m_databaseOrder));
}

KxDbObjectId DrawOrderIterator::listEntityId() const {
    // The list holds handles, not ids, so each call looks the entity up again.
    KxDbObjectId id;
    if (DrawOrderKey entry; m_list->get(m_position, &entry) == DWG_OK) {
        m_dwg->database->getKxDbObjectId(id, false, KxDbHandle(entry.handle));
    }
    return id;
}

void DrawOrderIterator::keepDatabaseOrderPlace(Ozra::ErrorStatus status) {
    // Past the end the walk answers eIteratorDone with the id it stands on, which is null.
    m_isDatabaseOrderDone = status != Ozra::eOk;
}

void DrawOrderIterator::step() {
    if (done()) return;
    if (m_list) {
        ++m_position;
    } else {
        keepDatabaseOrderPlace(m_databaseOrder->stepToEntityId(m_databaseOrderId));
    }
}
