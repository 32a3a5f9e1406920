// Drawings that ask for billions of lines show and print at once, and exactly as their plain
// versions do.

#include <QElapsedTimer>
#include <QImage>
#include <QPrinter>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "database/annotation/tests/nested_squares_hatch.h"
#include "database/core/database_impl.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "database/include/viewport_table.h"
#include "geometry/foundation/context.h"
#include "tests/road/tests/road_pictures.h"
#include "viewengine/bridge/tests/repeated_blocks_dxf.h"
#include "viewengine/include/display_list.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/resources/command_ids.h"

namespace test {
namespace {

/// A print of the drawings asks for 10^10 lines: far less than this says that the work was
/// bounded by what the page can show.
constexpr qint64 kMostPrintMilliseconds = 30'000;
constexpr int kRasterDotsPerInch = 100;
constexpr int kDxfPrecision = 16;

struct Repeated {
    const char* name;
    std::string drawing;
    std::string plain;
};

/// A plain array of this side takes the corners of the largest one, and every 254th cell
/// between them.
constexpr int kPlainArraySide = 130;
constexpr int kCellsPerPlainCell = (kLargestArraySide - 1) / (kPlainArraySide - 1);
constexpr double kSubPixelSpacing = 1e-9;
/// The nest's steps run from this down to a ten-millionth of it.
constexpr double kSubPixelTopStep = 1e-4;
/// The plain version of the nest has its upper levels: its copies lie closer than the page's
/// dots, and those of the lower levels fill the gaps between them closer still.
constexpr int kSubPixelLevels = 8;
constexpr int kSubPixelPlainLevels = 4;

/// Drawings whose copies lie on one another.
std::vector<Repeated> repeatedDrawings() {
    return {{"nested8", nestedBlocksDxf(8), nestedBlocksPlainDxf(8)},
            {"nested10", nestedBlocksDxf(10), nestedBlocksPlainDxf(10)},
            {"stacked", stackedArrayDxf(kLargestArraySide), stackedArrayPlainDxf()}};
}

/// Drawings whose copies lie apart, closer than a dot of the page.
std::vector<Repeated> subPixelDrawings() {
    return {{"subpixel-nested", subPixelNestDxf(kSubPixelLevels, kSubPixelTopStep),
             subPixelNestPlainDxf(kSubPixelPlainLevels, kSubPixelTopStep)},
            {"subpixel-array", spacedArrayDxf(kLargestArraySide, kSubPixelSpacing),
             spacedArrayPlainDxf(kPlainArraySide, kCellsPerPlainCell * kSubPixelSpacing)}};
}

class BoundedWork : public RoadPicturesTest {
protected:
    /// What the window shows of the drawing at its extents, and after each step of a walk through
    /// it: a zoom in, a zoom out, a pan by a share of the window, a rebuilt display list, and a
    /// paint with nothing changed. `drawnAnew` rebuilds the list before each picture, so that
    /// none is a replay.
    std::vector<canvas::Image> walked(const std::string& path, bool drawnAnew) {
        CQvView& view = open(path);
        std::vector<canvas::Image> pictures;
        const auto take = [&] {
            QCoreApplication::processEvents();
            if (drawnAnew) run(cmd::kRebuild);
            QCoreApplication::processEvents();
            view.viewport()->repaint();
            const canvas::Image& pixels = view.windowImage().image();
            pictures.push_back(pixels.copy(pixels.bounds()));
        };
        for (const cmd::Id step : {cmd::kZoomExtents, cmd::kZoomIn, cmd::kZoomOut}) {
            run(step);
            take();
        }
        Rect2 window = windowOf(view);
        const double across = (window.x1 - window.x0) * kPanShare;
        const double up = (window.y1 - window.y0) * kPanShare;
        window = {window.x0 + across, window.y0 + up, window.x1 + across, window.y1 + up};
        mapSetWindow(view.GetEngView()->viewMap, &window);
        view.Redraw();
        take();
        run(cmd::kRebuild);
        take();
        take();
        return pictures;
    }

