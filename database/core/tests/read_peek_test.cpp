/*
 * Compares a read through KxDbReadPeek with one through KxDbOpened, the whole road, and expects no
 * difference that anyone outside could see. readBy performs the read in either way and returns two
 * Seen snapshots, one taken while the read is held and one after it has ended. The first test
 * repeats this for objects in many open states, the second for things done to the entity during
 * the read. A Listener attached to the object adds the notifications, in their order, to what is
 * compared.
 */
#include <functional>
#include <memory>
#include <string>

#include "database/core/stub.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/include/circle.h"
#include "database/include/line.h"
#include "database/include/reactors.h"
#include "database/include/read_peek.h"
#include "database/include/transactions.h"

namespace {

using ReadPeek = test::Drawing;
using KxDb::kForNotify, KxDb::kForRead, KxDb::kForWrite;

// Writes each notification it gets as a word into one string, so that comparing two logs compares
// the order of the calls as well as their number.
struct Listener : KxDbEntityReactor {
    void openedForModify(const KxDbObject*) override { log += "opened "; }
    void modified(const KxDbObject*) override { log += "modified "; }
    void erased(const KxDbObject*, bool erasing) override { log += erasing ? "erased " : "back "; }
    void objectClosed(KxDbObjectId) override { log += "closed "; }

    std::string log;
};

/// Everything of an object's open state that anyone could see.
struct Seen {
    Ozra::ErrorStatus status = Ozra::eOk;
    // Compared by address, so two snapshots of different objects differ unless this is cleared
    // first.
    const KxDbObject* object = nullptr;
    uint32_t state = 0;
    uint16_t stubFlags = 0;
    int readers = 0;
    // What another opener is told while the read is held. Both answers stay eOk when the read
    // itself was refused, as nobody is asked then.
    Ozra::ErrorStatus writeAnswer = Ozra::eOk;
    Ozra::ErrorStatus readAnswer = Ozra::eOk;
    std::string heard;

