// Reads that overlap in time: each drawing comes out as it does when it is read alone.

#include "database/annotation/dim_style_data.h"
#include "database/annotation/hatch/hatch_impl.h"
#include "database/annotation/text/shape_impl.h"
#include "database/core/database_impl.h"
#include "database/core/entity_impl.h"
#include "database/core/filers/bit_stream_filer.h"
#include "database/core/filers/object_from_resbufs.h"
#include "database/core/legacy/drawing_context.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/core/legacy/scanner.h"
#include "database/core/legacy/table_index.h"
#include "database/entities/current_space.h"
#include "database/entities/overall_viewport.h"
#include "database/fileio/dxf/object_reader.h"
#include "database/fileio/dxf/read_state.h"
#include "database/fileio/dxf/reader.h"
#include "database/fileio/legacy/entity_codec.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/fileio/legacy/ucs_transforms.h"
#include "database/fileio/tests/file_fixture.h"
#include "database/fileio/tests/r12_file.h"
#include "database/include/block_reference.h"
#include "database/include/block_table.h"
#include "database/include/current_drawing.h"
#include "database/include/dim_style_table.h"
#include "database/include/entity.h"
#include "database/include/fcf.h"
#include "database/include/hatch.h"
#include "database/include/layer_table.h"
#include "database/include/leader.h"
#include "database/include/line.h"
#include "database/include/linetype_table.h"
#include "database/include/mtext.h"
#include "database/include/opened.h"
#include "database/include/shape.h"
#include "database/include/text.h"
#include "database/include/text_style_table.h"
#include "database/include/view_table.h"
#include "database/runtime/drawing_save.h"
#include "database/runtime/modules/dynamic_linker_impl.h"
#include "database/runtime/number_text.h"
#include "database/tables/new_record_defaults.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/view_params.h"
#include "database/tables/vx_table.h"
#include "database/vectorize/tests/font_files.h"

namespace {

/// A new drawing made while `context` is in use, as a read in that context makes it.
std::unique_ptr<KxDbDatabase> drawingMadeIn(KxDbLegacyContext& context) {
    // The guard lives as long as this call, so once the drawing is returned the context that was
    // in use before is in use again. A test can then make a second drawing in that outer context,
    // and each of the two is current in a context of its own.
    const KxDbLegacyContext::Use use(context);
    return std::make_unique<KxDbDatabase>();
}

/// Names `record`, adds it to the table `tableId` and answers its id.
template <class Table, class Record>
KxDbObjectId addRecord(KxDbObjectId tableId, Record* record, const char* name) {
    // The record must come from new: `opened` holds it while it is named and added, and closes it
    // on return, so a caller that needs it again opens it by the id. When the table does not open,
    // the test fails and the id comes back null. The checks are EXPECT because an ASSERT cannot
    // stand in a function that returns a value.
    const KxDbOpened<Table> table(tableId, KxDb::kForWrite);
    const KxDbOpened opened(record);
    opened->setName(name);
    KxDbObjectId id;
    EXPECT_TRUE(table);
    if (table) {
        EXPECT_EQ(table->add(id, opened.get()), Ozra::eOk);
    }
    return id;
}

// The tests share one pattern: take the text of a drawing read alone, let a second read, write or
// drawing come between the steps of the first, then compare. A KxDbLegacyContext holds the state
// of one read, and a Use guard says which context is in use. The helpers pass drawings through the
// fixture's `db`, on which readDxf, contents and savedDxf work, so a drawing that must live
// through such a call has to be moved out of `db` first.
class SeparateReads : public FileTest {
protected:
    /// A drawing of its own, written as a release-13 or -14 file, whose objects are read as they
    /// are opened.
    std::string drawingFile(const char* name, const std::string& entities, int version) {
        // readDxf leaves its drawing in `db`, which is then written to the path and dropped, so
        // that the drawing made here is gone before a test reads the file.
        EXPECT_EQ(readDxf(dxfText(release12Groups(entities))), Ozra::eOk) << messages;
        const std::string path = pathOf(name);
        EXPECT_EQ(kxdbReplaceDrawingFile(*db, path.c_str(), version, 0), Ozra::eOk);
        db.reset();
        return path;
    }

    // The mode decides how far the read goes. Tests that stop half way pass kShareReading, open
    // the entities one by one and end with closeInput. Those that want the whole drawing at once
    // pass kShareAll and hand the result straight to contentsOf.
    static std::unique_ptr<KxDbDatabase> opened(const std::string& path, int mode) {
        auto database = std::make_unique<KxDbDatabase>(false);
        EXPECT_EQ(database->readDwgFile(path.c_str(), mode), Ozra::eOk) << path;
        return database;
    }

    /// All of a drawing but its header, as DXF, and what its header says of its units and layer.
    std::string contentsOf(std::unique_ptr<KxDbDatabase> database) {
        // Taking the drawing by value ends its life here: it replaces whatever `db` held, is
        // dumped and then deleted, so one drawing can be compared once. A test that still needs
        // the drawing in `db` must move it away before it calls this.
        db = std::move(database);
        const std::string text = contents();
        const std::string header = savedDxf();
        db.reset();
        // The saved text is cut at the first "ENTITIES", which leaves the header and what follows
        // it up to there. Were the word not found, substr would take the whole text. Clock values
        // are removed from this part because they differ between two saves of equal drawings.
        return dxfWithoutClocks(header.substr(0, header.find("ENTITIES"))) + text;
    }

    // Gives the text that a later, overlapped read has to match, so it is called when no other
    // read is half done.
    std::string aloneFrom(const std::string& path) {
        return contentsOf(opened(path, KxDbDatabase::kShareAll));
    }

    std::string aloneFromDxf(const std::string& text) {
        EXPECT_EQ(readDxf(text), Ozra::eOk) << messages;
        // The move empties `db` into the parameter before contentsOf puts the drawing back into
        // `db`, so passing the member to a method that assigns the same member does no harm.
        return contentsOf(std::move(db));
    }

    /// Opens the next entity of those left, which its drawing reads from its file then.
    static bool openNext(std::vector<KxDbObjectId>& left) {
        // Entities are taken from the back, so they are opened in the reverse of the order in
        // which membersOf gave them. The id is popped whether or not the entity opened, so a loop
        // on this method ends even when an open fails. The false for an empty list serves as the
        // loop condition.
        if (left.empty()) return false;
        const KxDbOpened<KxDbEntity> entity(left.back(), KxDb::kForRead);
        left.pop_back();
        EXPECT_TRUE(entity);
        return true;
    }

