/*
 * Writes objects as records into an in-memory stream, takes them out of memory and opens them by
 * id, so that the open has to read the record back. The fixture's helpers leave a stub that knows
 * a file position but has no object, which is where the reads start. A handle must be closed
 * before its object is paged out, because the object is deleted. Two tests then point the stub at
 * a wrong record or flip bits in the stream and look at the status of the open.
 */
#include "database/core/class_numbers.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/include/block_begin.h"

namespace {

using KxDb::kForRead, KxDb::kForWrite;
using test::Note;

/// A drawing whose input file is in memory.
class ObjectRecord : public test::Drawing {
protected:
    // The database owns the filer after the move, so the raw pointer is taken first.
    ObjectRecord() {
        auto filer = std::make_unique<KxDbBitStreamFiler>();
        file = filer.get();
        file->writeUInt8(0);  // no record can lie at position 0
        database.imp()->setInputFiler(std::move(filer));
    }

    /// Moves an object from memory to the end of the file.
    int64_t pageOut(KxDbObjectId id) {
        // Reading a record back moves the stream, so each write seeks the end again before it
        // notes where the record starts.
        file->seek(0, KxDb::kSeekEnd);
        const int64_t position = file->tell();
        EXPECT_EQ(id->residentObject()->imp()->writeObjectRecord(file), Ozra::eOk);
        forget(id, position);
        return position;
    }

    // Deletes the object, if one is in memory, and leaves the stub with the given position. The
    // object is unbound first and destroyed on return, so it goes without the stub. The position
    // may be that of another object's record.
    static void forget(KxDbObjectId id, int64_t position) {
        const std::unique_ptr<KxDbObject> object(id->residentObject());
        if (object) object->imp()->unbindStub();
        id->setFilePosition(position);
        id->clear(KxDbStub::kChanged);
    }

