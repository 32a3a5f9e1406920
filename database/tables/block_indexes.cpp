// The indexes over a block's entities, and the check that tells whether they need rebuilding.

#include <deque>

#include "database/core/octree/index_tuning.h"
#include "database/core/peek.h"
#include "database/include/block_reference.h"
#include "database/include/dictionary.h"
#include "database/include/index.h"
#include "database/include/rx_class.h"
#include "database/tables/block_record_impl.h"

namespace {

using Block = KxDbImpBlockTableRecord;

// The key, in a block's extension dictionary, of the dictionary that holds its indexes.
constexpr char kIndexDictionaryKey[] = "OZRA_INDEX";
// Each index is added under this one key, so the code here tells indexes apart by class and not by
// name.
constexpr char kIndexKey[] = "*I";

/// Checks a block and those nested in it. It keeps a stack of its own, as a file may nest deeply.
class ContentsCheck {
public:
    // Goes depth first. When examine has entered a nested block it returns false and the walk is
    // not stepped, so the same insert is examined again once the nested block has its marks.
    Ozra::ErrorStatus run(Block& root) {
        // Nothing is entered if the root carries the checked mark already, and the result is then
        // eOk at once. clearContentFlags has to come before a fresh check.
        enter(root);
        while (!m_levels.empty()) {
            Level& level = m_levels.back();
            // After an error the levels still open are left one by one, without examining more
            // entities.
            if (level.walk.done() || m_status != Ozra::eOk) {
                leave();
            } else if (examine(level)) {
                ++level.entityCount;
                // The arguments are backward and skipErased, so this goes on to the next entity
                // that is not erased.
                level.walk.step(false, true);
            }
        }
        return m_status;
    }

private:
    struct Level {
        Block& block;
        KxDbEntitySpaceIterator walk;
        int entityCount = 0;
        bool hasNestedXref = false;
    };

    /// The mark is set on entry, so that a block which inserts itself is not entered again.
    bool enter(Block& block) {
        if (block.hasBlockState(Block::kContentsChecked)) return false;
        block.setBlockState(Block::kContentsChecked);
        if (block.isFromExternalReference || !block.stub()) return false;
        m_levels.push_back({block, KxDbEntitySpaceIterator(block.entities(), true)});
        return true;
    }

    void leave() {
        const Level& level = m_levels.back();
        // The count has to exceed the threshold; a block with exactly that many entities gets no
        // mark.
        if (level.entityCount > kxdbIndexTuning().blockIndexThreshold) {
            level.block.setBlockState(Block::kWorthAnIndex);
        }
        // The block above reads this mark when it examines its insert again, so it is set before
        // the level is popped. The pop also ends the life of the level referred to here.
        if (level.hasNestedXref) level.block.setBlockState(Block::kHasNestedXref);
        m_levels.pop_back();
    }

    /// False when a nested block was entered, which has to be checked first.
    bool examine(Level& level) {
        // After either finding, the remaining entities are still counted for the threshold but no
        // longer looked into.
        if (level.block.hasBlockState(Block::kContentsChanged) || level.hasNestedXref) return true;

        const KxDbObjectId id = level.walk.current();
        if (id->has(KxDbStub::kChanged)) {
            level.block.setBlockState(Block::kContentsChanged);
            return true;
        }
        Block* nested = insertedBlock(id);
        if (!nested) return true;
        // If a block inserts another twice, the first insert enters it. The second finds it marked
        // as checked and goes straight on to read its marks.
        if (enter(*nested)) return false;

        // The mark is not set yet, or the test at the top would have returned, so passing false
        // here takes nothing away.
        level.block.setBlockState(Block::kContentsChanged,
                                  nested->hasBlockState(Block::kContentsChanged));
        level.hasNestedXref =
            nested->isFromExternalReference || nested->hasBlockState(Block::kHasNestedXref);
        return true;
    }

    Block* insertedBlock(KxDbObjectId entityId) {
        const KxDbObject* entity = kxdbPeek(entityId);
        if (!KxDbBlockReference::cast(entity)) return nullptr;

        const KxDbObjectId blockId =
            static_cast<const KxDbBlockReference*>(entity)->blockTableRecord();
        const auto* block = kxdbPeek<KxDbBlockTableRecord>(blockId);
        if (block) return block->imp();
        // Peeking gave no block, so it is opened in the regular way just to learn why. A failure
        // ends the whole check; if the opening succeeds, the insert is merely passed over.
        m_status = KxDbOpened<KxDbBlockTableRecord>(blockId, KxDb::kForRead).status();
        return nullptr;
    }

