// The links of the entities of a list, against a plain record of the order that the edits leave.
#include <memory>
#include <vector>

#include "database/core/handle_table.h"
#include "database/core/peek.h"
#include "database/entities/tests/entity_fixture.h"
#include "database/include/id_mapping.h"
#include "database/include/line.h"
#include "database/include/object_iterator.h"
#include "database/include/polyline_2d.h"
#include "database/include/vertex_2d.h"
#include "database/tables/block_record_impl.h"

namespace {

using namespace Ozra;
using KxDb::kForRead;
using KxDb::kForWrite;
using Ids = std::vector<KxDbObjectId>;

class EntityLinks : public EntityTest {
protected:
    static KxDbObjectId appendLine(KxDbObjectId blockId) {
        const KxDbOpened<KxDbBlockTableRecord> block(blockId, kForWrite);
        const KxDbOpened line(new KxDbLine({0, 0, 0}, {1, 1, 0}));
        KxDbObjectId id;
        EXPECT_EQ(block->appendKxDbEntity(id, line.get()), eOk);
        return id;
    }

    static KxDbObjectId appendVertex(KxDbObjectId polylineId) {
        const KxDbOpened<KxDb2dPolyline> polyline(polylineId, kForWrite);
        const KxDbOpened vertex(new KxDb2dVertex);
        KxDbObjectId id;
        EXPECT_EQ(polyline->appendVertex(id, vertex.get()), eOk);
        return id;
    }

    /// Every member answers the one before it and the one after it in `order`, erased or not.
    static void expectLinksFollow(const Ids& order) {
        for (size_t index = 0; index < order.size(); ++index) {
            const KxDbImpEntity* entity = kxdbPeekEntity(order[index]);
            ASSERT_NE(entity, nullptr) << index;
            KxDbObjectId previous;
            KxDbObjectId next;
            EXPECT_EQ(entity->prevEntityId(previous), eOk);
            EXPECT_EQ(entity->nextEntityId(next), eOk);
            EXPECT_EQ(previous, index > 0 ? order[index - 1] : KxDbObjectId()) << index;
            EXPECT_EQ(next, index + 1 < order.size() ? order[index + 1] : KxDbObjectId()) << index;
        }
    }

    static Ids walkOf(KxDbObjectId blockId) {
        const KxDbOpened<KxDbBlockTableRecord> block(blockId, kForRead);
        EXPECT_TRUE(block) << block.status();
        if (!block) return {};
        KxDbBlockTableRecordIterator* made = nullptr;
        block->newIterator(made, true, false);
        Ids ids;
        for (const std::unique_ptr<KxDbBlockTableRecordIterator> walk(made); !walk->done();
             walk->step(true, false)) {
            walk->getEntityId(ids.emplace_back());
        }
        return ids;
    }

    void expectAll(const char* step) const {
        SCOPED_TRACE(step);
        expectLinksFollow(part);
        expectLinksFollow(model);
        expectLinksFollow(vertices);
        EXPECT_EQ(walkOf(partId), part);
        EXPECT_EQ(walkOf(modelId), model);
    }

