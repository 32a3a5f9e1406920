// Table entries, the table scanner and extended data, as the legacy engine sees them.

#include <gmock/gmock.h>

#include "database/core/database_impl.h"
#include "database/core/legacy/layer_services.h"
#include "database/core/legacy/legacy_texts.h"
#include "database/core/legacy/table_index.h"
#include "database/core/legacy/viewport_xdata.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/fileio/legacy/table_scanner.h"
#include "database/fileio/legacy/ucs_transforms.h"
#include "database/include/layer_table.h"
#include "database/tables/linetype_record_impl.h"
#include "database/tables/tests/new_drawing.h"
#include "database/tables/view_record_impl.h"

using testing::ElementsAre;

namespace {

using Entry = KxDbLegacyTableEntry;
using Item = KxDbLegacyXdataItem;
using Scanner = KxDbTableScanner;

// Works the symbol tables the way the legacy engine does, by entry index and by name, and checks
// the scanner, held lookups, extended data and coordinate transforms built on them. Most tests
// append entries through the helpers here and then read them back by another route. Indexes are
// positions in a table, so the order of the appends decides the expected numbers.
class LegacyTables : public NewDrawing {
protected:
    // The index INT32_MAX appends, which makes the new entry the last one, at count - 1. The entry
    // is taken by value, so its name and flags can be set without touching the caller's.
    int32_t append(KxDbObjectId table, const char* name, int flags = 0, Entry entry = {}) {
        entry.name = name;
        entry.flags = static_cast<uint8_t>(flags);
        EXPECT_EQ(smioPutEntryNoId(table, INT32_MAX, entry), Ozra::eOk);
        return smioEntryCount(table) - 1;
    }

    // Gives the names in the scanner's own order, so that a test can check the sorting too.
    std::vector<std::string> layerNames(unsigned flags, const char* pattern = nullptr) {
        std::vector<std::string> names;
        Scanner scan(Scanner::kLayers, &db, flags, pattern);
        for (KxDbOpened<KxDbSymbolTableRecord> record; !scan.done(); scan.step()) {
            record.openWith([&](auto*& found) { return scan.getRecord(found, KxDb::kForRead); });
            names.push_back(record->imp()->name());
        }
        return names;
    }

    // Starts the list anew, so a cursor can be written twice. The items are copies because
    // xdAppendItem may change what it is given, as it does with an unknown code.
    static void write(KxDbXdCursor& cursor, std::vector<Item> items) {
        xdInit(cursor);
        for (Item& item : items) EXPECT_EQ(xdAppendItem(cursor, item), Ozra::eOk);
    }

    /// The integers of the items of one code.
    static std::vector<int> integersOf(KxDbXdCursor& cursor, int code) {
        std::vector<int> values;
        Item item;
        // Beginning the read does not yet give an item to use; the first one comes from the
        // xdNextItem in the condition.
        for (xdBeginRead(cursor, item); xdNextItem(cursor, item);) {
            if (item.code == code) values.push_back(item.integer);
        }
        return values;
    }

    const KxDbTableIds& tables = kxdbLegacy().tables;
};

}  // namespace

TEST_F(LegacyTables, EntriesAreAppendedReplacedErasedAndFound) {
    Entry entry;
    entry.layer.color = -5;
    const int32_t index = append(tables.layer, "WALL", 0x04 | Entry::kDependent, entry);
    // One past the last entry answers false.
    EXPECT_FALSE(smioGetEntry(tables.layer, index + 1, entry));
    // Names are matched without regard to case.
    ASSERT_EQ(smioFindEntry(tables.layer, "wall", entry), 1);
    EXPECT_EQ(entry.layer.color, -5);

    // An erased entry can no longer be found by name but keeps its place, so it can still be read
    // by its index with its flags and block index.
    entry.flags |= Entry::kErased;
    entry.xrefBlockIndex = Entry::kUnresolvedXref;
    ASSERT_EQ(smioPutEntryNoId(tables.layer, index, entry), Ozra::eOk);
    EXPECT_EQ(smioFindIndex(tables.layer, "WALL"), -1);
    KxDbLegacyEntryHead head;
    ASSERT_TRUE(smioReadEntryById(tables.layer, index, head));
    EXPECT_EQ(head.flags, entry.flags);
    EXPECT_EQ(head.xrefBlockIndex, Entry::kUnresolvedXref);

    entry.flags = 0;
    // There is no linetype at 9, so the whole entry is refused. With linetype 0 the same call
    // succeeds, and the layer is found again at its old index.
    entry.layer.linetypeIndex = 9;
    EXPECT_EQ(smioPutEntryNoId(tables.layer, index, entry), Ozra::eInvalidIndex);
    entry.layer.linetypeIndex = 0;
    EXPECT_EQ(smioPutEntryNoId(tables.layer, index, entry), Ozra::eOk);
    EXPECT_EQ(smioFindIndex(tables.layer, "WALL"), index);
}

