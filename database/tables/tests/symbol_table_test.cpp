/*
 * Checks how a drawing's symbol tables add, look up, rename, erase, walk, cancel and file their
 * records. The tests work on a new drawing, mostly through small helpers that open a table or
 * record for a single call and let it go at once, so that the next call can open it in another
 * mode. Filing goes through a memory filer that reports a chosen kind, since tables and views
 * write different things for a file, for undo and for cloning. The last part compares two look-ups
 * by name, one of which keeps earlier answers, after a chain of changes to the block table.
 */
#include "database/core/id_ref_queue.h"
#include "database/core/legacy/legacy_state.h"
#include "database/tables/block_record_impl.h"
#include "database/tables/table_kinds_impl.h"
#include "database/tables/tests/dxf_groups.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using enum Ozra::ErrorStatus;
using KxDb::kForRead;
using KxDb::kForWrite;

/// A memory filer that passes for one of another kind.
struct FilerOfKind : KxDbDwgCopyFiler {
    explicit FilerOfKind(KxDb::FilerType kind) : kind(kind) {}

    KxDb::FilerType filerType() const override { return kind; }
    // Takes the queue over until it is empty and notes the ids in their order, so that a test can
    // compare which records a table asked to have cloned.
    Ozra::ErrorStatus addReferences(KxDbIdRefQueue& queue) override {
        for (; !queue.isEmpty(); queue.popFront()) references.push_back(queue.front()->id);
        return eOk;
    }

    KxDb::FilerType kind;
    std::vector<KxDbObjectId> references;
};

class SymbolTable : public NewDrawing {
protected:
    KxDbObjectId addLayer(const char* name) {
        return addRecord<KxDbLayerTableRecord>(db.layerTableId(), name);
    }
    KxDbObjectId addBlock(const char* name) {
        return addRecord<KxDbBlockTableRecord>(db.blockTableId(), name);
    }

    template <class Record>
    static Ozra::ErrorStatus tryAdd(KxDbObjectId tableId, const char* name) {
        // Unlike addRecord, this hands the status back instead of expecting success, so it serves
        // for names that should be refused.
        const KxDbOpened record(new Record);
        record->setName(name);
        return KxDbOpened<KxDbSymbolTable>(tableId, kForWrite)->add(record.get());
    }

    static KxDbObjectId find(KxDbObjectId tableId, const char* name, bool getErased = false) {
        // Stays null when the look-up fails; the status is dropped, and callers test the id alone.
        KxDbObjectId id;
        KxDbOpened<KxDbSymbolTable>(tableId, kForRead)->getAt(name, id, getErased);
        return id;
    }

    static Ozra::ErrorStatus rename(KxDbObjectId id, const std::string& name) {
        return KxDbOpened<KxDbSymbolTableRecord>(id, kForWrite)->setName(name.c_str());
    }

    // Joins the names in the order of the iterator, each followed by a space, so an empty table
    // gives an empty string.
    static std::string walk(KxDbObjectId tableId, bool forward = true, bool skipErased = true) {
        const KxDbOpened<KxDbSymbolTable> table(tableId, kForRead);
        KxDbSymbolTableIterator* made = nullptr;
        table->newIterator(made, forward, skipErased);
        std::string names;
        for (const std::unique_ptr<KxDbSymbolTableIterator> walk(made); !walk->done();
             walk->step(forward, skipErased)) {
            KxDbObjectId id;
            walk->getRecordId(id);
            // The last argument lets erased records be opened too, which a walk with skipErased
            // off comes across.
            names += KxDbOpened<KxDbSymbolTableRecord>(id, kForRead, true)->imp()->name() + " ";
        }
        return names;
    }
};

TEST_F(SymbolTable, WalksSpecialRecordsFirstAndPassesOverErasedOnes) {
    EXPECT_EQ(walk(db.blockTableId(), false), "*PAPER_SPACE *MODEL_SPACE ");
    EXPECT_EQ(walk(db.linetypeTableId()), "BYBLOCK BYLAYER CONTINUOUS ");
    EXPECT_EQ(walk(db.viewTableId()), "");

    erase(addBlock("a"));
    addBlock("b");
    erase(addBlock("c"));
    EXPECT_EQ(walk(db.blockTableId()), "*MODEL_SPACE *PAPER_SPACE B ");
    EXPECT_EQ(walk(db.blockTableId(), false), "B *PAPER_SPACE *MODEL_SPACE ");
    // Without skipping, the erased blocks come back at their old places: erasing leaves a record
    // in the table. The two spaces stay together at the far end, in reverse order as well.
    EXPECT_EQ(walk(db.blockTableId(), false, false), "C B A *PAPER_SPACE *MODEL_SPACE ");
}

