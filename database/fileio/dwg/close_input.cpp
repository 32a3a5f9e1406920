// Ends the time in which a drawing's objects are read from its file as they are needed.

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "database/core/filing_support.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/peek.h"
#include "database/fileio/dwg/file_filer.h"
#include "database/fileio/dwg/file_state.h"
#include "database/include/block_table.h"
#include "database/include/database.h"
#include "database/include/resource_strings.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/symbol_table_impl.h"

namespace {

enum Message { kListsRepaired = 16185, kCheckAdvised = 16186 };

/// In the order of their records in the file, so that each part of the file is read but once.
std::vector<KxDbStub*> inFileOrder(const KxDbHandleTable& handles) {
    std::vector<KxDbStub*> stubs;
    for (KxDbStub* stub : handles) stubs.push_back(stub);
    std::ranges::stable_sort(stubs, {}, &KxDbStub::filePosition);
    return stubs;
}

void readAllObjects(const KxDbHandleTable& handles) {
    for (KxDbStub* stub : inFileOrder(handles)) {
        // Peeking brings the object in from the file. The file state is cleared after that and
        // only if it worked, so a stub whose object could not be read keeps its state, as does one
        // that is held away.
        if (kxdbPeek(stub) && !stub->has(KxDbStub::kHeldAway)) stub->clear(KxDbStub::kFileState);
    }
}

void readRemainingSections(KxDbDwgFileState& state, KxDbDwgFiler* filer) {
    KxDbDwgFileHeader& header = state.directory.header;
    // Clears an error left by the reading of objects. The same is done before each extra section,
    // so that one bad section does not cost the ones after it.
    filer->resetFilerStatus();
    // An image that the host has set in the meantime stays.
    if (!state.thumbnail.bitmap() &&
        filer->seek(header.imageSeeker(), KxDb::kSeekStart) == Ozra::eOk) {
        kxdbReadThumbnailSection(state.thumbnail, filer);
    }
    for (int index = 0; index < header.extraLocatorCount(); ++index) {
        filer->resetFilerStatus();
        header.readExtraSection(index, filer);
    }
}

/// With the two spaces.
KxDbObjectIdArray blocksOf(const KxDbImpDatabase& database) {
    // The ids are gathered before anything is done with them, so a caller can erase blocks without
    // disturbing the table's iterator. Without a block table the list is empty.
    KxDbObjectIdArray ids;
    const auto* table = kxdbPeek<KxDbBlockTable>(database.header().blockTableId());
    if (!table) return ids;
    for (const auto walk = table->KxDbSymbolTable::imp()->newIterator(); !walk->done();
         walk->step()) {
        KxDbObjectId id;
        walk->getRecordId(id);
        ids.append(id);
    }
    return ids;
}

void kxdbEraseUnreferencedBlocks(const KxDbImpDatabase& database,
                                 const KxDbHandle& firstNewHandle) {
    for (const KxDbObjectId id : blocksOf(database)) {
        // Only reading marks the references to a block.
        if (id.handle() >= firstNewHandle) continue;
        const KxDbOpened<KxDbBlockTableRecord> opened(id, KxDb::kForWrite);
        if (!opened) return;
        KxDbImpBlockTableRecord& block = *opened->imp();
        const bool isXref = block.isFromExternalReference || block.isFromOverlayReference;
        // An external reference loses its xref state even if it is referenced and stays.
        if (isXref) block.setXrefState(KxDbImpSymbolTableRecord::kXrefNone);
        // Erased are unreferenced blocks that came from an external reference or are anonymous and
        // not dependent. An ordinary named block stays, used or not.
        if ((isXref || (block.isAnonymous && !block.isDependent())) &&
            !id->has(KxDbStub::kReferenced))
            opened->erase();
    }
}

/// Makes the backward links follow the forward ones. Answers whether any had to change.
bool kxdbRepairEntityList(KxDbImpBlockTableRecord& block) {
    KxDbEntitySpace& list = *block.entitySpace();
    bool isRepaired = false;
    KxDbImpEntity* current = kxdbPeekEntity(list.firstEntityId());
    // The set holds the entities already passed, so that a circular chain ends. With links A, B, C
    // and back to B, the walk finds B again at C, cuts C's forward link and leaves C as the last
    // entity.
    for (std::unordered_set<const KxDbImpEntity*> seen = {current}; current;) {
        KxDbObjectId nextId;
        current->nextEntityId(nextId);
        KxDbImpEntity* next = kxdbPeekEntity(nextId);
        // The list ends at the last entity that can be reached. This alone does not count as a
        // repair.
        if (!next) break;
        if (!seen.insert(next).second) {
            current->setNextEntityId({});
            isRepaired = true;
            break;
        }
        KxDbObjectId previousId;
        next->prevEntityId(previousId);
        // If B follows A but names C as its predecessor, B is made to name A.
        if (previousId != current->objectId()) {
            next->setPrevEntityId(current->objectId());
            isRepaired = true;
        }
        current = next;
    }
    const KxDbObjectId lastId = current ? current->objectId() : KxDbObjectId();
    // Compared before the new value is stored, as the difference would be lost afterwards. An
    // empty list gets the null id.
    isRepaired |= list.lastEntityId() != lastId;
    list.setLastId(lastId);
    return isRepaired;
}

bool kxdbRepairEntityLists(const KxDbImpDatabase& database) {
    bool isRepaired = false;
    for (const KxDbObjectId id : blocksOf(database)) {
        if (const auto* block = kxdbPeek<KxDbBlockTableRecord>(id))
            isRepaired |= kxdbRepairEntityList(*block->imp());
    }
    return isRepaired;
}

/// The engine's flags of the drawing in the context that it is current in. A drawing current
/// nowhere has none raised.
int32_t drawingFlagsOf(const KxDbImpDatabase& database) {
    KxDbLegacyContext* context = database.legacyContext();
    return context ? kxdbLegacyStateOf(*context).drawingFlags : 0;
}

}  // namespace

// The order matters. All objects are read first, because reading sets the reference marks by which
// blocks are erased. The filer is taken away last, since the steps before it still read through
// it, and its absence makes a second call return eOk at once.
Ozra::ErrorStatus KxDbDatabase::closeInput() {
    KxDbImpDatabase& database = *imp();
    KxDbDwgFiler* filer = inputFiler();
    if (!filer) return Ozra::eOk;
    KxDbDwgFileState& state = kxdbFileState(database);

    readAllObjects(database.makeHandleTable());
    database.classDictionary().resetCounters();
    readRemainingSections(state, filer);
    kxdbEraseUnreferencedBlocks(database, state.firstNewHandle);
    // Null for a filer that does not read from a file. Such a drawing has no file name for the
    // message, and its lists are left as they are.
    const auto* file = dynamic_cast<const KxDbDwgFileFiler*>(filer);
    const bool mayRepair = drawingFlagsOf(database) == 0 && file && file->file();
    // The repair is the last operand, so it runs only for a file up to release 13 whose drawing
    // has no flags raised.
    if (mayRepair && kxdbFilerVersion(filer) <= kDwgVersionR13 && kxdbRepairEntityLists(database)) {
        kxdbPrintf(kxdbString(kListsRepaired), afname(file->file()));
        kxdbPrintf("%s", kxdbString(kCheckAdvised));
    }
    database.setInputFiler(nullptr);
    return Ozra::eOk;
}