    std::vector<KxDbObjectId> modelSpaceOf(KxDbDatabase& database) const {
        return membersOf(database.imp()->modelSpaceBlockId());
    }
};

// Every group begins with a space, so results can be joined to each other or to other entities
// without a separator. For example pointsAlong(2, "WALL", 1) gives " 0=POINT 8=WALL 10=0
// 20=1.000000 0=POINT 8=WALL 10=1 20=1.000000". A count of zero gives an empty string.
std::string pointsAlong(int count, const char* layer, double y) {
    std::string entities;
    for (int index = 0; index < count; ++index) {
        entities += " 0=POINT 8=" + std::string(layer) + " 10=" + std::to_string(index) +
                    " 20=" + std::to_string(y);
    }
    return entities;
}

// Large enough that a read stopped at half its entities has many behind it and many still to come.
constexpr int kPoints = 200;

// One read is stopped half way, two others of different formats run from start to end, and then
// the first goes on. All three must give the text they gave alone.
TEST_F(SeparateReads, XrefsReadInTheMiddleOfAReadChangeNeither) {
    // The drawings differ in file version, in layer and in the y of their points, so a value that
    // passed from one read to another would show in the compared text.
    const std::string host =
        drawingFile("host.dwg", kSampleEntities + pointsAlong(kPoints, "WALL", 1), kDwgVersionR14);
    const std::string xref =
        drawingFile("xref.dwg", pointsAlong(kPoints, "NEW", 2) + " 0=TEXT 8=0 10=0 20=0 40=1 1=x",
                    kDwgVersionR13);
    const std::string releaseTwelve = dxfText(release12Groups(pointsAlong(kPoints / 2, "R12", 3)));
    // The three expected texts are taken before the overlapping begins, since each of these calls
    // reads a whole drawing through `db`.
    const std::string hostAlone = aloneFrom(host);
    const std::string xrefAlone = aloneFrom(xref);
    const std::string releaseTwelveAlone = aloneFromDxf(releaseTwelve);

    // From here until closeInput the host file is open. Half of the ids are opened first, so the
    // other reads begin with the host partly read and its remaining entities still in the file.
    std::unique_ptr<KxDbDatabase> reading = opened(host, KxDbDatabase::kShareReading);
    std::vector<KxDbObjectId> left = modelSpaceOf(*reading);
    for (size_t count = left.size() / 2; count > 0; --count) openNext(left);

    const std::string xrefDuring = contentsOf(opened(xref, KxDbDatabase::kShareAll));
    const std::string releaseTwelveDuring = aloneFromDxf(releaseTwelve);
    // The rest of the host is read after the other two reads have come and gone, which is where
    // state they had left behind would do damage.
    while (openNext(left)) {
    }
    EXPECT_EQ(reading->closeInput(), Ozra::eOk);

    // The texts are compared inside EXPECT_TRUE, so a failure does not print two whole drawings.
    EXPECT_TRUE(contentsOf(std::move(reading)) == hostAlone);
    EXPECT_TRUE(xrefDuring == xrefAlone);
    EXPECT_TRUE(releaseTwelveDuring == releaseTwelveAlone);
}

// Here the work that interrupts the read is a save, to DXF and to a drawing file, of a drawing
// that is not the current one. Both the host being read and the files written must come out
// unchanged.
TEST_F(SeparateReads, AWriteInTheMiddleOfAReadChangesNeither) {
    const std::string host =
        drawingFile("host.dwg", kSampleEntities + pointsAlong(kPoints, "WALL", 1), kDwgVersionR14);
    const std::string hostAlone = aloneFrom(host);
    // A view of its own, which its file must keep however it is written.
    const std::string viewed =
        "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$VIEWCTR 10=40 20=50 9=$VIEWSIZE 40=70 "
        "9=$LUNITS 70=4 0=ENDSEC 0=SECTION 2=ENTITIES " +
        pointsAlong(kPoints / 2, "R12", 3) + " 0=ENDSEC 0=EOF";
    ASSERT_EQ(readDxf(dxfText(viewed)), Ozra::eOk) << messages;
    // The DXF text and alone.dwg are made while no read is open. They are what the files written
    // during the read are held against.
    const std::string writtenAlone = dxfWithoutClocks(savedDxf());
    ASSERT_EQ(db->saveAs(pathOf("alone.dwg").c_str()), Ozra::eOk);
    // The drawing is moved out of `db` but kept alive, to be written a second time once the host
    // is half read.
    std::unique_ptr<KxDbDatabase> written = std::move(db);

    std::unique_ptr<KxDbDatabase> reading = opened(host, KxDbDatabase::kShareReading);
    // The test depends on the host being current here: the drawing to be saved is then not
    // current, and its view and units have to come from its own values.
    ASSERT_EQ(kxdbCurDwg(), reading.get());
    std::vector<KxDbObjectId> left = modelSpaceOf(*reading);
    for (size_t count = left.size() / 2; count > 0; --count) openNext(left);

    // savedDxf writes what `db` holds, so the drawing goes into `db` for this one call and out
    // again. Left there, it would be deleted when contentsOf puts the host into `db`.
    db = std::move(written);
    const std::string writtenDuring = dxfWithoutClocks(savedDxf());
    written = std::move(db);
    ASSERT_EQ(written->saveAs(pathOf("during.dwg").c_str()), Ozra::eOk);
    // The save must not leave the written drawing current, because the rest of the host is still
    // to be read.
    EXPECT_EQ(kxdbCurDwg(), reading.get());
    while (openNext(left)) {
    }
    EXPECT_EQ(reading->closeInput(), Ozra::eOk);

    EXPECT_TRUE(contentsOf(std::move(reading)) == hostAlone);
    EXPECT_TRUE(writtenDuring == writtenAlone);
    // The two drawing files are compared by what they read back as, through contentsOf, and not
    // byte by byte.
    EXPECT_TRUE(aloneFrom(pathOf("during.dwg")) == aloneFrom(pathOf("alone.dwg")));
}

// Neither read runs inside the other here: both files are open at once and every step changes from
// one to the other, so each read has to find its own state again at each entity.
TEST_F(SeparateReads, TwoDrawingsReadStepByStepInAlternation) {
    const std::string first =
        drawingFile("first.dwg", kSampleEntities + pointsAlong(kPoints, "WALL", 1), kDwgVersionR14);
    const std::string second =
        drawingFile("second.dwg", pointsAlong(kPoints, "NEW", 2), kDwgVersionR13);
    const std::string firstAlone = aloneFrom(first);
    const std::string secondAlone = aloneFrom(second);

    std::unique_ptr<KxDbDatabase> one = opened(first, KxDbDatabase::kShareReading);
    std::unique_ptr<KxDbDatabase> other = opened(second, KxDbDatabase::kShareReading);
    std::vector<KxDbObjectId> oneLeft = modelSpaceOf(*one);
    std::vector<KxDbObjectId> otherLeft = modelSpaceOf(*other);
    // The lists may differ in length, as the first drawing has the sample entities besides its
    // points. openNext on a list that is used up does nothing, so the longer one goes on alone
    // until both are empty.
    while (!oneLeft.empty() || !otherLeft.empty()) {
        openNext(oneLeft);
        openNext(otherLeft);
    }
    EXPECT_EQ(one->closeInput(), Ozra::eOk);
    EXPECT_EQ(other->closeInput(), Ozra::eOk);

    // The drawing opened last is dumped and deleted first, so the first must still give its full
    // text after the other is gone.
    EXPECT_TRUE(contentsOf(std::move(other)) == secondAlone);
    EXPECT_TRUE(contentsOf(std::move(one)) == firstAlone);
}

TEST_F(SeparateReads, AFailedReadLeavesTheCurrentDrawingItsViewAndUnits) {
    constexpr double kHeight = 3;
    constexpr int kArchitectural = 4;
    constexpr int kPrecision = 6;
    // A drawing made on the stack becomes the current one of the context in use. The test marks
    // its view and units with known values and looks for them again after the failed read.
    const KxDbDatabase current;
    KxDbLegacyContext& context = *current.imp()->legacyContext();
    KxDbLegacyState& legacy = context.state();
    legacy.currentView->height = kHeight;
    legacy.header.lunits = kArchitectural;
    legacy.header.luprec = kPrecision;
    // The unit settings are kept apart from the header and follow it when this is called. Without
    // the call the checks on kxdbUnitSettings would not be looking at the values set above.
    kxdbUpdateUnitSettings(context);
    // Each header value differs from the current drawing's: view height 7 against 3, linear units
    // 2 against 4, precision 1 against 6. They stand before the section with the unknown name, so
    // they come up before the read fails, and one that leaked would be seen.
    const std::string broken =
        "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$VIEWSIZE 40=7 9=$VIEWCTR 10=4 20=5 "
        "9=$LUNITS 70=2 9=$LUPREC 70=1 0=ENDSEC 0=SECTION 2=NOSUCHSECTION 0=ENDSEC 0=EOF";
    EXPECT_NE(readDxf(dxfText(broken)), Ozra::eOk);
    EXPECT_EQ(kxdbCurDwg(), &current);
    EXPECT_EQ(legacy.currentView->height, kHeight);
    EXPECT_EQ(kxdbUnitSettings().lunits, kArchitectural);
    EXPECT_EQ(kxdbUnitSettings().luprec, kPrecision);
}

// One drawing is current in two contexts at once. When the inner context goes, that must not undo
// what the outer one knows of the drawing.
TEST_F(SeparateReads, ADrawingAlsoMadeCurrentInAContextThatGoesStaysCurrentWhereItWas) {
    constexpr short kArchitectural = 4;
    KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);
    {
        // The guard is declared after the context and so is destroyed before it: the outer context
        // is back in use by the time `other` goes.
        KxDbLegacyContext other;
        const KxDbLegacyContext::Use use(other);
        // Being current depends on the context in use. The drawing is current in the outer
        // context, yet not in this fresh one until it is made so.
        EXPECT_FALSE(current.imp()->isCurrent());
        kxdbMakeDatabaseCurrent(&current);
        EXPECT_EQ(kxdbCurDwg(), &current);
    }
    EXPECT_EQ(kxdbCurDwg(), &current);
    EXPECT_TRUE(current.imp()->isCurrent());
    // The setter keeps the engine's copy in step only while it knows the drawing to be current.
    EXPECT_EQ(current.setLunits(kArchitectural), Ozra::eOk);
    // Shows that the setter reached the engine's header in the drawing's own context, which is the
    // copy that would fall behind if the drawing no longer counted as current.
    EXPECT_EQ(current.imp()->legacyContext()->state().header.lunits, kArchitectural);
}

TEST_F(SeparateReads, ADrawingDeletedWhileAnotherContextIsInUseIsCurrentNowhere) {
    auto current = std::make_unique<KxDbDatabase>();
    ASSERT_EQ(kxdbCurDwg(), current.get());
    {
        KxDbLegacyContext read;
        const KxDbLegacyContext::Use use(read);
        // The drawing goes while a context is in use in which it was never current. The context
        // where it was current has to forget it all the same, or kxdbCurDwg would answer with a
        // pointer to a deleted drawing.
        current.reset();
    }
    EXPECT_EQ(kxdbCurDwg(), nullptr);
    // A new drawing takes the place of the one that went.
    const KxDbDatabase next;
    EXPECT_EQ(kxdbCurDwg(), &next);
}

// Counts by walking the table. openWith is given a callback because getVXTable hands the table
// back through a pointer argument, and the iterator is held by a unique_ptr because the caller of
// newIterator has to delete it. The table is closed again on return, so a caller may open it for
// write afterwards.
int vxRecordCount(KxDbDatabase& database) {
    KxDbOpened<KxDbVXTable> table;
    table.openWith(
        [&](KxDbVXTable*& opened) { return database.imp()->getVXTable(opened, KxDb::kForRead); });
    EXPECT_TRUE(table);
    KxDbVXTableIterator* iterator = nullptr;
    table->newIterator(iterator, true, false);
    int count = 0;
    for (std::unique_ptr<KxDbVXTableIterator> records(iterator); !records->done(); records->step())
        ++count;
    return count;
}

