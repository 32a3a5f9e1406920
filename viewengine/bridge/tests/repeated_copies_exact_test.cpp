// Copies of a block that lie closer than a pixel to one another show exactly the picture that
// drawing each copy gives, whatever the block holds and however the copies are turned. Each
// drawing is held against the same drawing in which every copy is a block of its own, which no
// copy can stand in for, reached through the same INSERTs.

#include <chrono>
#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/bridge/tests/pixel_counts.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"

using namespace test;

namespace {

constexpr int kPictureWidth = 900;
constexpr int kPictureHeight = 300;
constexpr int kCopies = 6;

/// The figures of the block that is copied, as `code=value` groups.
struct Figures {
    const char* what;
    const char* groups;
};

constexpr Figures kFigures[] = {
    {"lines", "0=LINE 8=0 10=0 20=0 11=0.7 21=0.3 0=LINE 8=0 10=0.1 20=0.55 11=0.9 21=0.5"},
    {"a circle", "0=CIRCLE 8=0 10=0.3 20=0.3 40=0.21"},
    {"an arc", "0=ARC 8=0 10=0.3 20=0.3 40=0.26 50=10 51=200"},
    {"a solid", "0=SOLID 8=0 10=0 20=0 11=0.4 21=0.02 12=0.05 22=0.3 13=0.43 23=0.37"},
    {"a wide polyline", "0=LWPOLYLINE 8=0 90=3 70=0 43=0.06 10=0 20=0 10=0.5 20=0.1 10=0.2 20=0.6"},
    {"points", "0=POINT 8=0 10=0.2 20=0.2 0=POINT 8=0 10=0.61 20=0.43"},
    {"a text", "0=TEXT 8=0 10=0.1 20=0.1 40=0.2 1=AB"},
    {"two colours",
     "0=LINE 8=0 62=1 10=0 20=0 11=0.7 21=0.3 0=LINE 8=0 62=3 10=0 20=0.3 11=0.7 21=0"},
    {"an ellipse", "0=ELLIPSE 8=0 10=0.4 20=0.3 11=0.3 21=0.1 40=0.4 41=0 42=6.283185307179586"},
    {"a solid hatch",
     "0=HATCH 8=0 10=0 20=0 30=0 210=0 220=0 230=1 2=SOLID 70=1 71=0 91=1 92=1 93=3 "
     "72=1 10=0 20=0 11=0.45 21=0.05 72=1 10=0.45 20=0.05 11=0.1 21=0.35 "
     "72=1 10=0.1 20=0.35 11=0 21=0 97=0 75=0 76=1 98=0"},
    {"a pattern hatch",
     "0=HATCH 8=0 10=0 20=0 30=0 210=0 220=0 230=1 2=ANSI31 70=0 71=0 91=1 92=1 93=3 "
     "72=1 10=0 20=0 11=0.45 21=0.05 72=1 10=0.45 20=0.05 11=0.1 21=0.35 "
     "72=1 10=0.1 20=0.35 11=0 21=0 97=0 75=0 76=1 52=0 41=1 77=0 78=1 "
     "53=45 43=0 44=0 45=-0.0353553 46=0.0353553 79=0 98=0"},
    {"a face",
     "0=3DFACE 8=0 10=0 20=0 30=0 11=0.5 21=0.1 31=0 12=0.4 22=0.4 32=0 13=0.1 23=0.3 33=0"},
    {"lines by block",
     "0=LINE 8=0 62=0 10=0 20=0 11=0.7 21=0.3 0=LINE 8=0 62=0 10=0 20=0.3 11=0.7 21=0"},
    {"an array", "0=INSERT 8=0 2=SUB 10=0 20=0 70=3 71=4 44=0.0013 45=0.0021"},
};

/// A block that the figures may refer to.
constexpr const char* kSubBlock =
    "0=BLOCK 8=0 2=SUB 70=0 10=0 20=0 0=CIRCLE 8=0 10=0.2 20=0.2 40=0.11 "
    "0=LINE 8=0 10=0 20=0.3 11=0.3 21=0 0=ENDBLK 8=0";

/// How each copy of a level lies in the block above it.
struct Copying {
    const char* what;
    double stepX;
    double stepY;
    double rotation;  ///< of each INSERT, in degrees
    double scaleX;
    bool isTwoColoured = false;  ///< the copies are red and green by turns
};

constexpr Copying kCopyings[] = {
    {"along x", 1, 0, 0, 1},
    {"along a slant, turned", 0.8, 0.6, 30, 1},
    {"back along x, mirrored", -1, 0.25, 0, -1},
    {"red and green by turns", 1, 0.5, 0, 1, true},
};

/// Levels of blocks, each holding `kCopies` INSERTs of the level below, each level `kCopies`
/// times closer than the one above; with `isDistinct`, every INSERT names a block of its own with
/// the same contents.
class NestText {
public:
    NestText(const Figures& figures, const Copying& copying, int levels, double topStep,
             bool isDistinct)
        : m_figures(figures),
          m_copying(copying),
          m_levels(levels),
          m_topStep(topStep),
          m_isDistinct(isDistinct) {
        blockOf(levels, "T");
    }

