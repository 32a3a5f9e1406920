// A hatch whose lines lie closer than the device's pixels shows and prints at the cost of its
// area, and exactly as its lines drawn one by one do.

#include <sys/resource.h>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <numbers>

#include "database/annotation/tests/nested_squares_hatch.h"
#include "database/core/database_impl.h"
#include "database/include/hatch.h"
#include "database/include/line.h"
#include "database/include/opened.h"
#include "database/include/symbol_tables.h"
#include "database/include/viewport_table.h"
#include "tests/road/tests/road_pictures.h"
#include "tests/support/address_sanitizer.h"
#include "tests/widgets/program.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/sheets/drawing_sheet_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/resources/command_ids.h"

namespace test {
namespace {

constexpr int kRasterDotsPerInch = 100;
constexpr int kDxfPrecision = 16;
/// A frame around the hatch gives the drawing and its plain version the same extents and view.
constexpr double kFrameHalfSize = 1100;

/// A pattern hatch of one family at `degrees` inside square loops about the origin and a circle
/// island, the outermost loop external; with a `sparseRatio`, of a second family across the
/// first whose lines lie that many times as far apart (its pattern's file is written into
/// `folder`).
KxDbHatch* squaresHatch(const std::vector<double>& halfSizes, double circleRadius, double spacing,
                        double degrees, double sparseRatio = 0,
                        const std::filesystem::path& folder = {}) {
    auto* hatch = new KxDbHatch;
    hatch->setPatternAngle(degrees * std::numbers::pi / 180);
    hatch->setPatternSpace(spacing);
    hatch->setPattern(KxDbHatch::kPatternByUser, nullptr);
    if (sparseRatio != 0) {
        EXPECT_TRUE(setDenseAndSparsePattern(*hatch, folder, spacing, sparseRatio));
    }
    for (size_t loop = 0; loop < halfSizes.size(); ++loop) {
        const double half = halfSizes[loop];
        const KxGePoint2dArray corners{
            {-half, -half}, {half, -half}, {half, half}, {-half, half}, {-half, -half}};
        hatch->appendLoop(loop == 0 ? KxDbHatch::kLoopExternal : 0, corners, KxGeDoubleArray());
    }
    if (circleRadius > 0) {
        // Two half circles, by the bulge of a half turn.
        const KxGePoint2dArray ends{{-circleRadius, 0}, {circleRadius, 0}, {-circleRadius, 0}};
        hatch->appendLoop(0, ends, KxGeDoubleArray{1.0, 1.0, 0.0});
    }
    hatch->evaluateHatch();
    return hatch;
}

void appendFrame(KxDbBlockTableRecord& space) {
    const double h = kFrameHalfSize;
    const KxGePoint3d corners[] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    for (int side = 0; side < 4; ++side) {
        const KxDbOpened<KxDbLine> line(new KxDbLine(corners[side], corners[(side + 1) % 4]));
        EXPECT_EQ(space.appendKxDbEntity(line.get()), Ozra::eOk);
    }
}

/// The drawing opens on the whole of its frame.
void showFrame(KxDbDatabase& db) {
    const KxDbOpened<KxDbSymbolTable> table(db.viewportTableId(), KxDb::kForRead);
    KxDbSymbolTableRecord* record = nullptr;
    ASSERT_EQ(table->getAt("*ACTIVE", record, KxDb::kForWrite), Ozra::eOk);
    const KxDbOpened<KxDbViewportTableRecord> active(static_cast<KxDbViewportTableRecord*>(record));
    active->setCenterPoint({0, 0});
    active->setHeight(2 * kFrameHalfSize);
    active->setWidth(2 * kFrameHalfSize);
}

/// Writes the hatch, framed, as DXF; with `asLines`, its lines in its place, one LINE each.
void writeHatch(const std::string& path, KxDbHatch* made, bool asLines) {
    KxDbDatabase db;
    {
        const KxDbOpened<KxDbBlockTableRecord> space(db.imp()->modelSpaceBlockId(),
                                                     KxDb::kForWrite);
        appendFrame(*space);
        const KxDbOpened<KxDbHatch> hatch(made);
        if (asLines) {
            KxDbVoidPtrArray lines;
            EXPECT_EQ(hatch->explode(lines), Ozra::eOk);
            for (void* line : lines) {
                const KxDbOpened<KxDbLine> opened(static_cast<KxDbLine*>(line));
                EXPECT_EQ(space->appendKxDbEntity(opened.get()), Ozra::eOk);
            }
        } else {
            EXPECT_EQ(space->appendKxDbEntity(hatch.get()), Ozra::eOk);
        }
    }
    EXPECT_EQ(db.updateExt(), Ozra::eOk);
    showFrame(db);
    EXPECT_EQ(db.dxfOut(path.c_str(), kDxfPrecision), Ozra::eOk);
}

class DenseHatch : public RoadPicturesTest {
protected:
    /// The hatch of a thousand nested squares, written and opened at its extents.
    CQvView& openThousandIslands() {
        const std::string path = folder.file("islands1000.dxf");
        writeHatch(path, nestedSquaresHatch(kMostNestedLoops), false);
        CQvView& view = open(path);
        run(cmd::kZoomExtents);
        QCoreApplication::processEvents();
        return view;
    }
};

/// The hatches of the comparisons: one whose lines lie far closer than a pixel of the window
/// and of the page, across the squares' sides or along them; one whose lines lie a few pixels
/// apart in the window; and one of both kinds of family.
struct Compared {
    const char* name;
    double spacing;
    double degrees = 45;
    double sparseRatio = 0;
};
constexpr Compared kCompared[] = {{"dense", 0.2},
                                  {"dense-level", 0.2, 0},
                                  {"dense-upright", 0.2, 90},
                                  {"sparse", 30},
                                  {"mixed", 0.2, 45, 150}};
const std::vector<double> kSquares{1000, 600, 300};
constexpr double kCircleRadius = 150;

/// Where two pictures of one size differ: how many pixels, and how many of those lie off an edge
/// of the second one (no neighbour of another colour there, diagonals counted).
struct Difference {
    int pixels = 0;
    int offEdges = 0;
    int edgePixels = 0;
};

template <class Picture, class Pixel>
Difference differenceOf(const Picture& drawing, const Picture& plain, Pixel pixel) {
    const int width = plain.width();
    const int height = plain.height();
    const auto isOnEdge = [&](int x, int y) {
        for (int nextY = std::max(y - 1, 0); nextY <= std::min(y + 1, height - 1); ++nextY) {
            for (int nextX = std::max(x - 1, 0); nextX <= std::min(x + 1, width - 1); ++nextX) {
                if (pixel(plain, nextX, nextY) != pixel(plain, x, y)) return true;
            }
        }
        return false;
    };
    Difference difference;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool onEdge = isOnEdge(x, y);
            difference.edgePixels += onEdge ? 1 : 0;
            if (pixel(drawing, x, y) == pixel(plain, x, y)) continue;
            ++difference.pixels;
            difference.offEdges += onEdge ? 0 : 1;
        }
    }
    return difference;
}