TEST_F(SymbolTable, IteratorHandsOutARecordThatIsOpenElsewhere) {
    const KxDbOpened<KxDbLayerTableRecord> wall(addLayer("wall"), kForWrite);
    const KxDbOpened<KxDbLayerTable> layers(db.layerTableId(), kForRead);
    KxDbLayerTableIterator* made = nullptr;
    ASSERT_EQ(layers->newIterator(made), eOk);
    const std::unique_ptr<KxDbLayerTableIterator> walk(made);

    // The current linetype is a record, but of a different table, so the layer iterator must not
    // accept it.
    EXPECT_EQ(walk->seek(db.celtype()), eRecordNotInTable);
    ASSERT_EQ(walk->seek(wall.get()), eOk);
    KxDbLayerTableRecord* record = nullptr;
    // The status reports the conflict, yet the pointer is still set. A caller therefore can't take
    // a status other than eOk to mean that no record came out.
    EXPECT_EQ(walk->getRecord(record, kForRead), eWasOpenForWrite);
    EXPECT_EQ(record, wall.get());
    walk->step();
    // The wall layer was added last, so a single step goes past the end.
    EXPECT_EQ(walk->getRecord(record, kForRead), eIteratorDone);
}

TEST_F(SymbolTable, LookupIgnoresCaseAndFollowsRenamingAndErasing) {
    const KxDbObjectId layers = db.layerTableId();
    const KxDbObjectId first = addLayer("Wall");
    EXPECT_EQ(find(layers, "wALL"), first);
    EXPECT_EQ(rename(first, "door"), eOk);
    EXPECT_FALSE(find(layers, "wall"));

    erase(first);
    EXPECT_FALSE(find(layers, "door"));
    // The name is free again because its holder is erased. From here two records are called
    // "door": a plain look-up gives the live one, and one that admits erased records gives the
    // first added.
    const KxDbObjectId second = addLayer("door");
    EXPECT_EQ(find(layers, "door"), second);
    EXPECT_EQ(find(layers, "door", true), first);
    // Bringing the first back would leave two live layers of one name, so it stays erased.
    EXPECT_EQ(KxDbOpened<>(first, kForWrite, true)->erase(false), eDuplicateKey);
}

TEST_F(SymbolTable, EachKindHasItsRuleForNames) {
    EXPECT_EQ(tryAdd<KxDbLayerTableRecord>(db.layerTableId(), "0"), eDuplicateRecordName);
    EXPECT_EQ(tryAdd<KxDbLinetypeTableRecord>(db.linetypeTableId(), "ByLayer"),
              eDuplicateRecordName);
    // The second round shows that these names may repeat: several viewports can share "*Active",
    // and anonymous blocks are told apart by their number.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tryAdd<KxDbViewportTableRecord>(db.viewportTableId(), "*Active"), eOk);
        EXPECT_EQ(tryAdd<KxDbBlockTableRecord>(db.blockTableId(), "*U"), eOk);
    }

    for (const auto& [file, status] :
         {std::pair{"a.shx", eOk}, {"b.shx", eOk}, {"A.SHX", eDuplicateRecordName}}) {
        // Shape files get no record name here, so it is the file name that must be unique, without
        // regard to case: "A.SHX" clashes with "a.shx".
        const KxDbOpened style(new KxDbTextStyleTableRecord);
        style->setIsShapeFile(true);
        style->setFileName(file);
        EXPECT_EQ(
            KxDbOpened<KxDbTextStyleTable>(db.textStyleTableId(), kForWrite)->add(style.get()),
            status);
    }

    const KxDbObjectId layer = addLayer("a");
    EXPECT_EQ(rename(layer, "0"), eDuplicateRecordName);
    EXPECT_EQ(rename(layer, "a b"), eInvalidInput);
    EXPECT_EQ(rename(layer, std::string(249, 'x')), eStringTooLong);
    // Layer 0 and the continuous linetype both refuse a new name, but with different statuses. The
    // second reports a duplicate although no linetype is called "other".
    EXPECT_EQ(rename(db.clayer(), "other"), eInvalidInput);
    EXPECT_EQ(rename(find(db.linetypeTableId(), "continuous"), "other"), eDuplicateRecordName);
}

