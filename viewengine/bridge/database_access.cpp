/*
 * Turns names, ids and block indexes into opened symbol table records: a block's index leads to
 * its object id or else its name, and a name to an id through `findInTable`.
 */
#include "viewengine/bridge/database_access.h"

#include "viewengine/bridge/entity_ids.h"

namespace tarvos {

std::string nameOf(const KxDbSymbolTableRecord& record) {
    return copiedText([&](char*& name) { record.getName(name); });
}

std::string nameOfRecord(KxDbObjectId id) {
    const KxDbOpened<KxDbSymbolTableRecord> record(id, KxDb::kForRead);
    return record ? nameOf(*record) : "";
}

std::string pathOf(const KxDbBlockTableRecord& block) {
    return copiedText([&](char*& path) { block.pathName(path); });
}

KxDbObjectId findInTable(KxDbObjectId tableId, std::string_view name, bool includeErased) {
    const KxDbOpened<KxDbSymbolTable> table(tableId, KxDb::kForRead);
    KxDbObjectId id;
    if (!table || name.empty()) return id;
    // `getAt` takes a C string, and a `string_view` need not end in a null, so the name is copied.
    const bool found = table->getAt(std::string(name).c_str(), id, includeErased) == Ozra::eOk;
    // After a failed lookup the answer is a fresh null id, whatever `getAt` left in `id`.
    return found ? id : KxDbObjectId();
}

KxDbOpened<KxDbBlockTableRecord> openBlock(const DwgRecord& dwg, std::string_view name,
                                           KxDb::OpenMode mode) {
    if (!dwg.database) return {};
    return {findInTable(dwg.database->blockTableId(), name), mode};
}

KxDbOpened<KxDbBlockTableRecord> openBlockAt(const DwgRecord& dwg, int index) {
    if (!dwg.blocks.has(index)) return {};
    const KxDbObjectId id = objectIdOf(dwg, dwg.blocks[index].definition);
    // Without an object id for the definition, the block is sought by its name in the database's
    // block table.
    if (!id) return openBlock(dwg, dwg.blocks.nameAt(index));
    return {id, KxDb::kForRead};
}

std::unique_ptr<KxDbBlockTableRecordIterator> newEntityIterator(const KxDbBlockTableRecord& block) {
    // Stays null if `newIterator` sets nothing, so callers test the result before walking.
    KxDbBlockTableRecordIterator* iterator = nullptr;
    block.newIterator(iterator);
    return std::unique_ptr<KxDbBlockTableRecordIterator>(iterator);
}

}  // namespace tarvos