/// Where the dense lines end at the boundary, each leaves out its last pixel, and the edge of the
/// area drawn in their place can lie a step of a line farther out: only pixels next to an edge
/// may differ, and far fewer than lie on edges. Where the lines lie a few pixels apart, nothing may
/// differ.
void expectTheSamePicture(const Difference& difference, const Compared& compared) {
    if (compared.spacing > 1) {
        EXPECT_EQ(difference.pixels, 0) << compared.name;
        return;
    }
    EXPECT_EQ(difference.offEdges, 0) << compared.name;
    EXPECT_LT(difference.pixels, difference.edgePixels / 2) << compared.name;
}

TEST_F(DenseHatch, ThePrintIsThatOfTheLinesDrawnOneByOne) {
    for (const Compared& compared : kCompared) {
        const std::string name = compared.name;
        const std::string drawing = folder.file(name + ".dxf");
        const std::string plain = folder.file(name + "-plain.dxf");
        writeHatch(drawing,
                   squaresHatch(kSquares, kCircleRadius, compared.spacing, compared.degrees,
                                compared.sparseRatio, folder.path()),
                   false);
        writeHatch(plain,
                   squaresHatch(kSquares, kCircleRadius, compared.spacing, compared.degrees,
                                compared.sparseRatio, folder.path()),
                   true);
        const QImage printedDrawing = printedPage(drawing, kRasterDotsPerInch).pixels;
        const QImage printedPlain = printedPage(plain, kRasterDotsPerInch).pixels;
        ASSERT_FALSE(printedPlain.isNull()) << name;
        ASSERT_EQ(printedDrawing.size(), printedPlain.size()) << name;
        const auto pixel = [](const QImage& image, int x, int y) { return image.pixel(x, y); };
        expectTheSamePicture(differenceOf(printedDrawing, printedPlain, pixel), compared);
    }
}

