// A drawing with images in it, shown in the window and printed: a clipped image over a solid
// hatch that only its cut-off part covers, a faded image that a sort table puts under another
// hatch, and a transparent bi-level image over a third.

#include <png.h>

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/include/dictionary.h"
#include "database/include/dynamic_linker.h"
#include "database/include/hatch.h"
#include "database/include/sortents_table.h"
#include "rasterentity/include/raster_image.h"
#include "rasterentity/include/raster_image_def.h"
#include "rasterentity/include/raster_image_def_reactor.h"
#include "rasterentity/tests/image_files.h"
#include "samples/sample_drawing.h"
#include "tests/widgets/program.h"
#include "viewer/docview/main_view.h"
#include "viewer/docview/tests/drawing_view_fixture.h"
#include "viewer/resources/text/main_view.h"
#include "viewer/resources/text/shell.h"

namespace test {
namespace {

constexpr int kPictureWidth = 40;
constexpr int kPictureHeight = 20;
constexpr int kPrintDotsPerInch = 100;
constexpr uint8_t kFull = 255;
constexpr int kFadePercent = 50;
constexpr uint16_t kMagenta = 6;

/// Where the drawing puts things, in drawing units. The images are 40 by 20; the clipped one
/// shows its left half only, over a hatch under its cut-off half; a hatch covers the right half
/// of the faded one; the bi-level one has ink in its left quarter and lies over a hatch from the
/// middle of its clear part on.
constexpr double kClippedX = 0;
constexpr double kFadedX = 50;
constexpr double kBiLevelX = 110;
constexpr double kImageWidth = 40;
constexpr double kImageHeight = 20;
constexpr double kHatchLeft = 70;
constexpr double kHatchRight = 100;
constexpr double kHatchBottom = -5;
constexpr double kHatchTop = 25;
constexpr double kUnderCutLeft = 28;
constexpr double kUnderCutRight = 38;
constexpr double kUnderCutBottom = 3;
constexpr double kUnderCutTop = 17;
constexpr double kUnderClearLeft = 125;
constexpr double kUnderClearRight = 160;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

/// Four quarters: red at the top left, green at the top right, blue at the bottom left and
/// yellow at the bottom right, rows from the top.
std::vector<uint8_t> quarteredPicture() {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const bool right = x >= kPictureWidth / 2;
            const bool lower = y >= kPictureHeight / 2;
            const Rgb colour = lower ? (right ? Rgb{kFull, kFull, 0} : Rgb{0, 0, kFull})
                                     : (right ? Rgb{0, kFull, 0} : Rgb{kFull, 0, 0});
            bytes.insert(bytes.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return bytes;
}

bool writePng(const std::string& path) {
    const std::vector<uint8_t> bytes = quarteredPicture();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

/// A bi-level PNG of one bit a pixel, black (the ink) in its left quarter and white elsewhere.
bool writeBiLevelPng(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool isWritten = false;
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, kPictureWidth, kPictureHeight, 1, PNG_COLOR_TYPE_GRAY,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row((kPictureWidth + CHAR_BIT - 1) / CHAR_BIT, 0);
        for (int x = kPictureWidth / 4; x < kPictureWidth; ++x) {
            row[x / CHAR_BIT] |= static_cast<png_byte>(0x80u >> (x % CHAR_BIT));
        }
        for (int y = 0; y < kPictureHeight; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
        isWritten = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && isWritten;
}

/// A drawing of model space that places images of files.
class ImageDrawing : public sample::SampleDrawing {
protected:
    ImageDrawing() {
        // The database loads the raster image module for a drawing that it reads with images.
        kxrxLoadModule("pxml20.dll", false);
        useBlock("*MODEL_SPACE");
    }

    KxDbObjectId defineImage(const char* name, const std::string& imagePath) {
        KxDbObjectId dictionaryId = KxDbRasterImageDef::imageDictionary(&m_db);
        if (!dictionaryId) {
            sample::check(KxDbRasterImageDef::createImageDictionary(&m_db, dictionaryId));
        }
        KxDbOpened<KxDbRasterImageDef> definition(new KxDbRasterImageDef);
        KxDbObjectId id;
        sample::check(KxDbOpened<KxDbDictionary>(dictionaryId, KxDb::kForWrite)
                          ->setAt(name, definition.get(), id));
        sample::check(definition->setSourceFileName(imagePath.c_str()));
        sample::check(definition->load());
        return id;
    }

    KxDbOpened<KxDbRasterImage> placeImage(KxDbObjectId definitionId, const KxGePoint3d& origin) {
        KxDbOpened<KxDbRasterImageDefReactor> reactor(RasterImageDefImp::getCreateReactor()());
        KxDbObjectId reactorId;
        sample::check(m_db.addKxDbObject(reactorId, reactor.get()));
        sample::check(KxDbOpened<KxDbRasterImageDef>(definitionId, KxDb::kForWrite)
                          ->addPersistentReactor(reactorId));
        KxDbOpened<KxDbRasterImage> image = add<KxDbRasterImage>();
        sample::check(image->setImageDefId(definitionId));
        image->setReactorId(reactorId);
        KxGeVector2d size = image->imageSize();
        sample::check(image->setClipBoundaryToWholeImage(size));
        if (!image->setOrientation(origin, {kImageWidth, 0, 0}, {0, kImageHeight, 0})) {
            throw std::runtime_error("an image lies nowhere");
        }
        reactor->setOwnerId(image->objectId());
        return image;
    }
};

class ImagesDrawing : public ImageDrawing {
public:
    ImagesDrawing(const std::string& imagePath, const std::string& biLevelPath) {
        // Drawn before the images, and so under them.
        drawHatch(kHatchLeft, kHatchBottom, kHatchRight, kHatchTop);
        drawHatch(kUnderCutLeft, kUnderCutBottom, kUnderCutRight, kUnderCutTop);
        drawHatch(kUnderClearLeft, kHatchBottom, kUnderClearRight, kHatchTop);
        const KxDbObjectId definition = defineImage("QUARTERS", imagePath);
        placeClipped(definition);
        putUnderTheHatch(placeFaded(definition));
        placeTransparent(defineImage("INK", biLevelPath));
        constexpr double kMargin = 5;
        frameModel(kUnderClearRight, kImageHeight, kMargin);
    }

private:
    void placeClipped(KxDbObjectId definition) {
        auto clipped = placeImage(definition, at(kClippedX, 0));
        const double half = kPictureWidth / 2.0;
        const KxGePoint2dArray leftHalf{{-0.5, -0.5},
                                        {half - 0.5, -0.5},
                                        {half - 0.5, kPictureHeight - 0.5},
                                        {-0.5, kPictureHeight - 0.5},
                                        {-0.5, -0.5}};
        sample::check(clipped->setClipBoundary(kClipPolygon, leftHalf));
        clipped->setDisplayOpt(KxDbRasterImage::kImageClip, true);
    }

    KxDbObjectId placeFaded(KxDbObjectId definition) {
        auto faded = placeImage(definition, at(kFadedX, 0));
        sample::check(faded->setFade(kFadePercent));
        return faded->objectId();
    }

    void placeTransparent(KxDbObjectId definition) {
        auto biLevel = placeImage(definition, at(kBiLevelX, 0));
        biLevel->setDisplayOpt(KxDbRasterImage::kImageTransparent, true);
    }

    void drawHatch(double left, double bottom, double right, double top) {
        auto filled = add<KxDbHatch>();
        sample::check(filled->appendLoop(
            KxDbHatch::kLoopExternal,
            KxGePoint2dArray{
                {left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}},
            KxGeDoubleArray()));
        sample::check(filled->setPattern(KxDbHatch::kPatternStandard, "SOLID"));
        sample::check(filled->evaluateHatch());
        sample::check(filled->setColorIndex(kMagenta));
    }

    /// Model space's sort table draws the image first, so that the hatch, drawn before it in
    /// the order of the entities, covers it.
    void putUnderTheHatch(KxDbObjectId image) {
        const KxDbOpened<KxDbSortentsTable> table(makeSortTable(), KxDb::kForWrite);
        KxDbObjectIdArray ids;
        ids.append(image);
        sample::check(table->moveToBottom(ids));
    }

    KxDbObjectId makeSortTable() {
        KxDbOpened<KxDbBlockTableRecord> space(m_block, KxDb::kForWrite);
        if (!space->extensionDictionary()) sample::check(space->createExtensionDictionary());
        const KxDbOpened<KxDbDictionary> dictionary(space->extensionDictionary(), KxDb::kForWrite);
        const KxDbOpened table(new KxDbSortentsTable);
        table->setBlockId(space->objectId());
        KxDbObjectId tableId;
        sample::check(dictionary->setAt("OZRA_SORTENTS", table.get(), tableId));
        return tableId;
    }
};

/// One image of a TIFF file at the origin.
class TiffDrawing : public ImageDrawing {
public:
    explicit TiffDrawing(const std::string& imagePath) {
        placeImage(defineImage("SCAN", imagePath), at(0, 0));
        constexpr double kMargin = 5;
        frameModel(kImageWidth, kImageHeight, kMargin);
    }
};

/// The pixels of a picture that pass a test, as a box; empty when none does.
struct Box {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    int count = 0;

    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
    double width() const { return right - left + 1; }
};

using ColourTest = std::function<bool(QRgb)>;

Box boxOf(const QImage& picture, const ColourTest& passes) {
    Box box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (passes(picture.pixel(x, y))) box.add(x, y);
        }
    }
    return box;
}

constexpr int kLow = 60;
constexpr int kHigh = 200;
constexpr int kLeaning = 40;  ///< how much one channel stands above the others in a colour
constexpr int kEven = 20;     ///< how close two channels of a faded colour stay

bool isRed(QRgb pixel) {
    return qRed(pixel) > kHigh && qGreen(pixel) < kLow && qBlue(pixel) < kLow;
}
bool isBlue(QRgb pixel) {
    return qBlue(pixel) > kHigh && qRed(pixel) < kLow && qGreen(pixel) < kLow;
}
bool isFadedRed(QRgb pixel) {
    return !isRed(pixel) && qRed(pixel) > qGreen(pixel) + kLeaning &&
           std::abs(qGreen(pixel) - qBlue(pixel)) < kEven;
}
bool isFadedBlue(QRgb pixel) {
    return !isBlue(pixel) && qBlue(pixel) > qRed(pixel) + kLeaning &&
           std::abs(qRed(pixel) - qGreen(pixel)) < kEven;
}
/// How a picture shows the drawing's hatch, its background and the bi-level image's ink.
struct Look {
    ColourTest isHatch;
    ColourTest isBackground;
    ColourTest isInk;
};

/// A point of the drawing and what a picture must show there.
struct Expected {
    double x;
    double y;
    ColourTest isShown;
    const char* what;
};

/// Checks that a picture of the drawing holds its images where the drawing puts them. The left
/// edges of the clipped image and of the faded one give the scale, over a span long enough that
/// a pixel of either edge moves no point below by much; points well inside each part of the
/// drawing must then show their colours.
void expectImagesInPlace(const QImage& picture, const Look& look, const std::string& what) {
    const Box red = boxOf(picture, isRed);
    const Box blue = boxOf(picture, isBlue);
    const Box fadedRed = boxOf(picture, isFadedRed);
    ASSERT_GT(red.count, 0) << what;
    ASSERT_GT(blue.count, 0) << what;
    ASSERT_GT(fadedRed.count, 0) << what;
    const double scale = (fadedRed.left - red.left) / (kFadedX - kClippedX);
    const auto pixelOf = [&](double x, double y) {
        return QPoint(static_cast<int>(red.left + (x - kClippedX) * scale),
                      static_cast<int>(blue.bottom + 1 - y * scale));
    };
    const double upper = kImageHeight * 3 / 4;
    const double lower = kImageHeight / 4;
    const Expected points[] = {
        {5, upper, isRed, "the clipped image's top left"},
        {15, lower, isBlue, "the clipped image's bottom left"},
        {24, upper, look.isBackground, "the clipped image's cut-off half"},
        {33, kImageHeight / 2, look.isHatch, "the hatch under the clipped image's cut-off half"},
        {45, lower, look.isBackground, "between the images"},
        {55, upper, isFadedRed, "the faded image's top left"},
        {65, lower, isFadedBlue, "the faded image's bottom left"},
        {75, upper, look.isHatch, "the hatch over the faded image's right half"},
        {85, lower, look.isHatch, "the hatch over the faded image's right half"},
        {95, kHatchTop - 2, look.isHatch, "the hatch beside the image"},
        {115, kImageHeight / 2, look.isInk, "the bi-level image's ink"},
        {122, kImageHeight / 2, look.isBackground, "the bi-level image's clear part"},
        {135, kImageHeight / 2, look.isHatch, "the hatch under the bi-level image's clear part"},
        {155, kImageHeight / 2, look.isHatch, "the hatch beside the bi-level image"},
    };
    for (const Expected& point : points) {
        const QPoint pixel = pixelOf(point.x, point.y);
        ASSERT_TRUE(picture.valid(pixel)) << what << ": " << point.what;
        EXPECT_TRUE(point.isShown(picture.pixel(pixel)))
            << what << ": " << point.what << " at " << pixel.x() << ", " << pixel.y() << " shows "
            << std::hex << picture.pixel(pixel);
    }
}

bool isDark(QRgb pixel) {
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < kLow;
}
bool isPaper(QRgb pixel) {
    constexpr int kPaper = 250;
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= kPaper;
}

bool isMagenta(QRgb pixel) {
    return qRed(pixel) > kHigh && qBlue(pixel) > kHigh && qGreen(pixel) < kLow;
}
bool isWhite(QRgb pixel) {
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > kHigh;
}
/// The window shows the drawing in its colours on black, the ink in the layer's white.
const Look kWindowLook{isMagenta, isDark, isWhite};
/// The print draws the drawing's colours in black, on paper.
const Look kPrintLook{isDark, isPaper, isDark};

class DrawingImages : public DrawingViewTest {
protected:
    std::string writeDrawing(const std::string& name) const {
        const std::string image = folder.file("quarters.png");
        EXPECT_TRUE(writePng(image));
        const std::string biLevel = folder.file("ink.png");
        EXPECT_TRUE(writeBiLevelPng(biLevel));
        const std::string path = folder.file(name);
        ImagesDrawing(image, biLevel).save(path);
        return path;
    }

    /// Prints the drawing with the print switch into a PDF file, and answers its page.
    QImage printed(const std::string& path) const {
        const std::string pdf = path + ".pdf";
        qputenv("BRISCA_PRINTER", QByteArray::fromStdString(pdf));
        const ProgramResult result = runProgram("brisca", {"-print", QString::fromStdString(path)});
        qunsetenv("BRISCA_PRINTER");
        EXPECT_EQ(result.exitCode, 0) << path << result.errors;
        const QString page = QString::fromStdString(path + ".page");
        const int converted =
            QProcess::execute("pdftoppm", {"-r", QString::number(kPrintDotsPerInch), "-singlefile",
                                           "-png", QString::fromStdString(pdf), page});
        EXPECT_EQ(converted, 0) << pdf;
        return QImage(page + ".png");
    }

    QImage shown(const std::string& path) {
        CQvView& view = open(path);
        QCoreApplication::processEvents();
        view.viewport()->repaint();
        const canvas::Image& pixels = view.windowImage().image();
        return toQImage(pixels.copy(pixels.bounds()));
    }

    /// Both hold 0xAARRGGBB.
    static QImage toQImage(const canvas::Image& image) {
        QImage picture(image.width(), image.height(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                picture.setPixel(x, y, image.at(x, y));
            }
        }
        return picture;
    }
};

TEST_F(DrawingImages, TheWindowAndThePrintHoldThemWhereTheDrawingPutsThem) {
    for (const char* name : {"images.dxf", "images.dwg"}) {
        const std::string path = writeDrawing(name);
        expectImagesInPlace(shown(path), kWindowLook, std::string(name) + " shown");
        const QImage page = printed(path);
        ASSERT_FALSE(page.isNull()) << name;
        expectImagesInPlace(page, kPrintLook, std::string(name) + " printed");
    }
}

TEST_F(DrawingImages, APrintWhoseTiffIsCutShortSaysSoAndFails) {
    // A scan of 200 by 100 pixels in strips of 16 rows, as wide as the image, so that the image
    // is copied when it loads; the strips from the fifth on lie beyond the end of the file.
    constexpr int kScanWidth = 200;
    constexpr int kScanHeight = 100;
    constexpr uint32_t kFirstLostStrip = 4;
    const std::string wholeTiff = folder.file("whole.tif");
    ASSERT_TRUE(writeTiff(wholeTiff, fourColourPicture(kScanWidth, kScanHeight)));
    const std::string wholeDrawing = folder.file("whole.dwg");
    TiffDrawing(wholeTiff).save(wholeDrawing);
    const QImage page = printed(wholeDrawing);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(boxOf(page, isRed).count, 0);
    EXPECT_GT(boxOf(page, isBlue).count, 0) << "the image's lower half";

    // Upright, and turned a quarter by the file, which the image loads upright by strips.
    for (const int orientation : {ORIENTATION_TOPLEFT, ORIENTATION_RIGHTTOP}) {
        const std::string name = "cut" + std::to_string(orientation);
        const std::string cutTiff = folder.file(name + ".tif");
        const RgbPicture shown = fourColourPicture(kScanWidth, kScanHeight);
        ASSERT_TRUE(writeTiff(cutTiff, storedForTiffOrientation(shown, orientation),
                              oriented(orientation)));
        ASSERT_TRUE(cutStripsShort(cutTiff, kFirstLostStrip));
        const std::string cutDrawing = folder.file(name + ".dwg");
        TiffDrawing(cutTiff).save(cutDrawing);
        const std::string cutPrint = cutDrawing + ".pdf";
        qputenv("BRISCA_PRINTER", QByteArray::fromStdString(cutPrint));
        const ProgramResult result =
            runProgram("brisca", {"-print", QString::fromStdString(cutDrawing)});
        qunsetenv("BRISCA_PRINTER");
        EXPECT_EQ(result.exitCode, EXIT_FAILURE) << orientation;
        EXPECT_FALSE(std::filesystem::exists(cutPrint)) << "a failed print leaves no file";
        const QString cutPath = QString::fromStdString(cutTiff);
        const std::string said =
            "Brisca: " + text::kImageNotReadWhole(cutPath).toStdString() + "\n";
        EXPECT_NE(result.errors.find(said), std::string::npos) << result.errors;
        const std::string notPrinted =
            text::kNotPrinted(QString::fromStdString(name + ".dwg")).toStdString();
        EXPECT_NE(result.errors.find(notPrinted), std::string::npos) << result.errors;
    }
}

TEST_F(DrawingImages, TheWindowShowsTheRowsOfAScanOfOneStripCutShortThatWereRead) {
    // A scan of one strip, whose file ends a few bytes into the first row of its lower half: the
    // window shows its upper half, red and green, and nothing of its lower half, blue and white.
    constexpr int kScanWidth = 200;
    constexpr int kScanHeight = 100;
    constexpr uint32_t kBytesPerPixel = 3;
    constexpr uint32_t kBytesIntoARow = 5;
    const std::string tiff = folder.file("one-strip.tif");
    TiffOptions oneStrip;
    oneStrip.rowsPerStrip = kScanHeight;
    ASSERT_TRUE(writeTiff(tiff, fourColourPicture(kScanWidth, kScanHeight), oneStrip));
    const uint32_t upperHalf = kScanWidth * kBytesPerPixel * (kScanHeight / 2);
    ASSERT_TRUE(cutSingleStripShort(tiff, upperHalf + kBytesIntoARow));
    const std::string drawing = folder.file("one-strip.dwg");
    TiffDrawing(tiff).save(drawing);

    const QImage picture = shown(drawing);
    const Box red = boxOf(picture, isRed);
    const Box green = boxOf(picture, [](QRgb pixel) {
        return qGreen(pixel) > kHigh && qRed(pixel) < kLow && qBlue(pixel) < kLow;
    });
    ASSERT_GT(red.count, 0) << "the rows that were read";
    ASSERT_GT(green.count, 0) << "the rows that were read";
    EXPECT_EQ(red.bottom, green.bottom);
    EXPECT_EQ(boxOf(picture, isBlue).count, 0) << "the rows that were not";
    // Below the upper half, where the white quarter would be, the window's background.
    const int halfHeight = red.bottom - red.top + 1;
    const QImage lowerHalf =
        picture.copy(red.left, red.bottom + 2, green.right - red.left + 1, halfHeight - 2);
    EXPECT_EQ(boxOf(lowerHalf, [](QRgb pixel) { return qGray(pixel) > kLow; }).count, 0);
}

}  // namespace
}  // namespace test
