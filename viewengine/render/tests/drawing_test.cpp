/*
 * Draws and picks small drawings built in memory and checks the result pixel by pixel. Tests on
 * the DrawingView fixture add entities to its drawing, draw them through its view and map, then
 * read the surface with helpers such as inkedPixels and isInked, or ask which entity lies under a
 * point. Where the number or order of strokes matters and pixels would hide it, a Recorder stands
 * in as the device and keeps the lines as text. Points are given in drawing units with y upwards,
 * and in the plain view one unit covers one pixel. Lines count without their last pixel, so a line
 * of 10 units inks 10.
 */
#include <cmath>
#include <limits>

#include "viewengine/render/drawing/projection.h"
#include "viewengine/render/tests/recorder.h"
#include "viewengine/render/tests/test_view.h"

namespace {

using namespace tarvos;
using namespace test;

constexpr canvas::Color kGreen = canvas::rgb(0, 255, 0);

// The record takes the colour of the insert that places its block. This lets a test tell from the
// pixels that the insert's colour reached the contents. The argument is a copy, so the caller's
// record keeps its own colour.
DwgEntRecord byBlock(DwgEntRecord record) {
    record.header.colour = DWG_COLOUR_BYBLOCK;
    return record;
}

struct DrawingView : ViewTest {
    // Takes y upwards like isInked and colourAt, and flips it because pixels passed to the view
    // count downwards. At most 10 entities are asked for, and the list is then cut to the number
    // the pick returns, so an empty list means that nothing was hit.
    std::vector<DwgEntId> pickAt(double x, double y) {
        std::vector<DwgEntId> ids(10);
        int32_t viewports[10];
        const Vec2 pixel{x, kLast - y};
        ids.resize(viewPickByPoint(view, &pixel, 6, 10, ids.data(), viewports));
        return ids;
    }

