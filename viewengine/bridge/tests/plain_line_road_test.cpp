// A picture draws a plain LINE straight from its entity, without the line converter, and gives the
// device its segment as one whole line. The list, its pixels, a replay at another zoom, the
// picture on a window device, the pixel box that the view measures on either device, the picks
// from the list and by the walk, and the snaps must be the ones that the converter gives, for
// lines of every kind.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "database/include/database.h"
#include "database/include/line.h"
#include "database/include/symbol_table.h"
#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/bridge_state.h"
#include "viewengine/bridge/converters/plain_line.h"
#include "viewengine/bridge/entity_ids.h"
#include "viewengine/bridge/tables/table_indexes.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/bridge/tests/pixel_counts.h"
#include "viewengine/bridge/views/figures.h"
#include "viewengine/include/display_list.h"
#include "viewengine/include/entities.h"
#include "viewengine/include/generic_device.h"
#include "viewengine/include/picking.h"
#include "viewengine/render/tests/filed_figures.h"

using namespace test;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

/// Layers of their own colour and linetype, one off and one frozen; linetypes of dashes and of
/// dots; the hyperlink application; a block whose lines are by block, by layer and their own.
std::string tablesAndBlocks() {
    return "0=SECTION 2=HEADER 9=$OZRAVER 1=KX1009 9=$LTSCALE 40=1.5 "
           "9=$EXTMIN 10=-2 20=-2 30=0 9=$EXTMAX 10=100 20=60 30=0 0=ENDSEC "
           "0=SECTION 2=TABLES 0=TABLE 2=LTYPE "
           "0=LTYPE 2=DASHED 70=0 3=dash 72=65 73=2 40=0.75 49=0.5 49=-0.25 "
           "0=LTYPE 2=DOTS 70=0 3=dot 72=65 73=2 40=0.4 49=0 49=-0.4 0=ENDTAB "
           "0=TABLE 2=LAYER "
           "0=LAYER 2=0 70=0 62=7 6=CONTINUOUS "
           "0=LAYER 2=WALL 70=0 62=1 6=DASHED "
           "0=LAYER 2=PIPE 70=0 62=5 6=DOTS "
           "0=LAYER 2=HIDDEN 70=0 62=-3 6=CONTINUOUS "
           "0=LAYER 2=ICE 70=1 62=4 6=CONTINUOUS 0=ENDTAB "
           "0=TABLE 2=APPID 0=APPID 2=PE_URL 70=0 0=ENDTAB 0=ENDSEC "
           "0=SECTION 2=BLOCKS 0=BLOCK 2=PARTS 70=0 10=0 20=0 "
           "0=LINE 8=0 62=0 6=BYBLOCK 10=0 20=0 11=6 21=0 "
           "0=LINE 8=0 10=0 20=1 11=6 21=2 "
           "0=LINE 8=WALL 10=0 20=2 11=6 21=4 "
           "0=LINE 8=PIPE 62=2 6=BYBLOCK 10=0 20=3 11=4 21=5 "
           "0=LINE 8=0 39=1.5 10=1 20=4 11=5 21=4 "
           "0=LINE 8=0 10=3 20=3 11=3 21=3 0=ENDBLK 0=ENDSEC ";
}