/// Makes the overall viewport of the drawing, or only its record when a reader may still meet it,
/// as its first viewport in paper space does.
void makeOverallViewport(KxDbDatabase& database, uint32_t flags) {
    // Index 0 stands for no viewport.
    const bool isEmpty = vxRecordCount(database) == 0;
    KxDbOpened<KxDbVXTable> table;
    table.openWith(
        [&](KxDbVXTable*& opened) { return database.imp()->getVXTable(opened, KxDb::kForWrite); });
    ASSERT_TRUE(table);
    // In an empty table the first record added would get index 0. A plain record is put there
    // first, so that the viewport's own record gets an index that can be referred to.
    if (isEmpty) kxdbAddVXRecord(*table, {}, false);
    EXPECT_EQ(kxdbMakeOverallViewport(&database, nullptr, table.get(), flags), Ozra::eOk);
}

// A read may add the record of the overall viewport before it meets the viewport itself. Two reads
// are each left in that state in turn, and then each must find the record that waits in its own
// context.
TEST_F(SeparateReads, TwoReadsInAlternationKeepTheirAwaitedOverallViewports) {
    std::unique_ptr<KxDbDatabase> one;
    std::unique_ptr<KxDbDatabase> other;
    // The contexts go first, while their drawings still live.
    KxDbLegacyContext oneRead;
    KxDbLegacyContext otherRead;
    int oneRecords = 0;
    {
        const KxDbLegacyContext::Use use(oneRead);
        one = std::make_unique<KxDbDatabase>();
        // The flag adds the record and leaves it waiting for its viewport. The count taken after
        // it is what the second step must leave as it is.
        makeOverallViewport(*one, KxDb::kAwaitOverallViewport);
        oneRecords = vxRecordCount(*one);
    }
    {
        const KxDbLegacyContext::Use use(otherRead);
        other = std::make_unique<KxDbDatabase>();
        makeOverallViewport(*other, KxDb::kAwaitOverallViewport);
    }
    {
        const KxDbLegacyContext::Use use(oneRead);
        // With no flags the viewport itself is made. By now the other read has left a waiting
        // record too. If the wait were shared, this call would miss its own record and add
        // another, and the count would grow by one.
        makeOverallViewport(*one, 0);
        // The viewport took the record that waited for it, and made none of its own.
        EXPECT_EQ(vxRecordCount(*one), oneRecords);
    }
    {
        const KxDbLegacyContext::Use use(otherRead);
        const int otherRecords = vxRecordCount(*other);
        makeOverallViewport(*other, 0);
        EXPECT_EQ(vxRecordCount(*other), otherRecords);
    }
}

// The context passed in decides where the entity goes, not the one in use: `current` is the
// drawing of the context in use, and the line must still land in `read`.
TEST_F(SeparateReads, AnEntityGoesToTheCurrentSpaceOfTheDrawingOfTheGivenContext) {
    const KxDbDatabase current;
    std::unique_ptr<KxDbDatabase> read;
    KxDbLegacyContext reading;
    read = drawingMadeIn(reading);
    KxDbObjectId id;
    EXPECT_EQ(kxdbAppendToCurrentSpace(reading, new KxDbLine({0, 0, 0}, {1, 1, 0}), id), Ozra::eOk);
    // Both the drawing and the owner are checked, since the line could be in the right drawing and
    // yet in another block than its model space.
    EXPECT_EQ(id.database(), read.get());
    EXPECT_EQ(KxDbOpened<>(id, KxDb::kForRead)->ownerId(), read->imp()->modelSpaceBlockId());

    // This context never had a drawing, so there is no space to append to. The line is refused and
    // stays with its caller, which is why a unique_ptr holds it and passes only the bare pointer.
    KxDbLegacyContext empty;
    const std::unique_ptr<KxDbLine> kept(new KxDbLine({0, 0, 0}, {1, 1, 0}));
    EXPECT_EQ(kxdbAppendToCurrentSpace(empty, kept.get(), id), Ozra::eNoDatabase);
}

// The handlers nest like the reads that set them. "first" and "third" arrive while the outer
// handler is the innermost one, "second" while the inner one is, so each name ends up with the
// read that was running when the module loaded.
TEST_F(SeparateReads, AModuleThatLoadsDuringAReadWaitsWithThatRead) {
    KxDbLegacyContext outerRead;
    KxDbLegacyContext innerRead;
    // Makes the callback that a KxRxDeferredModules object calls with a module's name, tied to one
    // read's context. It holds that context by reference, so the context must outlive the handler.
    const auto keptWith = [](KxDbLegacyContext& read) {
        return [&read](const char* moduleName) { kxdbDeferAppLoad(read, moduleName); };
    };
    // With no handler set, keep answers false and the name is not held back. The same is checked
    // again after both handlers are gone.
    EXPECT_FALSE(KxRxDeferredModules::keep("before"));
    {
        const KxRxDeferredModules outer(keptWith(outerRead));
        EXPECT_TRUE(KxRxDeferredModules::keep("first"));
        {
            const KxRxDeferredModules inner(keptWith(innerRead));
            KxRxDeferredModules::keep("second");
            // The same module is named twice on purpose: the list of the inner read must hold it
            // once.
            KxRxDeferredModules::keep("second");
        }
        KxRxDeferredModules::keep("third");
    }
    EXPECT_FALSE(KxRxDeferredModules::keep("after"));
    EXPECT_EQ(outerRead.deferredApps(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(innerRead.deferredApps(), std::vector<std::string>{"second"});

    // Loading those that one read kept leaves the other's waiting.
    kxdbDeferAppLoad(outerRead, nullptr);
    EXPECT_TRUE(outerRead.deferredApps().empty());
    EXPECT_EQ(innerRead.deferredApps(), std::vector<std::string>{"second"});
}

/// Adds a layer of that name to the drawing.
void addLayer(KxDbDatabase& drawing, const char* name) {
    addRecord<KxDbLayerTable>(drawing.layerTableId(), new KxDbLayerTableRecord, name);
}

/// The record of that name in the table `tableId`, or no id.
template <class Table>
KxDbObjectId recordOf(KxDbObjectId tableId, const char* name) {
    // A name that is not in the table leaves the id null, as does a table that does not open. The
    // status of getAt is dropped, so callers tell by isNull. Two lookups that both fail compare
    // equal, which matters when such an id is the expected value of a check.
    const KxDbOpened<Table> table(tableId, KxDb::kForRead);
    KxDbObjectId id;
    if (table) table->getAt(name, id);
    return id;
}

KxDbObjectId layerOf(const KxDbDatabase& drawing, const char* name) {
    return recordOf<KxDbLayerTable>(drawing.layerTableId(), name);
}

// The line is read with the context of `read` passed in while `current` is the current drawing.
// Layer names in its groups must be looked up, or added, in `read`.
TEST_F(SeparateReads, AnEntityReadForADrawingTakesItsLayersWhicheverDrawingIsCurrent) {
    std::unique_ptr<KxDbDatabase> read;
    KxDbLegacyContext reading;
    read = drawingMadeIn(reading);
    addLayer(*read, "WALL");
    const KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);
    const DxfGroups line = {{100, "KxDbEntity"},
                            {8, "WALL"},
                            {100, "KxDbLine"},
                            {10, KxGePoint3d()},
                            {11, KxGePoint3d(1, 1, 0)}};

    KxDbLine readLine;
    // The line belongs to no drawing, so the context passed as the last argument is what ties its
    // layer name to one.
    EXPECT_EQ(readGroups(readLine, line, true, &reading), Ozra::eOk);
    EXPECT_EQ(readLine.layerId(), layerOf(*read, "WALL"));
    // `current` must not have gained a layer of that name as a side effect of the read.
    EXPECT_TRUE(layerOf(current, "WALL").isNull());

    // A layer that the drawing read lacks is made in it, not in the one current where the engine
    // works.
    const DxfGroups unknown = {{100, "KxDbEntity"},
                               {8, "ROOF"},
                               {100, "KxDbLine"},
                               {10, KxGePoint3d()},
                               {11, KxGePoint3d(1, 1, 0)}};
    KxDbLine unknownLine;
    EXPECT_EQ(readGroups(unknownLine, unknown, true, &reading), Ozra::eOk);
    EXPECT_TRUE(layerOf(current, "ROOF").isNull());
    EXPECT_FALSE(layerOf(*read, "ROOF").isNull());
    EXPECT_EQ(unknownLine.layerId(), layerOf(*read, "ROOF"));
}

// The cache notes facts about layers, such as the index of DEFPOINTS. A cache built for one
// context must not make another believe that its own layers have been looked at.
TEST_F(SeparateReads, EachContextKeepsItsOwnLayerCache) {
    KxDbLegacyContext first;
    KxDbLegacyContext second;
    std::unique_ptr<KxDbDatabase> firstDrawing;
    std::unique_ptr<KxDbDatabase> secondDrawing;
    {
        const KxDbLegacyContext::Use use(first);
        firstDrawing = std::make_unique<KxDbDatabase>();
        smioRebuildLayerCache(first);
    }
    {
        const KxDbLegacyContext::Use use(second);
        secondDrawing = std::make_unique<KxDbDatabase>();
    }
    // The layer is added through the table and not through the engine, so the engine's note of its
    // index is still the unknown value, as the next line makes sure.
    addLayer(*secondDrawing, "DEFPOINTS");
    ASSERT_EQ(kxdbLegacyStateOf(second).defpointsLayerIndex, KxDb::kUnknownTableIndex);

    // The second context has never looked at its layers, so a layer added there has it look at
    // them all, whatever the first has done.
    EXPECT_GT(smioFindOrAddLayer(second, "ROOF"), 1);
    EXPECT_EQ(kxdbLegacyStateOf(second).defpointsLayerIndex, 1);
    EXPECT_FALSE(layerOf(*secondDrawing, "ROOF").isNull());
    EXPECT_TRUE(layerOf(*firstDrawing, "ROOF").isNull());
}

TEST_F(SeparateReads, ARecordMadeForADrawingTakesItsDefaultsWhicheverDrawingIsCurrent) {
    std::unique_ptr<KxDbDatabase> read;
    KxDbLegacyContext reading;
    read = drawingMadeIn(reading);
    KxDbLegacyState& engine = kxdbLegacyStateOf(reading);
    // The limits span 40 by 30 units, from (10, 20) to (50, 50), and are set in the engine's
    // header of `reading` alone. A view that takes its defaults from any other drawing comes out
    // with another height or centre.
    engine.header.model.limmin = {10, 20};
    engine.header.model.limmax = {50, 50};
    const KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);

    KxDbViewTableRecord view;
    // Kept from before the defaults are taken. The last view check uses it to prove that the call
    // changed the height, so the match with `expected` is not a match of two untouched values.
    const double currentHeight = view.height();
    kxdbTakeNewRecordDefaults(view, read.get());
    KxDbViewParams expected;
    expected.setDefaultsFromLimits(engine);
    EXPECT_EQ(view.height(), expected.height);
    EXPECT_EQ(view.centerPoint(), expected.centerPoint);
    EXPECT_NE(view.height(), currentHeight);

    KxDbDimStyleTableRecord style;
    kxdbTakeNewRecordDefaults(style, read.get());
    const KxDbObjectId firstStyle = getIdFromIndex(0, KxDb::kTextStyleIndex, read.get());
    // Without this check a failed lookup would give a null id, and a style that had been given no
    // text style would then seem right.
    ASSERT_FALSE(firstStyle.isNull());
    EXPECT_EQ(style.getDimstyleData().dimtxsty, firstStyle);
}