    // Negative entries are gaps, so the pattern length adds absolute values: {20, -10} gives 30,
    // not 10. An entry of 0 is a dot and adds nothing. The index returned is what an entity's
    // header.linetype must hold.
    int addDashes(const char* name, std::vector<double> dashes) {
        DwgLtype ltype;
        dwgLtypeReset(&ltype);
        double length = 0;
        for (const double dash : dashes) length += std::abs(dash);
        dwgLtypeSetup(&ltype, name, "", 'A', int(dashes.size()), length, dashes.data());
        int index = 0;
        dwgLtypeAdd(dwg.get(), &ltype, &index);
        dwgLtypeSetUsed(dwg.get(), index);
        return index;
    }
};

// The round trip starts from a pixel because a pixel stands for a whole line of sight. A 3D point
// sent to a pixel and back could return at another depth, while a pixel must come back to itself.
TEST_F(DrawingView, MapsBothWaysFromAnyDirection) {
    mapSpin(map, 0.3, 0.4, 0.5);
    const Vec2 pixel{120, 30};
    Vec3 point;
    Vec2 back;
    mapPixTo3D(map, &pixel, &point);
    map3DToPix(map, &point, &back);
    EXPECT_LT(lengthOf(back - pixel), 1e-9);
}

// Holds the shortcut functions to exact equality with the full mapping, without a tolerance, so
// even a different rounding in the last bit fails. localPlanePixel is compared with localPixel at
// z 0, entityPixel with mapLocalToPix, and worldPointPixel with mapWorldToPix.
TEST_F(DrawingView, APointLandsOnTheSamePixelByTheShortRoadsAsByTheWholeMap) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    mapSpin(map, 0.3, 0.4, 0.5);
    const Mat4 spun = map->worldToPixel;
    Mat4 tilted = spun;
    tilted.m[8] = 0.7;
    tilted.m[9] = -1.3;
    Mat4 perspective = spun;
    perspective.m[11] = 0.001;
    // Infinity times 0 is NaN, so a shortcut that leaves out a term because its factor is 0 can
    // differ here from the full product, though it agrees for finite matrices.
    Mat4 endless = spun;
    endless.m[8] = kInfinity;
    const Mat4 matrices[] = {spun, tilted, perspective, endless};
    const Vec2 points[] = {{0, 0}, {0.25, -3.5}, {123.456, 78.9}, {-1e6, 2e-7}};
    // NaN compares unequal even to itself, so two NaN results need their own test to count as the
    // same.
    const auto isSame = [](double a, double b) {
        return a == b || (std::isnan(a) && std::isnan(b));
    };
    const Mat4 wasWorldToPixel = map->worldToPixel;
    for (const Mat4& matrix : matrices) {
        // Both matrices are replaced because the comparisons below go through the entity mapping
        // as well as the world mapping.
        map->entityToPixel = matrix;
        map->worldToPixel = matrix;
        for (const Vec2 point : points) {
            const Vec2 whole = localPixel(*view, {point.x, point.y, 0});
            const Vec2 plane = localPlanePixel(*view, point);
            EXPECT_TRUE(isSame(whole.x, plane.x) && isSame(whole.y, plane.y))
                << point.x << ", " << point.y << ": " << whole.x << " against " << plane.x;
            for (const double z : {0.0, -2.5, 1e5}) {
                const Vec3 local{point.x, point.y, z};
                Vec2 mapped;
                mapLocalToPix(map, &local, &mapped);
                const Vec2 entity = entityPixel(*map, local);
                EXPECT_TRUE(isSame(mapped.x, entity.x) && isSame(mapped.y, entity.y))
                    << point.x << ", " << point.y << ", " << z << ": " << mapped.x << " against "
                    << entity.x;
                Vec2 worldMapped;
                mapWorldToPix(map, &local, &worldMapped);
                const Vec2 world = worldPointPixel(*map, local);
                EXPECT_TRUE(isSame(worldMapped.x, world.x) && isSame(worldMapped.y, world.y))
                    << point.x << ", " << point.y << ", " << z << ": " << worldMapped.x
                    << " against " << world.x;
            }
        }
    }
    map->worldToPixel = wasWorldToPixel;
    map->entityToPixel = map->worldToPixel;
}

TEST_F(DrawingView, AnArrayOfASelfInsertingBlockIsDrawnAndPickedAsOne) {
    // The count before adding is the index the new block will get, which lets the block hold an
    // insert of itself before it exists.
    const int self = dwgBlockCount(dwg.get());
    DwgEntRecord array =
        insertOf(addBlock(dwg, "LOOP", {byBlock(line({0, 0, 0}, {10, 0, 0})), insertOf(self)}));
    array.header.colour = 3;
    // Three columns 50 apart and two rows 100 apart, at scale 2. The scale stretches the line from
    // 10 to 20 but not the spacing, so cells start at x 20, 70 and 120 and at y 20 and 120. Pixel
    // (130, 120) is thus in the last cell, and (130, 70) lies midway between rows, out of the
    // pick's reach.
    array.insert = {{20, 20, 0}, self, {2, 2, 2}, 0, 3, 2, 50, 100, 0};
    const DwgEntId id = add(dwg, array);
    for (const MapKind kind : {MAP_3D, MAP_2D}) {
        mapSetType(map, kind);
        devClear(dev);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        // Six cells of 20 pixels each. The block's insert of itself must add no ink and must not
        // keep the draw from ending with DWG_OK.
        EXPECT_EQ(inkedPixels(), 6 * 20);
        EXPECT_EQ(colourAt(130, 120), kGreen);
        EXPECT_THAT(pickAt(130, 120), testing::ElementsAre(id));
        EXPECT_THAT(pickAt(130, 70), testing::IsEmpty());
    }
}

