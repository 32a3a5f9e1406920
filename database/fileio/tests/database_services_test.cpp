/*
 * Checks services of a database on a new drawing: the giving of handles, deep cloning and the
 * preparation for release 13. The cloning tests add objects, clone them under an owner, and then
 * ask the id mapping for the clone of each original. The last two tests use no drawing; they check
 * the derived values of a legacy view and the trimming of a text line.
 */
#include <set>

#include "database/core/legacy/legacy_services.h"
#include "database/core/legacy/legacy_state.h"
#include "database/fileio/legacy/wblock_r13.h"
#include "database/include/id_mapping.h"
#include "database/include/reactors.h"
#include "database/include/xrecord.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using DatabaseServices = NewDrawing;
using namespace Ozra;

TEST_F(DatabaseServices, AHandleIsGivenOnce) {
    // The seed is the last value of 32 bits, so the next one, 0x100000000, shows that the count
    // goes on beyond them.
    db.setHandseed(KxDbHandle(0xFFFFFFFFu));
    const KxDbObjectId id = add<KxDbXrecord>();
    EXPECT_EQ(id.handle().value(), 0xFFFFFFFFu);
    EXPECT_EQ(db.handseed().value(), 0x100000000u);

    KxDbXrecord second;
    // The handle is taken, so the second object must be refused and stay without an id.
    EXPECT_EQ(db.imp()->addObjectAtHandle(nullptr, &second, id.handle()), eHandleInUse);
    EXPECT_TRUE(second.objectId().isNull());
}

TEST_F(DatabaseServices, ClonesPointAtEachOtherAndAreAnnounced) {
    struct Counter : KxDbDatabaseReactor {
        void objectAppended(const KxDbDatabase*, const KxDbObject* object) override {
            // A set counts an object once even if it is announced twice, so a size of 2 means two
            // different objects.
            appended.insert(object);
        }
        std::set<const KxDbObject*> appended;
    } counter;

    KxDbObjectIdArray ids;
    ids.append(add<KxDbDictionary>());
    ids.append(add<KxDbXrecord>());
    KxDbResBufBuilder chain;
    // The record points at the dictionary, and both are cloned together.
    chain.append(330).setObjectId(ids[0]);
    KxDbOpened<KxDbXrecord>(ids[1], KxDb::kForWrite)->setFromRbChain(chain.head());
    const KxDbObjectId owner = add<KxDbDictionary>();

    KxDbIdMapping mapping;
    // A layer cannot own the clones. The same mapping serves the next call, so the refusal must
    // leave it usable.
    EXPECT_EQ(db.deepCloneObjects(ids, db.clayer(), mapping), eCloneHasNoOwner);
    // Added after the originals and the owner, so that it hears of the clones alone.
    db.addReactor(&counter);
    ASSERT_EQ(db.deepCloneObjects(ids, owner, mapping), eOk);
    db.removeReactor(&counter);
    EXPECT_EQ(counter.appended.size(), 2u);
    EXPECT_EQ(KxDbOpened<KxDbDictionary>(owner, KxDb::kForRead)->numEntries(), 2u);

    KxDbIdPair target(ids[0]);
    KxDbIdPair pointer(ids[1]);
    ASSERT_TRUE(mapping.compute(target) && mapping.compute(pointer));
    resbuf* values = nullptr;
    KxDbOpened<KxDbXrecord>(pointer.value(), KxDb::kForRead)->rbChain(&values);
    // The cloned record must point at the cloned dictionary, not at the original.
    EXPECT_EQ(KxDbResBufChain(values)->objectId(), target.value());
    // A mapping that has served one cloning cannot begin another.
    EXPECT_EQ(db.imp()->beginDeepClone(mapping, KxDb::kCloneObjects, nullptr, &db), eBadIdMapping);
}

