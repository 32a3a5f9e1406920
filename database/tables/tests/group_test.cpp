/*
 * Checks how a group keeps its ordered list of entities through edits, erasure, filing, undo and
 * the legacy record. The fixture gives entities one-letter names and members() spells the live
 * list, so that each expected order can be read as a word. Most tests start from "ABCDE" with F
 * outside, change the open group and compare the word again. The group stays open in the fixture,
 * and a test that needs it closed has to close and reopen it itself.
 */
#include "database/include/group.h"

#include <functional>
#include <map>
#include <memory>

#include "database/core/filers/resbuf_in_filer.h"
#include "database/tables/group_impl.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using namespace Ozra;

/// The entities are known by the letters A to F, of which the first five start as members.
class Group : public NewDrawing {
protected:
    Group() {
        for (const char letter : std::string("ABCDEF")) id[letter] = add<KxDbEntity>();
        EXPECT_EQ(group->append(ids("ABCDE")), eOk);
    }

    KxDbObjectIdArray ids(const std::string& letters) {
        KxDbObjectIdArray array;
        for (const char letter : letters) array.append(id[letter]);
        return array;
    }

    std::string members() {
        std::string letters;
        for (std::unique_ptr<KxDbGroupIterator> walk(group->newIterator()); !walk->done();
             walk->next()) {
            // The map finds the letter of an id by a search through its entries; an id that is not
            // in the map adds nothing to the word.
            for (const auto& [letter, entity] : id)
                letters += entity == walk->objectId() ? std::string{letter} : "";
        }
        return letters;
    }

    bool isWatched(char letter) {
        const KxDbOpened<> entity(id[letter], KxDb::kForRead, true);
        return entity->imp()->persistentReactors().contains(group->objectId());
    }

    std::map<char, KxDbObjectId> id;
    KxDbOpened<KxDbGroup> group = addOpen<KxDbGroup>();
};

TEST_F(Group, IndexesCountLiveMembersOnly) {
    EXPECT_EQ(group->remove(id['B']), eOk);
    erase(id['C']);
    // B is removed and C erased, so the live list is A, D, E and index 2 stands before E.
    EXPECT_EQ(group->insertAt(2, id['F']), eOk);
    EXPECT_EQ(members(), "ADFE");
    EXPECT_FALSE(isWatched('B'));

    // C comes back at its old place, which gives ACDFE. The two members from index 3, F and E,
    // then move to the front.
    erase(id['C'], false);
    EXPECT_EQ(group->transfer(3, 0, 2), eOk);
    EXPECT_EQ(members(), "FEACD");
    // The target index counts in the finished list: F and E move to 3 and give ACDFE. Then C at
    // index 1 goes, B takes the place of A, and BDFE is reversed to EFDB.
    EXPECT_EQ(group->transfer(0, 3, 2), eOk);
    EXPECT_EQ(group->removeAt(1), eOk);
    EXPECT_EQ(group->replace(id['A'], id['B']), eOk);
    group->reverse();
    EXPECT_EQ(members(), "EFDB");

    uint32_t index = 0;
    EXPECT_EQ(group->getIndex(id['D'], index), eOk);
    EXPECT_EQ(index, 2u);
}

TEST_F(Group, ARefusalChangesNothing) {
    KxDbObjectIdArray withLayer = ids("F");
    withLayer.append(db.clayer());
    EXPECT_EQ(group->append(withLayer), eNotAnEntity);
    // The valid F comes first in each of these arrays, so an append that worked one id at a time
    // would leave it behind.
    EXPECT_EQ(group->append(ids("FA")), eAlreadyGroupMember);
    EXPECT_EQ(group->append(ids("FF")), eAlreadyGroupMember);
    EXPECT_EQ(group->insertAt(6, id['F']), eInvalidIndex);
    EXPECT_EQ(group->remove(ids("AF")), eNotGroupMember);
    // C stands at index 2, but B stands at 1, before the given index. C and E counted from index 1
    // do come out in EveryChangeCanBeUndone, so the ids need not be neighbours.
    EXPECT_EQ(group->removeAt(2, ids("CB")), eInvalidInput);
    EXPECT_EQ(group->removeAt(5), eInvalidIndex);
    EXPECT_EQ(group->replace(id['A'], db.clayer()), eInvalidInput);
    // Three members from index 3 would reach index 5, and the last one is 4.
    EXPECT_EQ(group->transfer(3, 0, 3), eInvalidInput);
    EXPECT_EQ(members(), "ABCDE");
    EXPECT_FALSE(isWatched('F'));
}

