// A text's strokes, a circle's chords and a polyline's segments and bulges reach the display-list
// device as runs of strokes in one call. The list, the pixels, a replay at another zoom and a pick
// must be the ones that the same strokes give one move and one line at a time.

#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/tests/pixel_counts.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewengine/include/display_list.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewengine/render/tests/filed_figures.h"

using namespace test;

namespace {

// The drawing is 120 by 60 units on 1200 by 600 pixels, two to one in both, so a unit comes to
// about ten pixels.
constexpr int kWidth = 1200;
constexpr int kHeight = 600;
constexpr double kDrawingWidth = 120;
constexpr double kDrawingHeight = 60;

using detail::addGroup;
using detail::number;

// An ARC runs counterclockwise from start to end, in degrees, and may pass through 0.
void addArc(std::string& text, double x, double y, double radius, double start, double end) {
    addGroup(text, 0, "ARC");
    addGroup(text, 8, "0");
    addGroup(text, 10, number(x));
    addGroup(text, 20, number(y));
    addGroup(text, 40, number(radius));
    addGroup(text, 50, number(start));
    addGroup(text, 51, number(end));
}

// The bulge belongs to the segment that leaves this vertex; on the last vertex of a closed
// polyline that is the closing segment. It is the tangent of a quarter of the arc's angle,
// negative for clockwise, and 0 for a straight segment.
struct Vertex {
    double x;
    double y;
    double bulge = 0;
};

void addLwPolyline(std::string& text, const std::vector<Vertex>& vertices, bool isClosed) {
    addGroup(text, 0, "LWPOLYLINE");
    addGroup(text, 8, "0");
    addGroup(text, 90, std::to_string(vertices.size()));
    addGroup(text, 70, isClosed ? "1" : "0");
    for (const Vertex& vertex : vertices) {
        addGroup(text, 10, number(vertex.x));
        addGroup(text, 20, number(vertex.y));
        // Group 42 may be left out, and the segment is then straight. It must follow its own
        // vertex's 10 and 20, because a new 10 starts the next vertex.
        if (vertex.bulge != 0) addGroup(text, 42, number(vertex.bulge));
    }
}

/// A rectangle with one bulge, bulges of both signs, and a segment of no length.
void addPolylines(std::string& text, double x, double y) {
    // The bulge of 0.5 sits on the right side, which is 4 long, so the arc stands out by 0.5 * 4 /
    // 2 = 1, to x + 9.
    addLwPolyline(text, {{x, y}, {x + 8, y, 0.5}, {x + 8, y + 4}, {x, y + 4}}, true);
    addLwPolyline(text, {{x + 10, y, -0.3}, {x + 14, y + 1}, {x + 15, y + 3, 0.9}, {x + 10, y}},
                  true);
    // The second and third vertices coincide, which gives the segment of no length. A bulge of
    // -1.7 goes past a half circle: 4 * atan(1.7) is about 238 degrees, clockwise.
    addLwPolyline(text, {{x, y + 6, 0.2}, {x + 3, y + 7}, {x + 3, y + 7, -1.7}, {x + 7, y + 9}},
                  false);
}

// Callers name just the traits that differ from plain text. Designated initializers must follow
// the order of declaration, so moving a member here can stop those calls from compiling.
struct TextTraits {
    std::string value;
    int horizontal = 0;
    int vertical = 0;
    double widthFactor = 1;
    double oblique = 0;
    double rotation = 0;
    int generation = 0;  ///< 2 backwards, 4 upside down
};

void addText(std::string& text, double x, double y, const TextTraits& traits) {
    addGroup(text, 0, "TEXT");
    addGroup(text, 8, "0");
    addGroup(text, 10, number(x));
    addGroup(text, 20, number(y));
    addGroup(text, 40, "1.5");
    addGroup(text, 1, traits.value);
    addGroup(text, 50, number(traits.rotation));
    addGroup(text, 41, number(traits.widthFactor));
    addGroup(text, 51, number(traits.oblique));
    addGroup(text, 71, std::to_string(traits.generation));
    addGroup(text, 72, std::to_string(traits.horizontal));
    // Once 72 or 73 is not 0, DXF places a text by its second point, 11 and 21. Giving both points
    // the same place lets one x and y serve each justification.
    addGroup(text, 11, number(x));
    addGroup(text, 21, number(y));
    addGroup(text, 73, std::to_string(traits.vertical));
}

/// Circles, arcs and polylines with bulges of many sizes, alone and in blocks placed plainly,
/// scaled, mirrored, turned and nested in one another; texts in every justification, squeezed,
/// slanted, turned, mirrored, underlined and overlined, with signs.
std::string strokesDxf() {
    using namespace detail;
    std::string text;
    addHeader(text, kDrawingWidth, kDrawingHeight);
    beginSection(text, "BLOCKS");
    beginBlock(text, "RING");
    addCircleAt(text, 0, 0, 3);
    // At about ten pixels a unit this circle has a radius of half a pixel, and the next one has
    // none at all.
    addCircleAt(text, 0.4, 0.2, 0.05);
    addCircleAt(text, 1, 1, 0);
    addArc(text, 0, 0, 2, 30, 250);
    addText(text, -1, -0.5, {.value = "R%%u1"});
    addPolylines(text, -1, 1);
    endBlock(text);
    beginBlock(text, "RINGS");
    for (int copy = 0; copy < 3; ++copy) addPlacedInsert(text, "RING", copy * 7, 0, 1, 1, 0);
    endBlock(text);
    endSection(text);

    beginSection(text, "ENTITIES");
    addFrame(text, kDrawingWidth, kDrawingHeight);
    // From a tenth of a pixel up to some 230 pixels in radius, so that the circles range from a
    // mere dot to a long run of chords.
    const double radii[] = {0.01, 0.3, 1, 2.7, 8, 24};
    for (int i = 0; i < std::ssize(radii); ++i) addCircleAt(text, 30, 30, radii[i]);
    addArc(text, 30, 30, 12, 10, 20);
    // Passes through 0 degrees: from 300 to 60 is a sweep of 120.
    addArc(text, 30, 30, 15, 300, 60);
    addPolylines(text, 2, 40);
    addPlacedInsert(text, "RING", 5, 5, 1, 1, 0);
    addPlacedInsert(text, "RING", 15, 5, 2.5, 2.5, 0);
    addPlacedInsert(text, "RING", 25, 5, -1, 1, 0);
    addPlacedInsert(text, "RING", 35, 5, 1, -1.5, 37);
    // Unequal scales turn the block's circles into ellipses.
    addPlacedInsert(text, "RING", 45, 5, 2, 0.5, 0);
    addPlacedInsert(text, "RINGS", 60, 5, 1, 1, 0);
    // The scale applies before the turn: the copy at 7 goes to -3.5 and then a quarter turn down,
    // so the three stand at y 15, 11.5 and 8.
    addPlacedInsert(text, "RINGS", 60, 15, -0.5, 0.5, 90);

    // The rows go down by 4: the justifications take y 58 to 46, and the loop leaves 42 for the
    // first row after it.
    double y = 58;
    for (int vertical = 0; vertical <= 3; ++vertical) {
        for (int horizontal = 0; horizontal <= 2; ++horizontal) {
            addText(text, 70 + horizontal * 15, y,
                    {.value = "Ag%%d", .horizontal = horizontal, .vertical = vertical});
        }
        y -= 4;
    }
    addText(text, 70, y, {.value = "Narrow", .widthFactor = 0.6});
    addText(text, 90, y, {.value = "Slant", .oblique = 15});
    y -= 4;
    addText(text, 70, y, {.value = "Backwards", .generation = 2});
    addText(text, 90, y, {.value = "Upside", .generation = 4});
    y -= 4;
    // %%u switches underlining on and then off again, while the overline runs on to the end of the
    // string.
    addText(text, 70, y, {.value = "%%uUnder%%u and %%oover", .rotation = 10});
    addText(text, 100, y, {.value = "%%p1%%c", .rotation = 200});
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

struct Pictures {
    canvas::Image drawn;
    canvas::Image replayed;  ///< at another zoom, from the list
    std::string list;
    std::vector<DwgEntId> picked;
};

class StrokesRoadTest : public testing::Test {
protected:
    // A constructor cannot hold an ASSERT, so the test itself checks that the drawing loaded.
    StrokesRoadTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
        const std::string path = folder.write("strokes.dxf", strokesDxf());
        dwg = Drawing(dxfLoad(path.c_str(), nullptr, 0));
    }
    ~StrokesRoadTest() override {
        // Members are destroyed after this body, so without the reset the drawing would outlive
        // dwgTerm.
        dwg.reset();
        dwgTerm();
    }

    /// The drawing through the display-list device, its strokes given in one call or, where
    /// `asMoves`, one move and one line at a time.
    Pictures drawnThroughList(bool asMoves) const {
        // One pixel more each way than the device's rectangle, so that the coordinates 1200 and
        // 600 still fall inside the image.
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                                   0,        0,        nullptr};
        DevRecord* dev = devVelithNew(&local);
        // Has to be in place before the view draws, since the drawing is what fills the list.
        if (asMoves) dev->ops.strokes = devStrokesAsMoves;
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{-1, -1, kDrawingWidth + 1, kDrawingHeight + 1};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);