TEST_F(DenseHatch, TheWindowShowsWhatTheLinesDrawnOneByOneShow) {
    for (const Compared& compared : kCompared) {
        const std::string name = compared.name;
        const std::string drawingPath = folder.file(name + ".dxf");
        const std::string plainPath = folder.file(name + "-plain.dxf");
        writeHatch(drawingPath,
                   squaresHatch(kSquares, kCircleRadius, compared.spacing, compared.degrees,
                                compared.sparseRatio, folder.path()),
                   false);
        writeHatch(plainPath,
                   squaresHatch(kSquares, kCircleRadius, compared.spacing, compared.degrees,
                                compared.sparseRatio, folder.path()),
                   true);
        const canvas::Image drawing = shown(drawingPath);
        const canvas::Image plain = shown(plainPath);
        ASSERT_EQ(drawing.bounds(), plain.bounds()) << name;
        const auto pixel = [](const canvas::Image& image, int x, int y) { return image.at(x, y); };
        expectTheSamePicture(differenceOf(drawing, plain, pixel), compared);
    }
}

/// The print of the limited program: under the address sanitizer, which reserves terabytes of
/// address space for its own bookkeeping, the limit is left out and the plain builds hold it.
ProgramResult printUnderTheLimit(const std::string& path) {
#ifdef BRISCA_ADDRESS_SANITIZER
    return runProgram("brisca", {"-print", QString::fromStdString(path)});
#else
    const QString addressSpaceLimit = "--as=4096000000";
    return runProgram("prlimit", {addressSpaceLimit, programPath("brisca"), "-print",
                                  QString::fromStdString(path)});
#endif
}

TEST_F(DenseHatch, AThousandIslandsPrintInSecondsWithinFourGigabytes) {
    constexpr qint64 kMostMilliseconds = 30'000;
    const std::string path = folder.file("islands1000.dxf");
    writeHatch(path, nestedSquaresHatch(kMostNestedLoops), false);
    const std::string pdf = path + ".pdf";
    qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
    QElapsedTimer timer;
    timer.start();
    const ProgramResult result = printUnderTheLimit(path);
    const qint64 milliseconds = timer.elapsed();
    qunsetenv("BRISCA_PRINTER");
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_LT(milliseconds, kMostMilliseconds);

    // The rings are a pixel of the page wide: the page is dark where they lie, and nowhere else.
    const QString page = QString::fromStdString(path + ".page");
    ASSERT_EQ(
        QProcess::execute("pdftoppm", {"-r", QString::number(kRasterDotsPerInch), "-gray",
                                       "-singlefile", "-png", QString::fromStdString(pdf), page}),
        0);
    const QImage picture(page + ".png");
    ASSERT_FALSE(picture.isNull());
    const QPoint middle(picture.width() / 2, picture.height() / 2);
    EXPECT_LT(qGray(picture.pixel(middle)), 128);
    EXPECT_GT(qGray(picture.pixel(middle.x(), picture.height() - 2)), 128);
}