TEST_F(LegacyTables, EachKindKeepsItsOwnValues) {
    // A single entry carries the values of several kinds at once; the table it is put into decides
    // which of them are kept.
    Entry entry;
    entry.linetype.dashCount = 2;
    entry.linetype.dashes[0].flags = KxDbLinetypeDash::kHasText;
    entry.linetype.dashes[0].text = "ABC";
    entry.linetype.dashes[1].length = -0.25;
    entry.view.upperRight = {1.5, 0.7};
    entry.view.aspectRatio = 2;
    entry.view.viewMode = KxDbLegacyView::kUcsFollow | KxDbLegacyView::kBackClip;

    Entry back;
    smioGetEntry(tables.linetype, append(tables.linetype, "GAS", 0, entry), back);
    EXPECT_EQ(back.linetype.dashes[0].text, "ABC");
    EXPECT_EQ(back.linetype.dashes[1].length, -0.25);
    smioGetEntry(tables.viewport, append(tables.viewport, "LEFT", 0, entry), back);
    // The 1.5 put in comes back as 1, while 0.7, which lies below that limit, is unchanged.
    EXPECT_EQ(back.view.upperRight, KxGePoint2d(1, 0.7));
    EXPECT_EQ(back.view.aspectRatio, 2);
    EXPECT_EQ(back.view.viewMode, entry.view.viewMode);

    std::string name;
    const int32_t style = append(tables.dimStyle, "*D", 1);
    EXPECT_TRUE(smioEntryName(kxdbLegacy(), style, name));
    // A nameless entry is told apart by its index: at index 1 the name would read "*D1".
    EXPECT_EQ(name, "*D" + std::to_string(style));

    const int32_t block = append(tables.block, "DOOR");
    // Appending a block also leaves its id in the context as the pending block.
    EXPECT_EQ(kxdbLegacy().pendingBlockId, getIdFromIndex(block, KxDb::kBlockIndex, &db));
}

TEST_F(LegacyTables, AnIndexGivesTheRecordThatTheTableHoldsThereNow) {
    const KxDbObjectId zero = getIdFromIndex(0, KxDb::kLayerIndex, &db);
    ASSERT_TRUE(zero);
    EXPECT_EQ(getIdFromIndex(0, KxDb::kLayerIndex, &db), zero);

    // The second round's drawing may well lie at the address of the first, which is gone by then.
    // An answer remembered by address alone would name a record of the dead drawing.
    for (int round = 0; round < 2; ++round) {
        KxDbDatabase other;
        const KxDbObjectId otherZero = getIdFromIndex(0, KxDb::kLayerIndex, &other);
        EXPECT_TRUE(otherZero);
        EXPECT_NE(otherZero, zero);
        EXPECT_EQ(otherZero.database(), &other);
    }

    // Another list, read into the same table object, puts another record at the index.
    const KxDbObjectId otherTable = add<KxDbLayerTable>();
    const KxDbObjectId wall = addRecord<KxDbLayerTableRecord>(otherTable, "WALL");
    {
        const KxDbOpened<KxDbSymbolTable> from(otherTable, KxDb::kForRead);
        KxDbOpened<KxDbSymbolTable> to(db.layerTableId(), KxDb::kForWrite);
        ASSERT_EQ(refile(*from, *to), Ozra::eOk);
    }
    // The list read in replaces the old one entirely: WALL stands at 0, where layer "0" was, and
    // index 1 has no record.
    EXPECT_EQ(getIdFromIndex(0, KxDb::kLayerIndex, &db), wall);
    EXPECT_EQ(getIdFromIndex(1, KxDb::kLayerIndex, &db), KxDbObjectId());
}