TEST_F(SymbolTable, StandardRecordsAndTablesCannotBeErased) {
    for (const KxDbObjectId id : {db.layerTableId(), db.clayer(), db.celtype(), db.textstyle(),
                                  db.dimstyle(), find(db.linetypeTableId(), "continuous")}) {
        // The fixture's own erase expects success, so the objects are opened directly here.
        EXPECT_EQ(KxDbOpened<>(id, kForWrite)->erase(), eCannotBeErasedByCaller);
    }
}

TEST_F(SymbolTable, AnonymousBlocksAreNumberedByTheirIndex) {
    constexpr int kCount = 40'000;  // beyond 16 bits, and too many for a walk per lookup
    std::vector<KxDbObjectId> ids;
    for (int i = 0; i < kCount; ++i)
        ids.push_back(addBlock(i % 2 ? "*U" : ("B" + std::to_string(i)).c_str()));
    for (int i = 1; i < kCount; i += 2) {
        // The two spaces take no part in the numbering, so the position in ids is the index: the
        // block added second is "*U1". The lower-case letter also checks that case is ignored for
        // numbered names.
        ASSERT_EQ(find(db.blockTableId(), ("*u" + std::to_string(i)).c_str()), ids[i]);
    }
    // None of these may match: a bare prefix has no number, index 12 holds the ordinary block B12,
    // "013" has a leading zero, index 13 is a "*U" and not a "*D", and the last number is too
    // large for 32 bits.
    for (const char* absent : {"*U", "*U12", "*U013", "*D13", "*U99999999999"}) {
        EXPECT_FALSE(find(db.blockTableId(), absent)) << absent;
    }

    EXPECT_EQ(rename(ids[12], "*D13"), eInvalidInput);
    EXPECT_EQ(rename(ids[12], "*MODEL_SPACE"), eInvalidInput);
    // A numbered name is accepted only with the record's own index, so "*D13" failed at index 12
    // and "*D12" passes. Only the "*D" is stored; name() adds the 12 when asked.
    EXPECT_EQ(rename(ids[12], "*D12"), eOk);
    const KxDbOpened<KxDbBlockTableRecord> block(ids[12], kForRead);
    EXPECT_TRUE(block->isAnonymous());
    EXPECT_EQ(block->imp()->storedName(), "*D");
    EXPECT_EQ(block->imp()->name(), "*D12");
}

TEST_F(SymbolTable, SpaceNamesGoToTheSpacesOnly) {
    const struct {
        const char* given;
        const char* stored;
    } outsideATable[] = {
        {"*MODEL_SPACE", "*MODEL_SPACE"},
        {"*PAPER_SPACE", "*PAPER_SPACE"},
        {"*MFOO", "*MODEL_SPACE"},
        {"*PXYZ", "*MODEL_SPACE"},
    };
    // A block that belongs to no table has no space to be checked against. Names that merely begin
    // like a space's are accepted and stored as model space, even "*PXYZ".
    for (const auto& [given, stored] : outsideATable) {
        const KxDbOpened block(new KxDbBlockTableRecord);
        EXPECT_EQ(block->setName(given), eOk) << given;
        EXPECT_EQ(block->imp()->storedName(), stored) << given;
    }

    const KxDbOpened<KxDbBlockTableRecord> modelSpace(find(db.blockTableId(), "*MODEL_SPACE"),
                                                      kForWrite);
    // Renaming the space reports success but changes nothing, so the status alone does not show
    // that a name was taken.
    EXPECT_EQ(modelSpace->setName("OTHER"), eOk);
    EXPECT_EQ(modelSpace->imp()->name(), "*MODEL_SPACE");
}

TEST_F(SymbolTable, FlagsStoredUnchangedKeepTheirValue) {
    const KxDbOpened<KxDbBlockTableRecord> block(addBlock("B"), kForWrite);
    // Setters differ in what they keep: the anonymous and frozen flags return the 5 they were
    // given, while the external reference and locked flags reduce it to 1.
    block->setIsAnonymous(5);
    EXPECT_EQ(block->isAnonymous(), 5);
    block->setIsFromExternalReference(5);
    EXPECT_EQ(block->isFromExternalReference(), 1);

    const KxDbOpened<KxDbLayerTableRecord> layer(addLayer("L"), kForWrite);
    EXPECT_EQ(layer->setIsFrozen(5), eOk);
    EXPECT_EQ(layer->isFrozen(), 5);
    layer->setIsLocked(5);
    EXPECT_EQ(layer->isLocked(), 1);
}