        // The list is opened for filling and marked not valid before the draw, then marked valid
        // and closed after it; the picks and the replay below work from that list.
        VelithDLSetPopulate(view, 1);
        VelithDLSetValid(view, 0);
        devClear(dev);
        // ASSERT needs a function that returns void, and would also skip the frees at the end.
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
        Pictures pictures;
        // Picture and list are taken here because the replay paints on the same surface.
        pictures.drawn = surface.image();
        pictures.list = filedList(dev);

        constexpr int kPickCapacity = 8;
        // Strips 3 pixels wide, one every 7, from x 0 to 1197. The ids go in as each strip reports
        // them, repeats included, so the comparison also covers their order.
        for (int x = 0; x < kWidth; x += 7) {
            const Rect2 around{double(x), 60, x + 3.0, kHeight - 60.0};
            DwgEntId ids[kPickCapacity];
            int32_t viewports[kPickCapacity];
            const int count = devVelithPickRectFromDL(dev, &around, kPickCapacity, ids, viewports);
            pictures.picked.insert(pictures.picked.end(), ids, ids + count);
        }
        // 30 by 15 keeps the two-to-one shape of the device.
        const Rect2 zoomed{20, 0, 50, 15};
        VelithDLZoomWindow(view, &zoomed);
        VelithDLDraw(view);
        pictures.replayed = surface.image();

        // The view was made from the device and the map, and the map from the device, so they go
        // in reverse order.
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
        return pictures;
    }

    ScratchFolder folder;
    Drawing dwg;
};

TEST_F(StrokesRoadTest, TextsAndCirclesGiveTheListAndPixelsOfTheirMovesAndLines) {
    ASSERT_TRUE(dwg);
    const Pictures runs = drawnThroughList(false);
    const Pictures moves = drawnThroughList(true);
    // Two blank pictures, empty lists or empty picks would also be equal, so the checks on `moves`
    // make sure that there is something to compare.
    EXPECT_GT(inkedPixels(moves.drawn), 0);
    EXPECT_GT(std::count(moves.list.begin(), moves.list.end(), '\n'), 40);
    EXPECT_EQ(runs.list, moves.list);
    EXPECT_EQ(differingPixels(runs.drawn, moves.drawn), 0);
    EXPECT_EQ(differingPixels(runs.replayed, moves.replayed), 0);
    EXPECT_GT(inkedPixels(moves.replayed), 0);
    EXPECT_FALSE(moves.picked.empty());
    EXPECT_EQ(runs.picked, moves.picked);
}

}  // namespace