// The same rule as for records made directly, now along the path that a DXF read takes: the read
// state names the drawing, and kxdbDxfCreateObject gives the new record its defaults.
TEST_F(SeparateReads, ARecordMadeByADxfReadTakesTheDefaultsOfTheReadDrawing) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    KxDbLegacyState& engine = kxdbLegacyStateOf(reading);
    engine.header.model.limmin = {10, 20};
    engine.header.model.limmax = {50, 50};
    const KxDbDatabase current;

    // An empty file is enough, because creating the object takes the class and the state and the
    // test reads no groups from the stream. The state needs a stream to be built at all.
    KxDxfReadStream stream(writeFile("empty.dxf", "").c_str());
    KxDbDxfReadState state(stream, *read);
    const KxDbOpened<> view = kxdbDxfCreateObject(KxDbViewTableRecord::desc(), state);
    ASSERT_TRUE(view);
    KxDbViewParams expected;
    expected.setDefaultsFromLimits(engine);
    EXPECT_EQ(KxDbViewTableRecord::cast(view.get())->height(), expected.height);

    const KxDbOpened<> style = kxdbDxfCreateObject(KxDbDimStyleTableRecord::desc(), state);
    ASSERT_TRUE(style);
    EXPECT_EQ(KxDbDimStyleTableRecord::cast(style.get())->getDimstyleData().dimtxsty,
              getIdFromIndex(0, KxDb::kTextStyleIndex, read.get()));
}

TEST_F(SeparateReads, TheHeaderOfADrawingCurrentInAContextNotInUseIsThatContexts) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    const KxDbDatabase current;
    KxDbLegacyState& engine = kxdbLegacyStateOf(reading);

    // DIMASO answers from the engine's copy while its drawing is current.
    engine.header.dimaso = 0;
    EXPECT_EQ(read->dimaso(), 0);
    EXPECT_EQ(current.dimaso(), 1);
    // The other direction: setting the value through the drawing must reach the engine's copy in
    // `reading`, though that context is not in use.
    EXPECT_EQ(read->setDimaso(1), Ozra::eOk);
    EXPECT_EQ(engine.header.dimaso, 1);
}

TEST_F(SeparateReads, ALayerOfADrawingCurrentInAContextNotInUseTellsThatContextOfItsChanges) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    const KxDbDatabase current;
    KxDbLegacyState& engine = kxdbLegacyStateOf(reading);
    // Rebuilding puts the change mark back to unchanged, which gives the later checks a known
    // start.
    smioRebuildLayerCache(reading);
    ASSERT_EQ(engine.layerChange, KxDbLegacyState::kLayersUnchanged);

    {
        const KxDbOpened<KxDbLayerTableRecord> layer(read->clayer(), KxDb::kForWrite);
        ASSERT_TRUE(layer);
        // The current layer of its own drawing may not be frozen.
        EXPECT_EQ(layer->setIsFrozen(true), Ozra::eLayerOrLinetypeRefused);
        // Turning the current layer off is allowed, unlike freezing it, and has to leave the
        // change mark in the context of the layer's own drawing. The block ends first so that the
        // layer is closed before the mark is looked at.
        layer->setIsOff(true);
    }
    EXPECT_EQ(engine.layerChange, KxDbLegacyState::kLayerChanged);

    // Clears the mark that the layer change left. Without this second rebuild the check after
    // adding ROOF would pass on the old mark and prove nothing.
    smioRebuildLayerCache(reading);
    EXPECT_GT(smioFindOrAddLayer(reading, "ROOF"), 0);
    EXPECT_EQ(engine.layerChange, KxDbLegacyState::kLayerChanged);
    EXPECT_TRUE(layerOf(current, "ROOF").isNull());
}

// Changing this flag on a block must work for a drawing whose context is not in use, so both the
// status and the flag read back are checked.
TEST_F(SeparateReads, ABlockOfADrawingCurrentInAContextNotInUseMayBeUnloaded) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    const KxDbDatabase current;
    const KxDbObjectId blockId =
        addRecord<KxDbBlockTable>(read->blockTableId(), new KxDbBlockTableRecord, "PART");

    const KxDbOpened<KxDbBlockTableRecord> block(blockId, KxDb::kForWrite);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->setIsUnloaded(true), Ozra::eOk);
    EXPECT_TRUE(block->isUnloaded());
}

TEST_F(SeparateReads, AnEntityHeldByTheScannerOfAContextNotInUseIsLetGoThere) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    const KxDbDatabase current;
    KxDbObjectId id;
    ASSERT_EQ(kxdbAppendToCurrentSpace(reading, new KxDbLine({0, 0, 0}, {1, 1, 0}), id), Ozra::eOk);
    // The scanner is started and moved to the one entity of the space, which it then holds open.
    ASSERT_TRUE(scandrStart(reading));
    ASSERT_EQ(scandrReadNext(reading), 0);
    ASSERT_EQ(scandrCurrentId(kxdbScannerOf(reading)), id);
    // Proves that the scanner really holds the line: opening it for write fails. Without this the
    // success at the end would say nothing about the release.
    ASSERT_FALSE(KxDbOpened<KxDbLine>(id, KxDb::kForWrite));

    // The call gets the drawing and no context. It has to find the context in which that drawing
    // is current and release the entity held by the scanner there.
    scandrCloseEntityOf(read.get());
    EXPECT_TRUE(KxDbOpened<KxDbLine>(id, KxDb::kForWrite));
}

/// A drawing made in a context of its own, with a shape file that holds the shape HOOK, and
/// another drawing current in the context in use.
class ShapeOfAnotherDrawing : public SeparateReads {
protected:
    void SetUp() override {
        SeparateReads::SetUp();
        // HOOK is given the number 5, which the reading test expects back from the name.
        fonts.add("symbols.shx", test::shapeFile({{5, {0x14, 0x10, 0}, "HOOK"}}));
        // `read` is made in its own context first and `current` last in the context in use, so the
        // current drawing is one that has not been given the shape file.
        read = drawingMadeIn(reading);
        const KxDbOpened symbols(new KxDbTextStyleTableRecord);
        symbols->setIsShapeFile(true);
        symbols->setFileName("symbols.shx");
        ASSERT_EQ(KxDbOpened<KxDbTextStyleTable>(read->textStyleTableId(), KxDb::kForWrite)
                      ->add(symbols.get()),
                  Ozra::eOk);
        // The style gets no name, so its id is kept from the record itself. The id is valid
        // because the add above has succeeded.
        symbolsId = symbols->objectId();
        current = std::make_unique<KxDbDatabase>();
        ASSERT_EQ(kxdbCurDwg(), current.get());
    }

