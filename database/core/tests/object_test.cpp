/*
 * Checks the life of an object in a drawing: how opens exclude each other, what reactors hear, how
 * ids are swapped, handed over or forwarded, and how undo, cloning and transactions treat it. The
 * tests open objects by id through a handle that closes them at the end of its scope, and a handle
 * made within one statement closes when that statement ends. Many checks rely on this, since a
 * handle left open would change the answer of the next open.
 */
#include <functional>

#include "database/core/tests/drawing_fixture.h"
#include "database/include/dictionary.h"
#include "database/include/id_mapping.h"
#include "database/include/reactors.h"
#include "database/include/transactions.h"

namespace {

using Object = test::Drawing;
using KxDb::kForNotify, KxDb::kForRead, KxDb::kForWrite;
using test::Note;

// Appends one word per notification, so that a test can compare what was heard, and in which
// order, with a single string.
struct Listener : KxDbEntityReactor {
    void erased(const KxDbObject*, bool erasing) override { log += erasing ? "erased " : "back "; }
    void openedForModify(const KxDbObject*) override { log += "opened "; }
    void modifiedGraphics(const KxDbEntity*) override { log += "graphics "; }
    void objectClosed(KxDbObjectId) override { log += "closed "; }
    void goodbye(const KxDbObject*) override { log += "goodbye "; }
    void modified(const KxDbObject* object) override {
        log += "modified ";
        // Calling an empty std::function throws, so listeners without a callback skip it.
        if (onModified) onModified(object);
    }