// Cells of an array that lie on one another, as a spacing of 0 puts them, are drawn once: drawn
// again they would change no pixel. Where a drawing turns over what was there, their number
// counts, and every cell is drawn.
TEST_F(DrawingView, CellsOfAnArrayThatLieOnOneAnotherAreDrawnOnce) {
    // The two directions collapse separately: 40000 columns at spacing 0 with 3 rows at spacing 50
    // leave 3 lines. Counts such as 40000 and 65535 fit uint16_t but would turn negative if
    // handled as int16_t.
    const struct {
        uint16_t columns, rows;
        double columnSpacing, rowSpacing;
        int drawMode;
        std::size_t lines;
    } cases[] = {
        {65535, 1, 0, 0, DEV_MODE_COPY, 1},   {300, 200, 0, 0, DEV_MODE_COPY, 1},
        {40000, 3, 0, 50, DEV_MODE_COPY, 3},  {3, 40000, 20, 0, DEV_MODE_OR, 3},
        {2, 3, 20, 50, DEV_MODE_COPY, 6},     {4, 1, 0, 0, DEV_MODE_XOR, 4},
        {2, 3, 0, 0, DEV_MODE_NOT_XOR, 6},    {3, 1, 0, 0, DEV_MODE_NOT_OR, 3},
        {1, 2, 0, 0, DEV_MODE_NOT_AND, 2},    {1, 500, 0, 0, DEV_MODE_AND, 1},
        {500, 1, 0, 0, DEV_MODE_NOT_COPY, 1},
    };
    for (const auto& [columns, rows, columnSpacing, rowSpacing, drawMode, lines] : cases) {
        Drawing cells = newDrawing();
        DwgEntRecord array = insertOf(addBlock(cells, "TICK", {line({0, 0, 0}, {10, 0, 0})}));
        array.insert.columns = columns;
        array.insert.rows = rows;
        array.insert.columnSpacing = columnSpacing;
        array.insert.rowSpacing = rowSpacing;
        const DwgEntId id = add(cells, array);
        Recorder recorder;
        ViewRecord* recorded = viewDwgNew(cells.get(), recorder.dev, recorder.map);
        // Highlighting is used because it takes the draw mode as an argument, so one array can be
        // tried under each device mode.
        EXPECT_EQ(viewEntHighlight(recorded, 1, &id, 1, 1, 0, drawMode), DWG_OK);
        EXPECT_EQ(recorder.lines.size(), lines) << columns << " x " << rows << " in " << drawMode;
        viewDwgFree(recorded);
    }

    // The whole count and the one cell light the same pixels.
    DwgEntRecord array = insertOf(addBlock(dwg, "TICK", {line({0, 0, 0}, {10, 0, 0})}));
    array.insert.insertion = {20, 20, 0};
    array.insert.columns = 40000;
    add(dwg, array);
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    EXPECT_EQ(inkedPixels(), 10);
    EXPECT_TRUE(isInked(25, 20));
}

// The arrow's line sits two levels down, in a block inserted by the dimension's block. Picking it
// must give the dimension's own id, just as picking the line directly in that block does.
TEST_F(DrawingView, ADimensionsArrowCountsForTheDimension) {
    const int arrow = addBlock(dwg, "ARROW", {line({0, 50, 0}, {90, 50, 0})});
    const int block = addBlock(dwg, "DIM", {insertOf(arrow), line({0, 90, 0}, {90, 90, 0})});
    const DwgEntId id =
        add(dwg, entity(DWG_ENT_DIMENSION, [&](DwgEntRecord& e) { e.dimension.block = block; }));
    EXPECT_THAT(pickAt(40, 50), testing::ElementsAre(id));
    EXPECT_THAT(pickAt(40, 90), testing::ElementsAre(id));
}