/// Lines by layer and by entity in colour and linetype, at their own linetype scales, thick along
/// Z and thick or thin on a tilted plane, of no length, reaching far, with a hyperlink and
/// without, on layers off and frozen, in paper space; and references to the block, coloured and
/// dashed, scaled, turned and mirrored.
std::string linesOfEveryKind() {
    std::string entities;
    for (int i = 0; i < 12; ++i) {
        const std::string y = std::to_string(2 + i * 0.5);
        const char* layers[] = {"0", "WALL", "PIPE"};
        entities += std::string("0=LINE 8=") + layers[i % 3] +
                    " 62=" + std::to_string(i % 4 == 0 ? 256 : i % 7 + 1) +
                    (i % 5 == 1 ? " 6=DOTS" : "") + (i % 6 == 2 ? " 48=0.3" : "") +
                    " 10=1 20=" + y + " 11=" + std::to_string(20 + i) + " 21=" + y + " ";
    }
    entities += "0=LINE 8=0 39=2 10=30 20=2 11=34 21=5 ";
    entities += "0=LINE 8=WALL 39=2 210=0 220=1 230=0 10=30 20=10 30=0 11=36 21=10 31=0 ";
    entities += "0=LINE 8=WALL 39=2 210=0 220=1 230=0 10=30 20=12 30=0 11=36 21=13 31=0 ";
    entities += "0=LINE 8=PIPE 210=0.6 220=0 230=0.8 10=30 20=15 11=38 21=19 ";
    entities += "0=LINE 8=0 210=0 220=0 230=-1 10=30 20=20 11=38 21=22 ";
    entities += "0=LINE 8=0 10=40 20=20 11=40 21=20 ";
    entities += "0=LINE 8=WALL 10=40 20=21 11=40.001 21=21 ";
    entities += "0=LINE 8=0 10=41 20=30 11=1e9 21=-1e9 ";
    entities += "0=LINE 8=PIPE 10=-1e12 20=35 11=1e12 21=36 ";
    entities += "0=LINE 8=0 62=3 10=42 20=40 11=60 21=45 1001=PE_URL 1000=http://example.org/a ";
    entities += "0=LINE 8=WALL 10=42 20=42 11=60 21=50 1001=PE_URL 1000=http://example.org/b ";
    entities += "0=LINE 8=HIDDEN 10=42 20=52 11=60 21=52 ";
    entities += "0=LINE 8=ICE 10=42 20=54 11=60 21=54 ";
    entities += "0=LINE 8=0 60=1 10=42 20=56 11=60 21=56 ";
    entities += "0=LINE 8=0 67=1 10=42 20=58 11=60 21=59 ";
    entities += "0=INSERT 8=0 2=PARTS 10=62 20=2 ";
    entities += "0=INSERT 8=WALL 62=1 6=DASHED 2=PARTS 10=70 20=2 41=2 42=2 ";
    entities += "0=INSERT 8=PIPE 62=6 2=PARTS 10=90 20=20 41=-1 42=1 50=30 ";
    entities += "0=INSERT 8=0 62=0 6=BYBLOCK 2=PARTS 10=62 20=30 41=0.5 42=1.5 50=200 ";
    for (int i = 0; i < 40; ++i) {
        const double x = 62 + i * 0.9;
        entities += "0=LINE 8=" + std::string(i % 2 ? "WALL" : "0") + " 10=" + std::to_string(x) +
                    " 20=45 11=" + std::to_string(x + 0.7) + " 21=" + std::to_string(46 + i % 9) +
                    " ";
    }
    return tablesAndBlocks() + "0=SECTION 2=ENTITIES " + entities + "0=ENDSEC 0=EOF";
}

struct Pictures {
    canvas::Image drawn;
    canvas::Image replayed;  ///< at another zoom, from the list
    std::string list;
    std::vector<DwgEntId> pickedFromList;
    std::vector<int> pickedByWalk;
    std::vector<std::optional<Vec3>> snaps;
    std::vector<std::string> links;
    Rect2 listPixelBox{};    ///< measured through the display-list device
    canvas::Image onWindow;  ///< drawn straight on a window device, as a print is
    Rect2 windowPixelBox{};
};

class PlainLineRoadTest : public BridgeTest {
protected:
    ~PlainLineRoadTest() override { dwg13PlainLineRoad() = true; }

