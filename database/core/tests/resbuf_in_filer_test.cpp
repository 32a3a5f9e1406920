/*
 * Checks how KxDbResBufInFiler hands out a chain of groups: where it stops, which groups it keeps
 * to itself, and what it reports afterwards. A test typically builds a chain with chainOf, enters
 * a class with atSubclassData, reads to the next stop with codesUpToBoundary and then looks at the
 * status or the message. The filer works on a plain pointer into the chain, so the chain is
 * declared first and outlives it. The KnownLayers tests pass no chain at all and use only the
 * filer's memory of layer names.
 */
#include "database/core/filers/resbuf_in_filer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/core/tests/drawing_fixture.h"

namespace {

/// A chain in which only the groups of text have values.
KxDbResBufChain chainOf(std::initializer_list<std::pair<int, const char*>> groups) {
    KxDbResBufBuilder builder;
    for (const auto& [code, text] : groups) {
        resbuf& item = builder.append(code);
        // A null text leaves the group with its code alone, which is enough where a test looks
        // only at codes.
        if (text) item.setText(text);
    }
    return KxDbResBufChain(builder.release());
}

// Reads until nextGroup says no. That may be a boundary or the end of the chain, and the codes do
// not tell which, so the tests ask the filer afterwards.
std::vector<int> codesUpToBoundary(KxDbDxfFiler& filer) {
    std::vector<int> codes;
    for (resbuf group; filer.nextGroup(group);) codes.push_back(group.code);
    return codes;
}

TEST(GroupCodes, HaveTheTypeOfTheirRange) {
    const std::pair<int, KxDb::DwgDataType> cases[] = {
        {-9999, KxDb::kDwgNull}, {-9998, KxDb::kDwgNotRecognized},
        {17, KxDb::kDwg3Real},   {18, KxDb::kDwgNotRecognized},
        {280, KxDb::kDwgInt8},   {1005, KxDb::kDwgText},
        {1071, KxDb::kDwgInt32}, {1072, KxDb::kDwgNotRecognized},
    };
    // The cases sit on the edges of ranges: 17 is still a point and 18 is nothing, 1071 is still
    // an integer and 1072 is nothing.
    for (const auto& [code, type] : cases) EXPECT_EQ(kxdbGroupCodeToType(code), type) << code;
}

TEST(ResBufInFiler, StopsAtEachBoundaryAndAbsorbsCommonGroups) {
    const KxDbResBufChain chain = chainOf({{100, "A"},
                                           {8, "WALLS"},
                                           {999, "note"},
                                           {40, nullptr},
                                           {100, "B"},
                                           {5, "1F"},
                                           {70, nullptr},
                                           {-3, nullptr}});
    KxDbResBufInFiler filer(chain.get());
    filer.haltAtClassBoundries(true);
    filer.absorbCommonGroups(true);

    ASSERT_TRUE(filer.atSubclassData("A"));
    // Of the groups after marker A only 40 is handed out. The layer goes to the common groups, the
    // comment 999 is passed over, and reading stops before marker B.
    EXPECT_EQ(codesUpToBoundary(filer), std::vector{40});
    EXPECT_FALSE(filer.atEndOfObject());
    ASSERT_TRUE(filer.atSubclassData("B"));
    EXPECT_EQ(codesUpToBoundary(filer), std::vector{70});
    // Code -3 opens the extended data. It ends the object's own groups, so this question and the
    // next are both answered with yes.
    EXPECT_TRUE(filer.atExtendedData());
    EXPECT_TRUE(filer.atEndOfObject());
    // Stopping at a boundary is no error: the filer stays ok, though it has a message ready for a
    // caller that needed more groups.
    EXPECT_TRUE(filer.isOk());
    EXPECT_STREQ(filer.errorMessage(), "Premature end of object");
    EXPECT_EQ(filer.commonGroups().layerName, "WALLS");
    // The text of group 5 is read as hexadecimal, so "1F" is 31.
    EXPECT_EQ(filer.commonGroups().handle, KxDbHandle(0x1F));
}

TEST(ResBufInFiler, RewindLeavesNothingOfTheLastObjectsCommonGroups) {
    const KxDbResBufChain chain = chainOf({{8, "WALLS"}});
    KxDbResBufInFiler filer(chain.get());
    // A reference into the filer, so the checks after the rewind see the filer's own groups and
    // not a copy from before.
    KxDbCommonDxfGroups& groups = filer.commonGroups();
    KxDbDatabase drawing(false);
    KxDbObjectId entity;
    // A throwaway drawing supplies an id that is not null, as a null one could not show that the
    // rewind cleared it.
    ASSERT_EQ(drawing.getKxDbObjectId(entity, true, KxDbHandle(0x2A)), Ozra::eOk);
    groups.entityName = entity;
    groups.handle = KxDbHandle(0x1F);
    groups.typeName = "LINE";
    groups.linetypeName = "DASHED";
    groups.layerName = "WALLS";
    groups.color = 3;
    groups.visibility = 1;
    groups.paperSpace = 1;
    groups.linetypeScale = 2;
    groups.elevation = 4;
    groups.thickness = 5;

    filer.rewindFiler();
    // A default-made set is the measure. The fields are compared one by one, so a new field needs
    // a line both here and above, with a value other than its default.
    const KxDbCommonDxfGroups fresh;
    EXPECT_EQ(groups.entityName, fresh.entityName);
    EXPECT_EQ(groups.handle, fresh.handle);
    EXPECT_EQ(groups.typeName, fresh.typeName);
    EXPECT_EQ(groups.linetypeName, fresh.linetypeName);
    EXPECT_EQ(groups.layerName, fresh.layerName);
    EXPECT_EQ(groups.color, fresh.color);
    EXPECT_EQ(groups.visibility, fresh.visibility);
    EXPECT_EQ(groups.paperSpace, fresh.paperSpace);
    EXPECT_EQ(groups.linetypeScale, fresh.linetypeScale);
    EXPECT_EQ(groups.elevation, fresh.elevation);
    EXPECT_EQ(groups.thickness, fresh.thickness);
}

TEST(ResBufInFiler, TakesTheMarkerThatOlderFilesGiveAClass) {
    const struct {
        const char* marker;
        bool isTaken;
    } cases[] = {{"KxDbRasterImageDefReactor", true},
                 {"RasterImageDefReactor", true},
                 {"ImageDefReactor", false}};
    for (const auto& [marker, isTaken] : cases) {
        const KxDbResBufChain chain = chainOf({{100, marker}, {90, nullptr}});
        KxDbResBufInFiler filer(chain.get());
        filer.haltAtClassBoundries(true);
        // The marker may lack the leading "KxDb" of the class name. A shorter tail of the name,
        // such as "ImageDefReactor", is refused, and the refusal also puts the filer into error.
        EXPECT_EQ(filer.atSubclassData("KxDbRasterImageDefReactor"), isTaken) << marker;
        EXPECT_EQ(filer.isOk(), isTaken) << marker;
    }
}

TEST(ResBufInFiler, KeepsTheFirstError) {
    const KxDbResBufChain chain = chainOf({{100, "Other"}});
    KxDbResBufInFiler filer(chain.get());
    filer.haltAtClassBoundries(true);
    EXPECT_FALSE(filer.atSubclassData("KxDbLine"));
    // setError answers with the status already held, from the failed marker, and the message still
    // names the class that was expected.
    EXPECT_EQ(filer.setError("later"), Ozra::eUnexpectedClass);
    EXPECT_NE(std::string(filer.errorMessage()).find("KxDbLine"), std::string::npos);
}

TEST(ResBufInFiler, NamesTheClassItStoppedAtUntilAnotherStop) {
    const KxDbResBufChain chain =
        chainOf({{100, "KxDbLine"}, {100, "KxDbLongNameOfTheNextClass"}, {0, "CIRCLE"}});
    KxDbResBufInFiler filer(chain.get());
    filer.haltAtClassBoundries(true);
    ASSERT_TRUE(filer.atSubclassData("KxDbLine"));
    // There are no groups between the two markers, but the read is still needed: it is what makes
    // the filer stop and note the class it stopped at.
    EXPECT_TRUE(codesUpToBoundary(filer).empty());
    // The item has moved on since the stop: the message still names the class of the stop.
    EXPECT_STREQ(filer.errorMessage(),
                 "The groups of the class KxDbLongNameOfTheNextClass are not expected here.");

    ASSERT_TRUE(filer.atSubclassData("KxDbLongNameOfTheNextClass"));
    // This time the stop is at code 0, which begins the next object, so the message changes from
    // naming a class to saying that.
    EXPECT_TRUE(codesUpToBoundary(filer).empty());
    EXPECT_STREQ(filer.errorMessage(), "The next object begins before this one is complete.");

    const KxDbResBufChain withXData = chainOf({{100, "KxDbLine"}, {1001, "MINE"}});
    KxDbResBufInFiler other(withXData.get());
    other.haltAtClassBoundries(true);
    ASSERT_TRUE(other.atSubclassData("KxDbLine"));
    EXPECT_TRUE(codesUpToBoundary(other).empty());
    // Asked twice, since building the message must not alter what the next call returns.
    for (int asked = 0; asked < 2; ++asked) {
        EXPECT_STREQ(other.errorMessage(), "Extended data begins before the object is complete.");
    }
}

TEST(ResBufInFiler, AProxyTakesAnyMarker) {
    const KxDbResBufChain chain = chainOf({{100, "KxDbZombieEntity"}, {100, "Foreign"}});
    KxDbResBufInFiler filer(chain.get());
    filer.haltAtClassBoundries(true);
    EXPECT_TRUE(filer.atSubclassData("KxDbProxyEntity"));
    // Both questions are answered with yes, yet the read below still finds one of the two markers,
    // so this answer did not use it up.
    EXPECT_TRUE(filer.atSubclassData("KxDbProxyEntity"));
    filer.haltAtClassBoundries(false);
    // With the halting off, a marker is an ordinary group and is handed out like the rest.
    EXPECT_EQ(codesUpToBoundary(filer), std::vector{100});

    // A proxy without data may not end there; one with data may, if it says so first.
    KxDbResBufInFiler told(chain.get());
    told.haltAtClassBoundries(true);
    // Announcing the end in advance must not keep the filer from taking a marker that is there.
    told.expectProxyEnd();
    EXPECT_TRUE(told.atSubclassData("KxDbProxyEntity"));
    // The first filer has read everything and never announced an end, so the missing marker is an
    // error here. Below, withData stands at the same place, but announced the end: it gets the
    // same no and stays ok.
    EXPECT_FALSE(filer.atSubclassData("KxDbProxyEntity"));
    EXPECT_FALSE(filer.isOk());

    KxDbResBufInFiler withData(chain.get());
    withData.haltAtClassBoundries(true);
    EXPECT_TRUE(withData.atSubclassData("KxDbProxyEntity"));
    withData.haltAtClassBoundries(false);
    EXPECT_EQ(codesUpToBoundary(withData), std::vector{100});
    withData.expectProxyEnd();
    EXPECT_FALSE(withData.atSubclassData("KxDbProxyEntity"));
    EXPECT_TRUE(withData.isOk());
}

using KnownLayers = test::Drawing;

TEST_F(KnownLayers, AnswerEachNameWithItsOwnLayerInAnyOrder) {
    const KxDbObjectId walls = addLayer("WALLS");
    const KxDbObjectId doors = addLayer("DOORS");
    KxDbResBufInFiler filer(nullptr);
    filer.noteLayer("WALLS", &database, walls);
    filer.noteLayer("DOORS", &database, doors);

    const std::pair<const char*, KxDbObjectId> asked[] = {
        {"WALLS", walls}, {"WALLS", walls}, {"DOORS", doors}, {"WALLS", walls},
        {"ROOF", {}},     {"DOORS", doors}, {"doors", {}},    {"DOORS", doors},
    };
    // The list repeats a name, switches between names and asks for unknown ones. "ROOF" and
    // "doors" give a null id, as case counts, and neither miss may disturb the answer for "DOORS"
    // that follows.
    for (const auto& [name, layer] : asked) EXPECT_EQ(filer.knownLayer(name, &database), layer);

    // A layer erased since is known no more, also where it was the one found last.
    const KxDbOpened<> door(doors, KxDb::kForWrite);
    ASSERT_EQ(door->erase(), Ozra::eOk);
    EXPECT_FALSE(filer.knownLayer("DOORS", &database));
    EXPECT_EQ(filer.knownLayer("WALLS", &database), walls);
}

TEST_F(KnownLayers, AreThoseOfOneDrawingOnly) {
    const KxDbObjectId walls = addLayer("WALLS");
    KxDbResBufInFiler filer(nullptr);
    filer.noteLayer("WALLS", &database, walls);
    ASSERT_EQ(filer.knownLayer("WALLS", &database), walls);

    // The same name asked for with another drawing finds nothing, although the filer knows it for
    // the first.
    KxDbDatabase other(false);
    EXPECT_FALSE(filer.knownLayer("WALLS", &other));
    // Noting a layer for another drawing drops those of the first, so in the end "WALLS" is known
    // for neither. The id serves here only as some id that is not null.
    filer.noteLayer("DOORS", &other, walls);
    EXPECT_FALSE(filer.knownLayer("WALLS", &other));
    EXPECT_FALSE(filer.knownLayer("WALLS", &database));
}

TEST_F(KnownLayers, TellApartManyNamesThatLookAlike) {
    // More names than the filer holds at hand, short and long, and long ones that differ only in
    // the middle, each asked for in turns with the others.
    std::vector<std::pair<std::string, KxDbObjectId>> layers;
    KxDbResBufInFiler filer(nullptr);
    // Each index gives a short and a long name, so 600 layers are noted.
    constexpr int kNames = 300;
    for (int index = 0; index < kNames; ++index) {
        const std::string shortName = "L" + std::to_string(index);
        // "FLOOR-7-OUTLINE-DASHED" and "FLOOR-8-OUTLINE-DASHED" have the same length, start and
        // end, so a comparison of those alone would mix them up.
        const std::string longName = "FLOOR-" + std::to_string(index) + "-OUTLINE-DASHED";
        for (const std::string& name : {shortName, longName}) {
            layers.emplace_back(name, addLayer(name.c_str()));
            filer.noteLayer(name, &database, layers.back().second);
        }
    }
    // The second round starts from whatever the first left at hand, so names pushed out by later
    // ones have to be found again.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, layer] : layers) {
            ASSERT_EQ(filer.knownLayer(name, &database), layer) << name;
        }
    }
    // One character more than a known name, and then no name at all: both must give a null id and
    // not the nearest layer.
    EXPECT_FALSE(filer.knownLayer("FLOOR-7-OUTLINE-DASHEDX", &database));
    EXPECT_FALSE(filer.knownLayer("", &database));
}

}  // namespace