    // Adding to the end of a deque leaves references to its elements valid, so the level held by
    // run and examine survives the push made in enter.
    std::deque<Level> m_levels;
    Ozra::ErrorStatus m_status = Ozra::eOk;
};

/// Opens an object, and gives it its owner if a file has left it without one.
template <class T>
KxDbOpened<T> openOwned(KxDbObjectId id, KxDbObjectId ownerId, KxDb::OpenMode mode) {
    KxDbOpened<T> opened(id, mode);
    if (!opened || opened->ownerId()) return opened;

    // Setting the owner needs write access. An object opened for reading is raised for that moment
    // and then lowered again, so the caller gets the mode it asked for. If it cannot be raised,
    // the result is empty.
    const bool isReading = !opened->isWriteEnabled();
    if (isReading && opened->upgradeOpen() != Ozra::eOk) return {};
    opened->assertWriteEnabled();
    opened->setOwnerId(ownerId);
    if (isReading) opened->downgradeOpen();
    return opened;
}

// The ids are copied out, so a caller can remove an entry while it goes through them.
std::vector<KxDbObjectId> entriesOf(const KxDbDictionary& dictionary) {
    std::vector<KxDbObjectId> ids;
    const std::unique_ptr<KxDbDictionaryIterator> walk(dictionary.newIterator());
    for (; !walk->done(); walk->next()) ids.push_back(walk->objectId());
    return ids;
}

/// Erases the first index whose class is a base or a descendant of the given one.
Ozra::ErrorStatus eraseIndexOfClass(KxDbDictionary& indexes, const KxRxClass* indexClass) {
    for (const KxDbObjectId id : entriesOf(indexes)) {
        const KxDbObject* entry = kxdbPeek(id);
        // Kinship counts in both directions: if B derives from A, asking for either one finds an
        // index of the other. Entries that cannot be peeked are skipped.
        if (!entry || !(entry->isKindOf(indexClass) || indexClass->isDerivedFrom(entry->isA())))
            continue;

        // The entry leaves the dictionary before its object is erased. If the removal fails, the
        // index stays whole.
        if (const auto status = indexes.remove(id); status != Ozra::eOk) return status;
        const KxDbOpened<> index(id, KxDb::kForWrite);
        return index ? index->erase() : index.status();
    }
    return Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus KxDbImpBlockTableRecord::checkContentsModified() {
    return ContentsCheck().run(*this);
}

void KxDbImpBlockTableRecord::clearContentFlags() {
    // ContentsCheck does not enter an external reference and so could not set this mark again; it
    // is kept there.
    if (!isFromExternalReference) setBlockState(kHasNestedXref, false);
    setBlockState(kContentsChanged | kContentsChecked | kWorthAnIndex, false);
}

// The indexes of an external reference are those of the block that it shows.
KxDbOpened<KxDbDictionary> KxDbImpBlockTableRecord::openIndexDictionary(KxDb::OpenMode mode) const {
    const KxDbObjectId sourceId = m_entities.sourceBlockId();
    const KxDbObject* holder = sourceId ? kxdbPeek(sourceId) : object();
    if (!holder) return {};

    // The outer dictionary is only looked into, so it is opened for reading whatever the mode
    // asked for. The mode applies to the inner one.
    const auto extension = openOwned<KxDbDictionary>(holder->extensionDictionary(),
                                                     holder->objectId(), KxDb::kForRead);
    KxDbObjectId id;
    if (!extension || extension->getAt(kIndexDictionaryKey, id) != Ozra::eOk) return {};
    return openOwned<KxDbDictionary>(id, extension->objectId(), mode);
}

int KxDbImpBlockTableRecord::numIndexes() const {
    const auto indexes = openIndexDictionary(KxDb::kForRead);
    return indexes ? static_cast<int>(indexes->numEntries()) : 0;
}

KxDbIndex* KxDbImpBlockTableRecord::indexAt(int position, KxDb::OpenMode mode) const {
    const auto indexes = openIndexDictionary(KxDb::kForRead);
    if (!indexes) return nullptr;

    const std::vector<KxDbObjectId> ids = entriesOf(*indexes);
    if (position < 0 || position >= std::ssize(ids)) return nullptr;
    // The object is handed over open, and closing it is up to the caller.
    return openOwned<KxDbIndex>(ids[position], indexes->objectId(), mode).release();
}

KxDbIndex* KxDbImpBlockTableRecord::getIndex(const KxRxClass* indexClass,
                                             KxDb::OpenMode mode) const {
    const int count = numIndexes();
    for (int position = 0; position < count; ++position) {
        // Each index is opened in the caller's mode before its class is known. A null is passed
        // over and does not end the search.
        KxDbOpened index(indexAt(position, mode));
        if (index && index->isKindOf(indexClass)) return index.release();
    }
    return nullptr;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::addIndex(KxDbIndex* index) {
    assertWriteEnabled();
    auto indexes = openIndexDictionary(KxDb::kForWrite);
    auto status = indexes ? Ozra::eOk : makeIndexDictionary(indexes);
    // A related index is erased first, so the new one replaces it. If that fails, the new one is
    // not added.
    if (status == Ozra::eOk) status = eraseIndexOfClass(*indexes, index->isA());

    KxDbObjectId id;
    return status == Ozra::eOk ? indexes->setAt(kIndexKey, index, id) : status;
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::makeIndexDictionary(
    KxDbOpened<KxDbDictionary>& indexes) {
    const auto status = createExtensionDictionary();
    // eAlreadyInDb means that the extension dictionary exists, which is as good as having made it.
    if (status != Ozra::eOk && status != Ozra::eAlreadyInDb) return status;
    const KxDbOpened<KxDbDictionary> extension(extensionDictionary(), KxDb::kForWrite);
    if (!extension) return extension.status();

    // The new dictionary goes into the caller's variable, so that addIndex can use it while it is
    // still open.
    indexes = KxDbOpened(new KxDbDictionary);
    KxDbObjectId id;
    return extension->setAt(kIndexDictionaryKey, indexes.get(), id);
}

Ozra::ErrorStatus KxDbImpBlockTableRecord::removeIndex(const KxRxClass* indexClass) {
    auto indexes = openIndexDictionary(KxDb::kForWrite);
    if (!indexes) return Ozra::eOk;
    auto status = eraseIndexOfClass(*indexes, indexClass);
    // The dictionary goes only with its last index; as long as others remain, the work ends here.
    if (status != Ozra::eOk || indexes->numEntries() > 0) return status;

    // The owner has to be read before close(), which ends access to the dictionary. It is closed
    // before its entry is removed.
    const KxDbObjectId extensionId = indexes->ownerId();
    indexes.close();
    const KxDbOpened<KxDbDictionary> extension(extensionId, KxDb::kForWrite);
    if (!extension) return extension.status();
    status = extension->remove(kIndexDictionaryKey);
    return status == Ozra::eKeyNotFound ? Ozra::eOk : status;
}