TEST_F(LegacyTables, AHeldLookupAnswersWhatTheIndexAnswersAfterEveryChange) {
    // Both lookups live through the whole test, so anything they remember from an earlier step
    // would show as a difference from the direct answer.
    KxDbHeldIndexLookup layers(KxDb::kLayerIndex);
    KxDbHeldIndexLookup linetypes(KxDb::kLinetypeIndex);
    const auto expectSameAnswers = [&](KxDbDatabase* drawing, const char* step) {
        // The indexes reach below the table, into it and beyond its end, where both ways must
        // agree as well.
        for (const int32_t index : {-1, 0, 1, 2, 64, 65}) {
            EXPECT_EQ(layers.idAt(index, drawing),
                      getIdFromIndex(index, KxDb::kLayerIndex, drawing))
                << step << ", layer " << index;
        }
        // The last of these is a reserved index and not a position in the table.
        for (const int32_t index : {-1, 0, 1, KxDb::kByLayerLinetypeIndex}) {
            EXPECT_EQ(linetypes.idAt(index, drawing),
                      getIdFromIndex(index, KxDb::kLinetypeIndex, drawing))
                << step << ", linetype " << index;
        }
    };
    expectSameAnswers(&db, "new drawing");
    // Nothing has changed since the call before, so this covers an answer that is simply repeated.
    expectSameAnswers(&db, "asked again");
    expectSameAnswers(nullptr, "no drawing");

    addRecord<KxDbLayerTableRecord>(db.layerTableId(), "WALL");
    expectSameAnswers(&db, "a layer added");
    {
        // The other drawing ends with this block, and the step after it asks again once that
        // drawing no longer exists.
        KxDbDatabase other;
        addRecord<KxDbLayerTableRecord>(other.layerTableId(), "DOOR");
        expectSameAnswers(&other, "another drawing");
        expectSameAnswers(&db, "the first drawing again");
    }
    expectSameAnswers(&db, "the other drawing gone");

    // A table made before the lookups were held, then given to the drawing: nothing but the
    // drawing's header changes.
    const KxDbObjectId otherTable = add<KxDbLayerTable>();
    addRecord<KxDbLayerTableRecord>(otherTable, "ROOF");
    addRecord<KxDbLayerTableRecord>(otherTable, "FLOOR");
    expectSameAnswers(&db, "before the header changes");
    // Kept before the header changes, as db.layerTableId() would afterwards give the other table.
    const KxDbObjectId layerTable = db.layerTableId();
    ASSERT_EQ(header().setLayerTableId(otherTable), Ozra::eOk);
    expectSameAnswers(&db, "the header names another table");
    ASSERT_EQ(header().setLayerTableId(layerTable), Ozra::eOk);
    expectSameAnswers(&db, "the header names the first table again");

    {
        const KxDbOpened<KxDbSymbolTable> from(otherTable, KxDb::kForRead);
        KxDbOpened<KxDbSymbolTable> to(layerTable, KxDb::kForWrite);
        ASSERT_EQ(refile(*from, *to), Ozra::eOk);
    }
    expectSameAnswers(&db, "another list read into the table");
}

TEST_F(LegacyTables, LayersAreFoundOrAdded) {
    KxDbLegacyContext& context = *db.imp()->legacyContext();
    smioRebuildLayerCache(context);
    EXPECT_EQ(smioFindOrAddLayer(context, "0"), 0);
    // Neither the name with a blank nor the one with a bar is added, which is why "defpoints" then
    // gets index 1, right after layer "0".
    EXPECT_EQ(smioFindOrAddLayer(context, "no way"), -1);
    EXPECT_EQ(smioFindOrAddLayer(context, "PLAN|WALL"), -1);
    EXPECT_EQ(smioFindOrAddLayer(context, "defpoints"), 1);
    // The index of this layer is also noted in the state when it is added.
    EXPECT_EQ(context.state().defpointsLayerIndex, 1);

    // A name with a bar is refused only for adding. Once the table holds it, it is found, without
    // the cache being rebuilt by hand.
    const int32_t dependent = append(tables.layer, "PLAN|WALL", Entry::kDependent);
    EXPECT_EQ(smioFindOrAddLayer(context, "PLAN|WALL"), dependent);
}

