/*
 * Two hatches go through save and read in three formats. One is a cross-hatched square with a
 * circular island tied to a circle entity, the other a solid triangle with one bulged side.
 * addHatches fills a new drawing, each test replaces it by reading back a saved file, and the
 * listing that contents() gives before and after is compared. The entity order checked is the
 * order of appending: circle, line hatch, solid hatch.
 */
#include "database/fileio/tests/file_fixture.h"
#include "database/include/block_reference.h"
#include "database/include/circle.h"
#include "database/include/current_drawing.h"
#include "database/include/hatch.h"
#include "geometry/curves/circular_arc.h"

namespace {

using HatchFile = FileTest;

/// A square with a round island, cross-hatched, and a solid triangle.
void addHatches(KxDbDatabase& db) {
    // Model space stays open for write to the end of the function, since it takes the three
    // entities one after the other.
    const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(), KxDb::kForWrite);
    KxDbOpened<KxDbHatch> lines(new KxDbHatch);
    lines->appendLoop(KxDbHatch::kLoopExternal,
                      KxGePoint2dArray{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                      KxGeDoubleArray());
    KxDbOpened<KxDbCircle> island(new KxDbCircle({5, 5, 0}, KxGeVector3d::kZAxis, 2));
    ASSERT_EQ(space->appendKxDbEntity(island.get()), Ozra::eOk);
    const KxDbObjectId islandId = island->objectId();
    island.close();
    // The hatch is made associative before the loop is appended by object id, and the circle must
    // still be listed as its boundary once the file is read.
    lines->setAssociative(true);
    ASSERT_EQ(lines->appendLoop(0, KxDbObjectIdArray{islandId}), Ozra::eOk);
    lines->setPatternAngle(0.5);
    lines->setPatternDouble(true);
    // Angle and doubling are set before the pattern, whose definitions are made from them:
    // doubling gives the two definitions expected below.
    lines->setPattern(KxDbHatch::kPatternByUser, "U");
    ASSERT_EQ(lines->evaluateHatch(), Ozra::eOk);
    ASSERT_EQ(space->appendKxDbEntity(lines.get()), Ozra::eOk);

    KxDbOpened<KxDbHatch> solid(new KxDbHatch);
    // The second side, from (23, 0) to (20, 3), carries the bulge 0.25, so the files must keep
    // bulges as well as points.
    solid->appendLoop(0, KxGePoint2dArray{{20, 0}, {23, 0}, {20, 3}, {20, 0}},
                      KxGeDoubleArray{0, 0.25, 0, 0});
    solid->setPattern(KxDbHatch::kPatternStandard, "SOLID");
    ASSERT_EQ(space->appendKxDbEntity(solid.get()), Ozra::eOk);
}

TEST_F(HatchFile, KeepsHatchesThroughTextAndBinaryDxf) {
    db = std::make_unique<KxDbDatabase>();
    addHatches(*db);
    // The baseline is listed after one pass through DXF, so both sides of each comparison come
    // from a drawing that was read and not from one built in memory.
    ASSERT_EQ(readDxf(savedDxf()), Ozra::eOk) << messages;
    const std::string original = contents();
    ASSERT_NE(original.find("HATCH"), std::string::npos);
    for (const int precision : {16, -1}) {
        ASSERT_EQ(readDxf(savedDxf(precision)), Ozra::eOk) << messages;
        EXPECT_EQ(contents(), original) << precision;
        const std::vector<KxDbObjectId> entities = modelSpace();
        ASSERT_EQ(entities.size(), 3u);
        const auto* lines = kxdbPeek<KxDbHatch>(entities[1]);
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->numLoops(), 2);
        EXPECT_EQ(lines->numPatternDefinitions(), 2);
        // The square is about 13.6 units wide across lines at 0.5 radians, so each of the two
        // families has about 13 lines at unit spacing.
        EXPECT_GT(lines->numHatchLines(), 10);
        KxDbObjectIdArray boundary;
        lines->getAssocObjIds(boundary);
        EXPECT_EQ(boundary, KxDbObjectIdArray{entities[0]});
        const auto* solid = kxdbPeek<KxDbHatch>(entities[2]);
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(std::string(solid->patternName()), "SOLID");
        int32_t type = 0;
        KxGePoint2dArray vertices;
        KxGeDoubleArray bulges;
        ASSERT_EQ(solid->getLoopAt(0, type, vertices, bulges), Ozra::eOk);
        EXPECT_EQ(bulges, (KxGeDoubleArray{0, 0.25, 0, 0}));
    }
}

TEST_F(HatchFile, KeepsHatchesThroughDwg) {
    db = std::make_unique<KxDbDatabase>();
    addHatches(*db);
    ASSERT_EQ(readDxf(savedDxf()), Ozra::eOk) << messages;
    const std::string original = contents();
    ASSERT_EQ(readDwg(savedDwg()), Ozra::eOk);
    EXPECT_EQ(contents(), original);
}

TEST_F(HatchFile, BecomeBlockReferencesInARelease13File) {
    db = std::make_unique<KxDbDatabase>();
    addHatches(*db);
    ASSERT_EQ(kxdbWblockAsR13(db.get(), pathOf("old.dwg").c_str()), Ozra::eOk);
    ASSERT_EQ(readDwg(bytesOf("old.dwg")), Ozra::eOk);
    const std::vector<KxDbObjectId> entities = modelSpace();
    ASSERT_EQ(entities.size(), 3u);
    // The circle, entities[0], stays as it is; the two hatches each come back as a reference to a
    // block that holds something.
    for (const KxDbObjectId id : {entities[1], entities[2]}) {
        const auto* reference = kxdbPeek<KxDbBlockReference>(id);
        ASSERT_NE(reference, nullptr);
        EXPECT_FALSE(membersOf(reference->blockTableRecord()).empty());
    }
}

}  // namespace