    KxDbBitStreamFiler* file;
};

TEST_F(ObjectRecord, ComesBackWhenItIsOpened) {
    const KxDbObjectId target = addNote();
    const KxDbObjectId id = addNote("text", target);
    KxDbResBufBuilder data;
    data.append(KxDb::kDxfXDataApplication).setText("OZRA");
    data.append(KxDb::kDxfXDataInt16).value.int16 = 42;
    KxDbOpened<Note> note(id, kForWrite);
    note->setOwnerId(target);
    note->addPersistentReactor(target);
    note->createExtensionDictionary();
    ASSERT_EQ(note->setXData(data.head()), Ozra::eOk);
    const KxDbObjectId dictionary = note->extensionDictionary();
    note.close();
    pageOut(dictionary);
    pageOut(id);

    ASSERT_EQ(note.open(id, kForRead), Ozra::eOk);
    EXPECT_EQ(note->imp()->text, "text");
    EXPECT_EQ(note->imp()->target, target);
    EXPECT_EQ(note->ownerId(), target);
    EXPECT_EQ(note->extensionDictionary(), dictionary);
    EXPECT_EQ(note->imp()->persistentReactors(), KxDbObjectIdArray({target}));
    // The chain starts with the application name, so the number is in the second link.
    EXPECT_EQ(KxDbResBufChain(note->xData("OZRA"))->next->value.int16, 42);
    EXPECT_FALSE(note->isNewObject());
    EXPECT_FALSE(id->has(KxDbStub::kChanged));
}

TEST_F(ObjectRecord, KeepsAnEntitysPropertiesAndLinks) {
    const KxDbObjectId layer = addLayer("WALLS");
    const KxDbObjectId distant = addNote();
    // In the first pass the next entity is the object added right after this one; in the second it
    // is a note from before the loop.
    for (const bool areAdjacent : {true, false}) {
        const KxDbObjectId before = addNote();
        KxDbOpened<KxDbEntity> entity(new KxDbBlockBegin);
        database.addKxDbObject(entity.get());
        const KxDbObjectId id = entity->objectId();
        const KxDbObjectId after = areAdjacent ? addNote() : distant;
        entity->setOwnerId(database.imp()->paperSpaceBlockId());
        entity->setLayer(layer);
        entity->setLinetype("CONTINUOUS");
        entity->setColorIndex(200);
        entity->setLinetypeScale(0.25);
        entity->setVisibility(KxDb::kInvisible);
        entity->imp()->setPrevEntityId(before);
        entity->imp()->setNextEntityId(after);
        entity.close();
        pageOut(id);

        ASSERT_EQ(entity.open(id, kForRead), Ozra::eOk);
        KxDbObjectId links[2];
        entity->imp()->prevEntityId(links[0]);
        entity->imp()->nextEntityId(links[1]);
        EXPECT_EQ(links[0], before);
        EXPECT_EQ(links[1], after);
        EXPECT_TRUE(entity->imp()->isInPaperSpace());
        EXPECT_EQ(entity->layerId(), layer);
        EXPECT_EQ(entity->imp()->linetypeName(), "CONTINUOUS");
        EXPECT_EQ(entity->colorIndex(), 200);
        EXPECT_EQ(entity->linetypeScale(), 0.25);
        EXPECT_EQ(entity->visibility(), KxDb::kInvisible);
    }
}

// Lengths 32744 to 32765 carry the record across the limit of one size word. The second word adds
// two bytes, so the total jumps from at most 32771 to at least 32774 and is never 32772 or 32773.
TEST_F(ObjectRecord, TakesASecondSizeWordWhenItIsLarge) {
    for (size_t length = 0x7FE8; length < 0x7FFE; ++length) {
        const KxDbObjectId id = addNote(std::string(length, 'x'));
        const int64_t position = pageOut(id);
        const int64_t recordSize = file->tell() - position;
        EXPECT_TRUE(recordSize <= 0x7FFF + 4 || recordSize >= 0x8000 + 6) << recordSize;
        EXPECT_EQ(KxDbOpened<Note>(id, kForRead)->imp()->text.size(), length);
    }
}

TEST_F(ObjectRecord, OfAnotherHandleFailsEveryTime) {
    const KxDbObjectId id = addNote();
    forget(id, pageOut(addNote()));
    EXPECT_EQ(KxDbOpened<>(id, kForRead).status(), Ozra::eUnknownHandle);
    EXPECT_EQ(KxDbOpened<>(id, kForRead).status(), Ozra::eUnknownHandle);
}

TEST_F(ObjectRecord, ThatIsDamagedGivesAStatus) {
    const KxDbObjectId id = addNote("text", addNote());
    KxDbOpened<>(id, kForWrite)->addPersistentReactor(addNote());
    const int64_t position = pageOut(id);
    const std::vector<uint8_t> sound(file->stream().bytes().begin(), file->stream().bytes().end());

    int refused = 0;
    // The record is the last in the stream, so its bits run to the end. Bit 13, for example, is
    // flipped in byte 1 with the mask 0x20.
    for (size_t bit = position * 8; bit < sound.size() * 8; ++bit) {
        std::vector<uint8_t> damaged = sound;
        damaged[bit / 8] ^= 1 << bit % 8;
        file->stream().assign(damaged);
        forget(id, position);
        // A flip may go unnoticed; the object then loaded is dropped by forget in the next round.
        if (KxDbOpened<>(id, kForRead)) continue;
        ++refused;
        EXPECT_EQ(id->filePosition(), position);
    }
    EXPECT_GT(refused, 0);
}

TEST_F(ObjectRecord, ClassesKeepTheirNumbersAcrossAGap) {
    KxDbClassDictionary written;
    written.addClassWithNumber(Note::desc(), 500);
    written.addClass(503, "Unknown", "UNKNOWN", "../elsewhere", false, true, 7);
    KxDbBitStreamFiler section;
    ASSERT_EQ(written.dwgOut(&section), Ozra::eOk);

    KxDbClassDictionary read;
    section.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(read.dwgIn(&section), Ozra::eOk);
    EXPECT_EQ(read.classByNumber(500), Note::desc());
    EXPECT_EQ(read.classByNumber(503), nullptr);
    EXPECT_TRUE(read.isEntityClass(503));
    EXPECT_EQ(read.entryByDxfName("UNKNOWN")->proxyFlags, 7);
    // Two classes were added, yet the count equals the highest number, 503.
    EXPECT_EQ(read.count(), 503);

    int32_t number = 0;
    EXPECT_EQ(read.removeClass(Note::desc(), number), Ozra::eOk);
    EXPECT_EQ(read.classByNumber(number), nullptr);
    EXPECT_EQ(read.classNumber(Note::desc()), 500);
}

}  // namespace
