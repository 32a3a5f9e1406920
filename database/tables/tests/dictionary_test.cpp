/*
 * Checks a dictionary that maps keys to database objects: which keys it takes, how it numbers
 * anonymous ones, and what becomes of an object that is replaced, removed or erased. The fixture
 * keeps one dictionary open in a new drawing; put() adds a fresh record under a key and keysOf()
 * turns the contents into one string to compare. The later tests take the dictionary through DWG
 * and DXF filers.
 */
#include <memory>

#include "database/core/filers/resbuf_in_filer.h"
#include "database/include/xrecord.h"
#include "database/tables/dictionary_var.h"
#include "database/tables/tests/new_drawing.h"

namespace {

using namespace Ozra;

class Dictionary : public NewDrawing {
protected:
    // The expected status is a parameter so that refusals go through the same path; the key is
    // printed when the check fails.
    KxDbObjectId put(const char* key, ErrorStatus expected = eOk) {
        const KxDbOpened record(new KxDbXrecord);
        KxDbObjectId id;
        EXPECT_EQ(dictionary->setAt(key, record.get(), id), expected) << key;
        return id;
    }

    // Puts a space after each key, the last included, so expected strings end in one.
    static std::string keysOf(const KxDbDictionary& from,
                              KxRx::DictIterType order = KxRx::kDictSorted) {
        std::string keys;
        for (std::unique_ptr<KxDbDictionaryIterator> walk(from.newIterator(order)); !walk->done();
             walk->next()) {
            keys += walk->name() + std::string(" ");
        }
        return keys;
    }

