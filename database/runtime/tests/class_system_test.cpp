/*
 * Tests the class registry, the object containers, the text string and the editor's reactors. The
 * registry is shared by the whole process, so a test that adds classes links them with
 * kxrxBuildClassHierarchy and deletes them before it ends. Container contents are mostly compared
 * as short strings, which check the members and their order at once.
 */
#include <gtest/gtest.h>

#include "database/include/editor.h"
#include "database/include/rx_class.h"
#include "database/include/rx_service.h"
#include "database/include/rx_text_string.h"
#include "database/runtime/classes/class_system.h"
#include "database/runtime/classes/void_object.h"
#include "database/runtime/containers/set_impl.h"
#include "database/runtime/containers/stack_impl.h"
#include "database/runtime/containers/table_impl.h"
#include "database/runtime/modules/module_record.h"

namespace {

using Text = KxRxTextString;

void deleteClasses(std::initializer_list<KxRxClass*> classes) {
    // Outside this bracket deleteKxRxClass leaves a class registered, as the extension test below
    // shows.
    KxRxClassSystem::instance()->beginUnload();
    for (KxRxClass* descriptor : classes) deleteKxRxClass(descriptor);
    KxRxClassSystem::instance()->endUnload();
}

// Writes each key followed by its id, so "a2b1" means a with id 2 and then b with id 1.
std::string keysOf(const KxRxDictionary& dictionary, KxRx::DictIterType order) {
    std::string keys;
    std::unique_ptr<KxRxDictionaryIterator> it(dictionary.makeIterator(order));
    for (; !it->done(); it->next()) keys += it->key() + std::to_string(it->id());
    return keys;
}

// Takes a temporary straight from initIterator and runs it to its end. The container may hold
// nothing but text strings, since the result of the cast is used at once.
std::string textsOf(KxRxIterator&& it) {
    std::string texts;
    for (; !it.done(); it.next()) texts += Text::cast(it.object())->getAsciiPtr();
    return texts;
}

TEST(ClassSystem, CastsByKindAndTrustsUnregisteredClasses) {
    KxRxGenTypedSet set;
    KxRxGenHand unregistered;
    EXPECT_EQ(KxRxSet::cast(&set), &set);
    EXPECT_EQ(KxRxStack::cast(&set), nullptr);
    // KxRxGenHand is not registered, so its place in the hierarchy is unknown and the question is
    // answered with yes.
    EXPECT_TRUE(unregistered.isKindOf(KxRxStack::desc()));
    EXPECT_EQ(KxRxSet::desc()->create(), nullptr);
}

TEST(ClassSystem, ExtensionsAreInheritedUntilOverridden) {
    KxRxGenVoid first, second, own;
    KxRxClass* protocol = newKxRxClass("Protocol", "KxRxObject");
    KxRxClass* root = newKxRxClass("Root", "KxRxObject");
    kxrxBuildClassHierarchy();
    root->addX(protocol, &first);

    // The child sorts before its parent.
    KxRxClass* child = newKxRxClass("A", "B");
    KxRxClass* parent = newKxRxClass("B", "Root");
    kxrxBuildClassHierarchy();
    // A derives from B and B from Root. Neither has an extension of its own, so the one added to
    // Root is found two levels up.
    EXPECT_EQ(child->getX(protocol), &first);

    child->addX(protocol, &own);
    // Replacing an extension returns the old one. The new one reaches `parent` at once, but
    // `child` sees it only after its own is removed.
    EXPECT_EQ(root->addX(protocol, &second), &first);
    EXPECT_EQ(parent->queryX(protocol), &second);
    EXPECT_EQ(child->delX(protocol), &own);
    EXPECT_EQ(child->queryX(protocol), &second);

    deleteKxRxClass(protocol);
    EXPECT_EQ(kxrxFindClass("Protocol"), protocol);
    deleteClasses({protocol});
    // Here `root` itself serves as the protocol and takes over the freed index. Had `second` been
    // left in Root's slot, the query below would return it.
    parent->addX(root, &own);
    EXPECT_EQ(root->queryX(root), nullptr);  // The index was the deleted protocol's.
    deleteClasses({child, parent, root});
}

TEST(ClassSystemDeathTest, MistakesAreFatal) {
    // Each statement runs in a child process, so the failed registrations and deletions do not
    // touch the registry of this one.
    const auto fails = testing::ExitedWithCode(EXIT_FAILURE);
    EXPECT_EXIT(newKxRxClass("KxRxSet", "KxRxObject"), fails, "register class 'KxRxSet' twice");
    // The name must appear in the message unchanged, which shows that it is not used as a format.
    // The inner parentheses keep the comma from splitting the macro's arguments.
    EXPECT_EXIT((newKxRxClass("100%s", "Nobody"), kxrxBuildClassHierarchy()), fails,
                "Class '100%s' parent named 'Nobody' not found");
    EXPECT_EXIT(deleteClasses({KxRxSet::desc()}), fails, "still has registered descendants");
    EXPECT_EXIT(KxRxGenVoid().x(KxRxSet::desc()), fails, "Extension 'KxRxSet' not found");
    EXPECT_EXIT(KxRxGenVoid().clone(), fails, "Unimplemented KxRxGenVoid::copyFrom");
    EXPECT_EXIT(KxRxImpDictionary().atPut(3, nullptr), fails, "Array Index: 3");
}

TEST(Dictionary, KeepsIdsAndBothOrders) {
    KxRxImpDictionary dictionary(0, /*ownsObjects=*/true, /*sorted=*/true);
    // b, a and c get the ids 1, 2 and 3. The second a replaces the object but keeps id 2, hence
    // "a2b1c3".
    for (const char* key : {"b", "a", "c", "a"}) dictionary.atPut(key, new Text(key));
    EXPECT_EQ(keysOf(dictionary, KxRx::kDictSorted), "a2b1c3");
    EXPECT_FALSE(dictionary.contains("A"));

    dictionary.remove("a");
    dictionary.atPut("d", new Text("d"));
    // Renaming keeps id 1. The id 2 of the removed a is not filled again while 3 is in use, so d
    // got 4, and the collated order, which goes by id, reads "e1c3d4".
    EXPECT_TRUE(dictionary.renameKey("b", "e"));
    EXPECT_EQ(keysOf(dictionary, KxRx::kDictCollated), "e1c3d4");

    const std::unique_ptr<KxRxObject> copy(dictionary.clone());
    EXPECT_TRUE(copy->isEqualTo(&dictionary));
    dictionary.remove(4);
    dictionary.remove(3);
    // With 4 and 3 removed, the highest id left is 1, so f gets 2.
    dictionary.atPut("f", new Text("f"));
    EXPECT_EQ(keysOf(dictionary, KxRx::kDictSorted), "e1f2");
    EXPECT_FALSE(copy->isEqualTo(&dictionary));
}

TEST(Dictionary, UnsortedLookupsPassOverEntriesWithoutObject) {
    KxRxGenVoid first, second;
    KxRxImpDictionary dictionary;
    dictionary.putAtKeyAndId("k", 3, &second);
    dictionary.putAtKeyAndId("k", 2, nullptr);
    dictionary.putAtKeyAndId("k", 1, &first);
    // Three entries share the key, and the lookup takes the lowest id that has an object, here 1.
    EXPECT_EQ(dictionary.at("k"), &first);

    // Now neither 1 nor 2 has an object, so the key leads to 3. Once 2 is filled, it comes first.
    dictionary.atPut(1, nullptr);
    EXPECT_EQ(dictionary.idOf("k"), 3u);
    dictionary.atPut(2, &first);
    EXPECT_EQ(dictionary.idOf("k"), 2u);
    // Takes away just the entry the key leads to, id 2, so that the next lookup reaches id 3.
    EXPECT_EQ(dictionary.remove("k"), &first);
    EXPECT_EQ(dictionary.at("k"), &second);
}

TEST(Dictionary, IteratorsSurviveRemovalsAndTheDictionary) {
    KxRxGenVoid object;
    for (const bool sorted : {false, true}) {
        auto dictionary = std::make_unique<KxRxImpDictionary>(0, false, sorted);
        for (const char* key : {"a", "b", "c"}) dictionary->atPut(key, &object);
        const std::unique_ptr<KxRxDictionaryIterator> it(
            dictionary->makeIterator(KxRx::kDictSorted));
        // The iterator stands on the entry being removed and must still go on to b, without
        // skipping it.
        EXPECT_EQ(dictionary->remove(it->key()), &object);
        EXPECT_TRUE(it->next());
        EXPECT_STREQ(it->key(), "b");
        // The iterator outlives its dictionary and must then report that it is done.
        dictionary.reset();
        EXPECT_TRUE(it->done());
        EXPECT_FALSE(it->next());
    }
}

TEST(Set, GoesByEqualityClassAndOwnership) {
    Text a("a"), b("b"), c("c"), twin("a");
    KxRxImpSet set, kept;
    // `twin` is a different object with the same text as `a`, so it is not added.
    for (Text* text : {&a, &b, &twin, &c}) set.add(text);
    EXPECT_EQ(textsOf(set.initIterator()), "abc");
    kept.add(&c);
    set.retainAll(&kept);
    EXPECT_TRUE(set.isEqualTo(&kept));

    KxRxGenVoid stranger;
    KxRxGenTypedSet first(true, Text::desc()), second(true, Text::desc());
    first.add(new Text("x"));
    // The void object is not a text string and is left out; the set must not take ownership of it,
    // as it lives on the stack.
    first.add(&stranger);
    second.addAll(&first);
    // Both sets own their contents, yet emptying the first must not take x from the second.
    first.removeAll();
    EXPECT_EQ(textsOf(second.initIterator()), "x");
}

TEST(Containers, TableStackAndList) {
    Text a("a"), b("b"), c("c");
    KxRxImpTable table(/*ownsKeys=*/true, /*ownsValues=*/false);
    EXPECT_EQ(table.atPut(new Text("a"), &b), nullptr);
    EXPECT_EQ(table.atPut(new Text("a"), &c), &b);
    const std::unique_ptr<KxRxObject> copy(table.clone());
    EXPECT_TRUE(table.isEqualTo(copy.get()));
    // The key passed is not the object stored in the table; keys are matched by equality.
    EXPECT_EQ(table.remove(&a), &c);
    EXPECT_EQ(table.count(), 0);

    KxRxImpStack stack;
    EXPECT_EQ(stack.pop(), nullptr);
    stack.push(&a);
    stack.push(&b);
    EXPECT_EQ(stack.pop(), &b);

    KxRxGenLinkedList list;
    list.append(&b);
    // "Before" follows the direction of the iterator: going backwards, c lands ahead of b, which
    // is behind it in the list. The list is a, b, c and reads "cba" from its end.
    list.insertBefore(list.initIterator(/*forward=*/false), &c);
    list.insertBefore(list.initIterator(), &a);
    EXPECT_EQ(textsOf(list.initIterator(/*forward=*/false)), "cba");
}

TEST(TextString, EdgesOfEmptinessAndSign) {
    Text text("a\xE9"), neverFilled;
    // The byte 0xE9 is negative as a signed char and is widened with its sign.
    EXPECT_EQ(text.getChar(1), 0xFFFFFFE9);
    EXPECT_FALSE(text.setChar(1, 300));
    text.cat(&text);
    // The literal is in two parts because the hex escape would otherwise take in the a that
    // follows it.
    EXPECT_STREQ(text.getAsciiPtr(),
                 "a\xE9"
                 "a\xE9");
    EXPECT_EQ(text.cmp(&neverFilled), KxRx::kGreaterThan);
    text = "";
    EXPECT_STREQ(text.getAsciiPtr(), "");
    EXPECT_EQ(neverFilled.getAsciiPtr(), nullptr);
    // A string never filled has a null pointer and not an empty text, but the two compare as
    // equal.
    EXPECT_EQ(neverFilled.cmp(&text), KxRx::kEqual);
}

TEST(Editor, ReactorsMayRemoveThemselvesAndOthersWhileTold) {
    struct Listener : KxEditorReactor {
        void commandEnded(const char* command) override {
            heard += command;
            kxedEditor()->removeReactor(this);
            kxedEditor()->removeReactor(victim);
        }
        std::string heard;
        Listener* victim = nullptr;
    } first, second, third;
    first.victim = &second;
    for (Listener* listener : {&first, &second, &third, &third}) kxedEditor()->addReactor(listener);

    kxedEditor()->commandEnded("MOVE");
    kxedEditor()->commandEnded("COPY");
    // The first listener removes the second before its turn, so that one hears nothing. The third
    // was added twice but hears MOVE once, and COPY reaches nobody because each listener removed
    // itself.
    EXPECT_EQ(first.heard + "," + second.heard + "," + third.heard, "MOVE,,MOVE");

    // The editor's own class is never registered.
    EXPECT_EQ(kxedEditor()->isA(), nullptr);
    EXPECT_EQ(KxEditor::cast(kxrxSysRegistry()->at("KxEditor")), kxedEditor());
}

}  // namespace