TEST_F(DrawingView, ADimensionsBlockStandsAtTheDimensionsElevation) {
    // Seen from aside, so that a height shows.
    mapSpin(map, 1, 0, 0);
    const int block = addBlock(dwg, "DIM", {line({100, 100, 0}, {300, 100, 0})});
    const auto pictureOf = [&](const DwgEntRecord& record) {
        DwgEntId id = add(dwg, record);
        devClear(dev);
        viewDwgDraw(view);
        const canvas::Color* pixels = surface.image().row(0);
        // The pixels are copied before the erase, which takes the entity's ink off the shared
        // surface. The copy reads the whole square image from the first row's pointer, so it
        // relies on the rows lying one after another in memory.
        std::vector<canvas::Color> picture(pixels, pixels + (kLast + 1) * (kLast + 1));
        viewEntErase(view, 1, &id);
        return picture;
    };
    const auto dimension = [&](const Vec3& clonePoint, double elevation) {
        return entity(DWG_ENT_DIMENSION, [&](DwgEntRecord& e) {
            e.dimension.block = block;
            e.dimension.clonePoint = clonePoint;
            e.dimension.textMidpoint = {200, 150, elevation};
        });
    };
    DwgEntRecord raised = insertOf(block);
    raised.insert.insertion = {0, 0, 40};
    const std::vector<canvas::Color> atElevation = pictureOf(raised);
    // Without ink in the reference picture, the equalities below would also hold between blank
    // pictures.
    ASSERT_GT(
        std::ranges::count_if(atElevation, [](canvas::Color c) { return c != canvas::kBlack; }), 0);

    // A file leaves out a clone point at x and y 0, and the point read has no z of its own.
    EXPECT_EQ(pictureOf(dimension({0, 0, 0}, 40)), atElevation);
    // The height comes from the text midpoint alone. Adding the clone point's z would raise the
    // block to 80 here, and using that z instead would make the next case, with elevation 0, match
    // the reference.
    EXPECT_EQ(pictureOf(dimension({0, 0, 40}, 40)), atElevation);
    EXPECT_NE(pictureOf(dimension({0, 0, 40}, 0)), atElevation);
}

TEST_F(DrawingView, ListedEntitiesArePickedAndErasedAlone) {
    add(dwg, line({10, 10, 0}, {30, 10, 0}));
    const DwgEntId second = add(dwg, line({10, 50, 0}, {90, 50, 0}));
    DwgEntId ids[2];
    int32_t viewports[2];
    const Vec2 pixel{40, kLast - 50};
    // The pick runs before anything is drawn, so it works from the entities and not from pixels on
    // the surface.
    EXPECT_EQ(viewPickEntsByPoint(view, 1, &second, &pixel, 3, 2, ids, viewports), 1);
    EXPECT_EQ(ids[0], second);
    viewDwgDraw(view);
    viewEntErase(view, 1, &second);
    // The lines ink 20 and 80 pixels. Erasing the second must leave the 20 of the first untouched.
    EXPECT_EQ(inkedPixels(), 20);
}

TEST_F(DrawingView, TheAbortHandlerStopsTheDraw) {
    for (int y = 1; y <= 200; ++y) add(dwg, line({10, double(y), 0}, {20, double(y), 0}));
    // The handler is set without naming a view, so it must be taken off again before the test ends
    // or later draws would stop too. Its nonzero result becomes the result of the draw.
    viewSetHandler([] { return 5; });
    EXPECT_EQ(viewDwgDraw(view), 5);
    viewSetHandler(nullptr);
    // 63 of the 200 lines are complete when the handler stops the draw, and nothing of the 64th is
    // seen.
    EXPECT_EQ(inkedPixels(), 63 * 10);
}

TEST_F(DrawingView, AViewportShowsAndClipsModelSpace) {
    add(dwg, line({-100, 0, 0}, {100, 0, 0}));
    for (const int16_t number : {1, 2}) {
        add(dwg, entity(DWG_ENT_VIEWPORT, [&](DwgEntRecord& e) {
                e.header.paperSpace = 1;
                e.viewport.number = number;
                e.viewport.config.corners = {100, 100, 200, 200};
                e.viewport.config.view = {10, 10, {}, {}, kZAxis, 50, 0, 0, 0, 0};
            }));
    }
    dwgSetFilterOnOff(dwg.get(), 1);
    viewDwgSetPaperSpace(view, 1);
    ASSERT_EQ(viewDwgGetPaperSpace(view), 1);
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    EXPECT_TRUE(isInked(150, 150));
    // The model line crosses the viewport's middle at y 150, so ink at y 200 is the viewport's
    // border. The line itself runs on past x 200, and the next check shows it cut there.
    EXPECT_TRUE(isInked(150, 200));
    EXPECT_FALSE(isInked(210, 150));
    // Drawing a viewport needs another mapping for model space. The view must hold its own map
    // again afterwards.
    EXPECT_EQ(view->map, map);
}

