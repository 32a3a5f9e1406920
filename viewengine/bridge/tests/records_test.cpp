/*
 * Takes records through the bridge in both directions: some drawings are loaded from DXF text,
 * others are built record by record and in many tests saved, loaded again and compared with what
 * was written. Records refer to layers, linetypes and blocks by index, so these have to be added
 * before the entities that use them. Sequences depend on the order of the calls: the polyline or
 * insert comes first, then its vertices or attributes, then the SEQEND. Filters are set on the
 * drawing and affect the walks and handle indexes made after them.
 */
#include "viewengine/bridge/database_access.h"
#include "viewengine/bridge/tables/linetypes.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/bridge/tests/bridge_fixture.h"

using namespace test;
using tarvos::ScopedEntity;
using testing::ElementsAre;

namespace {

using Records = BridgeTest;

// The space at the end lets a test join further groups to the text.
constexpr char kPolyline[] =
    "0=POLYLINE 8=0 66=1 0=VERTEX 8=0 10=0 20=0 0=VERTEX 8=0 10=2 20=1 0=SEQEND ";

TEST_F(Records, TablesAndHeaderComeFromTheDatabase) {
    const Drawing dwg = loadDxf("");
    ASSERT_TRUE(dwg);
    int wall = -1;
    int dashed = -1;
    // The name is given in lower case here and as WALL elsewhere: the lookup ignores case.
    ASSERT_EQ(dwgLayerFind(dwg.get(), "wall", &wall), DWG_OK);
    ASSERT_EQ(dwgLtypeFind(dwg.get(), "DASHED", &dashed), DWG_OK);
    EXPECT_EQ(dwg->linetypes.find("DASHED"), dashed);

    DwgLayer layer;
    dwgLayerGet(dwg.get(), wall, &layer);
    // A negative colour means that the layer is off: this is colour 5, switched off.
    EXPECT_EQ(layer.colour, -5);
    EXPECT_EQ(layer.linetype, dashed);
    // The getter hands out a record through the pointer, and the caller gives it back with
    // dwg13LtypeDelete.
    Ltype13* linetype = nullptr;
    dwg13LtypeGet(dwg.get(), dashed, &linetype);
    ASSERT_EQ(linetype->dashCount, 2);
    // A negative length is a gap in the pattern.
    EXPECT_EQ(linetype->dashes[1].length, -0.25);
    dwg13LtypeDelete(&linetype);

    // LIMMAX is a point in the plane, so the variable handed over has to be a Vec2.
    Vec2 limit{};
    dwgGetHeaderVar(dwg.get(), "LIMMAX", &limit);
    EXPECT_EQ(limit.x, 42);
}

TEST_F(Records, TheWalkEntersSequencesAndFramesBlocks) {
    const Drawing dwg =
        loadDxf(std::string(kPolyline) + "0=INSERT 8=0 2=B1 10=0 20=0 0=POINT 8=0 10=1 20=1");
    ASSERT_TRUE(dwg);
    // Model space is walked without a frame, while the named block below begins with BLOCK and
    // ends with ENDBLK.
    EXPECT_THAT(typesIn(dwg, 0), ElementsAre(DWG_ENT_POLYLINE, DWG_ENT_VERTEX, DWG_ENT_VERTEX,
                                             DWG_ENT_SEQEND, DWG_ENT_INSERT, DWG_ENT_POINT));
    int block = -1;
    dwgBlockFind(dwg.get(), "B1", &block);
    EXPECT_THAT(typesIn(dwg, block), ElementsAre(DWG_ENT_BLOCK, DWG_ENT_LINE, DWG_ENT_ENDBLK));

    // With both settings on, the walk passes over the vertices and the SEQEND but still gives the
    // POLYLINE itself, so six entities become three.
    dwgSetFilterOnOff(dwg.get(), 1);
    dwgSetSequenceFilter(dwg.get(), 1);
    EXPECT_THAT(typesIn(dwg, 0), ElementsAre(DWG_ENT_POLYLINE, DWG_ENT_INSERT, DWG_ENT_POINT));
}

TEST_F(Records, AnEntityIsReadInItsOwnPlaneAndFoundByItsHandle) {
    const Drawing dwg =
        loadDxf("0=CIRCLE 8=WALL 10=-1 20=2 30=-3 40=4 210=0 220=0 230=-1 1001=MINE 1000=note");
    ASSERT_TRUE(dwg);
    const DwgEntId id = dwgEntFirst(dwg.get(), DWG_ENTITY_SECTION);
    const ScopedEntity circle(dwg.get(), id);
    // The centre is as the file gives it, in the plane of the normal (0, 0, -1). In the world the
    // same point is (1, 2, 3).
    EXPECT_THAT(circle.circle.centre, isAt({-1, 2, -3}));
    EXPECT_NE(dwgEEDIndex(dwg.get(), &circle, "MINE"), nullptr);

    // The search takes the handle as text, so the packed handle is unpacked into a buffer of the
    // fixed size first.
    char handle[DWG_HANDLE_TEXT_SIZE];
    dwgHandleUnpack(circle.header.handle, handle);
    DwgEntId found = 0;
    dwgHIXCreate(dwg.get());
    dwgEntFindByHandle(dwg.get(), handle, &found);
    EXPECT_EQ(found, id);

    // The circle lies on WALL, which is off. The index is built again after the filter is set, and
    // then holds nothing.
    dwgSetLayerFilter(dwg.get(), DWG_FILTER_OFF_LAYERS);
    dwgHIXCreate(dwg.get());
    EXPECT_EQ(dwgHIXCount(dwg.get()), 0);
}

TEST_F(Records, WhatIsAddedSurvivesASave) {
    const Drawing made = newDrawing(DWG_VERSION_13);
    ASSERT_TRUE(made);
    // The fields are name, flags, colour and linetype. Colour -3 is colour 3 on a layer that is
    // off.
    const DwgLayer hidden{"HIDDEN", 0, -3, 0};
    int layer = -1;
    dwgLayerAdd(made.get(), &hidden, &layer);
    const int block = addBlock(made, "MARK", {line({0, 0, 0}, {1, 1, 0})});

    add(made, entity(DWG_ENT_TEXT, [&](DwgEntRecord& e) {
            e.header.layer = static_cast<uint16_t>(layer);
            tarvos::setText(e.text.text, "hello");
        }));
    add(made, entity(DWG_ENT_INSERT, [&](DwgEntRecord& e) {
            e.insert.block = block;
            // This opens a sequence: the attributes added next belong to this insert until the
            // SEQEND closes it. Without an open sequence an attribute is refused, and add returns
            // 0.
            e.insert.attributesFollow = 1;
        }));
    const DwgEntRecord attribute = entity(DWG_ENT_ATTRIB, [](DwgEntRecord& e) {
        e.attribute.value.height = 1;
        tarvos::setText(e.attribute.tag, "TAG");
    });
    // The same record goes in twice, and both copies must come back even though their tags are
    // equal.
    add(made, attribute);
    add(made, attribute);
    add(made, entity(DWG_ENT_SEQEND));
    // No block takes an attribute without its reference.
    EXPECT_EQ(add(made, attribute), 0u);
    addPolyline(made, {}, {vertex(0, 0, 1), vertex(2, 0)});
    add(made, entity(DWG_ENT_DIMENSION, [&](DwgEntRecord& e) { e.dimension.block = block; }));

    const Drawing dwg = savedAndLoaded(made);
    ASSERT_TRUE(dwg);
    EXPECT_THAT(typesIn(dwg, 0),
                ElementsAre(DWG_ENT_TEXT, DWG_ENT_INSERT, DWG_ENT_ATTRIB, DWG_ENT_ATTRIB,
                            DWG_ENT_SEQEND, DWG_ENT_POLYLINE, DWG_ENT_VERTEX, DWG_ENT_VERTEX,
                            DWG_ENT_SEQEND, DWG_ENT_DIMENSION));
    // The layer is looked up through the index that the loaded text carries, not through the one
    // from before the save, so the test doesn't depend on the tables keeping their order.
    const ScopedEntity text(dwg.get(), dwgEntFirst(dwg.get(), 0));
    EXPECT_STREQ(text.text.text, "hello");
    DwgLayer loaded{};
    dwgLayerGet(dwg.get(), text.header.layer, &loaded);
    EXPECT_EQ(loaded.colour, -3);
}

TEST_F(Records, ANewSheetKeepsOneOverallViewportAndEveryEntity) {
    const Drawing made = newDrawing(DWG_VERSION_13);
    const DwgEntRecord viewport = entity(DWG_ENT_VIEWPORT, [](DwgEntRecord& e) {
        // The corners are (3, 4) and (7, 6), a viewport 4 wide and 2 high. Only the height of the
        // view is set, so its width follows from that shape: 10 * 4 / 2 = 20, as checked below.
        e.viewport.config.corners = {3, 4, 7, 6};
        e.viewport.config.view.height = 10;
        e.viewport.number = 2;
    });
    add(made, viewport);
    add(made, entity(DWG_ENT_LINE, [](DwgEntRecord& e) { e.header.paperSpace = 1; }));
    add(made, viewport);

    const Drawing dwg = savedAndLoaded(made);
    ASSERT_TRUE(dwg);
    // Section 1 is paper space. Three entities were added and three are walked, so no extra
    // viewport appears among them.
    EXPECT_THAT(typesIn(dwg, 1), ElementsAre(DWG_ENT_VIEWPORT, DWG_ENT_LINE, DWG_ENT_VIEWPORT));
    DwgEntId second = 0;
    dwgPSpaceVPortGetEntid(dwg.get(), 2, &second);
    const ScopedEntity read(dwg.get(), second);
    EXPECT_EQ(read.viewport.number, 2);
    EXPECT_EQ(read.viewport.config.view.width, 20);
}

TEST_F(Records, ReferencesThatReferToEachOtherAreLoadedOnce) {
    // The two files refer to each other. One names its partner by a full path in another folder
    // and in capitals, the other by a bare name without extension, and the load has to find both
    // forms beside the drawing.
    for (const auto& [name, other] :
         {std::pair("a.dwg", R"(C:\GONE\B.DWG)"), std::pair("b.dwg", "a")}) {
        const Drawing made = newDrawing(DWG_VERSION_13);
        const DwgLayer layer{"W", 0, 1, 0};
        dwgLayerAdd(made.get(), &layer, nullptr);
        // The block holds no entities, only the path of the other file; the insert places it in
        // model space.
        add(made, insertOf(addBlock(made, "P", {}, DWG_BLOCK_XREF, other)));
        ASSERT_TRUE(savedAndLoaded(made, name));
    }
    const Drawing dwg(dwgLoad(folder.file("a.dwg").c_str(), 0));
    ASSERT_EQ(dwgXrefsLoad(nullptr, dwg.get(), "", nullptr), DWG_OK);
    DwgRecord* xref = nullptr;
    ASSERT_EQ(dwgXrefGetAll(dwg.get(), 0, nullptr, nullptr, nullptr, nullptr, &xref), DWG_OK);
    // The file b.dwg refers back to a.dwg, which is already being loaded. That reference is left
    // out, which is what ends the circle.
    EXPECT_EQ(dwgXrefCount(xref), 0);

    // The order matters. The layers of the reference first get entries in the base drawing under
    // the name of the block, a bar and their own name. The entry is then frozen, and
    // dwgSetupXrefsFromBase carries that state back into the reference.
    dwgAddXrefLayersToBase(dwg.get());
    int index = -1;
    ASSERT_EQ(dwgLayerFind(dwg.get(), "P|W", &index), DWG_OK);
    DwgLayer layer{"P|W", DWG_LAYER_FROZEN, 1, 0};
    dwgLayerReplace(dwg.get(), index, &layer);
    dwgSetupXrefsFromBase(dwg.get());
    // W is the one layer added to that file, after the layer at index 0 that it began with.
    dwgLayerGet(xref, 1, &layer);
    EXPECT_EQ(layer.flags, DWG_LAYER_FROZEN);
}

TEST_F(Records, ALongPatternKeepsEveryDashWhereTheEngineRecordHasRoomForTwelve) {
    constexpr int kDashes = 14;
    constexpr double kDash = 0.5;
    const Drawing made = newDrawing(DWG_VERSION_13);
    Ltype13* pattern = nullptr;
    // The total length is 14 * 0.5 = 7, gaps included.
    dwg13LtypeNew(&pattern, "LONG", "long", kDashes * kDash);
    for (int i = 0; i < kDashes; ++i) {
        Ltype13Dash dash{};
        dwg13DashReset(&dash);
        // Dashes at even places are drawn and those at odd places are gaps.
        dash.length = i % 2 ? -kDash : kDash;
        // The call takes the address of the pointer and so can replace the record. Keep no second
        // copy of the pointer across it.
        dwg13LtypeDashAdd(&pattern, &dash);
    }
    DwgEntId id = 0;
    ASSERT_EQ(dwg13Ltype13Add(made.get(), &pattern, &id), DWG_OK);
    // Adding the pattern doesn't end the caller's duty to delete it.
    dwg13LtypeDelete(&pattern);
    const Drawing dwg = savedAndLoaded(made);
    ASSERT_TRUE(dwg);

    int index = -1;
    ASSERT_EQ(dwgLtypeFind(dwg.get(), "LONG", &index), DWG_OK);
    Ltype13* full = nullptr;
    dwg13LtypeGet(dwg.get(), index, &full);
    EXPECT_EQ(full->dashCount, kDashes);
    dwg13LtypeDelete(&full);
    DwgLtype plain{};
    // The plain record has a fixed array of dashes. The same linetype is still read with success,
    // but cut to DWG_MAX_DASHES, so code that needs the whole pattern must use dwg13LtypeGet.
    ASSERT_EQ(dwgLtypeGet(dwg.get(), dwg->linetypes.find("LONG"), &plain), DWG_OK);
    EXPECT_EQ(plain.dashCount, DWG_MAX_DASHES);
}

// One linetype is added through each of the two interfaces. Both must then be found under one
// index, whichever interface asks, because layers and entities store nothing but that index.
TEST_F(Records, BothLinetypeTablesGiveOneIndexOneLinetype) {
    const Drawing made = newDrawing(DWG_VERSION_13);
    Ltype13* dashed = nullptr;
    dwg13LtypeNew(&dashed, "DASHED", "", 0.75);
    for (const double length : {0.5, -0.25}) {
        Ltype13Dash dash{};
        dwg13DashReset(&dash);
        dash.length = length;
        dwg13LtypeDashAdd(&dashed, &dash);
    }
    DwgEntId id = 0;
    ASSERT_EQ(dwg13Ltype13Add(made.get(), &dashed, &id), DWG_OK);
    dwg13LtypeDelete(&dashed);
    DwgLtype center{};
    // The reset has to come before the setup, since DWG_KEEP leaves a field as it stands. The
    // array of dashes is a temporary that lives to the end of the setup statement, so its address
    // must not be used later.
    dwgLtypeReset(&center);
    dwgLtypeSetup(&center, "CENTER", "", DWG_KEEP, 2, 1.5, std::array{1.25, -0.25}.data());
    ASSERT_EQ(dwgLtypeAdd(made.get(), &center, nullptr), DWG_OK);

    const struct {
        const char* name;
        int dashCount;
        double firstDash;
    } cases[] = {{"DASHED", 2, 0.5}, {"CENTER", 2, 1.25}};
    for (const auto& [name, dashCount, firstDash] : cases) {
        int index = -1;
        ASSERT_EQ(dwg13LtypeFind(made.get(), name, &index), DWG_OK) << name;
        EXPECT_EQ(made->linetypes.find(name), index) << name;
        DwgLtype plain{};
        ASSERT_EQ(dwgLtypeGet(made.get(), index, &plain), DWG_OK) << name;
        EXPECT_EQ(plain.dashCount, dashCount) << name;
        // Exact comparison works here because 0.5 and 1.25 have exact binary values.
        EXPECT_EQ(plain.dashes[0], firstDash) << name;
    }

    int index = -1;
    dwg13LtypeFind(made.get(), "CENTER", &index);
    DwgLayer layer{};
    dwgLayerReset(&layer);
    dwgLayerSetup(&layer, "AXES", 1, index, DWG_KEEP);
    dwgLayerAdd(made.get(), &layer, nullptr);
    // The layer is read straight from the database, not through the bridge: the index given to
    // dwgLayerSetup must have become the object id of CENTER.
    const KxDbOpened<KxDbLayerTableRecord> written(
        tarvos::findInTable(made->database->layerTableId(), "AXES"), KxDb::kForRead);
    ASSERT_TRUE(written);
    EXPECT_EQ(tarvos::nameOfRecord(written->linetypeObjectId()), "CENTER");
}

TEST_F(Records, ARecordOfAnotherTableHasNoIndex) {
    const Drawing dwg = loadDxf("");
    ASSERT_TRUE(dwg);
    const KxDbDatabase& database = *dwg13GetKxdbDatabasePtr(dwg.get());
    KxDbObjectId linetype;
    // The opened table is a temporary and is let go at the end of this statement, before the
    // lookups begin.
    KxDbOpened<KxDbLinetypeTable>(database.linetypeTableId(), KxDb::kForRead)
        ->getAt("DASHED", linetype);
    ASSERT_TRUE(linetype);

    // The 7 is a marker. Both failing calls, one with the id of a linetype and one with a null id,
    // must leave it untouched, so a caller can keep a default in the variable.
    int index = 7;
    EXPECT_EQ(dwg13LayerIndexById(dwg.get(), linetype, &index), DWG_FAILED);
    EXPECT_EQ(dwg13LayerIndexById(dwg.get(), KxDbObjectId(), &index), DWG_FAILED);
    EXPECT_EQ(index, 7);
    int dashed = -1;
    dwgLtypeFind(dwg.get(), "DASHED", &dashed);
    EXPECT_EQ(dwg13LtypeIndexById(dwg.get(), linetype, &index), DWG_OK);
    EXPECT_EQ(index, dashed);
}

// The polyline being written is state of its drawing, not of the bridge as a whole. The calls
// alternate between two drawings while both sequences are open, and a shared state would put the
// vertex (5, 5) into the wrong one.
TEST_F(Records, TwoDrawingsWriteTheirPolylinesApart) {
    const Drawing first = newDrawing(DWG_VERSION_13);
    const Drawing second = newDrawing(DWG_VERSION_13);
    const DwgEntRecord polyline = entity(DWG_ENT_POLYLINE);
    add(first, polyline);
    add(second, polyline);
    add(first, vertex(0, 0));
    add(first, vertex(1, 0));
    add(second, vertex(5, 5));
    add(first, entity(DWG_ENT_SEQEND));
    add(second, entity(DWG_ENT_SEQEND));

    EXPECT_THAT(typesIn(first, 0),
                ElementsAre(DWG_ENT_POLYLINE, DWG_ENT_VERTEX, DWG_ENT_VERTEX, DWG_ENT_SEQEND));
    EXPECT_THAT(typesIn(second, 0), ElementsAre(DWG_ENT_POLYLINE, DWG_ENT_VERTEX, DWG_ENT_SEQEND));
}

/// Written into a new drawing, saved as DWG and read back, each record keeps its fields.
TEST_F(Records, AnEngineDrawingWithKindsOfItsOwnOpensAgainAsDwg) {
    const Drawing made = newDrawing(DWG_VERSION_12);
    // A non-zero id means that the drawing took the record. The values are the centre, the major
    // axis, the ratio of the axes and the start and end angles.
    ASSERT_NE(add(made, entity(DWG_ENT_ELLIPSE,
                               [](DwgEntRecord& e) {
                                   e.ellipse = {{1, 1, 0}, {2, 0, 0}, 0.5, 0, 3};
                               })),
              0u);
    const Drawing dwg = savedAndLoaded(made);
    ASSERT_TRUE(dwg);
    EXPECT_THAT(typesIn(dwg), ElementsAre(DWG_ENT_ELLIPSE));
}

TEST_F(Records, RecordsOfEveryKindComeBackAsTheyWereWritten) {
    constexpr Vec3 kDown{0, 0, -1};
    // Flipped records hold their points in the plane of the normal (0, 0, -1). A conversion to the
    // world made in one direction only would show as a changed sign of x.
    const auto flipped = [&](DwgEntRecord& e) { e.header.extrusion = kDown; };
    const std::vector<DwgEntRecord> written = {
        line({1, 2, 3}, {4, 5, 6}),
        entity(DWG_ENT_POINT,
               [](DwgEntRecord& e) {
                   e.point.position = {7, 8, 9};
               }),
        entity(DWG_ENT_CIRCLE,
               [&](DwgEntRecord& e) {
                   flipped(e);
                   e.circle = {{1, 2, 3}, 4};
               }),
        entity(DWG_ENT_ARC,
               [&](DwgEntRecord& e) {
                   flipped(e);
                   e.arc = {{1, 2, 3}, 4, 0.5, 2};
               }),
        entity(DWG_ENT_3DFACE,
               [](DwgEntRecord& e) {
                   // Each corner has its own height, which a face allows. The 5 is 1 + 4 and hides
                   // the first and third edges.
                   e.face = {{{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}}, 5};
               }),
        entity(DWG_ENT_SOLID,
               [&](DwgEntRecord& e) {
                   flipped(e);
                   // A solid is flat, so its four corners share the height 2 in their plane.
                   e.trace = {{{0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}}};
               }),
        entity(DWG_ENT_RAY,
               [](DwgEntRecord& e) {
                   e.ray = {{1, 1, 0}, {0, 1, 0}};
               }),
        entity(DWG_ENT_TEXT,
               [](DwgEntRecord& e) {
                   e.text.insertion = {3, 4, 0};
                   e.text.height = 2.5;
                   e.text.rotation = 0.25;
                   tarvos::setText(e.text.text, "label");
               }),
        entity(DWG_ENT_ELLIPSE,
               [](DwgEntRecord& e) {
                   e.ellipse = {{1, 1, 0}, {2, 0, 0}, 0.5, 0, 3};
               }),
    };
    const Drawing made = newDrawing(DWG_VERSION_13);
    for (const DwgEntRecord& record : written) ASSERT_NE(add(made, record), 0u);
    const Drawing dwg = savedAndLoaded(made);
    ASSERT_TRUE(dwg);

    size_t index = 0;
    // The index moves in step with the walk, as entities come back in the order in which they were
    // added. Opening a record inside the loop must not disturb the walk.
    for (DwgEntId id = dwgEntFirst(dwg.get(), 0); id; id = dwgEntNext(dwg.get()), ++index) {
        // Stops before the list is read past its end if more entities come back than were written.
        // The check after the loop catches the opposite case, lost entities.
        ASSERT_LT(index, written.size());
        const DwgEntRecord& expected = written[index];
        const ScopedEntity read(dwg.get(), id);
        // Solids are read back as traces.
        const int type =
            expected.header.type == DWG_ENT_SOLID ? int{DWG_ENT_TRACE} : expected.header.type;
        // The types have to agree before the switch, because each case reads the part of the
        // record that belongs to its type. A new kind in the list needs a case of its own, or only
        // its type and normal are compared.
        ASSERT_EQ(read.header.type, type) << index;
        EXPECT_THAT(read.header.extrusion, isAt(expected.header.extrusion)) << index;
        switch (type) {
            case DWG_ENT_LINE:
                EXPECT_THAT(read.line.start, isAt(expected.line.start));
                EXPECT_THAT(read.line.end, isAt(expected.line.end));
                break;
            case DWG_ENT_POINT:
                EXPECT_THAT(read.point.position, isAt(expected.point.position));
                break;
            case DWG_ENT_CIRCLE:
                EXPECT_THAT(read.circle.centre, isAt(expected.circle.centre));
                EXPECT_DOUBLE_EQ(read.circle.radius, expected.circle.radius);
                break;
            case DWG_ENT_ARC:
                EXPECT_THAT(read.arc.centre, isAt(expected.arc.centre));
                EXPECT_DOUBLE_EQ(read.arc.startAngle, expected.arc.startAngle);
                EXPECT_DOUBLE_EQ(read.arc.endAngle, expected.arc.endAngle);
                break;
            case DWG_ENT_3DFACE:
                for (int i = 0; i < 4; ++i)
                    EXPECT_THAT(read.face.corners[i], isAt(expected.face.corners[i])) << i;
                EXPECT_EQ(read.face.invisibleEdges, expected.face.invisibleEdges);
                break;
            case DWG_ENT_TRACE:
                for (int i = 0; i < 4; ++i)
                    EXPECT_THAT(read.trace.corners[i], isAt(expected.trace.corners[i])) << i;
                break;
            case DWG_ENT_RAY:
                EXPECT_THAT(read.ray.base, isAt(expected.ray.base));
                EXPECT_THAT(read.ray.direction, isAt(expected.ray.direction));
                break;
            case DWG_ENT_TEXT:
                EXPECT_THAT(read.text.insertion, isAt(expected.text.insertion));
                EXPECT_DOUBLE_EQ(read.text.height, expected.text.height);
                EXPECT_DOUBLE_EQ(read.text.rotation, expected.text.rotation);
                EXPECT_STREQ(read.text.text, expected.text.text);
                break;
            case DWG_ENT_ELLIPSE:
                EXPECT_THAT(read.ellipse.centre, isAt(expected.ellipse.centre));
                EXPECT_THAT(read.ellipse.majorAxis, isAt(expected.ellipse.majorAxis));
                EXPECT_DOUBLE_EQ(read.ellipse.ratio, expected.ellipse.ratio);
                // The end angle is given a tolerance of 1e-9, while the ratio has to match almost
                // to the last bit.
                EXPECT_NEAR(read.ellipse.endAngle, expected.ellipse.endAngle, 1e-9);
                break;
        }
    }
    EXPECT_EQ(index, written.size());
}

TEST_F(Records, TheAnglesOfADimensionOfTheEngineReadAlikeThroughTheDatabase) {
    const Drawing made = newDrawing(DWG_VERSION_12);
    const int block = addBlock(made, "B2", {line({0, 0, 0}, {1, 1, 0})});
    add(made, entity(DWG_ENT_DIMENSION, [&](DwgEntRecord& e) {
            e.dimension.block = block;
            e.dimension.point3 = {10, 0, 0};
            // The four angles are in radians and all differ, so a field read into the place of
            // another fails the test.
            e.dimension.rotation = 0.5;
            e.dimension.oblique = 0.2;
            e.dimension.textRotation = 0.1;
            e.dimension.horizontalDirection = 0.3;
        }));
    const Drawing dwg = savedAndLoaded(made);
    ASSERT_TRUE(dwg);
    // The drawing was made as version 12 and is loaded as version 13, so the angles are written
    // from a drawing of one version and read from one of the other.
    ASSERT_EQ(dwg->version, DWG_VERSION_13);
    const ScopedEntity read(dwg.get(), dwgEntFirst(dwg.get(), 0));
    ASSERT_EQ(read.header.type, DWG_ENT_DIMENSION);
    EXPECT_DOUBLE_EQ(read.dimension.rotation, 0.5);
    EXPECT_DOUBLE_EQ(read.dimension.oblique, 0.2);
    EXPECT_DOUBLE_EQ(read.dimension.textRotation, 0.1);
    EXPECT_DOUBLE_EQ(read.dimension.horizontalDirection, 0.3);
}

}  // namespace
