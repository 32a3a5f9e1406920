// Bringing the layer and spatial indexes of all blocks up to date.

#include <vector>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_services.h"
#include "database/include/block_table.h"
#include "database/include/index.h"
#include "database/include/opened.h"
#include "database/include/resource_strings.h"
#include "database/include/rx_class.h"
#include "database/runtime/formatted_output.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/table_kinds_impl.h"

namespace {

using Block = KxDbImpBlockTableRecord;

/// The bit of INDEXCTL that asks for each kind of index.
constexpr struct {
    int controlBit;
    const char* className;
} kIndexKinds[] = {{0x1, "KxDbLayerIndex"}, {0x2, "KxDbSpatialIndex"}};

enum Message { kUpdatingIndexes = 16183, kIndexesUpdated = 16184 };

/// Calls `visit` on every block that is not erased, open for read, until it fails.
template <class Visit>
Ozra::ErrorStatus forEachBlock(const KxDbDatabase& database, Visit visit) {
    const KxDbOpened<KxDbSymbolTable> table(database.blockTableId(), KxDb::kForRead);
    if (!table) return table.status();

    // The ids are gathered into one list before the first visit: the special blocks, then the
    // ordinary records.
    std::vector<KxDbObjectId> ids;
    for (const auto& special : table->imp()->specialRecords()) ids.push_back(special.id);
    ids.insert(ids.end(), table->imp()->records().begin(), table->imp()->records().end());
    for (const KxDbObjectId id : ids) {
        if (!id || id.isErased()) continue;
        const KxDbOpened<KxDbBlockTableRecord> block(id, KxDb::kForRead);
        const Ozra::ErrorStatus status = block ? visit(*block->imp()) : block.status();
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

Ozra::ErrorStatus setWorthAnIndex(KxDbObjectId blockId, bool isWorth) {
    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForWrite);
    if (block) block->imp()->setBlockState(Block::kWorthAnIndex, isWorth);
    return block.status();
}

Ozra::ErrorStatus ensureIndex(Block& block, const KxRxClass* indexClass) {
    // An index of this class that is already there is kept, and rebuildIndexes brings it up to
    // date later.
    if (KxDbOpened(block.getIndex(indexClass, KxDb::kForRead))) return Ozra::eOk;

    const KxDbOpened index(static_cast<KxDbIndex*>(indexClass->create()));
    return index ? block.addIndex(index.get()) : Ozra::eOutOfMemory;
}

Ozra::ErrorStatus chooseIndexes(Block& block, int control) {
    for (const auto& [controlBit, className] : kIndexKinds) {
        const KxRxClass* indexClass = kxrxFindClass(className);
        // Without a registered class, the indexes of this kind are neither added nor removed.
        if (!indexClass) continue;

        // With control 1, a block worth an index gets a layer index, since 1 & 0x1 is set, and
        // loses a spatial one, since 1 & 0x2 is 0. With control 0, or in a block not worth an
        // index, neither kind is wanted.
        const bool isWanted = (control & controlBit) && block.hasBlockState(Block::kWorthAnIndex);
        const auto status =
            isWanted ? ensureIndex(block, indexClass) : block.removeIndex(indexClass);
        if (status != Ozra::eOk) return status;
    }
    return Ozra::eOk;
}

/// Runs `change` with the block open for write.
template <class Change>
Ozra::ErrorStatus whileUpgraded(Block& block, Change change) {
    Ozra::ErrorStatus status = block.upgradeOpen();
    if (status != Ozra::eOk) return status;
    status = change();
    // The block goes back to read even when the change failed, because forEachBlock opened it that
    // way. A failure of the change takes precedence over one of the downgrade.
    const Ozra::ErrorStatus downgraded = block.downgradeOpen();
    return status == Ozra::eOk ? downgraded : status;
}

Ozra::ErrorStatus rebuildIndexes(Block& block, const KxDbDate& date) {
    if (block.numIndexes() == 0) return Ozra::eOk;
    kxdbPrintf(kxdbString(kUpdatingIndexes), block.name().c_str());

    // Classes are only noted in the loop, for removing an index there could shift the positions
    // still to be visited. An index that fails to update is removed rather than left out of date,
    // and its failure does not stop the run.
    std::vector<const KxRxClass*> unusable;
    for (int position = 0; position < block.numIndexes(); ++position) {
        const KxDbOpened index(block.indexAt(position, KxDb::kForWrite));
        if (!index) continue;
        if (index->update() == Ozra::eOk) {
            index->setLastUpdated(date);
        } else {
            unusable.push_back(index->isA());
        }
    }
    for (const KxRxClass* indexClass : unusable) {
        const auto status = whileUpgraded(block, [&] { return block.removeIndex(indexClass); });
        if (status != Ozra::eOk) return status;
    }
    kxdbPrintf("%s", kxdbString(kIndexesUpdated));
    return Ozra::eOk;
}

}  // namespace

Ozra::ErrorStatus KxDbImpDatabase::updateIndexes() {
    // Zero when the drawing is current in no context, or when INDEXCTL itself is 0. The run then
    // skips the content check and adds no index.
    const int control = isCurrentSomewhere() ? kxdbCurrentIndexCtl(*legacyContext()) : 0;
    Ozra::ErrorStatus status = Ozra::eOk;
    if (control != 0) {
        status = forEachBlock(*m_database, [](Block& block) {
            const bool isChecked = block.hasBlockState(Block::kContentsChecked);
            return isChecked ? Ozra::eOk : block.checkContentsModified();
        });
    }
    // These two are set after the content check, so that they are what chooseIndexes sees: model
    // space counts as worth an index, paper space does not.
    if (status == Ozra::eOk) status = setWorthAnIndex(modelSpaceBlockId(), true);
    if (status == Ozra::eOk) status = setWorthAnIndex(paperSpaceBlockId(), false);
    if (status != Ozra::eOk) return status;

    // Read once, so that the indexes rebuilt in this run all get the same date.
    const KxDbDate date = m_header.tdupdate();
    status = forEachBlock(*m_database, [&](Block& block) {
        // With control 0 there is nothing to build, so a block without an extension dictionary is
        // passed over and need not be opened for write.
        if (control == 0 && !block.extensionDictionary()) return Ozra::eOk;
        const auto chosen = whileUpgraded(block, [&] { return chooseIndexes(block, control); });
        return chosen == Ozra::eOk ? rebuildIndexes(block, date) : chosen;
    });
    if (control == 0) return status;

    // What was found out about the contents holds for this update only.
    forEachBlock(*m_database, [](Block& block) {
        block.clearContentFlags();
        return Ozra::eOk;
    });
    // This is the status of the walk that chose and rebuilt the indexes; the clearing runs even if
    // that walk failed, and its own result is dropped.
    return status;
}