    // Compares every field, so a field added to Seen takes part in all the checks below without
    // further work.
    bool operator==(const Seen&) const = default;
};

constexpr int kStateBits = 32;
constexpr int kStubFlagBits = 16;

// Fills in only the state, the stub flags and the reader count. A null id leaves them at zero, and
// an object that is not resident leaves just the state at zero.
void noteStateOf(KxDbObjectId id, Seen& seen) {
    if (!id) return;
    if (const KxDbObject* object = id->residentObject()) {
        for (int bit = 0; bit < kStateBits; ++bit) {
            // The state is asked for bit by bit through hasState and put together again, so a
            // difference in any of the 32 bits shows, whether or not it has a name.
            if (object->imp()->hasState(1u << bit)) seen.state |= 1u << bit;
        }
    }
    for (int bit = 0; bit < kStubFlagBits; ++bit) {
        if (id->has(static_cast<uint16_t>(1u << bit))) seen.stubFlags |= 1u << bit;
    }
    seen.readers = id->readers();
}

// Leaves status, object and both answers at their defaults, so its results compare well with each
// other but not with a snapshot taken during a read.
Seen seenNow(KxDbObjectId id, const Listener& listener) {
    Seen seen;
    noteStateOf(id, seen);
    seen.heard = listener.log;
    return seen;
}

/// What a read held by `Road` shows while it is held (what others are answered then, too), and
/// after it ends.
template <class Road>
std::pair<Seen, Seen> readBy(KxDbObjectId id, const Listener& listener,
                             const std::function<void(KxDbEntity*)>& meanwhile) {
    Seen during;
    {
        // The lambda hides that only one of the two types takes an open mode here. Its result is
        // built directly in road, without a copy or a move, so the read begins once and ends with
        // the enclosing block.
        Road road = [&] {
            if constexpr (std::is_same_v<Road, KxDbReadPeek>) {
                return KxDbReadPeek(id);
            } else {
                return KxDbOpened<KxDbEntity>(id, kForRead);
            }
        }();
        during.status = road.status();
        during.object = road.get();
        // Runs before the others are asked, so that their answers show the state that the action
        // has left, such as an upgrade to write.
        if (road && meanwhile) meanwhile(road.get());
        if (road) {
            // Each attempt is a temporary that ends with its statement: one that succeeds is
            // closed again before the next begins and before the readers are counted.
            during.writeAnswer = KxDbOpened<>(id, kForWrite).status();
            during.readAnswer = KxDbOpened<>(id, kForRead).status();
        }
        // Has to stay inside the block, where road is still alive.
        noteStateOf(id, during);
        during.heard = listener.log;
    }
    // The block has ended, so this second snapshot shows what closing the read left behind and let
    // the listener hear.
    return {during, seenNow(id, listener)};
}

/// Puts an entity into a state, and holds it there until it goes.
using Holder = std::shared_ptr<void>;

Holder holding(KxDbOpened<>&& open) {
    // The shared pointer to void remembers how to destroy what it was made with, so the object is
    // closed when the last Holder goes.
    return std::make_shared<KxDbOpened<>>(std::move(open));
}

TEST_F(ReadPeek, AReadInPlaceShowsAndLeavesWhatTheWholeRoadDoes) {
    KxTransactionManager& transactions = *kxdbTransactionManager();
    auto addLine = [&] {
        const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(),
                                                     kForWrite);
        const KxDbOpened line(new KxDbLine({0, 0, 0}, {1, 2, 0}));
        EXPECT_EQ(space->appendKxDbEntity(line.get()), Ozra::eOk);
        // The id is taken before the two opens end, so the caller gets the id of a line that is
        // already closed.
        return line->objectId();
    };
    auto addCircle = [&] {
        const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(),
                                                     kForWrite);
        const KxDbOpened circle(new KxDbCircle({0, 0, 0}, {0, 0, 1}, 2));
        EXPECT_EQ(space->appendKxDbEntity(circle.get()), Ozra::eOk);
        return circle->objectId();
    };
    auto readers = [](KxDbObjectId id, int count) {
        // All the opens live in one shared vector and end together. With a count of kMaxReaders,
        // no further reader fits.
        auto opens = std::make_shared<std::vector<KxDbOpened<>>>(count);
        for (KxDbOpened<>& open : *opens) open.open(id, kForRead);
        return Holder(opens);
    };
    auto inTransaction = [&](KxDbObjectId id, KxDb::OpenMode mode) {
        KxDbObject* object = nullptr;
        transactions.startTransaction()->getObject(object, id, mode);
        // The deleter ends the transaction and does not delete the object. It runs even if
        // getObject gave a null pointer, so a started transaction is ended in any case.
        return Holder(object, [&](void*) { transactions.endTransaction(); });
    };

    const struct {
        const char* name;
        std::function<KxDbObjectId()> make;
        // Brings the object into its state, for as long as the Holder lives. Null leaves the
        // object closed.
        std::function<Holder(KxDbObjectId)> hold;
        bool isInPlace;
    } cases[] = {
        {"a line nobody has open", addLine, nullptr, true},
        {"a circle nobody has open", addCircle, nullptr, true},
        {"a line open for read", addLine, [&](auto id) { return readers(id, 1); }, true},
        {"a line with one reader short of the most", addLine,
         [&](auto id) { return readers(id, KxDbStub::kMaxReaders - 1); }, true},
        {"a line with the most readers", addLine,
         [&](auto id) { return readers(id, KxDbStub::kMaxReaders); }, false},
        {"a line open for write", addLine,
         [](auto id) { return holding(KxDbOpened<>(id, kForWrite)); }, false},
        {"a line open for notify", addLine,
         [](auto id) { return holding(KxDbOpened<>(id, kForNotify)); }, false},
        // A transaction reads as any reader does.
        {"a line read in a transaction", addLine,
         [&](auto id) { return inTransaction(id, kForRead); }, true},
        {"a line resident in a transaction", addLine,
         [](auto id) {
             // Sets the flag directly, without a transaction, so that this one bit is tested
             // alone. The deleter takes it back before the next case.
             KxDbImpObject* imp = id->residentObject()->imp();
             imp->setState(KxDbImpObject::kTransactionResident);
             return Holder(imp, [](void* held) {
                 static_cast<KxDbImpObject*>(held)->setState(KxDbImpObject::kTransactionResident,
                                                             false);
             });
         },
         false},
        {"a line written in a transaction", addLine,
         [&](auto id) { return inTransaction(id, kForWrite); }, false},
        {"an erased line", addLine,
         [](auto id) {
             // Being erased lasts beyond the open, so there is nothing to hold and the Holder is
             // empty.
             KxDbOpened<>(id, kForWrite)->erase();
             return Holder();
         },
         false},
        {"an entity of a class not marked", [&] { return addEntity(); }, nullptr, false},
        {"an object that is no entity", [&] { return addNote(); }, nullptr, false},
        {"no object", [] { return KxDbObjectId(); }, nullptr, false},
    };
    for (const auto& [name, make, hold, isInPlace] : cases) {
        const KxDbObjectId id = make();
        Listener listener;
        // Attached before hold runs, since afterwards the object may be erased or open in a way
        // that refuses others. The log is then cleared of anything that attaching caused.
        if (id && id->residentObject()) KxDbOpened<>(id, kForNotify)->addReactor(&listener);
        listener.log.clear();
        {
            // Lives through all the reads of the case and ends before the listener is removed.
            const Holder held = hold ? hold(id) : Holder();
            const Seen before = seenNow(id, listener);

            const auto whole = readBy<KxDbOpened<KxDbEntity>>(id, listener, nullptr);
            bool wasInPlace = false;
            // Despite its name, wasInPlace is set whenever the entity was handed out, in place or
            // not. The check below therefore compares it with the status.
            const auto peek =
                readBy<KxDbReadPeek>(id, listener, [&](KxDbEntity*) { wasInPlace = true; });
            // The log runs on from the first read to the second, so equality here also means that
            // ending the first read added no notification.
            EXPECT_EQ(peek.first, whole.first) << name;
            EXPECT_EQ(peek.second, whole.second) << name;
            // A read taken in place leaves nothing behind.
            if (isInPlace) {
                EXPECT_EQ(peek.second, before) << name;
            }
            EXPECT_EQ(KxDbReadPeek(id).isInPlace(), isInPlace) << name;
            EXPECT_EQ(wasInPlace, peek.first.status == Ozra::eOk) << name;
        }
        if (id && id->residentObject()) {
            // The listener is a local of this round and must be detached before it goes. The last
            // argument lets the open reach an erased object, which one of the cases leaves.
            KxDbOpened<>(id, kForNotify, true)->removeReactor(&listener);
        }
    }
}