    std::string log;
    // Runs inside the notification, after the word is logged, and may open the object or remove
    // the reactor.
    std::function<void(const KxDbObject*)> onModified;
};

TEST_F(Object, OpensExcludeEachOther) {
    const struct {
        KxDb::OpenMode held;
        KxDb::OpenMode asked;
        Ozra::ErrorStatus answer;
    } cases[] = {
        {kForRead, kForRead, Ozra::eOk},
        {kForRead, kForWrite, Ozra::eWasOpenForRead},
        {kForRead, kForNotify, Ozra::eOk},
        {kForWrite, kForRead, Ozra::eWasOpenForWrite},
        {kForWrite, kForWrite, Ozra::eWasOpenForWrite},
        {kForWrite, kForNotify, Ozra::eOk},
        {kForNotify, kForRead, Ozra::eWasOpenForNotify},
        {kForNotify, kForWrite, Ozra::eWasOpenForNotify},
    };
    const KxDbObjectId id = addNote();
    // The holder stays open while the second open is tried. That one closes at the end of its
    // statement, so the holder is again the only opener when isReallyClosing is asked.
    for (const auto& [held, asked, answer] : cases) {
        KxDbOpened<> holder(id, held);
        EXPECT_EQ(KxDbOpened<>(id, asked).status(), answer) << held << asked;
        EXPECT_TRUE(holder->isReallyClosing());
    }
    EXPECT_EQ(KxDbOpened<KxDbDictionary>(id, kForRead).status(), Ozra::eNotThatKindOfClass);
    // Neither the refused opens nor the one of the wrong class may leave the object open.
    EXPECT_FALSE(id->residentObject()->isReadEnabled());
}

// Takes the readers up to the limit, then gives them back by shrinking the vector, whose destroyed
// handles close the object. The upgrade to writing fails with two readers and succeeds with one.
TEST_F(Object, ReadersAreCounted) {
    const KxDbObjectId id = addNote();
    std::vector<KxDbOpened<>> readers(KxDbStub::kMaxReaders);
    for (KxDbOpened<>& reader : readers) ASSERT_EQ(reader.open(id, kForRead), Ozra::eOk);
    EXPECT_EQ(KxDbOpened<>(id, kForRead).status(), Ozra::eAtMaxReaders);

    readers.resize(2);
    EXPECT_EQ(readers[0]->upgradeOpen(), Ozra::eHadMultipleReaders);
    readers.resize(1);
    EXPECT_EQ(readers[0]->upgradeOpen(), Ozra::eOk);
    EXPECT_EQ(readers[0]->erase(), Ozra::eOk);
    // Closes the last handle, now a writer. The object is erased from here on and opens only when
    // the third argument is true.
    readers.clear();
    EXPECT_EQ(KxDbOpened<>(id, kForRead).status(), Ozra::eWasErased);
    EXPECT_EQ(KxDbOpened<>(id, kForRead, true).status(), Ozra::eOk);
}

TEST_F(Object, ALockedLayerRefusesWriters) {
    const KxDbObjectId id = addEntity();
    KxDbOpened<KxDbLayerTableRecord>(database.clayer(), kForWrite)->setIsLocked(true);
    EXPECT_EQ(KxDbOpened<>(id, kForWrite).status(), Ozra::eOnLockedLayer);

    // This call hands out a bare pointer, so the object has to be closed by hand.
    KxDbObject* object = nullptr;
    ASSERT_EQ(kxdbOpenKxDbObjectIgnoreLock(object, id, kForWrite), Ozra::eOk);
    object->close();
}

TEST_F(Object, ReactorsHearOfAWriteOpenInOrder) {
    Listener listener;
    const KxDbObjectId id = addEntity();
    // The entity is already erased when this runs, hence the third argument. During the
    // notification a reader is let in and a writer is refused.
    listener.onModified = [&](const KxDbObject*) {
        EXPECT_EQ(KxDbOpened<>(id, kForRead, true).status(), Ozra::eOk);
        EXPECT_EQ(KxDbOpened<>(id, kForWrite, true).status(), Ozra::eWasNotifying);
    };
    {
        const KxDbOpened<KxDbEntity> entity(id, kForWrite);
        entity->addReactor(&listener);
        // Added twice, the listener must still be heard once: no word occurs twice in the log.
        entity->addReactor(&listener);
        entity->imp()->recordModified();
        entity->erase();
    }
    EXPECT_EQ(listener.log, "opened graphics erased modified closed ");
    // The listener is a local and dies before the fixture's database, which would otherwise say
    // goodbye to it.
    KxDbOpened<>(id, kForRead, true)->removeReactor(&listener);
}

// The first reactor removes itself while it is being told, and the second is an id without an
// object. A walk by index over the shrinking list would step over the watcher, which must hear of
// the change exactly once.
TEST_F(Object, RemovalsDuringANotificationSkipNobody) {
    Listener leaver;
    leaver.onModified = [&](const KxDbObject* object) { object->removeReactor(&leaver); };
    KxDbObjectId gone;
    database.getKxDbObjectId(gone, true, KxDbHandle(0x999));
    const KxDbObjectId watcher = addNote();
    const KxDbObjectId id = addNote();
    {
        const KxDbOpened<> note(id, kForWrite);
        note->addReactor(&leaver);
        note->addPersistentReactor(gone);
        note->addPersistentReactor(watcher);
        note->assertWriteEnabled();
    }
    EXPECT_EQ(KxDbOpened<Note>(watcher, kForRead)->imp()->changesHeard, 1);
    // Three reactors were added and one is left.
    EXPECT_EQ(KxDbOpened<>(id, kForRead)->reactors()->length(), 1);
}

TEST_F(Object, SaysGoodbyeWithItsDatabase) {
    // Declared outside the scope of the other database, so that it is still there when that
    // database is destroyed and says goodbye.
    Listener listener;
    {
        const KxDbDatabase other;
        KxDbOpened<>(other.clayer(), kForRead)->addReactor(&listener);
    }
    EXPECT_EQ(listener.log, "goodbye ");
}

TEST_F(Object, HandsOverItsIdAndItsPlaceInTheList) {
    const KxDbObjectId before = addEntity();
    const KxDbObjectId id = addEntity();
    KxDbOpened<KxDbEntity> old(id, kForWrite);
    old->createExtensionDictionary();
    const KxDbObjectId dictionary = old->extensionDictionary();

    // A note cannot take the place of an entity, and the refusal leaves the old object fit for the
    // next attempt.
    EXPECT_EQ(old->handOverTo(KxDbOpened(new Note).get()), Ozra::eIllegalReplacement);
    const KxDbOpened heir(new KxDbEntity);
    // This status is the answer to a handover that worked: the old object has lost its id and is
    // due for deletion. The checks below therefore ask the heir alone.
    ASSERT_EQ(old->handOverTo(heir.get()), Ozra::eObjectToBeDeleted);
    old.close();

    KxDbObjectId previous;
    heir->imp()->prevEntityId(previous);
    EXPECT_EQ(heir->objectId(), id);
    EXPECT_EQ(previous, before);
    EXPECT_EQ(heir->blockId(), database.imp()->modelSpaceBlockId());
    EXPECT_EQ(heir->extensionDictionary(), dictionary);
    // The dictionary came over without entries, so it can be released.
    EXPECT_EQ(heir->releaseExtensionDictionary(), Ozra::eOk);
}

// The ids change places while the objects stay where they are. The open handle still holds the
// note with the text "first", now under the second id, and its dictionary names that id as owner.
// Opening for writing also shows that the swap left neither the other note nor the dictionary
// open.
TEST_F(Object, SwapsIdsAndLeavesEverythingClosed) {
    const KxDbObjectId first = addNote("first");
    const KxDbObjectId second = addNote("second");
    KxDbOpened<Note> note(first, kForWrite);
    note->createExtensionDictionary();
    ASSERT_EQ(note->swapIdWith(second), Ozra::eOk);

    EXPECT_EQ(note->objectId(), second);
    EXPECT_EQ(KxDbOpened<Note>(first, kForWrite)->imp()->text, "second");
    EXPECT_EQ(KxDbOpened<>(note->extensionDictionary(), kForWrite)->ownerId(), second);
}

TEST_F(Object, AForwardedIdOpensItsTarget) {
    const KxDbObjectId from = addNote("from");
    const KxDbObjectId to = addNote("to");
    ASSERT_EQ(from->forwardTo(to.stub(), false), Ozra::eOk);
    EXPECT_TRUE(from.isSameObjectAs(to));
    EXPECT_EQ(KxDbOpened<Note>(from, kForRead)->imp()->text, "to");
    // Forwarding back would close a loop, from to to and back to from, so it is refused.
    EXPECT_EQ(to->forwardTo(from.stub(), false), Ozra::eInvalidInput);
}

// Builds the chain from, between, to. Calls through an id act on the stub at the end of the chain,
// whereas the calls ending in Own look at one stub alone, which is how the test sees where a mark
// landed.
TEST_F(Object, AForwardedIdMarksAndTellsOfTheEndOfItsChain) {
    const KxDbObjectId from = addNote("from");
    const KxDbObjectId between = addNote("between");
    const KxDbObjectId to = addNote("to");
    ASSERT_EQ(between->forwardTo(to.stub(), false), Ozra::eOk);
    ASSERT_EQ(from->forwardTo(between.stub(), false), Ozra::eOk);
    const KxDbObject* target = to->residentObject();
    ASSERT_NE(target, nullptr);

    for (const KxDbObjectId id : {from, between}) {
        EXPECT_EQ(id->residentObject(), target);
        EXPECT_EQ(id->filePosition(), 0);
        EXPECT_TRUE(id->hasObject());

        // Marked through the chain: only the stub at its end changes.
        to.stub()->setOwn(KxDbStub::kChanged, false);
        to.stub()->setOwn(KxDbStub::kOnFile);
        // A stub inside the chain may carry the mark already, so its state is compared with what
        // it was and not with a fixed value.
        const bool ownChanged = id.stub()->hasOwn(KxDbStub::kChanged);
        id->markChanged();
        EXPECT_TRUE(to.stub()->hasOwn(KxDbStub::kChanged));
        // With the object in memory, a change makes the copy in the file out of date, so the mark
        // takes this flag away.
        EXPECT_FALSE(to.stub()->hasOwn(KxDbStub::kOnFile));
        EXPECT_EQ(id.stub()->hasOwn(KxDbStub::kChanged), ownChanged);
    }

    // The end of the chain waits in the file: it keeps its file state when marked.
    constexpr int64_t kPosition = 1234;
    // Unbinding leaves the stub without its object, so the test owns it from here.
    const std::unique_ptr<KxDbObject> taken(to->residentObject());
    to->unbind();
    to->setFilePosition(kPosition);
    for (const KxDbObjectId id : {from, between, to}) {
        EXPECT_EQ(id->residentObject(), nullptr);
        EXPECT_EQ(id->filePosition(), kPosition);
        EXPECT_TRUE(id->hasObject());
        id->markChanged();
        // Without an object in memory the record is the only copy, so marking must not take this
        // flag away.
        EXPECT_TRUE(to.stub()->hasOwn(KxDbStub::kOnFile));
    }
    // Gone from memory and from the file.
    to->setFilePosition(0);
    // Position 0 stands for no record, so nothing is left to load.
    EXPECT_FALSE(from->hasObject());
    // The object lets go of its stub before the unique_ptr deletes it at the end of the test.
    taken->imp()->unbindStub();
}

TEST_F(Object, CancelTakesBackWhatUndoRecorded) {
    const KxDbObjectId noteId = addNote("before");
    const KxDbObjectId entityId = addEntity();
    database.imp()->setUndoRecording(true);

    // Released from its handle, the object is closed by cancel instead. It stays in memory, so the
    // pointer can still be read afterwards.
    Note* note = KxDbOpened<Note>(noteId, kForWrite).release();
    note->addPersistentReactor(entityId);
    // The text is assigned directly below, past any setter, so the state has to be recorded first
    // for "before" to come back.
    note->imp()->recordModified();
    note->imp()->text = "after";
    note->erase();
    note->cancel();
    EXPECT_EQ(note->imp()->text, "before");
    EXPECT_FALSE(note->isErased());
    EXPECT_TRUE(note->imp()->persistentReactors().isEmpty());

    KxDbEntity* entity = KxDbOpened<KxDbEntity>(entityId, kForWrite).release();
    entity->setColorIndex(1);
    entity->setColorIndex(2);
    entity->cancel();
    // Both changes are taken back, not just the last: the colour is neither 2 nor 1.
    EXPECT_EQ(entity->colorIndex(), KxDb::kColorByLayer);
}

// The target is a plain pointer and is copied along. The extension dictionary belongs to the
// source, so the copy has none.
TEST_F(Object, ACopyTakesPointersButNoOwnership) {
    const KxDbObjectId target = addNote();
    const KxDbOpened<Note> source(addNote("text", target), kForWrite);
    source->createExtensionDictionary();

    const std::unique_ptr<Note> copy(Note::cast(source->clone()));
    EXPECT_EQ(copy->imp()->text, "text");
    EXPECT_EQ(copy->imp()->target, target);
    EXPECT_TRUE(copy->extensionDictionary().isNull());
}

TEST_F(Object, RefusalsMoveNothing) {
    KxDbOpened<Note> note(addNote(), kForWrite);
    EXPECT_EQ(note->removePersistentReactor(addNote()), Ozra::eNullIterator);
    ASSERT_EQ(note->createExtensionDictionary(), Ozra::eOk);
    const KxDbObjectId dictionary = note->extensionDictionary();
    EXPECT_EQ(note->createExtensionDictionary(), Ozra::eAlreadyInDb);
    KxDbObjectId entry;
    // One entry is enough to make the dictionary refuse its release.
    KxDbOpened<KxDbDictionary>(dictionary, kForWrite)
        ->setAt("KEY", KxDbOpened(new Note).get(), entry);
    EXPECT_EQ(note->releaseExtensionDictionary(), Ozra::eDictionaryNotEmpty);
    EXPECT_EQ(note->extensionDictionary(), dictionary);

    const KxDbOpened outside(new Note);
    EXPECT_EQ(outside->createExtensionDictionary(), Ozra::eNoDatabase);
    EXPECT_TRUE(outside->isNewObject());
}

TEST_F(Object, IsDeepClonedOncePerOperation) {
    const KxDbOpened<Note> note(addNote("text"), kForRead);
    KxDbIdMapping mapping;
    KxDbObject* clone = nullptr;
    EXPECT_EQ(note->deepClone(nullptr, clone, mapping), Ozra::eCloneHasNoOwner);

    const KxDbOpened<KxDbDictionary> owner(database.namedObjectsDictionaryId(), kForWrite);
    ASSERT_EQ(database.imp()->beginDeepClone(mapping, KxDb::kCloneCopy, &database, &database),
              Ozra::eOk);
    // The clone comes back open and is closed by the test. The second call in the same operation
    // finds the note already cloned: it succeeds and sets the pointer, which still held the first
    // clone, to null.
    ASSERT_EQ(note->deepClone(owner.get(), clone, mapping), Ozra::eOk);
    EXPECT_EQ(Note::cast(clone)->imp()->text, "text");
    clone->close();
    EXPECT_EQ(note->deepClone(owner.get(), clone, mapping), Ozra::eOk);
    EXPECT_EQ(clone, nullptr);
    database.imp()->abortDeepClone(mapping);
}

// The note is not an entity, so a block refuses to own its clone, and no clone is handed out.
TEST_F(Object, IsNoPrimaryCloneInABlock) {
    const KxDbOpened<Note> note(addNote(), kForRead);
    const KxDbOpened<KxDbBlockTableRecord> space(database.imp()->modelSpaceBlockId(), kForWrite);
    KxDbIdMapping mapping;
    ASSERT_EQ(database.imp()->beginDeepClone(mapping, KxDb::kCloneCopy, &database, &database),
              Ozra::eOk);
    KxDbObject* clone = nullptr;
    EXPECT_EQ(note->deepClone(space.get(), clone, mapping), Ozra::eIllegalEntityType);
    EXPECT_EQ(clone, nullptr);
    database.imp()->abortDeepClone(mapping);
}

TEST_F(Object, TranslationPointsAtTheClones) {
    const KxDbObjectId original = addNote();
    const KxDbObjectId clone = addNote();
    KxDbIdMapping mapping;
    // The mapping is filled by hand here, without a deep clone operation, so it needs its database
    // set.
    mapping.setDestDb(&database);
    ASSERT_EQ(mapping.assign(KxDbIdPair(original, clone, true)), Ozra::eOk);
    EXPECT_EQ(mapping.assign(KxDbIdPair(original, original)), Ozra::eHandleExists);

    const KxDbOpened<Note> note(addNote("", original), kForWrite);
    EXPECT_EQ(note->imp()->translateIds(mapping, true, true, false), Ozra::eOk);
    EXPECT_EQ(note->imp()->target, clone);
    // The new owner is not in the mapping, and the call below, with false as its second argument,
    // fails on that.
    note->setOwnerId(addNote());
    EXPECT_EQ(note->imp()->translateIds(mapping, false, true, false), Ozra::eOwnerNotCloned);
}

TEST_F(Object, StaysOpenUntilTheOutermostTransactionEnds) {
    const KxDbObjectId id = addNote();
    KxTransactionManager& manager = *kxdbTransactionManager();
    KxTransaction* outer = manager.startTransaction();
    KxTransaction* inner = manager.startTransaction();

    KxDbObject* object = nullptr;
    // Only the innermost transaction may fetch objects, and the refusal comes before anything is
    // opened.
    EXPECT_EQ(outer->getObject(object, id, kForWrite), Ozra::eNotInnermostTransaction);
    ASSERT_EQ(inner->getObject(object, id, kForWrite), Ozra::eOk);
    // Ends the inner transaction. The object passes to the outer one and stays open for writing
    // until that ends as well.
    manager.endTransaction();
    EXPECT_TRUE(object->isWriteEnabled());
    manager.endTransaction();
    EXPECT_FALSE(object->isReadEnabled());
    EXPECT_EQ(manager.endTransaction(), Ozra::eNoTransaction);
}

}  // namespace
