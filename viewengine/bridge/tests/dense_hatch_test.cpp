// A hatch whose lines lie closer than the device's pixels fills the display list with the area
// that they cover, not with the lines; one whose lines lie apart still files each line.

#include <chrono>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "database/annotation/tests/nested_squares_hatch.h"
#include "database/core/database_impl.h"
#include "database/include/hatch.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "platform/canvas/image_surface.h"
#include "viewengine/bridge/tests/bridge_fixture.h"
#include "viewengine/bridge/tests/pixel_counts.h"
#include "viewengine/render/tests/filed_figures.h"

using namespace test;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kDxfPrecision = 16;

class DenseHatchTest : public testing::Test {
protected:
    DenseHatchTest() {
        dwgSetModuleFileDir((platform::programFolder() + "/").c_str());
        dwgInit();
    }
    ~DenseHatchTest() override { dwgTerm(); }

    /// A drawing of one hatch of nested squares, read back as the viewer reads it; see
    /// `squaresOf` for `sparseRatio`.
    Drawing nestedSquares(int loops, double spacing, double sparseRatio = 0) const {
        const std::string path = folder.file("squares.dxf");
        {
            KxDbDatabase db;
            {
                const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                             KxDb::kForWrite);
                const KxDbOpened<KxDbHatch> hatch(squaresOf(loops, spacing, sparseRatio));
                EXPECT_EQ(space->appendKxDbEntity(hatch.get()), Ozra::eOk);
            }
            EXPECT_EQ(db.updateExt(), Ozra::eOk);
            EXPECT_EQ(db.dxfOut(path.c_str(), kDxfPrecision), Ozra::eOk);
        }
        DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
        if (dwg) dwgDrawingExtents(dwg);
        return Drawing(dwg);
    }

    /// The figures that the display list holds after the drawing's first picture at its
    /// extents, each line filed on its own counted once, and how long that picture took.
    int figuresOf(const Drawing& dwg, double& seconds) const {
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const VelithDevLocal local{&surface, &surface, &surface, {0, 0, kWidth, kHeight},
                                   0,        0,        nullptr};
        DevRecord* dev = devVelithNew(&local);
        EXPECT_TRUE(dev);
        if (!dev) return -1;
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{0, 0, kWidth, kHeight};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        const auto start = std::chrono::steady_clock::now();
        VelithDLSetPopulate(view, 1);
        VelithDLSetValid(view, 0);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        VelithDLSetValid(view, 1);
        VelithDLSetPopulate(view, 0);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int figures = filedFigures(dev);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
        return figures;
    }

    /// The picture of the drawing at its extents on a window surface whose pen is `penPixels`
    /// wide in every colour.
    canvas::Image pictureOf(const Drawing& dwg, int penPixels) const {
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const devWINLocal local{&surface, {0, 0, kWidth, kHeight}};
        DevRecord* dev = devWINNew(&local);
        EXPECT_TRUE(dev);
        if (!dev) return {};
        const float inches = float(penPixels) / float(surface.resolution());
        for (int colour = 0; colour < DEV_COLOUR_COUNT; ++colour)
            devSetPenWidth(dev, colour, inches);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{0, 0, kWidth, kHeight};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        EXPECT_EQ(viewDwgDraw(view), DWG_OK);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
        return surface.image();
    }

    /// Runs `use` on a view of the drawing at its extents on a window surface.
    template <class Use>
    void inExtentsView(const Drawing& dwg, Use use) const {
        canvas::ImageSurface surface{canvas::Image(kWidth + 1, kHeight + 1)};
        const devWINLocal local{&surface, {0, 0, kWidth, kHeight}};
        DevRecord* dev = devWINNew(&local);
        ASSERT_TRUE(dev);
        MapRecord* map = mapNew3D(nullptr, devGetMap(dev));
        const Rect2 whole{0, 0, kWidth, kHeight};
        mapSetWindow(map, &whole);
        ViewRecord* view = viewDwgNew(dwg.get(), dev, map);
        EXPECT_EQ(viewDwgExtents(view), DWG_OK);
        use(view, map);
        viewDwgFree(view);
        mapFree(map);
        devFree(dev);
    }

    /// How many entities a pick of `side` pixels finds at each point, in the drawing at its
    /// extents on a window surface.
    std::vector<int> picksAt(const Drawing& dwg, const std::vector<Vec2>& points,
                             double side) const {
        std::vector<int> hits;
        inExtentsView(dwg, [&](ViewRecord* view, MapRecord*) {
            for (const Vec2& point : points) {
                constexpr int kCapacity = 4;
                DwgEntId ids[kCapacity] = {};
                int32_t viewports[kCapacity] = {};
                hits.push_back(viewPickByPoint(view, &point, side, kCapacity, ids, viewports));
            }
        });
        return hits;
    }

    /// Where a snap of `mode` in an aperture of `side` pixels takes each point, in the drawing
    /// at its extents on a window surface; none where nothing is snapped to.
    std::vector<std::optional<Vec3>> snapsAt(const Drawing& dwg, const std::vector<Vec2>& points,
                                             int mode, double side) const {
        std::vector<std::optional<Vec3>> snaps;
        inExtentsView(dwg, [&](ViewRecord* view, MapRecord* map) {
            for (const Vec2& point : points) {
                // Room for every line of a hatch drawn as LINEs that the aperture meets.
                constexpr int kCapacity = 4096;
                std::vector<DwgEntId> ids(kCapacity);
                std::vector<int32_t> viewports(kCapacity);
                SnapRequest request{};
                request.mode = uint16_t(mode);
                request.cursorPixel = point;
                mapPixTo3D(map, &point, &request.pickPoint);
                request.aperture = int32_t(side);
                const double half = side / 2;
                request.pickRect = {point.x - half, point.y - half, point.x + half, point.y + half};
                const int hits = viewPickByRect(view, PICK_TOUCHING, &request.pickRect, kCapacity,
                                                ids.data(), viewports.data());
                const int count = std::min(hits, kCapacity);
                const bool snapped = viewPickSnapByList(view, &request, nullptr, count, ids.data(),
                                                        viewports.data()) == 1;
                snaps.push_back(snapped ? std::optional(request.snapPoint) : std::nullopt);
            }
        });
        return snaps;
    }

    /// The hatch of nested squares; with a `sparseRatio`, its pattern has a second family across
    /// the first, its lines that many times as far apart.
    KxDbHatch* squaresOf(int loops, double spacing, double sparseRatio) const {
        KxDbHatch* hatch = nestedSquaresHatch(loops, spacing);
        if (sparseRatio == 0) return hatch;
        EXPECT_TRUE(
            setDenseAndSparsePattern(*hatch, folder.path(), spacing, sparseRatio, isSparseFirst));
        return hatch;
    }

    /// The same hatch as LINEs, one for each of its lines, read back as the viewer reads it.
    Drawing nestedSquaresAsLines(int loops, double spacing, double sparseRatio = 0) const {
        const std::string path = folder.file("lines.dxf");
        {
            KxDbDatabase db;
            {
                const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                             KxDb::kForWrite);
                const std::unique_ptr<KxDbHatch> hatch(squaresOf(loops, spacing, sparseRatio));
                EXPECT_EQ(hatch->evaluateHatch(), Ozra::eOk);
                KxDbVoidPtrArray lines;
                EXPECT_EQ(hatch->explode(lines), Ozra::eOk);
                for (void* line : lines) {
                    const KxDbOpened<KxDbEntity> opened(static_cast<KxDbEntity*>(line));
                    EXPECT_EQ(space->appendKxDbEntity(opened.get()), Ozra::eOk);
                }
            }
            EXPECT_EQ(db.updateExt(), Ozra::eOk);
            EXPECT_EQ(db.dxfOut(path.c_str(), kDxfPrecision), Ozra::eOk);
        }
        DwgRecord* dwg = dxfLoad(path.c_str(), nullptr, 0);
        if (dwg) dwgDrawingExtents(dwg);
        return Drawing(dwg);
    }

    ScratchFolder folder;
    /// Whether the sparse family of a pattern of two comes before the dense one.
    bool isSparseFirst = false;
};

