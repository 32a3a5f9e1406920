/*
 * Checks INI parsing and a key store that lives in a file. The stores of one test share a path,
 * one after another or side by side, so what one writes has to reach the next through the file.
 */
#include <gmock/gmock.h>

#include "platform/system/ini_file.h"
#include "platform/system/key_store.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

TEST(IniFile, IsCaseBlindAndTheFirstValueHolds) {
    // The quotes keep the spaces at the value's ends, and the second name differs from the first
    // only in case, so it counts as a duplicate and loses.
    const IniFile file =
        IniFile::parse("; note\r\n[Map]\r\n Simple = \" a=b \" \r\nsimple=second\r\n[Empty]");
    EXPECT_TRUE(file.isWellFormed());
    EXPECT_EQ(file.value("MAP", "SIMPLE"), " a=b ");
    EXPECT_EQ(file.value("Empty", "Simple"), std::nullopt);
    // Writing the text out has to quote the value again, or its outer spaces would be lost here.
    EXPECT_EQ(IniFile::parse(file.text()).value("Map", "Simple"), " a=b ");
}

TEST(KeyStore, AnyTextComesBackAfterARestart) {
    const test::ScratchFolder folder;
    const std::string path = folder.file("new/registry.ini");
    const std::string texts[] = {"", " a ", "\"quoted\"", "\"", "x=[y];%41", "two\nlines", "né"};
    {
        // Nothing calls flush, so the end of this block, which destroys the store, has to write
        // the file.
        KeyStore store(path);
        // Each text serves as part of a key, as a value name and as a value, so special characters
        // must survive in all three places.
        for (const std::string& text : texts) store.setText("Key\\k" + text, text, text);
        store.setNumber("Key", "Number", -7);
        store.setBytes("Key", "Bytes", Bytes{0, 255});
    }
    const KeyStore store(path);
    for (const std::string& text : texts) EXPECT_EQ(store.text("KEY\\K" + text, text), text);
    EXPECT_EQ(store.number("key", "number"), -7);
    EXPECT_EQ(store.bytes("key", "bytes"), (Bytes{0, 255}));
    EXPECT_EQ(store.number("key", "bytes"), std::nullopt);
}

TEST(KeyStore, TwoProgramsKeepEachOthersChanges) {
    const test::ScratchFolder folder;
    const std::string path = folder.write("registry.ini", "[A\\Old\\Below]\n[A\\Older]\n");
    // Both stores open before either changes anything, so the second flush must merge with the
    // first. Removing a\old takes Below with it, but Older, which only begins alike, stays.
    KeyStore first(path);
    KeyStore second(path);
    first.setNumber("A\\First", "n", 1);
    second.removeKey("a\\old");
    second.createKey("A\\Second\\Below");
    EXPECT_FALSE(first.flush());
    EXPECT_FALSE(second.flush());
    EXPECT_THAT(KeyStore(path).subKeys("a"), testing::ElementsAre("First", "Older", "Second"));
}

TEST(KeyStore, ADamagedFileIsSetAside) {
    const test::ScratchFolder folder;
    const std::string damaged = "[A]\nn=1\n\x01\x02 rubbish";
    const std::string path = folder.write("registry.ini", damaged);
    // Even n=1, which stands before the damage, is not used.
    EXPECT_EQ(KeyStore(path).number("A", "n"), std::nullopt);
    EXPECT_EQ(test::contentOf(path + ".damaged"), damaged);
}

}  // namespace
}  // namespace platform
