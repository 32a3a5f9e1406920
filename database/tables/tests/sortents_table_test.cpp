/*
 * Checks the entries by which a sortents table maps an entity to the handle it is drawn by, and
 * the order that follows from them. The fixture puts three plain entities into model space and
 * ties a new table, held open for write, to that block. The tests then move, swap and remove
 * entities and compare the draw order, which the fixture works out itself by sorting on the
 * handles the table gives. One test does this under undo recording and cancels it.
 */
#include "database/include/sortents_table.h"

#include <algorithm>

#include "database/tables/tests/new_drawing.h"

namespace {

using enum Ozra::ErrorStatus;
using KxDb::kForWrite;
using Ids = std::vector<KxDbObjectId>;

struct PlainEntity : KxDbEntity {};

class SortentsTable : public NewDrawing {
protected:
    SortentsTable() {
        KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(), kForWrite);
        for (KxDbObjectId& id : entities) {
            const KxDbOpened entity(new PlainEntity);
            EXPECT_EQ(space->appendKxDbEntity(id, entity.get()), eOk);
        }
        EXPECT_EQ(table->setBlockId(db.imp()->modelSpaceBlockId()), eOk);
    }

    // The entity's own handle goes in first, so an entity without an entry sorts by that.
    KxDbHandle sortHandle(KxDbObjectId id) const {
        KxDbHandle handle = id.handle();
        table->sortAs(id, handle);
        return handle;
    }

    Ids drawOrder() const {
        Ids order(std::begin(entities), std::end(entities));
        // The sort must be stable: an entity without an entry can tie with another's sort handle,
        // and ties then keep the order of creation.
        std::ranges::stable_sort(order, {}, [this](KxDbObjectId id) { return sortHandle(id); });
        return order;
    }

    bool hasEntry(KxDbObjectId id) const {
        KxDbHandle handle;
        return table->sortAs(id, handle);
    }

    KxDbObjectId entities[3];
    KxDbOpened<KxDbSortentsTable> table = addOpen<KxDbSortentsTable>();
};

TEST_F(SortentsTable, MovingToTheTopGivesTheWholeRangeEntries) {
    for (const KxDbObjectId id : entities) EXPECT_FALSE(hasEntry(id));
    const auto [first, second, third] = entities;

    EXPECT_EQ(table->moveToTop({first}), eOk);
    for (const KxDbObjectId id : entities) EXPECT_TRUE(hasEntry(id));
    // With own handles 1, 2, 3 the range is dealt out anew: second gets 1, third 2 and first 3.
    EXPECT_EQ(drawOrder(), (Ids{second, third, first}));

    EXPECT_EQ(table->moveBelow({third}, second), eOk);
    EXPECT_EQ(drawOrder(), (Ids{third, second, first}));
    EXPECT_EQ(table->swapOrder(first, third), eOk);
    EXPECT_EQ(drawOrder(), (Ids{first, second, third}));
    EXPECT_EQ(table->moveBelow({first}, KxDbObjectId()), eInvalidKey);
}

// An entity that leaves the table moves below the others first; the others keep their order.
TEST_F(SortentsTable, RemovingAnEntryKeepsTheOrderOfTheOthers) {
    const auto [first, second, third] = entities;

    EXPECT_EQ(table->moveToTop({first}), eOk);
    EXPECT_EQ(table->remove(third), eOk);
    EXPECT_FALSE(hasEntry(third));
    EXPECT_EQ(sortHandle(second), second.handle());
    // Third first sinks to the lowest handle, which pushes second up to its own handle and leaves
    // first with third's. Third then falls back to that same handle, and the tie puts it after
    // first.
    EXPECT_EQ(sortHandle(first), third.handle());
    EXPECT_EQ(drawOrder(), (Ids{second, first, third}));
    EXPECT_EQ(table->remove(third), eKeyNotFound);

    // Below every sort handle already, it frees the highest one.
    EXPECT_EQ(table->remove(first), eOk);
    EXPECT_EQ(sortHandle(second), second.handle());
    EXPECT_EQ(drawOrder(), (Ids{first, second, third}));
}

TEST_F(SortentsTable, CancellingTakesEveryChangeBack) {
    const auto [first, second, third] = entities;
    EXPECT_EQ(table->moveToTop({first}), eOk);
    const KxDbObjectId tableId = table->objectId();
    // The move to the top has to be finished before recording starts, so that the cancel goes back
    // to the state after it and not to an empty table.
    table.close();

    db.imp()->setUndoRecording(true);
    table.open(tableId, kForWrite);
    EXPECT_EQ(table->remove(third), eOk);
    EXPECT_EQ(table->remove(first), eOk);  // below every sort handle by then
    EXPECT_EQ(table->swapOrder(first, second), eOk);
    EXPECT_EQ(table->swapOrder(first, first), eOk);
    EXPECT_EQ(table->moveToBottom({first}), eOk);
    EXPECT_EQ(table->setBlockId({}), eOk);
    // Cancelling also ends the opening, so the holder gives up its pointer first.
    EXPECT_EQ(table.release()->cancel(), eOk);

    table.open(tableId, KxDb::kForRead);
    EXPECT_EQ(table->blockId(), db.imp()->modelSpaceBlockId());
    EXPECT_TRUE(hasEntry(third));
    EXPECT_EQ(sortHandle(second), first.handle());
    EXPECT_EQ(sortHandle(third), second.handle());
    EXPECT_EQ(sortHandle(first), third.handle());
}

}  // namespace