int inkOf(const canvas::Image& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ink += image.at(x, y) != image.at(0, 0) ? 1 : 0;
    }
    return ink;
}

TEST_F(DenseHatchTest, AThousandIslandsFileTheirAreaAtOnce) {
    // Some 140 million hatch lines, a thousandth of a pixel apart.
    constexpr double kMostSeconds = 20;
    const Drawing dwg = nestedSquares(kMostNestedLoops, kNestedHatchSpacing);
    ASSERT_TRUE(dwg);
    double seconds = 0;
    const int figures = figuresOf(dwg, seconds);
    EXPECT_GT(figures, 0);
    // Each ring is a face of a few triangles.
    EXPECT_LE(figures, 8 * kMostNestedLoops);
    EXPECT_LT(seconds, kMostSeconds);
}

TEST_F(DenseHatchTest, LinesThatLieApartAreFiledOneByOne) {
    // Lines some ten pixels apart, on two rings and a square in the middle.
    constexpr int kLoops = 3;
    constexpr double kSpacing = 30;
    const Drawing dwg = nestedSquares(kLoops, kSpacing);
    ASSERT_TRUE(dwg);
    KxDbHatch* made = nestedSquaresHatch(kLoops, kSpacing);
    ASSERT_EQ(made->evaluateHatch(), Ozra::eOk);
    const int lines = made->numHatchLines();
    delete made;
    double seconds = 0;
    EXPECT_GE(figuresOf(dwg, seconds), lines);
}