    /// The groups of a shape HOOK, read for the drawing of its shape file.
    Ozra::ErrorStatus readHook(KxDbShape& shape) {
        // The groups name the shape but no style or file, so the name has to be looked for in the
        // shape files of the drawing it is read for.
        const DxfGroups groups = {
            {100, "KxDbEntity"}, {100, "KxDbShape"}, {10, KxGePoint3d()}, {40, 1.0}, {2, "HOOK"}};
        return readGroups(shape, groups, true, &reading);
    }

    // Members are destroyed in the reverse of this order: both drawings go before the context, and
    // the font folder goes last, after everything that may use its files.
    const test::FontFolder fonts;
    KxDbLegacyContext reading;
    std::unique_ptr<KxDbDatabase> read;
    KxDbObjectId symbolsId;
    std::unique_ptr<KxDbDatabase> current;
};

TEST_F(ShapeOfAnotherDrawing, IsFoundInItsShapeFilesWhenRead) {
    KxDbShape shape;
    EXPECT_EQ(readHook(shape), Ozra::eOk);
    EXPECT_EQ(shape.shapeNumber(), 5);
    EXPECT_EQ(shape.shapeIndex(), symbolsId);
}

TEST_F(ShapeOfAnotherDrawing, IsWrittenByItsName) {
    KxDbShape shape;
    ASSERT_EQ(readHook(shape), Ozra::eOk);

    // The shape keeps a number and a style, and its name has to be found again from these. That
    // must work while a drawing without the shape file is current.
    EXPECT_EQ(shape.imp()->name(), "HOOK");
    const DxfGroups written = groupsOf(shape);
    EXPECT_NE(std::ranges::find(written, DxfGroup{2, "HOOK"}), written.end());
}

/// A LINE made from groups for the drawing, with one common group (a layer's 8, a linetype's 6).
std::unique_ptr<KxDbObject> lineMadeFromGroups(KxDbDatabase& drawing, int code, const char* value) {
    // The builder gives up its groups to `chain`, which frees them on return, so the object made
    // must not depend on them afterwards. The result may be null when a group names something that
    // the drawing lacks, and callers check for that through the cast.
    KxDbResBufBuilder groups;
    groups.append(KxDb::kDxfObjectType).setText("LINE");
    groups.append(KxDb::kDxfSubclass).setText("KxDbEntity");
    groups.append(code).setText(value);
    groups.append(KxDb::kDxfSubclass).setText("KxDbLine");
    groups.append(10).setPoint({0, 0, 0});
    groups.append(11).setPoint({1, 1, 0});
    const KxDbResBufChain chain(groups.release());
    int16_t paperSpace = 0;
    return std::unique_ptr<KxDbObject>(kxdbObjectFromResBufsIn(&drawing, chain.get(), &paperSpace));
}

TEST_F(SeparateReads, AnObjectMadeFromGroupsForADrawingTakesItsLayersWhicheverDrawingIsCurrent) {
    KxDbDatabase drawing;
    addLayer(drawing, "WALL");
    // This drawing is made in the same context as `drawing` and takes over as the current one
    // there. So the layer has to be found through the drawing passed in, with no second context to
    // help.
    const KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);
    const std::unique_ptr<KxDbObject> made = lineMadeFromGroups(drawing, 8, "WALL");
    const auto* line = KxDbLine::cast(made.get());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->layerId(), layerOf(drawing, "WALL"));
    EXPECT_TRUE(layerOf(current, "WALL").isNull());
}

/// Adds a linetype of that name, with one dash, to the drawing.
void addLinetype(KxDbDatabase& drawing, const char* name) {
    // The dash is set before the record is added, and addRecord then takes it over, names it and
    // closes it.
    auto* linetype = new KxDbLinetypeTableRecord;
    linetype->setNumDashes(1);
    linetype->setDashLengthAt(0, 0.5);
    addRecord<KxDbLinetypeTable>(drawing.linetypeTableId(), linetype, name);
}

KxDbObjectId linetypeOf(const KxDbDatabase& drawing, const char* name) {
    return recordOf<KxDbLinetypeTable>(drawing.linetypeTableId(), name);
}

TEST_F(SeparateReads, AnEntityReadForADrawingTakesItsLinetypeWhicheverDrawingIsCurrent) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    addLinetype(*read, "DASHED");
    KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);
    // DASHED is in both drawings, so a lookup in the wrong one would succeed and only the id would
    // tell. HIDDEN is in the current drawing alone, so a lookup in the wrong one would succeed
    // where it has to fail.
    addLinetype(current, "DASHED");
    addLinetype(current, "HIDDEN");
    const auto lineOn = [](const char* linetype) {
        return DxfGroups{{100, "KxDbEntity"},
                         {6, linetype},
                         {100, "KxDbLine"},
                         {10, KxGePoint3d()},
                         {11, KxGePoint3d(1, 1, 0)}};
    };

    KxDbLine dashed;
    EXPECT_EQ(readGroups(dashed, lineOn("DASHED"), true, &reading), Ozra::eOk);
    EXPECT_EQ(dashed.linetypeId(), linetypeOf(*read, "DASHED"));
    // A linetype that only the current drawing has is none of the drawing read.
    KxDbLine hidden;
    EXPECT_NE(readGroups(hidden, lineOn("HIDDEN"), true, &reading), Ozra::eOk);
    EXPECT_NE(hidden.linetypeId(), linetypeOf(current, "HIDDEN"));

    // So with an object made from groups for a drawing.
    for (const char* linetype : {"DASHED", "HIDDEN"}) {
        const std::unique_ptr<KxDbObject> made = lineMadeFromGroups(*read, 6, linetype);
        const auto* line = KxDbLine::cast(made.get());
        // For DASHED both sides are the id in `read`. For HIDDEN no line is made, so the left side
        // is a null id, and the right side is null too because `read` has no such linetype.
        EXPECT_EQ(line ? line->linetypeId() : KxDbObjectId(), linetypeOf(*read, linetype))
            << linetype;
    }
}

// The line is never appended, so it has no drawing of its own to tell which ByLayer linetype it
// means. Its layer does, and the answer must not change when another drawing becomes current.
TEST_F(SeparateReads, AnEntityInNoDrawingKeepsTheStandardLinetypeOfItsLayersDrawing) {
    KxDbLegacyContext reading;
    const std::unique_ptr<KxDbDatabase> read = drawingMadeIn(reading);
    const KxDbObjectId readByLayer = linetypeOf(*read, KxDb::kByLayerLinetypeName);
    KxDbLine line;
    {
        // Given its properties while its drawing is the current one.
        const KxDbLegacyContext::Use use(reading);
        // The properties are set while the line's future drawing is current, and the guard ends
        // before the linetype is asked for.
        ASSERT_EQ(line.setLayer(layerOf(*read, KxDb::kLayerZeroName)), Ozra::eOk);
        ASSERT_EQ(line.setLinetype(readByLayer), Ozra::eOk);
    }
    KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);
    EXPECT_EQ(line.linetypeId(), readByLayer);
    EXPECT_NE(line.linetypeId(), linetypeOf(current, KxDb::kByLayerLinetypeName));
}

TEST_F(SeparateReads, ABlockReferenceReadForADrawingTakesItsBlockWhicheverDrawingIsCurrent) {
    std::unique_ptr<KxDbDatabase> read;
    KxDbLegacyContext reading;
    read = drawingMadeIn(reading);
    const KxDbObjectId door =
        addRecord<KxDbBlockTable>(read->blockTableId(), new KxDbBlockTableRecord, "DOOR");
    const KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);

    // The block is given by name, and the name exists only in `read`. The id compared below also
    // shows that the reference does not point into the drawing that is current.
    const DxfGroups insert = {
        {100, "KxDbEntity"}, {100, "KxDbBlockReference"}, {2, "DOOR"}, {10, KxGePoint3d()}};
    KxDbBlockReference reference;
    EXPECT_EQ(readGroups(reference, insert, true, &reading), Ozra::eOk);
    EXPECT_EQ(reference.blockTableRecord(), door);
}

TEST_F(SeparateReads, AnEntityReadFromARecordOfADrawingTakesItsSpaceWhicheverDrawingIsCurrent) {
    const KxDbDatabase read;
    KxDbObjectId lineId;
    {
        const KxDbOpened<KxDbBlockTableRecord> space(read.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        ASSERT_TRUE(space);
        const KxDbOpened line(new KxDbLine(KxGePoint3d(), KxGePoint3d(1, 1, 0)));
        ASSERT_EQ(space->appendKxDbEntity(lineId, line.get()), Ozra::eOk);
    }
    // Made once the line is in place, in the same context, so `read` is no longer the current
    // drawing when its record is written and read.
    const KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);

    // The filer is made for `read`, and that is the only link between the record and its drawing.
    // The cast is needed because `read` is const and the filer takes a pointer that is not.
    KxDbBitStreamFiler record(const_cast<KxDbDatabase*>(&read));
    {
        const KxDbOpened<KxDbLine> line(lineId, KxDb::kForRead);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->dwgOut(&record), Ozra::eOk);
    }
    // Writing leaves the filer at the end of the record, so it goes back to the start before the
    // same bytes are read.
    record.seek(0, KxDb::kSeekStart);
    KxDbLine readLine;
    EXPECT_EQ(readLine.dwgIn(&record), Ozra::eOk);
    // The new line was never appended, so its owner can only come from the record, taken with the
    // drawing of the filer.
    EXPECT_EQ(readLine.ownerId(), read.imp()->modelSpaceBlockId());
}

