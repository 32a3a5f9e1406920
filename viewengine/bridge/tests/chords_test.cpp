// The chords of circles, arcs and a polyline's bulges, and a polyline's straight segments, reach a
// device at the very points, in the very order and with the very pen-ups that each chord's own
// move and line gave it: the digests below were taken from the road that mapped and handed over
// each chord on its own.

#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>

#include "viewengine/bridge/converters/wide_segment.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewengine/include/generic_device.h"
#include "viewengine/model/tests/test_drawing.h"
#include "viewengine/render/tests/call_digest.h"

using namespace test;

namespace {

constexpr double kDrawingWidth = 120;
constexpr double kDrawingHeight = 60;

using detail::addGroup;
using detail::preciseNumber;

void addArcAt(std::string& text, double x, double y, double radius, double start, double end) {
    addGroup(text, 0, "ARC");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 40, preciseNumber(radius));
    addGroup(text, 50, preciseNumber(start));
    addGroup(text, 51, preciseNumber(end));
}

void addNormal(std::string& text, double x, double y, double z) {
    addGroup(text, 210, preciseNumber(x));
    addGroup(text, 220, preciseNumber(y));
    addGroup(text, 230, preciseNumber(z));
}

void addTiltedCircle(std::string& text, double x, double y, double radius, double thickness) {
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 30, "1.5");
    addGroup(text, 40, preciseNumber(radius));
    addGroup(text, 39, preciseNumber(thickness));
    addNormal(text, 0.3, -0.2, 0.93);
}

struct Vertex {
    double x;
    double y;
    double bulge = 0;
    double startWidth = 0;
    double endWidth = 0;
};

struct PolylineTraits {
    bool isClosed = false;
    double elevation = 0;
    double thickness = 0;
    double width = 0;
    bool isUpsideDown = false;  ///< its normal -Z
    const char* linetype = nullptr;
};

void addLwPolyline(std::string& text, const std::vector<Vertex>& vertices,
                   const PolylineTraits& traits) {
    addGroup(text, 0, "LWPOLYLINE");
    addGroup(text, 8, "0");
    if (traits.linetype) addGroup(text, 6, traits.linetype);
    addGroup(text, 90, std::to_string(vertices.size()));
    addGroup(text, 70, traits.isClosed ? "1" : "0");
    addGroup(text, 38, preciseNumber(traits.elevation));
    addGroup(text, 39, preciseNumber(traits.thickness));
    if (traits.width != 0) addGroup(text, 43, preciseNumber(traits.width));
    for (const Vertex& vertex : vertices) {
        addGroup(text, 10, preciseNumber(vertex.x));
        addGroup(text, 20, preciseNumber(vertex.y));
        if (vertex.startWidth != 0) addGroup(text, 40, preciseNumber(vertex.startWidth));
        if (vertex.endWidth != 0) addGroup(text, 41, preciseNumber(vertex.endWidth));
        if (vertex.bulge != 0) addGroup(text, 42, preciseNumber(vertex.bulge));
    }
    if (traits.isUpsideDown) addNormal(text, 0, 0, -1);
}

/// A rectangle with one bulge, a closed figure whose last point repeats its first, bulges of both
/// signs, tiny and near a half turn, a bulge between two points that are one, a point of no
/// length, an open run of arcs, one raised and thick, one upside down, and one with a width.
void addPolylines(std::string& text, double x, double y) {
    addLwPolyline(text, {{x, y}, {x + 8, y, 0.5}, {x + 8, y + 4}, {x, y + 4}}, {.isClosed = true});
    addLwPolyline(text,
                  {{x + 10, y, -0.3}, {x + 14, y + 1, 1e-12}, {x + 15, y + 3, 0.999}, {x + 10, y}},
                  {.isClosed = true});
    addLwPolyline(text,
                  {{x, y + 6, 0.2}, {x + 3, y + 7, -1.7}, {x + 5, y + 6, 0.4}, {x + 7, y + 9}}, {});
    addLwPolyline(text, {{x + 9, y + 6, 2}, {x + 9, y + 6, 0.5}, {x + 12, y + 8}, {x + 12, y + 8}},
                  {});
    addLwPolyline(text, {{x + 14, y + 6, 0.7}, {x + 17, y + 9}},
                  {.elevation = 2.25, .thickness = 1.5});
    addLwPolyline(text, {{x + 19, y + 6, -0.6}, {x + 22, y + 6}, {x + 22, y + 9}},
                  {.isUpsideDown = true});
    addLwPolyline(text, {{x + 24, y + 6, 0.6}, {x + 27, y + 6}}, {.width = 0.4});
}