    std::string text() const {
        using namespace detail;
        std::string text;
        addHeader(text, 2, 2);
        beginSection(text, "BLOCKS");
        text += dxfText(kSubBlock);
        text += m_blocks;
        endSection(text);
        beginSection(text, "ENTITIES");
        addFrame(text, 2, 2);
        addInsertAt(text, m_topName, 0.5, 0.5, 0, 1);
        endSection(text);
        addGroup(text, 0, "EOF");
        return text;
    }

private:
    /// Writes the block of `level` for the copy named by `path` and answers its name.
    std::string blockOf(int level, const std::string& path) {
        using namespace detail;
        const std::string name = m_isDistinct ? "B" + path : "L" + std::to_string(level);
        if (!m_isDistinct && m_written.contains(name)) return name;
        m_written.insert(name);
        std::string body;
        if (level == 0) {
            body = dxfText(m_figures.groups);
        } else {
            double step = m_topStep;
            for (int above = level; above < m_levels; ++above) step /= kCopies;
            for (int copy = 0; copy < kCopies; ++copy) {
                const std::string below = blockOf(level - 1, path + "_" + std::to_string(copy));
                addInsertAt(body, below, copy * step * m_copying.stepX,
                            copy * step * m_copying.stepY, m_copying.rotation, m_copying.scaleX);
                if (m_copying.isTwoColoured) addGroup(body, 62, copy % 2 ? "1" : "3");
            }
        }
        beginBlock(m_blocks, name);
        m_blocks += body;
        endBlock(m_blocks);
        if (path == "T") m_topName = name;
        return name;
    }

    static void addInsertAt(std::string& text, const std::string& block, double x, double y,
                            double rotation, double scaleX) {
        using namespace detail;
        addGroup(text, 0, "INSERT");
        addGroup(text, 8, "0");
        addGroup(text, 2, block);
        addGroup(text, 10, preciseNumber(x));
        addGroup(text, 20, preciseNumber(y));
        addGroup(text, 41, preciseNumber(scaleX));
        addGroup(text, 50, preciseNumber(rotation));
    }