// The actions change the entity, so each road gets a fresh line of its own, with its own listener.
// Index 0 is the whole road and index 1 the peek throughout.
TEST_F(ReadPeek, WhatIsDoneWithTheEntityWhileItIsReadEndsAsOnTheWholeRoad) {
    const struct {
        const char* name;
        std::function<void(KxDbEntity*)> meanwhile;
    } cases[] = {
        {"read again and closed",
         [](KxDbEntity* line) { KxDbOpened<>(line->objectId(), kForRead); }},
        {"upgraded and erased",
         [](KxDbEntity* line) {
             EXPECT_EQ(line->upgradeOpen(), Ozra::eOk);
             line->erase();
         }},
        {"upgraded, changed and downgraded",
         [](KxDbEntity* line) {
             EXPECT_EQ(line->upgradeOpen(), Ozra::eOk);
             line->setColorIndex(3);
             // After this the entity is open for read once more, so the read ends from another
             // state than in the case below, which ends while still open for write.
             EXPECT_EQ(line->downgradeOpen(), Ozra::eOk);
         }},
        {"upgraded and changed",
         [](KxDbEntity* line) {
             EXPECT_EQ(line->upgradeOpen(), Ozra::eOk);
             line->setColorIndex(5);
         }},
    };
    for (const auto& [name, meanwhile] : cases) {
        std::pair<Seen, Seen> roads[2];
        KxDbObjectId ids[2];
        for (int road = 0; road < 2; ++road) {
            const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(),
                                                         kForWrite);
            KxDbOpened line(new KxDbLine({0, 0, 0}, {1, 2, 0}));
            ASSERT_EQ(space->appendKxDbEntity(line.get()), Ozra::eOk);
            ids[road] = line->objectId();
        }
        Listener listeners[2];
        for (int road = 0; road < 2; ++road) {
            KxDbOpened<>(ids[road], kForNotify)->addReactor(&listeners[road]);
            listeners[road].log.clear();
        }
        roads[0] = readBy<KxDbOpened<KxDbEntity>>(ids[0], listeners[0], meanwhile);
        roads[1] = readBy<KxDbReadPeek>(ids[1], listeners[1], meanwhile);
        // The two lines differ in their stubs' handles only.
        roads[0].first.object = roads[1].first.object = nullptr;
        EXPECT_EQ(roads[1].first, roads[0].first) << name;
        EXPECT_EQ(roads[1].second, roads[0].second) << name;
        // Two empty logs would also be equal, so silence is allowed only in the case that changes
        // nothing. That case is found by its text, which must stay the same in both places.
        EXPECT_FALSE(roads[1].second.heard.empty() && std::string(name) != "read again and closed")
            << name;
        for (int road = 0; road < 2; ++road) {
            KxDbOpened<>(ids[road], kForNotify, true)->removeReactor(&listeners[road]);
        }
    }
}

}  // namespace
