/*
 * Drives drawing devices through their `ops` tables and checks what comes out. The generic device
 * is given only a move and a line callback, so polylines, quads and arcs arrive as moves and lines
 * that are compared as text. The surface tests count lit pixels instead, and the plotter tests
 * compare command strings, taken from a file or caught in memory. The callbacks are plain
 * functions without state of their own, so their output collects in shared strings, which the
 * fixtures clear once a device has been created.
 */
#include <sstream>

#include "viewengine/include/memory.h"
#include "viewengine/render/devices/hpgl_commands.h"
#include "viewengine/render/tests/test_view.h"

namespace {

using namespace tarvos;
using testing::HasSubstr;

std::string path;

// The letter is a template argument so that each instance is an ordinary function that fits a
// callback slot and still knows which call it records.
template <char letter>
void note(DevRecord*, Vec2 point) {
    std::ostringstream text;
    // Rounding to whole units keeps the expected strings free of floating-point noise.
    text << letter << std::lround(point.x) << ',' << std::lround(point.y) << ' ';
    path += text.str();
}

struct GenericDevice : testing::Test {
    GenericDevice() {
        const devGENLocal local{{0, 0, 99, 99}, MAP_Y_DOWN, 1,       nullptr, nullptr,
                                note<'M'>,      note<'L'>,  nullptr, nullptr, nullptr};
        dev = devGENNew(&local);
        // Cleared after creation, so that nothing recorded by an earlier test or by creating the
        // device counts.
        path.clear();
    }
    ~GenericDevice() override { devFree(dev); }
    DevRecord* dev;
};

TEST_F(GenericDevice, PatternsEachSegmentFromItsMiddle) {
    const LtypePattern pattern{2, {10, 5}};
    dev->ops.setLinetype(dev, &pattern);
    const Vec2 points[] = {{0, 0}, {0, 3}, {40, 3}};
    dev->ops.polyline(dev, 3, points);
    // With dashes of 10 and gaps of 5, the 40-long segment has a dash centred on its middle, x =
    // 20, from 15 to 25, and the pattern runs outwards from there to 0 and 40. The segment of
    // length 3 is too short for a gap and is drawn whole.
    EXPECT_EQ(path, "M0,0 L0,3 L10,3 M15,3 L25,3 M30,3 L40,3 ");
}

TEST_F(GenericDevice, HatchesAFilledQuadInOnePath) {
    const Vec2 square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    dev->ops.quadFill(dev, square);
    // The outline is closed first. The hatch lines, 2 apart, then run in alternate directions and
    // are joined along the edge from 0,2 to 0,4, so the pen need not lift between them.
    EXPECT_EQ(path, "M0,0 L4,0 L4,4 L0,4 L0,0 M4,2 L0,2 L0,4 L4,4 ");
}

TEST_F(GenericDevice, ArcsRunCounterClockwiseForAtMostOneTurn) {
    const Rect2 bounds{-100, -100, 100, 100};
    const struct {
        double start, end;
        int lines;
    } cases[] = {{0, kPi, 36}, {0, 0.01, 1}, {kPi + 0.01, 0.01, 37}, {-0.01, 100, 73}, {NAN, 1, 0}};
    for (const auto& [start, end, lines] : cases) {
        path.clear();
        dev->ops.arc(dev, &bounds, start, end);
        EXPECT_EQ(std::ranges::count(path, 'L'), lines) << start << ' ' << end;
    }
}

using SurfaceDevice = test::ViewTest;

TEST_F(SurfaceDevice, ShowsTheNearPartOfWhatIsHuge) {
    const LtypePattern pattern{2, {10, 10}};
    dev->ops.begin(dev);
    const Vec2 band[] = {{-1e12, 0}, {1e12, 0}, {1e12, 9}, {-1e12, 9}};
    dev->ops.quadFill(dev, band);
    // Both edges count, so y from 0 to 9 lights 10 rows over the full width.
    EXPECT_EQ(inkedPixels(), 10 * (kLast + 1));
    dev->ops.setLinetype(dev, &pattern);
    dev->ops.moveTo(dev, {-1e12, 50});
    dev->ops.lineTo(dev, {1e12, 50});
    dev->ops.end(dev);
    // Equal dashes and gaps light about half of the row. The tolerance allows for where the
    // pattern falls at the window's edges.
    EXPECT_NEAR(inkedPixels() - 10 * (kLast + 1), kLast / 2, 15);
}

TEST_F(SurfaceDevice, RubberBandsLeaveNoTrace) {
    rubLineBegin(dev, 10, 10);
    rubLineUpdate(dev, 90, 40);
    EXPECT_GT(inkedPixels(), 0);
    rubLineEnd(dev);
    // An uneven zoom takes the view's points off whole pixels, and the band must still be erased
    // exactly.
    mapZoomFactor(map, 1.37);
    viewRubLineBegin(map, dev, 13, 77);
    viewRubLineUpdate(map, dev, 91, 43);
    viewRubLineEnd(map, dev);
    rubRectBegin(dev, 5, 5);
    // A rectangle without width, whose left and right sides fall on the same pixels.
    rubRectUpdate(dev, 5, 60);
    rubRectUpdate(dev, 70, 60);
    rubRectEnd(dev);
    rubCircleBegin(dev, 50, 50, 5);
    rubCircleUpdate(dev, 30);
    rubCircleEnd(dev);
    EXPECT_EQ(inkedPixels(), 0);

    const Vec2 centre{40, 40};
    rubXMark(dev, &centre, 4);
    // Device y runs upwards while image rows run downwards, hence the flip. Drawing the same mark
    // a second time removes it.
    EXPECT_TRUE(isInked(40, kLast - 40));
    rubXMark(dev, &centre, 4);
    rubPlusMark(dev, &centre, 0);
    rubPlusMark(dev, &centre, 0);
    rubSnapMark(dev, &centre, 3, 2);
    rubSnapMark(dev, &centre, 3, 2);
    EXPECT_EQ(inkedPixels(), 0);
}

TEST_F(SurfaceDevice, ARubberPolylineLeavesNoTraceHoweverItEnds) {
    RubPolyline polyline{};
    rubPolylineBegin(dev, &polyline, 10, 10);
    rubPolylineEnd(dev, &polyline, 1);
    EXPECT_EQ(inkedPixels(), 0);
    EXPECT_EQ(polyline.count, 0);
    EXPECT_EQ(polyline.points, nullptr);

    rubPolylineBegin(dev, &polyline, 10, 10);
    rubPolylineUpdate(dev, &polyline, 60, 20);
    rubPolylineEnd(dev, &polyline, 1);
    EXPECT_EQ(inkedPixels(), 0);

    rubPolylineBegin(dev, &polyline, 10, 10);
    for (const auto& [x, y] : {std::pair{60, 20}, {80, 90}}) {
        // The band is left away from the point added next, so adding has to replace the band shown
        // and not just keep it.
        rubPolylineUpdate(dev, &polyline, x - 7, y + 3);
        rubPolylineAdd(dev, &polyline, x, y);
    }
    rubPolylineUpdate(dev, &polyline, 30, 70);
    EXPECT_GT(inkedPixels(), 0);
    rubPolylineEnd(dev, &polyline, 0);
    EXPECT_EQ(inkedPixels(), 0);
    ASSERT_EQ(polyline.count, 2);
    // `count` leaves out the starting point: the array holds 10,10, then 60,20, then 80,90, so
    // index 2 is the last valid one. The caller owns the array and frees it.
    EXPECT_EQ(polyline.points[2].y, 90);
    globalMemFree(polyline.points);
}

TEST_F(SurfaceDevice, MitresAFilledPolygonAndBevelsThePiecesOfAnArea) {
    // A sliver whose corner at x = 300 is sharp, but not beyond the mitre limit: a mitre reaches
    // several pen widths beyond it.
    constexpr int kCorner = 300;
    constexpr double kPenWidth = 5;
    const Vec2 sliver[] = {{100, 175}, {kCorner, 200}, {100, 225}};
    const auto inkBeyondTheCorner = [&] {
        int inked = 0;
        // A bevel stays within half a pen width, 2.5, of the corner, so counting from x = 305
        // misses it. The mitre reaches about 20 beyond: the corner's half angle has a tangent of
        // 25/200, and 2.5 divided by its sine is 20.2.
        for (int x = kCorner + int(kPenWidth); x <= kLast; ++x) {
            for (int y = 0; y <= kLast; ++y) inked += isInked(x, y);
        }
        return inked;
    };
    const struct {
        uint8_t piecesOfArea;
        bool reachesBeyond;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& [piecesOfArea, reachesBeyond] : cases) {
        std::fill_n(surface.image().row(0), (kLast + 1) * (kLast + 1), canvas::kBlack);
        dev->ops.begin(dev);
        dev->ops.setColor(dev, 1);
        dev->ops.setLineWidth(dev, kPenWidth, kPenWidth);
        dev->piecesOfArea = piecesOfArea;
        dev->ops.polygon(dev, 3, sliver, DEV_FILL_SOLID);
        dev->ops.end(dev);
        EXPECT_EQ(inkBeyondTheCorner() > 0, reachesBeyond) << int(piecesOfArea);
    }
    dev->piecesOfArea = 0;
}

TEST(PlotDevice, LiftsThePenOutsideTheClipAndReportsAFailedWrite) {
    const test::ScratchFolder folder;
    // `/dev/full` opens normally but fails on writing, so creation succeeds and the error only
    // shows in the result of `devHPGLFree`.
    for (const std::string& file : {folder.file("plot.plt"), std::string("/dev/full")}) {
        devHPGLLocal local;
        devHPGLLocalDefault(&local, devHPGLStandardPlotter(), 7);
        local.window = {0, 0, 99, 99};
        setText(local.fileName, file);
        DevRecord* dev = devHPGLNew(&local);
        ASSERT_NE(dev, nullptr);
        dev->ops.resetClip(dev);
        devHPGLSetPen(dev, 3, 2, 0, 0);
        dev->ops.setColor(dev, -3);
        const Vec2 points[] = {{0, 0}, {200, 40}, {0, 80}};
        dev->ops.polyline(dev, 3, points);
        EXPECT_EQ(devHPGLFree(dev), file == "/dev/full" ? DWG_ERR_WRITE : DWG_OK);
        devHPGLLocalFree(&local);
    }
    // The lines cross x = 100 at y = 20 and y = 60. The pen lifts at the first crossing, travels
    // to the second and is lowered there. Colour -3 selects the pen set for colour 3.
    EXPECT_THAT(test::contentOf(folder.file("plot.plt")),
                HasSubstr("SP2;FS;VS36;PU;PA0,0;PD;PA100,20;PU;PA100,60;PD;PA0,80;PU;"));
}

/// A plotter device that writes into `written`.
struct PlotterDevice : testing::Test {
    PlotterDevice() {
        devHPGLLocalDefault(&local, devHPGLStandardPlotter(), 7);
        local.window = {100, 200, 9999, 9999};
        local.openOutput = [](devHPGLLocal*) { return 0; };
        local.write = [](devHPGLLocal*, int length, const char* text) {
            written.append(text, length);
            return 0;
        };
        local.closeOutput = [](devHPGLLocal*) { return 0; };
        dev = devHPGLNew(&local);
        written.clear();
    }
    ~PlotterDevice() override {
        devHPGLFree(dev);
        devHPGLLocalFree(&local);
    }
    // Static because the lambdas above must capture nothing to serve as function pointers.
    static inline std::string written;
    devHPGLLocal local;
    DevRecord* dev;
};

TEST_F(PlotterDevice, WritesPensAndLabelsAndLetsOnlyTheChosenPenDraw) {
    devHPGLSetPen(dev, 5, 3, 0, 0);
    dev->ops.setColor(dev, 5);
    EXPECT_EQ(written, "SP3;FS;VS36;");

    EXPECT_EQ(devHPGLSetCurPen(dev, 2), 0);
    written.clear();
    dev->ops.setColor(dev, 5);
    dev->ops.moveTo(dev, {1000, 1000});
    dev->ops.lineTo(dev, {2000, 2000});
    // Colour 5 belongs to pen 3, so while pen 2 is the chosen one its line writes nothing.
    EXPECT_EQ(written, "");
    EXPECT_EQ(devHPGLPenUsed(dev, 3), 1);
    EXPECT_EQ(devHPGLPenUsed(dev, 4), 0);

    // Zero lifts the restriction to one pen.
    devHPGLSetCurPen(dev, 0);
    dev->ops.setColor(dev, 5);
    dev->ops.setTextAlign(dev, DEV_ALIGN_CENTRE, DEV_ALIGN_TOP);
    dev->ops.setTextSize(dev, 10, 15);
    dev->ops.moveTo(dev, {100, 200});
    written.clear();
    dev->ops.deviceText(dev, " ");
    dev->ops.deviceText(dev, "ab");
    // The lone space writes nothing. Two characters, each 10 wide, are centred by starting half of
    // 20 to the left of 100, and the byte 3 ends the label.
    EXPECT_EQ(written, "PU;PA90,200;LBab\x03");
}

TEST_F(PlotterDevice, MeasuresInInchesOrMillimetres) {
    const auto portOf = [this](int units, double scale) {
        Rect2 port{};
        devHPGLCalcPort(dev, units, 1 * scale, 2 * scale, 3 * scale, 4 * scale, &port);
        return std::array{port.x0, port.y0, port.x1, port.y1};
    };
    // At 1016 units to the inch from the window's origin 100,200, the first corner is 100 + 1016
    // and 200 + 2032. The last two arguments are a size, not a corner: 100 + (1 + 3) * 1016 =
    // 4164.
    const std::array<double, 4> expected{1116, 2232, 4164, 6296};
    EXPECT_EQ(portOf(HPGL_INCHES, 1), expected);
    EXPECT_EQ(portOf(HPGL_MILLIMETRES, 25.4), expected);

    const LongRect window{0, 0, 1016, 2032};
    Vec2 size;
    devHPGLMaxSize(devHPGLStandardPlotter(), &window, HPGL_MILLIMETRES, &size);
    EXPECT_EQ(size, (Vec2{25.4, 50.8}));

    // A name matches if it occurs within an entry's name, ignoring case, and the number given
    // equals the entry's own. The first match wins, so "a" with 0 finds A4, while "b" is found
    // only with 1.
    const HpglRangeEntry ranges[] = {
        {"A4", 0, {0, 0, 4, 4}}, {"A3", 0, {0, 0, 3, 3}}, {"ANSI B", 1, {0, 0, 1, 1}}, {"", 0, {}}};
    LongRect range{};
    EXPECT_EQ(devHPGLRange(ranges, "a3", 0, &range), 1);
    EXPECT_EQ(range.x1, 3);
    EXPECT_EQ(devHPGLRange(ranges, "a", 0, &range), 0);
    EXPECT_EQ(devHPGLRange(ranges, "b", 1, &range), 2);
    EXPECT_EQ(devHPGLRange(ranges, "b", 0, &range), -1);
}

TEST(PlotDevice, FormatsTakeIntegersOnly) {
    // Only integer conversions consume a value. `%s` and `%n` are copied as they stand, `%%`
    // becomes one percent sign, and the last `%d`, with no value left, and the trailing `%` stay
    // unchanged.
    EXPECT_EQ(plotterCommand("A%03ld,%s%n%%%d,%d%", {7, 8}), "A007,%s%n%8,%d%");
}

}  // namespace