    KxDbOpened<KxDbDictionary> dictionary = addOpen<KxDbDictionary>();
};

TEST_F(Dictionary, KeysAreSymbolNamesInAnyCase) {
    put("pear");
    put("Apple");
    // A key that begins with "*" asks for an anonymous one, and what follows the star is dropped.
    // The number is that of the entry: after PEAR and APPLE the two become *A3 and *A4.
    put("*");
    put("*whatever");
    // A space, a bar, nothing at all, and a name of 32 characters.
    for (const char* key : {"a b", "a|b", "", "x2345678901234567890123456789012"})
        put(key, eInvalidKey);

    EXPECT_TRUE(dictionary->has("aPPLE"));
    EXPECT_EQ(keysOf(*dictionary), "*A3 *A4 APPLE PEAR ");
    EXPECT_EQ(keysOf(*dictionary, KxRx::kDictCollated), "PEAR APPLE *A3 *A4 ");

    // Renaming onto a key in use fails, whatever its case. Renaming PEAR to "*" gives *A1, because
    // it was the first entry.
    EXPECT_FALSE(dictionary->setName("pear", "apple"));
    EXPECT_TRUE(dictionary->setName("pear", "*"));
    EXPECT_EQ(keysOf(*dictionary), "*A1 *A3 *A4 APPLE ");
}

TEST_F(Dictionary, AnObjectIsReplacedRemovedOrErased) {
    const KxDbObjectId replaced = put("a");
    const KxDbObjectId erased = put("a");
    const KxDbObjectId removed = put("b");
    const KxDbObjectId last = put("c");
    EXPECT_TRUE(replaced.isErased());

    KxDbObjectId id;
    EXPECT_EQ(dictionary->remove("b", id), eOk);
    // The same missing key gives eInvalidKey from the form that returns the id and eKeyNotFound
    // from the other, so callers can't test for one status alone.
    EXPECT_EQ(dictionary->remove("b", id), eInvalidKey);
    EXPECT_EQ(dictionary->remove("b"), eKeyNotFound);
    // Removing takes away the entry only; the object lives on and still names the dictionary as
    // its owner.
    EXPECT_EQ(KxDbOpened<>(removed, KxDb::kForRead)->ownerId(), dictionary->objectId());

    const KxDbObjectId dictionaryId = dictionary->objectId();
    dictionary.close();
    // Erasing the object drops its entry, and bringing the object back doesn't restore it, so only
    // C is left.
    erase(erased);
    erase(erased, false);
    EXPECT_EQ(keysOf(*KxDbOpened<KxDbDictionary>(dictionaryId, KxDb::kForRead)), "C ");

    // Erasing the dictionary erases the object it still holds but not the one removed earlier,
    // although that one still names it as owner.
    erase(dictionaryId);
    EXPECT_TRUE(last.isErased());
    EXPECT_FALSE(removed.isErased());
}

TEST_F(Dictionary, ANewEntityIsRefused) {
    const KxDbOpened entity(new KxDbEntity);
    KxDbObjectId id;
    // An entity belongs in a block, so it is turned away and no entry is made.
    EXPECT_EQ(dictionary->setAt("e", entity.get(), id), eWrongObjectType);
    EXPECT_EQ(dictionary->numEntries(), 0u);
}

TEST_F(Dictionary, AnIteratorOutlivesItsEntryAndItsDictionary) {
    for (const char* key : {"a", "b", "c"}) put(key);
    std::unique_ptr<KxDbDictionaryIterator> walk(dictionary->newIterator());
    // Removes the entry the iterator stands on; the next step must still arrive at B.
    dictionary->remove("a");
    EXPECT_TRUE(walk->next());
    EXPECT_STREQ(walk->name(), "B");

    // The dictionary is a temporary that is gone at the end of this statement, while the iterator
    // lives on and must report that it is done.
    walk.reset(std::make_unique<KxDbDictionary>()->newIterator());
    KxDbObject* object = nullptr;
    EXPECT_TRUE(walk->done());
    EXPECT_EQ(walk->getObject(object, KxDb::kForRead), eNullIterator);
}

TEST_F(Dictionary, ACopyKeepsItsAnonymousKeysApartFromNewOnes) {
    put("gone");
    put("*");
    // Leaves one entry, numbered *A2. A copy that counted its entries afresh would give the next
    // anonymous key that same number; *A3 is expected.
    dictionary->remove("gone");
    dictionary->setTreatElementsAsHard(true);
    auto copy = addOpen<KxDbDictionary>();
    ASSERT_EQ(refile(*dictionary, *copy), eOk);

    // The copy takes the fixture's place, because put() works on that member.
    dictionary = std::move(copy);
    put("*");
    EXPECT_EQ(keysOf(*dictionary), "*A2 *A3 ");
    EXPECT_TRUE(dictionary->isTreatElementsAsHard());
}

TEST_F(Dictionary, Release13KeepsTheHardFlagInExtendedData) {
    // Reports release 13 as its version, which makes the dictionary write and read its fields in
    // that format.
    struct Release13Filer : KxDbDwgCopyFiler {
        ErrorStatus dwgVersion(KxDbDwgVersion& version,
                               KxDb::MaintenanceReleaseVersion&) const override {
            version = kDwgVersionR13;
            return eOk;
        }
    } filer;
    dictionary->setTreatElementsAsHard(true);
    KxDbObject* replacement = nullptr;
    KxDbObjectId replacementId;
    bool exchange = true;
    // Must come before the fields are written: it moves the flag into extended data for the older
    // format.
    ASSERT_EQ(dictionary->decomposeForSave(kDwgVersionR13, replacement, replacementId, exchange),
              eOk);
    dictionary->dwgOutFields(&filer);
    // Cleared in memory, so that the flag found after the read can't be left over from before.
    dictionary->setTreatElementsAsHard(false);

    filer.seek(0, KxDb::kSeekStart);
    ASSERT_EQ(dictionary->dwgInFields(&filer), eOk);
    EXPECT_TRUE(dictionary->isTreatElementsAsHard());
    // Once the flag is restored its extended data is taken off again.
    EXPECT_FALSE(KxDbResBufChain(dictionary->xData("OZRA")));
}

TEST_F(Dictionary, GroupsReplaceItsEntries) {
    put("old");
    KxDbResBufBuilder groups;
    groups.append(100).setText("KxDbDictionary");
    groups.append(3).setText("*A77");
    // The first entry is complete. Its number 77 is not kept: as the first entry read it becomes
    // *A1.
    groups.append(350).setObjectId(add<KxDbXrecord>());
    groups.append(3).setText("LOST");
    // A group 70 stands where the handle of LOST should be, which makes the read fail.
    groups.append(70);

    KxDbResBufInFiler filer(groups.head());
    filer.haltAtClassBoundries(true);
    EXPECT_NE(dictionary->dxfInFields(&filer), eOk);
    EXPECT_STREQ(filer.errorMessage(), "Handle (group code 350 or 360) expected");
    // The failed read has already dropped the old entry and keeps the one read before the fault.
    EXPECT_EQ(keysOf(*dictionary), "*A1 ");
}

TEST_F(Dictionary, VariablesAreFoundInAnyCaseAndAFailureIsReported) {
    std::string value;
    EXPECT_FALSE(kxdbReadDictionaryVar(&db, "dimdsep", value));
    EXPECT_TRUE(kxdbSetDictionaryVar(&db, "dimdsep", ","));
    // A key with a space is not valid in a dictionary, and the failure must reach the caller as
    // false.
    EXPECT_FALSE(kxdbSetDictionaryVar(&db, "no key", ","));
    EXPECT_TRUE(kxdbReadDictionaryVar(&db, "DimDSep", value));
    EXPECT_EQ(value, ",");
}

}  // namespace