TEST_F(SymbolTable, AViewKeepsItsSwitchesAsSetAndAFileKeepsThemAsBits) {
    const KxDbOpened<KxDbViewTableRecord> view(
        addRecord<KxDbViewTableRecord>(db.viewTableId(), "V"), kForWrite);
    view->setPerspectiveEnabled(5);
    view->setFrontClipEnabled(3);
    view->setBackClipEnabled(0);
    view->setFrontClipAtEye(7);
    EXPECT_EQ(view->perspectiveEnabled(), 5);

    // A file has one bit for each switch, so 5, 3 and 7 come back as 1, while undo must restore
    // the very values that were set. The zero stays zero in both.
    const struct {
        KxDb::FilerType kind;
        int perspective, front, back, atEye;
    } cases[] = {{KxDb::kFilerFile, 1, 1, 0, 1}, {KxDb::kFilerUndo, 5, 3, 0, 7}};
    for (const auto& [kind, perspective, front, back, atEye] : cases) {
        FilerOfKind filer(kind);
        ASSERT_EQ(view->dwgOutFields(&filer), eOk);
        // Writing leaves the filer at its end, so it has to go back to the start before the copy
        // can read.
        filer.seek(0, KxDb::kSeekStart);
        KxDbViewTableRecord copy;
        ASSERT_EQ(copy.dwgInFields(&filer), eOk) << kind;
        EXPECT_EQ(copy.perspectiveEnabled(), perspective) << kind;
        EXPECT_EQ(copy.frontClipEnabled(), front) << kind;
        EXPECT_EQ(copy.backClipEnabled(), back) << kind;
        EXPECT_EQ(copy.frontClipAtEye(), atEye) << kind;
        EXPECT_EQ(copy.centerPoint(), view->centerPoint()) << kind;
        EXPECT_EQ(copy.backClipDistance(), view->backClipDistance()) << kind;
    }
}

TEST_F(SymbolTable, AddingAtAnIndexReplacesTheRecordThere) {
    const KxDbObjectId old = addLayer("a");
    const KxDbOpened<KxDbLayerTable> layers(db.layerTableId(), kForWrite);
    const KxDbOpened layer(new KxDbLayerTableRecord);
    layer->setName("a");

    // Layer 0 has index 0 and "a" index 1. Index 3 would leave a gap; index 2 would append a
    // second "a"; at index 1 the clashing record is the one that makes way, so the same name is
    // accepted.
    EXPECT_EQ(layers->imp()->addAt(3, layer.get()), eInvalidIndex);
    EXPECT_EQ(layers->imp()->addAt(2, layer.get()), eDuplicateRecordName);
    EXPECT_EQ(layers->imp()->addAt(1, layer.get()), eOk);
    KxDbObjectId id;
    layers->getAt("a", id);
    EXPECT_EQ(id, layer->objectId());
    int index = 0;
    // The replaced layer loses its index altogether and is not moved to another.
    EXPECT_EQ(layers->imp()->indexOf(old, index), eRecordNotInTable);
}

TEST_F(SymbolTable, CancellingTakesBackRecordedAdditions) {
    db.imp()->setUndoRecording(true);
    // A plain pointer is used because cancel closes the table itself, and a holder would then
    // close it again.
    KxDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, kForWrite), eOk);
    for (const char* name : {"a", "b"}) {
        const KxDbOpened layer(new KxDbLayerTableRecord);
        layer->setName(name);
        layers->add(layer.get());
    }
    EXPECT_EQ(layers->cancel(), eOk);
    EXPECT_EQ(walk(db.layerTableId()), "0 ");
}