/// The most memory that the process has held so far, in kilobytes.
long mostKilobytesHeld() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(DenseHatch, AClickOnAThousandIslandsFindsTheHatchWithinSeconds) {
    constexpr qint64 kMostMilliseconds = 5'000;
    constexpr long kMostKilobytesGrown = 256 * 1024;
    constexpr double kAperture = 4;
    CQvView& view = openThousandIslands();
    auto* sheet = dynamic_cast<CQvOzraVw*>(view.GetFirstSheetVw());
    ASSERT_TRUE(sheet);
    const Vec2 middle{kWidth / 2.0, kHeight / 2.0};
    // Inside the frame, between its top side and the hatch's, some six pixels below it.
    const Vec2 offTheHatch{kWidth / 2.0, 8};

    const long heldBefore = mostKilobytesHeld();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(sheet->PickEntitiesAtPoint(middle, kAperture), 1);
    EXPECT_LT(timer.elapsed(), kMostMilliseconds);
    EXPECT_LT(mostKilobytesHeld() - heldBefore, kMostKilobytesGrown);
    EXPECT_EQ(sheet->PickEntitiesAtPoint(offTheHatch, kAperture), 0);

    // A snap to the nearest point of a line answers within the same time.
    constexpr double kHalf = kAperture / 2;
    SnapRequest request{};
    request.mode = SNAP_NEAREST;
    request.cursorPixel = middle;
    mapPixTo3D(view.GetEngView()->viewMap, &middle, &request.pickPoint);
    request.aperture = int32_t(kAperture);
    request.pickRect = {middle.x - kHalf, middle.y - kHalf, middle.x + kHalf, middle.y + kHalf};
    timer.restart();
    EXPECT_EQ(sheet->PickInRect(request, nullptr), 1);
    EXPECT_LT(timer.elapsed(), kMostMilliseconds);
}

TEST_F(DenseHatch, ASnapOnAThousandIslandsTakesAPointUnderThePointer) {
    constexpr qint64 kMostMilliseconds = 5'000;
    constexpr double kAperture = 10;
    CQvView& view = openThousandIslands();
    auto* sheet = dynamic_cast<CQvOzraVw*>(view.GetFirstSheetVw());
    ASSERT_TRUE(sheet);
    MapRecord* map = view.GetEngView()->viewMap;

    // Over the rings right of the middle and above it, where their sides run under the pointer.
    const Vec3 pointedAt[] = {{500.3, 0.2, 0}, {-0.4, 600.6, 0}};
    std::vector<Vec3> snapped;
    for (const Vec3& world : pointedAt) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y);
        SnapRequest request{};
        request.mode = SNAP_ENDPOINT | SNAP_CENTRE;
        request.pickPoint = world;
        map3DToPix(map, &world, &request.cursorPixel);
        const Vec2 cursor = request.cursorPixel;
        request.aperture = int32_t(kAperture);
        constexpr double kHalf = kAperture / 2;
        request.pickRect = {cursor.x - kHalf, cursor.y - kHalf, cursor.x + kHalf, cursor.y + kHalf};
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(sheet->PickInRect(request, nullptr), 1);
        EXPECT_LT(timer.elapsed(), kMostMilliseconds);
        Vec2 snapPixel{};
        map3DToPix(map, &request.snapPoint, &snapPixel);
        // An end of a line on a side within the aperture, never the hatch's origin.
        EXPECT_LE(std::hypot(snapPixel.x - cursor.x, snapPixel.y - cursor.y), kAperture);
        snapped.push_back(request.snapPoint);
    }
    const Vec3 apart = snapped[1] - snapped[0];
    EXPECT_NEAR(std::hypot(apart.x, apart.y), std::hypot(500.7, 600.4), 20);
}

}  // namespace
}  // namespace test
