/*
 * Feeds plot commands and slide records to their readers through scratch files and checks the
 * lines, status and range that come back. The helpers plotted and shown write, load, draw and free
 * in one call and return the outcome by value, so their callers hold no handles. Tests on ViewTest
 * draw to pixels instead, where colour and hatching can be seen. One test goes round trip, from a
 * drawing through the plotter device into a file and back.
 */
#include <random>

#include "viewengine/render/tests/recorder.h"
#include "viewengine/render/tests/test_view.h"

using namespace std::string_literals;
using namespace test;
using testing::ElementsAre;

namespace {

using Lines = std::vector<std::string>;

struct Drawn {
    int status;
    Lines lines;
    Rect2 range;
};

Drawn plotted(const std::string& commands) {
    const ScratchFolder folder;
    Recorder recorder;
    HpglRecord* plot = hpglLoad(folder.write("a.plt", commands).c_str(), 0);
    ViewRecord* view = viewHpglNew(plot, recorder.dev, recorder.map);
    // Braced initialisers run from left to right, so the drawing has filled recorder.lines before
    // they are copied.
    Drawn drawn{viewHpglDraw(view), recorder.lines, {}};
    // The range is asked for after the drawing, so it includes any growth that drawing caused.
    viewHpglGetRange(view, &drawn.range);
    viewHpglFree(view);
    hpglFree(plot);
    return drawn;
}

/// 640 by 480 pixels.
std::string slideHeader(bool isBigEndian = false) {
    // The s suffix keeps the NUL bytes, at which a plain literal would end. Only the last two
    // bytes differ between the byte orders.
    return "Tessary Slide\r\n\x1A\0\x56\x02\x7F\x02\xDF\x01\x50\x66\xCB\0\x02\0"s +
           (isBigEndian ? "\x12\x34" : "\x34\x12");
}

Drawn shown(const std::string& content) {
    const ScratchFolder folder;
    Recorder recorder;
    SldRecord* slide = sldLoad(folder.write("a.sld", content).c_str(), 0);
    // The slide is closed while the view is made and must be reopened before the view draws.
    sldClose(slide);
    ViewRecord* view = viewSldNew(slide, recorder.dev, recorder.map);
    sldReopen(slide);
    Drawn drawn{viewSldDraw(view), recorder.lines, {}};
    viewSldGetRange(view, &drawn.range);
    viewSldFree(view);
    sldFree(slide);
    return drawn;
}

TEST(Pictures, AreKnownByTheirFirstBytes) {
    const ScratchFolder folder;
    const std::pair<std::string, int> plots[] = {
        {"IN;SP1;PA100,100;PD200,200;", 1},
        {"\x1B%-12345X@PJL ENTER\n\x1B%1B;BP1,\"qq\";DT#;LBqq#P A1,", 1},
        {"%!PS", 0},
        {"IN;QQ;", 0},
        {"", 0},
        {slideHeader(), 0},
    };
    for (const auto& [content, answer] : plots) {
        EXPECT_EQ(hpglFileIdentify(folder.write("a", content).c_str()), answer) << content;
    }
    EXPECT_EQ(sldFileIdentify(folder.write("a", slideHeader()).c_str()), 1);
    EXPECT_EQ(sldFileIdentify(folder.write("a", "Tessary slide").c_str()), 0);
    // A file that cannot be opened gives -1, which is distinct from the 0 of a file of another
    // kind.
    EXPECT_EQ(hpglFileIdentify(folder.file("absent").c_str()), -1);
}

TEST(Plot, DrawsLines) {
    // IP and SC map x 50 to 150 and y 0 to 100 onto 10000 plotter units, 100 to the unit: x 100
    // becomes (100 - 50) * 100 = 5000, and y 50.5 becomes 5050.
    const std::string scaled = "IP0,0,10000,10000;SC50,150,0,100;";
    // Some cases pin down rules. An empty SC range leaves coordinates unscaled. In polygon mode
    // the pen's place at PM0 is the first point, so the first outline closes on 0,0, while the one
    // after PM1 closes on its own start at 9,9; edges made with the pen up are not drawn. CP2,0
    // moves the pen 630 units right, and a bare CP takes it from y 1 down to -491.
    const std::pair<std::string, Lines> cases[] = {
        {"IN;SP1;P A100,200;pd300,400\n", {"100,200 300,400"}},
        {"PR10,10;PD5,0,0,5;", {"10,10 15,10", "15,10 15,15"}},
        {scaled + "PA100,50.5;PD;PR10,0;", {"5000,5050 6000,5050"}},
        {"SC1,1,2,2;PA1,2;PD3,4;", {"1,2 3,4"}},
        {"PA100,0;SP0;AA0,0,0;PD1,1;", {"100,0 1,1"}},
        {"PA7,7;\x1B%1APA0,0;\x1B%1B\x1B*b2WPDPR1,1;PD1,0;", {"8,8 9,8"}},
        {"PE<=\xC1\xC2\x41\xC0\xBF;", {"1,-1 34,-1"}},
        {"PE7<=aaa_;", {"1,1 2,1"}},
        {"PU0,0;PM0;PD10,0,10,10,10,10;PM2;EP;", {"0,0 10,0", "10,0 10,10", "10,10 0,0"}},
        {"PM0;PU5,0;PD6,0,6,1;PM1;PU9,9;PD9,8;PM2;EP;",
         {"5,0 6,0", "6,0 6,1", "6,1 0,0", "9,9 9,8", "9,8 9,9"}},
        {"PA0,0;CP2,0;PD;PR0,1;PU;CP;PD1,0;", {"630,0 630,1", "630,-491 631,-491"}},
        {"PA" + std::string(40, '0') + "100,200;PD300,400;", {"100,200 300,400"}},
        {"PA5,5;EA10,10;", {"5,5 5,10", "5,10 10,10", "10,10 10,5", "10,5 5,5"}},
    };
    for (const auto& [commands, lines] : cases) {
        const Drawn drawn = plotted(commands);
        EXPECT_EQ(drawn.status, DWG_OK) << commands;
        EXPECT_EQ(drawn.lines, lines) << commands;
    }
}

TEST(Plot, FiguresLeaveThePenWhereTheyShould) {
    // The line that PD0,0 adds after each figure starts where the figure left the pen. A quarter
    // turn about the origin from 100,0 ends at 0,100, while a circle and a rectangle return to
    // 100,0.
    const std::pair<std::string, std::string> cases[] = {
        {"AA0,0,90;", "0,100 0,0"},
        {"AR-100,0,-90;", "0,-100 0,0"},
        {"CI50;", "100,0 0,0"},
        {"ER5,5;", "100,0 0,0"},
    };
    for (const auto& [figure, lastLine] : cases) {
        const Lines lines = plotted("PA100,0;" + figure + "PD0,0;").lines;
        // The rectangle gives the fewest lines, its four sides and the one to the origin, which
        // makes 5.
        ASSERT_GT(lines.size(), 4u) << figure;
        EXPECT_EQ(lines.back(), lastLine);
    }
    // A clockwise arc is drawn from its far end back to its start, so its lines run from 0,-100 to
    // 100,0.
    const Lines clockwise = plotted("PA100,0;AA0,0,-90;").lines;
    EXPECT_THAT(clockwise.front(), testing::StartsWith("0,-100 "));
    EXPECT_THAT(clockwise.back(), testing::EndsWith(" 100,0"));
    // The circle becomes 72 chords of 5 degrees each, with no extra edge joining it to the pen's
    // place at the centre.
    EXPECT_EQ(plotted("PM0;CI1000;PM2;EP;").lines.size(), 72u);
}

TEST(Plot, ReportsWhatItCouldNotDrawAndGrowsItsRange) {
    EXPECT_EQ(plotted("TL5;PD1,1;").status, DWG_ERR_UNSUPPORTED_COMMAND);
    EXPECT_EQ(plotted("PW0.3;PD1,1;").status, DWG_OK);
    EXPECT_EQ(plotted("PD1,1;PG;").status, DWG_FAILED);
    // A parameter list that is cut off after its comma is a failure.
    EXPECT_EQ(plotted("PD1,").status, DWG_FAILED);
    EXPECT_EQ(plotted("PD30000,5;").range.x1, 30000);
}

using PlotOnSurface = ViewTest;

TEST_F(PlotOnSurface, FirstPenShowsOnABlackBackground) {
    const ScratchFolder folder;
    HpglRecord* plot = hpglLoad(folder.write("a.plt", "IN;SP1;PA0,50;PD300,50;").c_str(), 0);
    ViewRecord* plotView = viewHpglNew(plot, dev, map);
    EXPECT_EQ(viewHpglDraw(plotView), DWG_OK);
    // A pixel counts as inked when it is not black, so a first pen drawn in black would fail here.
    EXPECT_TRUE(isInked(100, 50));
    viewHpglFree(plotView);
    hpglFree(plot);
}

TEST_F(PlotOnSurface, HatchesWithTheSpacingOfThePlot) {
    // The window is 4000 units wide on a picture of 400 pixels, so the square fills it and the
    // hatch spacing of 400 units is 40 pixels.
    const Rect2 tenUnitsAPixel{0, 0, 10 * kLast, 10 * kLast};
    mapSetWindow(map, &tenUnitsAPixel);
    const ScratchFolder folder;
    const std::string square = "IN;SP1;PM0;PD4000,0,4000,4000,0,4000;PM2;FT3,400;FP;";
    HpglRecord* plot = hpglLoad(folder.write("a.plt", square).c_str(), 0);
    ViewRecord* plotView = viewHpglNew(plot, dev, map);
    viewHpglDraw(plotView);
    int strokes = 0;
    // Leaving out 5 pixels at either end skips the hatch lines on the borders at 0 and 400. Those
    // at 40, 80 and so on to 360 remain, which makes 9. Each stroke must be one pixel thick, or it
    // would be counted more than once.
    for (int y = 5; y < kLast - 5; ++y) strokes += isInked(kLast / 2, y);
    EXPECT_EQ(strokes, 9);
    viewHpglFree(plotView);
    hpglFree(plot);
}

TEST(Plot, ReadsBackWhatThePlotterDeviceWrote) {
    const ScratchFolder folder;
    const Drawing dwg = newDrawing();
    add(dwg, line({0, 0, 0}, {10, 4, 0}));
    devHPGLLocal local;
    devHPGLLocalDefault(&local, devHPGLStandardPlotter(), DEV_COLOUR_COUNT - 1);
    local.window = {0, 0, 1000, 1000};
    tarvos::setText(local.fileName, folder.file("out.plt"));
    DevRecord* dev = devHPGLNew(&local);
    // Ten drawing units span 1000 plotter units, so the line's end at 10,4 is read back as
    // 1000,400.
    const Rect2 window{0, 0, 10, 10};
    MapRecord* map = mapNew2D(&window, devGetMap(dev));
    ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
    viewDwgDraw(view);
    viewDwgFree(view);
    mapFree(map);
    // The plot is read back only after the device that writes it has been freed.
    devHPGLFree(dev);
    devHPGLLocalFree(&local);
    EXPECT_THAT(plotted(contentOf(folder.file("out.plt"))).lines, ElementsAre("0,0 1000,400"));
}

TEST(Slide, DrawsItsRecordsInEitherByteOrder) {
    const std::string records[] = {
        "\1\0\1\0\2\0\2\0"
        "\x01\xFF"
        "\x10\0\x20\0\x30\0\x40\0"
        "\x05\xFB\xFE\x01\x02"
        "\x01\xFE\xFF"
        "\0\xFC"s,
        "\0\1\0\1\0\2\0\2"
        "\xFF\xC8"
        "\0\x10\0\x20\0\x30\0\x40"
        "\x85"
        "\xFB\x05\xFE\x01\x02"
        "\xFE\x01\xFF"
        "\xFC\0"s};
    // The flag is also the index into records: false takes the little-endian string, true the
    // big-endian one. Both must give the same lines.
    for (const bool isBigEndian : {false, true}) {
        const Drawn drawn = shown(slideHeader(isBigEndian) + records[isBigEndian]);
        EXPECT_EQ(drawn.status, DWG_OK);
        EXPECT_THAT(drawn.lines, ElementsAre("48,64 16,32", "17,34 21,30", "21,30 22,29"));
        EXPECT_EQ(drawn.range.x1, 639);
    }
}

TEST(Slide, FillsAndEndsWithoutAnEndRecord) {
    const std::string mark = "\0\xFD\0\0\xFF\xFF"s;
    std::string fill = mark;
    // The largest second value is 19 * 19 / 4 = 90, so both values fit in a signed char.
    for (char i = 0; i < 20; ++i) fill += "\0\xFD"s + i + '\0' + char(i * i / 4) + '\0';
    EXPECT_GE(shown(slideHeader() + fill + mark + "\0\xFC"s).lines.size(), 20u);
    // Without the closing mark the fill stays open and the slide fails, whereas a bare header
    // without an end record is accepted.
    EXPECT_EQ(shown(slideHeader() + fill).status, DWG_FAILED);
    EXPECT_EQ(shown(slideHeader()).status, DWG_OK);
}

// Nothing is expected of the results: the test passes when each call returns.
TEST(Pictures, DamagedFilesReturn) {
    const std::string plot =
        "IN;NP1;SP9;NP999;SP256;PC256,1,2,3;SC0,0,0,0,2;IP5,5,5,5;SC0,1,0,1;PM0;CI5,0;AA1,1,"
        "99999999999,999;"
        "PM2;FT3,0,45;FP;RA9,9;SI0,1;LBab\3PE:~~~~~~~~~~~~~~\xFE>\xFE\xC1\xC1;\x1B*b99999W"
        "PA" +
        std::string(400, '9') + ",1;";
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(1);
    // Steps of three cut the plot inside commands, numbers and strings, beginning with an empty
    // file.
    for (size_t size = 0; size < plot.size(); size += 3) {
        std::string noise(size, '\0');
        for (char& c : noise) c = static_cast<char>(random());
        plotted(plot.substr(0, size));
        plotted(noise);
        shown(noise);
    }
}

}  // namespace