    KxDbObjectId partId = addRecord<KxDbBlockTableRecord>(db.blockTableId(), "part");
    KxDbObjectId modelId = db.imp()->modelSpaceBlockId();
    Ids part;
    Ids model;
    Ids vertices;
};

TEST_F(EntityLinks, AnswerThePlainOrderThroughEveryKindOfEdit) {
    // Members made in turn for two lists and a polyline have handles that are not beside one
    // another; those of a run in one list have.
    model.push_back(append(new KxDb2dPolyline));
    const KxDbObjectId polylineId = model.back();
    for (int round = 0; round < 3; ++round) {
        part.push_back(appendLine(partId));
        model.push_back(appendLine(modelId));
        vertices.push_back(appendVertex(polylineId));
    }
    for (int run = 0; run < 7; ++run) part.push_back(appendLine(partId));
    for (int run = 0; run < 3; ++run) vertices.push_back(appendVertex(polylineId));
    expectAll("appended");

    erase(part[4]);
    erase(part[1]);
    erase(vertices[2]);
    expectAll("erased");
    erase(part[1], false);
    expectAll("unerased");

    // Unlinking closes the gap; cancelling the open takes it back.
    db.imp()->setUndoRecording(true);
    KxDbBlockTableRecord* editing = KxDbOpened<KxDbBlockTableRecord>(partId, kForWrite).release();
    for (const size_t index : {size_t{3}, size_t{5}}) {
        EXPECT_EQ(editing->imp()->unlinkEntity(part[index]), eOk);
    }
    Ids unlinked = part;
    unlinked.erase(unlinked.begin() + 5);
    unlinked.erase(unlinked.begin() + 3);
    expectLinksFollow(unlinked);
    EXPECT_EQ(editing->cancel(), eOk);
    db.imp()->setUndoRecording(false);
    expectAll("unlinked and cancelled");

    // Ids that change places keep the order of the ids, across two lists too.
    ASSERT_EQ(KxDbOpened<KxDbEntity>(part[6], kForWrite)->swapIdWith(part[7]), eOk);
    ASSERT_EQ(KxDbOpened<KxDbEntity>(part[0], kForWrite)->swapIdWith(model[2]), eOk);
    expectAll("ids swapped");
    {
        KxDbOpened<KxDbEntity> old(part[7], kForWrite);
        const KxDbOpened heir(new KxDbLine);
        ASSERT_EQ(old->handOverTo(heir.get()), eObjectToBeDeleted);
        old.close();
    }
    expectAll("handed over");

    // Stubs that take other handles: far off, beside a member of another list, and back.
    KxDbHandleTable& handles = *db.imp()->handleTable();
    constexpr uint64_t kFarHandle = 0x9000;
    const KxDbHandle before = part[8].handle();
    ASSERT_EQ(handles.moveStub(part[8].stub(), KxDbHandle(kFarHandle)), eOk);
    ASSERT_EQ(handles.moveStub(part[9].stub(), KxDbHandle(kFarHandle + 1)), eOk);
    ASSERT_EQ(handles.moveStub(vertices[4].stub(), KxDbHandle(kFarHandle + 3)), eOk);
    expectAll("moved apart");
    ASSERT_EQ(handles.moveStub(model[1].stub(), KxDbHandle(kFarHandle + 2)), eOk);
    ASSERT_EQ(handles.moveStub(part[8].stub(), before), eOk);
    expectAll("moved back");

    // An entity that leaves memory for the file comes back with its links.
    for (const KxDbObjectId id : {part[2], part[9], vertices[4]}) pageOut(id);
    expectAll("paged out and in");

    // Clones join the end of their owner's list.
    KxDbIdMapping mapping;
    const std::vector<size_t> cloned = {2, 0, 9};
    KxDbObjectIdArray sources;
    for (const size_t index : cloned) sources.append(part[index]);
    ASSERT_EQ(db.deepCloneObjects(sources, partId, mapping), eOk);
    for (const size_t index : cloned) {
        KxDbIdPair pair(part[index]);
        ASSERT_TRUE(mapping.compute(pair));
        part.push_back(pair.value());
    }
    expectAll("cloned");

    // A copy of the whole drawing has the same lists, erased members aside.
    KxDbDatabase* copied = nullptr;
    ASSERT_EQ(db.wblock(copied), eOk);
    const std::unique_ptr<KxDbDatabase> copy(copied);
    const Ids copiedModel = walkOf(copy->imp()->modelSpaceBlockId());
    ASSERT_EQ(copiedModel.size(), model.size());
    expectLinksFollow(copiedModel);
    Ids copiedVertices;
    const KxDbOpened<> copiedPolyline(copiedModel.front(), kForRead);
    for (KxDbObjectIterator walk(copiedPolyline.get()); !walk.done(); walk.step()) {
        copiedVertices.push_back(walk.objectId());
    }
    EXPECT_EQ(copiedVertices.size(), vertices.size() - 1);
    expectLinksFollow(copiedVertices);
}

}  // namespace