    const Figures& m_figures;
    const Copying& m_copying;
    int m_levels;
    double m_topStep;
    bool m_isDistinct;
    std::string m_blocks;
    std::string m_topName;
    std::set<std::string> m_written;
};

std::string nestText(const Figures& figures, const Copying& copying, int levels, double topStep,
                     bool isDistinct) {
    return NestText(figures, copying, levels, topStep, isDistinct).text();
}

/// A MINSERT of the figures; with `isDistinct`, one INSERT of a block of its own for each cell,
/// where the cell lies.
struct ArrayShape {
    const char* what;
    int columns;
    int rows;
    double columnSpacing;
    double rowSpacing;
    double rotation;
};

constexpr ArrayShape kArrays[] = {
    {"square", 16, 16, 0.0071, 0.0043, 0},
    {"turned", 15, 12, 0.009, 0.0031, 37},
    {"negative spacings", 12, 16, -0.0083, -0.0037, 0},
    {"one column", 1, 150, 0, 0.0023, 0},
    {"one row, turned", 120, 1, -0.0031, 0, 200},
};

std::string arrayText(const Figures& figures, const ArrayShape& shape, bool isDistinct) {
    using namespace detail;
    constexpr double kBaseX = 0.8;
    constexpr double kBaseY = 0.8;
    std::string text;
    addHeader(text, 2, 2);
    beginSection(text, "BLOCKS");
    text += dxfText(kSubBlock);
    const int blockCount = isDistinct ? shape.columns * shape.rows : 1;
    for (int block = 0; block < blockCount; ++block) {
        beginBlock(text, "C" + std::to_string(block));
        text += dxfText(figures.groups);
        endBlock(text);
    }
    endSection(text);
    beginSection(text, "ENTITIES");
    addFrame(text, 2, 2);
    const auto addReference = [&](int block, double x, double y) {
        addGroup(text, 0, "INSERT");
        addGroup(text, 8, "0");
        addGroup(text, 2, "C" + std::to_string(block));
        addGroup(text, 10, preciseNumber(x));
        addGroup(text, 20, preciseNumber(y));
        addGroup(text, 50, preciseNumber(shape.rotation));
    };
    if (!isDistinct) {
        addReference(0, kBaseX, kBaseY);
        addGroup(text, 70, std::to_string(shape.columns));
        addGroup(text, 71, std::to_string(shape.rows));
        addGroup(text, 44, preciseNumber(shape.columnSpacing));
        addGroup(text, 45, preciseNumber(shape.rowSpacing));
    } else {
        const double turn = shape.rotation * std::numbers::pi / 180;
        for (int column = 0; column < shape.columns; ++column) {
            for (int row = 0; row < shape.rows; ++row) {
                const double along = column * shape.columnSpacing;
                const double across = row * shape.rowSpacing;
                const double x = kBaseX + along * std::cos(turn) - across * std::sin(turn);
                const double y = kBaseY + along * std::sin(turn) + across * std::cos(turn);
                addReference(column * shape.rows + row, x, y);
            }
        }
    }
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

class RepeatedCopiesExactTest : public testing::Test {
protected:
    RepeatedCopiesExactTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    ~RepeatedCopiesExactTest() override { dwgTerm(); }

    /// The drawing's extents on a picture, as a window shows them, or `zoom` times closer.
    canvas::Image pictureOf(const std::string& text, double zoom = 1) const {
        canvas::ImageSurface surface{canvas::Image(kPictureWidth, kPictureHeight)};
        inView(text, surface, zoom, [](ViewRecord* view) { EXPECT_EQ(viewDwgDraw(view), DWG_OK); });
        return surface.image();
    }

    /// What picks of the drawing's extents, as a window shows them, find: the count of entities
    /// that each mode finds in a square of `side` pixels at each place of a grid over the
    /// world's `box`, `step` pixels apart.
    std::vector<int> picksOf(const std::string& text, const Rect2& box, Vec2 step,
                             double side) const {
        constexpr int kCapacity = 8;
        std::vector<int> counts;
        canvas::ImageSurface surface{canvas::Image(kPictureWidth, kPictureHeight)};
        inView(text, surface, 1, [&](ViewRecord* view) {
            const Vec3 corners[] = {{box.x0, box.y1, 0}, {box.x1, box.y0, 0}};
            Vec2 from{};
            Vec2 to{};
            map3DToPix(viewGetMap(view), &corners[0], &from);
            map3DToPix(viewGetMap(view), &corners[1], &to);
            for (double y = from.y; y < to.y; y += step.y) {
                for (double x = from.x; x < to.x; x += step.x) {
                    const Rect2 square{x, y, x + side, y + side};
                    for (const int mode : {PICK_TOUCHING, PICK_INSIDE}) {
                        DwgEntId ids[kCapacity] = {};
                        int32_t viewports[kCapacity] = {};
                        counts.push_back(
                            viewPickByRect(view, mode, &square, kCapacity, ids, viewports));
                    }
                }
            }
        });
        return counts;
    }

    /// Runs `work` on a view of the drawing's extents on the surface, or `zoom` times closer.
    template <class Work>
    void inView(const std::string& text, canvas::ImageSurface& surface, double zoom,
                Work work) const {
        const std::string path = folder.write("drawing.dxf", text);
        const Drawing dwg(dxfLoad(path.c_str(), nullptr, 0));
        EXPECT_TRUE(dwg);
        if (!dwg) return;
        dwgSetLayerFilter(dwg.get(), DWG_FILTER_OFF_LAYERS | DWG_FILTER_FROZEN_LAYERS);
        dwgDrawingExtents(dwg.get());
        const devWINLocal local{&surface, {0, 0, kPictureWidth - 1, kPictureHeight - 1}};
        DevRecord* dev = devWINNew(&local);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 window{0, 0, kPictureWidth - 1, kPictureHeight - 1};
        mapSetWindow(map, &window);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        if (zoom != 1) {
            EXPECT_EQ(mapZoomFactor(map, zoom), DWG_OK);
        }
        work(view);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    ScratchFolder folder;
};

constexpr Figures kNoFigures{"nothing", ""};

TEST_F(RepeatedCopiesExactTest, NestedCopiesShowWhatEveryCopyDrawnAloneShows) {
    // The top level's copies lie a few pixels apart, the next under one, the last far under one.
    constexpr int kLevels = 3;
    constexpr double kTopStep = 0.061;
    const int frameInk = inkedPixels(pictureOf(nestText(kNoFigures, kCopyings[0], 1, 1, false)));
    for (const Figures& figures : kFigures) {
        for (const Copying& copying : kCopyings) {
            const canvas::Image picture =
                pictureOf(nestText(figures, copying, kLevels, kTopStep, false));
            const canvas::Image plain =
                pictureOf(nestText(figures, copying, kLevels, kTopStep, true));
            EXPECT_GT(inkedPixels(plain), frameInk) << figures.what << ", " << copying.what;
            EXPECT_EQ(differingPixels(picture, plain), 0) << figures.what << ", " << copying.what;
        }
    }
}

TEST_F(RepeatedCopiesExactTest, PicksOfNestedCopiesFindWhatPicksOfEveryCopyDrawnAloneFind) {
    // Copies a few pixels apart holding copies under a pixel apart, picked with squares whose
    // edges fall at every share of a pixel across them.
    constexpr int kLevels = 2;
    constexpr double kTopStep = 0.061;
    constexpr Rect2 kAround{0.3, 0.45, 1.8, 1.2};
    constexpr Vec2 kStep{1.93, 19.7};
    constexpr double kSide = 3.1;
    // Lines, a text, and an array inside the copies.
    const Figures* picked[] = {&kFigures[0], &kFigures[6], &kFigures[13]};
    for (const Figures* figures : picked) {
        for (const Copying& copying : {kCopyings[0], kCopyings[1]}) {
            const std::vector<int> found = picksOf(
                nestText(*figures, copying, kLevels, kTopStep, false), kAround, kStep, kSide);
            const std::vector<int> plain = picksOf(
                nestText(*figures, copying, kLevels, kTopStep, true), kAround, kStep, kSide);
            EXPECT_GT(std::ranges::count(plain, 0), 0) << figures->what << ", " << copying.what;
            EXPECT_GT(std::ranges::count(plain, 1), 0) << figures->what << ", " << copying.what;
            EXPECT_EQ(found, plain) << figures->what << ", " << copying.what;
        }
    }
}

TEST_F(RepeatedCopiesExactTest, CopiesThatTheViewCutsShowWhatEveryCopyDrawnAloneShows) {
    // Closer in, the edges of the view cut across the copies.
    constexpr int kLevels = 3;
    constexpr double kTopStep = 0.061;
    constexpr double kZoom = 3.3;
    for (const Figures& figures : kFigures) {
        for (const Copying& copying : {kCopyings[0], kCopyings[1]}) {
            const canvas::Image picture =
                pictureOf(nestText(figures, copying, kLevels, kTopStep, false), kZoom);
            const canvas::Image plain =
                pictureOf(nestText(figures, copying, kLevels, kTopStep, true), kZoom);
            EXPECT_EQ(differingPixels(picture, plain), 0) << figures.what << ", " << copying.what;
        }
    }
}

TEST_F(RepeatedCopiesExactTest, BillionsOfCopiesThatTheViewCutsShowTheirPictureInBoundedWork) {
    // The line of each copy, and the circle of each cell, reach beyond the edges of the view. The
    // plain array's circles take every place of the big one's upper cells.
    constexpr double kZoom = 4;
    constexpr int kPlainSide = 130;
    constexpr int kCellsPerPlainCell = (kLargestArraySide - 1) / (kPlainSide - 1);
    const struct {
        std::string drawing;
        std::string plain;
    } cases[] = {
        {subPixelNestDxf(8, 1e-4), subPixelNestPlainDxf(4, 1e-4)},
        {spacedArrayDxf(kLargestArraySide, 1e-9),
         spacedArrayPlainDxf(kPlainSide, kCellsPerPlainCell * 1e-9)},
    };
    for (const auto& [drawing, plain] : cases) {
        const auto started = std::chrono::steady_clock::now();
        const canvas::Image picture = pictureOf(drawing, kZoom);
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(differingPixels(picture, pictureOf(plain, kZoom)), 0);
        EXPECT_LT(took, kBoundedPictureTime);
    }
}

TEST_F(RepeatedCopiesExactTest, TheCellsOfAnArrayShowWhatEveryCellDrawnAloneShows) {
    const int frameInk = inkedPixels(pictureOf(arrayText(kNoFigures, kArrays[0], false)));
    for (const Figures& figures : kFigures) {
        for (const ArrayShape& shape : kArrays) {
            const canvas::Image picture = pictureOf(arrayText(figures, shape, false));
            const canvas::Image plain = pictureOf(arrayText(figures, shape, true));
            EXPECT_GT(inkedPixels(plain), frameInk) << figures.what << ", " << shape.what;
            EXPECT_EQ(differingPixels(picture, plain), 0) << figures.what << ", " << shape.what;
        }
    }
}

}  // namespace

namespace {

constexpr const char* kDashedLinetype =
    "0=SECTION 2=TABLES 0=TABLE 2=LTYPE 70=1 0=LTYPE 2=DASHED 70=0 3=dashes 72=65 73=2 "
    "40=0.03 49=0.02 49=-0.01 0=ENDTAB 0=ENDSEC";

/// A block ROW of `kCopies` INSERTs of the figures' block, each `step` from the last; with
/// `isDistinct`, each of a block of its own with the same figures.
void addRowOfCopies(std::string& text, const std::string& figures, Vec2 step, bool isDistinct) {
    using namespace detail;
    const int leafCount = isDistinct ? kCopies : 1;
    for (int leaf = 0; leaf < leafCount; ++leaf) {
        beginBlock(text, "LEAF" + std::to_string(leaf));
        text += dxfText(figures.c_str());
        endBlock(text);
    }
    beginBlock(text, "ROW");
    for (int copy = 0; copy < kCopies; ++copy) {
        addGroup(text, 0, "INSERT");
        addGroup(text, 8, "0");
        addGroup(text, 2, "LEAF" + std::to_string(isDistinct ? copy : 0));
        addGroup(text, 10, preciseNumber(copy * step.x));
        addGroup(text, 20, preciseNumber(copy * step.y));
    }
    endBlock(text);
}

/// One INSERT of the ROW at (`place`, `place`).
void addRowAt(std::string& text, double place) {
    using namespace detail;
    addGroup(text, 0, "INSERT");
    addGroup(text, 8, "0");
    addGroup(text, 2, "ROW");
    addGroup(text, 10, preciseNumber(place));
    addGroup(text, 20, preciseNumber(place));
}

/// Copies of a block far from the origin, each a share of a pixel from the last: the matrices
/// that place them differ by less than the rounding of their largest entry.
std::string farCopiesText(const char* figures, double origin, double step, bool isDistinct) {
    using namespace detail;
    std::string text;
    beginSection(text, "HEADER");
    addGroup(text, 9, "$EXTMIN");
    addGroup(text, 10, preciseNumber(origin - 1));
    addGroup(text, 20, preciseNumber(origin - 1));
    addGroup(text, 9, "$EXTMAX");
    addGroup(text, 10, preciseNumber(origin + 3));
    addGroup(text, 20, preciseNumber(origin + 2));
    endSection(text);
    text += dxfText(kDashedLinetype);
    beginSection(text, "BLOCKS");
    text += dxfText(kSubBlock);
    constexpr double kSlope = 0.7;
    addRowOfCopies(text, figures, {step, step * kSlope}, isDistinct);
    endSection(text);
    beginSection(text, "ENTITIES");
    addLine(text, origin - 1, origin - 1, origin + 3, origin + 2);
    addRowAt(text, origin);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

TEST_F(RepeatedCopiesExactTest, CopiesFarFromTheOriginShowWhatEveryCopyDrawnAloneShows) {
    constexpr const char* kFarFigures =
        "0=ARC 8=0 10=1 20=0.5 40=0.45 50=0 51=350 0=ARC 8=0 10=1.5 20=0.7 40=0.33 50=20 51=300 "
        "0=TEXT 8=0 10=0.1 20=0.1 40=0.3 1=AB "
        "0=LINE 8=0 6=DASHED 10=0 20=0 11=2.7 21=1.3 0=LINE 8=0 6=DASHED 10=0 20=1 11=2.9 21=0.1";
    const struct {
        double origin;
        double step;
    } cases[] = {{1e6, 1e-6}, {1e7, 1e-5}, {1e8, 1e-4}, {1e8, 3e-5}};
    for (const auto& [origin, step] : cases) {
        const canvas::Image picture = pictureOf(farCopiesText(kFarFigures, origin, step, false));
        const canvas::Image plain = pictureOf(farCopiesText(kFarFigures, origin, step, true));
        EXPECT_EQ(differingPixels(picture, plain), 0) << origin << ", " << step;
    }
}

/// Lines at two thousand places, spread over `unit`, in a block copied six times `step` apart:
/// the drawing is four units wide.
std::string smallCopiesText(double unit, double step, bool isDistinct) {
    using namespace detail;
    constexpr int kLines = 2000;
    constexpr double kGoldenShare = 0.61803398875;
    std::string figures;
    for (int line = 0; line < kLines; ++line) {
        const double x = std::fmod(line * kGoldenShare, 1.0) * 2 * unit;
        const double top = unit * (0.3 + 0.3 * line / kLines);
        figures += "0=LINE 8=0 10=" + preciseNumber(x) + " 20=0 11=" + preciseNumber(x) +
                   " 21=" + preciseNumber(top) + " ";
    }
    std::string text;
    beginSection(text, "BLOCKS");
    addRowOfCopies(text, figures, {step, 0}, isDistinct);
    endSection(text);
    beginSection(text, "ENTITIES");
    addLine(text, -unit, -unit, 3 * unit, 2 * unit);
    addRowAt(text, 0);
    endSection(text);
    addGroup(text, 0, "EOF");
    return text;
}

TEST_F(RepeatedCopiesExactTest, CopiesOfADrawingInSmallUnitsShowWhatEveryCopyDrawnAloneShows) {
    // The copies lie a trillionth of a unit apart: a ten-thousandth of a pixel, and more, where
    // the drawing is a millionth of a unit wide or less. Their placements differ by far less
    // than their scale.
    constexpr double kStep = 0.6e-12;
    for (const double unit : {1e-6, 1e-7}) {
        const canvas::Image picture = pictureOf(smallCopiesText(unit, kStep, false));
        const canvas::Image plain = pictureOf(smallCopiesText(unit, kStep, true));
        EXPECT_GT(inkedPixels(plain), 0) << unit;
        EXPECT_EQ(differingPixels(picture, plain), 0) << unit;
    }
}

}  // namespace