TEST_F(DrawingView, MeshesWithBadCountsAndIndicesDrawWhatIsSound) {
    const auto withFlags = [](DwgEntRecord record, int flags) {
        record.vertex.flags = static_cast<uint16_t>(flags);
        return record;
    };
    const auto corner = [&](double x, double y) {
        return withFlags(vertex(x, y), DWG_VERTEX_MESH | DWG_VERTEX_POLYFACE);
    };
    const auto face = [&](std::array<int16_t, 4> indices) {
        DwgEntRecord record = withFlags(entity(DWG_ENT_FACE_RECORD), DWG_VERTEX_POLYFACE);
        std::ranges::copy(indices, record.vertex.indices);
        return record;
    };
    // A mesh with a count of 2 one way and 0 the other has no grid to join, so its two vertices
    // must leave no ink.
    addPolyline(
        dwg, {{}, DWG_PLINE_MESH | DWG_PLINE_CLOSED, 0, 0, 2, 0, 0, 0, 0},
        {withFlags(vertex(5, 5), DWG_VERTEX_MESH), withFlags(vertex(9, 9), DWG_VERTEX_MESH)});
    // Face indices count from 1, a negative one hides the edge that starts at that corner, and 0
    // ends the list. So {1, -2, 3, 0} draws 1 to 2 and 3 to 1, 40 pixels each, and hides 2 to 3.
    // Index 9 is beyond the 3 corners, and that face adds nothing, not even its edge from 2 to 3.
    addPolyline(
        dwg, {{}, DWG_PLINE_POLYFACE, 0, 0, 3, 2, 0, 0, 0},
        {corner(10, 10), corner(50, 10), corner(10, 50), face({1, -2, 3, 0}), face({9, 2, 3, 1})});
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    EXPECT_TRUE(isInked(30, 10));
    EXPECT_TRUE(isInked(10, 30));
    EXPECT_EQ(inkedPixels(), 2 * 40);
}

TEST_F(DrawingView, ShowsWidthsAndLinetypes) {
    view->control = {96, VIEW_LINETYPES_ON, 1, VIEW_WIDTHS_ON, VIEW_TEXT_NONE, 0, 0, 0, 1, {}, 0};
    const auto dashed = [&](DwgEntRecord record, int linetype) {
        record.header.linetype = static_cast<uint16_t>(linetype);
        add(dwg, record);
    };
    const int dashes = addDashes("DASHED", {20, -10});
    const int dashDot = addDashes("DASHDOT", {20, -6, 0, -6});
    dashed(line({20, 20, 0}, {380, 20, 0}), dashes);
    dashed(line({20, 40, 0}, {380, 60, 0}), dashDot);
    dashed(entity(DWG_ENT_CIRCLE,
                  [](DwgEntRecord& e) {
                      e.circle = {{320, 140, 0}, 55};
                  }),
           dashDot);
    addPolyline(dwg, {{}, 0, 16, 16, 0, 0, 0, 0, 0},
                {vertex(30, 250), vertex(100, 350), vertex(170, 280, 1), vertex(290, 280),
                 vertex(370, 370)});
    addPolyline(dwg, {{}, DWG_PLINE_CLOSED, 0, 0, 0, 0, 0, 0, 0},
                {vertex(60, 150), vertex(120, 200), vertex(180, 150, -1)});

    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    EXPECT_TRUE(isInked(25, 20));
    // A full dash of 20 from x 20 would cover x 35. The gap there shows that the line opens with a
    // shortened dash, as half a dash from 20 to 30 would be.
    EXPECT_FALSE(isInked(35, 20));
    // Bulge 1 makes a half circle below the chord from (170, 280) to (290, 280), with centre (230,
    // 280) and radius 60. Width 16 spreads it over distances 52 to 68 from the centre: y 225 is 55
    // away and inked, y 240 is 40 away and clear.
    EXPECT_TRUE(isInked(230, 225));
    EXPECT_FALSE(isInked(230, 240));
    // The closing side has bulge -1 and runs from right to left, so it also bends downwards, to
    // (120, 90). Arcs are drawn as short straight segments, so the lowest ink may lie one pixel
    // higher.
    EXPECT_TRUE(isInked(120, 90) || isInked(120, 91));
}