TEST_F(SeparateReads, AnnotationsReadForADrawingTakeItsStylesWhicheverDrawingIsCurrent) {
    const test::FontFolder fonts;
    fonts.add("square.shx", test::shapeFile(test::squareGlyphs()));
    std::unique_ptr<KxDbDatabase> read;
    KxDbLegacyContext reading;
    read = drawingMadeIn(reading);
    auto* fancyStyle = new KxDbTextStyleTableRecord;
    // The file name is set before the record is added. It must be one of the files in `fonts`,
    // which stays alive for the whole test.
    fancyStyle->setFileName("square.shx");
    const KxDbObjectId fancy =
        addRecord<KxDbTextStyleTable>(read->textStyleTableId(), fancyStyle, "FANCY");
    const KxDbObjectId tight =
        addRecord<KxDbDimStyleTable>(read->dimStyleTableId(), new KxDbDimStyleTableRecord, "TIGHT");
    const KxDbDatabase current;
    ASSERT_EQ(kxdbCurDwg(), &current);
    const KxGePoint3d origin;
    const KxGePoint3d corner(1, 1, 0);

    // The KxDbText marker stands twice because the groups of a text come in two parts under the
    // same name, as they do in DXF.
    KxDbText text;
    EXPECT_EQ(readGroups(text,
                         {{100, "KxDbEntity"},
                          {100, "KxDbText"},
                          {10, origin},
                          {40, 1.0},
                          {1, "x"},
                          {7, "FANCY"},
                          {100, "KxDbText"}},
                         true, &reading),
              Ozra::eOk);
    EXPECT_EQ(text.textStyle(), fancy);

    KxDbMText paragraph;
    EXPECT_EQ(readGroups(paragraph,
                         {{100, "KxDbEntity"},
                          {100, "KxDbMText"},
                          {10, origin},
                          {40, 1.0},
                          {1, "x"},
                          {7, "FANCY"}},
                         true, &reading),
              Ozra::eOk);
    EXPECT_EQ(paragraph.textStyle(), fancy);

    // A leader needs two vertices here, hence group 10 twice. Its group 3 names a dimension style,
    // where the texts above name a text style with group 7.
    KxDbLeader leader;
    EXPECT_EQ(
        readGroups(
            leader,
            {{100, "KxDbEntity"}, {100, "KxDbLeader"}, {3, "TIGHT"}, {10, origin}, {10, corner}},
            true, &reading),
        Ozra::eOk);
    EXPECT_EQ(leader.dimensionStyle(), tight);

    KxDbFcf frame;
    EXPECT_EQ(
        readGroups(frame,
                   {{100, "KxDbEntity"}, {100, "KxDbFcf"}, {3, "TIGHT"}, {10, origin}, {1, "x"}},
                   true, &reading),
        Ozra::eOk);
    EXPECT_EQ(frame.dimensionStyle(), tight);
}

TEST_F(SeparateReads, AVertexOfAContextNotInUseTakesTheWidthsOfItsOwnPolyline) {
    KxDbLegacyContext reading;
    // The default widths are set in the record of `reading`, with values that differ from each
    // other so that a swap would show. No drawing is needed: the vertex fields take their defaults
    // from the record of the context they belong to.
    KxDbEntityRecord& record = reading.entityRecord();
    record.defaultStartWidth = 2;
    record.defaultEndWidth = 3;
    for (const KxDbEntityField& field : reading.entityFields().types[KxR12::kVertex]) {
        field.setDefault();
    }
    EXPECT_EQ(record.startWidth, 2);
    EXPECT_EQ(record.endWidth, 3);
}

TEST_F(SeparateReads, DamageInARecordNamesItsPlaceInItsOwnFileWhenReadsAlternate) {
    // A text whose length is negative, at the start of one file and further on in the other.
    const std::string damaged = r12::entity(7, r12::bytes(0.0, 0.0, 1.0) + r12::word(0xFFFE));
    const std::string padding(40, '\0');
    // Decodes the record that the context has read and returns the message it left. The message is
    // emptied by the exchange, so a second call on the same context cannot pass with the old text.
    const auto damageOf = [&](KxDbLegacyContext& context) {
        KxDbLegacyState& reader = context.state();
        EXPECT_EQ(kxdbDecodeEntityRecord(context), -1);
        EXPECT_TRUE(reader.fileDamaged);
        return std::exchange(reader.damageMessage, {});
    };

    KxDbLegacyContext first;
    KxDbLegacyContext second;
    first.state().isRecovering = second.state().isRecovering = true;
    const KxAfFilePtr firstFile = r12::opened(damaged);
    const KxAfFilePtr secondFile = r12::opened(padding + damaged);
    // The opened file starts at its first byte, so the 40 bytes of padding are skipped by hand.
    // The damaged record is the same as in the first file but lies 40 bytes further on.
    afseek(secondFile.get(), std::ssize(padding), SEEK_SET);

    ASSERT_EQ(kxdbReadEntityRecord(first, firstFile.get()), 0);
    const std::string alone = damageOf(first);
    // The first message was made with no other read around. Going back to the start lets the same
    // record be read again, this time with the second file's record read before it is decoded.
    afrewind(firstFile.get());
    ASSERT_EQ(kxdbReadEntityRecord(first, firstFile.get()), 0);
    ASSERT_EQ(kxdbReadEntityRecord(second, secondFile.get()), 0);
    EXPECT_EQ(damageOf(first), alone);
    // The records are equal byte for byte, so the messages can differ only by the place they name.
    EXPECT_NE(damageOf(second), alone);
}

TEST_F(SeparateReads, TheExtendedDataOfARecordReadInAContextNotInUseIsOfItsDrawing) {
    const auto current = std::make_unique<KxDbDatabase>();
    KxDbLegacyContext reading;
    const auto drawing = drawingMadeIn(reading);
    ASSERT_EQ(kxdbCurDwg(), current.get());

    // A line whose extended data holds a 16-bit integer for the drawing's own application.
    const std::string xdata = r12::byte(1) + r12::word(0) + r12::byte(70) + r12::word(5);
    const std::string line = r12::byte(KxR12::kHasXdata) + r12::word(xdata.size()) + xdata +
                             r12::bytes(2.0, 0.0, 1.0, 0.0, 0.0, 0.0);
    const KxAfFilePtr file = r12::opened(r12::entity(KxR12::kLine, line, KxR12::kHasExtraFlags));
    ASSERT_EQ(kxdbReadEntityRecord(reading, file.get()), 0);
    ASSERT_EQ(kxdbDecodeEntityRecord(reading), 0) << reading.state().damageMessage;
    // The list must belong to the drawing of the context that was passed in, not to the one
    // current in the context in use.
    EXPECT_EQ(xdList(reading.entityXdata()).database(), drawing.get());
    EXPECT_EQ(xdByteSize(reading.entityXdata()), std::ssize(xdata));
}

TEST_F(SeparateReads, ABlockEntryPutForADrawingAwaitsItsBeginInTheContextWhereItIsCurrent) {
    const auto current = std::make_unique<KxDbDatabase>();
    KxDbLegacyContext reading;
    const auto drawing = drawingMadeIn(reading);
    const KxDbObjectId blocks = reading.state().tables.block;

    KxDbLegacyTableEntry door;
    door.name = "DOOR";
    KxDbObjectId id;
    // The call gets the table's id and no context. The engine has to go from the id to its
    // drawing, and from there to the context in which that drawing is current, to note the block
    // that waits for its beginning.
    ASSERT_EQ(smioPutEntry(blocks, INT32_MAX, door, id), Ozra::eOk);
    EXPECT_EQ(reading.state().pendingBlockId, id);
    // kxdbLegacy gives the state of the context in use, where no block may be left waiting.
    EXPECT_TRUE(kxdbLegacy().pendingBlockId.isNull());
}

TEST_F(SeparateReads, AnEntityMadeInAContextNotInUseGoesToItsDrawingWithItsRecord) {
    const auto current = std::make_unique<KxDbDatabase>();
    KxDbLegacyContext reading;
    const auto drawing = drawingMadeIn(reading);
    ASSERT_EQ(kxdbCurDwg(), current.get());

    KxDbEntityRecord& record = reading.entityRecord();
    // The order counts: the common values are reset first, then the type is set, then the fields
    // of a line get their defaults. The end point is set last, or the defaults would overwrite it.
    record.resetCommonValues();
    record.type = KxR12::kLine;
    for (const KxDbEntityField& field : kxdbEntityFields(reading, KxR12::kLine)) {
        field.setDefault();
    }
    record.points[1] = {4, 5, 0};
    xdReset(reading.entityXdata(), drawing.get());
    // A decoy in the record of the context in use. A line made from the wrong record would end at
    // (-1, -1, 0) and not at (4, 5, 0).
    kxdbEntityRecord().points[1] = {-1, -1, 0};

    ASSERT_EQ(scandrMakeInCurrentSpace(reading, false, false), 0);
    // The id is taken before the reset, which ends what the scanner has in hand, and the line is
    // opened afterwards.
    const KxDbObjectId id = scandrCurrentId(reading.scanner());
    scandrReset(reading);
    EXPECT_EQ(id.database(), drawing.get());
    const KxDbOpened<KxDbLine> line(id, KxDb::kForRead);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->endPoint(), KxGePoint3d(4, 5, 0));
    EXPECT_EQ(line->layerId().database(), drawing.get());
    EXPECT_TRUE(membersOf(current->imp()->modelSpaceBlockId()).empty());
}

