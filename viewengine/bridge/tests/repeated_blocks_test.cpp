// Drawings that ask for billions of lines draw in bounded time, and show exactly the picture of
// their plainly drawn versions.

#include <chrono>
#include <iterator>
#include <map>

#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/bridge/tests/pixel_counts.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewengine/bridge/tests/stroke_device.h"

using namespace test;

namespace {

constexpr int kPictureWidth = 1200;
constexpr int kPictureHeight = 300;

class RepeatedBlocksTest : public testing::Test {
protected:
    RepeatedBlocksTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    ~RepeatedBlocksTest() override { dwgTerm(); }

    Drawing load(const std::string& text) const {
        const std::string path = folder.write("drawing.dxf", text);
        DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
        if (dwg) {
            dwgSetLayerFilter(dwg, DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
            dwgDrawingExtents(dwg);
        }
        return Drawing(dwg);
    }

    /// The drawing's extents on a picture, as a window shows them.
    canvas::Image pictureOf(const std::string& text) const {
        const Drawing dwg = load(text);
        EXPECT_TRUE(dwg);
        canvas::ImageSurface surface{canvas::Image(kPictureWidth, kPictureHeight)};
        const devWINLocal local{&surface, {0, 0, kPictureWidth - 1, kPictureHeight - 1}};
        DevRecord* dev = devWINNew(&local);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 window{0, 0, kPictureWidth - 1, kPictureHeight - 1};
        mapSetWindow(map, &window);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
        return surface.image();
    }

    /// What the generic device is given for the drawing's extents.
    std::vector<Stroke> strokesOf(const std::string& text) const {
        const Drawing dwg = load(text);
        EXPECT_TRUE(dwg);
        StrokeDevice device;
        ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);
        return std::move(device.strokes);
    }