/// Circles of many sizes and of none, arcs, polylines, alone and in blocks placed plainly,
/// scaled, mirrored, turned and nested.
std::string chordsDxf() {
    using namespace detail;
    std::string text;
    addHeader(text, kDrawingWidth, kDrawingHeight);
    beginSection(text, "BLOCKS");
    beginBlock(text, "RING");
    addCircleAt(text, 0, 0, 3);
    addCircleAt(text, 0.4, 0.2, 0.05);
    addCircleAt(text, 1, 1, 0);
    addArcAt(text, 0, 0, 2, 30, 250);
    addPolylines(text, -2, -2);
    endBlock(text);
    beginBlock(text, "RINGS");
    for (int copy = 0; copy < 3; ++copy) addPlacedInsert(text, "RING", copy * 7, 0, 1, 1, 0);
    endBlock(text);
    endSection(text);

    beginSection(text, "ENTITIES");
    const double radii[] = {0.01, 0.3, 1, 2.7, 8, 24, 1e-9};
    for (const double radius : radii) addCircleAt(text, 30, 30, radius);
    addArcAt(text, 30, 30, 12, 10, 20);
    addArcAt(text, 30, 30, 15, 300, 60);
    addArcAt(text, 31.7, 29.2, 4.4, 0, 359.9999);
    addTiltedCircle(text, 50, 40, 3.5, 0);
    addTiltedCircle(text, 60, 40, 2.5, 1.2);
    addPolylines(text, 70, 40);
    addPlacedInsert(text, "RING", 5, 5, 1, 1, 0);
    addPlacedInsert(text, "RING", 15, 5, 2.5, 2.5, 0);
    addPlacedInsert(text, "RING", 25, 5, -1, 1, 0);
    addPlacedInsert(text, "RING", 35, 5, 1, -1.5, 37);
    addPlacedInsert(text, "RING", 45, 5, 2, 0.5, 0);
    addPlacedInsert(text, "RINGS", 60, 5, 1, 1, 0);
    addPlacedInsert(text, "RINGS", 60, 15, -0.5, 0.5, 90);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

void addDashedLinetype(std::string& text) {
    using namespace detail;
    beginSection(text, "TABLES");
    addGroup(text, 0, "TABLE");
    addGroup(text, 2, "LTYPE");
    addGroup(text, 0, "LTYPE");
    addGroup(text, 2, "DASHED");
    addGroup(text, 70, "0");
    addGroup(text, 3, "dash");
    addGroup(text, 72, "65");
    addGroup(text, 73, "2");
    addGroup(text, 40, "0.75");
    addGroup(text, 49, "0.5");
    addGroup(text, 49, "-0.25");
    addGroup(text, 0, "ENDTAB");
    endSection(text);
}

/// Polylines of one and two points, open and closed, closed ones whose last point repeats their
/// first, a dashed one, and polylines that are thin but for one vertex's width: a width on a
/// segment drawn (at its start or its end only), on the closing segment, and on the last point of
/// an open polyline, which starts no segment.
std::string fewPointPolylinesDxf() {
    using namespace detail;
    std::string text;
    addHeader(text, kDrawingWidth, kDrawingHeight);
    addDashedLinetype(text);
    beginSection(text, "ENTITIES");
    addLwPolyline(text, {{5, 5}}, {});
    addLwPolyline(text, {{7, 5, 0.8}}, {.isClosed = true});
    addLwPolyline(text, {{10, 5, 0.6}, {14, 6}}, {.isClosed = true});
    addLwPolyline(text, {{16, 5, -0.4}, {19, 7, 0.9}}, {.isClosed = true});
    addLwPolyline(text, {{21, 5}, {21, 5}}, {.isClosed = true});
    addLwPolyline(text, {{24, 5, 0.5}, {28, 8, 0.3}, {24, 5}}, {.isClosed = true});
    addLwPolyline(text, {{30, 5}, {33, 9, 0.5}, {36, 5}, {30, 5}}, {.isClosed = true});
    addLwPolyline(text, {{5, 15, 0.3}, {9, 18}, {12, 15, 0, 0.3, 0.1}, {16, 18}}, {});
    addLwPolyline(text, {{20, 15, 0.3}, {24, 18}, {27, 15, 0.4, 0.2, 0.05}}, {.isClosed = true});
    addLwPolyline(text, {{30, 15, 0.3}, {34, 18}, {37, 15, 0, 0.25, 0.25}}, {});
    addLwPolyline(text, {{40, 15}, {44, 18, -0.7}, {47, 15, 0, -0.2, -0.1}}, {});
    addLwPolyline(text, {{5, 25}, {9, 28, 0, 0, 0.3}, {12, 25}, {16, 28}}, {});
    addLwPolyline(text, {{20, 25}, {24, 28, -0.3}, {27, 25}},
                  {.isClosed = true, .linetype = "DASHED"});
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// A generic device that folds every move, line and point it is given, in order, into one
/// number: a change of any coordinate's last bit, of a pen-up or of the order changes it.
class ChordDigest : public CallDigest {
public:
    /// A wide segment's outline reaches the device as a polygon, which is noted too where
    /// `notesPolygons`.
    explicit ChordDigest(MapKind kind, bool notesPolygons = false) {
        devGENLocal local{};
        local.window = kWindow;
        local.aspect = 1;
        local.moveTo = [](DevRecord*, Vec2) {};
        local.lineTo = [](DevRecord*, Vec2) {};
        s_current = this;
        dev = devGENNew(&local);
        dev->ops.moveTo = [](DevRecord*, Vec2 point) { s_current->note(kMove, point); };
        dev->ops.lineTo = [](DevRecord*, Vec2 point) { s_current->note(kLine, point); };
        dev->ops.point = [](DevRecord*, Vec2 point) { s_current->note(kPoint, point); };
        if (notesPolygons) {
            dev->ops.polygon = [](DevRecord*, int count, const Vec2* corners, int) -> int {
                for (int corner = 0; corner < count; ++corner) {
                    s_current->note(kPolygonCorner, corners[corner]);
                }
                return DWG_OK;
            };
        }
        map =
            kind == MAP_2D ? mapNew2D(&kWindow, devGetMap(dev)) : mapNew3D(nullptr, devGetMap(dev));
        constexpr Rect2 kShown{-3.3, -7.1, 121.7, 60.9};
        mapSetWindow(map, &kShown);
        if (kind == MAP_3D) mapSpin(map, 0.4, -0.3, 0.2);
    }

    ~ChordDigest() {
        mapFree(map);
        devFree(dev);
    }

    ChordDigest(const ChordDigest&) = delete;
    ChordDigest& operator=(const ChordDigest&) = delete;

    DevRecord* dev;
    MapRecord* map;
    static constexpr Rect2 kWindow{0, 0, 1399, 899};
    static constexpr uint8_t kPolygonCorner = 'C';

private:
    static inline ChordDigest* s_current;
};

class Chords : public testing::Test {
protected:
    Chords() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
        const std::string path = folder.write("chords.dxf", chordsDxf());
        dwg = Drawing(dxfLoad(path.c_str(), nullptr, 0));
    }

    /// Draws `drawing` on a device that takes the digest of its calls.
    static void drawOn(const ChordDigest& device, DwgRecord* drawing, int circleSegments) {
        ViewRecord* view = viewDwgNew(drawing, device.dev, device.map);
        ViewControl control{};
        viewGetViewControl(view, &control);
        control.circleSegments = static_cast<uint8_t>(circleSegments);
        control.polylineWidths = 2;
        control.linetypes = 1;
        viewSetViewControl(view, &control);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);
    }
    /// A picture's map and segment count, and the digest and count of the calls it gave.
    struct SegmentCase {
        MapKind kind;
        int circleSegments;
        uint64_t digest;
        int calls;
    };

    /// Draws `drawing` for each case in turn, and expects each to give its digest and calls.
    static void expectDigests(DwgRecord* drawing, std::span<const SegmentCase> cases) {
        for (const auto& [kind, circleSegments, digest, calls] : cases) {
            ChordDigest device(kind);
            drawOn(device, drawing, circleSegments);
            const std::string label =
                (kind == MAP_2D ? "2D, " : "3D, ") + std::to_string(circleSegments) + " segments";
            EXPECT_EQ(device.digest, digest) << label << std::hex << " 0x" << device.digest;
            EXPECT_EQ(device.calls, calls) << label << std::dec << " " << device.calls;
        }
    }

    ~Chords() override {
        dwg.reset();
        dwgTerm();
    }

    ScratchFolder folder;
    Drawing dwg;
};