TEST_F(Group, AMemberThatCameBackIsErasedToo) {
    group->remove(id['A']);
    group->append(id['A']);
    erase(id['A']);
    EXPECT_EQ(members(), "BCDE");
}

TEST_F(Group, OnlyLiveMembersAreFiledAndChanged) {
    group->setDescription("doors");
    group->remove(id['A']);
    erase(id['E']);
    EXPECT_EQ(group->setColorIndex(3), eOk);
    EXPECT_EQ(KxDbOpened<KxDbEntity>(id['B'], KxDb::kForRead)->colorIndex(), 3);
    EXPECT_NE(KxDbOpened<KxDbEntity>(id['A'], KxDb::kForRead)->colorIndex(), 3);

    auto copy = addOpen<KxDbGroup>();
    ASSERT_EQ(refile(*group, *copy), eOk);
    // The entries are counted directly here, so this also shows that the removed A and the erased
    // E were not filed.
    EXPECT_EQ(copy->imp()->entries().size(), 3u);
    EXPECT_STREQ(copy->description(), "doors");
}

TEST_F(Group, GroupsAreMergedIntoIt) {
    KxDbResBufBuilder groups;
    groups.append(100).setText("KxDbGroup");
    groups.append(71).value.int16 = 0;
    for (const char letter : {'F', 'B'}) groups.append(340).setObjectId(id[letter]);

    KxDbResBufInFiler filer(groups.head());
    filer.haltAtClassBoundries(true);
    EXPECT_EQ(group->dxfInFields(&filer), eOk);
    // Members that were not read drop out. B keeps its place ahead of the new F, although F was
    // read first.
    EXPECT_EQ(members(), "BF");
    EXPECT_FALSE(group->isSelectable());
}

// The value is kept as a number and not reduced to true or false: 5 is still 5 after filing.
TEST_F(Group, KeepsItsSelectableValueAsItWasSet) {
    EXPECT_EQ(group->isSelectable(), 1);
    EXPECT_EQ(group->setSelectable(5), eOk);
    EXPECT_EQ(group->isSelectable(), 5);
    auto copy = addOpen<KxDbGroup>();
    ASSERT_EQ(refile(*group, *copy), eOk);
    EXPECT_EQ(copy->isSelectable(), 5);
    EXPECT_EQ(KxDbGroup("doors", 7).isSelectable(), 7);
}

TEST_F(Group, EveryChangeCanBeUndone) {
    const std::function<void()> changes[] = {
        [&] { group->remove(id['B']); },        [&] { group->remove(ids("DA")); },
        [&] { group->removeAt(1, ids("CE")); }, [&] { group->insertAt(1, id['F']); },
        [&] { group->prepend(ids("F")); },      [&] { group->replace(id['C'], id['F']); },
        [&] { group->transfer(0, 2, 2); },      [&] { group->reverse(); },
    };
    const KxDbObjectId groupId = group->objectId();
    // The group is closed before recording starts, so the fixture's own append is not part of what
    // a cancel takes back.
    group.close();
    db.imp()->setUndoRecording(true);
    for (const auto& change : changes) {
        group.open(groupId, KxDb::kForWrite);
        change();
        // The lambdas ignore the returned status, so this makes sure that there was a change to
        // undo.
        EXPECT_NE(members(), "ABCDE");
        // release() gives up the pointer first, because cancel() already closes the object and the
        // holder must not close it again.
        group.release()->cancel();
        group.open(groupId, KxDb::kForRead);
        EXPECT_EQ(members(), "ABCDE");
    }
}

TEST_F(Group, TheLegacyRecordKeepsTheMarks) {
    group->remove(id['A']);
    erase(id['B']);
    KxDbLegacyGroupRecord record;
    group->imp()->toLegacyRecord(record);
    // The removed A has mark 4, the erased B has 12, and C, D and E are left as the three live
    // ones.
    EXPECT_EQ(std::tuple(record.entries[0].mark, record.entries[1].mark, record.liveCount),
              std::tuple(4, 12, 3));

    // Clearing the mark brings A back at the front, while B keeps its mark and stays out.
    record.entries[0].mark = 0;
    group->imp()->fromLegacyRecord(record, KxDbLegacyGroupRecord::kListReplaced);
    EXPECT_EQ(members(), "ACDE");
}

}  // namespace
