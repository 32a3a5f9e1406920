/*
 * Checks that setting a drawing's version translates an old header value into the database, and
 * that a style name is given only for a multiline style.
 */
#include <gtest/gtest.h>

#include "database/core/database_impl.h"
#include "database/core/legacy/legacy_state.h"
#include "database/include/database.h"
#include "database/include/object_queries.h"
#include "database/runtime/drawing_defaults.h"

namespace {

TEST(VersionDefaults, TranslateTheProxyGraphicsSetting) {
    KxDbDatabase database;
    kxdbMakeDatabaseCurrent(&database);
    KxDbLegacyContext& context = *database.imp()->legacyContext();
    KxDbLegacyState& legacy = kxdbLegacyStateOf(context);
    // Within version 19 the maintenance number decides: a 2 becomes 0 at 127 but 1 at 128. A 0
    // becomes 1 in version 16 and stays 0 in version 21.
    const struct {
        int version;
        int maintenance;
        int before;
        int after;
    } cases[] = {
        {19, 127, 2, 0},
        {16, 0, 0, 1},
        {19, 128, 2, 1},
        {21, 0, 0, 0},
    };
    for (const auto& [version, maintenance, before, after] : cases) {
        // The old value is set anew for each case, and the translated one is read from the
        // database.
        legacy.header.saveproxygraphics = before;
        kxdbSetVersionDefaults(context, database, version, maintenance);
        EXPECT_EQ(database.saveproxygraphics(), after) << version << '.' << maintenance;
    }
    EXPECT_EQ(legacy.hatchPatternName, "ANSI31");
}

TEST(ObjectQueries, NameOnlyMultilineStyles) {
    KxDbDatabase database;
    char name[kMlineStyleNameSize] = "";
    // The current layer's id leads to a layer, so the call reports the wrong class.
    EXPECT_EQ(kxdbGetMlineStyleName(database.clayer(), name), Ozra::eNotThatKindOfClass);
    EXPECT_EQ(kxdbGetMlineStyleName(database.cmlstyleID(), name), Ozra::eOk);
    EXPECT_STREQ(name, "STANDARD");
}

}  // namespace