    ScratchFolder folder;
};

TEST_F(RepeatedBlocksTest, NestedBlocksShowThePictureOfTheirDistinctLinesInBoundedWork) {
    // 3 levels are drawn whole in a moment either way; 8 and 10 ask for 10^8 and 10^10 lines.
    for (const int levels : {3, 8, 10}) {
        const auto started = std::chrono::steady_clock::now();
        const canvas::Image nested = pictureOf(nestedBlocksDxf(levels));
        const auto took = std::chrono::steady_clock::now() - started;
        const canvas::Image plain = pictureOf(nestedBlocksPlainDxf(levels));
        EXPECT_GT(inkedPixels(plain), 0) << levels;
        EXPECT_EQ(differingPixels(nested, plain), 0) << levels;
        EXPECT_LT(took, kBoundedPictureTime) << levels;

        const size_t distinctLines = (kCopiesPerLevel - 1) * levels + 1;
        const size_t strokes = strokesOf(nestedBlocksDxf(levels)).size();
        EXPECT_GE(strokes, distinctLines) << levels;
        EXPECT_LT(strokes, 20 * distinctLines) << levels;
    }
}

TEST_F(RepeatedBlocksTest, AStackedArrayOfABillionCirclesShowsTheOneCircle) {
    for (const int side : {3, kLargestArraySide}) {
        const canvas::Image stacked = pictureOf(stackedArrayDxf(side));
        const canvas::Image plain = pictureOf(stackedArrayPlainDxf());
        EXPECT_GT(inkedPixels(plain), 0) << side;
        EXPECT_EQ(differingPixels(stacked, plain), 0) << side;
        EXPECT_EQ(strokesOf(stackedArrayDxf(side)).size(), strokesOf(stackedArrayPlainDxf()).size())
            << side;
    }
}

TEST_F(RepeatedBlocksTest, CopiesCloserThanAPixelShowThePictureOfEveryCopyDrawnPlainly) {
    // The copies spread over a few pixels, so that they fall on both sides of several of the
    // places where the device's rounding changes.
    const struct {
        std::string drawing;
        std::string plain;
    } cases[] = {
        {subPixelNestDxf(4, 5e-3), subPixelNestPlainDxf(4, 5e-3)},
        {subPixelNestDxf(3, 3.3e-2), subPixelNestPlainDxf(3, 3.3e-2)},
        {spacedArrayDxf(100, 6.7e-4), spacedArrayPlainDxf(100, 6.7e-4)},
        {spacedArrayDxf(40, 1.1e-2), spacedArrayPlainDxf(40, 1.1e-2)},
    };
    for (const auto& [drawing, plain] : cases) {
        const canvas::Image plainPicture = pictureOf(plain);
        EXPECT_GT(inkedPixels(plainPicture), 0);
        EXPECT_EQ(differingPixels(pictureOf(drawing), plainPicture), 0);
    }
}

TEST_F(RepeatedBlocksTest, BillionsOfCopiesCloserThanAPixelShowTheirPictureInBoundedWork) {
    // Each big drawing's copies take every place that its plain version's take, and fill the
    // gaps between them far closer than a pixel.
    constexpr int kPlainSide = 130;
    constexpr int kCellsPerPlainCell = (kLargestArraySide - 1) / (kPlainSide - 1);
    const struct {
        std::string drawing;
        std::string plain;
    } cases[] = {
        {subPixelNestDxf(8, 1e-4), subPixelNestPlainDxf(4, 1e-4)},
        {subPixelNestDxf(8, 5e-3), subPixelNestPlainDxf(4, 5e-3)},
        {spacedArrayDxf(kLargestArraySide, 1e-9),
         spacedArrayPlainDxf(kPlainSide, kCellsPerPlainCell * 1e-9)},
        {spacedArrayDxf(kLargestArraySide, 2e-6),
         spacedArrayPlainDxf(kPlainSide, kCellsPerPlainCell * 2e-6)},
    };
    for (const auto& [drawing, plain] : cases) {
        const auto started = std::chrono::steady_clock::now();
        const canvas::Image picture = pictureOf(drawing);
        const auto took = std::chrono::steady_clock::now() - started;
        const canvas::Image plainPicture = pictureOf(plain);
        EXPECT_GT(inkedPixels(plainPicture), 0);
        EXPECT_EQ(differingPixels(picture, plainPicture), 0);
        EXPECT_LT(took, kBoundedPictureTime);
    }
}

TEST_F(RepeatedBlocksTest, ACopyIsDrawnAgainOverWhatAnotherColourPaintedAndForEachEntity) {
    // OUTER holds a red line, a green line on it, and the red line twice again: the picture ends
    // red there. Two OUTERs at one place are two entities, each of which must draw.
    const std::string text = dxfText(
        "0=SECTION 2=BLOCKS "
        "0=BLOCK 8=0 2=RED 70=0 10=0 20=0 0=LINE 8=0 62=1 10=0 20=0 11=1 21=0 0=ENDBLK 8=0 "
        "0=BLOCK 8=0 2=OUTER 70=0 10=0 20=0 0=INSERT 8=0 2=RED 10=0 20=0 "
        "0=LINE 8=0 62=3 10=0 20=0 11=1 21=0 0=INSERT 8=0 2=RED 10=0 20=0 "
        "0=INSERT 8=0 2=RED 10=0 20=0 0=ENDBLK 8=0 0=ENDSEC "
        "0=SECTION 2=ENTITIES 0=INSERT 8=0 2=OUTER 10=0 20=0 0=INSERT 8=0 2=OUTER 10=0 20=0 "
        "0=ENDSEC 0=EOF");
    constexpr int kRed = 1;
    constexpr int kGreen = 3;
    std::map<DwgEntId, std::vector<int>> colours;
    for (const Stroke& stroke : strokesOf(text)) colours[stroke.entity].push_back(stroke.colour);
    ASSERT_EQ(colours.size(), 2u);
    for (const auto& [entity, drawn] : colours) {
        ASSERT_GE(drawn.size(), 3u) << entity;
        EXPECT_EQ(std::vector<int>(drawn.begin(), drawn.begin() + 3),
                  (std::vector<int>{kRed, kGreen, kRed}))
            << entity;
        EXPECT_EQ(drawn.back(), kRed) << entity;
    }
}

/// The lines that each entity of the top level gave the device while its copies were watched,
/// and while they were not.
struct WatchedLines {
    int watched = 0;
    int unwatched = 0;
};

std::map<DwgEntId, WatchedLines> g_watchedLines;
void (*g_deviceLineTo)(DevRecord*, Vec2) = nullptr;

void noteWatchedLine(DevRecord* dev, Vec2 point) {
    WatchedLines& lines = g_watchedLines[dev->userHandle];
    // The watch stands in the device's place while it watches.
    if (dev->ops.lineTo == noteWatchedLine) {
        ++lines.unwatched;
    } else {
        ++lines.watched;
    }
    g_deviceLineTo(dev, point);
}

TEST_F(RepeatedBlocksTest, TheDeviceIsWatchedOnlyWhileCopiesThatCanMeetAnotherAreDrawn) {
    // PLAIN holds lines only: nothing can meet its copy, so its INSERT draws unwatched. OUTER holds
    // two copies of PLAIN, which may meet, then a line of its own after them. The MINSERT's
    // cells may meet each other.
    const std::string text = dxfText(
        "0=SECTION 2=BLOCKS "
        "0=BLOCK 8=0 2=PLAIN 70=0 10=0 20=0 0=LINE 8=0 10=0 20=0 11=1 21=0 "
        "0=LINE 8=0 10=0 20=0 11=0 21=1 0=ENDBLK 8=0 "
        "0=BLOCK 8=0 2=OUTER 70=0 10=0 20=0 0=LINE 8=0 10=0 20=2 11=1 21=2 "
        "0=INSERT 8=0 2=PLAIN 10=0 20=0 0=INSERT 8=0 2=PLAIN 10=3 20=0 "
        "0=LINE 8=0 10=0 20=3 11=1 21=3 0=ENDBLK 8=0 0=ENDSEC "
        "0=SECTION 2=ENTITIES 0=INSERT 8=0 2=PLAIN 10=0 20=0 0=INSERT 8=0 2=OUTER 10=5 20=0 "
        "0=INSERT 8=0 2=PLAIN 10=0 20=5 70=2 71=2 44=2 45=2 0=ENDSEC 0=EOF");
    const Drawing dwg = load(text);
    ASSERT_TRUE(dwg);
    StrokeDevice device;
    g_watchedLines.clear();
    g_deviceLineTo = device.dev->ops.lineTo;
    device.dev->ops.lineTo = noteWatchedLine;
    ViewRecord* view = viewDwgNew(dwg.get(), device.dev, device.map);
    EXPECT_EQ(viewDwgExtents(view), DWG_OK);
    EXPECT_EQ(viewDwgDraw(view), DWG_OK);
    viewDwgFree(view);
    EXPECT_EQ(device.dev->ops.lineTo, noteWatchedLine);

    ASSERT_EQ(g_watchedLines.size(), 3u);
    const auto plain = g_watchedLines.begin();
    const auto outer = std::next(plain);
    const auto array = std::next(outer);
    EXPECT_EQ(plain->second.watched, 0);
    EXPECT_GT(plain->second.unwatched, 0);
    // The first line of OUTER comes before any copy in it; the last, after them.
    EXPECT_EQ(outer->second.unwatched, 1);
    EXPECT_GE(outer->second.watched, 2);
    EXPECT_EQ(array->second.unwatched, 0);
    EXPECT_GT(array->second.watched, 0);
}

}  // namespace