    Drawing loaded(const std::string& groups = linesOfEveryKind()) const {
        const std::string path = folder.write("lines.dxf", dxfText(groups));
        Drawing dwg(dxfLoad(path.c_str(), nullptr, 0));
        if (dwg) dwgSetLayerFilter(dwg.get(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
        return dwg;
    }

    /// The drawing through the display-list device and through a window device, its plain lines
    /// drawn straight or, where `byConverter`, by the line converter.
    Pictures drawn(const Drawing& dwg, bool byConverter, bool paperSpace) const {
        dwg13PlainLineRoad() = !byConverter;
        Pictures pictures;
        drawThroughList(dwg, paperSpace, pictures);
        pickAndSnap(dwg, paperSpace, pictures);
        dwg13PlainLineRoad() = true;
        return pictures;
    }

    /// The plain road draws `entities` as the converter does while the cache of layers gives a
    /// layer another index, at the picture's first question to its user.
    void expectALayersIndexChangedMidPictureTakenAsTheConverterTakesIt(
        const std::string& entities) const;

    /// Only the model space's list and its pixels.
    Pictures listed(const Drawing& dwg, bool byConverter) const {
        dwg13PlainLineRoad() = !byConverter;
        Pictures pictures;
        drawThroughList(dwg, false, pictures);
        dwg13PlainLineRoad() = true;
        return pictures;
    }

    void drawThroughList(const Drawing& dwg, bool paperSpace, Pictures& pictures) const {
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                                   0,        0,        nullptr};
        DevRecord* dev = devVelithNew(&local);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{-2, -2, 100, 62};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        viewDwgSetPaperSpace(view, paperSpace);
        view->control.linetypes = 1;

        VelithDLSetPopulate(view, 1);
        VelithDLSetValid(view, 0);
        devClear(dev);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
        pictures.drawn = surface.image();
        pictures.list = filedList(dev);
        EXPECT_EQ(viewDwgRecalcExtentsPix(view, &pictures.listPixelBox), DWG_OK);

        constexpr int kPickCapacity = 8;
        for (int x = 0; x < kWidth; x += 9) {
            const Rect2 around{double(x), 0, x + 4.0, double(kHeight)};
            DwgEntId ids[kPickCapacity];
            int32_t viewports[kPickCapacity];
            const int count = devVelithPickRectFromDL(dev, &around, kPickCapacity, ids, viewports);
            pictures.pickedFromList.insert(pictures.pickedFromList.end(), ids, ids + count);
        }
        const UrlArea* areas = nullptr;
        const int areaCount = VelithDLGetUrls(view, &areas);
        for (int i = 0; i < areaCount; ++i) pictures.links.emplace_back(areas[i].text);

        const Rect2 zoomed{28, 0, 48, 24};
        VelithDLZoomWindow(view, &zoomed);
        VelithDLDraw(view);
        pictures.replayed = surface.image();

        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    /// Picks of the walk and snaps to endpoints and midpoints across the drawing.
    void pickAndSnap(const Drawing& dwg, bool paperSpace, Pictures& pictures) const {
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const devWINLocal local{&surface, {0, 0, kWidth, kHeight}};
        DevRecord* dev = devWINNew(&local);
        ASSERT_TRUE(dev);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{-2, -2, 100, 62};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        viewDwgSetPaperSpace(view, paperSpace);
        view->control.linetypes = 1;
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        pictures.onWindow = surface.image();
        EXPECT_EQ(viewDwgRecalcExtentsPix(view, &pictures.windowPixelBox), DWG_OK);
        for (int y = 20; y < kHeight; y += 37) {
            for (int x = 10; x < kWidth; x += 41) {
                pictures.pickedByWalk.push_back(pickAt(view, {double(x), double(y)}));
                pictures.snaps.push_back(snapAt(view, map, {double(x), double(y)}));
            }
        }
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    static int pickAt(ViewRecord* view, Vec2 point) {
        constexpr int kCapacity = 16;
        constexpr double kSide = 12;
        DwgEntId ids[kCapacity] = {};
        int32_t viewports[kCapacity] = {};
        const int count = viewPickByPoint(view, &point, kSide, kCapacity, ids, viewports);
        int sum = count;
        for (int i = 0; i < std::min(count, kCapacity); ++i) sum = sum * 31 + int(ids[i]);
        return sum;
    }

    static std::optional<Vec3> snapAt(ViewRecord* view, MapRecord* map, Vec2 point) {
        constexpr int kCapacity = 64;
        constexpr double kHalf = 15;
        DwgEntId ids[kCapacity] = {};
        int32_t viewports[kCapacity] = {};
        SnapRequest request{};
        request.mode = SNAP_ENDPOINT | SNAP_MIDPOINT | SNAP_NEAREST;
        request.cursorPixel = point;
        mapPixTo3D(map, &point, &request.pickPoint);
        request.aperture = int32_t(2 * kHalf);
        request.pickRect = {point.x - kHalf, point.y - kHalf, point.x + kHalf, point.y + kHalf};
        const int hits =
            viewPickByRect(view, PICK_TOUCHING, &request.pickRect, kCapacity, ids, viewports);
        const int count = std::min(hits, kCapacity);
        if (viewPickSnapByList(view, &request, nullptr, count, ids, viewports) != 1) return {};
        return request.snapPoint;
    }
};

bool isSame(const Rect2& first, const Rect2& second) {
    return first.x0 == second.x0 && first.y0 == second.y0 && first.x1 == second.x1 &&
           first.y1 == second.y1;
}

bool isSame(const std::optional<Vec3>& first, const std::optional<Vec3>& second) {
    if (!first || !second) return first.has_value() == second.has_value();
    return first->x == second->x && first->y == second->y && first->z == second->z;
}

TEST_F(PlainLineRoadTest, PlainLinesGiveTheListPixelsPicksAndSnapsOfTheirConverter) {
    const Drawing dwg = loaded();
    ASSERT_TRUE(dwg);
    for (const bool paperSpace : {false, true}) {
        SCOPED_TRACE(paperSpace ? "paper space" : "model space");
        const Pictures straight = drawn(dwg, false, paperSpace);
        const Pictures converted = drawn(dwg, true, paperSpace);
        EXPECT_GT(inkedPixels(converted.drawn), 0);
        EXPECT_GT(std::count(converted.list.begin(), converted.list.end(), '\n'), 0);
        EXPECT_EQ(straight.list, converted.list);
        EXPECT_EQ(differingPixels(straight.drawn, converted.drawn), 0);
        EXPECT_EQ(differingPixels(straight.replayed, converted.replayed), 0);
        EXPECT_EQ(differingPixels(straight.onWindow, converted.onWindow), 0);
        EXPECT_GT(inkedPixels(converted.onWindow), 0);
        EXPECT_TRUE(isSame(straight.listPixelBox, converted.listPixelBox));
        EXPECT_TRUE(isSame(straight.windowPixelBox, converted.windowPixelBox));
        EXPECT_EQ(straight.pickedFromList, converted.pickedFromList);
        EXPECT_EQ(straight.pickedByWalk, converted.pickedByWalk);
        EXPECT_EQ(straight.links, converted.links);
        ASSERT_EQ(straight.snaps.size(), converted.snaps.size());
        for (std::size_t i = 0; i < straight.snaps.size(); ++i)
            EXPECT_TRUE(isSame(straight.snaps[i], converted.snaps[i])) << i;
        if (!paperSpace) {
            EXPECT_FALSE(converted.pickedFromList.empty());
            EXPECT_EQ(converted.links.size(), 2u);
            EXPECT_GT(std::count_if(converted.snaps.begin(), converted.snaps.end(),
                                    [](const auto& snap) { return snap.has_value(); }),
                      10);
        }
    }
}

/// The drawing whose layer WALL is given the index of PIPE in the cache of layers, the first time
/// that the picture asks its user, and what that layer's index was.
DwgRecord* g_dwgOfTheHandler = nullptr;
KxDbObjectId g_wallId;
int g_wallIndex = 0;
int g_pipeIndex = 0;

int giveWallThePipesIndex() {
    if (g_dwgOfTheHandler)
        std::exchange(g_dwgOfTheHandler, nullptr)->bridgeData->layers.set(g_wallId, g_pipeIndex);
    return 0;
}

/// Lines on one layer, one after another, and on another layer now and then.
std::string linesMostlyOnWall() {
    std::string entities;
    for (int i = 0; i < 100; ++i) {
        const std::string y = std::to_string(i * 0.5);
        entities += std::string("0=LINE 8=") + (i % 30 == 29 ? "0" : "WALL") + " 10=1 20=" + y +
                    " 11=50 21=" + y + " ";
    }
    return entities;
}

/// Lines on three layers in turn, with linetypes of their own in another turn, so that no line
/// has the layer or the linetype of the line before.
std::string linesOnLayersInTurn() {
    constexpr std::array<const char*, 3> kLayers{"WALL", "PIPE", "0"};
    constexpr std::array<const char*, 2> kLinetypes{" 6=DOTS", " 6=DASHED"};
    std::string entities;
    for (int i = 0; i < 100; ++i) {
        const std::string y = std::to_string(i * 0.5);
        const std::string linetype = i % 5 < 2 ? kLinetypes[i % 5] : "";
        entities += std::string("0=LINE 8=") + kLayers[i % kLayers.size()] + linetype +
                    " 10=1 20=" + y + " 11=50 21=" + y + " ";
    }
    return entities;
}

TEST_F(PlainLineRoadTest, ALayersIndexChangedWhileThePictureIsDrawnIsTakenAsTheConverterTakesIt) {
    for (const std::string& entities : {linesMostlyOnWall(), linesOnLayersInTurn()}) {
        SCOPED_TRACE(entities.substr(0, 120));
        expectALayersIndexChangedMidPictureTakenAsTheConverterTakesIt(entities);
    }
}

void PlainLineRoadTest::expectALayersIndexChangedMidPictureTakenAsTheConverterTakesIt(
    const std::string& entities) const {
    const Drawing dwg =
        loaded(tablesAndBlocks() + "0=SECTION 2=ENTITIES " + entities + "0=ENDSEC 0=EOF");
    ASSERT_TRUE(dwg);
    KxDbObjectId pipeId;
    {
        const KxDbOpened<KxDbSymbolTable> layers(dwg.get()->database->layerTableId(),
                                                 KxDb::kForRead);
        ASSERT_EQ(layers->getAt("WALL", g_wallId), Ozra::eOk);
        ASSERT_EQ(layers->getAt("PIPE", pipeId), Ozra::eOk);
    }
    ASSERT_EQ(dwg13LayerIndexById(dwg.get(), g_wallId, &g_wallIndex), DWG_OK);
    ASSERT_EQ(dwg13LayerIndexById(dwg.get(), pipeId, &g_pipeIndex), DWG_OK);
    ASSERT_NE(g_wallIndex, g_pipeIndex);

    const ViewAbortHandler before = viewSetHandler(giveWallThePipesIndex);
    const auto drawnWithTheChange = [&](bool byConverter) {
        // The user is asked at the 64th entity.
        tarvos::bridgeState().entityCounter = 0;
        g_dwgOfTheHandler = dwg.get();
        Pictures pictures = listed(dwg, byConverter);
        EXPECT_EQ(g_dwgOfTheHandler, nullptr);
        dwg.get()->bridgeData->layers.set(g_wallId, g_wallIndex);
        return pictures;
    };
    const Pictures straight = drawnWithTheChange(false);
    const Pictures converted = drawnWithTheChange(true);
    viewSetHandler(before);
    EXPECT_NE(converted.list, listed(dwg, true).list);
    EXPECT_EQ(straight.list, converted.list);
    EXPECT_EQ(differingPixels(straight.drawn, converted.drawn), 0);
}

// A line made the drawing's current entity takes the engine id that the walk found only where
// the walk found it for the line's own object, and works it out itself otherwise.
TEST_F(PlainLineRoadTest, ALineTakesTheEngineIdWalkedToOnlyForItsOwnObject) {
    const Drawing dwg = loaded();
    ASSERT_TRUE(dwg);
    DwgRecord& record = *dwg.get();
    const DwgEntId firstId = dwgEntFirst(dwg.get(), 0);
    const DwgEntId secondId = dwgEntNext(dwg.get());
    const KxDbObjectId first = tarvos::objectIdOf(record, firstId);
    const KxDbObjectId second = tarvos::objectIdOf(record, secondId);
    ASSERT_TRUE(first && second);
    ASSERT_NE(firstId, secondId);

    canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
    const devWINLocal local{&surface, {0, 0, kWidth, kHeight}};
    DevRecord* dev = devWINNew(&local);
    ASSERT_TRUE(dev);
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
    // An id that no lookup gives shows where the walked one was taken.
    constexpr DwgEntId kWalkedOnly = 0x7654321;
    const struct {
        DwgWalkedEntity walked;
        DwgEntId current;
    } cases[] = {
        {{}, firstId},
        {{first, kWalkedOnly}, kWalkedOnly},
        {{first, firstId}, firstId},
        {{second, secondId}, firstId},
        {{second, kWalkedOnly}, firstId},
        {{first, 0}, firstId},
        {{KxDbObjectId(), kWalkedOnly}, firstId},
    };
    {
        const KxDbOpened<KxDbLine> line(first, KxDb::kForRead);
        ASSERT_TRUE(line);
        DwgPlainLine plain;
        for (const auto& [walked, current] : cases) {
            record.curEntity = secondId;
            ASSERT_TRUE(plain.take(*view, *line, walked));
            EXPECT_EQ(record.curEntity, current) << walked.id;
        }
        // What was walked to is the walk's for one take only.
        record.curEntity = secondId;
        ASSERT_TRUE(plain.take(*view, *line, {first, kWalkedOnly}));
        ASSERT_TRUE(plain.take(*view, *line));
        EXPECT_EQ(record.curEntity, firstId);
    }
    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
}

/// A device's call as a recording device sees it: which call, its pixel, and what the snap
/// capture holds at that moment.
struct SeenCall {
    char kind;
    Vec2 pixel;
    uint32_t snapState;
    Vec3 snapPoint;
};

std::vector<SeenCall> seenCalls;

void see(DevRecord* dev, char kind, Vec2 pixel) {
    seenCalls.push_back({kind, pixel, dev->snap.state, dev->snap.point});
}

bool isSame(const SeenCall& first, const SeenCall& second) {
    return first.kind == second.kind && first.pixel.x == second.pixel.x &&
           first.pixel.y == second.pixel.y && first.snapState == second.snapState &&
           first.snapPoint.x == second.snapPoint.x && first.snapPoint.y == second.snapPoint.y &&
           first.snapPoint.z == second.snapPoint.z;
}

// A whole line gives a device that answers with its moves and lines the calls, pixels and snap
// points of the segment it replaces, whether or not the device captures for object snap, and
// for a segment whose ends are one point.
TEST_F(PlainLineRoadTest, AWholeLineGivesTheCallsAndSnapPointsOfItsSegment) {
    const Drawing dwg = loaded();
    ASSERT_TRUE(dwg);
    devGENLocal local{};
    local.window = {0, 0, kWidth, kHeight};
    local.aspect = 1;
    local.moveTo = [](DevRecord* dev, Vec2 point) { see(dev, 'm', point); };
    local.lineTo = [](DevRecord* dev, Vec2 point) { see(dev, 'l', point); };
    DevRecord* dev = devGENNew(&local);
    ASSERT_TRUE(dev);
    dev->ops.point = [](DevRecord* dev, Vec2 point) { see(dev, 'p', point); };
    MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
    const Rect2 whole{-2, -2, 100, 62};
    mapSetWindow(map, &whole);
    ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
    const Vec3 start{3, 4, 0};
    const Vec3 end{70.25, 41.5, 2};
    for (const bool isCapturing : {false, true}) {
        for (const Vec3& last : {end, start}) {
            dev->snap.state = isCapturing ? DEV_SNAP_CAPTURING : 0;
            dwg13CaptureLine(view, start, last, 0, true);
            const std::vector<SeenCall> bySegment = std::exchange(seenCalls, {});
            dev->snap.state = isCapturing ? DEV_SNAP_CAPTURING : 0;
            dwg13CaptureWholeLine(view, start, last);
            const std::vector<SeenCall> byWholeLine = std::exchange(seenCalls, {});
            EXPECT_EQ(bySegment.size(), 2u);
            EXPECT_TRUE(std::ranges::equal(
                byWholeLine, bySegment,
                [](const SeenCall& a, const SeenCall& b) { return isSame(a, b); }))
                << isCapturing << (last == end);
        }
    }
    dev->snap.state = 0;
    viewDwgFree(view);
    mapFree(map);
    devFree(dev);
}

}  // namespace