// Both lines share one linetype with a text between them, so whatever drawing the text does to the
// linetype state must not leak into the second line.
TEST_F(DrawingView, ALineAfterATextKeepsItsDashes) {
    view->control.linetypes = VIEW_LINETYPES_ON;
    DwgEntRecord first = line({20, 20, 0}, {380, 20, 0});
    first.header.linetype = static_cast<uint16_t>(addDashes("DASHED", {20, -10}));
    DwgEntRecord second = first;
    second.line = {{20, 300, 0}, {380, 300, 0}};
    add(dwg, first);
    add(dwg, entity(DWG_ENT_TEXT, [](DwgEntRecord& e) {
            e.text.insertion = {20, 100, 0};
            e.text.height = 20;
            setText(e.text.text, "TEXT");
        }));
    add(dwg, second);

    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    EXPECT_TRUE(isInked(25, 300));
    EXPECT_FALSE(isInked(35, 300));
}

TEST(Polyline, ClosesWithItsLastBulgeAndStandsOnItsThickness) {
    const Drawing dwg = newDrawing();
    Recorder recorder;
    ViewRecord* view = viewDwgNew(dwg.get(), recorder.dev, recorder.map);
    // The bulge on the last vertex belongs to the side that closes the polyline, from (10, 10)
    // back to (0, 0).
    const DwgEntId closed = addPolyline(dwg, {{}, DWG_PLINE_CLOSED, 0, 0, 0, 0, 0, 0, 0},
                                        {vertex(0, 0), vertex(10, 0), vertex(10, 10, 1)});
    EXPECT_EQ(viewEntDraw(view, 1, &closed), DWG_OK);
    // Two straight sides, and a half circle of many segments back to the start.
    ASSERT_GT(recorder.lines.size(), 6u);
    EXPECT_EQ(recorder.lines[0], "0,0 10,0");
    EXPECT_EQ(recorder.lines[1], "10,0 10,10");
    EXPECT_THAT(recorder.lines.back(), testing::EndsWith(" 0,0"));

    // The recorder keeps adding to its list, so the first polyline's lines must go before the next
    // exact comparison.
    recorder.lines.clear();
    mapSetType(recorder.map, MAP_3D);
    DwgEntRecord thick = entity(DWG_ENT_POLYLINE);
    thick.header.thickness = 5;
    // The vertices and the closing SEQEND follow the polyline's record in the drawing, while only
    // the polyline's id is passed to the draw.
    const DwgEntId id = add(dwg, thick);
    add(dwg, vertex(0, 0));
    add(dwg, vertex(10, 0));
    add(dwg, entity(DWG_ENT_SEQEND));
    EXPECT_EQ(viewEntDraw(view, 1, &id), DWG_OK);
    // Seen from above, the edges that stand up are points.
    EXPECT_THAT(recorder.lines,
                testing::ElementsAre("0,0 0,0", "0,0 10,0", "10,0 10,0", "10,0 0,0"));
    viewDwgFree(view);
}

}  // namespace