TEST_F(SeparateReads, EachContextKeepsItsOwnUcsTransforms) {
    KxDbLegacyContext turned;
    KxDbLegacyContext plain;
    KxDbSpaceVars& ucs = turned.state().header.model;
    // The axes are turned by a quarter: x points along the world's y and y along its negative x,
    // with the origin at (10, 0, 0).
    ucs.ucsorg = {10, 0, 0};
    ucs.ucsxdir = {0, 1, 0};
    ucs.ucsydir = {-1, 0, 0};
    plain.state().header.model.ucsxdir = {1, 0, 0};
    plain.state().header.model.ucsydir = {0, 1, 0};

    // Both contexts are updated before either is asked, so transforms kept in one shared place
    // would hold the plain ones by now and fail the checks on `turned`.
    kxdbUpdateUcsTransforms(turned);
    kxdbUpdateUcsTransforms(plain);
    // Taking the origin from (10, 2, 5) leaves (0, 2, 5). Along the turned x axis that is 2, along
    // the turned y axis 0, and the height stays 5. In the plain system the same point comes back
    // unchanged.
    EXPECT_EQ(kxdbXformInsertionBase(kxdbUcsTransforms(turned), {10, 2, 5}), KxGePoint3d(2, 0, 5));
    EXPECT_DOUBLE_EQ(kxdbUcsTransforms(turned).rotationAngle, KxGe::kHalfPi);
    EXPECT_EQ(kxdbXformInsertionBase(kxdbUcsTransforms(plain), {10, 2, 5}), KxGePoint3d(10, 2, 5));
}

/// The block reference that takes the place of a new solid fill of an elliptic circle of radius 10
/// in a release-12 file of the drawing.
KxDbObjectId solidCircleReplacement(KxDbDatabase& drawing) {
    // The drawing owns the hatch once it is appended, so it is closed here and not deleted. Each
    // call adds another hatch, so calling this twice for one drawing works on two separate fills.
    auto* made = new KxDbHatch;
    made->setDatabaseDefaults(&drawing);
    const KxGeVoidPointerArray edges{new KxGeEllipArc2d(
        KxGePoint2d(0, 0), KxGeVector2d(1, 0), KxGeVector2d(0, 1), 10, 10, 0, KxGe::kTwoPi)};
    EXPECT_EQ(made->appendLoop(0, edges, KxGeIntArray{KxDbHatch::kEllipseEdge}), Ozra::eOk);
    EXPECT_EQ(made->setPattern(KxDbHatch::kPatternStandard, "SOLID"), Ozra::eOk);
    KxDbObjectId id;
    {
        const KxDbOpened<KxDbBlockTableRecord> space(drawing.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        EXPECT_EQ(space->appendKxDbEntity(id, made), Ozra::eOk);
        made->close();
    }
    KxDbObject* replacement = nullptr;
    KxDbObjectId replacementId;
    bool exchange = true;
    {
        // The hatch can be opened for write only because the block above has closed both it and
        // the model space. Of what decomposeForSave gives back, the caller gets the id of the
        // replacement.
        const KxDbOpened<KxDbHatch> hatch(id, KxDb::kForWrite);
        EXPECT_EQ(hatch->imp()->decomposeForSave(KxDbDwgVersion(16), replacement, replacementId,
                                                 exchange),
                  Ozra::eOk);
    }
    return replacementId;
}

/// The pieces that a solid fill of an elliptic circle of radius 10 is drawn as in the block that
/// takes its place in a release-12 file of the drawing.
size_t solidCirclePieces(KxDbDatabase& drawing) {
    const KxDbOpened<KxDbBlockReference> reference(solidCircleReplacement(drawing), KxDb::kForRead);
    EXPECT_TRUE(reference);
    if (!reference) return 0;
    size_t count = 0;
    // Goes to the block without opening it and counts the entities in its space, which are the
    // pieces of the fill.
    const KxDbObject* block = kxdbPeek(reference->blockTableRecord());
    for (KxDbEntitySpaceIterator walk(*block->imp()->entitySpace()); !walk.done(); walk.step())
        ++count;
    return count;
}

// The deviation and zoom values are the same for every view that a test sets, so the pixel size is
// the one thing that can change how finely a circle is divided.
void setPixelSize(KxDbLegacyState& state, double size) {
    KxDbLegacyView& view = *state.currentView;
    view.unitsPerPixel = {size, size};
    view.minDeviation = 0;
    view.circleZoomPercent = 100;
}

TEST_F(SeparateReads, ASolidFillIsDrawnForARelease12FileByTheViewOfItsOwnDrawing) {
    // The circle has a radius of 10 units, which is 2.5 pixels at the coarse size and 1000 pixels
    // at the fine one, so the number of pieces shows clearly which view was used.
    constexpr double kCoarsePixel = 4;
    constexpr double kFinePixel = 0.01;
    const auto current = std::make_unique<KxDbDatabase>();
    setPixelSize(kxdbLegacyStateOf(*current->imp()->legacyContext()), kCoarsePixel);
    KxDbLegacyContext own;
    const auto drawing = drawingMadeIn(own);
    setPixelSize(own.state(), kFinePixel);
    ASSERT_EQ(kxdbCurDwg(), current.get());

    // Counted with the drawing's context out of use, then again with it in use. The two must
    // agree, since the view comes from the drawing and not from the context in use.
    const size_t notInUse = solidCirclePieces(*drawing);
    size_t inUse = 0;
    {
        const KxDbLegacyContext::Use use(own);
        inUse = solidCirclePieces(*drawing);
    }
    EXPECT_EQ(notInUse, inUse);
    // Proves that the pixel size matters at all: if both sizes gave the same number of pieces, the
    // equality above would hold for any view.
    EXPECT_LT(solidCirclePieces(*current), inUse);
}

/// The oblique angle of the first text that a paragraph "\Q0.5;x" of the drawing explodes to.
double firstObliqueOf(KxDbDatabase& drawing) {
    // The paragraph is appended and closed before it is opened again to be exploded. A result of
    // -1 means that no text came out first, a value that neither caller expects.
    auto* made = new KxDbMText;
    made->setDatabaseDefaults(&drawing);
    made->setTextHeight(1);
    made->setContents("\\Q0.5;x");
    KxDbObjectId id;
    {
        const KxDbOpened<KxDbBlockTableRecord> space(drawing.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        EXPECT_EQ(space->appendKxDbEntity(id, made), Ozra::eOk);
        made->close();
    }
    const KxDbOpened<KxDbEntity> paragraph(id, KxDb::kForRead);
    KxDbImpEntity::EntitySet parts;
    EXPECT_EQ(paragraph->imp()->explode(parts), Ozra::eOk);
    const auto* text = parts.empty() ? nullptr : KxDbText::cast(parts.front().get());
    return text ? text->oblique() : -1;
}

TEST_F(SeparateReads, AParagraphReadsItsObliqueAngleInTheAngleUnitsOfItsOwnDrawing) {
    constexpr int kRadians = 3;
    constexpr double kOblique = 0.5;
    const test::FontFolder fonts;
    fonts.add("square.shx", test::shapeFile(test::squareGlyphs()));
    KxDbLegacyContext reading;
    const auto drawing = drawingMadeIn(reading);
    KxDbOpened<KxDbTextStyleTableRecord>(drawing->textstyle(), KxDb::kForWrite)
        ->setFileName("square.shx");
    // The angle unit is set in the header and then carried to the unit settings, both for
    // `reading` alone. The current drawing keeps the unit it was made with.
    reading.state().header.aunits = kRadians;
    kxdbUpdateUnitSettings(reading);
    const auto current = std::make_unique<KxDbDatabase>();
    KxDbOpened<KxDbTextStyleTableRecord>(current->textstyle(), KxDb::kForWrite)
        ->setFileName("square.shx");
    ASSERT_EQ(kxdbCurDwg(), current.get());

    // The same contents give two angles: 0.5 radians in the first drawing, and 0.5 degrees, about
    // 0.0087 radians, in the current one. The second check shows that the first unit did not
    // spread.
    EXPECT_NEAR(firstObliqueOf(*drawing), kOblique, 1e-12);
    EXPECT_NEAR(firstObliqueOf(*current), kOblique * KxGe::kPi / 180, 1e-12);
}

TEST_F(SeparateReads, AFillWrittenToARelease12FileIsPutOnTheLayersAndLinetypesOfItsOwnDrawing) {
    const auto current = std::make_unique<KxDbDatabase>();
    KxDbLegacyContext own;
    const auto drawing = drawingMadeIn(own);
    ASSERT_EQ(kxdbCurDwg(), current.get());

    const KxDbOpened<KxDbBlockReference> reference(solidCircleReplacement(*drawing),
                                                   KxDb::kForRead);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->linetypeId(), linetypeOf(*drawing, KxDb::kContinuousLinetypeName));
    const KxDbObject* block = kxdbPeek(reference->blockTableRecord());
    ASSERT_TRUE(block);
    // Counted so that the last check can fail when the block is empty. Otherwise the loop would
    // check nothing and the test would pass.
    size_t pieces = 0;
    for (KxDbEntitySpaceIterator walk(*block->imp()->entitySpace()); !walk.done(); walk.step()) {
        const KxDbOpened<KxDbEntity> piece(walk.current(), KxDb::kForRead);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->layerId(), layerOf(*drawing, KxDb::kLayerZeroName));
        ++pieces;
    }
    EXPECT_GT(pieces, 0u);
}