TEST_F(Chords, ReachTheDeviceAsTheyDidPointForPoint) {
    ASSERT_TRUE(dwg);
    const SegmentCase cases[] = {
        {MAP_2D, 96, 0xee8b11f46a5bff5b, 20254},
        {MAP_3D, 96, 0xb05f4e73e27898bb, 20254},
        {MAP_3D, 24, 0x6ef8e1d52bf465c4, 5064},
        {MAP_3D, 7, 0x46a060b299e4bc83, 1483},
    };
    expectDigests(dwg.get(), cases);
}

/// Circles so small beside their distance from the origin that some of their chords' ends are
/// the same point and others are not: each chord of no length goes to the device on its own,
/// between the chains of the others.
std::string chordsOfNoLengthDxf() {
    using namespace detail;
    std::string text;
    addHeader(text, kDrawingWidth, kDrawingHeight);
    beginSection(text, "ENTITIES");
    const double radii[] = {1e-14, 2.5e-14, 6e-14, 1.5e-13};
    for (const double radius : radii) addCircleAt(text, 30.3, 29.7, radius);
    addArcAt(text, 60.1, 20.2, 4e-14, 10, 200);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

// Taken from the road that handed each chord over as a segment of its own.
TEST_F(Chords, ChordsOfNoLengthAmongOthersReachTheDeviceAsTheyDid) {
    const std::string path = folder.write("no_length.dxf", chordsOfNoLengthDxf());
    const Drawing drawing(dxfLoad(path.c_str(), nullptr, 0));
    ASSERT_TRUE(drawing);
    const struct {
        MapKind kind;
        uint64_t digest;
        int calls;
    } cases[] = {
        {MAP_2D, 0x81b52e882a375585, 868},
        {MAP_3D, 0x87da2603b65fe35e, 868},
    };
    for (const auto& [kind, digest, calls] : cases) {
        ChordDigest device(kind);
        drawOn(device, drawing.get(), 96);
        const std::string label = kind == MAP_2D ? "2D" : "3D";
        EXPECT_EQ(device.digest, digest) << label << std::hex << " 0x" << device.digest;
        EXPECT_EQ(device.calls, calls) << label << std::dec << " " << device.calls;
    }
}

/// References of a block of a circle whose chords partly have no length: such a chord goes to
/// the device on its own while the circle's other chord ends wait to be mapped.
std::string referencesOfAFineCircleDxf() {
    using namespace detail;
    std::string text;
    addHeader(text, kDrawingWidth, kDrawingHeight);
    beginSection(text, "BLOCKS");
    beginBlock(text, "FINE");
    addCircleAt(text, 30.3, 29.7, 2.5e-14);
    endBlock(text);
    endSection(text);
    beginSection(text, "ENTITIES");
    addPlacedInsert(text, "FINE", 0, 0, 1, 1, 0);
    addPlacedInsert(text, "FINE", 10, 5, 1, 1, 0);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

/// Makes a device draw arcs of its own through the view at the first move, line or point that
/// it is given, as a device may while it is handed an arc's chords. What they give the device is
/// not passed on.
class DrawingBack {
public:
    DrawingBack(DevRecord* dev, ViewRecord* view) {
        s_view = view;
        s_given = dev->ops;
        s_hasDrawn = false;
        dev->ops.moveTo = [](DevRecord* to, Vec2 point) {
            if (s_isDrawing) return;
            s_given.moveTo(to, point);
            drawArcs();
        };
        dev->ops.lineTo = [](DevRecord* to, Vec2 point) {
            if (s_isDrawing) return;
            s_given.lineTo(to, point);
            drawArcs();
        };
        dev->ops.point = [](DevRecord* to, Vec2 point) {
            if (s_isDrawing) return;
            s_given.point(to, point);
            drawArcs();
        };
    }

    static bool hasDrawn() { return s_hasDrawn; }

private:
    /// More arcs than the kept ends have room for, so that every arc kept before gives way.
    static constexpr int kArcs = 400;

    static void drawArcs() {
        if (s_hasDrawn) return;
        s_hasDrawn = true;
        s_isDrawing = true;
        const DwgWideSegment segment(s_view, {0, 0, 0}, {1, 0, 0});
        for (int index = 0; index < kArcs; ++index) {
            DwgEntRecord arc = entity(DWG_ENT_ARC);
            arc.arc = {{5, 5, 0}, 1 + index / 64.0, 0.25, 5.5};
            segment.drawArcRecord(arc);
        }
        s_isDrawing = false;
    }

    static inline ViewRecord* s_view = nullptr;
    static inline DevOps s_given{};
    static inline bool s_hasDrawn = false;
    static inline bool s_isDrawing = false;
};

// An arc that a device draws while it is handed another's kept chord ends makes its own ends, and
// leaves those it was handed as they were.
TEST_F(Chords, AnArcDrawnWhileAnothersKeptEndsAreHandedOverLeavesThemAsTheyWere) {
    const std::string path = folder.write("fine.dxf", referencesOfAFineCircleDxf());
    const Drawing drawing(dxfLoad(path.c_str(), nullptr, 0));
    ASSERT_TRUE(drawing);
    for (const MapKind kind : {MAP_2D, MAP_3D}) {
        ChordDigest alone(kind);
        drawOn(alone, drawing.get(), 96);

        ChordDigest drawnBack(kind);
        ViewRecord* view = viewDwgNew(drawing.get(), drawnBack.dev, drawnBack.map);
        const DrawingBack back(drawnBack.dev, view);
        ViewControl control{};
        viewGetViewControl(view, &control);
        control.circleSegments = 96;
        viewSetViewControl(view, &control);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);

        const std::string label = kind == MAP_2D ? "2D" : "3D";
        EXPECT_TRUE(DrawingBack::hasDrawn()) << label;
        EXPECT_EQ(drawnBack.digest, alone.digest) << label;
        EXPECT_EQ(drawnBack.calls, alone.calls) << label;
    }
}

// Taken from the road that made a wide segment of each of a polyline's segments, thin or not.
TEST_F(Chords, PolylinesOfFewPointsAndOfOneWidthReachTheDeviceAsTheyDid) {
    const std::string path = folder.write("few.dxf", fewPointPolylinesDxf());
    const Drawing few(dxfLoad(path.c_str(), nullptr, 0));
    ASSERT_TRUE(few);
    const struct {
        MapKind kind;
        uint64_t digest;
        int calls;
    } cases[] = {
        {MAP_2D, 0xd313be857384ee85, 716},
        {MAP_3D, 0x6317b1723a6d874a, 716},
    };
    for (const auto& [kind, digest, calls] : cases) {
        ChordDigest device(kind, true);
        drawOn(device, few.get(), 96);
        const std::string label = kind == MAP_2D ? "2D" : "3D";
        EXPECT_EQ(device.digest, digest) << label << std::hex << " 0x" << device.digest;
        EXPECT_EQ(device.calls, calls) << label << std::dec << " " << device.calls;
    }
}

void addRaisedCircle(std::string& text, double x, double y, double z, double radius) {
    addGroup(text, 0, "CIRCLE");
    addGroup(text, 8, "0");
    addGroup(text, 10, preciseNumber(x));
    addGroup(text, 20, preciseNumber(y));
    addGroup(text, 30, preciseNumber(z));
    addGroup(text, 40, preciseNumber(radius));
}

/// Blocks whose circles and arcs differ from one another in one thing each (the radius, the
/// centre's last bit, the height, the start, the sweep), and one whose chords are so short beside
/// the centre's distance from the origin that some have no length, each referenced again and
/// again in turn with the others, placed plainly, moved, scaled, mirrored and turned, and the same
/// circles and arcs drawn at the top level between.
std::string blocksOfAlikeCirclesDxf() {
    using namespace detail;
    const double nextToOne = std::nextafter(1.0, 2.0);
    struct Shape {
        const char* block;
        double x, y, z, radius;
        double start = 0, end = 0;  ///< an arc where they differ
    };
    const Shape shapes[] = {
        {"ONE", 0, 0, 0, 1},
        {"TWO", 0, 0, 0, 2},
        {"EDGE", 1, 0, 0, 1},
        {"NEXT", nextToOne, 0, 0, 1},
        {"HIGH", 0, 0, 5, 1},
        {"SWEEP", 0, 0, 0, 1, 30, 120},
        {"LONGER", 0, 0, 0, 1, 30, 121},
        {"LATER", 0, 0, 0, 1, 31, 121},
        {"TINY", 30.3, 29.7, 0, 2.5e-14},
    };
    const auto addShape = [](std::string& text, const Shape& shape) {
        if (shape.start == shape.end) {
            addRaisedCircle(text, shape.x, shape.y, shape.z, shape.radius);
        } else {
            addArcAt(text, shape.x, shape.y, shape.radius, shape.start, shape.end);
        }
    };
    std::string text;
    addHeader(text, kDrawingWidth, kDrawingHeight);
    beginSection(text, "BLOCKS");
    for (const Shape& shape : shapes) {
        beginBlock(text, shape.block);
        addShape(text, shape);
        endBlock(text);
    }
    endSection(text);

    beginSection(text, "ENTITIES");
    const struct {
        double xScale, yScale, rotation;
    } placements[] = {{1, 1, 0}, {2.5, 2.5, 0}, {-1, 1, 0}, {1, -1.5, 37}, {1, 1, 0}};
    for (std::size_t round = 0; round < std::size(placements); ++round) {
        const auto& [xScale, yScale, rotation] = placements[round];
        for (std::size_t index = 0; index < std::size(shapes); ++index) {
            const double x = 6 + 12 * double(index % 5) + 1.5 * double(round);
            const double y = 6 + 12 * double(index / 5) + 2.5 * double(round);
            addPlacedInsert(text, shapes[index].block, x, y, xScale, yScale, rotation);
        }
        addShape(text, shapes[round]);
    }
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

// Taken from the road that summed every chord's ends at every reference.
TEST_F(Chords, CirclesOfBlocksDrawnAgainAndAgainReachTheDeviceAsTheyDid) {
    const std::string path = folder.write("alike.dxf", blocksOfAlikeCirclesDxf());
    const Drawing drawing(dxfLoad(path.c_str(), nullptr, 0));
    ASSERT_TRUE(drawing);
    // One picture after another, on one thread: what one kept for the next must not answer for
    // another segment count.
    const SegmentCase cases[] = {
        {MAP_2D, 96, 0xe2353929c63295ee, 7440},
        {MAP_3D, 96, 0xc54c4154fd0cbedb, 7440},
        {MAP_3D, 24, 0x7fed0cdaaaae60c9, 1860},
        {MAP_2D, 96, 0xe2353929c63295ee, 7440},
    };
    expectDigests(drawing.get(), cases);
}

}  // namespace