TEST_F(SymbolTable, SavingLeavesOutErasedAndDependentLayers) {
    erase(addLayer("gone"));
    KxDbOpened<KxDbSymbolTableRecord>(addLayer("x|wall"), kForWrite)
        ->imp()
        ->setXrefFlags(KxDbImpSymbolTableRecord::kDependentFlag);
    const KxDbOpened<> openWhileSaved(addLayer("last"), kForWrite);

    // The layers are 0, "gone", "x|wall" and "last", at indexes 0 to 3. With visretain off the
    // dependent layer is left out as well, so "last" moves to 1; with it on, "x|wall" keeps a
    // place and "last" gets 2.
    for (const auto& [visretain, lastIndex] : {std::pair{false, 1}, {true, 2}}) {
        db.setVisretain(visretain);
        FilerOfKind filer(KxDb::kFilerFile);
        KxDbOpened<>(db.layerTableId(), kForRead)->dwgOutFields(&filer);
        filer.seek(0, KxDb::kSeekStart);
        KxDbLayerTable read;
        ASSERT_EQ(read.dwgInFields(&filer), eOk);

        // The file indexes still count the records left out, so the table that was read translates
        // them: the erased layer gives -1, and so does index 4, past the end.
        EXPECT_EQ(read.imp()->mapFileIndex(1), -1);
        EXPECT_EQ(read.imp()->mapFileIndex(3), lastIndex);
        EXPECT_EQ(read.imp()->mapFileIndex(4), -1);
        // The layer is held open for write during the save, which must not keep it out of the
        // file.
        EXPECT_EQ(read.imp()->records()[lastIndex], openWhileSaved->objectId());
    }
}

TEST_F(SymbolTable, CloningKeepsTheFirstLayerAndTheActiveViewports) {
    addRecord<KxDbViewportTableRecord>(db.viewportTableId(), "saved");
    const KxDbObjectId active = addRecord<KxDbViewportTableRecord>(db.viewportTableId(), "*active");
    addRecord<KxDbViewportTableRecord>(db.viewportTableId(), "later");

    // One filer serves both tables, so the references line up in the order of the calls: layer 0
    // first, then the active viewport, without "saved" and "later".
    FilerOfKind filer(KxDb::kFilerWblockClone);
    KxDbOpened<>(db.layerTableId(), kForRead)->dwgOutFields(&filer);
    KxDbOpened<>(db.viewportTableId(), kForRead)->dwgOutFields(&filer);
    EXPECT_EQ(filer.references, (std::vector{db.clayer(), active}));
}

TEST_F(SymbolTable, RefusesTheGroupsOfAnotherTable) {
    KxDbLayerTable layers;
    EXPECT_EQ(readGroups(layers, {{100, "KxDbSymbolTable"}, {2, "LAYER"}, {70, 9}}), eOk);
    // The class marker is the same as in the list accepted above, so the refusal comes from the
    // table name.
    EXPECT_EQ(readGroups(layers, {{100, "KxDbSymbolTable"}, {2, "LTYPE"}}),
              eInvalidSymbolTableName);
}

}  // namespace

// Compares the look-up that keeps its answers with the plain one on the block table. The plain one
// is the measure: both must agree in status and id, for names that are missing too.
class RecentNames : public SymbolTable {
protected:
    // Leaves the table open for read, and the reference is meant for use only while it is. Close
    // m_table before a change that needs the table for write.
    const KxDbImpSymbolTable& blocks() {
        m_table.open(db.blockTableId(), kForRead);
        return *m_table->imp();
    }

    /// Every name found by the kept look-up as by the table's own, asked twice so that the second
    /// answer comes from what the first kept.
    void expectKeptAsFound(const std::string& when) {
        // Holds names in differing case, with bytes above 127, empty or with a trailing space, and
        // numbers with the right and the wrong letter. Some start to match or stop matching only
        // after a later change.
        static const char* const kNames[] = {
            "B1",  "b1",  "B2",      "C1",  "*Model_Space", "*paper_space", "*U",       "*U4",
            "*u5", "*U6", "missing", "",    "BL\xE9",       "bl\xE9",       "\xC3\xA9", "B1 ",
            "*D3", "*D6", "*U2",     "*U3",
        };
        for (int pass = 0; pass < 2; ++pass) {
            for (const char* name : kNames) {
                KxDbObjectId found;
                KxDbObjectId kept;
                const auto foundStatus = blocks().getIdByName(name, found);
                const auto keptStatus = blocks().getIdByRecentName(name, kept);
                EXPECT_EQ(keptStatus, foundStatus) << when << ": " << name;
                EXPECT_EQ(kept, found) << when << ": " << name;
            }
        }
        m_table.close();
    }

    KxDbOpened<KxDbBlockTable> m_table;
};