TEST_F(SeparateReads, ADrawingCurrentInAContextNotInUseIsWrittenWithThatContextsValues) {
    constexpr short kArchitectural = 4;
    constexpr int kDxf = 0;
    // The value 0 stands for DXF in this list and the others are drawing versions, which are
    // turned into int so that the list has a single type.
    for (const int version : {kDxf, int{kDwgVersionR13}, int{kDwgVersionR14}}) {
        KxDbLegacyContext elsewhere;
        {
            const KxDbLegacyContext::Use use(elsewhere);
            // readDxf runs with `elsewhere` in use, so the drawing it leaves in `db` is current
            // there and stays so when the guard ends.
            ASSERT_EQ(readDxf(dxfText(release12Groups(kSampleEntities))), Ozra::eOk) << messages;
        }
        ASSERT_TRUE(db->imp()->isCurrentIn(elsewhere));
        KxDbLegacyState& engine = kxdbLegacyStateOf(elsewhere);
        // Set in the engine's header and not through the drawing, so the file can get it only if
        // the write takes its values from the context in which the drawing is current.
        engine.header.lunits = kArchitectural;
        const KxDbDatabase inUse;

        const std::string path = pathOf(version == kDxf ? "written.dxf" : "written.dwg");
        ASSERT_EQ(version == kDxf ? db->dxfOut(path.c_str(), 16)
                                  : kxdbReplaceDrawingFile(*db, path.c_str(), version, 0),
                  Ozra::eOk);
        // The write leaves the drawing where it was current, with its values.
        EXPECT_TRUE(db->imp()->isCurrentIn(elsewhere));
        EXPECT_EQ(engine.header.lunits, kArchitectural);
        EXPECT_EQ(kxdbCurDwg(), &inUse);

        // The file is read into a third context, so the value found there can only have come from
        // the file. Declared in this order, the drawing goes first, then the guard, then the
        // context.
        KxDbLegacyContext back;
        const KxDbLegacyContext::Use use(back);
        KxDbDatabase written(false);
        ASSERT_EQ(version == kDxf ? written.dxfIn(path.c_str())
                                  : written.readDwgFile(path.c_str(), KxDbDatabase::kShareAll),
                  Ozra::eOk);
        ASSERT_EQ(kxdbCurDwg(), &written);
        EXPECT_EQ(kxdbLegacy().header.lunits, kArchitectural) << version;
        // `db` outlives the loop body but `elsewhere` does not, so the drawing is dropped while
        // its context still exists.
        db.reset();
    }
}

TEST_F(SeparateReads, AnInsertIntoADrawingCurrentInAContextNotInUseRebuildsThatContextsLayers) {
    KxDbLegacyContext elsewhere;
    const auto destination = drawingMadeIn(elsewhere);
    KxDbLegacyContext sourceContext;
    const auto source = drawingMadeIn(sourceContext);
    addLayer(*source, "DEFPOINTS");
    const KxDbDatabase inUse;
    // Bound before the insert and read after it, so the checks below see what the insert did to
    // the context of the destination.
    const KxDbLegacyState& engine = kxdbLegacyStateOf(elsewhere);
    ASSERT_EQ(engine.defpointsLayerIndex, KxDb::kUnknownTableIndex);

    ASSERT_EQ(destination->insert(KxGeMatrix3d(), source.get()), Ozra::eOk);
    ASSERT_FALSE(layerOf(*destination, "DEFPOINTS").isNull());
    // The insert leaves the layer cache of the drawing's own context up to date.
    EXPECT_EQ(engine.defpointsLayerIndex, 1);
    EXPECT_EQ(engine.layerChange, KxDbLegacyState::kLayersUnchanged);
    EXPECT_EQ(kxdbCurDwg(), &inUse);
}

TEST_F(SeparateReads, APurgeOfADrawingCurrentInAContextNotInUseKeepsItsCurrentLayer) {
    KxDbLegacyContext elsewhere;
    const auto drawing = drawingMadeIn(elsewhere);
    addLayer(*drawing, "ROOF");
    const KxDbObjectId roof = layerOf(*drawing, "ROOF");
    // The engine of the context that the drawing is current in makes ROOF the current layer.
    kxdbLegacyStateOf(elsewhere).layerIndex = smioFindOrAddLayer(elsewhere, "ROOF");
    const KxDbDatabase inUse;

    // The purge strikes from the list each id that may not be purged. ROOF has no entities on it,
    // so being the current layer is what keeps it, and only the engine's layer index says that it
    // is current.
    KxDbObjectIdArray ids;
    ids.append(roof);
    ASSERT_EQ(drawing->purge(ids), Ozra::eOk);
    EXPECT_EQ(ids.length(), 0);
}

TEST_F(SeparateReads, AWblockOfADrawingCurrentInAContextNotInUseTakesItsCurrentLayer) {
    KxDbLegacyContext elsewhere;
    const auto drawing = drawingMadeIn(elsewhere);
    addLayer(*drawing, "ROOF");
    // The engine of the context that the drawing is current in makes ROOF the current layer.
    kxdbLegacyStateOf(elsewhere).layerIndex = smioFindOrAddLayer(elsewhere, "ROOF");
    const KxDbDatabase inUse;

    // wblock makes the new drawing and hands it over through the pointer, so the unique_ptr takes
    // it as soon as the call has succeeded.
    KxDbDatabase* output = nullptr;
    ASSERT_EQ(drawing->wblock(output), Ozra::eOk);
    const std::unique_ptr<KxDbDatabase> copy(output);
    // The copy has layers with ids of its own, so its current layer is compared with the ROOF
    // found by name in the copy, not with the id from the original.
    EXPECT_EQ(copy->clayer(), layerOf(*copy, "ROOF"));
    EXPECT_EQ(kxdbCurDwg(), &inUse);
}

}  // namespace

/// A line that an application makes while another drawing is current, given its linetype by name
/// before or after its layer of `drawing`, then appended to that drawing's model space.
KxDbObjectId appendedLineOn(KxDbDatabase& drawing, const char* linetype, bool layerFirst) {
    // The layer's id belongs to `drawing`, while the linetype is given as a name that has to be
    // looked up somewhere. Setting the layer first ties the line to `drawing`. Without it the name
    // is looked up in the current drawing, and the append has to put that right.
    const KxDbObjectId layer = layerOf(drawing, KxDb::kLayerZeroName);
    auto* line = new KxDbLine(KxGePoint3d(), KxGePoint3d(1, 1, 0));
    const auto giveLayer = [&] { EXPECT_EQ(line->setLayer(layer), Ozra::eOk); };
    if (layerFirst) giveLayer();
    EXPECT_EQ(line->setLinetype(linetype), Ozra::eOk);
    if (!layerFirst) giveLayer();

    const KxDbOpened<KxDbBlockTableRecord> space(drawing.imp()->modelSpaceBlockId(),
                                                 KxDb::kForWrite);
    const KxDbOpened opened(line);
    EXPECT_EQ(space->appendKxDbEntity(opened.get()), Ozra::eOk);
    // Read after the append, because joining the drawing is the step that may exchange the
    // linetype.
    return opened->linetypeId();
}

TEST_F(SeparateReads, AnEntityMadeForADrawingNotCurrentTakesItsLinetypesWhenAppended) {
    KxDbDatabase drawing;
    // Both drawings get a DASHED, so taking the wrong one still succeeds and only the compared id
    // shows it.
    addLinetype(drawing, "DASHED");
    KxDbDatabase current;
    addLinetype(current, "DASHED");
    ASSERT_EQ(kxdbCurDwg(), &current);
    // One way of making the line: the linetype's name, and whether the layer is set before it.
    struct Case {
        const char* linetype;
        bool layerFirst;
    };
    // A linetype named before the layer is the current drawing's; only a standard one stands for
    // the same one of the drawing that the entity joins.
    const Case cases[] = {{KxDb::kByLayerLinetypeName, true},
                          {KxDb::kByLayerLinetypeName, false},
                          {KxDb::kByBlockLinetypeName, true},
                          {KxDb::kByBlockLinetypeName, false},
                          {KxDb::kContinuousLinetypeName, true},
                          {KxDb::kContinuousLinetypeName, false},
                          {"DASHED", true}};
    for (const Case& named : cases) {
        EXPECT_EQ(appendedLineOn(drawing, named.linetype, named.layerFirst),
                  linetypeOf(drawing, named.linetype))
            << named.linetype << (named.layerFirst ? ", layer first" : ", linetype first");
    }
}