TEST_F(DenseHatchTest, AWidePenReachesAsFarAsTheLinesDo) {
    // Rings of 1 unit among gaps of 1, about two pixels each; lines a tenth of a pixel apart,
    // drawn with a pen of five pixels.
    constexpr int kLoops = 3;
    constexpr double kSpacing = 0.2;
    constexpr int kPenPixels = 5;
    const Drawing hatch = nestedSquares(kLoops, kSpacing);
    const Drawing lines = nestedSquaresAsLines(kLoops, kSpacing);
    ASSERT_TRUE(hatch);
    ASSERT_TRUE(lines);
    const canvas::Image area = pictureOf(hatch, kPenPixels);
    const canvas::Image drawn = pictureOf(lines, kPenPixels);
    const int ink = inkOf(drawn);
    ASSERT_GT(ink, 0);
    // A few pixels at the corners may differ; without the pen's reach a strip along every side
    // would, some three in a thousand of the ink.
    constexpr int kPartsOfInk = 1000;
    EXPECT_LT(differingPixels(area, drawn), ink / kPartsOfInk);
    EXPECT_LT(std::abs(inkOf(area) - ink), ink / kPartsOfInk);
}

TEST_F(DenseHatchTest, ADenseFamilyBesideASparseOneFilesItsAreaAndTheSparseLines) {
    // A thousand islands whose first family has some 140 million lines, a three hundredth of a
    // pixel apart, and whose second family lies some fifteen pixels apart.
    constexpr double kMostSeconds = 20;
    constexpr double kSparseRatio = 5000;
    const Drawing dwg = nestedSquares(kMostNestedLoops, kNestedHatchSpacing, kSparseRatio);
    ASSERT_TRUE(dwg);
    // The sparse family alone, as lines.
    const std::unique_ptr<KxDbHatch> sparse(
        nestedSquaresHatch(kMostNestedLoops, kNestedHatchSpacing * kSparseRatio));
    sparse->setPatternAngle(3 * std::numbers::pi / 4);
    ASSERT_EQ(sparse->evaluateHatch(), Ozra::eOk);
    const int sparseLines = sparse->numHatchLines();
    ASSERT_GT(sparseLines, 0);
    double seconds = 0;
    const int figures = figuresOf(dwg, seconds);
    // Each ring a face of a few triangles, and the sparse lines, some of which are within a
    // pixel of one drawn before them.
    EXPECT_GT(figures, 8 * kMostNestedLoops);
    EXPECT_LE(figures, 8 * kMostNestedLoops + sparseLines);
    EXPECT_LT(seconds, kMostSeconds);
}