TEST_F(DatabaseServices, ACloneOwnsClonesOfWhatItsOriginalOwns) {
    KxDbObjectIdArray ids;
    KxDbObjectId entry;
    ids.append(add<KxDbDictionary>());
    // The record is not in the list of ids; cloning has to find it through the dictionary that
    // owns it.
    KxDbOpened<KxDbDictionary>(ids[0], KxDb::kForWrite)
        ->setAt("data", addOpen<KxDbXrecord>().get(), entry);
    KxDbIdMapping mapping;
    ASSERT_EQ(db.deepCloneObjects(ids, add<KxDbDictionary>(), mapping), eOk);

    KxDbIdPair pair(ids[0]);
    mapping.compute(pair);
    KxDbObjectId clonedEntry;
    ASSERT_EQ(KxDbOpened<KxDbDictionary>(pair.value(), KxDb::kForRead)->getAt("data", clonedEntry),
              eOk);
    EXPECT_NE(clonedEntry, entry);
    EXPECT_EQ(KxDbOpened<>(clonedEntry, KxDb::kForRead)->ownerId(), pair.value());
}

TEST_F(DatabaseServices, AFailedCloneErasesWhatItMade) {
    KxDbObjectIdArray ids;
    ids.append(add<KxDbXrecord>());
    // The null id comes second, so the first record is already cloned when the call fails.
    ids.append(KxDbObjectId());
    KxDbIdMapping mapping;
    EXPECT_EQ(db.deepCloneObjects(ids, add<KxDbDictionary>(), mapping), eNullObjectId);

    KxDbIdPair pair(ids[0]);
    // The mapping still leads to the clone, which is erased, and the reactors must be heard again
    // after the failure.
    EXPECT_TRUE(mapping.compute(pair) && pair.value().isErased());
    EXPECT_FALSE(db.imp()->areReactorsDisabled());
}

TEST_F(DatabaseServices, PreparingForRelease13LeavesLayersLocked) {
    KxDbOpened<KxDbLayerTableRecord>(db.clayer(), KxDb::kForWrite)->setIsLocked(true);
    EXPECT_EQ(kxdbPrepareWblockForR13(*db.imp(), kDwgVersionR13), eOk);
    EXPECT_TRUE(KxDbOpened<KxDbLayerTableRecord>(db.clayer(), KxDb::kForRead)->isLocked());
    // The preparation leaves extended data on the group dictionary.
    EXPECT_TRUE(KxDbResBufChain(KxDbOpened<>(db.groupDictionaryId(), KxDb::kForRead)->xData()));

    // Two pages may be written as the same one, as 33 and 44 both give 30, and a page may stay as
    // it is, like 32.
    for (const auto& [before, written] :
         {std::pair(40, 25), {38, 22}, {33, 30}, {44, 30}, {32, 32}}) {
        EXPECT_EQ(kxdbRelease13CodePage(before), written);
    }
}

TEST(LegacyView, TheLensGivesItsDistance) {
    KxDbLegacyState legacy;
    KxDbLegacyView& view = *legacy.currentView;
    // The direction (0, 3, 4) is 5 long, so a lens distance of 12.5 puts the eye offset at 5 -
    // 12.5 = -7.5. The front clip of 9 lies beyond 5, yet its distance must come out below that.
    view = {.aspectRatio = 0.75, .direction = {0, 3, 4}, .height = 8.4, .frontClip = 9};
    view.viewMode = KxDbLegacyView::kPerspective | KxDbLegacyView::kFrontClipNotAtEye;
    kxdbUpdateViewDerivedValues(legacy);
    EXPECT_DOUBLE_EQ(view.lensDistance, 12.5);
    EXPECT_DOUBLE_EQ(view.eyeOffset, -7.5);
    EXPECT_LT(view.frontClipDistance, 5);

    // Without a lens length the distance is the length of the direction, 5.
    view.lensLength = 0;
    kxdbUpdateViewDerivedValues(legacy);
    EXPECT_EQ(view.lensDistance, 5);
}

TEST(LegacyServices, ALineLosesItsCommentAndTrailingBlanks) {
    for (auto [line, left] : {std::pair<std::string, std::string>("word  ; note", "word"),
                              {"a b \t", "a b"},
                              {"  ", ""}}) {
        EXPECT_EQ(kxdbCutAtCharAndTrim(line.data(), ';'), left.size());
        // The line is cut in place by a terminator while the string keeps its size, so the
        // comparison goes through c_str.
        EXPECT_EQ(line.c_str(), left);
    }
}

}  // namespace
