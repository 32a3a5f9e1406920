/*
 * Exercises the view and map functions through their calls: a drawing view's data, its zoom to
 * extents and its layer switches, and a map's window, clip, orientation and port. The View tests
 * take drawing, view and map from the fixture, while the Map tests make a map of their own and
 * free it at the end. Within a test the steps build on one another, so their order matters.
 */
#include "viewengine/render/tests/recorder.h"
#include "viewengine/render/tests/test_view.h"

namespace {

using namespace tarvos;
using namespace test;

struct View : ViewTest {
    void setHeader(const char* name, const Vec2& value) {
        dwgSetHeaderVar(dwg.get(), name, &value);
    }

    Rect2 window() const {
        Rect2 window;
        mapGetWindow(map, &window);
        return window;
    }
};

TEST_F(View, KnowsWhatItShows) {
    EXPECT_EQ(dwgGetType(view), VIEW_TYPE_DRAWING);
    EXPECT_EQ(dwgGetType(nullptr), DWG_FAILED);

    // Data that begins with another type's tag is refused, and the view still holds its drawing
    // afterwards.
    uint16_t plot = VIEW_TYPE_HPGL;
    EXPECT_EQ(viewSetData(view, &plot), DWG_ERR_ARGUMENT);
    EXPECT_EQ(viewGetData(view), dwg.get());
    EXPECT_EQ(viewSetData(view, nullptr), DWG_OK);
    EXPECT_EQ(viewSetData(view, dwg.get()), DWG_OK);

    // The drawing has no paper space, so the view keeps to model space.
    EXPECT_EQ(viewDwgSetPaperSpace(view, 1), 0);
    EXPECT_EQ(viewDwgGetPaperSpace(view), 0);
}

TEST_F(View, FramesItsExtentsOrFallsBackToTheLimits) {
    const Rect2 before = window();
    // Before this test sets limits or draws a line the call fails, and a failed call must leave
    // the window alone.
    EXPECT_EQ(viewDwgExtents(view), DWG_FAILED);
    EXPECT_EQ(window().x1, before.x1);

    setHeader("LIMMIN", {-10, -10});
    setHeader("LIMMAX", {30, 30});
    // A vertical line has extents of height 20 but width 0. The window then takes the limits, x
    // from -10 to 30.
    add(dwg, line({5, 0, 0}, {5, 20, 0}));
    dwgDrawingExtents(dwg.get());
    EXPECT_EQ(viewDwgExtents(view), DWG_OK);
    EXPECT_DOUBLE_EQ(window().x0, -10);
    EXPECT_DOUBLE_EQ(window().x1, 30);

    add(dwg, line({0, 0, 0}, {20, 10, 0}));
    dwgDrawingExtents(dwg.get());
    Rect2 extents;
    // The second line widens the extents to x = 20. Asking for them does not move the window,
    // which stays at 30.
    EXPECT_EQ(viewGetCurrentExtents(view, &extents), DWG_OK);
    EXPECT_DOUBLE_EQ(extents.x1, 20);
    EXPECT_DOUBLE_EQ(window().x1, 30);
}

TEST_F(View, KeepsLayerSwitchesForTheLayersOfItsDrawing) {
    const int count = dwgLayerCount(dwg.get());
    // Layer indexes run from 0 to count - 1, so count itself is refused.
    EXPECT_EQ(viewDwgSetLayer(view, count, DWG_KEEP), DWG_ERR_ARGUMENT);
    viewDwgSetLayer(view, 0, VIEW_LAYER_OFF);

    DwgLayer layer;
    dwgLayerGet(dwg.get(), 0, &layer);
    for (const char* name : {"WALLS", "DOORS"}) {
        setText(layer.name, name);
        dwgLayerAdd(dwg.get(), &layer, nullptr);
    }
    // With 0 the refresh keeps the switch of layer 0 and takes in the two added layers, which
    // start as drawn. With 1 it resets the switches too. DWG_KEEP reads a switch without changing
    // it.
    EXPECT_EQ(viewDwgRefreshLayers(view, 0), DWG_OK);
    EXPECT_EQ(viewDwgSetLayer(view, 0, DWG_KEEP), VIEW_LAYER_OFF);
    EXPECT_EQ(viewDwgSetLayer(view, count + 1, DWG_KEEP), VIEW_LAYER_AS_DRAWN);
    EXPECT_EQ(viewDwgRefreshLayers(view, 1), DWG_OK);
    EXPECT_EQ(viewDwgSetLayer(view, 0, DWG_KEEP), VIEW_LAYER_AS_DRAWN);
}

TEST(Map, SettersAndTheirEdges) {
    MapRecord* map = mapNew2D(nullptr, nullptr);
    const Rect2 reversed{10, 10, 0, 0};
    // mapSet2D keeps the sign of reversed corners, 0 - 10 = -10, while mapSetWindow puts them in
    // order and gives 10.
    mapSet2D(map, &reversed);
    EXPECT_DOUBLE_EQ(map->view.height, -10);
    mapSetWindow(map, &reversed);
    EXPECT_DOUBLE_EQ(map->view.height, 10);
    EXPECT_EQ(mapZoomFactor(map, 0), DWG_OK);
    EXPECT_DOUBLE_EQ(map->view.width, 10);

    Rect2 clip{8, 8, 2, 2};
    // The caller's own rectangle is put in order: x from 8 to 2 becomes 2 to 8.
    mapSetClip(map, &clip);
    EXPECT_DOUBLE_EQ(clip.x0, 2);
    EXPECT_DOUBLE_EQ(clip.x1, 8);

    const Vec2 pixel{3, 4};
    Vec3 point;
    mapPixTo3D(map, &pixel, &point);
    EXPECT_EQ(point.z, 0);
    EXPECT_EQ(mapSetOrigin(nullptr, 0), DWG_FAILED);
    mapFree(map);
}

TEST(Map, MirrorsOnlyBetweenOrientations) {
    Recorder recorder;
    const Rect2 window{0, 0, 100, 100};
    MapRecord* map = mapNew2D(&window, recorder.map);
    const Vec2 top{0, 100};
    Vec2 pixel;
    for (const MapOrientation orientation : {MAP_Y_UP, MAP_Y_DOWN}) {
        mapSetOrigin(map, orientation);
        mapUpdateTM(map);
        mapWinToPix(map, &top, &pixel);
        const bool isMirrored = orientation != recorder.map->orientation;
        EXPECT_EQ(pixel.y, isMirrored ? recorder.map->port.y0 : recorder.map->port.y1);
    }
    mapFree(map);
}

TEST(Map, ReportsTheWindowFittedToItsPort) {
    Recorder recorder;
    MapRecord* map = mapNew3D(nullptr, recorder.map);
    // Port bounds are inclusive, so this is 200 by 100 pixels. The 10 by 10 view keeps its height
    // and is widened to 20 to match.
    const Rect2 port{0, 0, 199, 99};
    mapSetPort(map, &port);
    MapView3D view{};
    view.height = 10;
    view.width = 10;
    view.direction = {0, 0, 1};
    mapSet3D(map, &view);
    mapGet3D(map, &view);
    EXPECT_DOUBLE_EQ(view.height, 10);
    EXPECT_DOUBLE_EQ(view.width, 20);
    mapFree(map);
}

}  // namespace