TEST_F(DenseHatchTest, ADenseFamilyBesideASparseOneShowsWhatItsLinesShow) {
    // Lines a tenth of a pixel apart across lines some fifteen pixels apart, on two rings of
    // about two pixels and a square in the middle; the pen one pixel and five pixels wide.
    // Either family may come first in the pattern.
    constexpr int kLoops = 3;
    constexpr double kSpacing = 0.2;
    constexpr double kSparseRatio = 250;
    std::optional<int> firstFigures;
    for (const bool sparseFirst : {false, true}) {
        SCOPED_TRACE(sparseFirst);
        isSparseFirst = sparseFirst;
        const Drawing hatch = nestedSquares(kLoops, kSpacing, kSparseRatio);
        const Drawing lines = nestedSquaresAsLines(kLoops, kSpacing, kSparseRatio);
        ASSERT_TRUE(hatch);
        ASSERT_TRUE(lines);
        for (const int penPixels : {1, 5}) {
            SCOPED_TRACE(penPixels);
            const canvas::Image area = pictureOf(hatch, penPixels);
            const canvas::Image drawn = pictureOf(lines, penPixels);
            const int ink = inkOf(drawn);
            ASSERT_GT(ink, 0);
            // Where the dense lines end, a thin line leaves out its last pixel and the area does
            // not.
            constexpr int kPartsOfInk = 100;
            EXPECT_LT(differingPixels(area, drawn), ink / kPartsOfInk);
        }
        // The area and the sparse lines, filed alike in either order.
        double seconds = 0;
        const int figures = figuresOf(hatch, seconds);
        EXPECT_EQ(figures, firstFigures.value_or(figures));
        firstFigures = figures;
    }
}

/// Points over the whole picture and a margin around it, off the pixels' grid.
std::vector<Vec2> pickGrid() {
    constexpr double kStep = 23.3;
    constexpr double kMargin = 30;
    std::vector<Vec2> points;
    for (double y = -kMargin; y < kHeight + kMargin; y += kStep) {
        for (double x = -kMargin; x < kWidth + kMargin; x += kStep) points.push_back({x, y});
    }
    return points;
}

/// Whether each pick finds the hatch just where it finds some of the hatch's lines as LINEs.
void expectPicksOfLines(const std::vector<int>& ofHatch, const std::vector<int>& ofLines,
                        const std::vector<Vec2>& points) {
    ASSERT_EQ(ofHatch.size(), points.size());
    ASSERT_EQ(ofLines.size(), points.size());
    int found = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        SCOPED_TRACE(testing::Message() << points[k].x << ", " << points[k].y);
        const bool hatchFound = ofHatch[k] > 0;
        EXPECT_EQ(hatchFound, ofLines[k] > 0);
        found += hatchFound ? 1 : 0;
    }
    EXPECT_GT(found, 0);
    EXPECT_LT(found, int(points.size()));
}

// At its extents the outermost square spans pixels 100 to 700 across and 0 to 600 down.
constexpr int kLoops = 3;
constexpr double kPickSide = 4;

TEST_F(DenseHatchTest, APickFindsSparseLinesOneByOne) {
    // Lines some ten pixels apart: most picks fall between them.
    constexpr double kSpacing = 30;
    const Drawing hatch = nestedSquares(kLoops, kSpacing);
    const Drawing lines = nestedSquaresAsLines(kLoops, kSpacing);
    ASSERT_TRUE(hatch);
    ASSERT_TRUE(lines);
    const std::vector<Vec2> points = pickGrid();
    expectPicksOfLines(picksAt(hatch, points, kPickSide), picksAt(lines, points, kPickSide),
                       points);
}

