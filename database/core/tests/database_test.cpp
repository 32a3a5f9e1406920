/*
 * Tests a whole drawing database: the contents a new one starts with, the statuses an empty one
 * returns, handle allocation, reactors, clean-up of a temporary file and memory use. Most tests
 * work on the fixture's ready database and fill it through addNote and addEntity, which return ids
 * of objects already closed again. Those that need a database without standard contents, or one
 * that ends within the test, build their own with KxDbDatabase(false).
 */
#include <malloc.h>

#include "database/core/filers/bit_stream_filer.h"
#include "database/core/tests/drawing_fixture.h"
#include "database/include/dictionary.h"
#include "database/include/mline_style.h"
#include "database/include/reactors.h"
#include "database/tables/table_kinds_impl.h"
#include "tests/support/scratch_folder.h"

namespace {

using Database = test::Drawing;
using KxDb::kForRead, KxDb::kForWrite;

// Joins the record names in the iterator's order, so the tests that use it check order as well as
// content.
std::string namesIn(KxDbObjectId tableId) {
    const KxDbOpened<KxDbSymbolTable> table(tableId, kForRead);
    KxDbSymbolTableIterator* made = nullptr;
    table->newIterator(made);

    std::string names;
    // The unique_ptr takes over the iterator that newIterator handed out through a raw pointer,
    // and deletes it when the loop ends.
    for (const std::unique_ptr<KxDbSymbolTableIterator> walk(made); !walk->done(); walk->step()) {
        KxDbObjectId id;
        const char* name = nullptr;
        walk->getRecordId(id);
        KxDbOpened<KxDbSymbolTableRecord>(id, kForRead)->getName(name);
        // A space follows each name, the last one too, which is why expected strings such as "0 "
        // end in a space.
        names += std::string(name) + ' ';
    }
    return names;
}

TEST_F(Database, ANewDrawingHasItsStandardContents) {
    EXPECT_EQ(database.blockTableId().handle().text(), "1");
    EXPECT_EQ(database.namedObjectsDictionaryId().handle().text(), "C");
    EXPECT_EQ(namesIn(database.blockTableId()), "*MODEL_SPACE *PAPER_SPACE ");
    EXPECT_EQ(namesIn(database.linetypeTableId()), "BYBLOCK BYLAYER CONTINUOUS ");
    EXPECT_EQ(namesIn(database.layerTableId()), "0 ");
    EXPECT_EQ(namesIn(database.textStyleTableId()), "STANDARD ");
    EXPECT_EQ(namesIn(database.dimStyleTableId()), "STANDARD ");
    EXPECT_EQ(namesIn(database.regAppTableId()), "OZRA ");
    EXPECT_EQ(namesIn(database.viewportTableId()), "*ACTIVE ");

    const KxDbOpened<KxDbLayerTableRecord> layer(database.clayer(), kForRead);
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_EQ(layer->linetypeObjectId(),
              database.imp()->header().standardRecords().continuousLinetype);
    EXPECT_EQ(KxDbOpened<KxDbMlineStyle>(database.cmlstyleID(), kForRead)->numElements(), 2);
    EXPECT_TRUE(database.imp()->isCurrent());
}

TEST_F(Database, ANewDrawingIsClosedAndPassesItsChecks) {
    for (const KxDbStub* stub : *database.imp()->handleTable()) {
        // An object left open for reading by the construction of the drawing would show up here,
        // reported by its handle.
        EXPECT_FALSE(stub->residentObject()->isReadEnabled()) << stub->handle().text();
    }
    EXPECT_EQ(database.imp()->checkStandardRecords(), Ozra::eOk);
    EXPECT_EQ(database.imp()->checkStandardObjects(), Ozra::eOk);
}

TEST_F(Database, AnEmptyOneAnswersWithStatuses) {
    KxDbDatabase empty(false);
    KxDbBlockTable* table = nullptr;
    KxDbObjectId id;
    EXPECT_EQ(empty.getBlockTable(table, kForRead), Ozra::eNullObjectId);
    EXPECT_EQ(empty.getKxDbObjectId(id, false, KxDbHandle(1)), Ozra::eUnknownHandle);
    EXPECT_EQ(empty.imp()->checkStandardObjects(), Ozra::eMissingStandardTableOrRecord);

    KxDbEntity entity;
    // A bare entity is refused here; addEntity gets one into the database by appending it to a
    // block table record instead.
    EXPECT_EQ(empty.addKxDbObject(id, &entity), Ozra::eWrongObjectType);
    EXPECT_EQ(empty.addKxDbObject(id, nullptr), Ozra::eNullObjectPointer);
}

TEST_F(Database, ATableOfAnotherClassIsRefusedAndLeftClosed) {
    const KxDbObjectId note = addNote();
    // Makes the header name a note as its layer table, so that the getter meets an object of the
    // wrong class. It must then hand out no pointer and leave the note closed.
    database.imp()->header().setLayerTableId(note, nullptr);
    KxDbLayerTable* table = nullptr;
    EXPECT_EQ(database.getLayerTable(table, kForRead), Ozra::eNotThatKindOfClass);
    EXPECT_EQ(table, nullptr);
    EXPECT_FALSE(note->residentObject()->isReadEnabled());
}

TEST_F(Database, DeletesOnlyTheTemporaryInputFileThatItMade) {
    const test::ScratchFolder folder;
    const std::string given = folder.write("given.kx$", "drawing");
    const std::string made = folder.write("made.kx$", "drawing");
    {
        KxDbDatabase opened(false);
        opened.imp()->setInputFiler(std::make_unique<KxDbBitStreamFiler>());
        KxDbDatabase copied(false);
        // Only this call passes a path along with the filer, and that file is the one deleted.
        // Both databases end with this block, so the files are looked at after it.
        copied.imp()->setInputFiler(std::make_unique<KxDbBitStreamFiler>(), made);
    }
    EXPECT_TRUE(std::filesystem::exists(given));
    EXPECT_FALSE(std::filesystem::exists(made));
}

TEST_F(Database, ASeedThatIsTooLowReusesNoHandle) {
    const KxDbHandle next = database.handseed();
    // Handle 1 already belongs to the block table, so following this seed would give out a used
    // handle. The next object must still get the handle that was due before the call.
    database.setHandseed(KxDbHandle(1));
    EXPECT_EQ(addNote().handle(), next);
    EXPECT_EQ(database.imp()->classNumber(test::Note::desc()), 500);
}

TEST_F(Database, ReactorsHearOfOwnedObjects) {
    struct Listener : KxDbDatabaseReactor {
        void objectAppended(const KxDbDatabase*, const KxDbObject*) override { log += "appended "; }
        void objectErased(const KxDbDatabase*, const KxDbObject*, bool) override {
            log += "erased";
        }
        std::string log;
    } listener;
    database.addReactor(&listener);
    KxDbOpened<>(addEntity(), kForWrite)->erase();
    // The database belongs to the fixture and outlives the local listener, so it must not keep a
    // pointer to it.
    database.removeReactor(&listener);
    EXPECT_EQ(listener.log, "appended erased");
}

TEST_F(Database, AResidentEntityIsSmall) {
    constexpr size_t kCount = 100'000;
    // What is left of 300 bytes beside the two points of a line, and a pointer to its extrusion.
    constexpr size_t kBudget = 300 - 2 * sizeof(KxGePoint3d) - sizeof(void*);

    // The difference in heap bytes in use is averaged over all the entities, so it includes what
    // the drawing itself grows by to hold them. With 24-byte points and 8-byte pointers the budget
    // is 300 - 48 - 8 = 244 bytes.
    const size_t before = mallinfo2().uordblks;
    for (size_t i = 0; i < kCount; ++i) addEntity();
    EXPECT_LE((mallinfo2().uordblks - before) / kCount, kBudget);
}

}  // namespace