    /// Pans by a share of the window that is no whole number of pixels.
    static constexpr double kPanShare = 0.1037;
};

TEST_F(BoundedWork, TheWindowShowsWhatThePlainVersionShows) {
    for (const Repeated& repeated : repeatedDrawings()) {
        const canvas::Image drawing = shown(write(repeated.name, repeated.drawing));
        const canvas::Image plain =
            shown(write(std::string(repeated.name) + "-plain", repeated.plain));
        EXPECT_TRUE(isSame(drawing, plain)) << repeated.name;
    }
}

TEST_F(BoundedWork, TheWindowShowsCopiesCloserThanTheListsUnitsAsTheirPlainVersionShowsThem) {
    // The display list files coordinates in units of about a billionth of the drawing: copies
    // closer than that are drawn once for each unit and pixel that they fall in.
    constexpr double kTopStep = 1e-9;
    constexpr int kLevels = 4;
    constexpr int kSide = 60;
    constexpr double kSpacing = 1e-11;
    const Repeated drawings[] = {
        {"close-nested", subPixelNestDxf(kLevels, kTopStep),
         subPixelNestPlainDxf(kLevels, kTopStep)},
        {"close-array", spacedArrayDxf(kSide, kSpacing), spacedArrayPlainDxf(kSide, kSpacing)}};
    for (const Repeated& repeated : drawings) {
        const canvas::Image drawing = shown(write(repeated.name, repeated.drawing));
        const canvas::Image plain =
            shown(write(std::string(repeated.name) + "-plain", repeated.plain));
        EXPECT_TRUE(isSame(drawing, plain)) << repeated.name;
    }
}

TEST_F(BoundedWork, TheWindowShowsCopiesCloserThanAPixelAsThePlainVersionAfterEveryZoomAndPan) {
    // The copies lie closer than a pixel and farther apart than the display list's units, so
    // the list holds only what the window shows, and every other window is drawn anew. The nest
    // of 10^8 copies against its upper levels; the smaller ones against every copy drawn. The
    // plain versions are drawn anew for each picture too: a list replays a circle from its own
    // units, which may light other pixels than drawing it does.
    constexpr int kSmallLevels = 4;
    constexpr int kSmallSide = 60;
    constexpr double kSmallSpacing = 1e-5;
    const Repeated drawings[] = {subPixelDrawings().front(),
                                 {"small-nested", subPixelNestDxf(kSmallLevels, kSubPixelTopStep),
                                  subPixelNestPlainDxf(kSmallLevels, kSubPixelTopStep)},
                                 {"small-array", spacedArrayDxf(kSmallSide, kSmallSpacing),
                                  spacedArrayPlainDxf(kSmallSide, kSmallSpacing)}};
    for (const Repeated& repeated : drawings) {
        QElapsedTimer timer;
        timer.start();
        const std::vector<canvas::Image> drawing =
            walked(write(repeated.name, repeated.drawing), false);
        EXPECT_LT(timer.elapsed(), kMostPrintMilliseconds) << repeated.name;
        const std::vector<canvas::Image> plain =
            walked(write(std::string(repeated.name) + "-plain", repeated.plain), true);
        ASSERT_EQ(drawing.size(), plain.size());
        for (size_t step = 0; step < drawing.size(); ++step) {
            EXPECT_TRUE(isSame(drawing[step], plain[step])) << repeated.name << " step " << step;
        }
    }
}

TEST_F(BoundedWork, TheWindowShowsAnArrayOfABillionCopiesCloserThanAPixelAtEveryZoomAndPan) {
    const Repeated array = subPixelDrawings().back();
    QElapsedTimer timer;
    timer.start();
    const std::vector<canvas::Image> pictures = walked(write(array.name, array.drawing), false);
    EXPECT_LT(timer.elapsed(), kMostPrintMilliseconds);
    // A rebuilt list, and a paint with nothing changed, show what the pan showed.
    ASSERT_EQ(pictures.size(), size_t{6});
    EXPECT_TRUE(isSame(pictures[3], pictures[4]));
    EXPECT_TRUE(isSame(pictures[4], pictures[5]));
    EXPECT_TRUE(isSame(pictures[0], pictures[2])) << "the zoom out shows the extents again";
}

TEST_F(BoundedWork, TheWindowShowsCopiesCloserThanAPixelThatItsEdgesCutInBoundedWork) {
    // Zoomed in so that the nest's line and the array's circle reach beyond the window, and
    // panned across. The nest against its upper levels, the array against itself rebuilt.
    constexpr double kCloser = 4;
    const auto cutAndPanned = [&](const std::string& path, bool drawnAnew) {
        CQvView& view = open(path);
        std::vector<canvas::Image> pictures;
        for (const double share : {0.0, kPanShare, -kPanShare}) {
            run(cmd::kZoomExtents);
            MapRecord* map = view.GetEngView()->viewMap;
            mapZoomFactor(map, kCloser);
            Rect2 window = windowOf(view);
            const double across = (window.x1 - window.x0) * share;
            window = {window.x0 + across, window.y0, window.x1 + across, window.y1};
            mapSetWindow(map, &window);
            view.Redraw();
            QCoreApplication::processEvents();
            if (drawnAnew) run(cmd::kRebuild);
            view.viewport()->repaint();
            const canvas::Image& pixels = view.windowImage().image();
            pictures.push_back(pixels.copy(pixels.bounds()));
        }
        return pictures;
    };
    const Repeated nest = subPixelDrawings().front();
    const Repeated array = subPixelDrawings().back();
    QElapsedTimer timer;
    timer.start();
    const std::vector<canvas::Image> nestShown =
        cutAndPanned(write(nest.name, nest.drawing), false);
    const std::vector<canvas::Image> arrayShown =
        cutAndPanned(write(array.name, array.drawing), false);
    EXPECT_LT(timer.elapsed(), kMostPrintMilliseconds);
    const std::vector<canvas::Image> nestPlain =
        cutAndPanned(write(std::string(nest.name) + "-plain", nest.plain), true);
    const std::vector<canvas::Image> arrayRebuilt =
        cutAndPanned(write(std::string(array.name) + "-rebuilt", array.drawing), true);
    for (size_t step = 0; step < nestShown.size(); ++step) {
        EXPECT_TRUE(isSame(nestShown[step], nestPlain[step])) << "step " << step;
        EXPECT_TRUE(isSame(arrayShown[step], arrayRebuilt[step])) << "step " << step;
    }
}

TEST_F(BoundedWork, TheListOfAnOrdinaryDrawingHoldsEveryFigureAndIsReplayed) {
    for (const char* name : {"plan.dwg", "plan.dxf", "plan-revision.dxf", "gallery.dwg",
                             "gallery.dxf", "solids.dwg", "solids.dxf", "terrain.dxf"}) {
        const std::filesystem::path sample = std::filesystem::path(BRISCA_SAMPLES_FOLDER) / name;
        CQvView& view = open(sample.string());
        run(cmd::kZoomIn);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        EXPECT_TRUE(VelithDLIsValid(view.GetEngView()->view)) << name;
        EXPECT_TRUE(VelithDLHoldsEveryFigure(view.GetEngView()->view)) << name;
    }
}

TEST_F(BoundedWork, AClickAndASnapOnCopiesCloserThanAPixelAnswerAtOnce) {
    // The pointer on the top end of the nest's line, and on the left of the array's circle.
    constexpr double kAperture = 8;
    constexpr double kHalf = kAperture / 2;
    const struct {
        Repeated drawing;
        Vec3 pointedAt;
    } cases[] = {{subPixelDrawings().front(), {0, 1, 0}},
                 {subPixelDrawings().back(), {0, kArrayCircleRadius, 0}}};
    for (const auto& [drawing, pointedAt] : cases) {
        SCOPED_TRACE(drawing.name);
        CQvView& view = open(write(drawing.name, drawing.drawing));
        run(cmd::kZoomExtents);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        auto* sheet = dynamic_cast<CQvOzraVw*>(view.GetFirstSheetVw());
        ASSERT_TRUE(sheet);
        Vec2 pixel{};
        map3DToPix(view.GetEngView()->viewMap, &pointedAt, &pixel);

        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(sheet->PickEntitiesAtPoint(pixel, kAperture), 1);
        EXPECT_LT(timer.elapsed(), kMostPrintMilliseconds);
        // Beside it, the aperture's edge less than a pixel from the copies.
        constexpr double kBeside = kHalf + 0.6;
        timer.restart();
        EXPECT_EQ(sheet->PickEntitiesAtPoint({pixel.x - kBeside, pixel.y}, kAperture), 0);
        EXPECT_LT(timer.elapsed(), kMostPrintMilliseconds);

        SnapRequest request{};
        request.mode = SNAP_ENDPOINT | SNAP_QUADRANT;
        request.pickPoint = pointedAt;
        request.cursorPixel = pixel;
        request.aperture = int32_t(kAperture);
        request.pickRect = {pixel.x - kHalf, pixel.y - kHalf, pixel.x + kHalf, pixel.y + kHalf};
        timer.restart();
        ASSERT_EQ(sheet->PickInRect(request, nullptr), 1);
        EXPECT_LT(timer.elapsed(), kMostPrintMilliseconds);
        // The first copy drawn lies at the place that the pointer is on.
        EXPECT_NEAR(request.snapPoint.x, pointedAt.x, 1e-12);
        EXPECT_NEAR(request.snapPoint.y, pointedAt.y, 1e-12);
    }
}

TEST_F(BoundedWork, ThePrintIsDoneAtOnceAndShowsWhatThePlainVersionPrints) {
    std::vector<Repeated> drawings = repeatedDrawings();
    std::ranges::move(subPixelDrawings(), std::back_inserter(drawings));
    for (const Repeated& repeated : drawings) {
        const PrintedPage drawing =
            printedPage(write(repeated.name, repeated.drawing), kRasterDotsPerInch);
        EXPECT_LT(drawing.milliseconds, kMostPrintMilliseconds) << repeated.name;
        const std::string plainName = std::string(repeated.name) + "-plain";
        const QImage plain =
            printedPage(write(plainName, repeated.plain), kRasterDotsPerInch).pixels;
        ASSERT_FALSE(plain.isNull()) << repeated.name;
        EXPECT_EQ(drawing.pixels, plain) << repeated.name;
    }
}

/// The drawing opens on the whole of the squares.
void showWhole(KxDbDatabase& db) {
    constexpr double kMargin = 1.05;
    const KxDbOpened<KxDbSymbolTable> table(db.viewportTableId(), KxDb::kForRead);
    KxDbSymbolTableRecord* record = nullptr;
    ASSERT_EQ(table->getAt("*ACTIVE", record, KxDb::kForWrite), Ozra::eOk);
    const KxDbOpened<KxDbViewportTableRecord> active(static_cast<KxDbViewportTableRecord*>(record));
    active->setCenterPoint({0, 0});
    active->setHeight(2 * kOuterHalfSize * kMargin);
    active->setWidth(2 * kOuterHalfSize * kMargin);
}

/// A drawing of one hatch of nested square loops, written as DXF. A text box in the middle keeps
/// the hatch drawn line by line, however close its lines lie on the page.
std::string writeNestedHatch(const std::string& path, int loops,
                             double spacing = kNestedHatchSpacing) {
    KxDbDatabase db;
    {
        const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        KxDbHatch* made = nestedSquaresHatch(loops, spacing);
        constexpr double kBoxHalfSize = 1;
        const KxGePoint2dArray box{{-kBoxHalfSize, -kBoxHalfSize},
                                   {kBoxHalfSize, -kBoxHalfSize},
                                   {kBoxHalfSize, kBoxHalfSize},
                                   {-kBoxHalfSize, kBoxHalfSize},
                                   {-kBoxHalfSize, -kBoxHalfSize}};
        made->appendLoop(KxDbHatch::kLoopTextBox, box, KxGeDoubleArray());
        const KxDbOpened<KxDbHatch> hatch(made);
        EXPECT_EQ(space->appendKxDbEntity(hatch.get()), Ozra::eOk);
    }
    EXPECT_EQ(db.updateExt(), Ozra::eOk);
    showWhole(db);
    EXPECT_EQ(db.dxfOut(path.c_str(), kDxfPrecision), Ozra::eOk);
    return path;
}

/// Refuses the blocks of geometry that are larger than a megabyte, as a full memory would.
class LargeBlocksRefused {
public:
    LargeBlocksRefused() : m_usual(std::exchange(KxGeContext::gAllocMem, refuse)) {
        s_usual = m_usual;
    }
    ~LargeBlocksRefused() { KxGeContext::gAllocMem = m_usual; }

private:
    static constexpr size_t kLargestGranted = 1 << 20;
    static void* refuse(size_t bytes) { return bytes > kLargestGranted ? nullptr : s_usual(bytes); }

    void* (*m_usual)(size_t);
    static inline void* (*s_usual)(size_t) = nullptr;
};

TEST_F(BoundedWork, APrintThatRunsOutOfMemorySaysSo) {
    // Some 280,000 lines: more than a hatch keeps, so that each draw makes them anew.
    constexpr int kLoops = 2;
    constexpr double kSpacing = 0.02;
    CQvView& view = open(writeNestedHatch(folder.file("islands.dxf"), kLoops, kSpacing));
    const std::string pdf = folder.file("islands.pdf");
    app->printer().setOutputFormat(QPrinter::PdfFormat);
    app->printer().setOutputFileName(QString::fromStdString(pdf));
    {
        const LargeBlocksRefused full;
        EXPECT_FALSE(view.PrintDirect());
    }
    EXPECT_FALSE(std::filesystem::exists(pdf)) << "a failed print leaves no file";
    EXPECT_TRUE(view.PrintDirect());
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace test