TEST_F(LegacyTables, TheScannerFiltersAndSorts) {
    append(tables.layer, "b");
    append(tables.layer, "X|A", Entry::kDependent);
    append(tables.layer, "GONE", Entry::kErased);
    append(tables.layer, "A");

    // Sorting ignores case, putting "b" between "A" and "X|A", and the erased entry is left out
    // unless asked for.
    EXPECT_THAT(layerNames(Scanner::kSorted), ElementsAre("0", "A", "b", "X|A"));
    // The comma separates alternatives: "G*" takes GONE and "@" takes a single letter, so "0" and
    // "X|A" fall out. Unsorted names come in table order.
    EXPECT_THAT(layerNames(Scanner::kWithErased | Scanner::kWildcards, "G*,@"),
                ElementsAre("b", "GONE", "A"));
    EXPECT_THAT(layerNames(Scanner::kOnlyDependent), ElementsAre("X|A"));
    // With no flags the pattern is a plain name that matches in either case; kExactName makes case
    // count.
    EXPECT_THAT(layerNames(0, "B"), ElementsAre("b"));
    EXPECT_THAT(layerNames(Scanner::kExactName, "B"), ElementsAre());
    // Wildcards without a pattern are an error, which the scanner reports through its status.
    EXPECT_EQ(Scanner(Scanner::kLayers, &db, Scanner::kWildcards).status(), Ozra::eInvalidInput);

    KxDbObjectId id;
    // Asking for fonts makes sense for text styles alone, so it is invalid input for layers,
    // whereas a style of the wrong sort is merely not found.
    EXPECT_EQ(kxdbGetTableRecordId(Scanner::kLayers, "0", id, &db, Scanner::kOnlyFonts),
              Ozra::eInvalidInput);
    EXPECT_EQ(
        kxdbGetTableRecordId(Scanner::kTextStyles, "STANDARD", id, &db, Scanner::kOnlyShapeFiles),
        Ozra::eKeyNotFound);
    EXPECT_EQ(kxdbGetTableRecordId(Scanner::kTextStyles, "STANDARD", id, &db, Scanner::kOnlyFonts),
              Ozra::eOk);
    // Room for three characters and the terminator: the name is cut, not refused.
    char name[4];
    kxdbRecordNameById(id, name, sizeof name);
    EXPECT_STREQ(name, "STA");
}

TEST_F(LegacyTables, ExtendedDataNamesRecordsByIndex) {
    const int32_t other = append(tables.regApp, "OTHER");
    KxDbXdCursor cursor;
    // Layer 7 does not exist. Appending it still answers eOk, but only layer 0 is read back. The
    // 70000 needs more than 16 bits.
    write(cursor, {{Item::kApplication, 0},
                   {Item::kLayer, 0},
                   {Item::kLayer, 7},
                   {Item::kApplication, other},
                   {Item::kInt32, 70000}});
    EXPECT_THAT(integersOf(cursor, Item::kLayer), ElementsAre(0));

    KxDbXdCursor copy;
    // The section of application 0 is left out together with its layer items, while the other
    // application's section stays whole.
    ASSERT_TRUE(xdCopyWithoutOzra(cursor, copy));
    EXPECT_THAT(integersOf(copy, Item::kApplication), ElementsAre(other));
    EXPECT_THAT(integersOf(copy, Item::kInt32), ElementsAre(70000));
    EXPECT_FALSE(xdSeekOzra(copy));

    // An application can have only one section in a list, and the copy already holds this one.
    Item again{Item::kApplication, other};
    EXPECT_NE(xdAppendItem(copy, again), Ozra::eOk);
    Item unknown{.code = 99};
    EXPECT_EQ(xdAppendItem(copy, unknown), Ozra::eInvalidInput);
    EXPECT_EQ(unknown.code, Item::kNoItem);
}

TEST_F(LegacyTables, AnEmptyListIsMadeAgainFromItsSource) {
    KxDbXdCursor cursor;
    xdInit(cursor);
    Item item;
    EXPECT_FALSE(xdBeginRead(cursor, item));
    EXPECT_EQ(cursor.list, nullptr);

    write(cursor, {{Item::kApplication, 0}, {Item::kLayer, 0}});
    // This flag alone makes the cursor count as empty: the size is 0 and the read answers false
    // although two items were written. Unlike in the untouched cursor above, there is a list
    // afterwards.
    cursor.exhausted = true;
    EXPECT_EQ(xdByteSize(cursor), 0);
    EXPECT_FALSE(xdBeginRead(cursor, item));
    EXPECT_NE(cursor.list, nullptr);
}