TEST_F(RecentNames, AreFoundAsTheTableFindsThemAfterEveryKindOfChange) {
    std::vector<KxDbObjectId> ids;
    // These take indexes 0 to 6, so at the start "*U3", "*U4", "*U5" and "*D6" are found, while
    // "*D3" and "*U6" have the wrong letter.
    for (const char* name : {"B1", "b2", "Bl\xE9", "*U", "*U", "*U", "*D"})
        ids.push_back(addBlock(name));
    const KxDbObjectId b1 = ids[0];
    const KxDbObjectId b2 = ids[1];
    db.imp()->setUndoRecording(true);

    // The changes run in this order on one table, and each starts from what the one before left
    // behind; moving or dropping one alters what the later ones test. Storing "B1" in the third
    // block, for instance, gives the two records of one name that the erasures then need.
    const struct {
        const char* what;
        std::function<void()> change;
        // Whether the change must move the table's change count. Erasing and unerasing must not,
        // so a kept answer has to notice them by some means other than the count.
        bool movesCount;
    } changes[] = {
        {"added", [&] { ids.push_back(addBlock("C1")); }, true},
        {"renamed", [&] { EXPECT_EQ(rename(b1, "Z9"), eOk); }, true},
        {"renamed back", [&] { EXPECT_EQ(rename(b1, "b1"), eOk); }, true},
        {"name stored as read",
         [&] { KxDbOpened<KxDbSymbolTableRecord>(ids[2], kForWrite)->imp()->storeName("B1"); },
         true},
        {"first of two erased", [&] { erase(b1); }, false},
        {"second of two erased", [&] { erase(ids[2]); }, false},
        {"first unerased", [&] { erase(b1, false); }, false},
        {"rename cancelled",
         [&] {
             KxDbSymbolTableRecord* record =
                 KxDbOpened<KxDbSymbolTableRecord>(b2, kForWrite).release();
             // The name ends up as it was, but the count must have moved all the same, as an
             // answer may have been kept in between.
             record->setName("B1X");
             record->cancel();
         },
         true},
        {"addition cancelled",
         [&] {
             KxDbSymbolTable* table =
                 KxDbOpened<KxDbSymbolTable>(db.blockTableId(), kForWrite).release();
             const KxDbOpened block(new KxDbBlockTableRecord);
             block->setName("*U");
             table->add(block.get());
             table->cancel();
         },
         true},
        {"record replaced at its index",
         [&] {
             const KxDbOpened<KxDbBlockTable> table(db.blockTableId(), kForWrite);
             const KxDbOpened block(new KxDbBlockTableRecord);
             block->setName("*U");
             // Index 2 held the block erased above. With an anonymous block there instead, "*U2"
             // is found from now on.
             EXPECT_EQ(table->imp()->addAt(2, block.get()), eOk);
         },
         true},
        {"record filed over by another",
         [&] {
             const KxDbOpened<KxDbSymbolTableRecord> from(b2, kForRead);
             const KxDbOpened<KxDbSymbolTableRecord> to(ids[4], kForWrite);
             // Index 4 answered to "*U4" until now; here b2's fields are written over its own.
             EXPECT_EQ(refile(*from, *to), eOk);
         },
         true},
        {"table filed over by a copy of itself before an addition",
         [&] {
             KxDbDwgCopyFiler filer;
             KxDbOpened<KxDbSymbolTable>(db.blockTableId(), kForRead)->dwgOutFields(&filer);
             addBlock("C2");
             filer.seek(0, KxDb::kSeekStart);
             KxDbOpened<KxDbSymbolTable>(db.blockTableId(), kForWrite)->dwgInFields(&filer);
         },
         true},
    };
    expectKeptAsFound("at the start");
    for (const auto& [what, change, movesCount] : changes) {
        const uint64_t before = blocks().changeCount();
        // The change opens the table or its records for write, so the opening for read that
        // blocks() left must end first.
        m_table.close();
        change();
        EXPECT_EQ(blocks().changeCount() != before, movesCount) << what;
        m_table.close();
        expectKeptAsFound(what);
    }
}

TEST_F(RecentNames, ATableReadFromGroupsForgetsWhatItKept) {
    KxDbBlockTable table;
    const uint64_t before = table.imp()->changeCount();
    EXPECT_EQ(readGroups(table, {{100, "KxDbSymbolTable"}, {2, "BLOCK_RECORD"}}), eOk);
    // The count has to move even though the groups bring no records, since reading replaces
    // whatever the table held.
    EXPECT_NE(table.imp()->changeCount(), before);
}
