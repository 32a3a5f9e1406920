#include <array>

#include "database/core/tests/drawing_fixture.h"
#include "database/include/dictionary.h"

namespace {

using KxDb::kForWrite;
using test::Note;

class Purge : public test::Drawing {
protected:
    /// A note that the named-objects dictionary owns, so that the walk from the header meets it.
    void holdWithHardPointer(const char* key, KxDbObjectId target) {
        const KxDbOpened<KxDbDictionary> named(database.namedObjectsDictionaryId(), kForWrite);
        const KxDbOpened note(new Note);
        note->imp()->target = target;
        KxDbObjectId id;
        ASSERT_EQ(named->setAt(key, note.get(), id), Ozra::eOk);
    }

    /// Three ids, the first forwarding to the second and the second to the third.
    std::array<KxDbObjectId, 3> forwardingChain() {
        const std::array ids = {addNote("first"), addNote("second"), addNote("third")};
        EXPECT_EQ(ids[0]->forwardTo(ids[1].stub(), false), Ozra::eOk);
        EXPECT_EQ(ids[1]->forwardTo(ids[2].stub(), false), Ozra::eOk);
        return ids;
    }
};

TEST_F(Purge, KeepsOnlyWhatNoHardReferenceReaches) {
    const auto [first, second, third] = forwardingChain();
    const KxDbObjectId unused = addLayer("UNUSED");
    holdWithHardPointer("HOLDER", first);

    KxDbObjectIdArray ids;
    for (const KxDbObjectId id : {second, unused, third}) ids.append(id);
    ASSERT_EQ(database.purge(ids), Ozra::eOk);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], unused);

    KxDbObjectIdArray none;
    EXPECT_EQ(database.purge(none), Ozra::eOk);
    EXPECT_EQ(none.length(), 0);
}

TEST_F(Purge, CountsAReferenceForEveryIdAlongItsForwarding) {
    const auto [first, second, third] = forwardingChain();
    const KxDbObjectId unused = addLayer("UNUSED");
    holdWithHardPointer("TO_FIRST", first);
    holdWithHardPointer("TO_THIRD", third);

    KxDbObjectIdArray ids;
    for (const KxDbObjectId id : {first, second, third, unused, second}) ids.append(id);
    std::array<uint32_t, 5> counts = {10, 0, 0, 0, 0};
    ASSERT_EQ(database.countHardReferences(ids, counts.data()), Ozra::eOk);
    // The counts add to what they were, and an id that stands twice counts at its first place.
    EXPECT_EQ(counts, (std::array<uint32_t, 5>{11, 1, 2, 0, 0}));
}

}  // namespace
