// The view engine and the database each have their own code for release-12 drawings. What the one
// writes, the other must read.

#include "database/core/database_impl.h"
#include "database/core/legacy/scanner.h"
#include "database/fileio/legacy/entity_record.h"
#include "database/fileio/legacy/legacy_context.h"
#include "database/fileio/legacy/table_entry.h"
#include "database/include/database.h"
#include "viewengine/model/tests/test_drawing.h"

using namespace test;

namespace {

Ozra::ErrorStatus read(KxDbDatabase& database, const std::string& path) {
    return database.readDwgFile(path.c_str());
}

// Builds the drawing with the engine alone. The values differ from one entity to the next, so that
// the test can tell which field of which record it reads back.
void saveSample(const std::string& path) {
    const Drawing dwg = newDrawing();
    DwgLayer layer;
    dwgLayerReset(&layer);
    dwgLayerSetup(&layer, "WALL", 1, 0, 0);
    int wall = 0;
    // The engine hands back the new layer's index, which the line's header needs below in place of
    // a name.
    dwgLayerAdd(dwg.get(), &layer, &wall);
    const double limits[] = {40, 30};
    dwgSetHeaderVar(dwg.get(), "LIMMAX", limits);
    dwgSetHeaderVar(dwg.get(), "CLAYER", "WALL");

    DwgEntRecord onWall = line({1, 2, 3}, {4, 5, 6});
    onWall.header.layer = static_cast<uint16_t>(wall);
    // The block's own line belongs to DOOR and is not among the entities that the test counts.
    const int block = addBlock(dwg, "DOOR", {line({}, {1, 0, 0})});
    add(dwg, onWall);
    add(dwg, entity(DWG_ENT_ARC, [](DwgEntRecord& e) { e.arc = {{1, 2, 3}, 4, 0.5, 1.5}; }));
    DwgPolyline polyline = {};
    polyline.point.z = 7;
    polyline.flags = DWG_PLINE_CLOSED;
    addPolyline(dwg, polyline, {vertex(0, 0, 1), vertex(1, 1)});
    add(dwg, insertOf(block));
    add(dwg, entity(DWG_ENT_TEXT, [](DwgEntRecord& e) {
            tarvos::setText(e.text.text, "Door");
            e.text.insertion = {8, 9, 0};
            e.text.height = 2.5;
        }));
    // A failed assertion here leaves only this helper; the test goes on and then fails at its own
    // read.
    ASSERT_EQ(dwgSave(dwg.get(), path.c_str()), DWG_OK);
}

}  // namespace

TEST(EngineDrawing, IsReadByTheDatabase) {
    const ScratchFolder folder;
    saveSample(folder.file("sample.dwg"));
    KxDbDatabase database(false);
    ASSERT_EQ(read(database, folder.file("sample.dwg")), Ozra::eOk);

    // The drawing read is the current one.
    KxDbLegacyContext& context = *database.imp()->legacyContext();
    // Looked up by name in the database, so the test does not rely on the index that the engine
    // gave the layer.
    const int32_t wall = smioFindIndex(database.layerTableId(), "WALL");
    EXPECT_EQ(context.state().layerIndex, wall);
    EXPECT_EQ(database.limmax(), KxGePoint2d(40, 30));

    std::vector<KxDbEntityRecord> records;
    while (scandrReadNext(context) == 0) records.push_back(context.entityRecord());
    // The line, the arc, the polyline with its two vertices and closing record, the insert and the
    // text make 8. The loop ends on any result but 0, so this check must come before the indexing
    // below, which a short read would take out of range.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(std::tie(records[0].layerIndex, records[0].points[1]),
              std::tuple(wall, KxGePoint3d(4, 5, 6)));
    EXPECT_EQ(std::tie(records[1].center, records[1].endAngle),
              std::tuple(KxGePoint3d(1, 2, 3), 1.5));
    // The elevation of 7 comes from the z of the polyline's point.
    EXPECT_EQ(std::tie(records[2].polylineFlags, records[2].elevation),
              std::tuple(KxR12::kClosed, 7));
    // Record 3 is the first vertex, the one saved with a bulge of 1.
    EXPECT_EQ(records[3].bulge, 1);
    // The insert follows records 2 to 5, which the polyline takes up.
    EXPECT_EQ(records[6].blockIndex, smioFindIndex(database.blockTableId(), "DOOR"));
    EXPECT_EQ(std::tie(records[7].text, records[7].textHeight), std::tuple("Door", 2.5));
}

TEST(EngineDrawing, TheRedlineTemplateIsReadByTheDatabase) {
    KxDbDatabase database(false);
    EXPECT_EQ(read(database, dataFile("REDLINE.ENG")), Ozra::eOk);
}