TEST_F(DenseHatchTest, APickFindsDenseLinesWhereTheirAreaIs) {
    // Lines some sixteenth of a pixel apart; picks inside, outside and across the outer square's
    // sides and corner.
    constexpr double kSpacing = 0.2;
    const Drawing hatch = nestedSquares(kLoops, kSpacing);
    const Drawing lines = nestedSquaresAsLines(kLoops, kSpacing);
    ASSERT_TRUE(hatch);
    ASSERT_TRUE(lines);
    const std::vector<Vec2> points{{95, 300},      {98.5, 300}, {101.5, 300}, {105, 300},
                                   {400, 300},     {750, 300},  {400, -5},    {400, 1.5},
                                   {698.5, 598.5}, {703, 603},  {400, 650}};
    expectPicksOfLines(picksAt(hatch, points, kPickSide), picksAt(lines, points, kPickSide),
                       points);
}

TEST_F(DenseHatchTest, ASnapOnDenseLinesTakesThePointsThatTheLinesGive) {
    // Lines some third of a pixel apart, snapped to inside, outside and across the outer square's
    // sides and corners, and in the middle; the same lines as LINEs are snapped to one by one.
    constexpr double kSpacing = 1;
    constexpr double kAperture = 10;
    constexpr double kWorldPerPixel = 2 * kOuterHalfSize / kHeight;
    const Drawing hatch = nestedSquares(kLoops, kSpacing);
    const Drawing lines = nestedSquaresAsLines(kLoops, kSpacing);
    ASSERT_TRUE(hatch);
    ASSERT_TRUE(lines);
    const std::vector<Vec2> points{{95, 300},  {101.5, 300}, {105, 300}, {400, 300},
                                   {750, 300}, {400, -5},    {400, 1.5}, {698.5, 598.5},
                                   {703, 603}, {106, 5},     {400, 650}};
    const int modes[] = {SNAP_ENDPOINT, SNAP_ENDPOINT | SNAP_CENTRE, SNAP_MIDPOINT, SNAP_NEAREST};
    for (const int mode : modes) {
        const auto ofHatch = snapsAt(hatch, points, mode, kAperture);
        const auto ofLines = snapsAt(lines, points, mode, kAperture);
        ASSERT_EQ(ofHatch.size(), points.size());
        ASSERT_EQ(ofLines.size(), points.size());
        for (size_t k = 0; k < points.size(); ++k) {
            SCOPED_TRACE(testing::Message()
                         << "mode " << mode << " at " << points[k].x << ", " << points[k].y);
            ASSERT_EQ(ofHatch[k].has_value(), ofLines[k].has_value());
            if (!ofHatch[k]) continue;
            const Vec3 apart = *ofHatch[k] - *ofLines[k];
            EXPECT_LE(std::hypot(apart.x, apart.y, apart.z), kWorldPerPixel);
        }
    }
    // Beside a corner of the outer loop, the corner itself.
    const auto atCorner = snapsAt(hatch, {{703, 603}}, SNAP_ENDPOINT, kAperture);
    ASSERT_EQ(atCorner.size(), 1u);
    ASSERT_TRUE(atCorner[0]);
    EXPECT_NEAR(atCorner[0]->x, kOuterHalfSize, 1e-9);
    EXPECT_NEAR(atCorner[0]->y, -kOuterHalfSize, 1e-9);
}

TEST_F(DenseHatchTest, APickOfAThousandIslandsTestsTheirArea) {
    // Some 140 million hatch lines; the pick that met each of them took minutes.
    constexpr double kMostSeconds = 20;
    const Drawing dwg = nestedSquares(kMostNestedLoops, kNestedHatchSpacing);
    ASSERT_TRUE(dwg);
    const std::vector<Vec2> points{{kWidth / 2.0, kHeight / 2.0}, {110, 20}, {20, 20}};
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int> hits = picksAt(dwg, points, kPickSide);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(hits, (std::vector<int>{1, 1, 0}));
    EXPECT_LT(seconds, kMostSeconds);
}

}  // namespace
