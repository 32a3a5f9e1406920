/*
 * Exercises a block table record as the owner of a doubly linked list of entities. The links are
 * ids kept in the entities themselves, so the tests damage a list by setting one link, walk it,
 * and compare the ids seen with those that appending gave. Around that core they check the ways of
 * linking an entity last, undo, id swapping, references, DXF, indexes and the id buffer. The
 * fixture holds the block "part" open for writing, and a test that needs it opened afresh, or
 * reached by its name, closes it first.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/peek.h"
#include "database/core/read_in_place.h"
#include "database/core/stub.h"
#include "database/include/attribute.h"
#include "database/include/block_begin.h"
#include "database/include/block_end.h"
#include "database/include/id_buffer.h"
#include "database/include/index.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/entity_space.h"
#include "database/tables/entity_space_iterator.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using enum Ozra::ErrorStatus;
using KxDb::kForRead;
using KxDb::kForWrite;
using Ids = std::vector<KxDbObjectId>;

// Overrides nothing, and must stay so: the compile-time checks on the direct ways of linking hold
// for this class only while it keeps the base class's hooks.
struct PlainEntity : KxDbEntity {};

class BlockRecord : public NewDrawing {
protected:
    KxDbObjectId addBlock(const char* name) {
        return addRecord<KxDbBlockTableRecord>(db.blockTableId(), name);
    }

    // Returns the ids in list order, so that ids[i] is the i-th entity appended by this call. The
    // check is an EXPECT because an ASSERT returns without a value and would not compile here.
    static Ids append(KxDbBlockTableRecord& target, int count) {
        Ids ids(count);
        for (KxDbObjectId& id : ids) {
            const KxDbOpened entity(new PlainEntity);
            EXPECT_EQ(target.appendKxDbEntity(id, entity.get()), eOk);
        }
        return ids;
    }

    // Walks the list with the public iterator. The direction and the treatment of erased entities
    // go to newIterator and again to each step; the two must agree, or the start and the steps
    // would belong to different walks.
    static Ids entitiesOf(const KxDbBlockTableRecord& target, bool forward = true,
                          bool skipErased = true) {
        KxDbBlockTableRecordIterator* made = nullptr;
        target.newIterator(made, forward, skipErased);
        Ids ids;
        // newIterator hands over a raw pointer, which the unique_ptr takes so that the iterator is
        // deleted when the walk is over.
        for (const std::unique_ptr<KxDbBlockTableRecordIterator> walk(made); !walk->done();
             walk->step(forward, skipErased)) {
            walk->getEntityId(ids.emplace_back());
        }
        return ids;
    }

    // Initialised after the NewDrawing base, so the database is there when the block is added to
    // its table.
    KxDbOpened<KxDbBlockTableRecord> block{addBlock("part"), kForWrite};
};

TEST_F(BlockRecord, WalksItsEntitiesBothWays) {
    // An empty block gives a walk that is done before its first step, also when it starts from the
    // end.
    EXPECT_EQ(entitiesOf(*block, false), Ids{});
    const Ids ids = append(*block, 5);
    // The first, the middle and the last of five: a walk must find its start past an erased
    // entity, pass over one on the way, and end although an erased one follows.
    for (const int index : {0, 2, 4}) erase(ids[index]);

    EXPECT_EQ(entitiesOf(*block), (Ids{ids[1], ids[3]}));
    EXPECT_EQ(entitiesOf(*block, false), (Ids{ids[3], ids[1]}));
    // Erasing leaves the links as they are, so a walk that includes erased entities still meets
    // the five in their order.
    EXPECT_EQ(entitiesOf(*block, true, false), ids);
    EXPECT_EQ(KxDbOpened<KxDbEntity>(ids[1], kForRead)->layerId(), db.clayer());

    // An end marker is no ordinary member. The refusal must come before the marker enters the
    // database, which its missing id shows.
    const KxDbOpened end(new KxDbBlockEnd);
    EXPECT_EQ(block->appendKxDbEntity(end.get()), eIllegalEntityType);
    EXPECT_FALSE(end->objectId());
}

TEST_F(BlockRecord, UnlinkingClosesTheGapAndCancellingOpensIt) {
    const Ids ids = append(*block, 4);
    // The block is opened again after recording is switched on, so that the changes made under
    // this opening can be rolled back by the cancel below.
    block.close();
    db.imp()->setUndoRecording(true);
    // The closed holder no longer leads to the record, so its id is taken from the owner of one of
    // its members.
    block.open(ids[0]->residentObject()->ownerId(), kForWrite);

    // Takes out an inner entity, then the first, then the last: 0 1 2 3 becomes 0 1 3, then 1 3,
    // then 1. Both walks are checked afterwards because both directions of links have to be closed
    // up.
    for (const int index : {2, 0, 3}) EXPECT_EQ(block->imp()->unlinkEntity(ids[index]), eOk);
    EXPECT_EQ(entitiesOf(*block), Ids{ids[1]});
    EXPECT_EQ(entitiesOf(*block, false), Ids{ids[1]});
    append(*block, 1);

    // The holder gives up its pointer because cancel() ends the opening itself. The rollback has
    // to undo the unlinking as well as the entity appended after it, which is why exactly the
    // first four are expected.
    KxDbBlockTableRecord* cancelled = block.release();
    EXPECT_EQ(cancelled->cancel(), eOk);
    EXPECT_EQ(entitiesOf(*cancelled), ids);
}

TEST_F(BlockRecord, WalkEndsWhereDamagedLinksComeRoundAgain) {
    const Ids ids = append(*block, 5);
    // Links the last entity back to each of the five in turn, itself included. Wherever the link
    // lands, the walk must list each entity once and stop.
    for (const KxDbObjectId target : ids) {
        kxdbPeekEntity(ids.back())->setNextEntityId(target);
        EXPECT_EQ(entitiesOf(*block), ids);
    }

    // Now the ring is closed in both directions, so neither end of the list can be told by a
    // missing link.
    kxdbPeekEntity(ids.back())->setNextEntityId(ids.front());
    kxdbPeekEntity(ids.front())->setPrevEntityId(ids.back());
    EXPECT_EQ(entitiesOf(*block), ids);
    // With the whole ring erased no step finds an entity to stop on, so the search for an unerased
    // one must itself notice that it has come round, or it would not return.
    for (const KxDbObjectId id : ids) erase(id);
    EXPECT_EQ(entitiesOf(*block), Ids{});
}

TEST_F(BlockRecord, AWalkTellsWhyItEndedEarly) {
    const Ids ids = append(*block, 4);
    // Runs the lower-level iterator, whose status says why the walk stopped. Its flag is true for
    // backward, the opposite sense of the `forward` flag that the block's own iterator takes.
    const auto walked = [&](bool backward) {
        Ids seen;
        KxDbEntitySpaceIterator walk;
        walk.startOnMember(&block->imp()->entities(), backward, true);
        for (; !walk.done(); walk.step(backward, true)) seen.push_back(walk.current());
        return std::pair(seen, walk.status());
    };
    EXPECT_EQ(walked(false), std::pair(ids, eOk));

    // A link that leads to what is no entity: the walk stands on it, and ends on the step after.
    const KxDbObjectId table = db.blockTableId();
    // The walk shows ids[0], ids[1] and then the table's id, because the link is followed before
    // its target is known to be no entity. ids[2] and ids[3] are out of reach.
    kxdbPeekEntity(ids[1])->setNextEntityId(table);
    EXPECT_EQ(walked(false), std::pair(Ids{ids[0], ids[1], table}, eNotAnEntity));
    // Each damage is mended before the next, so that a status has one cause.
    kxdbPeekEntity(ids[1])->setNextEntityId(ids[2]);

    // A link that leads back to an entity already walked ends the walk there.
    kxdbPeekEntity(ids[3])->setNextEntityId(ids[1]);
    EXPECT_EQ(walked(false), std::pair(ids, eDwgObjectImproperlyRead));
    kxdbPeekEntity(ids[3])->setNextEntityId({});

    // Backward, erased ones are passed over and the first member ends the walk soundly.
    erase(ids[2]);
    // ids[2] is erased, so the walk goes 3, 1, 0. Running out of links at the first member is the
    // regular end and gives eOk.
    EXPECT_EQ(walked(true), std::pair(Ids{ids[3], ids[1], ids[0]}, eOk));
}

// The iterator must read the links as it steps and not from a copy made at the start, since the
// loop erases, appends and relinks while it stands on a member.
TEST_F(BlockRecord, AWalkSeesTheListAsItIsChangedUnderIt) {
    const Ids ids = append(*block, 8);
    Ids added;
    Ids seen;
    KxDbBlockTableRecordIterator* made = nullptr;
    ASSERT_EQ(block->newIterator(made, true, true), eOk);
    for (const std::unique_ptr<KxDbBlockTableRecordIterator> walk(made); !walk->done();
         walk->step(true, true)) {
        // Stops a walk that goes round for good: eight entities allow at most sixteen places
        // before the test gives up.
        ASSERT_LT(seen.size(), ids.size() * 2) << "the walk does not end";
        walk->getEntityId(seen.emplace_back());
        // Erases the entity just ahead, so ids[2] must be missing from what is seen.
        if (seen.back() == ids[1]) erase(ids[2]);
        // The new entity goes behind ids[7]. This walk doesn't get there, because the link of
        // ids[6] is bent back before it is followed.
        if (seen.back() == ids[3]) added = append(*block, 1);
        // The list comes round to an entity already walked: the walk ends there.
        if (seen.back() == ids[5]) kxdbPeekEntity(ids[6])->setNextEntityId(ids[1]);
    }
    EXPECT_EQ(seen, (Ids{ids[0], ids[1], ids[3], ids[4], ids[5], ids[6]}));

    // Mended between walks, the list is walked whole again, the entity added at its end.
    kxdbPeekEntity(ids[6])->setNextEntityId(ids[7]);
    // Must hold before added[0] is read below, since the append depends on the walk having reached
    // ids[3].
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(entitiesOf(*block),
              (Ids{ids[0], ids[1], ids[3], ids[4], ids[5], ids[6], ids[7], added[0]}));
    // The previous links were not touched by the damage, so the backward walk needs no mending of
    // its own.
    EXPECT_EQ(entitiesOf(*block, false),
              (Ids{added[0], ids[7], ids[6], ids[5], ids[4], ids[3], ids[1], ids[0]}));
}

TEST_F(BlockRecord, StepToEntityIdWalksAsAStepAndThenAnAskWould) {
    // Each walk is of a list of its own, changed at the same places of the walk in the same way.
    using Change =
        std::function<void(KxDbBlockTableRecord & target, const Ids& ids, std::size_t seen)>;
    // Records a whole walk, made either with stepToEntityId or with step followed by getEntityId.
    // Lists in different blocks have different ids, so places are noted as indexes, which makes
    // two walks comparable.
    const auto walk = [&](const char* name, bool isOneCall, bool forward, bool skipErased,
                          Change change) {
        const KxDbOpened<KxDbBlockTableRecord> target(addBlock(name), kForWrite);
        const Ids ids = append(*target, 8);
        // One member is erased in each list, so that the choice of passing over erased ones makes
        // a difference even in the unchanged case.
        erase(ids[4]);
        KxDbBlockTableRecordIterator* made = nullptr;
        EXPECT_EQ(target->newIterator(made, forward, skipErased), eOk);
        const std::unique_ptr<KxDbBlockTableRecordIterator> iterator(made);
        // Each place as an index into the list, -1 for one out of it, with the status it gave.
        std::vector<std::pair<long, Ozra::ErrorStatus>> places;
        KxDbObjectId id;
        Ozra::ErrorStatus status = iterator->getEntityId(id);
        // The limit ends a walk that would not end by itself; ten members at most make up a list
        // here, so 40 places are ample.
        while (places.size() < 40) {
            const auto found = std::ranges::find(ids, id);
            // The place is noted before done() is asked, so the id and the status left at the end
            // of the walk are compared as well.
            places.emplace_back(found == ids.end() ? -1 : found - ids.begin(), status);
            if (iterator->done()) break;
            // The count passed on includes the place the iterator stands on: 1 means the first
            // place, before any step.
            change(*target, ids, places.size());
            if (isOneCall) {
                status = iterator->stepToEntityId(id, forward, skipErased);
            } else {
                iterator->step(forward, skipErased);
                status = iterator->getEntityId(id);
            }
        }
        return places;
    };
    const struct {
        const char* stage;
        Change change;
    } cases[] = {
        {"unchanged", [](KxDbBlockTableRecord&, const Ids&, std::size_t) {}},
        {"the entity it stands on erased, and the one after",
         [](KxDbBlockTableRecord&, const Ids& ids, std::size_t seen) {
             // Going forward, the second place is ids[1], so the current entity and the next are
             // erased. Going backward it is ids[6], and the two erased ones still lie ahead.
             if (seen != 2) return;
             erase(ids[1]);
             erase(ids[2]);
         }},
        {"appended at the end while it walks",
         [](KxDbBlockTableRecord& target, const Ids&, std::size_t seen) {
             // At the third place a forward walk still has the new entities ahead of it, while a
             // backward walk has left that end behind.
             if (seen == 3) append(target, 2);
         }},
        {"linked round to an entity walked",
         [](KxDbBlockTableRecord&, const Ids& ids, std::size_t seen) {
             // Just the next link is bent; the previous links keep the order in which the entities
             // were appended.
             if (seen == 3) kxdbPeekEntity(ids[6])->setNextEntityId(ids[1]);
         }},
        {"linked to what is no entity",
         [&](KxDbBlockTableRecord&, const Ids& ids, std::size_t seen) {
             if (seen == 1) kxdbPeekEntity(ids[2])->setNextEntityId(db.blockTableId());
         }},
    };
    int blocks = 0;
    for (const auto& [stage, change] : cases) {
        for (const bool forward : {true, false}) {
            for (const bool skipErased : {true, false}) {
                SCOPED_TRACE(std::string(stage) + (forward ? ", forward" : ", backward") +
                             (skipErased ? ", erased passed over" : ", erased walked"));
                // The counter gives each walk a block name of its own. Five cases, two directions
                // and two treatments of erased entities make 20 comparisons and 40 blocks.
                const std::string first = "steps" + std::to_string(blocks++);
                const std::string second = "steps" + std::to_string(blocks++);
                EXPECT_EQ(walk(first.c_str(), true, forward, skipErased, change),
                          walk(second.c_str(), false, forward, skipErased, change));
            }
        }
    }
}

TEST_F(BlockRecord, AnIteratorResetOnABlockWalksAsANewOneOfThatBlockWould) {
    const Ids ids = append(*block, 4);
    erase(ids[0]);
    const KxDbOpened<KxDbBlockTableRecord> other(addBlock("other"), kForWrite);
    const Ids others = append(*other, 3);
    const KxDbOpened<KxDbBlockTableRecord> empty(addBlock("empty"), kForWrite);
    KxDbBlockTableRecordIterator* made = nullptr;
    ASSERT_EQ(other->newIterator(made), eOk);
    const std::unique_ptr<KxDbBlockTableRecordIterator> kept(made);
    // Leaves the iterator partway through "other", so that the first reset has an old position to
    // drop.
    kept->step();

    // Resets the one kept iterator and walks with it. The limit of 20 turns a reset that leaves an
    // endless walk into a failed comparison instead of a hang.
    const auto walkAgain = [&](const KxDbBlockTableRecord& target, bool forward, bool skipErased) {
        kept->reset(target, forward, skipErased);
        EXPECT_EQ(kept->blockTableRecord(), &target);
        Ids ids;
        for (; !kept->done() && ids.size() < 20; kept->step(forward, skipErased)) {
            kept->getEntityId(ids.emplace_back());
        }
        return ids;
    };
    // The order matters, because each case starts from the state the one before left: forward,
    // backward, with erased ones, and from an empty block to a filled one.
    const struct {
        const char* stage;
        const KxDbBlockTableRecord& target;
        bool forward;
        bool skipErased;
    } cases[] = {
        {"another block, from partway through the first", *block, true, true},
        {"backwards", *block, false, true},
        {"erased ones too", *block, true, false},
        {"an empty block", *empty, true, true},
        {"the block it was made for", *other, true, true},
    };
    for (const auto& [stage, target, forward, skipErased] : cases) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(walkAgain(target, forward, skipErased), entitiesOf(target, forward, skipErased));
    }
    // States the ids outright, so that a fault shared by both iterators in the comparisons above
    // would still show.
    EXPECT_EQ(walkAgain(*block, true, true), (Ids{ids[1], ids[2], ids[3]}));

    // Entities erased and appended between walks are seen as a new walk sees them.
    erase(others[0]);
    const Ids added = append(*other, 1);
    EXPECT_EQ(walkAgain(*other, true, true), (Ids{others[1], others[2], added[0]}));
    EXPECT_EQ(walkAgain(*other, false, true), (Ids{added[0], others[2], others[1]}));

    // A walk that ended where the links came round remembers nothing of it once reset.
    kxdbPeekEntity(ids[3])->setNextEntityId(ids[1]);
    // The bent link ends the walk after ids[3]. Had the iterator kept its notes of entities
    // walked, the next reset could end too soon on one of them.
    EXPECT_EQ(walkAgain(*block, true, true), (Ids{ids[1], ids[2], ids[3]}));
    kxdbPeekEntity(ids[3])->setNextEntityId({});
    EXPECT_EQ(walkAgain(*block, true, true), entitiesOf(*block));
}

// linksTo answers whether a link leads to an id, and must agree with fetching the link and
// comparing it. The links are set so that the kinds of target differ.
TEST_F(BlockRecord, ALinkIsKnownToLeadToAnIdAsItsIdTells) {
    const Ids ids = append(*block, 6);
    // Links to the stub beside the entity's own, stored links, none, and one into another block.
    kxdbPeekEntity(ids[1])->setNextEntityId(ids[4]);
    kxdbPeekEntity(ids[4])->setPrevEntityId(ids[1]);
    kxdbPeekEntity(ids[2])->setPrevEntityId({});
    kxdbPeekEntity(ids[5])->setNextEntityId(ids[0]);
    const KxDbObjectId otherBlock = addBlock("other");
    // The opened block is a temporary that lasts to the end of the statement, so it is held just
    // for the append.
    const Ids elsewhere = append(*KxDbOpened<KxDbBlockTableRecord>(otherBlock, kForWrite), 1);
    kxdbPeekEntity(ids[3])->setPrevEntityId(elsewhere[0]);

    Ids candidates = ids;
    // Adds ids that could be mistaken for a target: the null id, the block itself, which is no
    // entity, and an entity of another block. The null id must match where there is no link, as
    // with the previous link of ids[2].
    candidates.insert(candidates.end(), {KxDbObjectId(), block->objectId(), elsewhere[0]});
    for (const KxDbObjectId from : ids) {
        const KxDbImpEntity* entity = kxdbPeekEntity(from);
        KxDbObjectId next;
        KxDbObjectId previous;
        entity->nextEntityId(next);
        entity->prevEntityId(previous);
        // Six entities against nine candidates, in both directions, so the wrong answers are
        // checked as well as the right ones.
        for (const KxDbObjectId to : candidates) {
            EXPECT_EQ(entity->linksTo(true, to), next == to);
            EXPECT_EQ(entity->linksTo(false, to), previous == to);
        }
    }
}

/// Where each entity's links lead, by place in `ids` (-1 for none), with its stub's marks.
std::vector<std::string> linksAndMarksOf(const Ids& ids) {
    // Gives a place instead of an id, so that equal lists in different blocks yield equal strings.
    // A null link reads "none" and one to an id outside the list "elsewhere".
    const auto placeOf = [&](KxDbObjectId id) {
        const auto found = std::ranges::find(ids, id);
        return found == ids.end() ? std::string(id ? "elsewhere" : "none")
                                  : std::to_string(found - ids.begin());
    };
    std::vector<std::string> states;
    for (const KxDbObjectId id : ids) {
        const KxDbImpEntity* entity = kxdbPeekEntity(id);
        KxDbObjectId next;
        KxDbObjectId previous;
        entity->nextEntityId(next);
        entity->prevEntityId(previous);
        // The previous link comes first: the second of nine entities begins with "0 2".
        states.push_back(placeOf(previous) + " " + placeOf(next) + " changed " +
                         std::to_string(id.stub()->has(KxDbStub::kChanged)) + " on file " +
                         std::to_string(id.stub()->has(KxDbStub::kFileState)));
    }
    return states;
}

/// The ways of linking an entity last into a block of its drawing.
enum class LastLink { kAfterTheLast, kInDrawing, kInDrawingWithBaseOwner, kInDrawingOfPlainClass };

/// What linking an entity gave it, seen before it is closed: its colour, whether its owner is newly
/// set, whether it has a graphics cache, and its stub's marks.
std::string linkedStateOf(const KxDbEntity& entity) {
    // Must be called while the entity is still open, since the newly set owner is a state of the
    // opened object.
    const KxDbImpEntity& imp = *entity.imp();
    const KxDbStub& stub = *entity.objectId().stub();
    return "colour " + std::to_string(imp.colorIndex()) + " owner newly set " +
           std::to_string(imp.hasState(KxDbImpObject::kOwnerNewlySet)) + " cache " +
           std::to_string(imp.graphicsCache() != nullptr) + " changed " +
           std::to_string(stub.has(KxDbStub::kChanged)) + " on file " +
           std::to_string(stub.has(KxDbStub::kOnFile)) + " held away " +
           std::to_string(stub.has(KxDbStub::kHeldAway));
}

// An entity that a read links last into its drawing's block gets the links, marks, owner and
// defaults that linking it after the last one gives, whether its handle is the one after the
// last one's, before it, or apart from it, and so does the last one before it; also where the
// owner is set without the virtual calls, as for a class that keeps the entity's own setting,
// and where the member's steps are taken in one pass, as for a class that keeps the entity's own
// defaults and graphics cache too, in a block whose members keep graphics caches or not, whose
// owner records undo or not.
TEST_F(BlockRecord, AnEntityLinkedLastInItsDrawingIsLinkedAsAfterTheLast) {
    // The ways that skip virtual calls are right only for classes that override none of the hooks
    // they pass by; this pins down that PlainEntity is such a class.
    static_assert(kxdbKeepsBaseOwnerHook<PlainEntity, KxDbImpEntity>);
    static_assert(kxdbKeepsBaseLinkHooks<PlainEntity, KxDbImpEntity>);
    // Offsets of the handles in the order of linking. 0, 1, 2 follow each other, 5 leaves a gap, 4
    // lies before the last one, 6 is apart from 4, 3 lies before again, and 7 and 9 leave gaps.
    constexpr uint64_t kOffsets[] = {0, 1, 2, 5, 4, 6, 3, 7, 9};
    const auto link = [&](KxDbEntitySpace& space, KxDbEntity* entity, uint64_t handle,
                          LastLink way) {
        // The yardstick: one call gives the entity its handle and links it.
        if (way == LastLink::kAfterTheLast) {
            KxDbObjectId id;
            return space.appendEntityWithHandle(entity, KxDbHandle(handle), id);
        }
        // The other ways link an entity that is already in the database, so it is added at its
        // handle first, without an owner.
        EXPECT_EQ(db.imp()->addObjectAtHandle(nullptr, entity, KxDbHandle(handle)), eOk);
        // A stub that the file held: each step's mark must clear it.
        KxDbStub& stub = *entity->objectId().stub();
        // Puts the stub into the state of an object just read from a file. Without this a way that
        // forgets to mark the change would leave no trace to compare.
        stub.set(KxDbStub::kFileState);
        stub.clear(KxDbStub::kChanged);
        if (way == LastLink::kInDrawing) return space.linkLastInDrawing(entity, &db);
        if (way == LastLink::kInDrawingWithBaseOwner) {
            return space.linkLastOfBaseOwnerInDrawing(entity, &db);
        }
        return space.linkLastOfPlainClassInDrawing(entity, *db.imp());
    };
    const auto appendAt = [&](const std::string& name, uint64_t base, LastLink way,
                              std::vector<std::string>& linked, bool isCached = false) {
        KxDbOpened<KxDbBlockTableRecord> target(addBlock(name.c_str()), kForWrite);
        KxDbEntitySpace& space = *target->imp()->entitySpace();
        // Set before the first entity is linked, because linking decides whether the member gets a
        // graphics cache.
        space.setGraphicsCached(isCached, false);
        Ids ids;
        for (const uint64_t offset : kOffsets) {
            auto* entity = new PlainEntity;
            EXPECT_EQ(link(space, entity, base + offset, way), eOk);
            // These are looked at before close(), to show that linking itself sets the owner, the
            // layer and the linetype.
            EXPECT_EQ(entity->ownerId(), target->objectId());
            EXPECT_EQ(entity->layerId(), db.clayer());
            EXPECT_EQ(entity->linetypeId(), db.celtype());
            linked.push_back(linkedStateOf(*entity));
            ids.push_back(entity->objectId());
            EXPECT_EQ(entity->close(), eOk);
        }
        EXPECT_EQ(entitiesOf(*target), ids);
        EXPECT_EQ(entitiesOf(*target, false), Ids(ids.rbegin(), ids.rend()));
        // Whether the owner has begun its undo record is added as the last string, which is why
        // the caller looks at back().
        const bool isNoted = target->imp()->hasState(KxDbImpObject::kPartialUndoStarted);
        linked.push_back(std::string("owner's undo noted ") + (isNoted ? "yes" : "no"));
        return ids;
    };
    std::vector<std::string> ignored;
    // The bases lie 0x1000 apart and the largest offset is 9, so the handles of two blocks can't
    // meet.
    const Ids afterTheLast = appendAt("after", 0x1000, LastLink::kAfterTheLast, ignored);
    const Ids inDrawing = appendAt("in drawing", 0x2000, LastLink::kInDrawing, ignored);
    const Ids withBaseOwner =
        appendAt("base owner", 0x3000, LastLink::kInDrawingWithBaseOwner, ignored);
    // Compared by place and mark, not by id, since the lists hold different entities.
    EXPECT_EQ(linksAndMarksOf(inDrawing), linksAndMarksOf(afterTheLast));
    EXPECT_EQ(linksAndMarksOf(withBaseOwner), linksAndMarksOf(afterTheLast));

    uint64_t base = 0x4000;
    // Compares the stepwise way with the one-pass way in the four mixtures of caching and undo.
    // Each mixture uses two bases, so the eight blocks run from 0x4000 to 0xB000.
    for (const bool isCached : {false, true}) {
        for (const bool isUndoRecorded : {false, true}) {
            SCOPED_TRACE(std::string(isCached ? "cached" : "not cached") +
                         (isUndoRecorded ? ", undo" : ""));
            db.imp()->setUndoRecording(isUndoRecorded);
            // Taken before the inner loop moves the base on, so both blocks of a pair share the
            // number: "16384 whole" and "16384 plain" for the first.
            const std::string name = std::to_string(base);
            std::vector<std::string> linked[2];
            Ids ids[2];
            for (const LastLink way : {LastLink::kInDrawing, LastLink::kInDrawingOfPlainClass}) {
                const bool isPlain = way == LastLink::kInDrawingOfPlainClass;
                const std::string block = name + (isPlain ? " plain" : " whole");
                // The flag serves as the index: 0 holds the stepwise result and 1 the one-pass
                // result.
                ids[isPlain] = appendAt(block, base, way, linked[isPlain], isCached);
                base += 0x1000;
            }
            // Switched off before the comparisons, and so that the next round begins without
            // recording.
            db.imp()->setUndoRecording(false);
            // The undo entry is checked by itself first, against the other way and against the
            // expected text, because equal lists alone would not show that both ways are wrong.
            EXPECT_EQ(linked[true].back(), linked[false].back());
            EXPECT_EQ(linked[true].back(),
                      isUndoRecorded ? "owner's undo noted yes" : "owner's undo noted no");
            EXPECT_EQ(linked[true], linked[false]);
            EXPECT_EQ(linksAndMarksOf(ids[true]), linksAndMarksOf(ids[false]));
        }
    }
}

/// A class with a setting of the owner of its own, which a direct call would pass by.
struct OwnedItsOwnWay : KxDbEntity {
    // Does just what the base does. Declaring the override is what counts, since the check goes by
    // the class and not by the effect.
    Ozra::ErrorStatus setOwnerId(KxDbObjectId ownerId) override {
        return KxDbEntity::setOwnerId(ownerId);
    }
};

/// The same in an implementation; only its declaration is looked at.
struct ImpOwnedItsOwnWay : KxDbImpEntity {
    // Left without a body: no object of this class is made, and the check below needs only the
    // type.
    Ozra::ErrorStatus setOwnerId(KxDbObjectId ownerId) override;
};

// An override on either side, in the entity class or in its implementation, must rule out the
// direct way. The checks are made at compile time, so the body does nothing when it runs.
TEST(ReadInPlaceClasses, ASettingOfTheOwnerOfItsOwnIsSeen) {
    static_assert(!kxdbKeepsBaseOwnerHook<OwnedItsOwnWay, KxDbImpEntity>);
    static_assert(!kxdbKeepsBaseOwnerHook<PlainEntity, ImpOwnedItsOwnWay>);
}

TEST_F(BlockRecord, EntitiesAppendedInMemoryEnterTheDatabaseWithIt) {
    // This block has no id and no database yet, so its members can't get ids either until it is
    // added to the table.
    const KxDbOpened loose(new KxDbBlockTableRecord);
    loose->setName("loose");
    KxDbEntity* const members[] = {new PlainEntity, new PlainEntity};
    for (KxDbEntity* member : members) ASSERT_EQ(loose->appendKxDbEntity(member), eOk);

    ASSERT_EQ(KxDbOpened<KxDbBlockTable>(db.blockTableId(), kForWrite)->add(loose.get()), eOk);
    // Adding the block brings its members in, in their order, and sets their owner to the id the
    // block has just received.
    EXPECT_EQ(entitiesOf(*loose), (Ids{members[0]->objectId(), members[1]->objectId()}));
    EXPECT_EQ(members[1]->ownerId(), loose->objectId());
    // The members were not closed one by one here; entering the database along with their block
    // closes them.
    EXPECT_FALSE(members[1]->isReadEnabled());
}

TEST_F(BlockRecord, MarkersFrameTheList) {
    const Ids ids = append(*block, 2);
    KxDbOpened<KxDbBlockBegin> begin;
    ASSERT_EQ(begin.openWith([&](auto*& found) { return block->openBlockBegin(found, kForWrite); }),
              eOk);
    // The block depends on its markers, so erasing one directly is refused.
    EXPECT_EQ(begin->erase(), eCannotBeErasedByCaller);
    EXPECT_EQ(begin->ownerId(), block->objectId());

    KxDbEntitySpaceIterator walk;
    // The iterator was given no list to start on. Seeking an id is enough, because the neighbours
    // are found through the links.
    walk.seek(begin->objectId());
    EXPECT_EQ(walk.step(), ids.front());
    walk.seek(block->imp()->endMarkerId());
    EXPECT_EQ(walk.state(), KxDbEntitySpaceIterator::kOnEndMarker);
    // From the end marker a backward step gives the last entity, while a forward step, below, ends
    // the walk.
    EXPECT_EQ(walk.step(true), ids.back());
    walk.seek(block->imp()->endMarkerId());
    walk.step();
    EXPECT_TRUE(walk.done());
}

TEST_F(BlockRecord, SwappingIdsTakesTheContentsAlong) {
    const Ids ids = append(*block, 2);
    const KxDbObjectId otherId = addBlock("other");
    // The opened object keeps its contents and takes the other id. Its members and its end marker
    // must therefore name the new id as their owner.
    ASSERT_EQ(block->swapIdWith(otherId), eOk);

    EXPECT_EQ(entitiesOf(*block), ids);
    EXPECT_EQ(kxdbPeek(ids[1])->ownerId(), otherId);
    EXPECT_EQ(kxdbPeek(block->imp()->endMarkerId())->ownerId(), otherId);
    KxDbObjectId found;
    KxDbOpened<KxDbBlockTable>(db.blockTableId(), kForRead)->getAt("part", found);
    // The name stays with the contents as well, so looking up "part" now gives the id that "other"
    // had.
    EXPECT_EQ(found, otherId);
}

TEST_F(BlockRecord, StatusOfAnExternalReferenceFollowsItsReferences) {
    EXPECT_EQ(block->xrefStatus(), KxDb::kXrfNotAnXref);
    block->setIsFromExternalReference(true);
    // The status needs only ids that are live or erased, so plain entities serve as references.
    const Ids references =
        append(*KxDbOpened<KxDbBlockTableRecord>(addBlock("host"), kForWrite), 2);
    for (const KxDbObjectId id : references) EXPECT_EQ(block->imp()->addBlockReferenceId(id), eOk);
    EXPECT_EQ(block->imp()->addBlockReferenceId(references[1]), eDuplicateKey);

    // An erased reference no longer counts. One live reference remains, which makes the block
    // unresolved and not unreferenced.
    erase(references[0]);
    EXPECT_EQ(block->xrefStatus(), KxDb::kXrfUnresolved);
    EXPECT_EQ(block->imp()->removeBlockReferenceId(references[1]), eOk);
    EXPECT_EQ(block->imp()->removeBlockReferenceId(references[1]), eKeyNotFound);
    // The erased id is still in the buffer, yet the block counts as unreferenced once the last
    // live one is removed.
    EXPECT_EQ(block->xrefStatus(), KxDb::kXrfUnreferenced);

    EXPECT_EQ(block->setIsUnloaded(true), eOk);
    EXPECT_EQ(block->xrefStatus(), KxDb::kXrfUnloaded);
    EXPECT_EQ(block->setIsUnloaded(false), eOk);
    EXPECT_FALSE(block->isUnloaded());
    KxDbDatabase another;
    // While the second database exists the block's own is not the current one, and a change of the
    // unloaded state is refused.
    EXPECT_EQ(block->setIsUnloaded(true), eNotCurrentDatabase);
}

TEST_F(BlockRecord, ItsReferencesAreWalkedWithoutTheErasedOnes) {
    const Ids references =
        append(*KxDbOpened<KxDbBlockTableRecord>(addBlock("host"), kForWrite), 3);
    KxDbBlockReferenceIdIterator* made = nullptr;
    KxDbObjectId id;
    // A block without references still gives an iterator, which is done at once and reports
    // eIteratorDone when asked for an id.
    ASSERT_EQ(block->newBlockReferenceIdIterator(made), eOk);
    const std::unique_ptr<KxDbBlockReferenceIdIterator> none(made);
    EXPECT_TRUE(none->done());
    EXPECT_EQ(none->getBlockReferenceId(id), eIteratorDone);

    for (const KxDbObjectId reference : references)
        ASSERT_EQ(block->imp()->addBlockReferenceId(reference), eOk);
    erase(references[1]);
    ASSERT_EQ(block->newBlockReferenceIdIterator(made), eOk);
    const std::unique_ptr<KxDbBlockReferenceIdIterator> walk(made);
    Ids seen;
    for (; !walk->done(); walk->step()) walk->getBlockReferenceId(seen.emplace_back());
    // In the order of the buffer, which lists its newest ids first.
    EXPECT_EQ(seen, (Ids{references[2], references[0]}));

    // Seeking works after the walk has ended. The failed seek of the erased reference then leaves
    // the position where it was, on references[0].
    ASSERT_EQ(walk->seek(references[0]), eOk);
    EXPECT_EQ(walk->seek(references[1]), eKeyNotFound);
    ASSERT_EQ(walk->getBlockReferenceId(id), eOk);
    EXPECT_EQ(id, references[0]);
}

TEST_F(BlockRecord, AnAttributeDefinitionMarksItsBlock) {
    // A plain entity must not set the mark, or the check after the definition would prove nothing.
    append(*block, 1);
    EXPECT_FALSE(block->hasAttributeDefinitions());
    const KxDbOpened definition(new KxDbAttributeDefinition);
    ASSERT_EQ(block->appendKxDbEntity(definition.get()), eOk);
    EXPECT_TRUE(block->hasAttributeDefinitions());
}

TEST_F(BlockRecord, ItsIteratorSeeksOnlyItsOwnEntities) {
    const Ids own = append(*block, 2);
    const Ids other = append(*KxDbOpened<KxDbBlockTableRecord>(addBlock("other"), kForWrite), 1);
    KxDbBlockTableRecordIterator* made = nullptr;
    ASSERT_EQ(block->newIterator(made), eOk);
    const std::unique_ptr<KxDbBlockTableRecordIterator> walk(made);
    // An entity of another block is refused although its id is valid; membership is what is
    // tested.
    EXPECT_EQ(walk->seek(other[0]), eNotInBlock);
    ASSERT_EQ(walk->seek(own[1]), eOk);
    KxDbObjectId id;
    ASSERT_EQ(walk->getEntityId(id), eOk);
    EXPECT_EQ(id, own[1]);
}

TEST_F(BlockRecord, BlockBeginCarriesTheBlockThroughDxf) {
    // Puts the groups that the cases share in front: the two subclass markers (100) with the layer
    // (8) between them.
    const auto blockGroups = [](DxfGroups own) {
        own.insert(own.begin(), {{100, "KxDbEntity"}, {8, "0"}, {100, "KxDbBlockBegin"}});
        return own;
    };
    const DxfGroups plain =
        blockGroups({{2, "PART"}, {70, 2}, {10, KxGePoint3d(1, 2, 3)}, {3, "PART"}, {1, ""}});
    const DxfGroups unloaded = blockGroups(
        {{2, "PART"}, {70, 4}, {71, 1}, {10, KxGePoint3d()}, {3, "PART"}, {1, "part.dwg"}});
    // The id is taken while the block is open. The block is then closed, because the reads below
    // find it by name and change it.
    const KxDbObjectId beginId = block->imp()->beginMarkerId();
    block.close();

    // Only carries the read: what it reads lands on the block named by group 2, and is written out
    // again through that block's own begin marker.
    KxDbBlockBegin begin;
    // The block names a block of the drawing that is read, current in the read's context.
    KxDbLegacyContext* reading = db.imp()->legacyContext();
    for (const DxfGroups& groups : {plain, unloaded}) {
        ASSERT_EQ(readGroups(begin, groups, false, reading), eOk);
        // Follows each read, before the block is written out for the comparison. The second round
        // turns the same block into an external reference.
        ASSERT_EQ(kxdbDxfFixXrefBlocks(db), eOk);
        EXPECT_TRUE(groupsOf(*kxdbPeek(beginId)) == groups);
    }
    // A filer that serves no read has no drawing whose blocks it could name.
    EXPECT_EQ(readGroups(begin, plain), eNoDatabase);
    // Group 2 is required, since without a name there is no block to receive the data; a name the
    // drawing lacks is a different error.
    EXPECT_EQ(readGroups(begin, blockGroups({{70, 0}}), false, reading), eMissingDxfCode);
    EXPECT_EQ(readGroups(begin, blockGroups({{2, "UNKNOWN"}}), false, reading), eInvalidBlockName);
    // An external reference that has lost its path still reads back as it was written.
    const DxfGroups pathless =
        blockGroups({{2, "PART"}, {70, 4}, {10, KxGePoint3d()}, {3, "PART"}, {1, ""}});
    ASSERT_EQ(readGroups(begin, pathless, false, reading), eOk);
    ASSERT_EQ(kxdbDxfFixXrefBlocks(db), eOk);
    EXPECT_TRUE(groupsOf(*kxdbPeek(beginId)) == pathless);
}

TEST_F(BlockRecord, ReadFromDxfItAwaitsItsMarkersAndLosesItsNumber) {
    KxDbOpened read(new KxDbBlockTableRecord);
    ASSERT_EQ(readGroups(*read, recordGroups("KxDbBlockTableRecord", {{2, "*d12"}})), eOk);
    KxDbOpened<KxDbBlockTable>(db.blockTableId(), kForWrite)->add(read.get());
    read->downgradeOpen();
    // Adding a block read from DXF makes no markers for it, because they are to come from the
    // file.
    EXPECT_FALSE(read->imp()->beginMarkerId());

    read->upgradeOpen();
    EXPECT_EQ(read->imp()->postRead(), eOk);
    // The letter is put in capitals and the number 12 of the file is not kept.
    EXPECT_EQ(read->imp()->name(), "*D1");
}

TEST_F(BlockRecord, KeepsOneIndexOfAClass) {
    KxDbObjectId newest;
    // The second index is of the same class and takes the place of the first, so the count stays 1
    // and the newest is the one found.
    for (int i = 0; i < 2; ++i) {
        const KxDbOpened index(new KxDbIndex);
        ASSERT_EQ(block->imp()->addIndex(index.get()), eOk);
        newest = index->objectId();
    }
    EXPECT_EQ(block->imp()->numIndexes(), 1);
    EXPECT_EQ(KxDbOpened(block->imp()->getIndex(KxDbIndex::desc(), kForRead))->objectId(), newest);
    EXPECT_EQ(kxdbPeek<KxDbIndex>(newest)->indexedBlockId(), block->objectId());

    EXPECT_EQ(block->imp()->removeIndex(KxDbIndex::desc()), eOk);
    // Removing the last index also removes the entry that held it in the block's extension
    // dictionary.
    EXPECT_FALSE(kxdbPeek<KxDbDictionary>(block->extensionDictionary())->has("OZRA_INDEX"));
}

TEST_F(BlockRecord, IsWorthAnIndexAboveTheThreshold) {
    // The second round adds to the first, so the block holds 1500 entities and then 1501: the
    // threshold itself is not yet enough.
    for (const auto& [more, isWorthIt] : {std::pair{1500, false}, {1, true}}) {
        append(*block, more);
        // Clears what the appends or the round before left, so that the flags read below come from
        // this check.
        block->imp()->clearContentFlags();
        EXPECT_EQ(block->imp()->checkContentsModified(), eOk);
        EXPECT_EQ(block->imp()->hasBlockState(KxDbImpBlockTableRecord::kWorthAnIndex), isWorthIt);
        EXPECT_TRUE(block->imp()->hasBlockState(KxDbImpBlockTableRecord::kContentsChanged));
    }
}

TEST_F(BlockRecord, IdBufferListsItsNewestChunkFirstAndFilesNoErasedId) {
    // Seventeen is one more than fills the first chunk. The last id starts a second chunk, which
    // is listed first, so index 0 gives ids[16] and index 1 gives ids[0].
    const Ids ids = append(*block, 17);
    KxDbIdBuffer buffer;
    for (const KxDbObjectId id : ids) buffer.append(id);
    EXPECT_EQ(buffer.id(0), ids[16]);
    EXPECT_EQ(buffer.id(1), ids[0]);

    erase(ids[0]);
    KxDbIdBuffer copy;
    // Writing the buffer out and reading it back drops the erased ids[0] and keeps the order of
    // the others, so ids[1] now follows ids[16].
    ASSERT_EQ(refile(buffer, copy), eOk);
    KxDbIdBufferIterator walk(&copy);
    EXPECT_EQ(walk.next(), ids[16]);
    EXPECT_EQ(walk.next(), ids[1]);
    EXPECT_EQ(walk.seek(ids[0]), eKeyNotFound);
}

}  // namespace