TEST_F(LegacyTables, AViewportsViewIsRewrittenAndAllElseKept) {
    const int32_t other = append(tables.regApp, "OTHER");
    const int32_t frozen = append(tables.layer, "FROZEN", 0x02);
    KxDbLegacyContext& context = kxdbLegacyContext();
    KxDbXdCursor cursor;
    // Extended data of another application alone holds no view, so reading fails and leaves its
    // reason in the state.
    write(cursor, {{Item::kApplication, other}, {Item::kInt32, 7}});
    KxDbLegacyView view;
    EXPECT_NE(kxdbReadVportXdata(context, *cursor.list, view), Ozra::eOk);
    EXPECT_EQ(context.state().viewportFault, "!VPORT 21");

    ASSERT_EQ(kxdbWriteNewVportXdata(context, cursor), Ozra::eOk);
    view.height = 42;
    view.target = {1, 2, 3};
    view.hiddenInPlot = 1;
    // The view is written into a copy, which is put back into the cursor only once it has been
    // read successfully.
    KxDbXData data = *cursor.list;
    ASSERT_EQ(kxdbWriteVportXdata(context, data, view), Ozra::eOk);
    KxDbLegacyView back;
    ASSERT_EQ(kxdbReadVportXdata(context, data, back), Ozra::eOk);
    EXPECT_EQ(std::tie(back.height, back.target, back.hiddenInPlot),
              std::tie(view.height, view.target, view.hiddenInPlot));

    xdReplaceList(cursor, data);
    // The layer with flag 0x02 was listed by the new view's data, and rewriting the view kept it,
    // along with the 7 of the other application. The controls 0, 0, 1, 1 are two nested groups,
    // opened and then closed.
    EXPECT_THAT(integersOf(cursor, Item::kLayer), ElementsAre(frozen));
    EXPECT_THAT(integersOf(cursor, Item::kInt32), ElementsAre(7));
    EXPECT_THAT(integersOf(cursor, Item::kControl), ElementsAre(0, 0, 1, 1));

    // The group closes after a single value, so both reading and writing refuse it.
    write(cursor, {{Item::kApplication, 0},
                   {.code = Item::kText, .text = "MVIEW"},
                   {Item::kControl, 0},
                   {Item::kInt16, 16},
                   {Item::kControl, 1}});
    EXPECT_NE(kxdbReadVportXdata(context, *cursor.list, back), Ozra::eOk);
    EXPECT_NE(kxdbWriteVportXdata(context, *cursor.list, back), Ozra::eOk);
    EXPECT_EQ(context.state().viewportFault, "!VPORT 16");
}

TEST_F(LegacyTables, WorldPointsAreTakenIntoTheUcs) {
    header().setUcsorg({10, 0, 0});
    header().setUcsxdir({0, 1, 0});
    header().setUcsydir({-1, 0, 0});
    KxDbLegacyContext& context = *db.imp()->legacyContext();
    // The transforms are worked out from the origin and axes just set in the header, so this call
    // has to come after them.
    kxdbUpdateUcsTransforms(context);
    const KxDbUcsTransforms& ucs = kxdbUcsTransforms(context);
    // Less the origin the point is (0, 2, 5). Along the x axis (0, 1, 0) that is 2, along the y
    // axis (-1, 0, 0) it is 0, and z stays 5.
    EXPECT_EQ(kxdbXformInsertionBase(ucs, {10, 2, 5}), KxGePoint3d(2, 0, 5));
    EXPECT_DOUBLE_EQ(ucs.rotationAngle, KxGe::kHalfPi);
}

TEST(LegacyTexts, HandlesAndKeywords) {
    KxDbHandle8 handle;
    ASSERT_TRUE(kxdbHexToHandle("  10a", handle));
    // Leading blanks are skipped and small letters accepted. The highest byte comes first, so 10a
    // ends in 0x01 and 0x0A, which is 10.
    EXPECT_THAT(handle, ElementsAre(0, 0, 0, 0, 0, 0, 1, 10));
    // Seventeen digits are one more than eight bytes hold; a blank is allowed in front but not
    // behind.
    for (const char* bad : {"12345678901234567", "1G", "-1", "1 "})
        EXPECT_FALSE(kxdbHexToHandle(bad, handle)) << bad;

    // Answers count from 1. A whole keyword wins over abbreviations, so "C" is the fourth; without
    // that entry it could mean either of the first two and gives -1. The capitals of "eXIT" let
    // "X" stand for it, but only when the last argument allows abbreviations; otherwise nothing
    // matches and the answer is 0.
    const char* const keywords[] = {"CLOSE", "CENTER", "eXIT", "C"};
    EXPECT_EQ(kxdbMatchKeyword("C", keywords, true), 4);
    EXPECT_EQ(kxdbMatchKeyword("C", std::span(keywords).first(3), true), -1);
    EXPECT_EQ(kxdbMatchKeyword("X", keywords, true), 3);
    EXPECT_EQ(kxdbMatchKeyword("X", keywords, false), 0);
    // The letter U has to stand alone before the comma; a longer word that begins with it does not
    // count.
    EXPECT_TRUE(kxdbIsUserHatchPattern("U,O"));
    EXPECT_FALSE(kxdbIsUserHatchPattern("USER"));
}
